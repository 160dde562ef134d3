#include "shell/AppController.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/map/LocationSearchPanel.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "shell/map/MyLocationWindow.h"
#include "shell/lists/SelectionListModel.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "commands/CommandId.h"
#include "lists/ListColumns.h"
#include "shell/state/ShellStateViews.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/status/StatusStrip.h"
#include "shell/window/frames/ScreenProvider.h"
#include "shell/window/frames/WindowFrameAutosave.h"
#include <QtWidgets/QLabel>

#include "map/MapDisplaySettings.h"
#include "map/filter/MapFilter.h"
#include "shell/map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/DragTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace shell_testing;

namespace {

bool showsInside(const MapView& view, const GeoCoordinate& c) {
    const QPointF p = view.pointFor(c);
    return p.x() >= 0 && p.y() >= 0 && p.x() <= view.width() && p.y() <= view.height();
}

std::vector<MySinglePic*> locatedItems(AppController& controller) {
    std::vector<MySinglePic*> located;
    for (MySinglePic* pic : controller.timelinesController().source_full()) {
        if (const auto p = pic->location().position(); p && GeoCoordinate{p->latitude, p->longitude}.isValid()) {
            located.push_back(pic);
        }
    }
    return located;
}

// The folders opened in a launched application of a fixed size, once all their items stand in the timeline: the
// located ones (none when the import did not finish).
std::vector<MySinglePic*> openLocated(AppController& controller, const QStringList& folders) {
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.openFolders(folders);
    const size_t files = static_cast<size_t>(QDir(folders.front()).entryList(QDir::Files).size());
    if (!waitUntil([&] { return controller.timelinesController().source_full().size() == files; }, 60000)) {
        return {};
    }
    return locatedItems(controller);
}

GeoCoordinate coordinateOf(const MySinglePic& pic) {
    return {pic.location().position()->latitude, pic.location().position()->longitude};
}

}   // namespace

// The map button shows the map in the grid's area: the selected folder's located items framed in it, the main item
// marked; a step to an item the map does not show brings it into view; the camera stays while the timelines cover
// the map; the Map menu changes the map type.
TEST(MapPlace, ShowsTheSelectedFolderFramedAndFollowsTheSelection) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(mapdisplay::kAutoCamKey, QVariant::fromValue<qint64>(0));   // keep the main item visible
    QTemporaryDir copies;
    AppController controller;
    ASSERT_TRUE(openedFixtureCopies(controller, fixtures, copies, {QStringLiteral("jpeg")}));
    const std::vector<MySinglePic*> located = locatedItems(controller);
    ASSERT_GE(located.size(), 3u);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.selectThumb(located.front());

    MainNavigator& navigator = controller.mainWindowController()->navigator();
    navigator.toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(waitUntil([&] { return place->mapView() && place->mapView()->isVisible() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    EXPECT_TRUE(controller.mainWindow()->view(MainWindow::Place::Map)->isAncestorOf(&view));
    EXPECT_TRUE(controller.isMapVisible());

    // Every located item has its pin, the main one marked once, and all are in view.
    ASSERT_TRUE(waitUntil([&] { return view.pins().size() == located.size(); }));
    const std::vector<const MapPin*> pins = place->locationController().managedPins();
    EXPECT_EQ(std::count_if(pins.begin(), pins.end(), [](const MapPin* p) { return p->isMainSelection; }), 1);
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(located.begin(), located.end(),
                           [&](MySinglePic* pic) { return showsInside(view, coordinateOf(*pic)); });
    }));
    // Framed at the size the window's layout settles on: the photos span 150 degrees of longitude, not the world
    // over again.
    EXPECT_TRUE(waitUntil([&] { return view.region().longitudeDelta < 300.0; })) << view.region().longitudeDelta;

    // Zoomed in on the main item, a step to a far item brings that one into view.
    const auto far = std::max_element(located.begin(), located.end(), [&](MySinglePic* a, MySinglePic* b) {
        return mapgeo::metersBetweenCoordinates(coordinateOf(*located.front()), coordinateOf(*a)) <
               mapgeo::metersBetweenCoordinates(coordinateOf(*located.front()), coordinateOf(*b));
    });
    view.setRegion(mapgeo::regionMakeWithDistance(coordinateOf(*located.front()), 2000, 2000), false);
    ASSERT_FALSE(showsInside(view, coordinateOf(**far)));
    timeline.selectThumbRemovingMultiSelection_redrawing(*far);   // as a click on its thumb does
    EXPECT_TRUE(waitUntil([&] { return !view.isAnimating() && showsInside(view, coordinateOf(**far)); }));

    // The timelines cover the map; back on the map, the camera is where it was.
    const GeoCoordinate before = view.centerCoordinate();
    StateViews& stateViews = controller.stateViews();
    EXPECT_TRUE(stateViews.windowData().value(QStringLiteral("wasMapActive")).toBool());
    navigator.toggleMainNavi(MainNavigation::kTimelines, MainNavigator::Source::Control);
    EXPECT_FALSE(place->isMapActive());
    EXPECT_FALSE(stateViews.windowData().value(QStringLiteral("wasMapActive")).toBool());
    navigator.toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    ASSERT_TRUE(waitUntil([&] { return place->isMapActive() && !view.isAnimating(); }));
    EXPECT_NEAR(view.centerCoordinate().latitude, before.latitude, 1e-4);
    EXPECT_NEAR(view.centerCoordinate().longitude, before.longitude, 1e-4);

    // The Map menu's type rows store the type and show which one is on.
    controller.perform(CommandId::ChangeMapType, 1);
    EXPECT_EQ(defaults.integerForKey(mapdisplay::kMapTypeKey), 1);
    const MenuItemValidation satellite = controller.validateMenuItem({QStringLiteral("changeMapType:"), 1});
    EXPECT_TRUE(satellite.enabled);
    EXPECT_TRUE(satellite.state == MenuItemState::On);
}

// The first folder opened is framed on the map, whether the map was shown and left before any folder was open (it
// keeps no camera of the empty map) or stands shown while the folder's import runs (the pins come after the map).
TEST(MapPlace, TheFirstFolderOpenedIsFramedOnTheMap) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    for (const bool leftBeforeOpening : {true, false}) {
        SCOPED_TRACE(leftBeforeOpening ? "map left before the folder was opened" : "map shown during the import");
        ShellEnvironment environment;
        QTemporaryDir copies;
        AppController controller;
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1400, 900);
        MainNavigator& navigator = controller.mainWindowController()->navigator();
        navigator.toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
        MapPlaceController* place = controller.mapPlace();
        ASSERT_NE(place, nullptr);
        ASSERT_TRUE(waitUntil([&] { return place->mapView() && place->isMapActive(); }));
        MapView& view = *place->mapView();
        ASSERT_TRUE(waitUntil([&] { return !view.isAnimating(); }));
        if (leftBeforeOpening) {
            navigator.toggleMainNavi(MainNavigation::kTimelines, MainNavigator::Source::Control);
            ASSERT_FALSE(place->isMapActive());
        }

        const QStringList folders =
            testing_support::copyFixtureFolders(fixtures, copies.path(), {QStringLiteral("jpeg")});
        controller.openFolders(folders);
        const size_t files = static_cast<size_t>(QDir(folders.front()).entryList(QDir::Files).size());
        ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == files; }, 60000));
        const std::vector<MySinglePic*> located = locatedItems(controller);
        ASSERT_GE(located.size(), 3u);
        if (leftBeforeOpening) {
            navigator.toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
            ASSERT_TRUE(waitUntil([&] { return place->isMapActive(); }));
        }
        EXPECT_TRUE(waitUntil([&] { return view.pins().size() == located.size(); }))
            << view.pins().size() << " pins, managed " << place->locationController().managedPins().size();
        // Framed: every located item in view, not the whole world (the photos span 150 degrees of longitude).
        EXPECT_TRUE(waitUntil([&] {
            return !view.isAnimating() && view.region().longitudeDelta < 300.0 &&
                   std::all_of(located.begin(), located.end(),
                               [&](MySinglePic* pic) { return showsInside(view, coordinateOf(*pic)); });
        })) << view.region().longitudeDelta;
    }
}

// The first folder shown with a single located item: the map shows the pin's neighbourhood, a square of 1500 m around
// it within the paddings, not the few hundred metres its pin's own square would fill the map with.
TEST(MapPlace, AFirstShownSinglePinIsFramedWithItsNeighbourhood) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QString folder = copies.path() + QStringLiteral("/one");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString name : {QStringLiteral("GoPro.jpg"), QStringLiteral("Canon.jpg")}) {   // located, not located
        ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("/jpeg/") + name, folder + QLatin1Char('/') + name));
        QFile::setPermissions(folder + QLatin1Char('/') + name, QFile::ReadOwner | QFile::WriteOwner);
    }
    AppController controller;
    const std::vector<MySinglePic*> located = openLocated(controller, {folder});
    ASSERT_EQ(located.size(), 1u);
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(waitUntil([&] { return place->mapView() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    const GeoCoordinate pin = coordinateOf(*located.front());
    const auto metresAcross = [&view, &pin] {
        constexpr double kMetresPerDegree = 111195.0;
        const GeoRegion r = view.region();
        return std::min(r.latitudeDelta, r.longitudeDelta * std::cos(pin.latitude * M_PI / 180.0)) * kMetresPerDegree;
    };
    EXPECT_TRUE(waitUntil([&] {
        return view.pins().size() == 1 && !view.isAnimating() && showsInside(view, pin) && metresAcross() >= 1500.0 &&
               metresAcross() <= 6000.0;
    })) << metresAcross()
        << " m across";
}

// The Map menu's distance units: choosing the unit already in use changes nothing (the locale keeps deciding while
// it decides); the other unit is stored as a choice of its own.
TEST(MapPlace, TheDistanceUnitAlreadyInUseLeavesTheChoiceAlone) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.removeValue(mapdisplay::kMeasurementOverrideKey);
    const bool localeMetric = controller.usesMetricSystem();
    const qint64 localeTag = localeMetric ? 0 : 1;
    const qint64 otherTag = localeMetric ? 1 : 0;
    struct Case {
        qint64 stored;
        qint64 tag;
        qint64 expected;
    };
    const Case cases[] = {
        {0, localeTag, 0},   // the locale's unit: the locale goes on deciding
        {0, otherTag, localeMetric ? 2 : 1},   // the other unit is stored
        {1, 0, 1},   // metric already chosen
        {1, 1, 2},
        {2, 1, 2},   // imperial already chosen
        {2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("stored %1, tag %2").arg(c.stored).arg(c.tag).toStdString());
        defaults.setValue(mapdisplay::kMeasurementOverrideKey, QVariant::fromValue<qint64>(c.stored));
        controller.perform(CommandId::ChangeDistanceState, c.tag);
        EXPECT_EQ(defaults.integerForKey(mapdisplay::kMeasurementOverrideKey), c.expected);
        EXPECT_TRUE(controller.validateMenuItem({QStringLiteral("changeDistanceState:"), c.tag}).state ==
                    MenuItemState::On);
    }
    defaults.removeValue(mapdisplay::kMeasurementOverrideKey);
}

// The Map menu's look items answer while the map is hidden too: the type always, places of interest on the drawn map
// only, labels on the imagery only.
TEST(MapPlace, TheMapsLookCanBeChosenWhileTheMapIsHiddenAndItsLabelsItemReadsAsTheTimeLabels) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_FALSE(controller.isMapVisible());
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    for (const qint64 type : {0, 1}) {
        SCOPED_TRACE(type);
        defaults.setValue(mapdisplay::kMapTypeKey, QVariant::fromValue<qint64>(type));
        for (const qint64 tag : {0, 1}) {
            const MenuItemValidation item = controller.validateMenuItem({QStringLiteral("changeMapType:"), tag});
            EXPECT_TRUE(item.enabled);
            EXPECT_TRUE(item.state == (tag == type ? MenuItemState::On : MenuItemState::Off));
        }
        EXPECT_EQ(controller.validateMenuItem({QStringLiteral("toggleShowMapLabels:"), 0}).enabled, type != 0);
    }
    // The imagery's labels are the map's time labels: the item reads as the time labels' item does.
    const struct {
        bool shown;
        const char* title;
    } labels[] = {{false, "menu_timeLabels_open"}, {true, "menu_timeLabels_close"}};
    for (const auto& c : labels) {
        SCOPED_TRACE(c.shown);
        defaults.setValue(mapdisplay::kLabelsKey, c.shown);
        EXPECT_EQ(controller.validateMenuItem({QStringLiteral("toggleShowMapLabels:"), 0}).titleKey.value_or(QString()),
                  QString::fromLatin1(c.title));
    }
    defaults.removeValue(mapdisplay::kLabelsKey);
    defaults.removeValue(mapdisplay::kMapTypeKey);
}

// A block of the application that holds from before the map has its pins (as a folder import's does) keeps the map
// disabled; a step to an item the map does not show still brings it into view and marks its pin.
TEST(MapPlace, FollowsTheSelectionWhileABlockKeepsTheMapDisabled) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults::standard().setValue(mapdisplay::kAutoCamKey, QVariant::fromValue<qint64>(0));
    QTemporaryDir copies;
    AppController controller;
    ASSERT_TRUE(openedFixtureCopies(controller, fixtures, copies, {QStringLiteral("jpeg")}));
    ASSERT_TRUE(waitUntil([&] { return !controller.isStandardBlocked(); }));   // the import's own block is over
    const std::vector<MySinglePic*> located = locatedItems(controller);
    ASSERT_GE(located.size(), 3u);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.selectThumb(located.front());

    controller.setIsStandardBlocked(true);
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_TRUE(waitUntil([&] { return place && place->mapView() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    // Framed once the window's layout has settled: every item in view, not the world over again.
    ASSERT_TRUE(waitUntil([&] {
        return view.pins().size() == located.size() && !view.isAnimating() && view.region().longitudeDelta < 300.0 &&
               std::all_of(located.begin(), located.end(),
                           [&](MySinglePic* pic) { return showsInside(view, coordinateOf(*pic)); });
    }));
    EXPECT_FALSE(place->locationController().isEnabled());

    const auto far = std::max_element(located.begin(), located.end(), [&](MySinglePic* a, MySinglePic* b) {
        return mapgeo::metersBetweenCoordinates(coordinateOf(*located.front()), coordinateOf(*a)) <
               mapgeo::metersBetweenCoordinates(coordinateOf(*located.front()), coordinateOf(*b));
    });
    view.setRegion(mapgeo::regionMakeWithDistance(coordinateOf(*located.front()), 2000, 2000), false);
    ASSERT_FALSE(showsInside(view, coordinateOf(**far)));
    timeline.selectThumbRemovingMultiSelection_redrawing(*far);
    EXPECT_TRUE(waitUntil([&] { return !view.isAnimating() && showsInside(view, coordinateOf(**far)); }));
    EXPECT_TRUE(place->locationController().pinFor(**far)->isMainSelection);

    // The block ends: the map is enabled, the far item's pin still the marked one.
    controller.setIsStandardBlocked(false);
    EXPECT_TRUE(place->locationController().isEnabled());
    EXPECT_TRUE(place->locationController().pinFor(**far)->isMainSelection);
    EXPECT_FALSE(place->locationController().pinFor(*located.front())->isMainSelection);
}

// A pin limit chosen while the map is hidden waits for the map; the map shown takes it only while it is enabled: a map
// disabled for want of located media keeps its limit.
TEST(MapPlace, APinLimitIsTakenByAnEnabledMapOrKeptForAHiddenOne) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    const struct {
        const char* kind;
        bool enabled;
    } cases[] = {{"gif", false}, {"jpeg", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ShellEnvironment environment;
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        const QString key = QLatin1String(mapfilter::kPinLimitKey);
        defaults.setValue(key, QVariant::fromValue<qint64>(2));
        QTemporaryDir copies;
        AppController controller;
        ASSERT_TRUE(openedFixtureCopies(controller, fixtures, copies, {QString::fromLatin1(c.kind)}));
        ASSERT_FALSE(controller.isMapVisible());
        controller.perform(CommandId::ChangePinLimit, 3);
        EXPECT_EQ(defaults.integerForKey(key), 3);

        controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap,
                                                                      MainNavigator::Source::Control);
        MapPlaceController* place = controller.mapPlace();
        ASSERT_TRUE(waitUntil([&] { return place && place->isMapActive(); }));
        ASSERT_TRUE(waitUntil([&] { return place->locationController().isEnabled() == c.enabled; }));
        controller.perform(CommandId::ChangePinLimit, 1);
        EXPECT_EQ(defaults.integerForKey(key), c.enabled ? 1 : 3);
        EXPECT_EQ(controller.validateMenuItem({QStringLiteral("changePinLimit:"), c.enabled ? 1 : 3}).state,
                  MenuItemState::On);
    }
}

// A place chosen in the search bar while the map is hidden: the map opens on the place with its search pin, not on
// the pins it frames when it first shows, and the search field keeps the focus.
TEST(MapPlace, APlaceSearchedWhileTheMapIsHiddenOpensTheMapOnThePlace) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    AppController controller;
    ASSERT_TRUE(openedFixtureCopies(controller, fixtures, copies, {QStringLiteral("jpeg")}));
    ASSERT_FALSE(controller.isMapVisible());
    controller.mainWindow()->activateWindow();
    platform::UserDefaults::standard().setValue(QStringLiteral("searchCategory"), 2);
    controller.perform(CommandId::OpenSearch);
    MySearchBox& box = *controller.sidebarController()->searchBox();
    ASSERT_TRUE(waitUntil([&] { return controller.mainWindow()->focusWidget() == box.field(); }));
    const GeoCoordinate sydney{-33.8688, 151.2093};   // far from every item
    box.field()->setText(QStringLiteral("-33.8688, 151.2093"));
    Q_EMIT box.textEdited(box.field()->text());
    Q_EMIT box.returnPressed();

    MapPlaceController* place = controller.mapPlace();
    ASSERT_TRUE(waitUntil([&] { return place && place->mapView() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    ASSERT_TRUE(place->locationController().searchResultCoordinate().has_value());
    // Once the window's layout settled (the first camera's zero-interval timer had its turn) and the map stopped
    // moving, the place is in the middle (across: the world's first view keeps the equator in the middle).
    ASSERT_TRUE(waitUntil([&] { return view.width() > 300 && view.height() > 300 && !view.isAnimating(); }));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitUntil([&] { return !view.isAnimating(); }));
    EXPECT_NEAR(view.centerCoordinate().longitude, sydney.longitude, 0.5);
    EXPECT_TRUE(showsInside(view, sydney));
    EXPECT_EQ(controller.mainWindow()->focusWidget(), box.field());
}

// While a state is put back the camera stays where the state leaves it, whatever the pins do meanwhile: another main
// item among the same pins, and other pins built (another folder's joining). Once the state is back, a step moves the
// camera to the main item again.
TEST(MapPlace, WhileAStateIsPutBackTheCameraStays) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(mapdisplay::kAutoCamKey, QVariant::fromValue<qint64>(0));   // the main item kept in view
    defaults.setValue(QStringLiteral("locationFoldersFilter"), QVariant::fromValue<qint64>(0));   // its folder alone
    QTemporaryDir copies;
    AppController controller;
    ASSERT_TRUE(openedFixtureCopies(controller, fixtures, copies, {QStringLiteral("jpeg"), QStringLiteral("heic")}));
    ASSERT_TRUE(waitUntil([&] { return !controller.isAppBlocked(); }, 30000));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const MediaFolder* jpegs = nullptr;
    std::vector<MySinglePic*> located;
    for (MySinglePic* pic : locatedItems(controller)) {
        jpegs =
            jpegs ? jpegs
                  : (pic->spSingleRealFolder()->sfFolderPath().endsWith(QLatin1String("/jpeg")) ? pic->spSingleFolder()
                                                                                                : nullptr);
        if (jpegs && pic->spSingleFolder() == jpegs) {
            located.push_back(pic);
        }
    }
    ASSERT_GE(located.size(), 3u);
    timeline.selectThumbRemovingMultiSelection_redrawing(located.front());
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_TRUE(waitUntil([&] { return place && place->mapView() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    MyLocationController& pins = place->locationController();
    // Framed once the window's layout has settled.
    ASSERT_TRUE(waitUntil([&] {
        return view.pins().size() == located.size() && !view.isAnimating() && view.region().longitudeDelta < 300.0 &&
               std::all_of(located.begin(), located.end(),
                           [&](MySinglePic* pic) { return showsInside(view, coordinateOf(*pic)); });
    }));

    // Far out at sea, where no item stands, as a restored state may leave the camera.
    const auto atSea = [&] {
        view.setRegion(mapgeo::regionMakeWithDistance(GeoCoordinate{-40.0, -30.0}, 20000, 20000), false);
        return view.centerCoordinate();
    };
    const auto stays = [&](const GeoCoordinate& at) {
        QCoreApplication::processEvents();
        return !view.isAnimating() && std::abs(view.centerCoordinate().latitude - at.latitude) < 1e-4 &&
               std::abs(view.centerCoordinate().longitude - at.longitude) < 1e-4;
    };
    // Each step, and when the pins have taken it.
    struct Step {
        const char* what;
        std::function<void()> step;
        std::function<bool()> taken;
    };
    const Step steps[] = {
        {"another main item", [&] { timeline.selectThumbRemovingMultiSelection_redrawing(located[1]); },
         [&] { return pins.pinFor(*located[1]) && pins.pinFor(*located[1])->isMainSelection; }},
        {"other pins",
         [&] {
             defaults.setValue(QStringLiteral("locationFoldersFilter"), QVariant::fromValue<qint64>(2));
             pins.showAnnotationsForSelectedFolder();
         },
         [&] { return pins.managedPins().size() > located.size(); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const GeoCoordinate stored = atSea();
        pins.setIsStateLoad(true);
        s.step();
        ASSERT_TRUE(waitUntil(s.taken));
        pins.setIsStateLoad(false);
        EXPECT_TRUE(stays(stored));
    }
    ASSERT_GT(pins.managedPins().size(), located.size());   // the other folder's pins joined
    timeline.selectThumbRemovingMultiSelection_redrawing(located[2]);
    EXPECT_TRUE(waitUntil([&] { return !view.isAnimating() && showsInside(view, coordinateOf(*located[2])); }));
}

// Map ▸ Zoom to Fit climbs a ladder from the view the map shows: from close in on the main item each press shows more,
// one press frames just the selected located items (drawn clear of the search field and the zoom buttons), one frames
// every located item of the folder, and after the top the ladder starts again at its foot.
TEST(MapPlace, ZoomToFitWalksTheLadderThroughTheSelectionAndTheFolder) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults::standard().setValue(mapdisplay::kAutoCamKey, QVariant::fromValue<qint64>(0));
    QTemporaryDir copies;
    AppController controller;
    ASSERT_TRUE(openedFixtureCopies(controller, fixtures, copies, {QStringLiteral("jpeg")}));
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() != nullptr; }));
    controller.changeEditMode(EditMode::SingleItem);
    const std::vector<MySinglePic*> located = locatedItems(controller);
    ASSERT_GE(located.size(), 9u);
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_TRUE(waitUntil([&] { return place && place->mapView() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    // Once the window has given the map its place.
    ASSERT_TRUE(waitUntil(
        [&] { return view.width() >= 800 && view.pins().size() == located.size() && !view.isAnimating(); }, 10000));

    const auto framesJust = [&](const std::vector<MySinglePic*>& items) {
        MapRect r = MapRect::null();
        for (const MySinglePic* pic : items) {
            const MapPoint p = mapgeo::mapPointForCoordinate(place->locationController().pinFor(*pic)->coordinate());
            r = r.united(MapRect::around(p, mapframing::kPinSquareSide));
        }
        const MapRect want = view.mapRectThatFits(r, place->framingPadding());
        const MapRect now = view.visibleMapRect();
        const double tolerance = want.width * 1e-6;
        return std::abs(now.x - want.x) < tolerance && std::abs(now.y - want.y) < tolerance &&
               std::abs(now.width - want.width) < tolerance && std::abs(now.height - want.height) < tolerance;
    };
    const auto expectClear = [&](const std::vector<MySinglePic*>& items, const std::string& what) {
        const QRectF search = place->searchPanel()->geometry();
        const QRectF buttons = view.zoomButtonsFrame();
        for (const MySinglePic* pic : items) {
            const uint64_t id = place->locationController().pinFor(*pic)->id();
            const auto drawing = std::find_if(view.pins().begin(), view.pins().end(),
                                              [&](const MapPinDrawing& d) { return d.id == id; });
            ASSERT_NE(drawing, view.pins().end()) << what;
            const QRectF pin = drawing->frameIn(view.projection());
            EXPECT_TRUE(QRectF(view.rect()).contains(pin)) << what << " " << pic->spName().toStdString();
            EXPECT_FALSE(pin.intersects(search)) << what << " " << pic->spName().toStdString();
            EXPECT_FALSE(pin.intersects(buttons)) << what << " " << pic->spName().toStdString();
        }
    };
    const auto walk = [&](const std::vector<MySinglePic*>& selected, const std::string& what) {
        place->setSelectionFromItems(selected);
        const MySinglePic* main = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (const MySinglePic* pic : selected) {
                if (place->locationController().pinFor(*pic)->isMainSelection) {
                    main = pic;
                }
            }
            return main != nullptr;
        })) << what;
        // Close in on the main item: every press from here shows more, until the ladder starts again.
        view.setRegion(mapgeo::regionMakeWithDistance(coordinateOf(*main), 100, 100), false);
        std::vector<MapRect> shown{view.visibleMapRect()};
        bool selectionFramed = false;
        bool folderFramed = false;
        bool startedAgain = false;
        for (int press = 1; press <= 8 && !startedAgain; ++press) {
            const std::string step = what + ", press " + std::to_string(press);
            controller.perform(CommandId::ZoomMap);
            ASSERT_TRUE(waitUntil([&] { return !view.isAnimating() && !place->framer()->needsZoomCheck(); })) << step;
            const MapRect now = view.visibleMapRect();
            ASSERT_NE(now.tenthsText(), shown.back().tenthsText()) << step;   // every press moves on
            const double before = std::max(shown.back().width, shown.back().height);
            startedAgain = std::max(now.width, now.height) < before;
            if (!startedAgain && framesJust(selected) && selected.size() >= 2) {
                selectionFramed = true;
                expectClear(selected, step);
            }
            if (!startedAgain && framesJust(located)) {
                folderFramed = true;
                expectClear(located, step);
            }
            shown.push_back(now);
        }
        EXPECT_TRUE(selectionFramed || selected.size() < 2) << what;
        EXPECT_TRUE(folderFramed) << what;
        EXPECT_TRUE(startedAgain) << what;
        EXPECT_LT(view.region().longitudeDelta, 300.0) << what;   // not the world over again
    };
    // The items taken in Europe: their rectangle is not like the folder's, which reaches America.
    std::vector<MySinglePic*> europe;
    std::copy_if(located.begin(), located.end(), std::back_inserter(europe), [](const MySinglePic* pic) {
        const GeoCoordinate c = coordinateOf(*pic);
        return c.longitude > -10.0 && c.longitude < 30.0 && c.latitude > 35.0;
    });
    ASSERT_GE(europe.size(), 3u);
    walk(europe, "the European items selected");
    walk({europe.front()}, "one selected");
}

// With the map filter on, a path runs through the pins the filter keeps, in their order, changing colour at the main
// item's pin; the track and accuracy filters and a filter switched off draw none.
TEST(MapPlace, APathRunsThroughTheFilteredPinsWhileTheFilterIsOn) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(mapdisplay::kAutoCamKey, QVariant::fromValue<qint64>(0));
    defaults.setValue(QLatin1String(mapfilter::kEnabledKey), true);
    defaults.setValue(QLatin1String(mapfilter::kTypeKey), QVariant::fromValue<qint64>(0));
    QTemporaryDir copies;
    AppController controller;
    ASSERT_TRUE(openedFixtureCopies(controller, fixtures, copies, {QStringLiteral("jpeg")}));
    const std::vector<MySinglePic*> located = locatedItems(controller);
    ASSERT_GE(located.size(), 3u);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.selectThumb(located[1]);
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_TRUE(waitUntil([&] { return place && place->mapView() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    const MyLocationController& pins = place->locationController();

    const auto paths = [&] {
        std::vector<const MapPolyline*> found;
        for (const auto& [id, line] : view.polylines()) {
            if (line.breakIndexes) {
                found.push_back(&line);
            }
        }
        return found;
    };
    // The path through the filtered pins, split at the main item's.
    const auto pathFollows = [&](const MySinglePic* main) {
        const std::optional<std::vector<const MapPin*>> filtered = pins.filteredAnnotations();
        const std::vector<const MapPolyline*> found = paths();
        if (!filtered || filtered->empty() || found.size() != 1 || found[0]->points.size() != filtered->size()) {
            return false;
        }
        int64_t mainIndex = -1;
        for (size_t i = 0; i < filtered->size(); ++i) {
            if (found[0]->points[i] != (*filtered)[i]->coordinate()) {
                return false;
            }
            if (mainIndex < 0 && (*filtered)[i]->relatedPic() == main) {
                mainIndex = static_cast<int64_t>(i);
            }
        }
        return mainIndex >= 0 && found[0]->breakIndexes == std::make_pair(mainIndex, int64_t{-1});
    };
    ASSERT_TRUE(waitUntil([&] { return pathFollows(located[1]); }));
    EXPECT_EQ(paths()[0]->style.width, 2.0);
    EXPECT_NE(paths()[0]->style.color, paths()[0]->secondColor);
    timeline.selectThumbRemovingMultiSelection_redrawing(located[2]);
    EXPECT_TRUE(waitUntil([&] { return pathFollows(located[2]); }));

    for (const qint64 type : {qint64{4}, qint64{3}}) {
        defaults.setValue(QLatin1String(mapfilter::kTypeKey), QVariant::fromValue<qint64>(type));
        EXPECT_TRUE(waitUntil([&] { return paths().empty(); })) << "filter type " << type;
    }
    defaults.setValue(QLatin1String(mapfilter::kTypeKey), QVariant::fromValue<qint64>(0));
    ASSERT_TRUE(waitUntil([&] { return pathFollows(located[2]); }));
    defaults.setValue(QLatin1String(mapfilter::kEnabledKey), false);
    EXPECT_TRUE(waitUntil([&] { return paths().empty(); }));
}

// The map in its own window: the Map menu's command moves the map there (the main window's place says so and offers
// the way back), the window's toolbar follows the map and its bottom bar carries the map's status; closing the window
// hands the map back; a saved state remembers the window and opens it again. The map's context menu offers the same
// move.
TEST(MapPlace, TheMapMovesIntoItsOwnWindowAndBack) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
    AppController controller;
    const std::vector<MySinglePic*> located = openLocated(controller, folders);
    ASSERT_GE(located.size(), 2u);
    controller.timelinesController().timeline_previewOrigin().selectThumb(located.front());
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    navigator.toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_TRUE(waitUntil([&] { return place->mapView() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    ASSERT_TRUE(waitUntil([&] { return view.pins().size() == located.size(); }));

    ASSERT_TRUE(waitUntil([&] { return !controller.isAppBlocked(); }));   // the import's late loading ended
    const MenuItemValidation open = controller.validateMenuItem({QStringLiteral("toggleMapWindow:"), 0});
    EXPECT_TRUE(open.enabled);
    EXPECT_EQ(open.titleKey.value_or(QString()), QStringLiteral("location_openOwnWindow"));
    controller.perform(CommandId::ToggleMapWindow, 0);
    MyLocationWindow* window = place->locationWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    EXPECT_TRUE(window->mapSlot()->isAncestorOf(&view));
    EXPECT_TRUE(place->isMapActive());
    EXPECT_FALSE(controller.isMapVisible());   // no longer open in the main window
    EXPECT_TRUE(controller.isMapShown());
    QWidget* note = controller.mainWindow()->findChild<QWidget*>(QStringLiteral("mapInWindowNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(controller.validateMenuItem({QStringLiteral("toggleMapWindow:"), 0}).titleKey.value_or(QString()),
              QStringLiteral("location_showInMainWindow"));
    // The pins stay, the status shows in the window's bottom bar, the toolbar takes the map's state.
    EXPECT_EQ(view.pins().size(), located.size());
    const QString mainStatus = controller.mainWindow()->statusStrip()->statusText()->text();
    place->locationController().updateSelectionStatusWithCount(1, 3, -1);   // as a rectangle adding three items
    EXPECT_FALSE(window->statusText().isEmpty());
    EXPECT_EQ(controller.mainWindow()->statusStrip()->statusText()->text(), mainStatus);
    EXPECT_TRUE(window->subToolbar()->state().zoomEnabled);
    EXPECT_TRUE(window->subToolbar()->state().folderFilterEnabled);
    EXPECT_TRUE(window->subToolbar()->button(MapSubToolbarView::Control::Zoom)->isEnabled());
    EXPECT_EQ(window->subToolbar()->button(MapSubToolbarView::Control::Move)->isEnabled(),
              place->locationController().isMoveControlEnabled());

    // A saved state keeps the window open.
    StateViews& stateViews = controller.stateViews();
    EXPECT_TRUE(stateViews.interfaceData(0).value(QStringLiteral("locationOwnWindowVisible")).toBool());

    // Closing the window: the map is back in the main window's place.
    window->close();
    ASSERT_TRUE(waitUntil([&] { return !place->isInOwnWindow(); }));
    EXPECT_TRUE(controller.mainWindow()->view(MainWindow::Place::Map)->isAncestorOf(&view));
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(controller.isMapVisible());
    EXPECT_TRUE(place->isMapActive());
    QVariantMap state = stateViews.interfaceData(0);
    EXPECT_FALSE(state.value(QStringLiteral("locationOwnWindowVisible")).toBool());

    // Restoring a state that had the window open opens it again.
    state.insert(QStringLiteral("locationOwnWindowVisible"), true);
    stateViews.applyInterfaceData(state);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible() && window->mapSlot()->isAncestorOf(&view); }));

    // Showing the map in the main window from the note.
    QPushButton* back = controller.mainWindow()->findChild<QPushButton*>(QStringLiteral("mapShowInMainWindow"));
    ASSERT_NE(back, nullptr);
    back->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(controller.mainWindow()->view(MainWindow::Place::Map)->isAncestorOf(&view));
    EXPECT_TRUE(controller.isMapVisible());
}

// The Map menu's item opens the map's own window beside the list in the main window; an item without location
// placed on the window's map gets its pin there and its location mark in the list; quitting with the state kept and
// starting again brings the window back where it was, with that pin.
TEST(MapPlace, TheMapsOwnWindowPlacesLocationsForTheListAndComesBackAfterARestart) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("locationAutoCam"), QVariant::fromValue<qint64>(0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"jpeg/Google.jpg", "jpeg/Canon.jpg"}) {
        ASSERT_FALSE(testing_support::copyRealFixture(QLatin1String(name), dir.path()).isEmpty()) << name;
    }
    const QRect frame(130, 90, 760, 540);
    GeoCoordinate placed;
    {
        AppController controller;
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1400, 900);
        controller.openFolders({dir.path()});
        MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
        ASSERT_TRUE(
            waitUntil([&] { return timeline.source_filtered().size() == 2 && !controller.isAppBlocked(); }, 60000));
        MySinglePic* canon = nullptr;
        for (MySinglePic* pic : timeline.source_filtered()) {
            if (!pic->location().position()) {
                canon = pic;
            }
        }
        ASSERT_NE(canon, nullptr);
        timeline.selectThumbRemovingMultiSelection_redrawing(canon);
        controller.perform(CommandId::ToggleMainNavi, MainNavigation::kList);
        SelectionListPlace* list = controller.selectionListPlace();
        ASSERT_TRUE(
            waitUntil([&] { return list && list->isListVisible() && list->table() && list->table()->listModel(); }));
        SelectionListModel& rows = *list->table()->listModel();
        // Canon's mark in the list's location column.
        const auto canonMark = [&] {
            const int location = static_cast<int>(list_columns::Col::Location);
            for (int r = 0; r < rows.rowCount(); ++r) {
                for (int c = 0; c < rows.columnCount(); ++c) {
                    if (rows.data(rows.index(r, c), Qt::DisplayRole).toString().contains(QLatin1String("Canon"))) {
                        return rows.data(rows.index(r, location), Qt::DisplayRole).toString();
                    }
                }
            }
            return QStringLiteral("(no row)");
        };
        ASSERT_TRUE(waitUntil([&] { return canonMark().isEmpty(); }));

        // The Map menu's item, as the menu bar holds it.
        QAction* item = nullptr;
        const std::function<void(QMenu*)> find = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->menu()) {
                    find(a->menu());
                } else if (a->property("hvAction").toString() == QLatin1String("toggleMapWindow:")) {
                    item = a;
                }
            }
        };
        for (QAction* top : controller.mainWindow()->menuBar()->actions()) {
            if (top->menu()) {
                find(top->menu());
            }
        }
        ASSERT_NE(item, nullptr);
        controller.revalidateMenus();
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        MapPlaceController* place = controller.mapPlace();
        ASSERT_NE(place, nullptr);
        MyLocationWindow* window = place->locationWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitUntil([&] { return window->isVisible() && place->mapView() && place->isMapActive(); }));
        MapView& view = *place->mapView();
        EXPECT_TRUE(window->mapSlot()->isAncestorOf(&view));
        EXPECT_TRUE(list->isListVisible());   // the list keeps the main window
        controller.revalidateMenus();
        EXPECT_TRUE(controller.validateMenuItem({QStringLiteral("zoomMap:"), 0}).enabled);   // Map ▸ Zoom to Fit
        window->setGeometry(frame);
        const QtScreenProvider screens;
        const WindowFrameAutosave frames(environment.defaults(), screens);
        ASSERT_TRUE(waitUntil([&] { return frames.restoredFrame(MyLocationWindow::kFrameAutosaveName).has_value(); }));
        ASSERT_TRUE(waitUntil([&] { return view.width() > 400 && view.height() > 300; }));

        const QPointF point = view.rect().center() + QPointF(40, 30);
        placed = view.coordinateAt(point);
        ASSERT_TRUE(place->dropSelection(point));
        ASSERT_TRUE(waitUntil([&] { return canon->location().position().has_value(); }));
        EXPECT_NEAR(canon->location().position()->latitude, placed.latitude, 1e-6);
        EXPECT_NEAR(canon->location().position()->longitude, placed.longitude, 1e-6);
        const MapPin* pin = place->locationController().pinFor(*canon);
        ASSERT_NE(pin, nullptr);
        EXPECT_TRUE(waitUntil([&] {
            return std::any_of(view.pins().begin(), view.pins().end(),
                               [&](const MapPinDrawing& d) { return d.id == pin->id(); });
        }));
        EXPECT_TRUE(waitUntil([&] { return canonMark() == QStringLiteral("\u25C9"); })) << canonMark().toStdString();

        controller.perform(CommandId::TerminateCustom, 1);   // quit and keep the state
        ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }, 30000));
    }

    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == 2; }, 60000));
    MapPlaceController* place = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            place = controller.mapPlace();
            return place && place->locationWindow() && place->locationWindow()->isVisible() && place->mapView();
        },
        30000));
    MyLocationWindow& window = *place->locationWindow();
    EXPECT_TRUE(window.mapSlot()->isAncestorOf(place->mapView()));
    EXPECT_EQ(window.size(), frame.size());
    MySinglePic* canon = nullptr;
    for (MySinglePic* pic : controller.timelinesController().source_full()) {
        if (pic->spName() == QLatin1String("Canon.jpg")) {
            canon = pic;
        }
    }
    ASSERT_NE(canon, nullptr);
    ASSERT_TRUE(canon->location().position().has_value());
    EXPECT_NEAR(canon->location().position()->latitude, placed.latitude, 1e-6);
    EXPECT_TRUE(waitUntil([&] { return place->locationController().pinFor(*canon) != nullptr; }, 10000));
}

// While the thumb date view edits a date the map's own window holds its toolbar, as a block does, and the radius
// selection ends with its control, a control holding the keys giving them to the map; closing the view gives the
// toolbar back, and the radius selection stays off (only the end of a state save brings it back).
TEST(MapPlace, TheDateViewHoldsTheMapWindowsToolbarAndEndsTheRadius) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
    AppController controller;
    const std::vector<MySinglePic*> located = openLocated(controller, folders);
    ASSERT_GE(located.size(), 2u);
    ASSERT_TRUE(waitUntil([&] { return !controller.isAppBlocked(); }));
    controller.changeEditMode(EditMode::SingleItem);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.selectThumbRemovingMultiSelection_redrawing(located.front());
    controller.perform(CommandId::ToggleMapWindow);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_NE(place, nullptr);
    MyLocationWindow* window = place->locationWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return window->isVisible() && place->isMapActive() && place->locationController().isEnabled(); }));
    MapSelectionController& selection = place->selectionController();
    selection.segmentedSelectionClicked(0);
    ASSERT_TRUE(selection.isRadiusSelectionEnabled());
    QToolButton* zoom = window->subToolbar()->button(MapSubToolbarView::Control::Zoom);
    QToolButton* radius = window->subToolbar()->button(MapSubToolbarView::Control::SelectRadius);
    EXPECT_TRUE(zoom->isEnabled());
    EXPECT_TRUE(radius->isEnabled() && radius->isChecked());
    // The toolbar's move control has the window's keys: they go to the map, not to another control of the toolbar.
    QToolButton* move = window->subToolbar()->button(MapSubToolbarView::Control::Move);
    move->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(window->focusWidget(), move);

    controller.perform(CommandId::ChangeDates);
    ASSERT_TRUE(
        waitUntil([&] { return controller.thumbDateView() && controller.thumbDateView()->isVisible(); }, 10000));
    EXPECT_FALSE(selection.isRadiusSelectionEnabled());
    EXPECT_EQ(window->focusWidget(), place->mapView());
    for (const auto control : {MapSubToolbarView::Control::Zoom, MapSubToolbarView::Control::SelectRadius,
                               MapSubToolbarView::Control::SelectRect, MapSubToolbarView::Control::Filter,
                               MapSubToolbarView::Control::Move, MapSubToolbarView::Control::FolderFilter}) {
        EXPECT_FALSE(window->subToolbar()->button(control)->isEnabled()) << static_cast<int>(control);
    }

    controller.thumbDateView()->tdvAbortDateChange();
    ASSERT_TRUE(waitUntil([&] { return !controller.thumbDateView()->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return zoom->isEnabled() && radius->isEnabled(); }));
    EXPECT_FALSE(selection.isRadiusSelectionEnabled());
    EXPECT_FALSE(radius->isChecked());
    place->stateSaveEnded();   // the date view's end is no state save: nothing was remembered
    EXPECT_FALSE(selection.isRadiusSelectionEnabled());

    // A block of the application ends the radius selection; its end alone does not bring it back, the end of a
    // state save does.
    selection.segmentedSelectionClicked(0);
    ASSERT_TRUE(selection.isRadiusSelectionEnabled());
    struct Step {
        const char* what;
        bool saveEnds;
        bool radiusAfter;
    };
    for (const Step& step : {Step{"a block", false, false}, Step{"a state save", true, true}}) {
        SCOPED_TRACE(step.what);
        if (!selection.isRadiusSelectionEnabled()) {
            selection.segmentedSelectionClicked(0);
        }
        controller.setIsStandardBlocked(true);
        EXPECT_FALSE(selection.isRadiusSelectionEnabled());
        controller.setIsStandardBlocked(false);
        if (step.saveEnds) {
            place->stateSaveEnded();
        }
        EXPECT_TRUE(waitUntil([&] { return radius->isEnabled(); }));
        EXPECT_EQ(selection.isRadiusSelectionEnabled(), step.radiusAfter);
        EXPECT_EQ(radius->isChecked(), step.radiusAfter);
    }
}

// The map's own window opened while thumbnails are dragged on the strip shows without being activated (the window
// system is asked to leave the keys where they are) and the drag goes on; opened again after the drag, it comes
// forward and takes the keys. (The offscreen platform activates every window it shows: the request is what is seen.)
TEST(MapPlace, TheMapsWindowOpenedDuringAStripDragStaysBehind) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
    const auto files = static_cast<size_t>(QDir(folders.front()).entryList(QDir::Files).size());
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    MyTimelineView* strip = openedOnStrip(controller, folders.front(), files);
    ASSERT_NE(strip, nullptr);
    QWidget* main = controller.mainWindow();
    main->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == main; }));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.selectThumbRemovingMultiSelection_redrawing(timeline.source_filtered().front());
    strip->repaint();
    const std::optional<QPointF> from = pointOver(*strip, 0);
    ASSERT_TRUE(from.has_value());
    mouse(*strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(*strip, QEvent::MouseMove, *from + QPointF(6, 0), Qt::LeftButton);
    ASSERT_TRUE(controller.timelinesController().hasAnyDrag());

    controller.perform(CommandId::ToggleMapWindow, 0);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_NE(place, nullptr);
    MyLocationWindow* window = place->locationWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible() && place->isMapActive(); }));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(controller.timelinesController().hasAnyDrag());
    mouse(*strip, QEvent::MouseButtonRelease, *from + QPointF(6, 0), Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return !controller.timelinesController().hasAnyDrag(); }));

    controller.perform(CommandId::ToggleMapWindow, 0);   // back into the main window
    ASSERT_TRUE(waitUntil([&] { return !place->isInOwnWindow(); }));
    main->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == main; }));
    controller.perform(CommandId::ToggleMapWindow, 0);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    EXPECT_FALSE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
}
