#include "shell/SystemTimeZoneWatcher.h"
#include "shell/TimeZoneChangeHandler.h"

#include "tests/support/TestSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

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
