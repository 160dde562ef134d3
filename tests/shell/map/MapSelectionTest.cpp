// Selecting on the map in the running application over copies of real camera files: clicks on pins with Shift and
// Ctrl, the arrow keys, a rectangle dragged with the mouse, the radius around the main pin, "select all" and the keys
// that arm the rectangle, each read back from the timeline's selection and the status line.

#include "shell/AppController.h"
#include "shell/AppLateLoading.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MapSelectionController.h"
#include "shell/map/MyLocationController.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/toolbar/MainToolbarController.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/toolbar/ToolbarModel.h"
#include "shell/window/status/StatusStrip.h"
#include "shell/window/Appearance.h"
#include "shell/menus/MainMenus.h"
#include "shell/state/AppStateTray.h"
#include "shell/tracks/TracksListController.h"
#include "shell/tracks/LOTTableView.h"
#include "shell/tracks/TracksMapPanel.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/MySidebarController.h"
#include "previews/PreviewsBarController.h"
#include "state/MyAppStateTrayController.h"
#include "commands/CommandId.h"

#include "folders/MyDroppedFolders.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"
#include "folders/MySingleFolder.h"
#include "shell/map/widget/MapRadiusPanel.h"
#include "shell/map/widget/MapSelectionLayer.h"
#include "shell/map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemChangeStates.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/drawing/TimelineColors.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidgetAction>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace shell_testing;

namespace {

void selTestMouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

void selTestClick(QWidget& widget, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    selTestMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    selTestMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
}

void selTestKey(QWidget& widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(&widget, &event);
}

}   // namespace

class MapSelectionShell : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<QString> fixtures = testing_support::realFixturesDir();
        if (!fixtures) {
            GTEST_SKIP() << "the real fixtures are not here";
        }
        platform::UserDefaults::standard().setValue(QStringLiteral("locationAutoCam"), QVariant::fromValue<qint64>(-1));
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : fixtureFiles()) {
            ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), m_dir.path()).isEmpty()) << name;
        }
        m_controller = std::make_unique<AppController>();
        AppController& controller = *m_controller;
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1400, 900);
        controller.openFolders({m_dir.path()});
        ASSERT_TRUE(waitUntil(
            [&] { return controller.timelinesController().source_full().size() == fixtureFiles().size(); }, 60000));
        controller.selectFolder(controller.theDataSource().droppedFolders().front(), false);
        ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() != nullptr; }));
        controller.changeEditMode(EditMode::SingleItem);
        for (MySinglePic* pic : timeline().source_filtered()) {
            m_items[pic->spName()] = pic;
        }
        ASSERT_TRUE(waitUntil([&] {
            const std::vector<const char*> names = locatedNames();
            return std::all_of(names.begin(), names.end(),
                               [&](const char* name) { return item(name)->location().hasBundleLocation(); });
        }));
        timeline().selectThumbRemovingMultiSelection_redrawing(item("Google.jpg"));
        controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap,
                                                                      MainNavigator::Source::Control);
        ASSERT_TRUE(
            waitUntil([&] { return place().mapView() && place().mapView()->isVisible() && place().isMapActive(); }));
        ASSERT_TRUE(waitUntil(
            [&] {
                return view().pins().size() == locatedNames().size() && view().width() >= 600 && view().height() >= 400;
            },
            10000));
        // The map's check for values the import left out may load them under a block of the application, which keeps
        // the map and its selection modes off until it ends: the tests start once nothing is left to load.
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::vector<MySinglePic*>& shown = timeline().source_filtered();
                return std::none_of(
                           shown.begin(), shown.end(),
                           [](const MySinglePic* pic) { return pic->changeStates().isDataMissingAndCanBeLoaded(); }) &&
                       !m_controller->lateLoading().isRunning() && !m_controller->isAppBlocked() &&
                       place().locationController().isEnabled();
            },
            60000));
        // Western Europe, all three pins well apart on screen.
        view().setRegion({{47.0, 4.0}, 22.0, 30.0}, false);
    }

    // Three located photos (Spain 2006, Sheffield 2016, Madrid 2023) and one without a location (2003).
    virtual std::vector<const char*> fixtureFiles() const {
        return {"jpeg/Ricoh2.jpg", "jpeg/Apple.jpg", "jpeg/Google.jpg", "jpeg/Canon.jpg"};
    }
    virtual std::vector<const char*> locatedNames() const { return {"Ricoh2.jpg", "Apple.jpg", "Google.jpg"}; }

    MyTimeline& timeline() { return m_controller->timelinesController().timeline_previewOrigin(); }
    MapPlaceController& place() { return *m_controller->mapPlace(); }
    MapView& view() { return *place().mapView(); }
    MapSelectionController& selection() { return place().selectionController(); }
    MySinglePic* item(const char* name) { return m_items.at(QLatin1String(name)); }
    QPointF headOf(const char* name) {
        const MapPin* pin = place().locationController().pinFor(*item(name));
        const auto d = std::find_if(view().pins().begin(), view().pins().end(),
                                    [&](const MapPinDrawing& p) { return p.id == pin->id(); });
        return d->frameIn(view().projection()).topLeft() + QPointF(8.5, 7.5);
    }
    QPointF tipOf(const char* name) {
        return view().pointFor(place().locationController().pinFor(*item(name))->coordinate());
    }
    // The selection as names: the main item first, then the others in name order.
    std::vector<std::string> selectionNames() {
        std::vector<std::string> names;
        MySinglePic* main = timeline().picSelection();
        if (main) {
            names.push_back(main->spName().toStdString());
        }
        std::vector<std::string> others;
        for (MySinglePic* pic : timeline().multiSelectionNEW()) {
            if (pic != main) {
                others.push_back(pic->spName().toStdString());
            }
        }
        std::sort(others.begin(), others.end());
        names.insert(names.end(), others.begin(), others.end());
        return names;
    }
    QString statusText() { return m_controller->mainWindow()->statusStrip()->statusText()->text(); }

    ShellEnvironment m_environment;
    QTemporaryDir m_dir;
    std::unique_ptr<AppController> m_controller;
    std::map<QString, MySinglePic*> m_items;
};

TEST_F(MapSelectionShell, ClicksShiftClicksAndCtrlClicksOnPinsSelectAsTheTimelinesDo) {
    using Names = std::vector<std::string>;
    struct Step {
        const char* what;
        const char* pin;   // none: a click on the empty map
        Qt::KeyboardModifiers modifiers;
        Names selection;   // main item first
    };
    const Step steps[] = {
        {"a plain click makes the item the main one", "Apple.jpg", Qt::NoModifier, {"Apple.jpg"}},
        {"Shift extends from the main item over the located items between",
         "Google.jpg",
         Qt::ShiftModifier,
         {"Google.jpg", "Apple.jpg"}},
        {"Ctrl on a selected pin takes its item out", "Apple.jpg", Qt::ControlModifier, {"Google.jpg"}},
        {"Ctrl on an unselected pin adds its item", "Ricoh2.jpg", Qt::ControlModifier, {"Ricoh2.jpg", "Google.jpg"}},
        {"a plain click on the main pin changes nothing", "Ricoh2.jpg", Qt::NoModifier, {"Ricoh2.jpg", "Google.jpg"}},
        {"Ctrl on the main pin hands the main role to its selected neighbour",
         "Ricoh2.jpg",
         Qt::ControlModifier,
         {"Google.jpg"}},
        {"a click beside the pins changes nothing", nullptr, Qt::NoModifier, {"Google.jpg"}},
    };
    for (const Step& step : steps) {
        const QPointF at = step.pin ? headOf(step.pin) : view().pointFor({30.0, -30.0});
        selTestClick(view(), at, step.modifiers);
        EXPECT_EQ(selectionNames(), step.selection) << step.what;
        ASSERT_TRUE(waitUntil([&] {
            const MapPin* main = place().locationController().pinFor(*timeline().picSelection());
            return main && main->isMainSelection;
        })) << step.what;
    }
    // The status line counts the selected pins of the folder's three.
    selTestClick(view(), headOf("Ricoh2.jpg"), Qt::ShiftModifier);
    EXPECT_EQ(selectionNames(), (Names{"Ricoh2.jpg", "Apple.jpg", "Google.jpg"}));
    EXPECT_EQ(statusText(), QStringLiteral("3 of 3 locations selected"));
    // A plain click on a selected pin keeps the multi-selection and makes its item the main one.
    selTestClick(view(), headOf("Apple.jpg"));
    EXPECT_EQ(selectionNames(), (Names{"Apple.jpg", "Google.jpg", "Ricoh2.jpg"}));
    EXPECT_EQ(statusText(), QStringLiteral("3 of 3 locations selected"));
    // One pin selected: the map has nothing to say, the status line shows the folders' summary again.
    timeline().selectThumbRemovingMultiSelection_redrawing(item("Google.jpg"));
    EXPECT_TRUE(waitUntil([&] { return !statusText().contains(QStringLiteral("selected")); }))
        << statusText().toStdString();
}

TEST_F(MapSelectionShell, ArrowKeysWalkTheLocatedItemsInDateOrder) {
    timeline().selectThumbRemovingMultiSelection_redrawing(item("Ricoh2.jpg"));
    struct Step {
        int key;
        const char* main;
    };
    // Canon.jpg (no location, before Ricoh2.jpg) is skipped; no wrapping at either end; Up and Down act as Left and Right.
    const Step steps[] = {{Qt::Key_Left, "Ricoh2.jpg"},
                          {Qt::Key_Right, "Apple.jpg"},
                          {Qt::Key_Down, "Google.jpg"},
                          {Qt::Key_Right, "Google.jpg"},
                          {Qt::Key_Up, "Apple.jpg"}};
    for (const Step& step : steps) {
        selTestKey(view(), QEvent::KeyPress, step.key);
        ASSERT_NE(timeline().picSelection(), nullptr);
        EXPECT_EQ(timeline().picSelection()->spName().toStdString(), step.main) << step.key;
    }
    // With the setting, the arrow keys move the map instead.
    m_controller->perform(CommandId::ChangeCursorKeysNavigateInsteadOfSelectState, 1);
    const GeoCoordinate centre = view().centerCoordinate();
    selTestKey(view(), QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(timeline().picSelection(), item("Apple.jpg"));
    ASSERT_TRUE(waitUntil([&] { return view().centerCoordinate().longitude > centre.longitude + 1.0; }));
    m_controller->perform(CommandId::ChangeCursorKeysNavigateInsteadOfSelectState, 0);
}

// While the map is the active view, the menu's jump to a marker is offered only for an item the map's arrow keys
// reach: a marked item without a location is not.
TEST_F(MapSelectionShell, JumpMarkersAreOfferedForTheItemsTheMapWalks) {
    m_controller->markPhotoWithTag(item("Canon.jpg"), 3);
    m_controller->markPhotoWithTag(item("Apple.jpg"), 4);
    const auto canShow = [&](qint64 n) {
        MenuItemInfo info;
        info.action = QStringLiteral("showMarkedPhoto:");
        info.tag = n;
        return m_controller->validateMenuItem(info).enabled;
    };
    ASSERT_TRUE(place().isMapActive());
    EXPECT_FALSE(canShow(3));
    EXPECT_TRUE(canShow(4));
}

TEST_F(MapSelectionShell, ARectangleDraggedOverPinsSelectsThemAndShiftAddsToTheSelection) {
    MapSelectionController& select = selection();
    ASSERT_TRUE(m_controller->validateMenuItem({QStringLiteral("segmentedSelectionClicked:"), 1}).enabled);
    m_controller->perform(CommandId::SegmentedSelectionClicked, 1);
    ASSERT_TRUE(select.isRectSelectionEnabled());
    MapSelectionLayer& layer = *select.layer();
    ASSERT_TRUE(layer.isVisible());

    // Around Sheffield and Madrid, from the north-east corner to the south-west one, released beside Madrid: Apple
    // and Google (and the Ricoh's place when it lies inside), Google the main item.
    const QPointF apple = tipOf("Apple.jpg");
    const QPointF google = tipOf("Google.jpg");
    const QPointF from(std::max(apple.x(), google.x()) + 40, std::min(apple.y(), google.y()) - 40);
    const QPointF to(std::min(apple.x(), google.x()) - 40, std::max(apple.y(), google.y()) + 20);
    selTestMouse(layer, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    selTestMouse(layer, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, Qt::NoModifier);
    selTestMouse(layer, QEvent::MouseMove, to, Qt::LeftButton, Qt::NoModifier);
    // During the drag the pins and the status change, the timeline's selection waits for the release.
    EXPECT_TRUE(place().locationController().pinFor(*item("Apple.jpg"))->isMultiSelected);
    EXPECT_EQ(timeline().picSelection(), nullptr);
    // The rectangle lies under the pins: the head of a pin inside it shows the pin's own colours, unveiled.
    EXPECT_EQ(view().selectionShape(), layer.selectionRect());
    {
        const uint64_t id = place().locationController().pinFor(*item("Apple.jpg"))->id();
        const auto drawn = std::find_if(view().pins().begin(), view().pins().end(),
                                        [id](const MapPinDrawing& p) { return p.id == id; });
        ASSERT_NE(drawn, view().pins().end());
        const QPoint head = headOf("Apple.jpg").toPoint();
        const QPoint inImage = head - drawn->frameIn(view().projection()).topLeft().toPoint();
        const QImage shown = view().grab().toImage();
        ASSERT_TRUE(QRectF(from, to).normalized().contains(head));
        EXPECT_EQ(shown.pixelColor(head), drawn->image.pixelColor(inImage));
    }
    const QString shot =
        QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-map-selection.png"));
    ASSERT_TRUE(view().grab().save(shot));
    EXPECT_GT(QFileInfo(shot).size(), 0);
    selTestMouse(layer, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::NoModifier);

    const bool ricohInside = QRectF(from, to).normalized().contains(tipOf("Ricoh2.jpg"));
    std::vector<std::string> expected{"Google.jpg", "Apple.jpg"};
    if (ricohInside) {
        expected.push_back("Ricoh2.jpg");
    }
    EXPECT_EQ(selectionNames(), expected);
    // From the selection control the mode lasts one drag.
    EXPECT_FALSE(select.isRectSelectionEnabled());
    EXPECT_FALSE(layer.isVisible());

    // Shift: a rectangle around Ricoh2 alone adds it, the main item stays.
    timeline().selectThumbRemovingMultiSelection_redrawing(item("Apple.jpg"));
    m_controller->perform(CommandId::SegmentedSelectionClicked, 1);
    const QPointF r = tipOf("Ricoh2.jpg");
    selTestMouse(layer, QEvent::MouseButtonPress, r + QPointF(-15, -15), Qt::LeftButton, Qt::ShiftModifier);
    selTestMouse(layer, QEvent::MouseMove, r + QPointF(15, 15), Qt::LeftButton, Qt::ShiftModifier);
    selTestMouse(layer, QEvent::MouseButtonRelease, r + QPointF(15, 15), Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(selectionNames(), (std::vector<std::string>{"Apple.jpg", "Ricoh2.jpg"}));

    // Meta and Alt held arm the rectangle; it stays on after a drag and ends when they are let go.
    view().setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &view(); }));
    selTestKey(view(), QEvent::KeyPress, Qt::Key_Meta, Qt::NoModifier);
    selTestKey(view(), QEvent::KeyPress, Qt::Key_Alt, Qt::MetaModifier);
    ASSERT_TRUE(select.isRectSelectionEnabled());
    EXPECT_TRUE(select.wasRectSelectionEnabledHere());
    selTestMouse(layer, QEvent::MouseButtonPress, r + QPointF(-15, -15), Qt::LeftButton,
                 Qt::MetaModifier | Qt::AltModifier);
    selTestMouse(layer, QEvent::MouseMove, r + QPointF(15, 15), Qt::LeftButton, Qt::MetaModifier | Qt::AltModifier);
    selTestMouse(layer, QEvent::MouseButtonRelease, r + QPointF(15, 15), Qt::NoButton,
                 Qt::MetaModifier | Qt::AltModifier);
    EXPECT_EQ(selectionNames(), (std::vector<std::string>{"Ricoh2.jpg"}));
    EXPECT_TRUE(select.isRectSelectionEnabled());
    selTestKey(view(), QEvent::KeyRelease, Qt::Key_Alt, Qt::MetaModifier | Qt::AltModifier);
    EXPECT_FALSE(select.isRectSelectionEnabled());
}

// Beside a split grid, a place the search bar's place search shows makes the map the view that takes the focus back
// when the search closes (the search opened from elsewhere).
TEST_F(MapSelectionShell, ClosingTheSearchAfterItShowedAPlaceGivesTheFocusToTheMap) {
    m_controller->perform(CommandId::ToggleSplits, MainNavigation::kSplitGridMap);
    ASSERT_TRUE(waitUntil(
        [&] {
            return m_controller->mainWindowController()->navigationViews().splitType() == SplitType::GridAndMap &&
                   view().isVisible() && place().isMapActive();
        },
        10000));
    m_controller->mainWindow()->activateWindow();
    platform::UserDefaults::standard().setValue(QStringLiteral("searchCategory"), 2);
    m_controller->perform(CommandId::OpenSearch);
    MySearchBox& box = *m_controller->sidebarController()->searchBox();
    ASSERT_TRUE(waitUntil([&] { return m_controller->mainWindow()->focusWidget() == box.field(); }));
    box.field()->setText(QStringLiteral("48.1, 11.5"));
    Q_EMIT box.textEdited(box.field()->text());
    Q_EMIT box.returnPressed();
    ASSERT_TRUE(place().locationController().searchResultCoordinate().has_value());
    EXPECT_EQ(m_controller->mainWindow()->focusWidget(), box.field());   // typing goes on
    ASSERT_TRUE(m_controller->closeSearch());
    EXPECT_TRUE(waitUntil([&] { return m_controller->mainWindow()->focusWidget() == &view(); }));
}

// Beside a grid split with the map the selection follows the rectangle while it is dragged, not only at the release:
// the grid shows the pins taken as they are taken; a pin left again leaves the selection during the same drag.
TEST_F(MapSelectionShell, ASplitGridFollowsTheRectangleWhileItIsDragged) {
    m_controller->perform(CommandId::ToggleSplits, MainNavigation::kSplitGridMap);
    ASSERT_TRUE(waitUntil(
        [&] {
            return m_controller->mainWindowController()->navigationViews().splitType() == SplitType::GridAndMap &&
                   view().isVisible() && place().isMapActive() && view().width() >= 300;
        },
        10000));
    view().setRegion({{47.0, 4.0}, 22.0, 30.0}, false);
    ASSERT_TRUE(waitUntil([&] { return view().pins().size() == 3; }));
    timeline().selectThumbRemovingMultiSelection_redrawing(item("Canon.jpg"));
    MapSelectionController& select = selection();
    m_controller->perform(CommandId::SegmentedSelectionClicked, 1);
    ASSERT_TRUE(select.isRectSelectionEnabled());
    MapSelectionLayer& layer = *select.layer();

    // A rectangle first around Apple alone, then grown over Google, then shrunk back to Apple.
    const QPointF apple = tipOf("Apple.jpg");
    const QPointF google = tipOf("Google.jpg");
    ASSERT_FALSE(QRectF(apple - QPointF(20, 20), apple + QPointF(20, 20)).contains(google));
    // From the north-east of Apple (Sheffield) towards the south-west, where Google (Madrid) lies.
    ASSERT_LT(google.x(), apple.x());
    ASSERT_GT(google.y(), apple.y());
    const QPointF from = apple + QPointF(20, -20);
    const QPointF aroundApple = apple + QPointF(-20, 20);
    const QPointF around = google + QPointF(-20, 20);
    std::vector<std::string> both{"Apple.jpg", "Google.jpg"};
    if (QRectF(from, around).normalized().contains(tipOf("Ricoh2.jpg"))) {
        both.push_back("Ricoh2.jpg");
    }
    selTestMouse(layer, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
    const auto dragTo = [&](QPointF to) { selTestMouse(layer, QEvent::MouseMove, to, Qt::LeftButton, Qt::NoModifier); };
    const auto selectedNow = [&] {
        std::vector<std::string> names;
        for (MySinglePic* pic : timeline().multiSelectionNEW()) {
            names.push_back(pic->spName().toStdString());
        }
        if (MySinglePic* main = timeline().picSelection(); main && !timeline().multiSelectionNEW().contains(main)) {
            names.push_back(main->spName().toStdString());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    struct Step {
        const char* what;
        QPointF to;
        std::vector<std::string> selected;
    };
    const Step steps[] = {
        {"around Apple", aroundApple, {"Apple.jpg"}},
        {"over Google too", around, both},
        {"back to Apple", aroundApple, {"Apple.jpg"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        dragTo(step.to);
        EXPECT_EQ(selectedNow(), step.selected);
    }
    selTestMouse(layer, QEvent::MouseButtonRelease, aroundApple, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(selectionNames(), (std::vector<std::string>{"Apple.jpg"}));
}

// Beside a split grid a rectangle's drag changes the selection unannounced from its start to its release: the
// previews bar keeps the items it showed until the release, whether the drag starts anew or takes the main item's
// mark away with Ctrl; the release's selection is then announced.
TEST_F(MapSelectionShell, ThePreviewsBarKeepsItsItemsWhileARectangleIsDraggedBesideASplitGrid) {
    m_controller->perform(CommandId::ToggleSplits, MainNavigation::kSplitGridMap);
    ASSERT_TRUE(waitUntil(
        [&] {
            return m_controller->mainWindowController()->navigationViews().splitType() == SplitType::GridAndMap &&
                   view().isVisible() && place().isMapActive() && view().width() >= 300;
        },
        10000));
    view().setRegion({{47.0, 4.0}, 22.0, 30.0}, false);
    ASSERT_TRUE(waitUntil([&] { return view().pins().size() == 3; }));
    ASSERT_NE(m_controller->previewsBar(), nullptr);
    PreviewsBarController& bar = m_controller->previewsBar()->controller();
    MapSelectionController& select = selection();
    struct Case {
        const char* what;
        const char* main;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> released;
    };
    const Case cases[] = {
        {"a new selection", "Canon.jpg", Qt::NoModifier, {"Apple.jpg"}},
        {"Ctrl over the main item's pin", "Apple.jpg", Qt::ControlModifier, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timeline().selectThumbRemovingMultiSelection_redrawing(item(c.main));
        m_controller->timelinesController().postSelectionChanged();
        const std::vector<MySinglePic*> shown = bar.picsInPreview();
        ASSERT_TRUE(std::find(shown.begin(), shown.end(), item(c.main)) != shown.end());
        m_controller->perform(CommandId::SegmentedSelectionClicked, 1);
        ASSERT_TRUE(select.isRectSelectionEnabled());
        MapSelectionLayer& layer = *select.layer();
        const QPointF apple = tipOf("Apple.jpg");
        selTestMouse(layer, QEvent::MouseButtonPress, apple + QPointF(20, -20), Qt::LeftButton, c.modifiers);
        for (const QPointF to : {apple + QPointF(10, -10), apple + QPointF(-20, 20)}) {
            selTestMouse(layer, QEvent::MouseMove, to, Qt::LeftButton, c.modifiers);
            EXPECT_EQ(bar.picsInPreview(), shown);
        }
        selTestMouse(layer, QEvent::MouseButtonRelease, apple + QPointF(-20, 20), Qt::NoButton, c.modifiers);
        EXPECT_EQ(selectionNames(), c.released);
        if (!c.released.empty()) {
            const std::vector<MySinglePic*> after = bar.picsInPreview();
            EXPECT_TRUE(std::find(after.begin(), after.end(), item(c.released.front().c_str())) != after.end());
        }
    }
}

// The same folder with a GPS track: with the sidebar collapsed the tracks list shows in a panel over the map.
class MapSelectionWithTrackShell : public MapSelectionShell {
protected:
    void SetUp() override {
        if (testing_support::realFixturesDir()) {
            ASSERT_FALSE(
                testing_support::copyRealFixture(QStringLiteral("gpx/gpxpy_cerknicko-jezero.gpx"), m_dir.path())
                    .isEmpty());
        }
        MapSelectionShell::SetUp();
    }
};

// The radius selection's panel shows in front of the tracks panel over the map, and stays there whatever places the
// tracks panel again: the radius switched on (it selects), the slider moved, the tracks list refreshed, a new map
// size.
TEST_F(MapSelectionWithTrackShell, TheRadiusPanelStaysInFrontOfTheTracksPanelOverTheMap) {
    m_controller->mainWindowController()->splitController().collapseSidebar();
    TracksListController* tracks = m_controller->tracksList();
    ASSERT_NE(tracks, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tracks->mapPanel() != nullptr && tracks->mapPanel()->isVisible(); }));
    MapSelectionController& select = selection();
    const auto radiusInFront = [&] {
        const QObjectList& order = view().children();
        return select.radiusPanel()->isVisible() &&
               order.indexOf(select.radiusPanel()) > order.indexOf(tracks->mapPanel());
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"switched on", [&] { m_controller->perform(CommandId::SegmentedSelectionClicked, 0); }},
        {"the slider moved",
         [&] { select.radiusPanel()->slider()->setValue(select.radiusPanel()->slider()->maximum()); }},
        {"the tracks list refreshed", [&] { tracks->repositionUI(); }},
        {"a new map size",
         [&] {
             const QSize before = view().size();
             m_controller->mainWindow()->resize(1100, 640);
             ASSERT_TRUE(waitUntil([&] { return view().size() != before; }));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        ASSERT_TRUE(select.isRadiusSelectionEnabled());
        QCoreApplication::processEvents();
        EXPECT_TRUE(radiusInFront());
    }
}

// The same folder with several GPS tracks, more than the tracks panel over the map has room for.
class MapSelectionWithTracksShell : public MapSelectionShell {
protected:
    void SetUp() override {
        if (testing_support::realFixturesDir()) {
            for (const char* name :
                 {"gpx/gpxpy_cerknicko-jezero.gpx", "gpx/gpxpy_around-visnjan-with-car.gpx", "gpx/Geotag.gpx"}) {
                ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), m_dir.path()).isEmpty()) << name;
            }
        }
        MapSelectionShell::SetUp();
    }
};

// The radius panel's room comes off the tracks panel's share of the map: twice its height and a gap of ten points
// leave the free height, of which the panel had half.
TEST_F(MapSelectionWithTracksShell, TheTracksPanelGivesRoomToTheRadiusPanel) {
    m_controller->mainWindowController()->splitController().collapseSidebar();
    TracksListController* tracks = m_controller->tracksList();
    ASSERT_NE(tracks, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tracks->mapPanel() != nullptr && tracks->mapPanel()->isVisible(); }));
    TracksMapPanel* panel = tracks->mapPanel();
    // A map about 480 points high: half of it is less than all the rows need, and more than three rows less the room.
    QWidget& window = *m_controller->mainWindow();
    window.resize(window.width(), window.height() + 480 - view().height());
    ASSERT_TRUE(waitUntil([&] { return std::abs(view().height() - 480) <= 20; })) << view().height();
    tracks->repositionUI();
    const QAbstractScrollArea* table = tracks->table();
    ASSERT_TRUE(waitUntil([&] { return table->verticalScrollBar()->maximum() > 0; }));   // the rows scroll
    const int height = panel->height();
    MapSelectionController& select = selection();
    m_controller->perform(CommandId::SegmentedSelectionClicked, 0);
    ASSERT_TRUE(select.isRadiusSelectionEnabled());
    ASSERT_TRUE(waitUntil([&] { return select.radiusPanel()->isVisible() && panel->height() != height; }));
    EXPECT_EQ(panel->height(), height - (select.radiusPanel()->height() + 5));
}

// Escape reaching the application while the map shows ends its rectangle selection, then its radius selection, one
// per press, and leaves the selection as it was.
TEST_F(MapSelectionShell, EscapeEndsTheMapsSelectionModes) {
    MapSelectionController& select = selection();
    m_controller->perform(CommandId::SegmentedSelectionClicked, 1);
    ASSERT_TRUE(select.isRectSelectionEnabled());
    m_controller->perform(CommandId::CancelOperation, 0);
    EXPECT_FALSE(select.isRectSelectionEnabled());
    EXPECT_EQ(selectionNames(), (std::vector<std::string>{"Google.jpg"}));
    m_controller->perform(CommandId::SegmentedSelectionClicked, 0);
    ASSERT_TRUE(select.isRadiusSelectionEnabled());
    m_controller->perform(CommandId::CancelOperation, 0);
    EXPECT_FALSE(select.isRadiusSelectionEnabled());
}

// Spain 2006 and Madrid 2023 located, between them in time a photo without a location (2008), and one without a
// location before them all (2003).
class MapSelectionBetweenShell : public MapSelectionShell {
protected:
    std::vector<const char*> fixtureFiles() const override {
        return {"jpeg/Ricoh2.jpg", "jpeg/Pentax.jpg", "jpeg/Google.jpg", "jpeg/Canon.jpg"};
    }
    std::vector<const char*> locatedNames() const override { return {"Ricoh2.jpg", "Google.jpg"}; }
};

// The choice to select media without a location too, made while the radius selection is on, selects again around the
// same circle: the photo without a location between the two in the circle comes in, and goes again.
TEST_F(MapSelectionBetweenShell, TheRadiusTakesMediaWithoutLocationInAsTheChoiceChanges) {
    MapSelectionController& select = selection();
    m_controller->perform(CommandId::ChangeSelectMediaWithoutLocationDataState, 20);   // located media only
    m_controller->perform(CommandId::SegmentedSelectionClicked, 0);
    ASSERT_TRUE(select.isRadiusSelectionEnabled());
    select.radiusPanel()->slider()->setValue(400000);
    ASSERT_EQ(selectionNames(), (std::vector<std::string>{"Google.jpg", "Ricoh2.jpg"}));
    const struct {
        qint64 tag;
        std::vector<std::string> names;
    } choices[] = {{21, {"Google.jpg", "Pentax.jpg", "Ricoh2.jpg"}}, {20, {"Google.jpg", "Ricoh2.jpg"}}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.tag);
        m_controller->perform(CommandId::ChangeSelectMediaWithoutLocationDataState, c.tag);
        EXPECT_TRUE(waitUntil([&] { return selectionNames() == c.names; }));
        EXPECT_TRUE(select.isRadiusSelectionEnabled());
    }
}

TEST_F(MapSelectionShell, TheRadiusSelectsThePinsAroundTheMainPinAndSelectAllTakesTheLocatedItems) {
    MapSelectionController& select = selection();
    m_controller->perform(CommandId::SegmentedSelectionClicked, 0);
    ASSERT_TRUE(select.isRadiusSelectionEnabled());
    ASSERT_TRUE(select.radiusPanel()->isVisible());
    // Half the map's shorter side, whole metres; the first radius a quarter of it.
    EXPECT_GT(select.radiusMaximum(), 500000.0);
    EXPECT_DOUBLE_EQ(select.selectionRadius(), select.radiusMaximum() / 4);
    // Madrid to the Ricoh's place is about 290 km, to Sheffield about 1,700 km.
    select.radiusPanel()->slider()->setValue(400000);
    EXPECT_EQ(select.selectionRadius(), 400000.0);
    EXPECT_EQ(selectionNames(), (std::vector<std::string>{"Google.jpg", "Ricoh2.jpg"}));
    select.radiusPanel()->slider()->setValue(100000);
    EXPECT_EQ(selectionNames(), (std::vector<std::string>{"Google.jpg"}));
    // A click on another pin makes the circle around it.
    selTestClick(view(), headOf("Ricoh2.jpg"), Qt::ShiftModifier);
    EXPECT_TRUE(select.isRadiusSelectionEnabled());
    EXPECT_EQ(timeline().picSelection(), item("Ricoh2.jpg"));
    // A selection the map did not make ends the mode.
    timeline().selectThumbRemovingMultiSelection_redrawing(item("Apple.jpg"));
    ASSERT_TRUE(waitUntil([&] { return !select.isRadiusSelectionEnabled(); }));
    EXPECT_FALSE(select.radiusPanel()->isVisible());

    // "Select all" with the map in front: the located items only.
    m_controller->perform(CommandId::SelectAll);
    EXPECT_EQ(timeline().multiSelectionNEW().size(), 3U);
    EXPECT_FALSE(timeline().multiSelectionNEW().contains(item("Canon.jpg")));
    // The Edit menu names it so while the map is in front, and takes its own title back once the map is not.
    QAction* selectAll = m_controller->menus()->item(CommandId::SelectAll);
    ASSERT_NE(selectAll, nullptr);
    m_controller->menus()->validate();
    EXPECT_EQ(selectAll->text(), platform::localized(QStringLiteral("menu_selectAll_locations")));
    m_controller->mainWindowController()->navigator().toggleMainNavi(MainNavigation::kGrid,
                                                                     MainNavigator::Source::Control);
    ASSERT_TRUE(waitUntil([&] { return !place().isMapActive(); }));
    m_controller->menus()->validate();
    EXPECT_EQ(selectAll->text(), platform::localized(QStringLiteral("default_selectAll")));
}

// The radius control clicked with Alt held edits the main item's accuracy: the circle starts at it, reaches up to
// 100 km, is drawn in the focus colour and selects nothing; switching it off stores the radius as the new accuracy,
// which the item's own circle then shows.
// The radius reads in the distance unit chosen in the Map menu, also when the unit changes while the panel shows.
TEST_F(MapSelectionShell, TheRadiusTextFollowsTheDistanceUnitChosenWhileItShows) {
    MapSelectionController& select = selection();
    m_controller->perform(CommandId::ChangeDistanceState, 0);   // metric
    m_controller->perform(CommandId::SegmentedSelectionClicked, 0);
    ASSERT_TRUE(select.isRadiusSelectionEnabled());
    select.radiusPanel()->slider()->setValue(400000);
    auto* text = select.radiusPanel()->findChild<QLabel*>(QStringLiteral("mapRadiusText"));
    ASSERT_NE(text, nullptr);
    const struct {
        qint64 tag;
        const char* unit;
    } units[] = {{1, " mi"}, {0, " km"}, {1, " mi"}};
    for (const auto& u : units) {
        SCOPED_TRACE(u.unit);
        m_controller->perform(CommandId::ChangeDistanceState, u.tag);
        EXPECT_TRUE(text->text().endsWith(QLatin1String(u.unit))) << text->text().toStdString();
    }
    EXPECT_EQ(select.selectionRadius(), 400000.0);
    m_controller->perform(CommandId::ChangeDistanceState, 0);
}

TEST_F(MapSelectionShell, TheRadiusWithAltEditsTheMainItemsAccuracyAndSelectsNothing) {
    MapSelectionController& select = selection();
    MySinglePic& google = *item("Google.jpg");
    ASSERT_EQ(timeline().picSelection(), &google);
    const double before = std::max(0.0, google.location().locationHAccuracy());
    QWindow* window = m_controller->mainWindow()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
    m_controller->perform(CommandId::SegmentedSelectionClicked, 0);
    QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
    ASSERT_TRUE(select.isRadiusSelectionEnabled());
    EXPECT_TRUE(select.shouldUseAltRadius());
    EXPECT_DOUBLE_EQ(select.selectionRadius(), before);
    EXPECT_DOUBLE_EQ(select.radiusMaximum(), 100000.0);

    // 400 km would take the Ricoh's place as a selection; here it only sizes the circle (clamped to 100 km).
    select.radiusPanel()->slider()->setValue(400000);
    select.setSelectionRadius(2500.0);
    EXPECT_EQ(selectionNames(), (std::vector<std::string>{"Google.jpg"}));
    const MapCircle* circle = view().circle(select.radiusCircleId());
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->radiusMeters, 2500.0);
    EXPECT_EQ(circle->stroke, TimelineColors::customKeyboardFocusIndicatorColor(
                                  view().palette().color(QPalette::Highlight), appearance::isDarkMode()));

    select.segmentedSelectionClicked(0);
    EXPECT_FALSE(select.isRadiusSelectionEnabled());
    EXPECT_DOUBLE_EQ(google.location().locationHAccuracy(), 2500.0);
    EXPECT_EQ(select.radiusCircleId(), 0);
    // The plain radius again selects.
    m_controller->perform(CommandId::SegmentedSelectionClicked, 0);
    EXPECT_FALSE(select.shouldUseAltRadius());
    select.radiusPanel()->slider()->setValue(400000);
    EXPECT_EQ(selectionNames(), (std::vector<std::string>{"Google.jpg", "Ricoh2.jpg"}));
}

// "Select Within a Radius" chosen in the Map menu with the mouse: with Alt held (pressed while the menu is open,
// which leaves it open) it edits the main item's accuracy, without it selects, as the map's own radius control does.
TEST_F(MapSelectionShell, TheMapMenusRadiusItemReadsAltAsItIsChosen) {
    MapSelectionController& select = selection();
    QMenu* map = m_controller->mainWindow()->findChild<QMenu*>(QStringLiteral("mapMenu"));
    ASSERT_NE(map, nullptr);
    QAction* radius = m_controller->menus()->item(CommandId::SegmentedSelectionClicked, 0);
    ASSERT_NE(radius, nullptr);
    ASSERT_EQ(radius->text(), platform::localized(QStringLiteral("menu_mapSelectRadius")));
    struct Case {
        const char* what;
        Qt::KeyboardModifiers held;
        bool accuracy;
    };
    for (const Case& c : {Case{"with Alt", Qt::AltModifier, true}, Case{"without", Qt::NoModifier, false}}) {
        SCOPED_TRACE(c.what);
        map->popup(m_controller->mainWindow()->mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(waitUntil([&] { return map->isVisible() && radius->isEnabled(); }));
        const QPoint at = map->actionGeometry(radius).center();
        // The pointer is moved over the item first; Alt pressed over the open menu leaves it open, and the click
        // carries the keys held.
        QTest::mouseMove(map, at);
        if (c.held.testFlag(Qt::AltModifier)) {
            QTest::keyPress(map, Qt::Key_Alt, Qt::AltModifier);
            ASSERT_TRUE(map->isVisible());
        }
        QTest::mouseClick(map, Qt::LeftButton, c.held, at);
        ASSERT_TRUE(waitUntil([&] { return !map->isVisible(); }));
        ASSERT_TRUE(select.isRadiusSelectionEnabled());
        EXPECT_EQ(select.shouldUseAltRadius(), c.accuracy);
        EXPECT_DOUBLE_EQ(select.radiusMaximum(), c.accuracy ? 100000.0 : select.radiusMaximum());
        QTest::keyRelease(m_controller->mainWindow(), Qt::Key_Alt, Qt::NoModifier);
        m_controller->perform(CommandId::SegmentedSelectionClicked, 0);
        ASSERT_FALSE(select.isRadiusSelectionEnabled());
    }
}

// A state stored into the tray (keeping the workspace) blocks the application while it is written: the radius
// selection ends and comes back when the save is done, as a selection even with Alt held at that moment.
TEST_F(MapSelectionShell, AStateStoredIntoTheTrayGivesTheRadiusSelectionBack) {
    MapSelectionController& select = selection();
    m_environment.defaults().setValue(QStringLiteral("stateTrayIsExpertModeEnabled"), true);   // the workspace stays
    m_controller->perform(CommandId::SegmentedSelectionClicked, 0);
    ASSERT_TRUE(select.isRadiusSelectionEnabled());
    m_controller->perform(CommandId::ShowAppStateTray);
    ASSERT_NE(m_controller->stateTray(), nullptr);
    MyAppStateTrayController& tray = m_controller->stateTray()->controller();
    QWindow* window = m_controller->mainWindow()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
    tray.storeCurrentState();
    EXPECT_FALSE(select.isRadiusSelectionEnabled());
    ASSERT_TRUE(waitUntil([&] { return !tray.isStateChangingInProgress() && !m_controller->isAppBlocked(); }, 30000));
    QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_FALSE(m_controller->theDataSource().droppedFolders().empty());
    EXPECT_TRUE(select.isRadiusSelectionEnabled());
    EXPECT_FALSE(select.shouldUseAltRadius());
}

// With the map in front, the item that follows a trashed or removed main item is the next one the map's navigation
// admits: a located one of the shown folder, passing over the items without a location between (which the strip
// would take).
TEST(MapSelectionRuns, TheNextItemAfterATrashRunIsTheMapsNextLocatedOne) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("locationAutoCam"), QVariant::fromValue<qint64>(-1));
    environment.defaults().setValue(QStringLiteral("trashingPicAlertSuppressed"), true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // In date order: located, without, located, without, located.
    for (const char* name :
         {"jpeg/Ricoh2.jpg", "jpeg/Pentax.jpg", "jpeg/DSCN0010.jpg", "jpeg/Motorola.jpg", "jpeg/Apple.jpg"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), dir.path()).isEmpty()) << name;
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.openFolders({dir.path()});
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    ASSERT_TRUE(waitUntil([&] { return timeline.source_filtered().size() == 5; }, 60000));
    controller.selectFolder(controller.theDataSource().droppedFolders().front(), false);
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() != nullptr; }));
    std::map<QString, MySinglePic*> items;
    for (MySinglePic* pic : timeline.source_filtered()) {
        items[pic->spName()] = pic;
    }
    timeline.selectThumbRemovingMultiSelection_redrawing(items.at(QStringLiteral("Ricoh2.jpg")));
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_TRUE(waitUntil([&] { return place && place->mapView() && place->isMapActive(); }));
    ASSERT_TRUE(waitUntil([&] { return place->mapView()->pins().size() == 3 && !controller.isAppBlocked(); }, 30000));

    struct Run {
        CommandId command;
        const char* main;
        const char* next;
    };
    for (const Run& run : {Run{CommandId::MovePicSelectionToTrash, "Ricoh2.jpg", "DSCN0010.jpg"},
                           Run{CommandId::RemovePicSelection, "DSCN0010.jpg", "Apple.jpg"}}) {
        SCOPED_TRACE(QString(commandName(run.command)).toStdString());
        MySinglePic* main = items.at(QLatin1String(run.main));
        place->setSelectionFromItems({main});
        ASSERT_EQ(timeline.picSelection(), main);
        const size_t before = timeline.source_filtered().size();
        ASSERT_TRUE(controller.validateMenuItem({QString(commandName(run.command)), 0}).enabled);
        controller.perform(run.command);
        ASSERT_TRUE(waitUntil([&] { return timeline.source_filtered().size() == before - 1; }, 10000));
        ASSERT_TRUE(waitUntil([&] { return timeline.picSelection() != nullptr; }));
        EXPECT_EQ(timeline.picSelection()->spName().toStdString(), run.next);
    }
    // The trashed file went to the Trash.
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("Ricoh2.jpg"))));
}

// In a folder shifted as a whole the selection control's radius and rectangle are off, and their tool tips and the
// Map menu's items say why; back in the per-item mode they work and say nothing more.
TEST_F(MapSelectionShell, ShiftedAsAWholeTheSelectionControlIsOffAndSaysWhy) {
    // The control as the map's toolbar carries it (shown while the map stands in the grid).
    auto* control = qobject_cast<QWidgetAction*>(
        m_controller->mainWindowController()->toolbarController()->itemForIdentifier(ToolbarModel::kMapSelect));
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->defaultWidget(), nullptr);
    auto* radius = control->defaultWidget()->findChild<QToolButton*>(QStringLiteral("mapSelectRadius"));
    auto* rectangle = control->defaultWidget()->findChild<QToolButton*>(QStringLiteral("mapSelectRect"));
    ASSERT_NE(radius, nullptr);
    ASSERT_NE(rectangle, nullptr);
    const QString reason = platform::localized(QStringLiteral("location_selectionWrongMode_tooltip"));
    const QString radiusTip = platform::localized(QStringLiteral("location_selectionRadius_tooltip"));
    const QString rectTip = platform::localized(QStringLiteral("location_selectionRect_tooltip"));
    const auto menuItem = [&](qint64 tag) {
        MenuItemInfo item;
        item.action = QStringLiteral("segmentedSelectionClicked:");
        item.tag = tag;
        return m_controller->validateMenuItem(item);
    };
    const struct {
        EditMode mode;
        bool on;
    } cases[] = {{EditMode::Folder, false}, {EditMode::SingleItem, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(editMode::number(c.mode));
        m_controller->changeEditMode(c.mode);
        ASSERT_TRUE(waitUntil([&] { return rectangle->isEnabled() == c.on; }));
        EXPECT_EQ(radius->isEnabled(), c.on);
        EXPECT_EQ(radius->toolTip(), c.on ? radiusTip : radiusTip + reason);
        EXPECT_EQ(rectangle->toolTip(), c.on ? rectTip : rectTip + reason);
        for (const qint64 tag : {0, 1}) {
            const MenuItemValidation item = menuItem(tag);
            EXPECT_EQ(item.enabled, c.on) << tag;
            EXPECT_EQ(item.disabledReason, c.on ? QString() : reason.trimmed()) << tag;
        }
    }
}

// While the map filter hides pins, the map's selections take only the pins it shows: "select all", the radius and a
// rectangle dragged over the hidden pins' places. The rectangle's drag keeps the pins the map showed as it began.
TEST_F(MapSelectionShell, WhileTheFilterHidesPinsTheSelectionsTakeOnlyThePinsItShows) {
    platform::UserDefaults& defaults = m_environment.defaults();
    MyLocationController& pins = place().locationController();
    MapSelectionController& select = selection();
    // The neighbours filter with no neighbour: Google's pin alone stands on the map.
    defaults.setValue(QStringLiteral("mapFilter_type"), QVariant::fromValue<qint64>(0));
    defaults.setValue(QStringLiteral("mapFilter_value_type0"), QVariant::fromValue<qint64>(0));
    defaults.setValue(QStringLiteral("mapFilter_hideOthers"), true);
    defaults.setValue(QStringLiteral("mapFilter_enabled"), true);
    const auto onlyGoogleShown = [&] {
        return pins.pinsOnMapCount() == 1 && pins.isPinOnMap(*pins.pinFor(*item("Google.jpg")));
    };
    ASSERT_TRUE(waitUntil(onlyGoogleShown));

    const auto dragOverAllPins = [&] {
        m_controller->perform(CommandId::SegmentedSelectionClicked, 1);
        ASSERT_TRUE(select.isRectSelectionEnabled());
        MapSelectionLayer& layer = *select.layer();
        QRectF around;
        for (const char* name : {"Ricoh2.jpg", "Apple.jpg", "Google.jpg"}) {
            around |= QRectF(tipOf(name), QSizeF(1, 1));
        }
        const QPointF from = around.topRight() + QPointF(40, -40);
        const QPointF to = around.bottomLeft() + QPointF(-40, 40);
        selTestMouse(layer, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::NoModifier);
        selTestMouse(layer, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, Qt::NoModifier);
        selTestMouse(layer, QEvent::MouseMove, to, Qt::LeftButton, Qt::NoModifier);
        EXPECT_TRUE(onlyGoogleShown()) << "the drag keeps the pins shown as it found them";
        selTestMouse(layer, QEvent::MouseButtonRelease, tipOf("Google.jpg"), Qt::NoButton, Qt::NoModifier);
    };
    const auto radiusOverAllPins = [&] {
        m_controller->perform(CommandId::SegmentedSelectionClicked, 0);
        ASSERT_TRUE(select.isRadiusSelectionEnabled());
        select.radiusPanel()->slider()->setValue(static_cast<int>(select.radiusMaximum()));
        m_controller->perform(CommandId::SegmentedSelectionClicked, 0);
        ASSERT_FALSE(select.isRadiusSelectionEnabled());
    };
    const struct {
        const char* what;
        std::function<void()> select;
    } cases[] = {
        {"select all", [&] { m_controller->perform(CommandId::SelectAll); }},
        {"the radius at its largest", radiusOverAllPins},
        {"a rectangle around every pin's place", dragOverAllPins},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Another main item first: the map follows a change of the main item.
        timeline().selectThumbRemovingMultiSelection_redrawing(item("Apple.jpg"));
        timeline().selectThumbRemovingMultiSelection_redrawing(item("Google.jpg"));
        ASSERT_TRUE(waitUntil(onlyGoogleShown));
        c.select();
        EXPECT_EQ(selectionNames(), (std::vector<std::string>{"Google.jpg"}));
    }
}

// The accuracy filter's pins are what the arrow keys walk: an accurate item between them is passed over.
TEST_F(MapSelectionShell, TheArrowKeysWalkOnlyTheAccuracyFiltersPins) {
    platform::UserDefaults& defaults = m_environment.defaults();
    item("Ricoh2.jpg")->location().setNewLocationHAccuracy(500.0);
    item("Apple.jpg")->location().setNewLocationHAccuracy(5.0);
    item("Google.jpg")->location().setNewLocationHAccuracy(500.0);
    // Worse than 25 m.
    defaults.setValue(QStringLiteral("mapFilter_value_type4"), QVariant::fromValue<qint64>(7));
    defaults.setValue(QStringLiteral("mapFilter_type"), QVariant::fromValue<qint64>(4));
    defaults.setValue(QStringLiteral("mapFilter_enabled"), true);
    ASSERT_TRUE(waitUntil([&] {
        const auto filtered = place().locationController().filteredAnnotations();
        return filtered && filtered->size() == 2;
    }));
    const struct {
        int key;
        const char* main;
    } steps[] = {{Qt::Key_Left, "Ricoh2.jpg"}, {Qt::Key_Left, "Ricoh2.jpg"}, {Qt::Key_Right, "Google.jpg"}};
    for (const auto& step : steps) {
        selTestKey(view(), QEvent::KeyPress, step.key);
        ASSERT_NE(timeline().picSelection(), nullptr);
        EXPECT_EQ(timeline().picSelection()->spName().toStdString(), step.main) << step.key;
    }
}

// A changed filter value moves the automatic camera (framing the filtered pins) to the pins it lets through.
TEST_F(MapSelectionShell, AChangedFilterValueFramesThePinsItLetsThrough) {
    platform::UserDefaults& defaults = m_environment.defaults();
    MyLocationController& pins = place().locationController();
    defaults.setValue(QStringLiteral("mapFilter_type"), QVariant::fromValue<qint64>(0));
    defaults.setValue(QStringLiteral("mapFilter_value_type0"), QVariant::fromValue<qint64>(0));
    defaults.setValue(QStringLiteral("mapFilter_enabled"), true);
    ASSERT_TRUE(waitUntil([&] { return pins.pinsOnMapCount() == 1; }));
    defaults.setValue(QStringLiteral("locationAutoCam"), QVariant::fromValue<qint64>(1));
    // Far away over the Pacific.
    view().setRegion({{-20.0, -150.0}, 10.0, 10.0}, false);
    const std::vector<const char*> names = locatedNames();
    const auto allInView = [&] {
        const QRectF shown(QPointF(0, 0), QSizeF(view().size()));
        return std::all_of(names.begin(), names.end(), [&](const char* name) { return shown.contains(tipOf(name)); });
    };
    ASSERT_FALSE(allInView());
    defaults.setValue(QStringLiteral("mapFilter_value_type0"), QVariant::fromValue<qint64>(2));
    EXPECT_TRUE(waitUntil([&] { return pins.pinsOnMapCount() == 3 && allInView(); }));
}

// The size commands (Ctrl+= and Ctrl+-) with the map in front zoom it one step, as its own + and - keys do.
TEST_F(MapSelectionShell, TheSizeCommandsZoomTheMapInFront) {
    const struct {
        CommandId command;
        const char* action;
        double scaleFactor;   // map points per view point, after the step
    } steps[] = {{CommandId::IncreaseSize, "increaseSize:", 0.5}, {CommandId::DecreaseSize, "decreaseSize:", 2.0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        EXPECT_TRUE(m_controller->validateMenuItem({QLatin1String(step.action), 0}).enabled);
        ASSERT_TRUE(waitUntil([&] { return !view().isAnimating(); }));
        const double before = view().projection().scale();
        m_controller->perform(step.command, 0);
        EXPECT_TRUE(waitUntil([&] {
            return !view().isAnimating() && std::abs(view().projection().scale() / before - step.scaleFactor) < 1e-6;
        }));
    }
}
