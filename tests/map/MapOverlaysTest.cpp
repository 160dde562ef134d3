#include "map/MapOverlays.h"

#include <gtest/gtest.h>

namespace {

TEST(MapOverlaysTest, TrackStylesFollowTheDisplayType) {
    struct Case {
        int64_t type;
        bool dark;
        QColor color;
        double width;
        std::vector<double> dash;
    };
    const QColor red = QColor::fromRgbF(1, 0, 0);
    const Case cases[] = {
        {1, false, QColor::fromRgbF(0.75, 0, 0), 2.0, {}},
        {1, true, red, 2.0, {}},
        {2, false, QColor::fromRgbF(1, 0.25, 0.25), 2.0, {}},
        {2, true, QColor::fromRgbF(1, 0.4f, 0.4f), 2.0, {}},
        {3, false, QColor::fromRgbF(1, 0.25, 0.25), 1.0, {3.0}},
        {4, false, QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3), 1.0, {5.0}},
        {4, true, QColor(Qt::white), 1.0, {5.0}},
    };
    for (const Case& c : cases) {
        const MapLineStyle style = mapoverlays::trackStyle(c.type, c.dark);
        EXPECT_NEAR(style.color.redF(), c.color.redF(), 0.01) << c.type << c.dark;
        EXPECT_NEAR(style.color.greenF(), c.color.greenF(), 0.01) << c.type << c.dark;
        EXPECT_EQ(style.width, c.width);
        EXPECT_EQ(style.dash, c.dash);
    }
}

TEST(MapOverlaysTest, DisplayTypeOfATrack) {
    using In = mapoverlays::TrackTypeInputs;
    struct Case {
        In in;
        int64_t type;
    };
    const Case cases[] = {
        {{.snapMovedTime = true}, 2},
        {{.linkedToSelectedFolder = false, .hasMainItem = true, .mainPlacedByTrack = true}, 4},
        {{.linkedToSelectedFolder = true, .hasMainItem = true, .mainPlacedByTrack = true}, 1},
        {{.linkedToSelectedFolder = true, .hasMainItem = true, .isTrackOfMainItem = true}, 2},
        {{.linkedToSelectedFolder = true, .hasMainItem = true}, 3},
        {{.linkedToSelectedFolder = true}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapoverlays::trackDisplayType(c.in), c.type);
    }
}

TEST(MapOverlaysTest, AccuracyCircleAboveTwentyMetresOnly) {
    EXPECT_FALSE(mapoverlays::showsAccuracyCircle(20.0));
    EXPECT_TRUE(mapoverlays::showsAccuracyCircle(20.1));
    EXPECT_FALSE(mapoverlays::showsAccuracyCircle(DBL_MAX));   // unknown accuracy
    EXPECT_FALSE(mapoverlays::showsAccuracyCircle(NAN));
    // Its rectangle is the radius at its latitude, both ways.
    const MapCircle circle = mapoverlays::accuracyCircle({60.0, 10.0}, 500.0, false, false, Qt::blue);
    const MapRect r = circle.boundingMapRect();
    EXPECT_NEAR(r.width * mapgeo::metersPerMapPointAtLatitude(60.0), 1000.0, 1e-6);
    EXPECT_TRUE(r.contains(mapgeo::mapPointForCoordinate({60.0, 10.0})));
}

// The circle greys out for an item whose group's location changed; for an item a track placed, while its location is
// changed or failed to save, unless the track's own accuracy is poor (then the circle shows that accuracy, active).
TEST(MapOverlaysTest, TheAccuracyCircleIsInactiveByTheItemsKind) {
    struct Case {
        const char* name;
        mapoverlays::AccuracyStateInputs in;
        bool inactive;
    };
    const Case cases[] = {
        {"plain item", {}, false},
        {"plain item, group location changed", {.hasGroupLocationChange = true}, true},
        {"plain item, own change does not count", {.hasLocationChange = true}, false},
        {"placed by a track, unchanged", {.placedByTrack = true}, false},
        {"placed by a track, changed", {.placedByTrack = true, .hasLocationChange = true}, true},
        {"placed by a track, save error", {.placedByTrack = true, .hasSaveErrorLocation = true}, true},
        {"placed by a track, group change does not count",
         {.placedByTrack = true, .hasGroupLocationChange = true},
         false},
        {"placed by a track with a poor accuracy of its own",
         {.placedByTrack = true, .newLocationHAccuracy = 20.5, .hasLocationChange = true},
         false},
        {"placed by a track with a good accuracy of its own",
         {.placedByTrack = true, .newLocationHAccuracy = 20.0, .hasLocationChange = true},
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapoverlays::showsInactiveAccuracy(c.in), c.inactive) << c.name;
    }
}

TEST(MapOverlaysTest, TheSelectionsShapeIsAVeilLightOverSatelliteImagery) {
    struct Case {
        bool satellite;
        QColor fill;
        QColor stroke;
    };
    for (const Case& c :
         std::vector<Case>{{true, QColor::fromRgbF(1, 1, 1, 0.2F), QColor::fromRgbF(2.0F / 3, 2.0F / 3, 2.0F / 3)},
                           {false, QColor::fromRgbF(0, 0, 0, 0.2F), QColor::fromRgbF(1.0F / 3, 1.0F / 3, 1.0F / 3)}}) {
        const mapoverlays::ShapeColors colors = mapoverlays::selectionShapeColors(c.satellite);
        EXPECT_EQ(colors.fill.rgba(), c.fill.rgba()) << c.satellite;
        EXPECT_EQ(colors.stroke.rgba(), c.stroke.rgba()) << c.satellite;
    }
}

TEST(MapOverlaysTest, PathSplitsAtTheMainAndReferencePins) {
    using Range = std::pair<int64_t, int64_t>;
    struct Case {
        int64_t n, a, b;
        std::vector<Range> part1;
        std::optional<Range> part2;
    };
    const Case cases[] = {
        {10, 3, -1, {{0, 3}}, Range{3, 9}},   // second colour up to the main pin, main colour after
        {10, 3, 7, {{0, 3}, {7, 9}}, Range{3, 7}},   // main colour between main and reference pins
        {10, -1, -1, {}, std::nullopt},   // main item not among the pins: nothing
        {10, 8, 2, {{0, 8}, {2, 9}}, std::nullopt},   // reference before the main pin: no main part
        {10, 0, -1, {{0, 0}}, Range{0, 9}},
        {10, -1, 12, {}, std::nullopt},   // reference out of range is ignored
    };
    for (const Case& c : cases) {
        const mapoverlays::TwoColourPath path = mapoverlays::createPath(c.n, c.a, c.b);
        EXPECT_EQ(path.part1, c.part1) << c.a << " " << c.b;
        EXPECT_EQ(path.part2, c.part2) << c.a << " " << c.b;
    }
}

}   // namespace
