#include "map/MapFraming.h"
#include "map/MapProjection.h"

#include "tests/support/WaitUntil.h"

#include <QtCore/QTimer>

#include <gtest/gtest.h>

namespace {

using mapframing::PaddingInputs;

TEST(MapFramingTest, EdgePaddings) {
    struct Case {
        const char* name;
        PaddingInputs in;
        MapEdgeInsets sidebar;
        MapEdgeInsets expected;
    };
    const QSizeF wide(1000, 600);
    const QSizeF tall(500, 900);
    const QSizeF strip(250, 180);
    const Case cases[] = {
        {"base", {.map = wide}, {}, {55, 60, 60, 60}},
        {"strip left on a wide map",
         {.mapPreviewState = MapPreviewState::TopLeft, .previewStrip = strip, .map = wide},
         {},
         {55, 335, 60, 60}},
        {"strip right on a wide map",
         {.mapPreviewState = MapPreviewState::TopRight, .previewStrip = strip, .map = wide},
         {},
         {55, 60, 60, 335}},
        {"strip on a tall map",
         {.mapPreviewState = MapPreviewState::TopLeft, .previewStrip = strip, .map = tall},
         {},
         {260, 60, 60, 60}},
        {"strip ignored",
         {.ignorePreviewStrip = true, .mapPreviewState = MapPreviewState::TopLeft, .previewStrip = strip, .map = tall},
         {},
         {80, 60, 60, 60}},
        {"previews bar at the bottom",
         {.map = wide, .previewsBarAtBottom = true, .previewsBarHeight = 120},
         {},
         {55, 60, 180, 60}},
        {"inset top", {.map = wide, .currentInsetTop = 28}, {}, {83, 60, 60, 60}},
        {"split one above the other",
         {.map = wide, .splitOneAboveOther = true, .currentInsetTop = 28},
         {},
         {55, 60, 60, 60}},
        {"sidebar additions, tracks panel shown",
         {.map = wide, .tracksPanelHidden = false},
         {40, 300, 5, 7},
         {95, 360, 65, 67}},
        {"sidebar additions, tracks panel hidden: its top is dropped",
         {.map = wide, .tracksPanelHidden = true},
         {40, 300, 5, 7},
         {55, 360, 65, 67}},
        {"ignoring the tracks panel",
         {.ignoreTracksPanel = true, .mapPreviewState = MapPreviewState::TopLeft, .previewStrip = strip, .map = wide},
         {40, 300, 5, 7},
         {55, 60, 60, 60}},
    };
    for (const Case& c : cases) {
        MapEdgeInsets sidebar = c.sidebar;
        EXPECT_EQ(mapframing::optimizedEdgePadding(c.in, sidebar), c.expected) << c.name;
        if (c.in.tracksPanelHidden) {
            EXPECT_EQ(sidebar.top, 0.0) << c.name;
        }
    }
}

// Overlays over the map push the paddings past them by a pin's reach: a search field in the upper left corner claims
// the top, a column of panels at the right edge the right, a strip along the bottom the bottom; an overlay outside the
// map claims nothing, and paddings that would swallow the map leave it a quarter of each side.
TEST(MapFramingTest, PaddingsClearTheOverlays) {
    const QSizeF map(1000, 600);
    const MapEdgeInsets base{55, 60, 60, 60};
    const mapframing::PinReach reach{35, 8, 5, 24};
    struct Case {
        const char* name;
        std::vector<QRectF> overlays;
        MapEdgeInsets expected;
    };
    const Case cases[] = {
        {"none", {}, base},
        {"search field at the top left", {{8, 8, 260, 30}}, {38 + 35, 60, 60, 60}},
        {"zoom buttons at the top right", {{950, 20, 28, 58}}, {55, 60, 60, 50 + 24}},
        {"panel column at the right", {{700, 50, 290, 400}}, {55, 60, 60, 300 + 24}},
        {"strip along the bottom", {{100, 480, 600, 110}}, {55, 60, 120 + 5, 60}},
        {"small overlay inside the paddings", {{10, 10, 20, 20}}, base},
        {"outside the map", {{1200, 0, 100, 100}}, base},
        {"overlays that would cover the map",
         {{300, 0, 700, 600}, {0, 0, 1000, 500}},
         {535.0 * 450.0 / 595.0, 60.0 * 750.0 / 784.0, 60.0 * 450.0 / 595.0, 724.0 * 750.0 / 784.0}},
    };
    for (const Case& c : cases) {
        const MapEdgeInsets out = mapframing::paddingClearOf(base, map, c.overlays, reach);
        EXPECT_NEAR(out.top, c.expected.top, 1e-9) << c.name;
        EXPECT_NEAR(out.left, c.expected.left, 1e-9) << c.name;
        EXPECT_NEAR(out.bottom, c.expected.bottom, 1e-9) << c.name;
        EXPECT_NEAR(out.right, c.expected.right, 1e-9) << c.name;
    }
}

TEST(MapFramingTest, FramingRectangleOfPins) {
    const MapPoint p{1000000, 2000000};
    // One pin: a 2000-point square around it.
    const MapRect one = mapframing::framingRect({p}, std::nullopt, MapRect::null(), {}, false);
    EXPECT_EQ(one, MapRect::around(p, 2000));
    // Two pins: their 0.1 squares, the accuracy circle and the track when asked.
    const MapPoint q{1000500, 2000100};
    const MapRect two = mapframing::framingRect({p, q}, std::nullopt, MapRect::null(), {}, false);
    EXPECT_EQ(two, (MapRect{p.x, p.y, 0.1, 0.1}.united({q.x, q.y, 0.1, 0.1})));
    const MapRect track{900000, 1900000, 10, 10};
    EXPECT_EQ(mapframing::framingRect({p, q}, std::nullopt, MapRect::null(), {track}, false), two);
    EXPECT_EQ(mapframing::framingRect({p, q}, std::nullopt, MapRect::null(), {track}, true), two.united(track));
}

// A map without a display: moves at once.
class FakeSurface : public MapFramingSurface {
public:
    FakeSurface() { projection.setViewSize({800, 600}); }
    MapRect visibleMapRect() const override { return projection.visibleMapRect(); }
    MapRect mapRectThatFits(const MapRect& rect, const MapEdgeInsets& insets) const override {
        return projection.mapRectThatFits(rect, insets);
    }
    void showMapRect(const MapRect& rect, bool) override {
        ++moves;
        projection.setVisibleMapRect(rect);
    }
    void setCenterCoordinate(const GeoCoordinate& c, bool) override {
        ++moves;
        projection.setCenterCoordinate(c);
    }
    QRectF contentFrame() const override { return {0, 0, 800, 600}; }
    MapProjection projection;
    int moves = 0;
};

// "Zoom to Fit" frames the selection when two or more pins are selected, else the shown folder's pins with the track;
// pressed again it shows the same, whatever the map showed between.
TEST(MapFramerTest, ZoomToFitFramesTheSameWhateverTheMapShowedBefore) {
    const MapPoint a = mapgeo::mapPointForCoordinate({46.0, 7.0});
    const MapPoint b = mapgeo::mapPointForCoordinate({46.01, 7.01});
    const MapPoint c = mapgeo::mapPointForCoordinate({46.2, 7.3});
    const MapPoint otherFolder = mapgeo::mapPointForCoordinate({-33.9, 151.2});
    const MapRect track = MapRect::around(c, 60000);
    const auto inputsWith = [&](bool bSelected) {
        MapFramer::ZoomInputs in;
        in.pins = {{a, true, true, true},
                   {b, true, bSelected, false},
                   {c, true, false, false},
                   {otherFolder, false, false, false}};
        in.tracks = {track};
        in.padding = {55, 60, 60, 60};
        return in;
    };
    const auto square = [](MapPoint p) {
        return MapRect{p.x, p.y, mapframing::kPinSquareSide, mapframing::kPinSquareSide};
    };
    struct Case {
        const char* name;
        bool bSelected;
        MapRect framed;
    };
    const Case cases[] = {
        {"two selected: the selection", true, square(a).united(square(b))},
        {"the main item alone: the shown folder's pins and the track", false,
         square(a).united(square(b)).united(square(c)).united(track)},
    };
    for (const Case& test : cases) {
        const MapFramer::ZoomInputs in = inputsWith(test.bSelected);
        EXPECT_EQ(mapframing::framingRect(MapFramer::zoomToFitInputs(in).pins, std::nullopt, MapRect::null(),
                                          MapFramer::zoomToFitInputs(in).tracks, true),
                  test.framed)
            << test.name;
        FakeSurface surface;
        MapFramer framer(surface, {});
        std::optional<MapRect> shown;
        for (const MapRect& before :
             {MapRect::around(a, 100), MapRect::around(otherFolder, 1e7), MapRect::around(c, 5e5)}) {
            surface.projection.setVisibleMapRect(before);
            framer.zoomToFit(in);
            EXPECT_TRUE(framer.wasMapCamUsedInCurrentState());
            const MapRect now = surface.projection.visibleMapRect();
            EXPECT_TRUE(now.contains({test.framed.x, test.framed.y}) &&
                        now.contains({test.framed.maxX(), test.framed.maxY()}))
                << test.name;
            EXPECT_FALSE(now.contains(otherFolder)) << test.name;
            if (shown) {
                EXPECT_EQ(now.tenthsText(), shown->tenthsText()) << test.name;
            }
            shown = now;
        }
    }
    // Only pins of other folders on the map: those; a lone pin: its 2000-point square.
    MapFramer::ZoomInputs lone;
    lone.pins = {{otherFolder, false, false, false}};
    EXPECT_EQ(mapframing::framingRect(MapFramer::zoomToFitInputs(lone).pins, std::nullopt, MapRect::null(), {}, false),
              MapRect::around(otherFolder, mapframing::kSinglePinSide));
}

TEST(MapFramerTest, OneRegionTimerAtATime) {
    FakeSurface surface;
    int updates = 0;
    MapFramer framer(surface, {[&] { ++updates; }});
    // Two starts of a change before its end: one timer runs, and none after the end.
    framer.regionWillChange(true);
    framer.regionWillChange(true);
    ASSERT_TRUE(testing_support::waitUntil([&] { return updates >= 2; }, 5000));
    framer.regionDidChange();
    EXPECT_FALSE(framer.isRegionTimerActive());
    for (const QTimer* timer : framer.findChildren<QTimer*>()) {
        EXPECT_FALSE(timer->isActive());
    }
    // A change without a selection shape starts none.
    framer.regionWillChange(false);
    EXPECT_FALSE(framer.isRegionTimerActive());
}

}   // namespace
