#include "shell/AppController.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/sheets/SheetManager.h"
#include "shell/datetime/SystemTimeZoneWatcher.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/datetime/TimeZoneChangeHandler.h"

#include "filters/FilterSourceController.h"
#include "filters/PredicateForms.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/DateFormatter.h"
#include "platform/NotificationCenter.h"
#include "platform/TimeZone.h"
#include "sidebar/FolderOutlineModel.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The time labels the strip shows, by the item they stand at.
std::map<const MySinglePic*, QString> timeLabels(const MyTimelineView& strip) {
    std::map<const MySinglePic*, QString> labels;
    const std::vector<MySinglePic*> items = strip.timeline().source_filtered();
    for (const auto& label : strip.lastScene().labels) {
        if (!label.isDate && label.index >= 0 && static_cast<size_t>(label.index) < items.size()) {
            labels[items[static_cast<size_t>(label.index)]] = label.text;
        }
    }
    return labels;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}   // namespace

TEST(SystemTimeZoneWatcher, NoticesAReplacedZoneFileAndTZ) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString localtime = dir.filePath("localtime");
    ASSERT_TRUE(QFile::link("/usr/share/zoneinfo/Europe/Berlin", localtime) || write(localtime, "Berlin"));
    SystemTimeZoneWatcher watcher({localtime});
    int changes = 0;
    QObject::connect(&watcher, &SystemTimeZoneWatcher::systemTimeZoneDidChange, [&changes] { ++changes; });

    watcher.check();
    EXPECT_EQ(changes, 0);   // nothing changed

    // The settings tool replaces the link: the folder's change is noticed without a check.
    ASSERT_TRUE(QFile::remove(localtime));
    ASSERT_TRUE(write(localtime, "Tokyo zone data"));
    QElapsedTimer timer;
    timer.start();
    while (changes == 0 && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(changes, 1);

    // TZ set by the environment is seen by the next check; a second check without change stays silent.
    testing_support::ScopedEnv tz("TZ", "America/New_York");
    watcher.check();
    watcher.check();
    EXPECT_EQ(changes, 2);
}

TEST(TimeZoneChangeHandler, WaitsForImportsAndShowsOneAlertPerBurst) {
    double now = 1000;
    bool silenced = true;
    int64_t changedMedia = 5;
    int rebuilds = 0;
    int alerts = 0;
    int announcements = 0;
    TimeZoneChangeHandler handler({
        .areImportsSilenced = [&silenced] { return silenced; },
        .abortThumbDateChange = {},
        .rebuildForNewZone = [&rebuilds] { ++rebuilds; },
        .updateEveryFileDate = [&changedMedia] { return changedMedia; },
        .refreshAfterDateChange = {},
        .showMajorChangesAlert = [&alerts] { ++alerts; },
        .announceChange = [&announcements] { ++announcements; },
        .now = [&now] { return platform::Date::fromSecondsSince1970(now); },
    });

    // During an import the change waits, and is handled once when the import goes on.
    handler.systemTimeZoneDidChange();
    handler.systemTimeZoneDidChange();
    EXPECT_TRUE(handler.isTimezoneRefreshPaused());
    EXPECT_EQ(rebuilds, 0);
    silenced = false;
    handler.resumeAfterImports();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(announcements, 1);

    // A second change within a second recomputes the dates but shows no alert.
    now += 0.5;
    handler.systemTimeZoneDidChange();
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(alerts, 1);
    // Later, with no media whose dates changed: no alert either.
    now += 10;
    changedMedia = 0;
    handler.systemTimeZoneDidChange();
    EXPECT_EQ(alerts, 1);
    now += 10;
    changedMedia = 2;
    handler.systemTimeZoneDidChange();
    EXPECT_EQ(alerts, 2);
    EXPECT_EQ(announcements, 4);
}

// A real change of the process's zone, Berlin to Tokyo, in the running application over the real JPEG pictures: the
// 20 whose dates carry no offset are read again in Tokyo (the same wall-clock time, other instants) and the strip
// shows the same times; the 3 with an offset keep their instants. The thumb date view is closed, the user is told,
// and the change is announced with its type.
TEST(SystemTimeZoneChange, ReadsLocalDatesAgainInTheRunningApplication) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    testing_support::ScopedEnv berlin("TZ", "Europe/Berlin");
    platform::TimeZone::resetSystem();
    {
        shell_testing::ShellEnvironment environment;
        AppController controller;
        ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
        controller.mainWindow()->resize(1600, 800);
        ASSERT_TRUE(shell_testing::shownAndActive(controller.mainWindow()));
        ASSERT_TRUE(shell_testing::waitUntil([&] { return !controller.isAppBlocked(); }));
        MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
        const std::vector<MySinglePic*> pics = folder->sfPicDetails_fullArray();
        ASSERT_EQ(pics.size(), 23U);
        const platform::DateFormatter stamp(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        std::map<const MySinglePic*, double> instants;
        std::map<const MySinglePic*, QString> wallClocks;
        for (const MySinglePic* pic : pics) {
            ASSERT_TRUE(pic->dates().spDateTimeOriginal()) << pic->spName().toStdString();
            instants[pic] = pic->dates().spDateTimeOriginal()->secondsSince1970();
            wallClocks[pic] = stamp.format(*pic->dates().spDateTimeOriginal(), platform::TimeZone::system());
        }
        const auto folderDays = [](const AppController& app) {
            const auto* model = qobject_cast<sidebar::FolderOutlineModel*>(shell_testing::folderOutline(app)->model());
            return model->indexOfFolder(0).data(sidebar::FolderOutlineModel::SecondLineRole).toString();
        };
        const QString daysBefore = folderDays(controller);
        MyTimelineView* strip = controller.mainTimelineStrip();
        ASSERT_NE(strip, nullptr);
        strip->repaint();
        const std::map<const MySinglePic*, QString> labelsBefore = timeLabels(*strip);

        MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
        timeline.setPicSelection(timeline.source_filtered().front());
        controller.perform(CommandId::ChangeDates);
        ASSERT_NE(controller.thumbDateView(), nullptr);
        ASSERT_TRUE(controller.thumbDateView()->isVisible());
        std::vector<int64_t> announced;
        const auto token = platform::NotificationCenter::main().observe(
            notifications::kExpertRelevantChangeWasMade, [&announced](const platform::Notification& notification) {
                announced.push_back(notification.userInfo.value(QStringLiteral("changeType")).toLongLong());
            });

        testing_support::ScopedEnv tokyo("TZ", "Asia/Tokyo");
        controller.applicationActiveChanged(true);   // the application looks at the zone when it comes back

        std::set<QString> kept;
        for (const MySinglePic* pic : pics) {
            const double now = pic->dates().spDateTimeOriginal()->secondsSince1970();
            if (now == instants[pic]) {
                kept.insert(pic->spName());
            } else {
                EXPECT_EQ(stamp.format(*pic->dates().spDateTimeOriginal(), platform::TimeZone::system()),
                          wallClocks[pic])
                    << pic->spName().toStdString();
            }
        }
        EXPECT_EQ(kept, (std::set<QString>{"Google.jpg", "HMD_Nokia_8.3_5G.jpg", "bep_mushroom_PanasonicG91.jpg"}));
        EXPECT_FALSE(controller.thumbDateView()->isVisible());
        // The sidebar's row keeps the folder's days: its first picture (19 May 2001, 18:36) and its last (with an
        // offset) fall on the same days in Tokyo.
        EXPECT_EQ(folderDays(controller), daysBefore);
        EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
        EXPECT_EQ(announced, std::vector<int64_t>{3});
        QDialog* alert = controller.sheetManager()->currentSheet();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->objectName(), QStringLiteral("timeZoneChangeAlert"));
        QTest::keyClick(alert, Qt::Key_Escape);
        EXPECT_TRUE(shell_testing::waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));

        // The strip breaks the new instants into the new zone: an item without an offset keeps its time label.
        strip->repaint();
        const std::map<const MySinglePic*, QString> labelsAfter = timeLabels(*strip);
        int compared = 0;
        for (const auto& [pic, text] : labelsAfter) {
            const auto before = labelsBefore.find(pic);
            if (before != labelsBefore.end() && !kept.count(pic->spName())) {
                EXPECT_EQ(text, before->second) << pic->spName().toStdString();
                ++compared;
            }
        }
        EXPECT_GE(compared, 3);
    }
    platform::TimeZone::resetSystem();
}

// A day filter on while the zone changes, Berlin to Tokyo: the day's range moves to Tokyo's clock and the pictures
// without an offset keep their wall-clock times, so both stay on the day. The main item, an evening picture (Apple.jpg,
// 28 Sep 2016 18:18 without an offset), lies after the Tokyo day's end at its Berlin instant: it stays shown and
// selected, the filter being applied once the dates have followed the zone.
TEST(SystemTimeZoneChange, ADayFilterKeepsTheMainItemOnItsDay) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    testing_support::ScopedEnv berlin("TZ", "Europe/Berlin");
    platform::TimeZone::resetSystem();
    {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/Apple.jpg"), dir.path()).isEmpty());
        ASSERT_TRUE(write(dir.filePath(QStringLiteral("noon.jpg")), still_testing::jpegTaken("2016:09:28 12:00:00")));
        shell_testing::ShellEnvironment environment;
        environment.defaults().setValue(
            QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"), true);
        AppController controller;
        ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, dir.path()));
        ASSERT_TRUE(shell_testing::shownAndActive(controller.mainWindow()));
        ASSERT_TRUE(shell_testing::waitUntil([&] { return !controller.isAppBlocked(); }));
        MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
        ASSERT_TRUE(shell_testing::waitUntil([&] { return timeline.source_filtered().size() == 2; }));
        const std::vector<MySinglePic*> pics =
            controller.theDataSource().droppedFolders().front()->sfPicDetails_fullArray();
        const auto apple =
            std::find_if(pics.begin(), pics.end(), [](const MySinglePic* pic) { return pic->spName() == "Apple.jpg"; });
        ASSERT_NE(apple, pics.end());
        ASSERT_TRUE((*apple)->dates().spDateTimeOriginal());

        // "Not equal to" a date: the day that holds it, 28 Sep 2016 on either clock (06:00 UTC).
        const platform::Date day = platform::Date::fromSecondsSince1970(1'475'042'400);
        FilterSourceController* filters = controller.filterSourceController();
        ASSERT_NE(filters, nullptr);
        filters->editorDidChange(
            Predicate::andOf({*Predicate::parse(QStringLiteral("filter_dateTimeModified !=[cd] CAST(%1, \"NSDate\")")
                                                    .arg(day.secondsSince1970() - 978307200.0, 0, 'f', 6))}));
        filters->toggleGeneralFilter();
        ASSERT_TRUE(filters->isFilterActive());
        ASSERT_TRUE(shell_testing::waitUntil([&] { return !controller.isRefilterRunning(); }));
        ASSERT_EQ(timeline.source_filtered().size(), 2U);
        timeline.setPicSelection(*apple);
        // The case looked at: at its Berlin instant the evening picture is past the Tokyo day.
        const auto tokyoDay = PredicateForms::unitRange(day, PredicateForms::DateUnit::Day,
                                                        *platform::TimeZone::named(QStringLiteral("Asia/Tokyo")));
        ASSERT_GE(*(*apple)->dates().spDateTimeOriginal(), tokyoDay.second);

        testing_support::ScopedEnv tokyo("TZ", "Asia/Tokyo");
        controller.applicationActiveChanged(true);
        ASSERT_TRUE(shell_testing::waitUntil([&] { return !controller.isRefilterRunning(); }));
        EXPECT_LT(*(*apple)->dates().spDateTimeOriginal(), tokyoDay.second);
        EXPECT_EQ(timeline.source_filtered().size(), 2U);
        EXPECT_EQ(timeline.picSelection(), *apple);
        if (QDialog* alert = controller.sheetManager()->currentSheet()) {
            QTest::keyClick(alert, Qt::Key_Escape);
            EXPECT_TRUE(shell_testing::waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));
        }
    }
    platform::TimeZone::resetSystem();
}
