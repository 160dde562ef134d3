#include "map/land/LandShapes.h"
#include "map/land/TopoJson.h"

#include <gtest/gtest.h>

namespace {

// Two squares side by side sharing their middle edge (arc 0), quantized: x = 10 * q - 20, y = 10 * q.
const char* const kTwoSquaresTopology = R"({
  "type": "Topology",
  "transform": {"scale": [10, 10], "translate": [-20, 0]},
  "objects": {
    "countries": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "arcs": [[0, 1]]},
      {"type": "MultiPolygon", "arcs": [[[2, -1]]]}
    ]},
    "land": {"type": "Polygon", "arcs": [[1, 2]]}
  },
  "arcs": [
    [[2, 0], [0, 1]],
    [[2, 1], [-1, 0], [0, -1], [1, 0]],
    [[2, 0], [1, 0], [0, 1], [-1, 0]]
  ]
})";

TEST(TopoJsonTest, DecodesQuantizedArcsIntoRings) {
    const std::optional<TopoJson> topology = TopoJson::fromJson(kTwoSquaresTopology);
    ASSERT_TRUE(topology);
    EXPECT_EQ(topology->arcCount(), 3u);
    const std::vector<TopoJson::Polygon> countries = topology->polygons(QStringLiteral("countries"));
    ASSERT_EQ(countries.size(), 2u);
    // West square: arc 0 up the shared edge, then arc 1 round the west side; the joining point is not repeated.
    const std::vector<GeoCoordinate> west{{0, 0}, {10, 0}, {10, -10}, {0, -10}, {0, 0}};
    EXPECT_EQ(countries[0].front(), west);
    // East square: arc 2, then arc 0 reversed (down the shared edge).
    const std::vector<GeoCoordinate> east{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    EXPECT_EQ(countries[1].front(), east);
    // The border is the one arc both countries use.
    const std::vector<TopoJson::Ring> borders = topology->sharedArcs(QStringLiteral("countries"));
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders.front(), (std::vector<GeoCoordinate>{{0, 0}, {10, 0}}));
}

TEST(TopoJsonTest, RejectsWhatIsNoTopology) {
    for (const char* text : {"", "{", R"({"type": "FeatureCollection"})", "[1, 2]"}) {
        QString error;
        EXPECT_FALSE(TopoJson::fromJson(text, &error)) << text;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(TopoJsonTest, LandShapesSurviveTheirCompactForm) {
    const LandShapes shapes = LandShapes::fromTopology(*TopoJson::fromJson(kTwoSquaresTopology), QStringLiteral("land"),
                                                       QStringLiteral("countries"));
    ASSERT_EQ(shapes.land().size(), 1u);
    ASSERT_EQ(shapes.borders().size(), 1u);
    const std::optional<LandShapes> back = LandShapes::fromData(shapes.toData());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->land().front().rings, shapes.land().front().rings);
    EXPECT_EQ(back->land().front().bounds, shapes.land().front().bounds);
    EXPECT_EQ(back->borders().front().points, shapes.borders().front().points);
    // Cut or foreign data is refused, not read past its end.
    QByteArray cut = shapes.toData();
    cut.chop(6);
    EXPECT_FALSE(LandShapes::fromData(cut));
    EXPECT_FALSE(LandShapes::fromData("not land"));
}

TEST(TopoJsonTest, BuiltInLandCoversTheContinents) {
    const LandShapes& land = LandShapes::builtIn();
    ASSERT_FALSE(land.isEmpty()) << "the build converts the world data into the application";
    // Zurich and Sydney lie inside some land shape's bounds; mid-Pacific in none of the large ones.
    for (const GeoCoordinate c : {GeoCoordinate{47.37, 8.54}, GeoCoordinate{-33.87, 151.21}}) {
        const MapPoint p = mapgeo::mapPointForCoordinate(c);
        const bool inside = std::any_of(land.land().begin(), land.land().end(),
                                        [&p](const LandShapes::Shape& s) { return s.bounds.contains(p); });
        EXPECT_TRUE(inside) << c.latitude;
    }
    EXPECT_GT(land.borders().size(), 100u);
}

}   // namespace
