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
        {"strip left on a wide map", {.mapPreviewState = 1, .previewStrip = strip, .map = wide}, {}, {55, 335, 60, 60}},
        {"strip right on a wide map", {.mapPreviewState = 2, .previewStrip = strip, .map = wide}, {}, {55, 60, 60, 335}},
        {"strip on a tall map", {.mapPreviewState = 1, .previewStrip = strip, .map = tall}, {}, {260, 60, 60, 60}},
        {"strip ignored", {.ignorePreviewStrip = true, .mapPreviewState = 1, .previewStrip = strip, .map = tall}, {}, {80, 60, 60, 60}},
        {"previews bar at the bottom", {.map = wide, .previewsBarAtBottom = true, .previewsBarHeight = 120}, {}, {55, 60, 180, 60}},
        {"inset top", {.map = wide, .currentInsetTop = 28}, {}, {83, 60, 60, 60}},
        {"split one above the other", {.map = wide, .splitOneAboveOther = true, .currentInsetTop = 28}, {}, {55, 60, 60, 60}},
        {"sidebar additions, tracks panel shown",
         {.map = wide, .tracksPanelHidden = false}, {40, 300, 5, 7}, {95, 360, 65, 67}},
        {"sidebar additions, tracks panel hidden: its top is dropped",
         {.map = wide, .tracksPanelHidden = true}, {40, 300, 5, 7}, {55, 360, 65, 67}},
        {"ignoring the tracks panel", {.ignoreTracksPanel = true, .mapPreviewState = 1, .previewStrip = strip, .map = wide},
         {40, 300, 5, 7}, {55, 60, 60, 60}},
    };
    for (const Case& c : cases) {
        MapEdgeInsets sidebar = c.sidebar;
        EXPECT_EQ(mapframing::optimizedEdgePadding(c.in, sidebar), c.expected) << c.name;
        if (c.in.tracksPanelHidden) {
            EXPECT_EQ(sidebar.top, 0.0) << c.name;
        }
    }
}

TEST(MapFramingTest, SimilarRectangles) {
    struct Case {
        MapRect a, b;
        bool similar;
    };
    const Case cases[] = {
        {{0, 0, 100, 100}, {0, 0, 100, 100}, true},
        {{0, 0, 100, 100}, {9.9, 0, 100, 100}, true},      // tolerance: 10 % of the union's 109.9 side
        {{0, 0, 100, 100}, {12, 0, 100, 100}, false},
        {{0, 0, 100, 100}, {0, 0, 100, 111.2}, false},     // the union grows too
        {{0, 0, 0, 0}, {0, 0, 0, 0}, false},               // zero size: never similar
        {MapRect::null(), {0, 0, 10, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapframing::isRectSimilar(c.a, c.b), c.similar) << c.b.tenthsText().toStdString();
    }
}

TEST(MapFramingTest, FitCacheSharesTenthsAndKeepsTwenty) {
    MapFitCache cache;
    const QRectF frame(0, 0, 800, 600);
    const MapEdgeInsets insets{55, 60, 60, 60};
    cache.insert(MapFitCache::keyFor(frame, {100.04, 200, 50, 50}, insets), {1, 2, 3, 4});
    EXPECT_TRUE(cache.find(MapFitCache::keyFor(frame, {100.01, 200.02, 50, 50}, insets)));
    EXPECT_FALSE(cache.find(MapFitCache::keyFor(frame, {100.2, 200, 50, 50}, insets)));
    EXPECT_FALSE(cache.find(MapFitCache::keyFor(frame, {100.04, 200, 50, 50}, {55, 60, 60, 61})));
    EXPECT_FALSE(cache.find(MapFitCache::keyFor({0, 0, 801, 600}, {100.04, 200, 50, 50}, insets)));
    for (int i = 0; i < 25; ++i) {
        cache.insert(MapFitCache::keyFor(frame, {static_cast<double>(i), 0, 1, 1}, insets), {});
    }
    EXPECT_EQ(cache.size(), MapFitCache::kLimit);
    EXPECT_FALSE(cache.find(MapFitCache::keyFor(frame, {100.04, 200, 50, 50}, insets)));   // the oldest left
    EXPECT_TRUE(cache.find(MapFitCache::keyFor(frame, {24, 0, 1, 1}, insets)));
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

TEST(MapFramingTest, ZoomLadderChoice) {
    // Fitting is the identity here: sizes are the candidates' larger sides.
    const auto identity = [](const MapRect& r) { return r.isNull() ? MapRect{} : r; };
    using mapframing::ZoomCandidates;
    auto candidates = [](std::initializer_list<MapRect> rects) {
        ZoomCandidates c;
        c.fill(MapRect::null());
        size_t i = 0;
        for (const MapRect& r : rects) {
            c[i++] = r;
        }
        return c;
    };
    const MapRect small{0, 0, 100, 100};
    const MapRect mid{0, 0, 1000, 1000};
    const MapRect midSimilar{50, 50, 1000, 1000};
    const MapRect big{0, 0, 100000, 100000};
    struct Case {
        const char* name;
        ZoomCandidates c;
        MapRect visible;
        MapRect expected;
    };
    const Case cases[] = {
        {"smallest larger than the view", candidates({big, mid, small}), {0, 0, 500, 500}, mid},
        {"joined with the following similar one", candidates({big, midSimilar, mid}), {0, 0, 500, 500}, mid.united(midSimilar)},
        {"none larger, view far larger: the largest", candidates({mid, small}), {0, 0, 200000, 200000}, mid},
        {"none larger, view about as large: back to the smallest", candidates({mid, small}), {0, 0, 1000, 1000}, small},
        {"no candidate: the first", candidates({}), {0, 0, 10, 10}, MapRect::null()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapframing::chooseZoomStep(c.c, identity, c.visible, c.visible), c.expected) << c.name;
    }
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
        if (!refuse) {
            projection.setVisibleMapRect(rect);
        }
    }
    void setCenterCoordinate(const GeoCoordinate& c, bool) override {
        ++moves;
        projection.setCenterCoordinate(c);
    }
    QRectF contentFrame() const override { return {0, 0, 800, 600}; }
    MapProjection projection;
    int moves = 0;
    bool refuse = false;
};

TEST(MapFramerTest, RefusedZoomRetriesOnceWithTheMainPin) {
    FakeSurface surface;
    const MapPoint mainPoint = mapgeo::mapPointForCoordinate({46.0, 7.0});
    const MapPoint other = mapgeo::mapPointForCoordinate({46.5, 7.5});
    MapFramer::ZoomInputs inputs;
    inputs.pins = {{mainPoint, true, true, true}, {other, true, false, false}};
    inputs.mainCoordinate = {46.0, 7.0};
    inputs.validMainSelection = true;
    MapFramer framer(surface, {[&] { return inputs; }, {}});
    surface.projection.setVisibleMapRect(MapRect::around(mainPoint, 500));
    surface.refuse = true;
    framer.newMapZoom(true);
    EXPECT_EQ(surface.moves, 1);
    // 0.1 s later the map has not moved: the second pass runs, with only the main pin's square.
    ASSERT_TRUE(testing_support::waitUntil([&] { return surface.moves == 2; }, 5000));
    surface.refuse = false;
    EXPECT_FALSE(framer.needsZoomCheck());
}

TEST(MapFramerTest, MainPinOutsideTheFreeAreaOnlyRecentres) {
    FakeSurface surface;
    MapFramer::ZoomInputs inputs;
    inputs.pins = {{mapgeo::mapPointForCoordinate({10, 10}), true, false, true}};
    inputs.mainCoordinate = {10, 10};
    inputs.mainOutsideVisibility = true;
    MapFramer framer(surface, {[&] { return inputs; }, {}});
    surface.projection.setCenterAndScale(mapgeo::mapPointForCoordinate({40, 10}), 100);
    framer.newMapZoom(true);
    EXPECT_NEAR(surface.projection.centerCoordinate().latitude, 10.0, 1e-6);
    EXPECT_FALSE(framer.needsZoomCheck());
}

TEST(MapFramerTest, FirstZoomFramesEverythingThenClimbsTheLadder) {
    FakeSurface surface;
    const MapPoint a = mapgeo::mapPointForCoordinate({46.0, 7.0});
    const MapPoint b = mapgeo::mapPointForCoordinate({46.01, 7.01});
    MapFramer::ZoomInputs inputs;
    inputs.pins = {{a, true, false, true}, {b, true, false, false}};
    inputs.validMainSelection = true;
    MapFramer framer(surface, {[&] { return inputs; }, {}});
    MapFramer::FramingInputs everything;
    everything.pins = {a, b};
    const MapRect track = MapRect::around(a, 20000);
    everything.tracks = {track};
    framer.zoomOut(everything);
    EXPECT_TRUE(framer.wasMapCamUsedInCurrentState());
    // The first press shows the whole track.
    EXPECT_TRUE(surface.projection.visibleMapRect().contains({track.x, track.y}));
    EXPECT_TRUE(surface.projection.visibleMapRect().contains({track.maxX(), track.maxY()}));
    // The next press moves to a ladder step.
    const int before = surface.moves;
    framer.zoomOut(everything);
    EXPECT_EQ(surface.moves, before + 1);
}

TEST(MapFramerTest, OneRegionTimerAtATime) {
    FakeSurface surface;
    int updates = 0;
    MapFramer framer(surface, {{}, [&] { ++updates; }});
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

} // namespace
