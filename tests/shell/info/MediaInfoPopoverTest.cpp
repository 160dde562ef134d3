#include "shell/AppController.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/info/MediaInfoPopover.h"
#include "shell/info/MediaInfoView.h"
#include "shell/info/MyAlertTextController.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/window/Appearance.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/MainWindow.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemDisplayStrings.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/Localized.h"
#include "previews/PreviewsBarController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QTimeZone>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// The application over a folder of copies of real files, its window shown, the folder selected.
struct InfoPopoverFixture {
    ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;

    bool open(const QStringList& relativePaths) { return launchedOverCopies(controller, dir.path(), relativePaths); }
    void select(MySinglePic* pic) { selectShownPic(controller, pic); }
    MyTimeline& timeline() { return controller.timelinesController().timeline_previewOrigin(); }
    MySinglePic* pic(const QString& fileName) { return shownPicNamed(controller, fileName); }
    MyPicInfoController& info() { return *controller.picInfoController(); }
    // A stamp as the rows show it: at its own offset time when it has one, else in the local zone.
    QString formatted(const QString& exifStamp, const QString& offset = {}) {
        QDateTime local = QDateTime::fromString(exifStamp, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        if (offset.size() == 6) {
            const int seconds = (offset.mid(1, 2).toInt() * 60 + offset.mid(4, 2).toInt()) * 60;
            local = QDateTime(local.date(), local.time(), QTimeZone(offset.startsWith(u'-') ? -seconds : seconds));
        }
        return controller.userDateFormatter()->stringFromDate(
            platform::Date::fromSecondsSince1970(double(local.toSecsSinceEpoch())));
    }
};

}   // namespace

// The information button over copies of real stills: the popover stands by the selected thumbnail with what
// exiftool reads of the file (camera, capture dates, where the date came from), follows a step of the selection,
// takes the Information Size the View menu sets, and Escape ends it. The picture is kept in the build folder.
TEST(MediaInfoPopover, ShowsTheSelectionAsExiftoolReadsIt) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    InfoPopoverFixture f;
    const QStringList files{QStringLiteral("jpeg/DSCN0010.jpg"), QStringLiteral("heic/exifr_heic-iphone7.heic")};
    ASSERT_TRUE(f.open(files));
    const QStringList copies{QDir(f.dir.path()).filePath(QStringLiteral("DSCN0010.jpg")),
                             QDir(f.dir.path()).filePath(QStringLiteral("exifr_heic-iphone7.heic"))};
    const auto oracle = testing_support::exiftoolJsonForFiles(copies, {});
    ASSERT_TRUE(oracle);

    EXPECT_FALSE(f.controller.viewMenuViews().isBivVisible);
    f.select(f.pic(QStringLiteral("DSCN0010.jpg")));
    f.controller.perform(CommandId::ShowPicInfos);
    MyPicInfoController& info = f.info();
    ASSERT_TRUE(waitUntil([&] { return info.isBivVisible(); }, 5000));
    EXPECT_TRUE(f.controller.viewMenuViews().isBivVisible);   // the Information Size items are on now
    // Over the window's content, by the thumbnail it points at.
    EXPECT_EQ(info.popover()->parentWidget(), f.controller.mainWindow());
    EXPECT_TRUE(
        info.popover()->geometry().intersects(info.popover()->anchor().toAlignedRect().adjusted(-12, -12, 12, 12)));

    for (const QString& copy : copies) {
        const QString name = QFileInfo(copy).fileName();
        f.select(f.pic(name));
        ASSERT_TRUE(waitUntil([&] { return info.view()->nameText() == name && info.isBivVisible(); }, 5000))
            << name.toStdString() << " shows " << info.view()->nameText().toStdString() << " visible "
            << info.isBivVisible() << " hidden " << info.isHidden();
        const QVariantMap tags = oracle->at(copy);
        EXPECT_TRUE(info.view()->cameraText().contains(tags.value(QStringLiteral("IFD0:Model")).toString()))
            << info.view()->cameraText().toStdString();
        const QString original = tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString();
        const QString digitized = tags.value(QStringLiteral("ExifIFD:CreateDate")).toString();
        const QString modified = tags.value(QStringLiteral("IFD0:ModifyDate")).toString();
        EXPECT_EQ(info.view()->rowTexts(1).first,
                  f.formatted(original, tags.value(QStringLiteral("ExifIFD:OffsetTimeOriginal")).toString()))
            << name.toStdString();
        EXPECT_EQ(info.view()->rowTexts(2).first,
                  digitized.isEmpty()
                      ? QStringLiteral("-")
                      : f.formatted(digitized, tags.value(QStringLiteral("ExifIFD:OffsetTimeDigitized")).toString()));
        EXPECT_EQ(info.view()->rowTexts(1).second, platform::localized(QStringLiteral("unchangedString")));
        EXPECT_EQ(info.view()->typeText(), platform::localized(modified.isEmpty() ? QStringLiteral("formatType_exif")
                                                                                  : QStringLiteral("formatType_std")));
        const QString size = QStringLiteral("%1 x %2").arg(tags.value(QStringLiteral("File:ImageWidth")).toString(),
                                                           tags.value(QStringLiteral("File:ImageHeight")).toString());
        if (name.endsWith(QLatin1String(".jpg"))) {
            EXPECT_TRUE(info.view()->dimensionsText().remove(QLatin1Char(',')).startsWith(size))
                << info.view()->dimensionsText().toStdString();
        }
    }

    // The View menu's Information Size: the large size of the fields, then the small one.
    f.controller.perform(CommandId::TogglePopoverSize, 2);
    EXPECT_TRUE(waitUntil([&] { return info.view()->controlSize() == 0; }, 2000));
    f.controller.perform(CommandId::TogglePopoverSize, 0);
    EXPECT_TRUE(waitUntil([&] { return info.view()->controlSize() == 2; }, 2000));
    EXPECT_TRUE(info.isBivVisible());

    QCoreApplication::processEvents();
    const QString path = QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-media-info.png"));
    ASSERT_TRUE(f.controller.mainWindow()->grab().save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    // Escape ends the information; the button's item says so.
    f.controller.perform(CommandId::CancelOperation);
    EXPECT_FALSE(info.isBivActivated());
    EXPECT_TRUE(waitUntil([&] { return !info.popover()->isVisible(); }, 2000));

    // A located item's location button shows the map.
    f.select(f.pic(QStringLiteral("DSCN0010.jpg")));
    f.controller.perform(CommandId::ShowPicInfos);
    ASSERT_TRUE(waitUntil([&] { return info.isBivVisible() && info.view()->locationButton()->isVisible(); }, 5000));
    EXPECT_FALSE(f.controller.isMapVisible());
    info.view()->locationButton()->click();
    EXPECT_TRUE(waitUntil([&] { return f.controller.isMapVisible(); }, 5000));
    // The thumbnail it pointed at is out of sight now: the popover stands above the item's tile in the previews bar
    // under the map.
    const PreviewsBarView* bar = f.controller.previewsBar()->view();
    const auto barInWindow = [&] {
        return QRect(f.controller.mainWindow()->mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))), bar->size());
    };
    EXPECT_TRUE(waitUntil(
        [&] {
            return info.isBivVisible() && bar->isVisible() &&
                   info.popover()->preferredSide() == media_info::Side::Above &&
                   barInWindow().contains(info.popover()->anchor().toAlignedRect());
        },
        5000))
        << "visible " << info.isBivVisible() << " bar " << bar->isVisible();
    EXPECT_TRUE(info.isBivActivated());
}

// A movie's duration is read on a worker: the popover shows at once, and the duration arrives later, applied by
// the main thread, as exiftool reads it.
TEST(MediaInfoPopover, MovieDurationArrivesLate) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    InfoPopoverFixture f;
    ASSERT_TRUE(f.open({QStringLiteral("mov/QuickTime.mov")}));
    const QString copy = QDir(f.dir.path()).filePath(QStringLiteral("QuickTime.mov"));
    const auto tags = testing_support::exiftoolJson(copy, {QStringLiteral("-Duration")});
    ASSERT_TRUE(tags);
    const double seconds = tags->value(QStringLiteral("QuickTime:Duration")).toDouble();
    ASSERT_GT(seconds, 0);

    MySinglePic* movie = f.pic(QStringLiteral("QuickTime.mov"));
    ASSERT_NE(movie, nullptr);
    // As an item whose movie values nobody has read yet: the previews bar, which reads them for its picture of the
    // selected movie, has its picture first.
    ASSERT_TRUE(waitUntil([&] { return movie->isSpecDone(); }, 10000));
    f.select(movie);
    const PreviewsBarController& bar = f.controller.previewsBar()->controller();
    ASSERT_TRUE(waitUntil([&] { return bar.tiles()[0].pic == movie && !bar.tiles()[0].image.isNull(); }, 30000));
    movie->setMovDuration(-1);
    MyPicInfoController& info = *f.controller.picInfoController();
    bool appliedOnMainThread = false;
    QObject::connect(
        &info, &MyPicInfoController::movieValuesApplied, &info,
        [&] { appliedOnMainThread = QThread::currentThread() == qApp->thread(); }, Qt::DirectConnection);
    f.controller.perform(CommandId::ShowPicInfos);
    EXPECT_NE(info.view()->miscText(), ItemDisplayStrings::stringFromQTTimeInterval(seconds));   // not read yet
    ASSERT_TRUE(waitUntil(
        [&] { return info.view()->miscText() == ItemDisplayStrings::stringFromQTTimeInterval(seconds); }, 10000))
        << info.view()->miscText().toStdString();
    EXPECT_TRUE(appliedOnMainThread);
    EXPECT_EQ(info.view()->typeText(), platform::localized(QStringLiteral("formatType_mov_qt_mvhd")));
}

// The popover's states around its closing: a reopen asked while it closes is parked and done once it has closed;
// a full-screen change while it is hidden goes on at once; while disabled nothing opens.
TEST(MediaInfoPopover, ClosingParksAReopenAndFullScreenWaitsForTheClose) {
    InfoPopoverFixture f;
    ASSERT_TRUE(wrotePlainPictures(f.dir.path(), 3, [](int i) { return QColor::fromHsv(i * 90, 200, 200); }));
    ASSERT_TRUE(launchedWithOneSelectedFolder(f.controller, f.dir.path()));
    f.controller.mainWindow()->show();
    ASSERT_TRUE(waitUntil([&] { return f.timeline().source_filtered().size() == 3; }, 10000));
    f.timeline().selectThumb(f.timeline().source_filtered().front());
    MyPicInfoController& info = *f.controller.picInfoController();
    MyPicInfoController::Target target{QRectF(200, 300, 60, 60), media_info::Side::Below, 60, true};
    info.targetForTests = [&]() -> std::optional<MyPicInfoController::Target> { return target; };
    info.showPicInfos();
    ASSERT_TRUE(info.isBivVisible());

    // The thumbnail gets too narrow: the popover hides on the next pass.
    target.visibleWidth = 3;
    info.refreshBivPosition(true);
    ASSERT_TRUE(waitUntil([&] { return !info.popover()->isVisible() && !info.isPopoverBeingClosed(); }, 2000));
    EXPECT_TRUE(info.isHidden());
    target.visibleWidth = 60;
    info.refreshBivPosition(true);
    ASSERT_TRUE(info.isBivVisible());

    // Too narrow for one look only: wide again before the next pass, the thumbnail keeps the popover.
    target.visibleWidth = 3;
    info.refreshBivPosition(true);
    target.visibleWidth = 60;
    info.refreshBivPosition(true);
    bool nextPassDone = false;
    QTimer::singleShot(0, &info, [&] { nextPassDone = true; });
    ASSERT_TRUE(waitUntil([&] { return nextPassDone; }, 2000));
    EXPECT_TRUE(info.isBivVisible());
    EXPECT_FALSE(info.isHidden());

    // Closing lasts one pass: a reopen asked meanwhile is parked and done once the close is over.
    info.hidePicInfoPopup();
    ASSERT_TRUE(info.isPopoverBeingClosed());
    target = {QRectF(400, 300, 60, 60), media_info::Side::Below, 60, true};
    info.refreshBivPosition(true);
    EXPECT_FALSE(info.popover()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return info.isBivVisible(); }, 2000));
    EXPECT_EQ(info.popover()->anchor(), target.rect);

    // Hidden, a full-screen change goes on at once; shown, only after the close.
    int toggles = 0;
    info.hidePicInfoPopup();
    ASSERT_TRUE(waitUntil([&] { return !info.isPopoverBeingClosed(); }, 2000));
    info.closePopoverBeforeFullscreenToggle([&] { ++toggles; });
    EXPECT_EQ(toggles, 1);
    info.reopenAfterFullscreenToggle();
    ASSERT_TRUE(info.isBivVisible());
    info.closePopoverBeforeFullscreenToggle([&] { ++toggles; });
    EXPECT_EQ(toggles, 2);
    EXPECT_FALSE(info.popover()->isVisible());
    info.reopenAfterFullscreenToggle();
    EXPECT_TRUE(info.isBivVisible());

    // Disabled: the popover closes and a selection change opens nothing until it is re-enabled.
    info.disableBiv();
    EXPECT_FALSE(info.popover()->isVisible());
    info.refreshBivPosition(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(info.popover()->isVisible());
    info.reenableBiv();
    EXPECT_TRUE(waitUntil([&] { return info.isBivVisible(); }, 2000));

    // While the shown source is rebuilt the popover holds still; it follows the selection when the rebuild ends.
    const QRectF before = info.popover()->anchor();
    f.controller.pausePicInfosRefresh();
    target = {QRectF(600, 320, 60, 60), media_info::Side::Below, 60, true};
    info.refreshBivPosition(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(info.popover()->anchor(), before);
    f.controller.resumePicInfosRefresh();
    EXPECT_TRUE(waitUntil([&] { return info.isBivVisible() && info.popover()->anchor() == target.rect; }, 2000));

    // The appearance turns dark and light again: the open information follows it.
    const QPalette light = QGuiApplication::palette();
    const InfoDisplayMode lightMode = info.view()->displayMode();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    EXPECT_TRUE(waitUntil([&] { return info.view()->displayMode() == InfoDisplayMode::Plain; }, 2000));
    QApplication::setPalette(light);
    EXPECT_TRUE(waitUntil([&] { return info.view()->displayMode() == lightMode; }, 2000));
}

// As a guest of the previews bar the information takes the plain look on the bar's ground, with light text under
// a dark appearance and dark text under a light one; back in its popover it takes the appearance's look again.
TEST(MediaInfoPopover, AGuestTakesTheLookOfTheAppearance) {
    InfoPopoverFixture f;
    ASSERT_TRUE(wrotePlainPictures(f.dir.path(), 2, [](int i) { return QColor::fromHsv(i * 90, 200, 200); }));
    ASSERT_TRUE(launchedWithOneSelectedFolder(f.controller, f.dir.path()));
    f.controller.mainWindow()->show();
    ASSERT_TRUE(waitUntil([&] { return f.timeline().source_filtered().size() == 2; }, 10000));
    MyPicInfoController& info = f.info();
    const QPalette light = QGuiApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    const struct {
        const char* name;
        bool dark;
    } cases[] = {{"light", false}, {"dark", true}, {"light again", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::setPalette(c.dark ? dark : light);
        ASSERT_TRUE(waitUntil([&] { return appearance::isDarkMode() == c.dark; }, 2000));
        info.becomeGuest();
        ASSERT_TRUE(info.isGuest());
        EXPECT_EQ(info.view()->displayMode(), InfoDisplayMode::Plain);
        EXPECT_TRUE(info.view()->hasGuestLook());
        EXPECT_EQ(info.view()->palette().std.lightness() > 128, c.dark);
        EXPECT_EQ(info.view()->palette().alert, c.dark ? QColor::fromRgbF(0.99f, 0.61f, 0.62f) : QColor(255, 59, 48));
        info.endGuest();
        EXPECT_FALSE(info.view()->hasGuestLook());
        EXPECT_EQ(info.view()->displayMode(), infoDisplayMode::forAppearance(c.dark));
    }
    QApplication::setPalette(light);
}

// The alert text popover opens once for two requests in one pass, only while the information is on and its
// icon shows, and stands left of the information.
TEST(MediaInfoPopover, AlertTextOpensOncePerPass) {
    QWidget window;
    window.resize(900, 600);
    auto* host = new QWidget(&window);
    host->setGeometry(500, 100, 300, 200);
    auto* icon = new QToolButton(host);
    icon->setGeometry(10, 10, 16, 16);
    window.show();
    bool active = true;
    MyAlertTextController alerts(&window,
                                 {[&] { return active; }, [] { return QStringLiteral("\u2022\tOne\n\n\u2022\tTwo"); }});
    alerts.showHelpPopover(icon);
    alerts.showHelpPopover(icon);
    EXPECT_TRUE(alerts.isShowScheduled());
    ASSERT_TRUE(waitUntil([&] { return alerts.isPopoverUsed(); }, 2000));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.showCount(), 1);
    EXPECT_LE(alerts.popover()->geometry().right(), host->geometry().left());
    EXPECT_TRUE(alerts.popover()->testAttribute(Qt::WA_TransparentForMouseEvents));
    alerts.close();

    active = false;
    alerts.showHelpPopover(icon);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(alerts.isPopoverUsed());
    active = true;
    icon->hide();
    alerts.showHelpPopover(icon);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(alerts.isPopoverUsed());
}

// A date-change option changed in the preferences while the information shows a shifted picture: the new column
// shows at once what a save would write now (the file's modification date kept, or the new metadata date written),
// the same as a fresh reading of the information. Each change is waited for on its own, the second once nothing
// else is left to refresh the information (a thumbnail made anew does too).
TEST(MediaInfoPopover, ADateChangeOptionShowsItsEffectInTheNewColumn) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    InfoPopoverFixture f;
    platform::UserDefaults& defaults = f.environment.defaults();
    const QString option = QStringLiteral("dateChangeEXIFFinderModDate");
    defaults.setValue(option, QVariant::fromValue<qint64>(0));
    ASSERT_TRUE(f.open({QStringLiteral("jpeg/DSCN0010.jpg")}));
    f.controller.theDataSource().droppedFolders().front()->setSfDateModificationsFromTimeInterval(3600.0, false);
    f.select(f.pic(QStringLiteral("DSCN0010.jpg")));
    f.controller.perform(CommandId::ShowPrefPanel);   // the preferences follow the options while they are open
    f.controller.perform(CommandId::ShowPicInfos);
    MyPicInfoController& info = f.info();
    ASSERT_TRUE(waitUntil([&] { return info.isBivVisible(); }, 5000));
    const auto newColumn = [&] {
        QStringList texts;
        for (int row = 1; row <= 5; ++row) {
            texts.append(info.view()->rowTexts(row).second);
        }
        return texts;
    };
    const QString unchanged = platform::localized(QStringLiteral("unchangedString"));
    const QStringList written = newColumn();
    ASSERT_NE(written.at(4), unchanged);

    defaults.setValue(option, QVariant::fromValue<qint64>(1));
    ASSERT_TRUE(waitUntil([&] { return newColumn() != written; }, 5000)) << written.join(u'|').toStdString();
    const QStringList kept = newColumn();
    ASSERT_TRUE(waitUntil([&] { return !f.controller.thumbsController().thumbsStatus().indicatorVisible; }, 30000));
    QCoreApplication::processEvents();

    defaults.setValue(option, QVariant::fromValue<qint64>(0));
    EXPECT_TRUE(waitUntil([&] { return newColumn() == written; }, 5000)) << newColumn().join(u'|').toStdString();
    info.pivUpdateSelectionForcingUpdate(true);
    EXPECT_EQ(newColumn(), written);
    EXPECT_NE(kept, written);
}
