// The tracks list in the running application, with real GPX files and copies of a real camera picture: the rows of
// the imported tracks in the sidebar's tab, a start time edited in a row (the media follow live, Escape puts them
// back, Return keeps the change as one undo step), menu items that act on their tracks by key, the table's own mouse
// rules, the panel over the map while the sidebar is collapsed, the track's map picture beside the row under the
// pointer, and a screenshot of the tab.

#include "folders/import/ImportBookkeeping.h"
#include "shell/AppController.h"
#include "shell/tracks/TracksStatusBar.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/map/MapPin.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MapSelectionController.h"
#include "shell/map/MyLocationController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/sidebar/FolderSelectionControl.h"
#include "shell/sidebar/FoldersWindow.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/sidebar/SidebarScrollLines.h"
#include "shell/tracks/LOTTableView.h"
#include "shell/tracks/TrackPreviewPopover.h"
#include "shell/tracks/TracksMapPanel.h"
#include "shell/tracks/TracksListController.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/status/StatusStrip.h"
#include "shell/window/status/StatusTexts.h"

#include "folders/MySingleFolder.h"
#include "map/MapGeometry.h"
#include "shell/map/widget/MapSelectionLayer.h"
#include "shell/map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "tracks/LOTController.h"
#include "tracks/TrackPreviews.h"

#include "tests/shell/MapTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"
#include "platform/NotificationNames.h"

#include <algorithm>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QStandardItemModel>
#include <QtGui/QStyleHints>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// The application with a folder of two copies of Apple.jpg and two real GPX files (one valid track, one written
// newest first), imported and linked to the folder.
class TracksListApp : public testing::Test {
protected:
    void SetUp() override {
        HV_REQUIRE_REAL_FIXTURES(fixtures);
        platform::TimeZone::resetSystem();
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : {"jpeg/Apple.jpg", "gpx/gpxpy_around-visnjan-with-car.gpx", "gpx/Geotag.gpx"}) {
            ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), m_dir.path()).isEmpty()) << name;
        }
        QFile::copy(m_dir.filePath("Apple.jpg"), m_dir.filePath("Apple2.jpg"));
        m_controller = std::make_unique<AppController>();
        m_controller->applicationDidFinishLaunching();
        m_controller->mainWindow()->resize(1300, 800);
        ASSERT_NE(openedOnStrip(*m_controller, m_dir.path(), 2), nullptr);
        ASSERT_TRUE(waitUntil([&] { return lot().allTracks().size() == 2 && list().model().rowCount() == 3; }, 30000));
    }

    LOTController& lot() { return *m_controller->lotController(); }
    TracksListController& list() { return *m_controller->tracksList(); }
    std::shared_ptr<MyGpxTrack> validTrack() {
        for (const auto& [key, track] : lot().allTracks()) {
            if (track->isValid()) {
                return track;
            }
        }
        return nullptr;
    }
    std::vector<MySinglePic*> items() { return m_controller->timelinesController().source_full(); }

    testing_support::ScopedEnv m_zone{"TZ", "UTC"};
    ShellEnvironment m_environment;
    QTemporaryDir m_dir;
    std::unique_ptr<AppController> m_controller;
};

double listItemLatitude(const MySinglePic* pic) { return pic->location().gpsLat().value_or(-999.0); }

// Clicks the picker's minutes and steps them up by one.
void stepPickerMinutes(HoraVaneDatePicker& picker) {
    const HoraVaneDatePickerModel& model = picker.model();
    for (int i = 0; i < model.elementCount(); ++i) {
        if (model.elements()[size_t(i)].letter == u'm') {
            picker.model().clickedCharacterAtIndex(model.rangeInDateStringOfElement(i).first);
            break;
        }
    }
    QTest::keyClick(&picker, Qt::Key_Up);
}

}   // namespace

// The tab lists the group row and both tracks: the valid one numbered first, the file written newest first after it.
TEST_F(TracksListApp, TheTabListsTheImportedTracks) {
    const TracksListRows& rows = list().model().rows();
    EXPECT_EQ(rows.kind(0), TracksListRows::Kind::Group);
    EXPECT_TRUE(rows.track(1)->isValid());
    EXPECT_FALSE(rows.track(2)->isValid());
    EXPECT_TRUE(list().model().index(2, 0).data().toString().contains(QStringLiteral("Geotag.gpx")));
    EXPECT_TRUE(rows.isLinked(rows.track(1)->key()));
    MySidebarController* sidebar = m_controller->sidebarController();
    ASSERT_EQ(sidebar->tabs().tags().size(), 3u);   // the list made its tab
    EXPECT_EQ(sidebar->lowerArea()->widget(sidebar::SidebarTabs::kGpxTracks), list().page());
    // The import showed the map and with it the tracks tab; the tab bar follows the map as the grid takes its place
    // and as it comes back.
    for (const bool map : {true, false, true}) {
        if (m_controller->isMapVisible() != map) {
            m_controller->perform(CommandId::ToggleMainNavi, map ? 2 : 3);
        }
        ASSERT_EQ(m_controller->isMapVisible(), map);
        EXPECT_EQ(sidebar->tabs().isTabBarOpen(), map);
        EXPECT_EQ(sidebar->lowerArea()->currentWidget() == list().page(), map);
    }
}

// A block of the application (a sheet, a run) takes the table and the correction controls under it away while it
// lasts; they come back when it ends. Without a valid track selected the controls stay off either way.
TEST_F(TracksListApp, TheTableAndItsCorrectionControlsAreOffWhileTheApplicationIsBlocked) {
    ASSERT_TRUE(waitUntil([&] { return !m_controller->isAppBlocked() && list().statusBar() != nullptr; }));
    MyTracksStatusBarController& bar = *list().statusBar();
    const auto controlsEnabled = [&] {
        const std::initializer_list<QWidget*> controls{bar.direction(), bar.days(), bar.hours(), bar.minutes(),
                                                       bar.seconds()};
        return std::all_of(controls.begin(), controls.end(), [](QWidget* c) { return c->isEnabled(); });
    };
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"a valid track", true}, {"an invalid track", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TracksListRows& rows = list().model().rows();
        const int row = c.valid ? 1 : 2;
        ASSERT_EQ(rows.track(row)->isValid(), c.valid);
        list().selectTracksWithKeys({rows.track(row)->key()});
        ASSERT_TRUE(waitUntil([&] { return controlsEnabled() == c.valid; }));
        m_controller->setIsStandardBlocked(true);
        EXPECT_FALSE(controlsEnabled());
        EXPECT_FALSE(list().table()->isEnabled());
        m_controller->setIsStandardBlocked(false);
        EXPECT_EQ(controlsEnabled(), c.valid);
        EXPECT_TRUE(list().table()->isEnabled());
    }
    // A time edit that ends while a block holds leaves the table off until the block ends.
    list().perform(CommandId::EditTrackTime, QStringList{validTrack()->key()});
    ASSERT_TRUE(list().isPickerSet());
    m_controller->setIsStandardBlocked(true);
    QTest::keyClick(list().picker(), Qt::Key_Escape);
    ASSERT_FALSE(list().isPickerSet());
    EXPECT_FALSE(list().table()->isEnabled());
    m_controller->setIsStandardBlocked(false);
    EXPECT_TRUE(list().table()->isEnabled());
}

// A correction from the status bar is seen on the map: the changed track becomes the visible one. When another track
// was visible, the main item lets go of it (it would keep that track on the map); when it was visible already, the
// main item stays.
TEST_F(TracksListApp, ACorrectionFromTheStatusBarShowsTheChangedTrack) {
    ASSERT_TRUE(waitUntil([&] { return !m_controller->isAppBlocked() && list().statusBar() != nullptr; }));
    if (!m_controller->isMapVisible()) {
        m_controller->perform(CommandId::ToggleMainNavi, 2);
    }
    MapPlaceController* map = m_controller->mapPlace();
    ASSERT_NE(map, nullptr);
    MyTracksStatusBarController& bar = *list().statusBar();
    MyTimeline& timeline = m_controller->timelinesController().timeline_previewOrigin();
    const std::shared_ptr<MyGpxTrack> track = validTrack();
    const struct {
        const char* name;
        bool visibleBefore;
        bool mainItemStays;
    } cases[] = {{"no track visible", false, false}, {"the track visible", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list().changeVisibleGpxTrackTo(c.visibleBefore ? track : nullptr);
        timeline.selectThumb(items().front());
        ASSERT_EQ(timeline.picSelection(), items().front());
        list().selectTracksWithKeys({track->key()});
        ASSERT_TRUE(waitUntil([&] { return bar.hours()->isEnabled(); }));
        const int index = bar.hours()->currentIndex() == 2 ? 3 : 2;
        bar.hours()->setCurrentIndex(index);
        Q_EMIT bar.hours()->activated(index);
        EXPECT_EQ(lot().visibleTrackKey(), track->key());
        EXPECT_EQ(map->shownTrackKey(), track->key());
        EXPECT_EQ(timeline.picSelection() != nullptr, c.mainItemStays);
    }
}

// Without tracks the tab's page stays empty: its table and status bar are made when tracks come, with their rows and
// the sidebar's scroll lines, as a table made at the start would have them. Every start lists all tracks.
TEST(TracksListLate, TheTableIsMadeWhenTracksCome) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    platform::TimeZone::resetSystem();
    testing_support::ScopedEnv zone{"TZ", "UTC"};
    ShellEnvironment environment;
    // The last run listed only the tracks linked to the shown folder; a new start lists them all again.
    environment.defaults().setValue(QStringLiteral("lotShowAllTracks"), QVariant::fromValue<qint64>(0));
    QTemporaryDir dir;
    for (const char* name : {"jpeg/Apple.jpg", "gpx/gpxpy_around-visnjan-with-car.gpx", "gpx/Geotag.gpx"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), dir.path()).isEmpty()) << name;
    }
    QFile::copy(dir.filePath("Apple.jpg"), dir.filePath("Apple2.jpg"));
    AppController controller;
    controller.applicationDidFinishLaunching();
    EXPECT_EQ(controller.userDefaults().integerForKey(QStringLiteral("lotShowAllTracks")), 1);
    controller.mainWindow()->resize(1300, 800);
    controller.mainWindow()->show();
    TracksListController& list = *controller.tracksList();
    ASSERT_NE(list.page(), nullptr);
    EXPECT_EQ(list.table(), nullptr);
    EXPECT_EQ(list.statusBar(), nullptr);
    EXPECT_EQ(list.page()->findChild<QWidget*>(QStringLiteral("tracksTable")), nullptr);
    // The commands that reach the list find nothing to act on and make nothing.
    list.perform(CommandId::SelectAllTracks, {});
    EXPECT_TRUE(list.selectedKeys().isEmpty());
    EXPECT_EQ(list.table(), nullptr);

    ASSERT_NE(openedOnStrip(controller, dir.path(), 2), nullptr);
    ASSERT_TRUE(waitUntil([&] { return list.table() && list.table()->model()->rowCount() == 3; }, 30000));
    LOTTableView* table = list.table();
    EXPECT_EQ(table->model(), &list.model());
    EXPECT_EQ(table->parentWidget(), list.page());
    EXPECT_NE(list.statusBar(), nullptr);
    EXPECT_NE(table->findChild<SidebarScrollLines*>(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return table->isVisible(); }));
    // The group row spans both columns, as it does in a table made at the start.
    EXPECT_EQ(table->columnSpan(0, 0), 2);
    list.perform(CommandId::SelectAllTracks, {});
    EXPECT_EQ(list.selectedKeys().size(), 2);
}

// A start edited in the row moves the media live; Escape puts them back; Return keeps the change as one undo step,
// and Undo takes it back.
TEST_F(TracksListApp, StartEditedInTheRowMovesMediaLive) {
    const std::shared_ptr<MyGpxTrack> track = validTrack();
    ASSERT_NE(track, nullptr);
    const std::vector<MySinglePic*> pics = items();
    ASSERT_EQ(pics.size(), 2u);
    placeByTrack(lot(), track, pics);
    const double correction = track->timeCorrection();
    const double onTrack = listItemLatitude(pics.front());
    ASSERT_NE(onTrack, -999.0);
    platform::UndoManager& undo = *m_controller->uManager();
    QCoreApplication::processEvents();   // closes the event's undo group of the link and the move
    const std::size_t steps = undo.undoStepCount();

    const auto open = [&] {
        list().perform(CommandId::EditTrackTime, QStringList{track->key()});
        return list().picker() != nullptr && list().picker()->isVisible();
    };
    ASSERT_TRUE(open());
    // While a track's start is being edited, the dates cannot be changed from the menu.
    EXPECT_FALSE(m_controller->validateMenuItem({QString(commandName(CommandId::ChangeDates)), 0}).enabled);
    stepPickerMinutes(*list().picker());
    ASSERT_TRUE(waitUntil([&] { return listItemLatitude(pics.front()) != onTrack; }));
    EXPECT_EQ(track->tempCorrection(), 60.0);
    QTest::keyClick(list().picker(), Qt::Key_Escape);
    EXPECT_EQ(list().picker(), nullptr);
    EXPECT_EQ(listItemLatitude(pics.front()), onTrack);
    EXPECT_EQ(track->timeCorrection(), correction);
    EXPECT_EQ(track->tempCorrection(), 0.0);
    EXPECT_EQ(undo.undoStepCount(), steps);

    ASSERT_TRUE(open());
    stepPickerMinutes(*list().picker());
    ASSERT_TRUE(waitUntil([&] { return listItemLatitude(pics.front()) != onTrack; }));
    const double moved = listItemLatitude(pics.front());
    QTest::keyClick(list().picker(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return list().picker() == nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(track->timeCorrection(), correction + 60.0);
    EXPECT_EQ(listItemLatitude(pics.front()), moved);
    EXPECT_EQ(undo.undoStepCount(), steps + 1);
    undo.undo();
    EXPECT_EQ(track->timeCorrection(), correction);
    EXPECT_EQ(listItemLatitude(pics.front()), onTrack);
    EXPECT_EQ(undo.undoStepCount(), steps);
}

// The map follows a start edited in the row: the pins of the media the track places move with them while the edit
// runs and after it is kept, and the map's zoom stays where the user had it.
TEST_F(TracksListApp, TheMapFollowsAnEditedStartAndKeepsItsZoom) {
    const std::shared_ptr<MyGpxTrack> track = validTrack();
    ASSERT_NE(track, nullptr);
    const std::vector<MySinglePic*> pics = items();
    ASSERT_EQ(pics.size(), 2u);
    placeByTrack(lot(), track, pics);
    MySinglePic& pic = *pics.front();
    ASSERT_EQ(pic.location().hasAddedLocation(), AddedLocation::ByTrack);
    if (!m_controller->isMapVisible()) {
        m_controller->perform(CommandId::ToggleMainNavi, 2);
    }
    MapPlaceController* place = m_controller->mapPlace();
    ASSERT_TRUE(waitUntil([&] { return place && place->isMapActive() && place->locationController().pinFor(pic); }));
    MapView& view = *place->mapView();
    const auto pinFollows = [&] {
        const MapPin* pin = place->locationController().pinFor(pic);
        return pin && std::abs(pin->coordinate().latitude - pic.location().position()->latitude) < 1e-9 &&
               std::abs(pin->coordinate().longitude - pic.location().position()->longitude) < 1e-9;
    };
    ASSERT_TRUE(waitUntil(pinFollows));
    // The track already shown (editing another one would show that one and go to it); then close in on the picture,
    // as a user looking at the track would be.
    list().changeVisibleGpxTrackTo(track);
    view.setRegion(mapgeo::regionMakeWithDistance(
                       {pic.location().position()->latitude, pic.location().position()->longitude}, 3000, 3000),
                   false);
    ASSERT_TRUE(waitUntil([&] { return !view.isAnimating(); }));
    const double scale = view.projection().scale();
    const double onTrack = listItemLatitude(&pic);

    list().perform(CommandId::EditTrackTime, QStringList{track->key()});
    ASSERT_NE(list().picker(), nullptr);
    stepPickerMinutes(*list().picker());
    ASSERT_TRUE(waitUntil([&] { return listItemLatitude(&pic) != onTrack; }));
    EXPECT_TRUE(waitUntil(pinFollows));
    QTest::keyClick(list().picker(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return list().picker() == nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitUntil(pinFollows));
    EXPECT_TRUE(waitUntil([&] { return !view.isAnimating(); }));
    EXPECT_DOUBLE_EQ(view.projection().scale(), scale);
}

// Editing the start of a track other than the one the map shows makes the edited track the shown one, and the map
// goes to it; the edit stays open.
TEST_F(TracksListApp, EditingAnotherTracksStartShowsItOnTheMap) {
    m_controller->mainWindow()->show();
    if (!m_controller->isMapVisible()) {
        m_controller->perform(CommandId::ToggleMainNavi, 2);
    }
    MapPlaceController* place = m_controller->mapPlace();
    ASSERT_TRUE(waitUntil([&] { return place && place->isMapActive() && list().table()->isVisible(); }));
    MapView& view = *place->mapView();
    const std::shared_ptr<MyGpxTrack> track = validTrack();
    ASSERT_NE(track, nullptr);
    std::shared_ptr<MyGpxTrack> other;
    for (const auto& [key, candidate] : lot().allTracks()) {
        if (key != track->key()) {
            other = candidate;
        }
    }
    ASSERT_NE(other, nullptr);
    list().changeVisibleGpxTrackTo(other);
    ASSERT_EQ(lot().visibleTrackKey(), other->key());
    const MapPoint start = mapgeo::mapPointForCoordinate(track->paths().front()->front());
    view.setCenterCoordinate({-33.9, 151.2}, false);
    ASSERT_FALSE(view.visibleMapRect().contains(start));

    list().perform(CommandId::EditTrackTime, QStringList{track->key()});
    ASSERT_NE(list().picker(), nullptr);
    EXPECT_EQ(lot().visibleTrackKey(), track->key());
    EXPECT_TRUE(waitUntil(
        [&] { return place->shownTrackKey() == track->key() && view.visibleMapRect().contains(start); }, 10000));
    EXPECT_TRUE(list().isPickerSet());
    QTest::keyClick(list().picker(), Qt::Key_Escape);
    EXPECT_FALSE(list().isPickerSet());
}

// A menu is made for the rows as they are when it opens; an item chosen after the rows changed still acts on the
// track it was made for.
TEST_F(TracksListApp, MenuItemsActOnTheirTrackAfterTheRowsChanged) {
    const std::shared_ptr<MyGpxTrack> track = validTrack();
    const int row = list().model().rows().rowOfKey(track->key());
    const sidebar::MenuModel menu = list().contextMenuModel(row);
    const sidebar::MenuItemModel* unlink = menu.itemWithTag(tracks_menu::kUnlink);
    ASSERT_NE(unlink, nullptr);
    // Show-all off with the track unlinked elsewhere would drop rows; here the list shrinks by removing the other
    // track, so the row number now names nothing.
    QSet<QString> other;
    for (const auto& [key, t] : lot().allTracks()) {
        if (key != track->key()) {
            other.insert(key);
        }
    }
    lot().removeTracks(other);
    list().refreshUI();
    ASSERT_EQ(list().model().rowCount(), 2);
    list().perform(unlink->command, unlink->represented);
    const std::optional<QSet<QString>> links = singleFolderOf(m_controller->selectedFolder())->linkedTracksKeys();
    EXPECT_TRUE(!links || !links->contains(track->key()));
    // A key whose track is gone names nothing.
    list().perform(CommandId::RemoveTracks, QStringList{QStringLiteral("no such key")});
    EXPECT_EQ(lot().allTracks().size(), 1u);
}

// Undo and redo of a change of tracks bring the list back as the change left it: the removed track's row returns
// selected, with the map shown (the grid had taken its place) and the item's pin where the item is; redo takes the row
// away again. Undoing an item's own link restores its link state and its selection. Each time the list leaves its
// undo state and forgets the tracks the step named.
TEST_F(TracksListApp, UndoAndRedoBringTheTrackRowsBack) {
    const std::shared_ptr<MyGpxTrack> track = validTrack();
    ASSERT_NE(track, nullptr);
    const QString key = track->key();
    QString other;
    for (const auto& [candidate, t] : lot().allTracks()) {
        if (candidate != key) {
            other = candidate;
        }
    }
    MySinglePic* pic = items().front();
    const auto pinFollows = [&] {
        const MapPin* pin =
            m_controller->mapPlace() ? m_controller->mapPlace()->locationController().pinFor(*pic) : nullptr;
        return pin && std::abs(pin->coordinate().latitude - listItemLatitude(pic)) < 1e-9;
    };
    const auto settled = [&] { return !lot().isInUndoRedo() && lot().undoRedoRelevantTrackKeys().isEmpty(); };

    list().selectTracksWithKeys({other});
    list().perform(CommandId::RemoveTracks, QStringList{key});
    ASSERT_EQ(list().model().rows().rowOfKey(key), -1);
    m_controller->perform(CommandId::ToggleMainNavi, 3);
    ASSERT_FALSE(m_controller->isMapVisible());

    m_controller->perform(CommandId::Undo);
    EXPECT_GE(list().model().rows().rowOfKey(key), 0);
    EXPECT_EQ(list().selectedKeys(), QStringList{key});
    EXPECT_TRUE(settled());
    EXPECT_TRUE(m_controller->isMapVisible());
    EXPECT_TRUE(waitUntil(pinFollows));

    m_controller->perform(CommandId::Redo);
    EXPECT_EQ(list().model().rows().rowOfKey(key), -1);
    EXPECT_TRUE(settled());
    m_controller->perform(CommandId::Undo);
    ASSERT_GE(list().model().rows().rowOfKey(key), 0);

    // The item's own link, undone: its link state and the selection come back.
    MyTimeline& origin = m_controller->timelinesController().timeline_previewOrigin();
    origin.setPicSelection(pic);
    const TrackLink linkType = pic->linkedToFolderTracksType();
    const bool prevented = pic->isTrackLinkingPrevented();
    lot().updateStateLink(prevented ? 0 : 3, {pic}, pic);
    ASSERT_TRUE(pic->linkedToFolderTracksType() != linkType || pic->isTrackLinkingPrevented() != prevented);
    origin.setPicSelection(items().back());
    m_controller->perform(CommandId::Undo);
    EXPECT_EQ(pic->linkedToFolderTracksType(), linkType);
    EXPECT_EQ(pic->isTrackLinkingPrevented(), prevented);
    EXPECT_EQ(origin.picSelection(), pic);
    EXPECT_TRUE(settled());
}

// A removed track that the map showed leaves the map and stops being the visible track: undoing the removal brings
// its row back without drawing it, and a redo after it was shown again takes it off the map once more.
TEST_F(TracksListApp, ARemovedShownTrackStaysOffTheMapThroughUndoAndRedo) {
    m_controller->mainWindow()->show();
    if (!m_controller->isMapVisible()) {
        m_controller->perform(CommandId::ToggleMainNavi, 2);
    }
    MapPlaceController* place = m_controller->mapPlace();
    ASSERT_NE(place, nullptr);
    m_controller->timelinesController().timeline_previewOrigin().deselectAll_redrawing();
    const std::shared_ptr<MyGpxTrack> track = validTrack();
    ASSERT_NE(track, nullptr);
    const QString key = track->key();
    const auto showTrack = [&] {
        list().showTrackOnMap(track);
        ASSERT_TRUE(waitUntil([&] { return place->shownTrackKey() == key; }, 10000));
        ASSERT_EQ(lot().visibleTrackKey(), key);
    };
    const auto settled = [&] { return !lot().isInUndoRedo() && lot().undoRedoRelevantTrackKeys().isEmpty(); };

    showTrack();
    list().perform(CommandId::RemoveTracks, QStringList{key});
    ASSERT_EQ(list().model().rows().rowOfKey(key), -1);
    EXPECT_EQ(lot().visibleTrackKey(), QString());
    EXPECT_TRUE(waitUntil([&] { return place->shownTrackKey().isEmpty(); }, 10000));

    m_controller->perform(CommandId::Undo);
    ASSERT_TRUE(waitUntil([&] { return settled() && list().model().rows().rowOfKey(key) >= 0; }, 10000));
    place->refresh();
    EXPECT_EQ(lot().visibleTrackKey(), QString());
    EXPECT_EQ(place->shownTrackKey(), QString());

    showTrack();
    m_controller->perform(CommandId::Redo);
    ASSERT_TRUE(waitUntil([&] { return settled() && list().model().rows().rowOfKey(key) == -1; }, 10000));
    EXPECT_EQ(lot().visibleTrackKey(), QString());
    EXPECT_TRUE(waitUntil([&] { return place->shownTrackKey().isEmpty(); }, 10000));
    m_controller->perform(CommandId::Undo);
    ASSERT_TRUE(waitUntil([&] { return settled() && list().model().rows().rowOfKey(key) >= 0; }, 10000));
    place->refresh();
    EXPECT_EQ(place->shownTrackKey(), QString());
}

// Closing the last folder takes the tracks with it: the list is empty, no track is visible and the map draws none.
TEST_F(TracksListApp, ClosingTheLastFolderEmptiesTheTracksListAndTheMap) {
    m_controller->mainWindow()->show();
    if (!m_controller->isMapVisible()) {
        m_controller->perform(CommandId::ToggleMainNavi, 2);
    }
    MapPlaceController* place = m_controller->mapPlace();
    ASSERT_NE(place, nullptr);
    const std::shared_ptr<MyGpxTrack> track = validTrack();
    ASSERT_NE(track, nullptr);
    list().showTrackOnMap(track);
    ASSERT_TRUE(waitUntil([&] { return place->shownTrackKey() == track->key(); }, 10000));
    const int64_t session = lot().sessionId();

    m_controller->theDataSource().deleteAllRows();
    ASSERT_TRUE(m_controller->theDataSource().droppedFolders().empty());
    EXPECT_TRUE(waitUntil([&] { return lot().allTracks().empty() && list().model().rowCount() == 0; }, 10000))
        << lot().allTracks().size() << " tracks, " << list().model().rowCount() << " rows";
    EXPECT_GT(lot().sessionId(), session);
    EXPECT_EQ(lot().visibleTrackKey(), QString());
    EXPECT_TRUE(waitUntil([&] { return place->shownTrackKey().isEmpty(); }, 10000));
}

// Three rows selected: a click on one of them reduces the selection only after the double-click interval; a double
// click reports the row and keeps nothing pending; a press on a selected row with a 3-point drag does nothing, at 5
// points the table's own tracking takes over; a click below the rows keeps the selection.
TEST(LOTTableView, LateReduceDoubleClickAndDragThreshold) {
    ShellEnvironment environment;
    QStandardItemModel model(5, 2);
    LOTTableView table;
    table.setModel(&model);
    table.resize(300, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    const auto selectThree = [&] {
        table.selectionModel()->clearSelection();
        for (int row : {0, 1, 2}) {
            table.selectionModel()->select(model.index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    };
    const auto centre = [&](int row) { return table.visualRect(model.index(row, 0)).center(); };
    QWidget* viewport = table.viewport();

    selectThree();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(table.selectedRowNumbers(), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(table.isLateSelectPending());
    EXPECT_TRUE(waitUntil([&] { return table.selectedRowNumbers() == QList<int>{1}; }, 5000));

    selectThree();
    int doubleClicked = -1;
    QObject::connect(&table, &LOTTableView::doubleClickedRow, [&](int row) { doubleClicked = row; });
    // A double click as the window system delivers it: press, release, the second press as a double click, release.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centre(2));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, centre(2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(doubleClicked, 2);
    EXPECT_FALSE(table.isLateSelectPending());

    struct Drag {
        int distance;
        bool tracking;
    };
    for (const Drag& drag : {Drag{3, false}, Drag{5, true}}) {
        selectThree();
        QTest::mousePress(viewport, Qt::LeftButton, {}, centre(1));
        QMouseEvent move(QEvent::MouseMove, QPointF(centre(1) + QPoint(0, drag.distance)),
                         viewport->mapToGlobal(QPointF(centre(1) + QPoint(0, drag.distance))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        EXPECT_EQ(table.isLateSelectPending(), !drag.tracking) << drag.distance;
        EXPECT_EQ(table.selectedRowNumbers() == (QList<int>{0, 1, 2}), !drag.tracking) << drag.distance;
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(1) + QPoint(0, drag.distance));
    }

    selectThree();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(50, 290));
    EXPECT_EQ(table.selectedRowNumbers(), (QList<int>{0, 1, 2}));
}

// The tab with the fixture tracks, saved as screenshot-tracks-list.png in the build folder.
TEST_F(TracksListApp, Screenshot) {
    m_controller->mainWindow()->show();
    // The import showed the map, and with it the tab bar and the tracks tab.
    if (!m_controller->isMapVisible()) {
        m_controller->perform(CommandId::ToggleMainNavi, 2);
    }
    MySidebarController* sidebar = m_controller->sidebarController();
    ASSERT_TRUE(waitUntil([&] { return sidebar->lowerArea()->currentWidget() == list().page(); }, 10000));
    list().selectTracksWithKeys({validTrack()->key()});
    QCoreApplication::processEvents();
    const QImage shot = sidebar->sidebarContentView()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-tracks-list.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// A double click on a track's row draws that track on the map and brings the map to it, also when no medium of the
// track is there to select. While pins can be moved, the main item stays selected and takes its place from the
// chosen track.
TEST_F(TracksListApp, ADoubleClickedRowShowsItsTrackOnTheMap) {
    m_controller->mainWindow()->show();
    if (!m_controller->isMapVisible()) {
        m_controller->perform(CommandId::ToggleMainNavi, 2);
    }
    ASSERT_TRUE(waitUntil([&] { return list().table()->isVisible(); }));
    MapPlaceController* place = m_controller->mapPlace();
    ASSERT_NE(place, nullptr);
    MapView* view = place->mapView();
    ASSERT_NE(view, nullptr);
    MyTimeline& timeline = m_controller->timelinesController().timeline_previewOrigin();
    timeline.deselectAll_redrawing();
    const std::shared_ptr<MyGpxTrack> track = validTrack();
    ASSERT_NE(track, nullptr);
    const std::vector<const std::vector<GeoCoordinate>*> paths = track->paths();
    ASSERT_FALSE(paths.empty() || paths.front()->empty());
    const MapPoint start = mapgeo::mapPointForCoordinate(paths.front()->front());
    const auto doubleClickRow = [&] {
        view->setCenterCoordinate({-33.9, 151.2}, false);
        ASSERT_FALSE(view->visibleMapRect().contains(start));
        const int row = list().model().rows().rowOfKey(track->key());
        ASSERT_GE(row, 0);
        // As the window system delivers it: press, release, the second press as a double click, release.
        QWidget* viewport = list().table()->viewport();
        const QPoint at = list().table()->visualRect(list().model().index(row, 0)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    };

    doubleClickRow();
    EXPECT_TRUE(waitUntil(
        [&] { return place->shownTrackKey() == track->key() && view->visibleMapRect().contains(start); }, 10000));
    EXPECT_EQ(lot().visibleTrackKey(), track->key());
    EXPECT_EQ(timeline.picSelection(), nullptr);   // both media hold their own locations, of another day

    m_controller->changeEditMode(EditMode::SingleItem);   // pins move only in a folder of single media
    MySinglePic* pic = items().front();
    timeline.selectThumb(pic);
    ASSERT_EQ(timeline.picSelection(), pic);
    MyLocationController& location = place->locationController();
    if (!location.isMovingPossible()) {
        location.toggleMoveControl();
    }
    ASSERT_TRUE(location.isMovingPossible());
    ASSERT_TRUE(pic->location().isBundleLocationEditable());
    doubleClickRow();
    EXPECT_TRUE(waitUntil([&] { return view->visibleMapRect().contains(start); }, 10000));
    EXPECT_EQ(timeline.picSelection(), pic);
    EXPECT_EQ(lot().gpxTrackForPic(*pic), track);
    EXPECT_EQ(place->shownTrackKey(), track->key());

    // Without moving, a medium the track placed becomes the selection, which the previews bar shows.
    location.toggleMoveControl();
    ASSERT_FALSE(location.isMovingPossible());
    placeByTrack(lot(), track, items());
    timeline.deselectAll_redrawing();
    doubleClickRow();
    const PreviewsBarController& bar = m_controller->previewsBar()->controller();
    EXPECT_TRUE(waitUntil(
        [&] {
            const MySinglePic* main = timeline.picSelection();
            return main && main->locAddedByTrackKey() == track->key() && !bar.tiles().empty() &&
                   bar.tiles()[0].pic == main;
        },
        10000));
    EXPECT_TRUE(waitUntil([&] { return view->visibleMapRect().contains(start); }, 10000));
}

// With the sidebar collapsed the table goes over the map in a panel under the map's top controls, without the
// sidebar's group row; minimised it is one row 37 points high naming the visible track; with the sidebar open again
// the table goes back into the tab.
TEST_F(TracksListApp, PanelOverTheMapWhileTheSidebarIsCollapsed) {
    m_controller->mainWindow()->show();
    if (!m_controller->isMapVisible()) {
        m_controller->perform(CommandId::ToggleMainNavi, 2);
    }
    MainSplitController& split = m_controller->mainWindowController()->splitController();
    split.collapseSidebar();
    ASSERT_TRUE(waitUntil([&] { return list().mapPanel() != nullptr && list().mapPanel()->isVisible(); }));
    TracksMapPanel* panel = list().mapPanel();
    EXPECT_EQ(list().table()->parentWidget(), panel);
    EXPECT_EQ(list().model().rowCount(), 2);
    const QWidget* map = panel->parentWidget();
    EXPECT_EQ(panel->x(), 10);
    EXPECT_GT(panel->y(), 30);
    EXPECT_LE(panel->width(), map->width() - 40);
    EXPECT_GE(panel->height(), 2 * list().table()->verticalHeader()->defaultSectionSize());

    list().toggleMinimizeUi();
    EXPECT_TRUE(panel->isMinimised());
    EXPECT_EQ(panel->height(), 37);
    EXPECT_FALSE(list().table()->isVisible());
    const std::shared_ptr<MyGpxTrack> visible = lot().trackForKey(lot().visibleTrackKey());
    EXPECT_EQ(panel->oneRowText()->text(),
              visible ? list().model().rows().summary(*visible, list().model().dateText(), false)
                      : platform::localized(QStringLiteral("trackNoActive")));
    // Showing a track from the menu names it in the row.
    const std::shared_ptr<MyGpxTrack> track = validTrack();
    list().perform(CommandId::SelectPicForTrack, QStringList{track->key()});
    EXPECT_EQ(panel->oneRowText()->text(), list().model().rows().summary(*track, list().model().dateText(), false));
    // A double click on the row brings the map back to the track from far away.
    MapView* view = m_controller->mapPlace()->mapView();
    ASSERT_NE(view, nullptr);
    const std::vector<const std::vector<GeoCoordinate>*> paths = track->paths();
    ASSERT_FALSE(paths.empty() || paths.front()->empty());
    const MapPoint start = mapgeo::mapPointForCoordinate(paths.front()->front());
    view->setCenterCoordinate({-33.9, 151.2}, false);
    ASSERT_FALSE(view->visibleMapRect().contains(start));
    QTest::mouseDClick(panel->oneRowText(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_TRUE(waitUntil([&] { return view->visibleMapRect().contains(start); }, 10000));
    list().toggleMinimizeUi();
    EXPECT_FALSE(panel->isMinimised());
    EXPECT_TRUE(list().table()->isVisible());

    split.uncollapseSidebar();
    EXPECT_EQ(list().table()->parentWidget(), list().page());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(list().model().rowCount(), 3);
}

// The panel's menu button acts on track rows: while the panel lists only the info row (every track listed is
// unlinked, show-all off) it is off, and it comes back with the tracks.
TEST_F(TracksListApp, ThePanelsMenuButtonIsOffWhileNoTrackRowShows) {
    m_controller->mainWindow()->show();
    if (!m_controller->isMapVisible()) {
        m_controller->perform(CommandId::ToggleMainNavi, 2);
    }
    m_controller->mainWindowController()->splitController().collapseSidebar();
    ASSERT_TRUE(waitUntil([&] { return list().mapPanel() != nullptr && list().mapPanel()->isVisible(); }));
    QStringList keys;
    for (const auto& [key, track] : lot().allTracks()) {
        keys.append(key);
    }
    QToolButton* button = list().mapPanel()->menuButton();
    const struct {
        const char* name;
        bool showAll;
        bool linked;
        int rows;
        bool enabled;
    } cases[] = {
        {"linked, show-all on", true, true, 2, true},
        {"unlinked, show-all on", true, false, 2, true},
        {"unlinked, show-all off", false, false, 1, false},
        {"linked again, show-all off", false, true, 2, true},
    };
    for (const auto& row : cases) {
        m_controller->userDefaults().setValue(QStringLiteral("lotShowAllTracks"), row.showAll ? 1 : 0);
        list().perform(row.linked ? CommandId::AddTrackLinks : CommandId::RemoveTrackLinks, keys);
        list().refreshUI();
        EXPECT_EQ(list().model().rowCount(), row.rows) << row.name;
        EXPECT_EQ(button->isEnabled(), row.enabled) << row.name;
    }
}

namespace {

// The tracks list's context menu as it pops up, and its item of a tag.
QMenu* shownTracksMenu(const LOTTableView& table) {
    for (QMenu* menu : table.findChildren<QMenu*>(QStringLiteral("tracksContextMenu"))) {
        if (menu->isVisible()) {
            return menu;
        }
    }
    return nullptr;
}

QAction* menuActionWithTag(const QMenu& menu, int tag) {
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && !action->menu() && action->data().toInt() == tag) {
            return action;
        }
    }
    return nullptr;
}

}   // namespace

// The commands act on the rows they are for. A start edit chosen on one row of a selection edits that row's start,
// also when the map shows another selected track (the edit moves both). Minimised over the map, the panel's menu acts
// on the visible track its one row shows, whatever the hidden table still selects.
TEST_F(TracksListApp, TrackCommandsActOnTheRowTheyAreFor) {
    m_controller->mainWindow()->show();
    const QString more =
        testing_support::copyRealFixture(QStringLiteral("gpx/gpxpy_cerknicko-jezero.gpx"), m_dir.path());
    ASSERT_FALSE(more.isEmpty());
    const std::shared_ptr<MyGpxTrack> shown = validTrack();
    ASSERT_NE(shown, nullptr);
    lot().processSingleImportedGpxs({more});
    ASSERT_TRUE(waitUntil([&] { return lot().allTracks().size() > 2 && !lot().isTrackParsing(); }, 30000));
    std::shared_ptr<MyGpxTrack> other;
    for (const auto& [key, track] : lot().allTracks()) {
        if (track->isValid() && track != shown && !other) {
            other = track;
        }
    }
    ASSERT_NE(other, nullptr);
    if (!m_controller->isMapVisible()) {
        m_controller->perform(CommandId::ToggleMainNavi, 2);
    }
    ASSERT_TRUE(waitUntil([&] { return list().table() && list().table()->isVisible(); }));
    list().refreshUI();
    LOTTableView& table = *list().table();
    list().changeVisibleGpxTrackTo(shown);
    list().selectTracksWithKeys({shown->key(), other->key()});

    const auto sendContextMenuTo = [&](const QString& key) {
        const int row = list().model().rows().rowOfKey(key);
        ASSERT_GE(row, 0);
        table.scrollTo(list().model().index(row, 0));
        const QPoint at = table.visualRect(list().model().index(row, 0)).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, table.viewport()->mapToGlobal(at));
        QApplication::sendEvent(table.viewport(), &click);
    };

    // Step 1: a right click on the other selected row, and the start edit of its menu.
    sendContextMenuTo(other->key());
    QMenu* menu = shownTracksMenu(table);
    ASSERT_NE(menu, nullptr);
    QAction* edit = menuActionWithTag(*menu, tracks_menu::kEditTime);
    ASSERT_NE(edit, nullptr);
    edit->trigger();
    menu->close();
    ASSERT_TRUE(list().isPickerSet());
    ASSERT_TRUE(list().model().timeEdit().has_value());
    EXPECT_EQ(list().model().timeEdit()->editedKey, other->key());
    EXPECT_EQ(list().model().timeEdit()->keys.size(), 2);
    ASSERT_NE(list().picker(), nullptr);
    ASSERT_TRUE(list().picker()->dateValue().has_value());
    EXPECT_NEAR(list().picker()->dateValue()->secondsSince1970(), other->startTime()->secondsSince1970(), 1.0);
    QTest::keyClick(list().picker(), Qt::Key_Escape);
    ASSERT_FALSE(list().isPickerSet());

    // Step 2: a right click on a row outside the selection; its show item makes it the visible track and leaves
    // the selected rows as they are.
    std::shared_ptr<MyGpxTrack> invalid;
    for (const auto& [key, track] : lot().allTracks()) {
        if (!track->isValid()) {
            invalid = track;
        }
    }
    ASSERT_NE(invalid, nullptr);
    list().selectTracksWithKeys({shown->key(), invalid->key()});
    sendContextMenuTo(other->key());
    menu = shownTracksMenu(table);
    ASSERT_NE(menu, nullptr);
    QAction* show = menuActionWithTag(*menu, tracks_menu::kShow);
    ASSERT_NE(show, nullptr);
    show->trigger();
    menu->close();
    EXPECT_EQ(lot().visibleTrackKey(), other->key());
    QStringList selected = list().selectedKeys();
    selected.sort();
    QStringList before{shown->key(), invalid->key()};
    before.sort();
    EXPECT_EQ(selected, before);

    // Step 3: minimised over the map with both tracks still selected, the panel's menu removes the visible track only.
    m_controller->mainWindowController()->splitController().collapseSidebar();
    ASSERT_TRUE(waitUntil([&] { return list().mapPanel() != nullptr && list().mapPanel()->isVisible(); }));
    TracksMapPanel& panel = *list().mapPanel();
    list().changeVisibleGpxTrackTo(shown);
    if (!panel.isMinimised()) {
        list().toggleMinimizeUi();
    }
    ASSERT_TRUE(panel.isMinimised());
    list().selectTracksWithKeys({shown->key(), other->key()});
    ASSERT_EQ(list().selectedKeys().size(), 2);
    // Its start edit edits the visible track alone, in a picker that takes the one row's place after its number.
    // Its show submenu lists every row with the media its track placed, the visible track checked.
    QTest::mousePress(panel.menuButton(), Qt::LeftButton);
    menu = shownTracksMenu(table);
    ASSERT_NE(menu, nullptr);
    QMenu* rowsMenu = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->menu() && action->data().toInt() == tracks_menu::kHighlightMenu) {
            rowsMenu = action->menu();
        }
    }
    ASSERT_NE(rowsMenu, nullptr);
    const QString shownTitle = QStringLiteral("%1  %2")
                                   .arg(list().model().rows().summary(*shown, list().model().dateText(), false))
                                   .arg(lot().usageCount(shown->key()));
    QStringList checkedTitles;
    for (QAction* action : rowsMenu->actions()) {
        if (action->isChecked()) {
            checkedTitles.append(action->text());
        }
    }
    EXPECT_EQ(checkedTitles, QStringList{shownTitle});
    EXPECT_EQ(rowsMenu->actions().size(), list().model().rows().tracks().size());
    edit = menuActionWithTag(*menu, tracks_menu::kEditTime);
    ASSERT_NE(edit, nullptr);
    edit->trigger();
    menu->close();
    ASSERT_NE(list().picker(), nullptr);
    EXPECT_EQ(list().model().timeEdit()->editedKey, shown->key());
    EXPECT_EQ(list().model().timeEdit()->keys.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return list().picker()->isVisible(); }));
    EXPECT_TRUE(panel.rect().contains(list().picker()->geometry())) << list().picker()->geometry().y();
    EXPECT_EQ(panel.oneRowText()->text(), list().model().rows().summary(*shown, list().model().dateText(), true));
    const QLabel& oneRow = *panel.oneRowText();
    const QString number = oneRow.text().section(QLatin1Char(' '), 0, 0);
    EXPECT_GT(list().picker()->mapTo(&panel, QPoint(0, 0)).x(),
              oneRow.mapTo(&panel, QPoint(oneRow.fontMetrics().horizontalAdvance(number), 0)).x());
    EXPECT_GT(list().picker()->mapTo(&panel, QPoint(list().picker()->width(), 0)).x(),
              oneRow.mapTo(&panel, QPoint(oneRow.sizeHint().width(), 0)).x());
    QTest::keyClick(list().picker(), Qt::Key_Escape);
    ASSERT_FALSE(list().isPickerSet());

    QTest::mousePress(panel.menuButton(), Qt::LeftButton);
    menu = shownTracksMenu(table);
    ASSERT_NE(menu, nullptr);
    QAction* remove = menuActionWithTag(*menu, tracks_menu::kRemove);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text(), platform::localized(QStringLiteral("trackDelete_s")));
    remove->trigger();
    menu->close();
    EXPECT_EQ(lot().trackForKey(shown->key()), nullptr);
    EXPECT_NE(lot().trackForKey(other->key()), nullptr);
}

// The panel over the map keeps its clicks while the map's rectangle selection takes the mouse everywhere else: a
// click on a row selects the row and starts no rectangle.
TEST_F(TracksListApp, ClicksOverThePanelReachItDuringARectangleSelection) {
    QWidget* window = m_controller->mainWindow();
    window->show();
    // The import opened the map beside the grid; the map alone leaves the panel the room for its rows.
    m_controller->perform(CommandId::ToggleMainNavi, 2);
    m_controller->mainWindowController()->splitController().collapseSidebar();
    ASSERT_TRUE(waitUntil([&] { return list().mapPanel() != nullptr && list().mapPanel()->isVisible(); }));
    m_controller->changeEditMode(EditMode::SingleItem);
    MapSelectionController& selection = m_controller->mapPlace()->selectionController();
    m_controller->perform(CommandId::SegmentedSelectionClicked, 1);
    ASSERT_TRUE(selection.isRectSelectionEnabled());
    LOTTableView* table = list().table();
    table->clearSelection();
    // The map alone is laid out on a later turn of the event loop: wait until the panel shows the second row.
    const auto rowCentre = [&] {
        return table->viewport()->mapTo(window, table->visualRect(list().model().index(1, 0)).center());
    };
    ASSERT_TRUE(waitUntil([&] {
        TracksMapPanel* panel = list().mapPanel();
        return QRect(panel->mapTo(window, QPoint(0, 0)), panel->size()).contains(rowCentre());
    }));
    const QPoint at = rowCentre();
    QWidget* hit = window->childAt(at);
    EXPECT_TRUE(hit == table->viewport() || table->isAncestorOf(hit)) << (hit ? hit->metaObject()->className() : "");
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(waitUntil([&] { return table->selectionModel()->isRowSelected(1); }));
    EXPECT_TRUE(selection.isRectSelectionEnabled());
    EXPECT_FALSE(selection.layer()->isAncestorOf(hit) || hit == selection.layer());
}

// A style whose scrollers overlay the content: they take no room of their own.
class OverlayScrollersStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        return hint == SH_ScrollBar_Transient ? 1 : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// A table cut to the map's free width carries a horizontal scroller under its rows; when the scroller style changes
// to overlay scrollers the panel is laid out again without that room, and back.
TEST_F(TracksListApp, AChangeOfScrollerStyleLaysThePanelOutAgain) {
    QWidget* window = m_controller->mainWindow();
    window->show();
    // The import opened the map beside the grid; the map alone leaves the panel the room for its rows.
    m_controller->perform(CommandId::ToggleMainNavi, 2);
    m_controller->mainWindowController()->splitController().collapseSidebar();
    ASSERT_TRUE(waitUntil([&] { return list().mapPanel() != nullptr && list().mapPanel()->isVisible(); }));
    TracksMapPanel* panel = list().mapPanel();
    LOTTableView* table = list().table();
    // The window cannot get narrower than its menus and sidebar need, so the table's text is made large instead,
    // until the table no longer fits beside the 40 points the panel leaves free; a change of the map's size lays the
    // panel out again.
    QFont large = table->font();
    large.setPointSize(large.pointSize() * 6);
    table->setFont(large);
    window->resize(window->width() + 40, window->height());
    ASSERT_TRUE(waitUntil([&] { return table->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn; }));
    const int withScroller = panel->height();
    const int extent = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    ASSERT_GT(extent, 0);

    OverlayScrollersStyle overlay;
    table->setStyle(&overlay);
    EXPECT_TRUE(waitUntil([&] { return panel->height() == withScroller - extent; })) << panel->height();
    table->setStyle(nullptr);
    EXPECT_TRUE(waitUntil([&] { return panel->height() == withScroller; })) << panel->height();
}

// The Map menu holds the media's link to the tracks as their context menu has it: titled for one item or several as
// the menu opens, filled anew (not added to) at every opening.
TEST_F(TracksListApp, TheMapMenuCarriesTheMediaLinkSubmenu) {
    QMenu* map = m_controller->mainWindow()->findChild<QMenu*>(QStringLiteral("mapMenu"));
    QMenu* link = m_controller->mainWindow()->findChild<QMenu*>(QStringLiteral("mediaTrackLinkMenu"));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(link, nullptr);
    MyTimeline& timeline = m_controller->timelinesController().timeline_previewOrigin();
    const std::vector<MySinglePic*> media = items();
    ASSERT_GE(media.size(), 2U);
    struct Case {
        const char* what;
        bool several;
        const char* titleKey;
    };
    for (const Case& c : {Case{"one item", false, "thumbCM_setTrackLinkState_single"},
                          Case{"two items", true, "thumbCM_setTrackLinkState_multi"}}) {
        SCOPED_TRACE(c.what);
        timeline.selectThumbRemovingMultiSelection_redrawing(media[0]);
        if (c.several) {
            timeline.selectThumbWithAddingToMultiSelection(media[1], true);
        }
        Q_EMIT map->aboutToShow();
        EXPECT_EQ(link->menuAction()->text(), platform::localized(QLatin1String(c.titleKey)));
        QMenu expected;
        list().fillMediaLinkMenu(expected);
        ASSERT_FALSE(expected.actions().isEmpty());
        for (int opening = 0; opening < 2; ++opening) {
            Q_EMIT link->aboutToShow();
            ASSERT_EQ(link->actions().size(), expected.actions().size());
            for (qsizetype i = 0; i < expected.actions().size(); ++i) {
                EXPECT_EQ(link->actions()[i]->text(), expected.actions()[i]->text());
                EXPECT_EQ(link->actions()[i]->isEnabled(), expected.actions()[i]->isEnabled());
            }
        }
    }
}

namespace {

// Answers the picture requests when the test says so.
class HeldSnapshotter : public MapSnapshotter {
public:
    void snapshot(const Options& options, std::function<void(std::optional<Snapshot>)> done) override {
        requests.push_back(options);
        pending.push_back(std::move(done));
    }
    void finish(size_t i, bool ok) {
        Snapshot shot;
        shot.image = QImage(500, 500, QImage::Format_ARGB32_Premultiplied);
        shot.image.fill(Qt::darkGreen);
        shot.pointForCoordinate = [](GeoCoordinate c) { return QPointF(250 + c.longitude, 250 - c.latitude); };
        pending[i](ok ? std::optional<Snapshot>(shot) : std::nullopt);
    }
    std::vector<Options> requests;
    std::vector<std::function<void(std::optional<Snapshot>)>> pending;
};

}   // namespace

// With the live preview on, the row under the pointer shows the map picture of its track beside it: busy while it is
// made, then the picture, stored in the track; a row that is no track hides it and ends the preview.
TEST_F(TracksListApp, LivePreviewShowsTheTrackPictureBesideItsRow) {
    m_controller->mainWindow()->show();
    if (!m_controller->isMapVisible()) {
        m_controller->perform(CommandId::ToggleMainNavi, 2);
    }
    ASSERT_TRUE(waitUntil([&] { return list().table()->isVisible(); }));
    HeldSnapshotter snapshotter;
    list().setSnapshotter(&snapshotter);
    std::vector<bool> states;
    platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kTrackLivePreviewStateChanged,
        [&](const platform::Notification& n) { states.push_back(n.userInfo.value(QStringLiteral("live")).toBool()); });
    const auto pointAt = [&](int row) {
        QCursor::setPos(
            list().table()->viewport()->mapToGlobal(list().table()->visualRect(list().model().index(row, 0)).center()));
        list().updateUnderCursorLivePreview();
    };
    const std::shared_ptr<MyGpxTrack> track = validTrack();
    pointAt(list().model().rows().rowOfKey(track->key()));
    ASSERT_NE(list().previewPopover(), nullptr);
    EXPECT_TRUE(list().previewPopover()->isVisible());
    EXPECT_TRUE(list().previewPopover()->isBusy());
    EXPECT_EQ(list().selectedKeys(), QStringList{track->key()});
    ASSERT_EQ(snapshotter.requests.size(), 1u);
    EXPECT_EQ(states, std::vector<bool>{true});
    // The cells' tool tips are parked while the picture shows, and come back after.
    const QModelIndex cell = list().model().index(list().model().rows().rowOfKey(track->key()), 0);
    EXPECT_FALSE(cell.data(Qt::ToolTipRole).isValid());
    snapshotter.finish(0, true);
    EXPECT_TRUE(list().previewPopover()->showsPicture());
    EXPECT_FALSE(TrackPreviews::previewData(*track, AppController::isDarkMode()).isEmpty());

    pointAt(0);   // the group row
    EXPECT_FALSE(list().previewPopover()->isVisible());
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_FALSE(cell.data(Qt::ToolTipRole).toString().isEmpty());
    list().disableUnderCursorLivePreview();
    list().setSnapshotter(nullptr);
}

// A dropped GPX file with points that have no valid position: the tracks are taken without them, and the user is told
// which file had how many.
TEST_F(TracksListApp, DroppedPointsWithoutPositionAreReported) {
    const QString crafted = m_dir.filePath(QStringLiteral("crafted.gpx"));
    {
        QFile file(crafted);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "<?xml version=\"1.0\"?><gpx version=\"1.1\"><trk><trkseg>"
            "<trkpt lat=\"45\" lon=\"14\"><time>2030-06-01T09:00:00Z</time></trkpt>"
            "<trkpt lat=\"NaN\" lon=\"14\"><time>2030-06-01T09:10:00Z</time></trkpt>"
            "<trkpt lon=\"14\"><time>2030-06-01T09:20:00Z</time></trkpt>"
            "<trkpt lat=\"46\" lon=\"14\"><time>2030-06-01T09:30:00Z</time></trkpt>"
            "</trkseg></trk></gpx>");
    }
    lot().processSingleImportedGpxs({crafted});
    ASSERT_TRUE(waitUntil([&] { return m_controller->openAlert() != nullptr; }, 30000));
    EXPECT_EQ(m_controller->openAlert()->text(), platform::localized(QStringLiteral("trackImport_droppedPoints")));
    EXPECT_TRUE(m_controller->openAlert()->informativeText().contains(QStringLiteral("crafted.gpx: 2 points")))
        << m_controller->openAlert()->informativeText().toStdString();
    EXPECT_EQ(lot().allTracks().size(), 3u);
    // The status bar has its own text back once the reading ended.
    EXPECT_FALSE(
        m_controller->mainWindow()->statusStrip()->statusText()->text().contains(QStringLiteral("GPS tracks")));
    m_controller->openAlert()->close();
}

namespace {

// The application with two folders, each with a copy of Apple.jpg; the first holds the real GPX file of one valid
// track, which the test links to the second folder too.
class TracksListAppOfTwoFolders : public testing::Test {
protected:
    void SetUp() override {
        HV_REQUIRE_REAL_FIXTURES(fixtures);
        platform::TimeZone::resetSystem();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("A")) && QDir(m_dir.path()).mkpath(QStringLiteral("B")));
        for (const char* name : {"jpeg/Apple.jpg", "gpx/gpxpy_around-visnjan-with-car.gpx"}) {
            ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), m_dir.filePath("A")).isEmpty()) << name;
        }
        ASSERT_TRUE(QFile::copy(m_dir.filePath("A/Apple.jpg"), m_dir.filePath("B/Apple2.jpg")));
        m_controller = std::make_unique<AppController>();
        m_controller->applicationDidFinishLaunching();
        m_controller->mainWindow()->resize(1300, 800);
        m_controller->mainWindow()->show();
        m_controller->openFolders({m_dir.filePath("A"), m_dir.filePath("B")});
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::vector<MySingleFolder*> open = m_controller->theDataSource().droppedFolders();
                return open.size() == 2 && open[0]->sfPics() == 1 && open[1]->sfPics() == 1 &&
                       m_controller->importBookkeeping().foldersLeftToImport() == 0 && m_controller->lotController() &&
                       lot().allTracks().size() == 1 && !m_controller->isAppBlocked();
            },
            30000));
        m_track = lot().allTracks().begin()->second;
        for (MySingleFolder* folder : m_controller->theDataSource().droppedFolders()) {
            (folder->sfFolderPath().endsWith(QLatin1String("/A")) ? m_a : m_b) = folder;
        }
        ASSERT_TRUE(m_a && m_b);
        // The track linked to B as the user does it: B shown, the track's link command.
        ASSERT_TRUE(m_controller->selectFoldersIfPossible({m_b}));
        ASSERT_TRUE(waitUntil([&] { return m_controller->selectedFolders() == std::vector<MySingleFolder*>{m_b}; }));
        list().refreshUI();   // every imported track is listed, linked to the shown folder or not
        ASSERT_GE(list().model().rows().rowOfKey(m_track->key()), 0);
        list().perform(CommandId::AddTrackLinks, QStringList{m_track->key()});
        ASSERT_TRUE(m_b->linkedTracksKeys() && m_b->linkedTracksKeys()->contains(m_track->key()));
        ASSERT_TRUE(m_a->linkedTracksKeys() && m_a->linkedTracksKeys()->contains(m_track->key()));
        if (!m_controller->isMapVisible()) {
            m_controller->perform(CommandId::ToggleMainNavi, 2);
        }
        ASSERT_TRUE(waitUntil([&] { return list().table()->isVisible(); }));
    }

    LOTController& lot() { return *m_controller->lotController(); }
    TracksListController& list() { return *m_controller->tracksList(); }
    bool showsOnly(const std::vector<MySingleFolder*>& folders) {
        return waitUntil([&] { return m_controller->selectedFolders() == folders; });
    }
    // Double-clicks the track's row as the window system delivers it, with the modifiers held throughout.
    void doubleClickTrackRow(Qt::KeyboardModifiers modifiers) {
        list().refreshUI();
        const int row = list().model().rows().rowOfKey(m_track->key());
        ASSERT_GE(row, 0);
        QWidget* viewport = list().table()->viewport();
        const QPoint at = list().table()->visualRect(list().model().index(row, 0)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, modifiers, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, modifiers, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, at);
    }

    testing_support::ScopedEnv m_zone{"TZ", "UTC"};
    ShellEnvironment m_environment;
    QTemporaryDir m_dir;
    std::unique_ptr<AppController> m_controller;
    std::shared_ptr<MyGpxTrack> m_track;
    MySingleFolder* m_a = nullptr;
    MySingleFolder* m_b = nullptr;
};

}   // namespace

// The menu items that select the track's medium act as a double click on its row does: held with Alt, the folders of
// the track's media are shown together.
TEST_F(TracksListAppOfTwoFolders, TheSelectMediumItemWithAltShowsTheTracksFolders) {
    ASSERT_TRUE(m_controller->selectFoldersIfPossible({m_a}));
    ASSERT_TRUE(showsOnly({m_a}));
    list().refreshUI();
    list().changeVisibleGpxTrackTo(m_track);
    const int row = list().model().rows().rowOfKey(m_track->key());
    ASSERT_GE(row, 0);
    const sidebar::MenuModel menu = list().contextMenuModel(row);
    const sidebar::MenuItemModel* withFolders = menu.itemWithTag(tracks_menu::kSelectMediumWithFolders);
    ASSERT_NE(withFolders, nullptr);
    QWindow* window = m_controller->mainWindow()->windowHandle();
    QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
    list().perform(withFolders->command, withFolders->represented);
    QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_TRUE(showsOnly({m_a, m_b}));
}

// Alt with a double click on a track's row shows the folders of the track's media together; a plain double click
// leaves the folder selection alone and ends the status text shown for a moment. A folder that cannot go with the
// others is left out, said in the open folders window, and the moment's text stays.
TEST_F(TracksListAppOfTwoFolders, AltDoubleClickShowsTheTracksFolders) {
    StatusTexts& status = m_controller->statusTexts();
    const QString moment = QStringLiteral("a text for a moment");

    ASSERT_TRUE(m_controller->selectFoldersIfPossible({m_a}));
    ASSERT_TRUE(showsOnly({m_a}));
    status.showTempStatusObject(moment, 60000);
    ASSERT_EQ(status.tempStatusObject(), moment);
    doubleClickTrackRow(Qt::NoModifier);
    EXPECT_TRUE(showsOnly({m_a}));
    EXPECT_EQ(status.tempStatusObject(), QString());

    status.showTempStatusObject(moment, 60000);
    doubleClickTrackRow(Qt::AltModifier);
    EXPECT_TRUE(showsOnly({m_a, m_b}));
    EXPECT_EQ(status.tempStatusObject(), QString());

    // B in the mode of single media cannot be shown together with A.
    ASSERT_TRUE(m_controller->selectFoldersIfPossible({m_b}));
    ASSERT_TRUE(showsOnly({m_b}));
    m_controller->changeEditMode(EditMode::SingleItem, m_b);
    ASSERT_EQ(m_b->sfEditMode(), EditMode::SingleItem);
    ASSERT_TRUE(m_controller->selectFoldersIfPossible({m_a}));
    ASSERT_TRUE(showsOnly({m_a}));
    FolderSelectionControl& control = *m_controller->folderSelectionControl();
    control.showFolderSelectionWindow();
    ASSERT_TRUE(control.isFoldersWindowOpen());
    status.showTempStatusObject(moment, 60000);
    doubleClickTrackRow(Qt::AltModifier);
    EXPECT_TRUE(showsOnly({m_a}));
    EXPECT_EQ(status.tempStatusObject(), moment);
    const QString leftOut = platform::localized(QStringLiteral("tempStatusMessage_folderMultiSelectionRequirements"));
    EXPECT_TRUE(waitUntil([&] { return control.foldersWindow()->tooltipLabel()->text().contains(leftOut.left(20)); }));
    control.closeFoldersWindow();
}
