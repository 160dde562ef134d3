#include "map/MapFraming.h"
#include "map/MapProjection.h"

#include "tests/support/WaitUntil.h"

#include <QtCore/QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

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

TEST(MapFramingTest, SimilarRectangles) {
    struct Case {
        MapRect a, b;
        bool similar;
    };
    const Case cases[] = {
        {{0, 0, 100, 100}, {0, 0, 100, 100}, true},
        {{0, 0, 100, 100}, {9.9, 0, 100, 100}, true},   // tolerance: 10 % of the union's 109.9 side
        {{0, 0, 100, 100}, {12, 0, 100, 100}, false},
        {{0, 0, 100, 100}, {0, 0, 100, 111.2}, false},   // the union grows too
        {{0, 0, 0, 0}, {0, 0, 0, 0}, false},   // zero size: never similar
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
        {"joined with the following similar one",
         candidates({big, midSimilar, mid}),
         {0, 0, 500, 500},
         mid.united(midSimilar)},
        {"the joining ends at the first one not similar",
         candidates({mid, big, midSimilar}),
         {0, 0, 500, 500},
         mid.united(midSimilar)},
        {"a view as large as a candidate moves past it", candidates({big, mid, small}), {0, 0, 1000, 1000}, big},
        {"none larger, view far larger: the largest", candidates({mid, small}), {0, 0, 200000, 200000}, mid},
        {"none larger, view about as large: back to the smallest", candidates({mid, small}), {0, 0, 1000, 1000}, small},
        {"no candidate: the first", candidates({}), {0, 0, 10, 10}, MapRect::null()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapframing::chooseZoomStep(c.c, identity, c.visible, c.visible), c.expected) << c.name;
    }
}

// A map without a display: moves at once, or on its way until `arrive`, or not at all.
class FakeSurface : public MapFramingSurface {
public:
    FakeSurface() { projection.setViewSize({800, 600}); }
    MapRect visibleMapRect() const override { return projection.visibleMapRect(); }
    MapRect mapRectThatFits(const MapRect& rect, const MapEdgeInsets& insets) const override {
        return projection.mapRectThatFits(rect, insets);
    }
    void showMapRect(const MapRect& rect, bool) override {
        ++moves;
        shown.push_back(rect);
        if (refuse) {
            return;
        }
        MapProjection target = projection;
        target.setVisibleMapRect(rect);
        if (animating) {
            heading = target;
        } else {
            projection = target;
        }
    }
    void setCenterCoordinate(const GeoCoordinate& c, bool) override {
        ++moves;
        projection.setCenterCoordinate(c);
    }
    MapRect destinationMapRect() const override {
        return heading ? heading->visibleMapRect() : projection.visibleMapRect();
    }
    QRectF contentFrame() const override { return {0, 0, 800, 600}; }
    void arrive() {
        if (heading) {
            projection = *std::exchange(heading, std::nullopt);
        }
    }
    MapProjection projection;
    std::optional<MapProjection> heading;
    std::vector<MapRect> shown;
    int moves = 0;
    bool refuse = false;
    bool animating = false;
};

// The visible rectangle is the fitting of `rect` (to a map point).
void expectShows(const FakeSurface& surface, const MapRect& rect, const MapEdgeInsets& padding,
                 const std::string& what) {
    const MapRect want = surface.mapRectThatFits(rect, padding);
    const MapRect now = surface.visibleMapRect();
    EXPECT_NEAR(now.x, want.x, 1.0) << what;
    EXPECT_NEAR(now.y, want.y, 1.0) << what;
    EXPECT_NEAR(now.width, want.width, 1.0) << what;
    EXPECT_NEAR(now.height, want.height, 1.0) << what;
}

// The shown folder's pins a (main), b and c near each other, a pin of another folder far away and a small accuracy
// circle around a.
struct LadderScene {
    MapPoint a = mapgeo::mapPointForCoordinate({46.0, 7.0});
    MapPoint b = mapgeo::mapPointForCoordinate({46.01, 7.01});
    MapPoint c = mapgeo::mapPointForCoordinate({46.2, 7.3});
    MapPoint otherFolder = mapgeo::mapPointForCoordinate({40.0, 20.0});
    MapRect accuracy = MapRect::around(a, 300);
    MapEdgeInsets padding{55, 60, 60, 60};

    [[nodiscard]] static MapRect square(MapPoint p) { return MapRect::around(p, mapframing::kPinSquareSide); }
    [[nodiscard]] MapFramer::ZoomInputs inputs(bool bSelected) const {
        MapFramer::ZoomInputs in;
        in.pins = {{a, true, true, true},
                   {b, true, bSelected, false},
                   {c, true, false, false},
                   {otherFolder, false, false, false}};
        in.accuracy = accuracy;
        in.validMainSelection = true;
        in.padding = padding;
        return in;
    }
    [[nodiscard]] MapRect selection() const { return square(a).united(square(b)); }
    [[nodiscard]] MapRect shownFolder() const { return selection().united(square(c)); }
    [[nodiscard]] MapRect all() const { return shownFolder().united(square(otherFolder)); }
    // Every pin and the accuracy circle (which reaches past the pins on the west): similar to every pin alone, so
    // one step of the ladder.
    [[nodiscard]] MapRect everything() const { return all().united(accuracy); }
};

// Each press of the zoom command climbs to the smallest candidate larger than the view: the accuracy circle, the main
// pin (the selection's rectangle when two or more pins are selected, else a 2000-point square around the main pin),
// the shown folder's pins, every pin; after the top it starts again at the foot.
TEST(MapFramerTest, RepeatedZoomsWalkTheLadderAndStartAgain) {
    const LadderScene scene;
    struct Case {
        const char* name;
        bool bSelected;
        MapRect main;
    };
    const Case cases[] = {
        {"two selected: the selection", true, scene.selection()},
        {"the main item alone: its square", false, MapRect::around(scene.a, mapframing::kSinglePinSide)},
    };
    for (const Case& test : cases) {
        FakeSurface surface;
        MapFramer::ZoomInputs in = scene.inputs(test.bSelected);
        MapFramer framer(surface, {[&] { return in; }, {}});
        framer.setWasMapCamUsedInCurrentState(true);
        surface.projection.setVisibleMapRect(MapRect::around(scene.a, 100));
        const MapRect steps[] = {scene.accuracy,     test.main,      scene.shownFolder(),
                                 scene.everything(), scene.accuracy, test.main};
        int press = 0;
        for (const MapRect& step : steps) {
            framer.zoomOut();
            expectShows(surface, step, scene.padding, std::string(test.name) + ", press " + std::to_string(++press));
        }
        // From far out, farther than every candidate: onto the largest.
        surface.projection.setVisibleMapRect(MapRect::around(scene.a, 2e8));
        framer.zoomOut();
        expectShows(surface, scene.everything(), scene.padding, std::string(test.name) + ", from far out");
    }
}

// The first press of a working state frames every pin with the tracks; a main pin outside the free part of the map
// is only brought back to the middle.
TEST(MapFramerTest, FirstZoomFramesEverythingAndAHiddenMainPinIsOnlyRecentred) {
    const LadderScene scene;
    FakeSurface surface;
    MapFramer::ZoomInputs in = scene.inputs(false);
    const MapRect track = MapRect::around(scene.c, 4e5);
    in.tracks = {track};
    MapFramer framer(surface, {[&] { return in; }, {}});
    framer.zoomOut();
    EXPECT_TRUE(framer.wasMapCamUsedInCurrentState());
    const MapRect shown = surface.visibleMapRect();
    for (const MapPoint p : {scene.a, scene.b, scene.c, scene.otherFolder, MapPoint{track.x, track.y},
                             MapPoint{track.maxX(), track.maxY()}}) {
        EXPECT_TRUE(shown.contains(p)) << p.x << " " << p.y;
    }

    surface.projection.setVisibleMapRect(MapRect::around(scene.otherFolder, 5000));
    const double scale = surface.projection.scale();
    in.mainOutsideVisibility = true;
    in.mainCoordinate = mapgeo::coordinateForMapPoint(scene.a);
    framer.zoomOut();
    EXPECT_NEAR(surface.projection.centerPoint().x, scene.a.x, 1.0);
    EXPECT_NEAR(surface.projection.centerPoint().y, scene.a.y, 1.0);
    EXPECT_DOUBLE_EQ(surface.projection.scale(), scale);
}

// A zoom the map refuses (its view unmoved 0.1 s later, or unmoved at the end of the change) runs once more with only
// the main selection's rectangle, or the tracks' without a main item, or not at all without either.
TEST(MapFramerTest, ARefusedZoomRunsOnceMoreWithOnlyTheMainOrTheTracks) {
    const LadderScene scene;
    const MapRect track = MapRect::around(scene.c, 4e5);
    struct Case {
        const char* name;
        bool bSelected;
        bool validMain;
        bool withTrack;
        bool atRegionEnd;
        std::optional<MapRect> second;
    };
    const Case cases[] = {
        {"selection, timer check", true, true, true, false, scene.selection()},
        {"main pin, end of the change", false, true, true, true, MapRect::around(scene.a, mapframing::kSinglePinSide)},
        {"no main item: the tracks", false, false, true, false, track},
        {"no main item, no tracks: nothing", false, false, false, true, std::nullopt},
    };
    for (const Case& test : cases) {
        FakeSurface surface;
        MapFramer::ZoomInputs in = scene.inputs(test.bSelected);
        in.validMainSelection = test.validMain;
        if (!test.validMain) {
            in.pins[0].isMain = false;
            in.pins[0].selected = false;
        }
        if (test.withTrack) {
            in.tracks = {track};
        }
        MapFramer framer(surface, {[&] { return in; }, {}});
        framer.setWasMapCamUsedInCurrentState(true);
        // Far in on the first pin: the next step zooms out, and the map stays.
        surface.projection.setVisibleMapRect(MapRect::around(scene.a, 50));
        surface.refuse = true;
        framer.zoomOut();
        ASSERT_EQ(surface.shown.size(), 1u) << test.name;
        EXPECT_TRUE(framer.needsZoomCheck()) << test.name;
        surface.refuse = false;
        if (test.atRegionEnd) {
            framer.regionDidChange();
        } else {
            framer.validateNoZoom();
        }
        EXPECT_FALSE(framer.needsZoomCheck()) << test.name;
        ASSERT_EQ(surface.shown.size(), test.second ? 2u : 1u) << test.name;
        if (test.second) {
            expectShows(surface, *test.second, scene.padding, test.name);
            // The second pass checks nothing after itself.
            framer.validateNoZoom();
            framer.regionDidChange();
            EXPECT_EQ(surface.shown.size(), 2u) << test.name;
        }
    }
}

// A map still on its way when the check 0.1 s after a zoom runs has not refused it: the zoom goes on to its step, and
// the end of the change finds it done.
TEST(MapFramerTest, AMapStillMovingAtTheCheckHasNotRefusedTheZoom) {
    const LadderScene scene;
    FakeSurface surface;
    MapFramer::ZoomInputs in = scene.inputs(true);
    MapFramer framer(surface, {[&] { return in; }, {}});
    framer.setWasMapCamUsedInCurrentState(true);
    surface.projection.setVisibleMapRect(MapRect::around(scene.a, 1000));
    surface.animating = true;
    framer.zoomOut();
    ASSERT_EQ(surface.shown.size(), 1u);
    framer.validateNoZoom();
    EXPECT_EQ(surface.shown.size(), 1u);
    surface.arrive();
    framer.regionDidChange();
    EXPECT_EQ(surface.shown.size(), 1u);
    EXPECT_FALSE(framer.needsZoomCheck());
    expectShows(surface, scene.selection(), scene.padding, "after the move");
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

}   // namespace
