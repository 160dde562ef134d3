// Placing locations in the running application on copies of real camera files: the main pin dragged with the mouse
// while moving is on takes the other selected item along, coordinates pasted as text move the main item there, each
// is one undo step, and the application's save writes what exiftool reads back; a pin dragged near the visible track
// snaps onto its nearest point, and with the time snap the item takes that point's time.

#include "shell/AppController.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/status/StatusStrip.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "map/MapOverlays.h"
#include "platform/Localized.h"
#include "platform/UndoManager.h"
#include "sidebar/FolderOutlineModel.h"
#include "shell/grid/VQSView.h"
#include "commands/CommandId.h"
#include "shell/window/DragSessionOverlay.h"
#include "tests/shell/DragTestSupport.h"
#include "timeline/view/DraggingSession.h"
#include <QtWidgets/QScrollBar>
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
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace shell_testing;

namespace {

// Presses the head of the item's pin and lets it go `by` points further, with two moves on the way.
void dragPinOf(MapView& view, MyLocationController& map, const MySinglePic& pic, QPointF by) {
    const uint64_t id = map.pinFor(pic)->id();
    const auto drawing =
        std::find_if(view.pins().begin(), view.pins().end(), [&](const MapPinDrawing& d) { return d.id == id; });
    ASSERT_NE(drawing, view.pins().end());
    const QPointF head = drawing->frameIn(view.projection()).topLeft() + QPointF(8.5, 8.5);
    sendMapMouse(view, QEvent::MouseButtonPress, head, Qt::LeftButton, Qt::LeftButton);
    sendMapMouse(view, QEvent::MouseMove, head + by / 2, Qt::NoButton, Qt::LeftButton);
    sendMapMouse(view, QEvent::MouseMove, head + by, Qt::NoButton, Qt::LeftButton);
    sendMapMouse(view, QEvent::MouseButtonRelease, head + by, Qt::LeftButton, Qt::NoButton);
}

// The copied files open as one folder in item-by-item mode, the GPX file's eight tracks read.
void openPlacingFolder(AppController& controller, const QString& path, size_t items) {
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.openFolders({path});
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == items; }, 60000));
    controller.selectFolder(controller.theDataSource().droppedFolders().front(), false);
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() != nullptr; }));
    ASSERT_TRUE(waitUntil(
        [&] { return controller.lotController() && controller.lotController()->allTracks().size() == 8; }, 30000));
    controller.changeEditMode(EditMode::SingleItem);
}

// The map shown in the window with the pins of these items, wide enough to drag on.
MapPlaceController* showPlacingMap(AppController& controller, const std::vector<const MySinglePic*>& pics) {
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    const bool shown =
        waitUntil([&] { return place->mapView() && place->mapView()->isVisible() && place->isMapActive(); }) &&
        waitUntil(
            [&] {
                return place->mapView()->width() >= 400 &&
                       std::all_of(pics.begin(), pics.end(), [&](const MySinglePic* pic) {
                           return place->locationController().pinFor(*pic) != nullptr;
                       });
            },
            10000);
    return shown ? place : nullptr;
}

// The track whose first segment has the most points.
std::shared_ptr<MyGpxTrack> fullestPlacingTrack(LOTController& lot) {
    std::shared_ptr<MyGpxTrack> track;
    const auto firstSegmentPoints = [](const MyGpxTrack& t) {
        return t.timeSegments().empty() ? size_t{0} : t.timeSegments().front()->trackPoints().size();
    };
    for (const auto& entry : lot.allTracks()) {
        if (!track || firstSegmentPoints(*entry.second) > firstSegmentPoints(*track)) {
            track = entry.second;
        }
    }
    return track;
}

// Coordinates pasted as text, 0.001 degrees north and east of c.
void pasteBesidePlacing(AppController& controller, const GeoCoordinate& c) {
    QGuiApplication::clipboard()->setText(
        QStringLiteral("%1, %2").arg(c.latitude + 0.001, 0, 'f', 6).arg(c.longitude + 0.001, 0, 'f', 6));
    controller.perform(CommandId::Paste);
}

// The folder's row in the sidebar: its second line shows the folder's first and last dates.
QString folderRowDates(AppController& controller) {
    for (QTreeView* view : controller.mainWindow()->findChildren<QTreeView*>()) {
        if (const auto* outline = dynamic_cast<const sidebar::FolderOutlineModel*>(view->model())) {
            return outline->indexOfFolder(0).data(sidebar::FolderOutlineModel::SecondLineRole).toString();
        }
    }
    return {};
}

void expectAt(const MySinglePic& pic, const GeoCoordinate& c, double tolerance) {
    ASSERT_TRUE(pic.location().position()) << pic.spName().toStdString();
    EXPECT_NEAR(pic.location().position()->latitude, c.latitude, tolerance) << pic.spName().toStdString();
    EXPECT_NEAR(pic.location().position()->longitude, c.longitude, tolerance) << pic.spName().toStdString();
}

}   // namespace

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
    ASSERT_NO_FATAL_FAILURE(openPlacingFolder(controller, dir.path(), 2));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    MySinglePic* google = nullptr;
    MySinglePic* apple = nullptr;
    for (MySinglePic* pic : timeline.source_filtered()) {
        (pic->spName() == QLatin1String("Google.jpg") ? google : apple) = pic;
    }
    ASSERT_TRUE(google && apple && google->location().position() && apple->location().position());
    // Where the application read the two files.
    const GeoCoordinate googleRead{google->location().position()->latitude, google->location().position()->longitude};
    const GeoCoordinate appleRead{apple->location().position()->latitude, apple->location().position()->longitude};
    EXPECT_NEAR(googleRead.latitude, googleAt->latitude, 1e-6);
    EXPECT_NEAR(appleRead.longitude, appleAt->longitude, 1e-6);
    timeline.selectThumbRemovingMultiSelection_redrawing(google);

    MapPlaceController* place = showPlacingMap(controller, {google, apple});
    ASSERT_NE(place, nullptr);
    MapView& view = *place->mapView();
    MyLocationController& map = place->locationController();
    place->setSelectionFromItems({google, apple});
    ASSERT_EQ(timeline.picSelection(), google);
    controller.perform(CommandId::ToggleMoveControl);
    ASSERT_TRUE(map.isMovingPossible());
    platform::UndoManager& undo = *controller.uManager();
    MySingleFolder& folder = *controller.theDataSource().droppedFolders().front();

    // The main pin dragged 100 points to the right: Google goes where the projection puts that point, Apple follows
    // by the same offset; one undo step puts both back.
    view.setRegion(mapgeo::regionMakeWithDistance(googleRead, 50000, 50000), false);
    const GeoCoordinate dragged = view.coordinateAt(view.pointFor(googleRead) + QPointF(100, 0));
    dragPinOf(view, map, *google, {100, 0});
    expectAt(*google, dragged, 1e-6);
    expectAt(*apple,
             {appleRead.latitude + dragged.latitude - googleRead.latitude,
              appleRead.longitude + dragged.longitude - googleRead.longitude},
             1e-6);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Move Locations"));
    controller.perform(CommandId::Undo);
    expectAt(*google, googleRead, 1e-9);
    expectAt(*apple, appleRead, 1e-9);
    controller.perform(CommandId::Redo);
    expectAt(*google, dragged, 1e-6);
    ASSERT_TRUE(saveAllThroughTheSheet(controller, folder));
    const std::optional<GeoCoordinate> savedDrag = exiftoolCoordinate(dir.filePath(QStringLiteral("Google.jpg")));
    ASSERT_TRUE(savedDrag);
    EXPECT_NEAR(savedDrag->latitude, dragged.latitude, 1e-5);
    EXPECT_NEAR(savedDrag->longitude, dragged.longitude, 1e-5);

    // Coordinates pasted as text: the main item goes there exactly, the located other item keeps its offset.
    const GeoCoordinate appleBefore{apple->location().position()->latitude, apple->location().position()->longitude};
    const GeoCoordinate googleBefore{google->location().position()->latitude, google->location().position()->longitude};
    QGuiApplication::clipboard()->setText(QStringLiteral("48.1374, 11.5755"));
    ASSERT_TRUE(controller.validateMenuItem({QStringLiteral("paste:"), 0}).enabled);
    controller.perform(CommandId::Paste);
    expectAt(*google, {48.1374, 11.5755}, 1e-9);
    expectAt(*apple,
             {appleBefore.latitude + 48.1374 - googleBefore.latitude,
              appleBefore.longitude + 11.5755 - googleBefore.longitude},
             1e-9);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Paste Location"));
    controller.perform(CommandId::Undo);
    expectAt(*google, googleBefore, 1e-9);
    expectAt(*apple, appleBefore, 1e-9);
    controller.perform(CommandId::Redo);
    ASSERT_TRUE(saveAllThroughTheSheet(controller, folder));
    const std::optional<GeoCoordinate> savedPaste = exiftoolCoordinate(dir.filePath(QStringLiteral("Google.jpg")));
    ASSERT_TRUE(savedPaste);
    EXPECT_NEAR(savedPaste->latitude, 48.1374, 1e-5);
    EXPECT_NEAR(savedPaste->longitude, 11.5755, 1e-5);

    // A text that is not a coordinate pastes nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("48.1N, 11.5"));
    controller.perform(CommandId::Paste);
    expectAt(*google, {48.1374, 11.5755}, 1e-9);

    // Snapping onto the visible track: the main item alone, dragged to a few points beside a track point.
    LOTController& lot = *controller.lotController();
    const std::shared_ptr<MyGpxTrack> track = fullestPlacingTrack(lot);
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
    pasteBesidePlacing(controller, trackPoint.coordinate());
    place->refresh();
    const QPointF pinPoint =
        view.pointFor({google->location().position()->latitude, google->location().position()->longitude});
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

// A pin placed by a linked track does not move by dragging: the press pans the map instead, the pin's tool tip and the
// status line say why and what to do; kept out of the tracks' placing, the same drag moves it.
TEST(MapPlacing, APinPlacedByATrackPansTheMapAndSaysWhy) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults::standard().setValue(QStringLiteral("locationAutoCam"), QVariant::fromValue<qint64>(0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"jpeg/Apple.jpg", "gpx/gpxpy_around-visnjan-with-car.gpx"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), dir.path()).isEmpty()) << name;
    }
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("Apple.jpg")), dir.filePath(QStringLiteral("Apple2.jpg"))));
    QFile(dir.filePath(QStringLiteral("Apple2.jpg"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.openFolders({dir.path()});
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == 2; }, 60000));
    LOTController& lot = *controller.lotController();
    ASSERT_TRUE(waitUntil([&] { return lot.allTracks().size() == 1; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() != nullptr; }));
    controller.changeEditMode(EditMode::SingleItem);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const std::vector<MySinglePic*> pics = timeline.source_filtered();
    ASSERT_EQ(pics.size(), 2u);
    placeByTrack(lot, lot.allTracks().begin()->second, pics);
    MySinglePic& placed = *pics.front();
    ASSERT_EQ(placed.location().hasAddedLocation(), AddedLocation::ByTrack);
    const GeoCoordinate onTrack{placed.location().position()->latitude, placed.location().position()->longitude};
    timeline.selectThumbRemovingMultiSelection_redrawing(&placed);

    MapPlaceController* place = showPlacingMap(controller, {pics.front(), pics.back()});
    ASSERT_NE(place, nullptr);
    MapView& view = *place->mapView();
    MyLocationController& map = place->locationController();
    controller.perform(CommandId::ToggleMoveControl);
    ASSERT_TRUE(map.isMovingPossible());
    view.setRegion(mapgeo::regionMakeWithDistance(onTrack, 3000, 3000), false);
    const auto drawingOf = [&](const MySinglePic& pic) {
        const uint64_t id = map.pinFor(pic)->id();
        return *std::find_if(view.pins().begin(), view.pins().end(),
                             [&](const MapPinDrawing& d) { return d.id == id; });
    };
    EXPECT_FALSE(drawingOf(placed).draggable);
    EXPECT_EQ(drawingOf(placed).toolTip, platform::localized(QStringLiteral("locationMoveRefusedTip_track")));

    const QPointF before = view.pointFor(onTrack);
    dragPinOf(view, map, placed, {100, 40});
    expectAt(placed, onTrack, 1e-12);
    const QPointF after = view.pointFor(onTrack);
    EXPECT_NEAR(after.x() - before.x(), 100.0, 1.0);
    EXPECT_NEAR(after.y() - before.y(), 40.0, 1.0);
    EXPECT_EQ(controller.mainWindow()->statusStrip()->statusText()->text(),
              platform::localized(QStringLiteral("locationMoveRefused_track")));

    // Kept out of the tracks' placing, as the tool tip says: the pin moves with the drag.
    lot.updateStateLink(3, {&placed}, &placed);
    ASSERT_NE(placed.location().hasAddedLocation(), AddedLocation::ByTrack);
    ASSERT_TRUE(waitUntil([&] { return map.pinFor(placed) && drawingOf(placed).draggable; }));
    EXPECT_TRUE(drawingOf(placed).toolTip.isEmpty());
    const GeoCoordinate own{placed.location().position()->latitude, placed.location().position()->longitude};
    view.setRegion(mapgeo::regionMakeWithDistance(own, 3000, 3000), false);
    const GeoCoordinate target = view.coordinateAt(view.pointFor(own) + QPointF(60, 0));
    dragPinOf(view, map, placed, {60, 0});
    expectAt(placed, target, 1e-6);
}

// Snap type 2: the main pin dragged beside a timed track point takes the point's place and the item its time; the
// date is a step of its own after the move's, each undone by itself.
TEST(MapPlacing, ATimeSnapGivesTheDroppedItemTheTrackPointsTime) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(QStringLiteral("locationAutoCam"), QVariant::fromValue<qint64>(0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"jpeg/Google.jpg", "gpx/gpxpy_cerknicko-jezero.gpx"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), dir.path()).isEmpty()) << name;
    }
    AppController controller;
    ASSERT_NO_FATAL_FAILURE(openPlacingFolder(controller, dir.path(), 1));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    MySinglePic* google = timeline.source_filtered().front();
    ASSERT_TRUE(google->location().position() && google->dates().spDateTimeModified());
    const platform::Date dateRead = *google->dates().spDateTimeModified();
    timeline.selectThumbRemovingMultiSelection_redrawing(google);

    MapPlaceController* place = showPlacingMap(controller, {google});
    ASSERT_NE(place, nullptr);
    MapView& view = *place->mapView();
    MyLocationController& map = place->locationController();
    controller.perform(CommandId::ToggleMoveControl);
    ASSERT_TRUE(map.isMovingPossible());

    // The track with the most points in its first segment shows; its sixth point has a time.
    LOTController& lot = *controller.lotController();
    const std::shared_ptr<MyGpxTrack> track = fullestPlacingTrack(lot);
    ASSERT_NE(track, nullptr);
    ASSERT_FALSE(track->timeSegments().empty());
    ASSERT_GT(track->timeSegments().front()->trackPoints().size(), 5U);
    lot.setVisibleTrackKey(track->key());
    const MyGpxTrackPoint& trackPoint = *track->timeSegments().front()->trackPoints()[5];
    ASSERT_TRUE(trackPoint.currentTime());
    defaults.setValue(QStringLiteral("snapToTrackType"), QVariant::fromValue<qint64>(2));

    // The pin is brought 100 m beside the track point by a pasted location (one step), then dragged to 4 points off
    // the point and let go.
    view.setRegion(mapgeo::regionMakeWithDistance(trackPoint.coordinate(), 3000, 3000), false);
    pasteBesidePlacing(controller, trackPoint.coordinate());
    place->refresh();
    ASSERT_TRUE(waitUntil([&] { return map.pinFor(*google) != nullptr; }));
    const GeoCoordinate pasted{google->location().position()->latitude, google->location().position()->longitude};
    const QPointF pinPoint = view.pointFor(pasted);
    const QPointF beside = view.pointFor(trackPoint.coordinate()) + QPointF(4, 3);
    ASSERT_TRUE(view.rect().contains(pinPoint.toPoint()));
    double distanceKm = 0.0;
    double timeSeconds = 0.0;
    const GeoCoordinate nearest =
        track->nearestCoordinateToCoordinate(view.coordinateAt(beside), &distanceKm, &timeSeconds);
    ASSERT_LT(distanceKm, 0.05);
    const QString rowDatesRead = folderRowDates(controller);
    ASSERT_FALSE(rowDatesRead.isEmpty());
    dragPinOf(view, map, *google, beside - pinPoint);

    // The item stands on the track point and has its time; no time snap is left running.
    expectAt(*google, nearest, 1e-9);
    const platform::Date snappedTime = platform::Date::fromSecondsSince1970(timeSeconds);
    ASSERT_NE(snappedTime, dateRead);
    EXPECT_TRUE(waitUntil([&] { return google->dates().spDateTimeModified() == snappedTime; }));
    EXPECT_EQ(map.didTrackSnapStart(), 0);
    ASSERT_NE(controller.thumbDateView(), nullptr);
    EXPECT_FALSE(controller.thumbDateView()->isVisible());
    EXPECT_FALSE(timeline.tempSource().has_value());

    // The date is a step of its own below the move: undo takes the move back, then the date; redo brings both again.
    platform::UndoManager& undo = *controller.uManager();
    EXPECT_TRUE(waitUntil([&] { return folderRowDates(controller) != rowDatesRead; }));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Move Location"));
    controller.perform(CommandId::Undo);
    expectAt(*google, pasted, 1e-9);
    EXPECT_EQ(google->dates().spDateTimeModified(), snappedTime);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Move Dates"));
    controller.perform(CommandId::Undo);
    EXPECT_TRUE(waitUntil([&] { return google->dates().spDateTimeModified() == dateRead; }));
    // The folder's row shows its dates as read again.
    EXPECT_TRUE(waitUntil([&] { return folderRowDates(controller) == rowDatesRead; }))
        << folderRowDates(controller).toStdString();
    expectAt(*google, pasted, 1e-9);
    controller.perform(CommandId::Redo);
    controller.perform(CommandId::Redo);
    expectAt(*google, nearest, 1e-9);
    EXPECT_TRUE(waitUntil([&] { return google->dates().spDateTimeModified() == snappedTime; }));
    defaults.setValue(QStringLiteral("snapToTrackType"), QVariant::fromValue<qint64>(0));
}

// A grid thumbnail dragged beside the map it is split with: over the map the drag shows the item's pin with its tip
// on the pointer, and let go there the item takes the location under the pointer and its pin stands at once; one
// undo step takes it back.
TEST(MapPlacing, AGridThumbnailLetGoOverTheMapTakesTheLocationAndShowsItsPin) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults::standard().setValue(QStringLiteral("locationAutoCam"), QVariant::fromValue<qint64>(0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"jpeg/Google.jpg", "jpeg/Canon.jpg", "gpx/gpxpy_cerknicko-jezero.gpx"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), dir.path()).isEmpty()) << name;
    }
    AppController controller;
    ASSERT_NO_FATAL_FAILURE(openPlacingFolder(controller, dir.path(), 2));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    MySinglePic* canon = nullptr;
    MySinglePic* google = nullptr;
    for (MySinglePic* pic : timeline.source_filtered()) {
        (pic->location().position() ? google : canon) = pic;
    }
    ASSERT_TRUE(canon && google);
    controller.perform(CommandId::ToggleSplits, MainNavigation::kSplitGridMap);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(waitUntil([&] { return place->mapView() && place->mapView()->isVisible() && place->isMapActive(); }));
    MyLocationController& map = place->locationController();
    ASSERT_TRUE(waitUntil([&] { return map.pinFor(*google) != nullptr; }, 10000));
    VQSView* grid = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        grid = controller.mainWindow()->findChild<VQSView*>(QStringLiteral("grid1"));
        return grid && grid->isVisible() && grid->theTimelineView().source_filtered().size() == 2;
    }));
    timeline.selectThumbRemovingMultiSelection_redrawing(canon);
    QCoreApplication::processEvents();
    grid->doItemsLayout();
    QCoreApplication::processEvents();

    const auto& shown = grid->theTimelineView().source_filtered();
    const int64_t index = std::find(shown.begin(), shown.end(), canon) - shown.begin();
    ASSERT_LT(index, static_cast<int64_t>(shown.size()));
    const QRectF thumb = grid->geometry().thumbFrame(index, grid->columns());
    QWidget& port = *grid->viewport();
    const QPointF press(thumb.center().x(), thumb.center().y() - grid->verticalScrollBar()->value());
    MapView& view = *place->mapView();
    const QPointF target = view.rect().center();
    const QPointF targetGlobal = view.mapToGlobal(target);
    const GeoCoordinate expected = view.coordinateAt(target);
    mouse(port, QEvent::MouseButtonPress, press, Qt::LeftButton);
    mouse(port, QEvent::MouseMove, press + QPointF(12, 12), Qt::LeftButton);
    mouse(port, QEvent::MouseMove, port.mapFromGlobal(targetGlobal), Qt::LeftButton);
    DragSessionOverlay* overlay = controller.dragSessionOverlay();
    ASSERT_TRUE(overlay && overlay->session() && overlay->session()->isRunning());
    const DraggingSession& session = *overlay->session();
    EXPECT_TRUE(session.isActive());
    ASSERT_TRUE(session.activePinTip());
    EXPECT_NEAR(session.activePinTip()->x(), targetGlobal.x(), 0.5);
    EXPECT_NEAR(session.activePinTip()->y(), targetGlobal.y(), 0.5);
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<DraggingSession::Layer> layers = session.layersAt(overlay->now());
        return std::any_of(layers.begin(), layers.end(), [](const DraggingSession::Layer& l) { return l.isPin; });
    }));
    // Back over the grid the pictures come again.
    mouse(port, QEvent::MouseMove, press, Qt::LeftButton);
    EXPECT_FALSE(session.isActive());
    mouse(port, QEvent::MouseMove, port.mapFromGlobal(targetGlobal), Qt::LeftButton);
    mouse(port, QEvent::MouseButtonRelease, port.mapFromGlobal(targetGlobal), Qt::NoButton);

    ASSERT_TRUE(waitUntil([&] { return canon->location().position().has_value(); }));
    expectAt(*canon, expected, 1e-6);
    EXPECT_FALSE(session.isRunning());
    const MapPin* pin = map.pinFor(*canon);
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(
        std::any_of(view.pins().begin(), view.pins().end(), [&](const MapPinDrawing& d) { return d.id == pin->id(); }));
    EXPECT_EQ(controller.uManager()->undoActionName(), platform::localized(QStringLiteral("addLocationByDnD_s")));
    controller.perform(CommandId::Undo);
    EXPECT_FALSE(canon->location().position().has_value());
    EXPECT_TRUE(waitUntil([&] { return map.pinFor(*canon) == nullptr; }));
}

// The snap type's command shows the new type in the status line for two seconds counted from the last press; a
// press in between does not end the later text early, and the map's selection text comes back after it.
TEST(MapPlacing, TheSnapTypesTextStaysTwoSecondsFromTheLastPress) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(QStringLiteral("snapToTrackType"), QVariant::fromValue<qint64>(0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"jpeg/Google.jpg", "gpx/gpxpy_cerknicko-jezero.gpx"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), dir.path()).isEmpty()) << name;
    }
    AppController controller;
    ASSERT_NO_FATAL_FAILURE(openPlacingFolder(controller, dir.path(), 1));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    MySinglePic* google = timeline.source_filtered().front();
    timeline.selectThumbRemovingMultiSelection_redrawing(google);
    ASSERT_NE(showPlacingMap(controller, {google}), nullptr);
    const QLabel& status = *controller.mainWindow()->statusStrip()->statusText();
    const auto snapText = [](int key) { return platform::localized(QStringLiteral("trackSnapStatus_%1").arg(key)); };
    ASSERT_TRUE(waitUntil([&] { return !status.text().isEmpty() && status.text() != snapText(1); }));
    const QString selectionText = status.text();

    controller.perform(CommandId::NextSnapToTrackType);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("snapToTrackType")), 1);
    EXPECT_EQ(status.text(), snapText(2));
    // The second press comes half way through the first text's two seconds: the timing is what is tested here.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitUntil([&] { return clock.elapsed() >= 1000; }));
    controller.perform(CommandId::NextSnapToTrackType);
    clock.restart();
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("snapToTrackType")), 2);
    EXPECT_EQ(status.text(), snapText(3));
    ASSERT_TRUE(waitUntil([&] { return status.text() != snapText(3); }, 5000));
    EXPECT_GE(clock.elapsed(), 1800);
    EXPECT_EQ(status.text(), selectionText);

    // From the time snap the next type is none again.
    controller.perform(CommandId::NextSnapToTrackType);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("snapToTrackType")), 0);
    EXPECT_EQ(status.text(), snapText(1));
    EXPECT_TRUE(waitUntil([&] { return status.text() == selectionText; }, 5000));
}

// A thumbnail dragged from the grid onto the map with the time snap: while the pin stands on the visible track and
// the items take its point's time, the track is drawn as the one that covers the main item's time, even one not
// linked to the folder; away from the track, or once the snap type changes, it is drawn as before.
TEST(MapPlacing, ATimeSnapOfAPinDraggedInDrawsTheTrackAsCoveringTheItemsTime) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(QStringLiteral("locationAutoCam"), QVariant::fromValue<qint64>(0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"jpeg/Google.jpg", "jpeg/Canon.jpg", "gpx/gpxpy_cerknicko-jezero.gpx"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), dir.path()).isEmpty()) << name;
    }
    AppController controller;
    ASSERT_NO_FATAL_FAILURE(openPlacingFolder(controller, dir.path(), 2));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    MySinglePic* canon = nullptr;
    MySinglePic* google = nullptr;
    for (MySinglePic* pic : timeline.source_filtered()) {
        (pic->location().position() ? google : canon) = pic;
    }
    ASSERT_TRUE(canon && google && canon->dates().spDateTimeModified());
    controller.perform(CommandId::ToggleSplits, MainNavigation::kSplitGridMap);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(waitUntil([&] { return place->mapView() && place->mapView()->isVisible() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    MyLocationController& map = place->locationController();
    VQSView* grid = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        grid = controller.mainWindow()->findChild<VQSView*>(QStringLiteral("grid1"));
        return grid && grid->isVisible() && grid->theTimelineView().source_filtered().size() == 2;
    }));
    timeline.selectThumbRemovingMultiSelection_redrawing(canon);

    LOTController& lot = *controller.lotController();
    const std::shared_ptr<MyGpxTrack> track = fullestPlacingTrack(lot);
    ASSERT_NE(track, nullptr);
    ASSERT_GT(track->timeSegments().front()->trackPoints().size(), 5U);
    const MyGpxTrackPoint& trackPoint = *track->timeSegments().front()->trackPoints()[5];
    ASSERT_TRUE(trackPoint.currentTime());
    // Not linked to the folder, the track is drawn as one that is no concern of the folder's items.
    lot.changeTrackLinksType(1, {track->key()}, *controller.theDataSource().droppedFolders().front(),
                             QStringLiteral("Unlink"));
    lot.setVisibleTrackKey(track->key());
    view.setRegion(mapgeo::regionMakeWithDistance(trackPoint.coordinate(), 3000, 3000), false);
    place->refresh();
    // The styles of the lines drawn for the track's paths.
    const auto trackStyles = [&] {
        std::vector<MapLineStyle> styles;
        for (const auto& [id, line] : view.polylines()) {
            for (const std::vector<GeoCoordinate>* path : track->paths()) {
                if (line.points == *path) {
                    styles.push_back(line.style);
                }
            }
        }
        return styles;
    };
    ASSERT_TRUE(waitUntil([&] { return !trackStyles().empty(); }));
    const MapLineStyle before = trackStyles().front();
    ASSERT_EQ(before, mapoverlays::trackStyle(4, view.isDark()));
    const MapLineStyle coveringTime = mapoverlays::trackStyle(2, view.isDark());
    const auto drawnAs = [&](const MapLineStyle& style) {
        return waitUntil([&] {
            const std::vector<MapLineStyle> styles = trackStyles();
            return !styles.empty() && std::all_of(styles.begin(), styles.end(), [&](auto& s) { return s == style; });
        });
    };
    defaults.setValue(QStringLiteral("snapToTrackType"), QVariant::fromValue<qint64>(2));

    QCoreApplication::processEvents();
    grid->doItemsLayout();
    QCoreApplication::processEvents();
    const auto& shown = grid->theTimelineView().source_filtered();
    const int64_t index = std::find(shown.begin(), shown.end(), canon) - shown.begin();
    ASSERT_LT(index, static_cast<int64_t>(shown.size()));
    const QRectF thumb = grid->geometry().thumbFrame(index, grid->columns());
    QWidget& port = *grid->viewport();
    const QPointF press(thumb.center().x(), thumb.center().y() - grid->verticalScrollBar()->value());
    const QPointF besideGlobal = view.mapToGlobal(view.pointFor(trackPoint.coordinate()) + QPointF(4, 3));
    const QPointF farGlobal = view.mapToGlobal(QPointF(20, view.height() - 20));
    mouse(port, QEvent::MouseButtonPress, press, Qt::LeftButton);
    mouse(port, QEvent::MouseMove, press + QPointF(12, 12), Qt::LeftButton);
    mouse(port, QEvent::MouseMove, port.mapFromGlobal(besideGlobal), Qt::LeftButton);
    ASSERT_EQ(map.didTrackSnapStart(), 2);
    EXPECT_NE(map.trackSnapCurrentDate(), map.trackSnapStartDate());
    EXPECT_TRUE(drawnAs(coveringTime));
    // Away from the track the dates go back, and so does the track's drawing.
    mouse(port, QEvent::MouseMove, port.mapFromGlobal(farGlobal), Qt::LeftButton);
    ASSERT_EQ(map.didTrackSnapStart(), 2);
    EXPECT_EQ(map.trackSnapCurrentDate(), map.trackSnapStartDate());
    EXPECT_TRUE(drawnAs(before));
    mouse(port, QEvent::MouseMove, port.mapFromGlobal(besideGlobal), Qt::LeftButton);
    EXPECT_TRUE(drawnAs(coveringTime));
    // A time snap given up by Escape draws the track as before as well.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(grid, &escape);
    EXPECT_EQ(map.didTrackSnapStart(), 0);
    EXPECT_TRUE(drawnAs(before));
    mouse(port, QEvent::MouseButtonRelease, port.mapFromGlobal(besideGlobal), Qt::NoButton);
    EXPECT_FALSE(canon->location().position().has_value());
    // Dragged in again (pressed a little aside: no double click).
    const QPointF pressAgain = press + QPointF(8, 8);
    mouse(port, QEvent::MouseButtonPress, pressAgain, Qt::LeftButton);
    mouse(port, QEvent::MouseMove, pressAgain + QPointF(12, 12), Qt::LeftButton);
    mouse(port, QEvent::MouseMove, port.mapFromGlobal(besideGlobal), Qt::LeftButton);
    ASSERT_EQ(map.didTrackSnapStart(), 2);
    EXPECT_TRUE(drawnAs(coveringTime));
    // Another snap type ends the time snap: its live dates are dropped, the track is drawn as before.
    defaults.setValue(QStringLiteral("snapToTrackType"), QVariant::fromValue<qint64>(1));
    EXPECT_EQ(map.didTrackSnapStart(), 0);
    EXPECT_TRUE(drawnAs(before));
    mouse(port, QEvent::MouseButtonRelease, port.mapFromGlobal(besideGlobal), Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return canon->location().position().has_value(); }));
    double distanceKm = 0.0;
    const GeoCoordinate nearest =
        track->nearestCoordinateToCoordinate(view.coordinateAt(view.mapFromGlobal(besideGlobal)), &distanceKm, nullptr);
    expectAt(*canon, nearest, 1e-6);
    defaults.setValue(QStringLiteral("snapToTrackType"), QVariant::fromValue<qint64>(0));
}
