#include "shell/AppController.h"
#include "shell/map/LocationSearchPanel.h"
#include "shell/map/MapPlaceController.h"
#include "shell/sidebar/MapFiltersView.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "map/MapDisplaySettings.h"
#include "map/MapGeometry.h"
#include "map/search/OfflineGeocoder.h"
#include "shell/map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "platform/UserDefaults.h"
#include "sidebar/SidebarLayoutRules.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace shell_testing;

namespace {

size_t searchShotItemPins(const MapView& view) {
    return static_cast<size_t>(std::count_if(view.pins().begin(), view.pins().end(), [](const MapPinDrawing& p) {
        return p.id != MyLocationController::kSearchPinId;
    }));
}

}   // namespace

// Copies of the real JPEG folder on the map: the sidebar's map filter tab comes with the map; its neighbours row
// with the slider at 0 leaves the main item's pin alone, the title row shows every pin again. Typing "ber" in the
// map's search field lists offline places, Return shows the first with the search pin, Escape's first step closes
// the list. The picture (the list and the filter tab) is kept as screenshot-map-search.png in the build folder.
TEST(MapSearchScreenshot, FilterTabNarrowsPinsAndSearchShowsAPlace) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults::standard().setValue(mapdisplay::kAutoCamKey, QVariant::fromValue<qint64>(0));
    QTemporaryDir copies;
    AppController controller;
    ASSERT_TRUE(openedFixtureCopies(controller, fixtures, copies, {QStringLiteral("jpeg")}, QSize(1500, 950)));
    std::vector<MySinglePic*> located;
    for (MySinglePic* pic : controller.timelinesController().source_full()) {
        if (const auto p = pic->location().position(); p && GeoCoordinate{p->latitude, p->longitude}.isValid()) {
            located.push_back(pic);
        }
    }
    ASSERT_GE(located.size(), 3u);
    controller.timelinesController().timeline_previewOrigin().selectThumb(located[located.size() / 2]);
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(waitUntil([&] { return place->mapView() && place->mapView()->isVisible() && place->isMapActive(); }));
    MapView& view = *place->mapView();
    ASSERT_TRUE(waitUntil([&] { return searchShotItemPins(view) == located.size(); }));

    // The tab bar came with the map; its map filter page is the filter outline.
    MySidebarController& sidebar = *controller.sidebarController();
    ASSERT_TRUE(sidebar.tabBar()->isVisible());
    const auto& tags = sidebar.tabs().tags();
    const auto mapTab = std::find(tags.begin(), tags.end(), sidebar::SidebarTabs::kMapFilters);
    ASSERT_NE(mapTab, tags.end());
    sidebar.tabBar()->setCurrentIndex(static_cast<int>(mapTab - tags.begin()));
    MapFiltersView* filters = sidebar.mapFiltersView();
    ASSERT_NE(filters, nullptr);
    ASSERT_EQ(sidebar.lowerArea()->currentWidget(), filters);
    EXPECT_TRUE(filters->isVisible());

    // The neighbours row switches the filter on; its slider at 0 leaves the main pin alone.
    const int neighbours = 2;
    filters->selectionModel()->select(filters->model()->index(neighbours, 0), QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(waitUntil([&] { return filters->slider() != nullptr; }));
    filters->slider()->setValue(0);
    ASSERT_TRUE(waitUntil([&] { return searchShotItemPins(view) == 1; }));
    EXPECT_TRUE(controller.userDefaults().boolForKey(QStringLiteral("mapFilter_enabled")));
    // The title row switches it off: every pin again.
    filters->selectionModel()->select(filters->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(waitUntil([&] { return searchShotItemPins(view) == located.size(); }));
    filters->selectionModel()->select(filters->model()->index(neighbours, 0), QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(waitUntil([&] { return searchShotItemPins(view) == 1; }));

    // Typing lists the offline places (typed coordinates where the build has no places).
    LocationSearchPanel* search = place->searchPanel();
    ASSERT_NE(search, nullptr);
    const bool offlinePlaces = geosearch::OfflineGeocoder::applicationPlaces()->size() > 0;
    search->field()->setFocus();
    QTest::keyClicks(search->field(), offlinePlaces ? QStringLiteral("ber") : QStringLiteral("48.8534, 2.3488"));
    ASSERT_TRUE(waitUntil([&] { return search->resultsList()->isVisible() && search->resultsList()->count() > 0; }));
    if (offlinePlaces) {
        EXPECT_TRUE(search->resultsList()->item(0)->text().startsWith(QStringLiteral("Berlin")));
    }
    const QImage shot = controller.mainWindow()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-map-search.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    // Escape's first step closes the list; Return brings it back, a second Return shows the place with the pin.
    controller.perform(CommandId::CancelOperation);
    EXPECT_FALSE(search->areResultsShown());
    QTest::keyClick(search->field(), Qt::Key_Return);
    EXPECT_TRUE(search->areResultsShown());
    QTest::keyClick(search->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return place->locationController().searchResultCoordinate().has_value(); }));
    EXPECT_FALSE(search->areResultsShown());
    EXPECT_TRUE(std::any_of(view.pins().begin(), view.pins().end(),
                            [](const MapPinDrawing& p) { return p.id == MyLocationController::kSearchPinId; }));
    EXPECT_FALSE(place->locationController().searchResultTitle().isEmpty());
    const MenuItemValidation zoom = controller.validateMenuItem({QStringLiteral("zoomOut:"), 0});
    EXPECT_TRUE(zoom.enabled);
    // The Map menu's Zoom frames the pins and the found place again, away from a far corner of the world.
    ASSERT_TRUE(controller.validateMenuItem({QStringLiteral("zoomMap:"), 0}).enabled);
    view.setRegion(mapgeo::regionMakeWithDistance({-60.0, -120.0}, 2000, 2000), false);
    controller.perform(CommandId::ZoomMap);
    EXPECT_TRUE(waitUntil([&] { return std::abs(view.centerCoordinate().latitude + 60.0) > 1.0; }))
        << view.centerCoordinate().latitude;
}
