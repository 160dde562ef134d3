// The map's pins in the running application on copies of real camera files: each pin where exiftool reads the file's
// location, the main pin following the timeline, a pin dragged with the mouse while moving is on, undone and redone
// through the Edit menu's commands, saved by the application's save and read back by exiftool.

#include "shell/AppController.h"
#include "shell/window/status/StatusTexts.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "shell/saving/RenameSheet.h"
#include "shell/saving/SavingController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/status/StatusStrip.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "map/pins/MapPinArt.h"
#include "shell/map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/MapTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace shell_testing;

TEST(MapPins, RealFilesPinnedMovedUndoneAndSaved) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    ShellEnvironment environment;
    platform::UserDefaults::standard().setValue(QStringLiteral("locationAutoCam"), QVariant::fromValue<qint64>(0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::map<QString, GeoCoordinate> expected;
    for (const char* name : {"jpeg/Google.jpg", "jpeg/Apple.jpg", "jpeg/GoPro.jpg", "mov/mei_with-gps_iPhone6.mov"}) {
        const QString copy = testing_support::copyRealFixture(QLatin1String(name), dir.path());
        ASSERT_FALSE(copy.isEmpty()) << name;
        const std::optional<GeoCoordinate> at = exiftoolCoordinate(copy);
        ASSERT_TRUE(at) << name;
        expected[QFileInfo(copy).fileName()] = *at;
    }

    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.openFolders({dir.path()});
    ASSERT_TRUE(
        waitUntil([&] { return controller.timelinesController().source_full().size() == expected.size(); }, 60000));
    controller.selectFolder(controller.theDataSource().droppedFolders().front(), false);
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() != nullptr; }));
    controller.changeEditMode(EditMode::SingleItem);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    MySinglePic* google = nullptr;
    for (MySinglePic* pic : timeline.source_filtered()) {
        if (pic->spName() == QLatin1String("Google.jpg")) {
            google = pic;
        }
    }
    ASSERT_NE(google, nullptr);
    timeline.selectThumbRemovingMultiSelection_redrawing(google);

    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_TRUE(waitUntil([&] { return place->mapView() && place->mapView()->isVisible() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    MyLocationController& map = place->locationController();
    ASSERT_TRUE(waitUntil(
        [&] { return view.pins().size() == expected.size() && view.width() >= 400 && view.height() >= 400; }, 10000));

    // Every pin where exiftool reads the location (the movie's pin on its file's grid, which exiftool reads too).
    for (const MapPin* pin : map.managedPins()) {
        const GeoCoordinate& want = expected.at(pin->relatedPic()->spName());
        EXPECT_NEAR(pin->coordinate().latitude, want.latitude, 1e-6) << pin->relatedPic()->spName().toStdString();
        EXPECT_NEAR(pin->coordinate().longitude, want.longitude, 1e-6) << pin->relatedPic()->spName().toStdString();
        EXPECT_EQ(pin->isMainSelection, pin->relatedPic() == google);
    }
    // The hub's own status texts wait while the map writes its own.
    const QString mapStatus = controller.mainWindow()->statusStrip()->statusText()->text();
    controller.statusTexts().setStatusTextString(QStringLiteral("3 of 4 selected"));
    EXPECT_EQ(controller.mainWindow()->statusStrip()->statusText()->text(), mapStatus);
    const MapPinDrawing& top = view.pins().back();
    EXPECT_EQ(top.id, map.pinFor(*google)->id());   // the main pin is drawn last, on top

    // A picture of the pins over the offline land, for a person to look at.
    view.setRegion(mapgeo::regionMakeWithDistance(expected.at(QStringLiteral("Google.jpg")), 8e6, 8e6), false);
    const QString shot = QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-map-pins.png"));
    ASSERT_TRUE(view.grab().toImage().save(shot));
    EXPECT_GT(QFileInfo(shot).size(), 0);

    // Moving on from the Map menu; the main pin dragged by its head 40 points to the right.
    view.setRegion(mapgeo::regionMakeWithDistance(expected.at(QStringLiteral("Google.jpg")), 20000, 20000), false);
    // The item says what choosing it does: moving on, then off again.
    const MenuItemValidation moveOn = controller.validateMenuItem({QStringLiteral("toggleMoveControl:"), 0});
    ASSERT_TRUE(moveOn.enabled);
    EXPECT_EQ(moveOn.titleKey, QStringLiteral("menu_changeLocations_enable"));
    controller.perform(CommandId::ToggleMoveControl);
    ASSERT_TRUE(map.isMovingPossible());
    EXPECT_EQ(controller.validateMenuItem({QStringLiteral("toggleMoveControl:"), 0}).titleKey,
              QStringLiteral("menu_changeLocations_disable"));
    const GeoCoordinate before = expected.at(QStringLiteral("Google.jpg"));
    const QRectF frame = std::find_if(view.pins().begin(), view.pins().end(), [&](const MapPinDrawing& d) {
                             return d.id == map.pinFor(*google)->id();
                         })->frameIn(view.projection());
    const QPointF head = frame.topLeft() + QPointF(8.5, 8.5);
    const QPointF target = view.pointFor(before) + QPointF(40, 0);
    const GeoCoordinate after = view.coordinateAt(target);
    sendMapMouse(view, QEvent::MouseButtonPress, head, Qt::LeftButton, Qt::LeftButton);
    sendMapMouse(view, QEvent::MouseMove, head + QPointF(20, 0), Qt::NoButton, Qt::LeftButton);
    sendMapMouse(view, QEvent::MouseMove, head + QPointF(40, 0), Qt::NoButton, Qt::LeftButton);
    sendMapMouse(view, QEvent::MouseButtonRelease, head + QPointF(40, 0), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(google->location().position());
    EXPECT_NEAR(google->location().position()->latitude, after.latitude, 1e-6);
    EXPECT_NEAR(google->location().position()->longitude, after.longitude, 1e-6);
    EXPECT_NEAR(map.pinFor(*google)->coordinate().longitude, after.longitude, 1e-6);
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    EXPECT_TRUE(folder->isUnsavedFolder());

    // Undo puts the location and its pin back; redo moves them again.
    controller.perform(CommandId::Undo);
    EXPECT_NEAR(google->location().position()->longitude, before.longitude, 1e-9);
    EXPECT_FALSE(google->location().gpsLatOld());
    ASSERT_TRUE(waitUntil([&] {
        return map.pinFor(*google) && std::abs(map.pinFor(*google)->coordinate().longitude - before.longitude) < 1e-9;
    }));
    controller.perform(CommandId::Redo);
    EXPECT_NEAR(google->location().position()->longitude, after.longitude, 1e-6);

    // Saved by the application's save; exiftool reads the new location from the file.
    ASSERT_TRUE(saveAllThroughTheSheet(controller, *folder));
    const std::optional<GeoCoordinate> saved =
        exiftoolCoordinate(QDir(dir.path()).filePath(QStringLiteral("Google.jpg")));
    ASSERT_TRUE(saved);
    EXPECT_NEAR(saved->latitude, after.latitude, 1e-5);
    EXPECT_NEAR(saved->longitude, after.longitude, 1e-5);
    EXPECT_NEAR(exiftoolCoordinate(QDir(dir.path()).filePath(QStringLiteral("Apple.jpg")))->latitude,
                expected.at(QStringLiteral("Apple.jpg")).latitude, 1e-9);
}
