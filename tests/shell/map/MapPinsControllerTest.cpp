// The map controller over a fake map and a fake application: the pins of the active folder's located items, their
// marks following the selection without new pins, the group partner's pin, the rounded positions of movies, the
// status text, and locations moved as one undoable step.

#include "shell/map/MyLocationController.h"

#include "map/MapGeometry.h"
#include "map/pins/MapPinArt.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemDates.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "tests/media/MediaTestDoubles.h"
#include "tracks/MyGpxTrack.h"
#include "tests/support/TestSupport.h"
#include "platform/NotificationNames.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using media_testing::FakeFolder;
using testing_support::utcDate;
using Coordinate = MySinglePic::Coordinate;

// A folder whose items are changed one by one (moving locations is possible).
class ItemByItemFolder : public FakeFolder {
public:
    using FakeFolder::FakeFolder;
    EditMode sfEditMode() const override { return EditMode::SingleItem; }
};

// The application as the controller sees it, with the undo bookkeeping of location steps recorded.
class PinsHub : public media_testing::FakeHub, public LocationControllerHub, public MapPinSurface {
public:
    MySinglePic* mainSelection() const override { return main; }
    PicSet multiSelection() const override { return multi; }
    MediaFolder* selectedFolder() const override { return selected; }
    std::vector<MySinglePic*> visibleItemsOf(const MediaFolder* folder) const override {
        std::vector<MySinglePic*> items;
        for (MySinglePic* pic : all) {
            if (pic->spSingleFolder() == folder) {
                items.push_back(pic);
            }
        }
        return items;
    }
    std::vector<MySinglePic*> filteredSource() const override { return all; }
    std::vector<MySinglePic*> sortedAllSelectedThumbs() const override {
        std::vector<MySinglePic*> sorted;
        for (MySinglePic* pic : all) {
            if (pic == main || multi.contains(pic)) {
                sorted.push_back(pic);
            }
        }
        return sorted;
    }
    platform::UserDefaults& defaults() const override { return FakeHub::defaults; }
    platform::UndoManager* undoManager() const override { return &undo; }
    platform::UndoManager* uManager() const override { return &undo; }
    QColor folderColorFor(const MySinglePic&, bool) const override { return QColor(40, 120, 220); }
    QColor dragFocusColor() const override { return QColor(0, 122, 255); }
    bool isDark() const override { return false; }
    bool isMapActive() const override { return true; }
    void showStatusText(const QString& text, const QString& toolTip) override {
        status = text;
        statusToolTip = toolTip;
    }
    void refreshAfterLocationChange() override { ++locationRefreshes; }
    void pinsBuilt(bool firstShowing, bool) override { builds.push_back(firstShowing); }
    void pinStatesUpdated(bool centring) override { centrings += centring ? 1 : 0; }
    void selectItem(MySinglePic& pic) override { main = &pic; }
    void showPins(std::vector<MapPinDrawing> pins) override { drawn = std::move(pins); }
    double backingScale() const override { return 1.0; }
    void setPinDraggingEnabled(bool enabled) override { dragging = enabled; }
    void setVeiled(bool on) override { veiled = on; }
    bool isAppBlocked() const override { return blocked; }
    bool isThumbDateViewVisible() const override { return dateViewVisible; }
    bool isFullScreenInFront() const override { return fullScreenInFront; }
    bool isMapMenuOpen() const override { return menuOpen; }
    SplitType gridSplitType() const override { return splitType; }
    void mapControlsChanged() override { ++controlChanges; }
    void endSelectionModeForOtherFolder() override { ++selectionModeEnds; }
    QSet<QString> previewTrackKeys() const override { return trackKeys; }

    void undoRedoAddMultiFromHashTable(const std::optional<QSet<MySinglePic*>>& pics) override {
        if (pics) {
            restoredWithMove.unite(*pics);
        }
    }
    void undoRedoAddImageToMultiSelection(MySinglePic* pic) override { restoredWithMove.insert(pic); }

    // The visible track and the live date display the time snap drives.
    std::optional<mapplacing::SnapCandidate> nearestVisibleTrackPoint(const GeoCoordinate& c) const override {
        return track ? track->nearest(c) : std::nullopt;
    }
    double maxSnapDistanceInKilometers() const override { return snapKm; }
    bool trackSnapDatesWillStart() override {
        ++snapStarts;
        followingAtStart = map->cachedTimeSnapBlockedMultiSelection().value_or(PicSet());
        return dateDisplayFree;
    }
    void trackSnapDateUpdated() override { proposed.push_back(map->trackSnapCurrentDate()); }
    // The accepted date is an undo step of its own, as the date view records it.
    void trackSnapDateAccepted() override {
        accepted.push_back(map->trackSnapCurrentDate());
        followingAtEnd = map->cachedTimeSnapBlockedMultiSelection().value_or(PicSet());
        undo.beginUndoGrouping();
        undo.registerUndo(this, [this] { ++dateUndos; });
        undo.setActionName(QStringLiteral("Change Dates"));
        undo.endUndoGrouping();
    }
    void trackSnapDateAborted() override { ++aborts; }
    void trackSnapEnded() override {}
    bool updatePins(std::vector<MapPinDrawing>) override { return false; }
    QString currentlyFilteredString() const override { return {}; }
    void pinsMoved() override {}
    std::optional<mapfilter::TrackFacts> mapFilterTrackFor(const MySinglePic&) const override { return std::nullopt; }
    bool hasActiveTracks() const override { return false; }
    bool filterUsesMetricSystem() const override { return true; }
    bool isRectangleSelectionArmed() const override { return false; }
    bool isRadiusZoomingInProgress() const override { return false; }
    std::optional<PicSet> selectionDuringDrag() const override { return std::nullopt; }
    void mapFilterChanged() override {}
    void mapFilterValuesChanged() override {}

    MySinglePic* main = nullptr;
    PicSet multi;
    MediaFolder* selected = nullptr;
    std::vector<MySinglePic*> all;
    mutable platform::UndoManager undo;
    QString status;
    QString statusToolTip;
    QSet<QString> trackKeys;
    int locationRefreshes = 0;
    std::vector<bool> builds;
    int centrings = 0;
    std::vector<MapPinDrawing> drawn;
    bool dragging = false;
    bool veiled = false;
    bool blocked = false;
    bool dateViewVisible = false;
    bool fullScreenInFront = false;
    bool menuOpen = false;
    SplitType splitType = SplitType::None;
    int controlChanges = 0;
    int selectionModeEnds = 0;
    QSet<MySinglePic*> restoredWithMove;
    std::unique_ptr<mapplacing::TrackPointIndex> track;
    double snapKm = 1.0;
    const MyLocationController* map = nullptr;
    bool dateDisplayFree = true;
    int snapStarts = 0;
    int aborts = 0;
    int dateUndos = 0;
    PicSet followingAtStart;
    PicSet followingAtEnd;
    std::vector<platform::OptionalDate> proposed;
    std::vector<platform::OptionalDate> accepted;
};

class MapPinsControllerTest : public testing::Test {
protected:
    MapPinsControllerTest() {
        m_hub.selected = &m_folder;
        m_hub.FakeHub::defaults.setValue(QStringLiteral("locationFoldersFilter"), QVariant::fromValue<qint64>(0));
    }

    MySinglePic& item(const QString& name, std::optional<Coordinate> at, MediaFolder* folder = nullptr,
                      DateSource type = DateSource::ExifOriginal) {
        auto pic = std::make_unique<MySinglePic>(name, folder ? *folder : m_folder, type, utcDate(2021, 7, 4, 10, 30));
        pic->setSpSingleFolder(folder ? folder : &m_folder);
        pic->setFileFormatType(dateSource::isMovie(type) ? FileFormat::kQuickTimeMovie : FileFormat::kJpeg);
        pic->location().setPosition(at);
        m_items.push_back(std::move(pic));
        m_hub.all.push_back(m_items.back().get());
        return *m_items.back();
    }
    static void pair(MySinglePic& master, MySinglePic& dependent) {
        master.setBundleDependentImage(&dependent);
        dependent.setBundleMasterImage(&master);
        dependent.setIsBundleDependentImage(true);
    }
    MyLocationController& controller() {
        if (!m_controller) {
            m_controller = std::make_unique<MyLocationController>(m_hub);
            m_hub.map = m_controller.get();
            m_controller->setSurface(&m_hub);
            m_controller->enableObservers();
        }
        return *m_controller;
    }
    const MapPinDrawing* drawnPin(const MySinglePic& pic) {
        const MapPin* pin = controller().pinFor(pic);
        const auto it = std::find_if(m_hub.drawn.begin(), m_hub.drawn.end(),
                                     [pin](const MapPinDrawing& d) { return pin && d.id == pin->id(); });
        return it == m_hub.drawn.end() ? nullptr : &*it;
    }

    // A track of three points 0.01° apart along a meridian, at 11:00, 11:05 and 11:10 UTC (none without times).
    void showTrack(bool timed = true) {
        std::vector<GeoCoordinate> points{{46.0, 14.0}, {46.01, 14.0}, {46.02, 14.0}};
        std::vector<std::optional<double>> times(points.size());
        for (size_t i = 0; timed && i < points.size(); ++i) {
            times[i] = utcDate(2021, 7, 4, 11, static_cast<int>(5 * i)).secondsSince1970();
        }
        m_hub.track = std::make_unique<mapplacing::TrackPointIndex>(std::move(points), std::move(times));
    }
    void setSnapType(int64_t type) {
        m_hub.FakeHub::defaults.setValue(QStringLiteral("snapToTrackType"), QVariant::fromValue<qint64>(type));
    }
    // Each drag step due at once.
    void dragPin(const MySinglePic& pic, const std::vector<GeoCoordinate>& steps) {
        controller().setDragClock([this] { return m_dragNow += 1.0; });
        const uint64_t pin = controller().pinFor(pic)->id();
        controller().pinDragStarted(pin);
        for (const GeoCoordinate& c : steps) {
            controller().pinDragMoved(pin, c);
        }
        controller().pinDragEnded(pin);
    }

    PinsHub m_hub;
    double m_dragNow = 1000.0;
    ItemByItemFolder m_folder{m_hub, "/photos", "photos"};
    ItemByItemFolder m_other{m_hub, "/other", "other"};
    std::vector<std::unique_ptr<MySinglePic>> m_items;
    std::unique_ptr<MyLocationController> m_controller;
};

TEST_F(MapPinsControllerTest, PinsOfTheActiveFolderFollowTheSelectionWithoutNewPins) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    MySinglePic& b = item("b.jpg", Coordinate{46.1, 14.1});
    MySinglePic& c = item("c.jpg", Coordinate{46.2, 14.2});
    MySinglePic& none = item("d.jpg", std::nullopt);
    MySinglePic& elsewhere = item("e.jpg", Coordinate{50.0, 8.0}, &m_other);
    m_hub.main = &a;
    controller().showAnnotationsForSelectedFolder();
    ASSERT_EQ(controller().managedPins().size(), 3u);
    EXPECT_TRUE(controller().isEnabled());
    EXPECT_EQ(controller().pinFor(none), nullptr);
    EXPECT_EQ(controller().pinFor(elsewhere), nullptr);
    EXPECT_TRUE(controller().pinFor(a)->isMainSelection);
    EXPECT_EQ(m_hub.builds, std::vector<bool>{true});
    // Images are shared: one for the main pin, one for the plain ones.
    EXPECT_EQ(controller().cachedImageCount(), 2u);
    EXPECT_EQ(drawnPin(a)->zPriority, 1000.0);
    EXPECT_EQ(drawnPin(b)->zPriority, 500.0);

    // Another item of the same folder with a multi-selection: the same pins, new marks, the camera asked to follow.
    const MapPin* pinB = controller().pinFor(b);
    m_hub.main = &b;
    m_hub.multi = {&b, &c, &none};
    const int centringsBefore = m_hub.centrings;
    controller().picSelectionChanged();
    EXPECT_EQ(controller().pinFor(b), pinB);
    EXPECT_EQ(m_hub.builds.size(), 1u);
    EXPECT_TRUE(pinB->isMainSelection);
    EXPECT_FALSE(controller().pinFor(a)->isMainSelection);
    EXPECT_TRUE(controller().pinFor(c)->isMultiSelected);
    EXPECT_EQ(controller().selectedLocations(), 2);
    EXPECT_EQ(m_hub.centrings, centringsBefore + 1);
    EXPECT_EQ(m_hub.status.toStdString(), "2 of 3 locations selected (and 1 photo without location)");
    // The same main item again: its pin is marked already, the camera stays.
    controller().picSelectionChanged();
    EXPECT_EQ(m_hub.centrings, centringsBefore + 1);
    // While a state is put back another main item is marked, and the camera stays where the state leaves it.
    controller().setIsStateLoad(true);
    m_hub.main = &c;
    controller().picSelectionChanged();
    EXPECT_TRUE(controller().pinFor(c)->isMainSelection);
    EXPECT_EQ(m_hub.centrings, centringsBefore + 1);
    controller().setIsStateLoad(false);

    // "locationFoldersFilter" 1: the folder shown before joins, its pins deactivated by folder.
    m_hub.FakeHub::defaults.setValue(QStringLiteral("locationFoldersFilter"), QVariant::fromValue<qint64>(1));
    m_hub.main = &elsewhere;
    m_hub.multi.clear();
    controller().showAnnotationsForSelectedFolder();
    EXPECT_EQ(controller().managedPins().size(), 4u);
    EXPECT_TRUE(controller().pinFor(a)->isDeactivatedByFolder);
    EXPECT_FALSE(controller().pinFor(elsewhere)->isDeactivatedByFolder);
    EXPECT_EQ(drawnPin(a)->zPriority, 0.0);
    ASSERT_FALSE(controller().previousActiveFolders().empty());
    EXPECT_EQ(controller().previousActiveFolders().front(), &m_other);

    // No located item left: the map is disabled for lack of data.
    m_hub.all = {&none};
    m_hub.main = &none;
    controller().showAnnotationsForSelectedFolder();
    EXPECT_TRUE(controller().managedPins().empty());
    EXPECT_FALSE(controller().isEnabled());
    EXPECT_TRUE(controller().isMapDisabledBecauseNoDataIsAvailable());
}

TEST_F(MapPinsControllerTest, TheGroupPartnersPinShowsOnlyWhenItStandsApart) {
    const GeoCoordinate at{46.0, 14.0};
    struct {
        const char* name;
        double metres;
        AddedLocation added;
        bool shown;
    } const cases[] = {{"20.0 m", 20.0, AddedLocation::Own, false},
                       {"20.1 m", 20.1, AddedLocation::Own, true},
                       {"added by hand", 500.0, AddedLocation::ByUser, false},
                       {"placed by a track", 500.0, AddedLocation::ByTrack, false}};
    for (const auto& c : cases) {
        // A partner due north of the main item, at the map points' distance asked for.
        const MapPoint p = mapgeo::mapPointForCoordinate(at);
        const double perMeter = mapgeo::mapPointsPerMeterAtLatitude(at.latitude);
        const GeoCoordinate north = mapgeo::coordinateForMapPoint({p.x, p.y - c.metres * perMeter});
        MySinglePic& raw = item(QStringLiteral("%1.cr2").arg(c.name), Coordinate{at.latitude, at.longitude});
        MySinglePic& jpeg = item(QStringLiteral("%1.jpg").arg(c.name), Coordinate{north.latitude, north.longitude});
        pair(raw, jpeg);
        raw.location().setHasAddedLocation(c.added);
        EXPECT_EQ(controller().shouldShowMainGroupAnnoFor(raw), c.shown) << c.name;
        m_hub.main = &raw;
        controller().showAnnotationsForSelectedFolder();
        const MapPin* group = controller().shownMainGroupPin();
        EXPECT_EQ(group != nullptr, c.shown) << c.name;
        if (group) {
            EXPECT_EQ(group->relatedPic(), &jpeg);
            EXPECT_NEAR(group->coordinate().latitude, north.latitude, 1e-9);
        }
    }
}

TEST_F(MapPinsControllerTest, MoviePinsStandOnTheirFilesGridWhileMovingIsOff) {
    MySinglePic& movie = item("clip.mov", Coordinate{48.137154, 11.575382}, nullptr, DateSource::MovieHeaderCreation);
    movie.record().setPicAttribute(
        QVariantList{QVariantMap{{QStringLiteral("frac1"), qint64(4)}, {QStringLiteral("frac2"), qint64(6)}}},
        QStringLiteral("qtLocations"));
    MySinglePic& precise = item("long.mov", Coordinate{48.137154, 11.575382}, nullptr, DateSource::MovieHeaderCreation);
    precise.record().setPicAttribute(
        QVariantList{QVariantMap{{QStringLiteral("frac1"), qint64(6)}, {QStringLiteral("frac2"), qint64(6)}}},
        QStringLiteral("qtLocations"));
    m_hub.main = &precise;
    controller().showAnnotationsForSelectedFolder();
    EXPECT_DOUBLE_EQ(controller().pinFor(movie)->coordinate().latitude, 48.1372);
    EXPECT_DOUBLE_EQ(controller().pinFor(movie)->coordinate().longitude, 11.575382);
    EXPECT_DOUBLE_EQ(controller().pinFor(precise)->coordinate().latitude, 48.137154);
    // Moving on: every pin at its exact position; off again: the grid.
    controller().setMovingOn(true);
    EXPECT_TRUE(m_hub.dragging);
    EXPECT_DOUBLE_EQ(controller().pinFor(movie)->coordinate().latitude, 48.137154);
    controller().setMovingOn(false);
    EXPECT_DOUBLE_EQ(controller().pinFor(movie)->coordinate().latitude, 48.1372);
}

TEST_F(MapPinsControllerTest, AMoveIsOneUndoStepThatRestoresLocationsAndSelection) {
    MySinglePic& located = item("a.jpg", Coordinate{46.0, 14.0});
    MySinglePic& bare = item("b.jpg", std::nullopt);
    MySinglePic& tracked = item("c.jpg", Coordinate{46.5, 14.5});
    tracked.setLocAddedByTrackKey(QStringLiteral("track-1"));
    tracked.location().setHasAddedLocation(AddedLocation::ByTrack);
    m_hub.main = &located;
    m_hub.multi = {&located, &bare, &tracked};
    controller().showAnnotationsForSelectedFolder();

    // A drag: several steps, then the release.
    controller().setNewCoordinate({46.01, 14.01}, located);
    controller().setNewCoordinate({46.02, 14.02}, located);
    controller().setNewCoordinate({47.0, 15.0}, bare);
    controller().addMoveUndoPoint();
    EXPECT_EQ(located.location().position(), (Coordinate{46.02, 14.02}));
    EXPECT_EQ(located.location().gpsLatOld(), 46.0);
    EXPECT_EQ(bare.location().position(), (Coordinate{47.0, 15.0}));
    EXPECT_EQ(bare.location().gpsLatOld(),
              MySinglePic::kNoLocationBeforeChange);   // had none: the marker, never the current value
    EXPECT_EQ(bare.location().hasAddedLocation(), AddedLocation::ByUser);
    EXPECT_EQ(tracked.location().position(), (Coordinate{46.5, 14.5}));
    EXPECT_EQ(m_hub.locationRefreshes, 1);
    EXPECT_EQ(controller().pinFor(located)->coordinate(), (GeoCoordinate{46.02, 14.02}));

    // One undo takes the whole move back; the track-placed item is selected again with the moved ones.
    ASSERT_TRUE(m_hub.undo.canUndo());
    m_hub.restoredWithMove.clear();
    m_hub.undo.undo();
    EXPECT_EQ(located.location().position(), (Coordinate{46.0, 14.0}));
    EXPECT_FALSE(located.location().gpsLatOld());
    EXPECT_FALSE(bare.location().position());
    EXPECT_FALSE(bare.location().gpsLatOld());
    EXPECT_EQ(bare.location().hasAddedLocation(), AddedLocation::Own);
    EXPECT_FALSE(m_hub.undo.canUndo());
    EXPECT_TRUE(m_hub.restoredWithMove.contains(&tracked));
    EXPECT_TRUE(m_hub.restoredWithMove.contains(&located));
    m_hub.undo.redo();
    EXPECT_EQ(located.location().position(), (Coordinate{46.02, 14.02}));
    EXPECT_EQ(bare.location().position(), (Coordinate{47.0, 15.0}));
    EXPECT_EQ(bare.location().gpsLatOld(), MySinglePic::kNoLocationBeforeChange);
}

TEST_F(MapPinsControllerTest, AMoveActsOnTheGroupMemberHoldingTheLocationAndNeverOnALockedOne) {
    // A RAW main item without a location whose JPEG partner has one: the JPEG moves, the RAW stays without.
    MySinglePic& raw = item("a.cr2", std::nullopt);
    MySinglePic& jpeg = item("a.jpg", Coordinate{46.0, 14.0});
    pair(raw, jpeg);
    // A movie whose location text cannot be rewritten in place.
    MySinglePic& locked = item("b.mov", Coordinate{45.0, 13.0}, nullptr, DateSource::MovieHeaderCreation);
    locked.record().setPicAttribute(QVariantList{QVariantMap{{QStringLiteral("edit"), false}}},
                                    QStringLiteral("qtLocations"));
    m_hub.main = &raw;
    m_hub.multi = {&raw, &locked};
    controller().showAnnotationsForSelectedFolder();
    controller().setNewCoordinate({46.5, 14.5}, raw);
    controller().setNewCoordinate({45.5, 13.5}, locked);
    controller().addMoveUndoPoint();
    EXPECT_EQ(jpeg.location().position(), (Coordinate{46.5, 14.5}));
    EXPECT_FALSE(raw.location().gpsLat());
    EXPECT_FALSE(raw.location().gpsLatOld());
    EXPECT_EQ(locked.location().position(), (Coordinate{45.0, 13.0}));
    EXPECT_FALSE(locked.location().gpsLatOld());
    m_hub.undo.undo();
    EXPECT_EQ(jpeg.location().position(), (Coordinate{46.0, 14.0}));
    EXPECT_FALSE(raw.location().gpsLat());

    // While moving is on, the locked item's pin looks deactivated; the move control follows the folder's mode.
    controller().setMovingOn(true);
    EXPECT_TRUE(controller().pinFor(locked)->looksDeactivated(true));
    EXPECT_FALSE(controller().pinFor(jpeg)->looksDeactivated(true));
}

TEST_F(MapPinsControllerTest, DraggingTheMainPinMovesTheSelectionByTheSameOffset) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    MySinglePic& b = item("b.jpg", Coordinate{46.5, 14.5});
    m_hub.main = &a;
    m_hub.multi = {&a, &b};
    controller().showAnnotationsForSelectedFolder();
    const uint64_t pin = controller().pinFor(a)->id();
    // Moving off: a drag changes nothing.
    controller().pinDragStarted(pin);
    controller().pinDragMoved(pin, {46.1, 14.1});
    controller().pinDragEnded(pin);
    EXPECT_EQ(a.location().position(), (Coordinate{46.0, 14.0}));
    controller().setMovingOn(true);
    controller().pinDragStarted(pin);
    controller().pinDragMoved(pin, {46.1, 14.1});
    controller().pinDragMoved(pin, {46.2, 14.3});
    controller().pinDragEnded(pin);
    EXPECT_NEAR(a.location().position()->latitude, 46.2, 1e-9);
    EXPECT_NEAR(b.location().position()->latitude, 46.7, 1e-9);
    EXPECT_NEAR(b.location().position()->longitude, 14.8, 1e-9);
    EXPECT_EQ(m_hub.undo.undoActionName().toStdString(), "Move Locations");
    m_hub.undo.undo();
    EXPECT_EQ(a.location().position(), (Coordinate{46.0, 14.0}));
    EXPECT_EQ(b.location().position(), (Coordinate{46.5, 14.5}));
}

TEST_F(MapPinsControllerTest, DragStepsComeAtMostEveryFiftyMillisecondsAndTheReleaseIsTheLast) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    m_hub.main = &a;
    controller().showAnnotationsForSelectedFolder();
    controller().setMovingOn(true);
    double now = 1000.0;
    controller().setDragClock([&now] { return now; });
    const uint64_t pin = controller().pinFor(a)->id();
    controller().pinDragStarted(pin);
    controller().pinDragMoved(pin, {46.1, 14.1});
    now += 0.02;
    controller().pinDragMoved(pin, {46.2, 14.2});   // too soon: waits
    EXPECT_TRUE(controller().hasPendingDragStep());
    EXPECT_NEAR(a.location().position()->latitude, 46.1, 1e-9);
    now += 0.05;
    controller().pinDragMoved(pin, {46.3, 14.3});
    EXPECT_FALSE(controller().hasPendingDragStep());
    now += 0.01;
    controller().pinDragMoved(pin, {46.4, 14.4});
    controller().pinDragEnded(pin);
    EXPECT_NEAR(a.location().position()->latitude, 46.4, 1e-9);
    EXPECT_EQ(m_hub.undo.undoActionName().toStdString(), "Move Location");
}

TEST_F(MapPinsControllerTest, CtrlAndAltAloneMoveWhileTheyAreHeld) {
    item("a.jpg", Coordinate{46.0, 14.0});
    m_hub.main = m_hub.all.front();
    controller().showAnnotationsForSelectedFolder();
    const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::AltModifier;
    controller().checkKeyboardMoveState(keys | Qt::ShiftModifier);
    EXPECT_FALSE(controller().isMovingPossible());
    controller().checkKeyboardMoveState(keys);
    EXPECT_TRUE(controller().isMovingPossible());
    controller().checkKeyboardMoveState(Qt::ControlModifier);
    EXPECT_FALSE(controller().isMovingPossible());
    // Keys let go while a context menu of the map is open: moving ends once the menu has closed.
    controller().checkKeyboardMoveState(keys);
    m_hub.menuOpen = true;
    controller().checkKeyboardMoveState(Qt::NoModifier);
    EXPECT_TRUE(controller().isMovingPossible());
    m_hub.menuOpen = false;
    controller().checkKeyboardMoveState(Qt::NoModifier);
    EXPECT_FALSE(controller().isMovingPossible());
    // Switched on from the menu (or by its shortcut Ctrl+Alt+L, whose keys switch it on first), moving stays when
    // the keys go up.
    controller().checkKeyboardMoveState(keys);
    controller().toggleMoveControl();
    controller().checkKeyboardMoveState(Qt::NoModifier);
    EXPECT_TRUE(controller().isMovingPossible());
    controller().toggleMoveControl();
    EXPECT_FALSE(controller().isMovingPossible());
}

// Ctrl and Alt switch moving on over a map disabled for want of located media while the timeline shows media: the
// veil goes so that locations can be placed. With no media there is nothing to place and the map stays veiled.
TEST_F(MapPinsControllerTest, CtrlAndAltMoveOnAMapWithoutLocatedMediaWhileTheTimelineShowsMedia) {
    const struct {
        const char* name;
        bool withMedia;
    } cases[] = {{"no media", false}, {"media without location", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withMedia) {
            m_hub.main = &item("a.jpg", std::nullopt);
        }
        controller().showAnnotationsForSelectedFolder();
        ASSERT_FALSE(controller().isEnabled());
        ASSERT_TRUE(controller().isMapDisabledBecauseNoDataIsAvailable());
        ASSERT_TRUE(controller().isVeiled());
        controller().checkKeyboardMoveState(Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(controller().isMovingPossible(), c.withMedia);
        EXPECT_EQ(controller().isVeiled(), !c.withMedia);
        controller().checkKeyboardMoveState(Qt::NoModifier);
        EXPECT_FALSE(controller().isMovingPossible());
        EXPECT_TRUE(controller().isVeiled());
    }
}

TEST_F(MapPinsControllerTest, PastedAndRealignedLocationsAreOneUndoStepEach) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    MySinglePic& b = item("b.jpg", std::nullopt);
    MySinglePic& c = item("c.jpg", std::nullopt);
    MySinglePic& d = item("d.jpg", Coordinate{47.0, 15.0});
    m_hub.main = &a;
    m_hub.multi = {&a, &b, &c, &d};
    controller().showAnnotationsForSelectedFolder();

    // Realign is offered only while moving is on; b and c land at a third and two thirds of the way.
    EXPECT_FALSE(controller().isRealignSelectionPossible());
    controller().setMovingOn(true);
    ASSERT_TRUE(controller().isRealignSelectionPossible());
    ASSERT_TRUE(controller().realignSelection(1));
    const GeoCoordinate third = MyGpxTrack::coordinateBetweenCoordinate({46.0, 14.0}, {47.0, 15.0}, 1.0 / 3.0);
    ASSERT_TRUE(b.location().position());
    EXPECT_NEAR(b.location().position()->latitude, third.latitude, 1e-12);
    EXPECT_NEAR(b.location().position()->longitude, third.longitude, 1e-12);
    EXPECT_TRUE(c.location().position());
    EXPECT_NE(controller().pinFor(b), nullptr);   // the new locations have pins
    EXPECT_EQ(m_hub.undo.undoActionName().toStdString(), "Align Locations Evenly");
    m_hub.undo.undo();
    EXPECT_FALSE(b.location().position());
    EXPECT_FALSE(c.location().position());

    // A paste with the main item and another one located and two without: the main item goes there, d keeps its
    // offset, b and c take the location.
    controller().pasteLocation({48.1374, 11.5755}, QStringLiteral("Paste Location"));
    EXPECT_EQ(a.location().position(), (Coordinate{48.1374, 11.5755}));
    EXPECT_NEAR(d.location().position()->latitude, 49.1374, 1e-9);
    EXPECT_NEAR(d.location().position()->longitude, 12.5755, 1e-9);
    EXPECT_EQ(b.location().position(), (Coordinate{48.1374, 11.5755}));
    EXPECT_EQ(c.location().position(), (Coordinate{48.1374, 11.5755}));
    EXPECT_EQ(m_hub.undo.undoActionName().toStdString(), "Paste Location");
    m_hub.undo.undo();
    EXPECT_EQ(a.location().position(), (Coordinate{46.0, 14.0}));
    EXPECT_EQ(d.location().position(), (Coordinate{47.0, 15.0}));
    EXPECT_FALSE(b.location().position());

    // Every item already at the target: no step.
    m_hub.multi = {};
    ASSERT_FALSE(m_hub.undo.canUndo());
    controller().moveAllToLocation({46.0, 14.0});
    EXPECT_FALSE(m_hub.undo.canUndo());
}

TEST_F(MapPinsControllerTest, ObserversHearEachChangeOnceAfterBeingSwitchedOffAndOn) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    MySinglePic& b = item("b.jpg", Coordinate{46.1, 14.1});
    m_hub.main = &a;
    controller().showAnnotationsForSelectedFolder();
    controller().disableObservers(false);
    EXPECT_TRUE(controller().managedPins().empty());
    EXPECT_EQ(controller().previousActiveFolders().size(), 1u);   // kept for the next showing
    controller().enableObservers();
    controller().enableObservers();
    controller().showAnnotationsForSelectedFolder();
    EXPECT_EQ(m_hub.builds.back(), false);   // not a first showing: no framing
    m_hub.main = &b;
    const int before = m_hub.centrings;
    platform::NotificationCenter::main().post(notifications::kChangedPicSelectionCurrentIndex);
    EXPECT_EQ(m_hub.centrings, before + 1);
    EXPECT_TRUE(controller().pinFor(b)->isMainSelection);

    // A closed folder is forgotten; a full switch-off forgets the shown folders.
    MySinglePic& elsewhere = item("e.jpg", Coordinate{50.0, 8.0}, &m_other);
    m_hub.main = &elsewhere;
    controller().showAnnotationsForSelectedFolder();
    ASSERT_EQ(controller().previousActiveFolders(), (std::vector<MediaFolder*>{&m_other, &m_folder}));
    controller().foldersWereDeleted({&m_folder});
    EXPECT_EQ(controller().previousActiveFolders(), std::vector<MediaFolder*>{&m_other});
    controller().disableObservers(true);
    EXPECT_TRUE(controller().previousActiveFolders().empty());
    EXPECT_TRUE(m_hub.status.isEmpty());
}

// Snap type 2: near a timed track point the main item's date proposal follows the point's time, goes back to the
// start date beyond the snap radius and comes back with the track; the release records the move as one step and
// accepts the last proposal once. Selected items without a location or placed from a track do not follow.
TEST_F(MapPinsControllerTest, TheTimeSnapFollowsTheTrackLiveAndEndsWithTheRecordedMove) {
    MySinglePic& a = item("a.jpg", Coordinate{45.9, 14.0});
    MySinglePic& b = item("b.jpg", Coordinate{45.95, 14.05});
    MySinglePic& bare = item("c.jpg", std::nullopt);
    MySinglePic& tracked = item("d.jpg", Coordinate{46.5, 14.5});
    tracked.setLocAddedByTrackKey(QStringLiteral("track-1"));
    m_hub.main = &a;
    m_hub.multi = {&a, &b, &bare, &tracked};
    showTrack();
    setSnapType(2);
    controller().showAnnotationsForSelectedFolder();
    controller().setMovingOn(true);
    const platform::Date start = *a.dates().spDateTimeModified();

    controller().setDragClock([this] { return m_dragNow += 1.0; });
    const uint64_t pin = controller().pinFor(a)->id();
    controller().pinDragStarted(pin);
    controller().pinDragMoved(pin, {45.95, 14.0});   // 5 km off the track: no snap
    EXPECT_EQ(controller().didTrackSnapStart(), 0);
    controller().pinDragMoved(pin, {46.0101, 14.0005});   // beside the second point
    EXPECT_EQ(controller().didTrackSnapStart(), 1);
    EXPECT_EQ(controller().trackSnapStartDate(), start);
    EXPECT_EQ(m_hub.followingAtStart, (PicSet{&a, &b}));
    EXPECT_EQ(a.location().position(), (Coordinate{46.01, 14.0}));   // on the track point
    controller().pinDragMoved(pin, {46.0199, 14.0});
    controller().pinDragMoved(pin, {46.0201, 14.0001});   // the same point: no new proposal
    controller().pinDragMoved(pin, {46.2, 14.3});   // too far: back to the start date
    controller().pinDragMoved(pin, {46.0099, 14.0});
    EXPECT_EQ(m_hub.proposed,
              (std::vector<platform::OptionalDate>{utcDate(2021, 7, 4, 11, 5), utcDate(2021, 7, 4, 11, 10), start,
                                                   utcDate(2021, 7, 4, 11, 5)}));
    EXPECT_TRUE(m_hub.accepted.empty());
    EXPECT_EQ(a.dates().spDateTimeModified(), start);   // only a proposal while dragging
    controller().pinDragEnded(pin);

    // The move is its own step; the proposal was accepted once for the items that followed.
    EXPECT_EQ(m_hub.accepted, (std::vector<platform::OptionalDate>{utcDate(2021, 7, 4, 11, 5)}));
    EXPECT_EQ(m_hub.followingAtEnd, (PicSet{&a, &b}));
    EXPECT_EQ(m_hub.aborts, 0);
    EXPECT_EQ(controller().didTrackSnapStart(), 0);
    EXPECT_FALSE(controller().trackSnapCurrentDate());
    EXPECT_FALSE(controller().cachedTimeSnapBlockedMultiSelection());
    EXPECT_FALSE(bare.location().position());
    EXPECT_EQ(tracked.location().position(), (Coordinate{46.5, 14.5}));
    EXPECT_FALSE(a.isTrackLinkingPrevented());   // a drag on the map leaves track linking alone
    // The date is accepted before the move is recorded: the first undo takes the move back, the next the date.
    EXPECT_EQ(m_hub.undo.undoActionName().toStdString(), "Move Locations");
    m_hub.undo.undo();
    EXPECT_EQ(a.location().position(), (Coordinate{45.9, 14.0}));
    EXPECT_EQ(b.location().position(), (Coordinate{45.95, 14.05}));
    EXPECT_EQ(m_hub.dateUndos, 0);
    EXPECT_EQ(m_hub.undo.undoActionName().toStdString(), "Change Dates");
    m_hub.undo.undo();
    EXPECT_EQ(m_hub.dateUndos, 1);
}

// Which drags start a time snap: only type 2 on a track with times, and only for a main item that may follow.
TEST_F(MapPinsControllerTest, OnlyTypeTwoOnATimedTrackStartsATimeSnap) {
    struct Case {
        const char* what;
        int64_t type;
        bool timed;
        bool mainFromTrack;
        bool dateDisplayFree;
        bool starts;
    };
    const Case cases[] = {
        {"type 1 snaps the pin only", 1, true, false, true, false},
        {"a track without times", 2, false, false, true, false},
        {"the main item placed from a track", 2, true, true, true, false},
        {"the date display busy (the thumb date view open)", 2, true, false, false, false},
        {"type 2 on a timed track", 2, true, false, true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        m_controller.reset();
        m_items.clear();
        m_hub.all.clear();
        m_hub.proposed.clear();
        m_hub.accepted.clear();
        MySinglePic& a = item("a.jpg", Coordinate{45.9, 14.0});
        MySinglePic& b = item("b.jpg", Coordinate{45.95, 14.0});
        a.setLocAddedByTrackKey(test.mainFromTrack ? QStringLiteral("track-1") : QString());
        m_hub.main = &a;
        m_hub.multi = {&a, &b};
        m_hub.dateDisplayFree = test.dateDisplayFree;
        showTrack(test.timed);
        setSnapType(test.type);
        controller().showAnnotationsForSelectedFolder();
        controller().setMovingOn(true);
        EXPECT_EQ(controller().snapped({46.0101, 14.0}).coordinate, (GeoCoordinate{46.01, 14.0}));
        const uint64_t pin = controller().pinFor(a)->id();
        controller().setDragClock([this] { return m_dragNow += 1.0; });
        controller().pinDragStarted(pin);
        controller().pinDragMoved(pin, {46.0101, 14.0});
        EXPECT_EQ(controller().didTrackSnapStart() != 0, test.starts);
        EXPECT_EQ(controller().cachedTimeSnapBlockedMultiSelection().has_value(), test.starts);
        controller().pinDragEnded(pin);
        EXPECT_EQ(a.location().position(), (Coordinate{46.01, 14.0}));   // the pin snapped in every case
        EXPECT_EQ(m_hub.accepted.size(), test.starts ? 1u : 0u);
        EXPECT_EQ(controller().didTrackSnapStart(), 0);
    }
    m_hub.dateDisplayFree = true;
}

// A pin dragged in from the strips (kind 2): the items that follow have their track linking off until the snap
// ends, those already off or placed from a track keep theirs. A drop that changes nothing and a change of the snap
// type both drop the proposal, and every switched-off linking is on again.
TEST_F(MapPinsControllerTest, ADraggedInTimeSnapSwitchesTrackLinkingOffUntilItEndsOrIsAborted) {
    MySinglePic& a = item("a.jpg", Coordinate{46.01, 14.0});
    MySinglePic& b = item("b.jpg", std::nullopt);
    MySinglePic& prevented = item("c.jpg", std::nullopt);
    prevented.setIsTrackLinkingPrevented(true);
    MySinglePic& tracked = item("d.jpg", Coordinate{46.5, 14.5});
    tracked.setLocAddedByTrackKey(QStringLiteral("track-1"));
    m_hub.main = &a;
    m_hub.multi = {&a, &b, &prevented, &tracked};
    showTrack();
    setSnapType(2);
    controller().showAnnotationsForSelectedFolder();
    const auto expectLinkingOff = [&](bool off) {
        EXPECT_EQ(a.isTrackLinkingPrevented(), off);
        EXPECT_EQ(b.isTrackLinkingPrevented(), off);
        EXPECT_TRUE(prevented.isTrackLinkingPrevented());
        EXPECT_FALSE(tracked.isTrackLinkingPrevented());
    };

    // Let go where every selected item already is: no recorded move, the snap is aborted.
    m_hub.multi = {&a};
    const mapplacing::SnapOutcome over = controller().trackSnapStep({46.0101, 14.0}, 2);
    ASSERT_EQ(controller().didTrackSnapStart(), 2);
    EXPECT_EQ(a.isTrackLinkingPrevented(), true);
    controller().moveAllToLocation(over.coordinate);
    EXPECT_EQ(m_hub.aborts, 1);
    EXPECT_TRUE(m_hub.accepted.empty());
    EXPECT_EQ(controller().didTrackSnapStart(), 0);
    EXPECT_FALSE(a.isTrackLinkingPrevented());
    EXPECT_FALSE(m_hub.undo.canUndo());

    // A change of the snap type while the pin hangs over the track.
    m_hub.multi = {&a, &b, &prevented, &tracked};
    controller().trackSnapStep({46.02, 14.0001}, 2);
    ASSERT_EQ(controller().didTrackSnapStart(), 2);
    EXPECT_EQ(m_hub.followingAtStart, (PicSet{&a, &b, &prevented}));
    expectLinkingOff(true);
    setSnapType(1);
    EXPECT_EQ(m_hub.aborts, 2);
    EXPECT_EQ(controller().didTrackSnapStart(), 0);
    expectLinkingOff(false);

    // The drop: the items take the track point, the proposal is accepted, linking is on again.
    setSnapType(2);
    const mapplacing::SnapOutcome at = controller().trackSnapStep({46.0001, 14.0}, 2);
    expectLinkingOff(true);
    controller().moveAllToLocation(at.coordinate);
    EXPECT_EQ(m_hub.accepted, (std::vector<platform::OptionalDate>{utcDate(2021, 7, 4, 11, 0)}));
    EXPECT_EQ(m_hub.followingAtEnd, (PicSet{&a, &b, &prevented}));
    EXPECT_EQ(b.location().position(), (Coordinate{46.0, 14.0}));
    expectLinkingOff(false);
    EXPECT_EQ(m_hub.aborts, 2);
}

}   // namespace

TEST_F(MapPinsControllerTest, TheMapFilterNarrowsThePinsAndThePinLimitForcesIt) {
    // Seven items an hour apart along a parallel, the main item in the middle.
    std::vector<MySinglePic*> items;
    for (int i = 0; i < 7; ++i) {
        auto pic = std::make_unique<MySinglePic>(QStringLiteral("f%1.jpg").arg(i), m_folder, DateSource::ExifOriginal,
                                                 utcDate(2021, 7, 4, 8 + i, 0));
        pic->setSpSingleFolder(&m_folder);
        pic->setFileFormatType(FileFormat::kJpeg);
        pic->location().setPosition(Coordinate{46.0, 14.0 + 0.01 * i});
        items.push_back(pic.get());
        m_hub.all.push_back(pic.get());
        m_items.push_back(std::move(pic));
    }
    m_hub.main = items[3];
    m_hub.multi = {items[6]};
    controller().showAnnotationsForSelectedFolder();
    const auto drawnItems = [this, &items] {
        std::vector<int> shown;
        for (size_t i = 0; i < items.size(); ++i) {
            if (drawnPin(*items[i])) {
                shown.push_back(static_cast<int>(i));
            }
        }
        return shown;
    };
    EXPECT_EQ(drawnItems().size(), 7U);

    // One neighbour on each side, and the selected item kept.
    platform::UserDefaults& d = m_hub.FakeHub::defaults;
    d.setValue(QStringLiteral("mapFilter_value_type0"), 1);
    d.setValue(QStringLiteral("mapFilter_enabled"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnItems() == std::vector<int>{2, 3, 4, 6}; }, 5000));
    EXPECT_TRUE(controller().areAnnotationsHidden());
    // A time window of 5 minutes: the main item alone with the selected one.
    d.setValue(QStringLiteral("mapFilter_type"), 1);
    d.setValue(QStringLiteral("mapFilter_value_type1"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnItems() == std::vector<int>{3, 6}; }, 5000));
    // Off again: every pin.
    d.setValue(QStringLiteral("mapFilter_enabled"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnItems().size() == 7U; }, 5000));
    EXPECT_FALSE(controller().areAnnotationsHidden());

    // The pin limit of 500 reached by 501 shown items forces filtering with the filter off: the farthest goes.
    std::vector<MySinglePic*> more;
    for (int i = 0; i < 494; ++i) {
        more.push_back(&item(QStringLiteral("m%1.jpg").arg(i), Coordinate{46.0 + 0.001 * (i + 1), 14.03}));
    }
    d.setValue(QStringLiteral("locationPinLimit"), 1);
    controller().showAnnotationsForSelectedFolder();
    EXPECT_TRUE(controller().shouldForceFilter());
    EXPECT_EQ(controller().pinsOnMapCount(), 500U);
    EXPECT_FALSE(drawnPin(*more.back()));
    EXPECT_TRUE(drawnPin(*items[3]));
    EXPECT_TRUE(drawnPin(*items[6]));   // multi-selected first
    EXPECT_FALSE(controller().forceFilterStatusText().isEmpty());
}

TEST_F(MapPinsControllerTest, TheSearchPinStandsBesideTheItemsPins) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    m_hub.main = &a;
    controller().showAnnotationsForSelectedFolder();
    controller().showSearchResultAnno({48.85, 2.35}, QStringLiteral("Paris, France"));
    const auto search = std::find_if(m_hub.drawn.begin(), m_hub.drawn.end(),
                                     [](const MapPinDrawing& p) { return p.id == MyLocationController::kSearchPinId; });
    ASSERT_NE(search, m_hub.drawn.end());
    EXPECT_EQ(search->coordinate, (GeoCoordinate{48.85, 2.35}));
    EXPECT_FALSE(search->hittable);
    // The search's own marker, not an item's pin: orange, standing on the tip at the middle of its lower edge.
    const QImage marker = search->image;
    EXPECT_EQ(marker.pixelColor(4, 12), mappins::searchMarkerTint(false));
    const QPointF tip = QPointF(marker.width(), marker.height()) / 2.0 - search->centerOffset;
    EXPECT_GT(marker.pixelColor(int(tip.x()), int(tip.y()) - 2).alpha(), 0);
    EXPECT_NE(marker.pixelColor(int(tip.x()) - 8, int(tip.y()) - 2).rgba(), mappins::searchMarkerTint(false).rgba());
    EXPECT_EQ(m_hub.drawn.size(), 2U);
    controller().hideSearchResultAnno();
    EXPECT_EQ(m_hub.drawn.size(), 1U);
    EXPECT_FALSE(controller().searchResultCoordinate().has_value());
}

// A blocked application (a folder import under way) keeps the map disabled, yet it has located items: a change of
// the main item marks its pin and moves the camera at once, not only after the block.
TEST_F(MapPinsControllerTest, ThePinsFollowTheMainItemWhileABlockKeepsTheMapDisabled) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    MySinglePic& b = item("b.jpg", Coordinate{-33.9, 151.2});
    m_hub.main = &a;
    // The block starts before the map has pins: disabled for lack of data then; the pins come during the block.
    m_hub.blocked = true;
    controller().disableMap();
    ASSERT_TRUE(controller().isMapDisabledBecauseNoDataIsAvailable());
    controller().showAnnotationsForSelectedFolder();
    ASSERT_FALSE(controller().isEnabled());
    EXPECT_FALSE(controller().isMapDisabledBecauseNoDataIsAvailable());

    const int centrings = m_hub.centrings;
    m_hub.main = &b;
    controller().picSelectionChanged();
    EXPECT_TRUE(controller().pinFor(b)->isMainSelection);
    EXPECT_FALSE(controller().pinFor(a)->isMainSelection);
    EXPECT_EQ(m_hub.centrings, centrings + 1);

    // The block ends: the map is enabled with the marks as they are.
    m_hub.blocked = false;
    controller().enableMapIfPossible();
    EXPECT_TRUE(controller().isEnabled());
    EXPECT_TRUE(controller().pinFor(b)->isMainSelection);
}

// Enabling the map has gates: a blocked application (unless the thumb date view blocks it), a full-screen view in
// front; with the thumb date view open only the veil goes. A disabled map is veiled unless locations can still be
// placed on it (moving on with media shown, or the search pin).
TEST_F(MapPinsControllerTest, EnablingHasGatesAndTheDisabledMapIsVeiledUnlessItTakesLocations) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    item("b.jpg", Coordinate{46.1, 14.1});
    m_hub.main = &a;
    EXPECT_EQ(controller().mapState(), 0);
    EXPECT_TRUE(m_hub.veiled);   // disabled at creation

    m_hub.blocked = true;
    controller().showAnnotationsForSelectedFolder();
    EXPECT_FALSE(controller().isEnabled());
    EXPECT_TRUE(m_hub.veiled);
    m_hub.blocked = false;
    m_hub.fullScreenInFront = true;
    controller().enableMapIfPossible();
    EXPECT_FALSE(controller().isEnabled());
    m_hub.fullScreenInFront = false;
    // The date view blocks the application: the veil goes, the map stays disabled.
    m_hub.blocked = true;
    m_hub.dateViewVisible = true;
    controller().enableMapIfPossible();
    EXPECT_FALSE(controller().isEnabled());
    EXPECT_EQ(controller().mapState(), 10);
    EXPECT_FALSE(m_hub.veiled);
    m_hub.blocked = false;
    m_hub.dateViewVisible = false;
    const int changes = m_hub.controlChanges;
    controller().enableMapIfPossible();
    EXPECT_TRUE(controller().isEnabled());
    EXPECT_FALSE(m_hub.veiled);
    EXPECT_GT(m_hub.controlChanges, changes);   // the toolbar follows

    // Disabled with moving on and media shown: still no veil, locations can be placed.
    controller().setMovingOn(true);
    controller().disableMap();
    EXPECT_EQ(controller().mapState(), 10);
    EXPECT_FALSE(m_hub.veiled);
    controller().setMovingOn(false);
    EXPECT_TRUE(m_hub.veiled);
    // The search pin lifts the veil of a disabled map; taking it away veils it again.
    controller().showSearchResultAnno(GeoCoordinate{48.0, 11.0}, QStringLiteral("Munich"));
    EXPECT_FALSE(m_hub.veiled);
    controller().hideSearchResultAnno();
    EXPECT_TRUE(m_hub.veiled);
}

// A change of the folder selection: the toolbar takes the new folder's edit mode (whether media can be picked one by
// one); when the map still follows the main item's own folder, not the selected one, the selection modes end.
TEST_F(MapPinsControllerTest, AFolderSelectionChangeRefreshesTheToolbarAndEndsTheModesOfAnotherFolder) {
    MySinglePic& here = item("a.jpg", Coordinate{46.0, 14.0});
    MySinglePic& there = item("e.jpg", Coordinate{50.0, 8.0}, &m_other);
    const struct {
        const char* name;
        MySinglePic* main;
        MediaFolder* selected;
        bool modesEnd;
    } cases[] = {
        {"the main item in the selected folder", &here, &m_folder, false},
        {"no main item", nullptr, &m_folder, false},
        {"the main item in another folder", &there, &m_folder, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_hub.main = c.main;
        m_hub.selected = c.selected;
        controller().showAnnotationsForSelectedFolder();
        const int changes = m_hub.controlChanges;
        const int ends = m_hub.selectionModeEnds;
        platform::NotificationCenter::main().post(notifications::kUpdatedFolderSelection);
        EXPECT_GT(m_hub.controlChanges, changes);
        EXPECT_EQ(m_hub.selectionModeEnds - ends, c.modesEnd ? 1 : 0);
    }
}

// While new times are previewed the selected folder's pins that take part stay active and the others are greyed:
// during a track time edit those placed by an edited track take part; during the thumb date view's preview the
// selected items do. Pins of other folders are left to the usual rules. The start and the end of a preview redraw
// the pins at once.
TEST_F(MapPinsControllerTest, PreviewsOfNewTimesGreyThePinsLeftOut) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    MySinglePic& b = item("b.jpg", Coordinate{46.01, 14.0});
    MySinglePic& c = item("c.jpg", Coordinate{46.02, 14.0});
    MySinglePic& d = item("d.jpg", Coordinate{46.03, 14.0}, &m_other);
    c.setLocAddedByTrackKey(QStringLiteral("track-1"));
    m_hub.main = &a;
    m_hub.multi = {&a, &b};
    m_hub.FakeHub::defaults.setValue(QStringLiteral("locationFoldersFilter"), QVariant::fromValue<qint64>(2));
    controller().showAnnotationsForSelectedFolder();
    struct Case {
        const char* what;
        bool dateView;
        QSet<QString> trackKeys;
        std::array<int64_t, 4> states;   // a, b, c, d
    };
    const Case cases[] = {
        {"no preview", false, {}, {0, 0, 0, 0}},
        {"the thumb date view's preview", true, {}, {-1, -1, 1, 0}},
        {"a track time edit", false, {QStringLiteral("track-1")}, {1, 1, -1, 0}},
        {"a track time edit during the date view", true, {QStringLiteral("track-2")}, {1, 1, 1, 0}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        m_hub.dateViewVisible = t.dateView;
        m_hub.trackKeys = t.trackKeys;
        t.trackKeys.isEmpty() ? controller().thumbDragWillStart() : controller().didChangeTrackTimeEdit();
        const std::array<MySinglePic*, 4> pics{&a, &b, &c, &d};
        for (size_t i = 0; i < pics.size(); ++i) {
            EXPECT_EQ(controller().deactivationStateDuringPreview(*pics[i]), t.states[i]) << i;
            EXPECT_EQ(controller().pinFor(*pics[i])->deactivationStateDuringPreview, t.states[i]) << i;
        }
        // The unselected pin of the folder is drawn at the back while it is greyed.
        ASSERT_TRUE(drawnPin(c));
        EXPECT_EQ(drawnPin(c)->zPriority, t.states[2] == 1 ? 0.0 : 500.0);
        EXPECT_EQ(controller().isPicExcludedFromActive(c), t.states[2] == 1);
    }
}

// A main item whose pin a preview leaves out keeps its mark, but no line back to its location before the change and
// no place in the count of selected pins.
TEST_F(MapPinsControllerTest, AMainItemLeftOutByAPreviewHasNoEarlierPositionAndIsNotCounted) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    MySinglePic& b = item("b.jpg", Coordinate{46.01, 14.0});
    a.location().setLocationBeforeChange({45.5, 13.5});
    b.setLocAddedByTrackKey(QStringLiteral("track-1"));
    m_hub.main = &a;
    m_hub.multi = {&a, &b};
    controller().showAnnotationsForSelectedFolder();
    const struct {
        const char* what;
        QSet<QString> trackKeys;
        GeoCoordinate old;
        int64_t count;
    } cases[] = {
        {"no preview", {}, {45.5, 13.5}, 2},
        {"a track time edit of the track that placed b", {QStringLiteral("track-1")}, {0.0, 0.0}, 1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        m_hub.trackKeys = t.trackKeys;
        controller().didChangeTrackTimeEdit();
        controller().updateStateForAnnotationsNeedsCentering(false);
        EXPECT_TRUE(controller().pinFor(a)->isMainSelection);
        EXPECT_EQ(controller().mainSelectionCoordinateOld().latitude, t.old.latitude);
        EXPECT_EQ(controller().mainSelectionCoordinateOld().longitude, t.old.longitude);
        EXPECT_EQ(controller().selectedLocations(), t.count);
    }
}

// The status line names the kind of the items without location and, while the pin limit forces filtering, carries
// the limit as its tool tip.
TEST_F(MapPinsControllerTest, TheStatusNamesTheMediaKindAndTellsThePinLimit) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    MySinglePic& movie = item("m.mov", std::nullopt, nullptr, DateSource::MovieHeaderCreation);
    m_hub.main = &movie;
    controller().showAnnotationsForSelectedFolder();
    controller().updateSelectionStatusWithCount(0);
    EXPECT_EQ(m_hub.status.toStdString(), "(1 movie without location)");
    EXPECT_TRUE(m_hub.statusToolTip.isEmpty());

    // 501 shown items reach the limit of 500: two selected pins get the limited text and the limit as tool tip.
    for (int i = 0; i < 500; ++i) {
        item(QStringLiteral("n%1.jpg").arg(i), Coordinate{46.0 + 0.001 * (i + 1), 14.03});
    }
    m_hub.FakeHub::defaults.setValue(QStringLiteral("locationPinLimit"), 1);
    m_hub.main = &a;
    m_hub.multi = {&a, m_hub.all.back()};
    controller().showAnnotationsForSelectedFolder();
    ASSERT_TRUE(controller().shouldForceFilter());
    controller().updateSelectionStatusWithCount(2);
    EXPECT_TRUE(m_hub.status.contains(QStringLiteral("shown locations selected"))) << m_hub.status.toStdString();
    EXPECT_EQ(m_hub.statusToolTip, controller().forceFilterStatusText());
    EXPECT_FALSE(m_hub.statusToolTip.isEmpty());
}

// The main pin shows the move handle only while moving is on, the thumb date view previews no dates and no track time
// is being edited; the edit's start and end redraw it.
TEST_F(MapPinsControllerTest, TheMoveHandleWaitsForTheDateViewAndTheTrackTimeEdit) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    item("b.jpg", Coordinate{46.1, 14.1});
    a.setLocAddedByTrackKey(QStringLiteral("track-1"));   // the edited track's: its pin stays active
    m_hub.main = &a;
    controller().showAnnotationsForSelectedFolder();
    const QImage dot = drawnPin(a)->image;
    controller().setMovingOn(true);
    const QImage handle = drawnPin(a)->image;
    ASSERT_NE(handle, dot);
    struct Case {
        const char* what;
        bool dateView;
        QSet<QString> trackKeys;
        bool handle;
    };
    const Case cases[] = {
        {"a track time edit", false, {QStringLiteral("track-1")}, false},
        {"the edit ended", false, {}, true},
        {"the thumb date view", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_hub.dateViewVisible = c.dateView;
        m_hub.trackKeys = c.trackKeys;
        controller().didChangeTrackTimeEdit();
        EXPECT_EQ(drawnPin(a)->image, c.handle ? handle : dot);
    }
}

// Thumbnails' heads follow the selection (the main item's always with the move handle) and, beside the split grid,
// cast a shadow that is drawn anew each time; the head a drag carries over the map never does.
TEST_F(MapPinsControllerTest, ThumbnailHeadsFollowTheSelectionAndCastAShadowOnlyBesideTheSplitGrid) {
    MySinglePic& a = item("a.jpg", Coordinate{46.0, 14.0});
    MySinglePic& b = item("b.jpg", Coordinate{46.1, 14.1});
    MySinglePic& c = item("c.jpg", Coordinate{46.2, 14.2});
    m_hub.main = &a;
    m_hub.multi = {&a, &b};
    MyLocationController& map = controller();
    map.showAnnotationsForSelectedFolder();
    const auto head = [&map](const MySinglePic& pic, int64_t type) {
        return map.pinHeadImageForPicWithoutAdditions(&pic, nullptr, type, true, false, false);
    };
    ASSERT_NE(head(a, 10), head(a, 1));
    ASSERT_NE(head(b, 2), head(c, 0));
    struct {
        const MySinglePic* pic;
        int64_t type;
    } const rows[] = {{&a, 10}, {&b, 2}, {&c, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pic->spDisplayName().toStdString());
        m_hub.splitType = SplitType::None;
        const QImage plain = map.pinHeadImageForPic(*row.pic);
        EXPECT_EQ(plain, head(*row.pic, row.type));
        EXPECT_EQ(plain.size(), mappins::kPinHeadSize.toSize());
        m_hub.splitType = SplitType::GridAndMap;
        const size_t cached = map.cachedImageCount();
        const QImage shadowed = map.pinHeadImageForPic(*row.pic);
        EXPECT_EQ(shadowed.size(), mappins::kPinHeadShadowSize.toSize());
        EXPECT_NE(map.pinHeadImageForPic(*row.pic).cacheKey(), shadowed.cacheKey());
        EXPECT_EQ(map.cachedImageCount(), cached);
        EXPECT_EQ(map.dragPinHeadImageForPic(*row.pic), plain);
    }
    // The overlapping pins' menu: the plain head of the pin's state, grey for a greyed pin (the main one with its dot).
    const MapPin& mainPin = *map.pinFor(a);
    EXPECT_EQ(map.pinHeadImageForAnotation(mainPin, 0), head(a, 1));
    EXPECT_EQ(map.pinHeadImageForAnotation(mainPin, 1).size(), mappins::menuPinHeadSize(1).toSize());
    m_hub.trackKeys = {QStringLiteral("track-1")};   // a track time edit greys the pins it does not place
    map.didChangeTrackTimeEdit();
    ASSERT_TRUE(mainPin.looksDeactivated(map.isMovingPossible()));
    EXPECT_EQ(map.pinHeadImageForAnotation(mainPin, 0),
              map.pinHeadImageForPicWithoutAdditions(&a, nullptr, 1, false, false, false));
}

// Standard and satellite maps differ only in the group partner's pin: a change of map type draws it again and keeps
// the other images; a change of appearance or screen scale draws them all again.
TEST_F(MapPinsControllerTest, AMapTypeChangeDrawsOnlyTheGroupPartnersPinAgain) {
    const GeoCoordinate at{46.0, 14.0};
    MySinglePic& raw = item("raw.cr2", Coordinate{at.latitude, at.longitude});
    MySinglePic& jpeg = item("raw.jpg", Coordinate{at.latitude + 0.01, at.longitude});
    MySinglePic& other = item("other.jpg", Coordinate{46.2, 14.2});
    pair(raw, jpeg);
    m_hub.main = &raw;
    controller().showAnnotationsForSelectedFolder();
    const auto groupImage = [this] {
        const MapPin* group = controller().shownMainGroupPin();
        const auto it = std::find_if(m_hub.drawn.begin(), m_hub.drawn.end(),
                                     [group](const MapPinDrawing& d) { return group && d.id == group->id(); });
        return it == m_hub.drawn.end() ? QImage() : it->image;
    };
    const QImage standardGroup = groupImage();
    ASSERT_FALSE(standardGroup.isNull());
    const qint64 plain = drawnPin(other)->image.cacheKey();
    m_hub.FakeHub::defaults.setValue(QStringLiteral("locationMapType"), QVariant::fromValue<qint64>(1));
    controller().mapTypeChanged();
    EXPECT_NE(groupImage(), standardGroup);
    EXPECT_EQ(drawnPin(other)->image.cacheKey(), plain);
    controller().backingPropsChanged();
    EXPECT_NE(drawnPin(other)->image.cacheKey(), plain);
}
