// Placing locations in the running application on copies of real camera files: the main pin dragged with the mouse
// while moving is on takes the other selected item along, coordinates pasted as text move the main item there, each
// is one undo step, and the application's save writes what exiftool reads back; a pin dragged near the visible track
// snaps onto its nearest point.

#include "shell/AppController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "shell/window/MainNavigation.h"
#include "shell/window/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "tracks/LOTController.h"
#include "tracks/MyGpxTrack.h"
#include "tracks/MyGpxTrackPoint.h"
#include "tracks/MyGpxTrackSegment.h"

#include "tests/shell/MapTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>

using namespace shell_testing;

namespace {

// Presses the head of the item's pin and lets it go `by` points further, with two moves on the way.
void dragPinOf(MapView& view, MyLocationController& map, const MySinglePic& pic, QPointF by) {
    const uint64_t id = map.pinFor(pic)->id();
    const auto drawing = std::find_if(view.pins().begin(), view.pins().end(), [&](const MapPinDrawing& d) { return d.id == id; });
    ASSERT_NE(drawing, view.pins().end());
    const QPointF head = drawing->frameIn(view.projection()).topLeft() + QPointF(8.5, 8.5);
    sendMapMouse(view, QEvent::MouseButtonPress, head, Qt::LeftButton, Qt::LeftButton);
    sendMapMouse(view, QEvent::MouseMove, head + by / 2, Qt::NoButton, Qt::LeftButton);
    sendMapMouse(view, QEvent::MouseMove, head + by, Qt::NoButton, Qt::LeftButton);
    sendMapMouse(view, QEvent::MouseButtonRelease, head + by, Qt::LeftButton, Qt::NoButton);
}

void expectAt(const MySinglePic& pic, const GeoCoordinate& c, double tolerance) {
    ASSERT_TRUE(pic.position()) << pic.spName().toStdString();
    EXPECT_NEAR(pic.position()->latitude, c.latitude, tolerance) << pic.spName().toStdString();
    EXPECT_NEAR(pic.position()->longitude, c.longitude, tolerance) << pic.spName().toStdString();
}

} // namespace

TEST(MapPlacing, DraggedPastedUndoneSavedAndSnappedToATrack) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    ShellEnvironment environment;
    platform::UserDefaults::standard().setValue(QStringLiteral("locationAutoCam"), QVariant::fromValue<qint64>(0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"jpeg/Google.jpg", "jpeg/Apple.jpg", "gpx/gpxpy_cerknicko-jezero.gpx"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), dir.path()).isEmpty()) << name;
    }
    const std::optional<GeoCoordinate> googleAt = exiftoolCoordinate(dir.filePath(QStringLiteral("Google.jpg")));
    const std::optional<GeoCoordinate> appleAt = exiftoolCoordinate(dir.filePath(QStringLiteral("Apple.jpg")));
    ASSERT_TRUE(googleAt && appleAt);

    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.openFolders({dir.path()});
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == 2; }, 60000));
    controller.selectFolder(controller.theDataSource().droppedFolders().front(), false);
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return controller.lotController() && controller.lotController()->allTracks().size() == 8; }, 30000));   // the file holds eight tracks
    controller.changeEditMode(2);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    MySinglePic* google = nullptr;
    MySinglePic* apple = nullptr;
    for (MySinglePic* pic : timeline.source_filtered()) {
        (pic->spName() == QLatin1String("Google.jpg") ? google : apple) = pic;
    }
    ASSERT_TRUE(google && apple && google->position() && apple->position());
    // Where the application read the two files.
    const GeoCoordinate googleRead{google->position()->latitude, google->position()->longitude};
    const GeoCoordinate appleRead{apple->position()->latitude, apple->position()->longitude};
    EXPECT_NEAR(googleRead.latitude, googleAt->latitude, 1e-6);
    EXPECT_NEAR(appleRead.longitude, appleAt->longitude, 1e-6);
    timeline.selectThumbRemovingMultiSelection_redrawing(google);

    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_TRUE(waitUntil([&] { return place->mapView() && place->mapView()->isVisible() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    MyLocationController& map = place->locationController();
    ASSERT_TRUE(waitUntil([&] { return map.pinFor(*google) && map.pinFor(*apple) && view.width() >= 400; }, 10000));
    place->setSelectionFromItems({google, apple});
    ASSERT_EQ(timeline.picSelection(), google);
    controller.perform(QStringLiteral("toggleMoveControl:"));
    ASSERT_TRUE(map.isMovingPossible());
    platform::UndoManager& undo = *controller.uManager();
    MySingleFolder& folder = *controller.theDataSource().droppedFolders().front();

    // The main pin dragged 100 points to the right: Google goes where the projection puts that point, Apple follows
    // by the same offset; one undo step puts both back.
    view.setRegion(mapgeo::regionMakeWithDistance(googleRead, 50000, 50000), false);
    const GeoCoordinate dragged = view.coordinateAt(view.pointFor(googleRead) + QPointF(100, 0));
    dragPinOf(view, map, *google, {100, 0});
    expectAt(*google, dragged, 1e-6);
    expectAt(*apple, {appleRead.latitude + dragged.latitude - googleRead.latitude,
                      appleRead.longitude + dragged.longitude - googleRead.longitude}, 1e-6);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Move Locations"));
    controller.perform(QStringLiteral("undo:"));
    expectAt(*google, googleRead, 1e-9);
    expectAt(*apple, appleRead, 1e-9);
    controller.perform(QStringLiteral("redo:"));
    expectAt(*google, dragged, 1e-6);
    ASSERT_TRUE(saveAllThroughTheSheet(controller, folder));
    const std::optional<GeoCoordinate> savedDrag = exiftoolCoordinate(dir.filePath(QStringLiteral("Google.jpg")));
    ASSERT_TRUE(savedDrag);
    EXPECT_NEAR(savedDrag->latitude, dragged.latitude, 1e-5);
    EXPECT_NEAR(savedDrag->longitude, dragged.longitude, 1e-5);

    // Coordinates pasted as text: the main item goes there exactly, the located other item keeps its offset.
    const GeoCoordinate appleBefore{apple->position()->latitude, apple->position()->longitude};
    const GeoCoordinate googleBefore{google->position()->latitude, google->position()->longitude};
    QGuiApplication::clipboard()->setText(QStringLiteral("48.1374, 11.5755"));
    ASSERT_TRUE(controller.validateMenuItem({QStringLiteral("paste:"), 0}).enabled);
    controller.perform(QStringLiteral("paste:"));
    expectAt(*google, {48.1374, 11.5755}, 1e-9);
    expectAt(*apple, {appleBefore.latitude + 48.1374 - googleBefore.latitude,
                      appleBefore.longitude + 11.5755 - googleBefore.longitude}, 1e-9);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Paste Location"));
    controller.perform(QStringLiteral("undo:"));
    expectAt(*google, googleBefore, 1e-9);
    expectAt(*apple, appleBefore, 1e-9);
    controller.perform(QStringLiteral("redo:"));
    ASSERT_TRUE(saveAllThroughTheSheet(controller, folder));
    const std::optional<GeoCoordinate> savedPaste = exiftoolCoordinate(dir.filePath(QStringLiteral("Google.jpg")));
    ASSERT_TRUE(savedPaste);
    EXPECT_NEAR(savedPaste->latitude, 48.1374, 1e-5);
    EXPECT_NEAR(savedPaste->longitude, 11.5755, 1e-5);

    // A text that is not a coordinate pastes nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("48.1N, 11.5"));
    controller.perform(QStringLiteral("paste:"));
    expectAt(*google, {48.1374, 11.5755}, 1e-9);

    // Snapping onto the visible track: the main item alone, dragged to a few points beside a track point.
    LOTController& lot = *controller.lotController();
    // The file's tracks: the one whose first segment has the most points.
    std::shared_ptr<MyGpxTrack> track;
    const auto firstSegmentPoints = [](const MyGpxTrack& t) {
        return t.timeSegments().empty() ? size_t{0} : t.timeSegments().front()->trackPoints().size();
    };
    for (const auto& entry : lot.allTracks()) {
        if (!track || firstSegmentPoints(*entry.second) > firstSegmentPoints(*track)) {
            track = entry.second;
        }
    }
    ASSERT_NE(track, nullptr);
    lot.setVisibleTrackKey(track->key());
    platform::UserDefaults::standard().setValue(QStringLiteral("snapToTrackType"), QVariant::fromValue<qint64>(1));
    place->setSelectionFromItems({google});
    ASSERT_FALSE(track->timeSegments().empty());
    ASSERT_GT(track->timeSegments().front()->trackPoints().size(), 5U);
    const MyGpxTrackPoint& trackPoint = *track->timeSegments().front()->trackPoints()[5];
    view.setRegion(mapgeo::regionMakeWithDistance(trackPoint.coordinate(), 3000, 3000), false);
    ASSERT_TRUE(waitUntil([&] { return map.pinFor(*google) != nullptr; }));
    // The pin is brought near the track by pasting a point 100 m beside it, then dragged to 4 points off a track
    // point: it lands on the track point nearest to where it was let go.
    QGuiApplication::clipboard()->setText(QStringLiteral("%1, %2")
                                              .arg(trackPoint.coordinate().latitude + 0.001, 0, 'f', 6)
                                              .arg(trackPoint.coordinate().longitude + 0.001, 0, 'f', 6));
    controller.perform(QStringLiteral("paste:"));
    place->refresh();
    const QPointF pinPoint = view.pointFor({google->position()->latitude, google->position()->longitude});
    const QPointF beside = view.pointFor(trackPoint.coordinate()) + QPointF(4, 3);
    ASSERT_TRUE(view.rect().contains(pinPoint.toPoint()));
    double distanceKm = 0.0;
    const GeoCoordinate nearest = track->nearestCoordinateToCoordinate(view.coordinateAt(beside), &distanceKm, nullptr);
    ASSERT_LT(distanceKm, 0.05);
    dragPinOf(view, map, *google, beside - pinPoint);
    expectAt(*google, nearest, 1e-9);
    place->refresh();
    const QString shot = QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-map-drag.png"));
    ASSERT_TRUE(view.grab().toImage().save(shot));
    EXPECT_GT(QFileInfo(shot).size(), 0);
    platform::UserDefaults::standard().setValue(QStringLiteral("snapToTrackType"), QVariant::fromValue<qint64>(0));
}
