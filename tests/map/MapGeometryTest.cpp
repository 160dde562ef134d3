#include "map/MapGeometry.h"
#include "map/MapProjection.h"

#include <gtest/gtest.h>

namespace {

TEST(MapGeometryTest, CoordinatesRoundTripThroughMapPoints) {
    struct Case {
        GeoCoordinate c;
        MapPoint expected;   // NaN: not checked
    };
    const double world = kMapWorldSize;
    const Case cases[] = {
        {{0, 0}, {world / 2, world / 2}}, {{kMapMaxLatitude, -180}, {0, 0}},  {{-kMapMaxLatitude, 180}, {world, world}},
        {{47.3769, 8.5417}, {NAN, NAN}},  {{-33.8688, 151.2093}, {NAN, NAN}}, {{64.1466, -21.9426}, {NAN, NAN}},
    };
    for (const Case& c : cases) {
        const MapPoint p = mapgeo::mapPointForCoordinate(c.c);
        if (!std::isnan(c.expected.x)) {
            EXPECT_NEAR(p.x, c.expected.x, 1e-3);
            EXPECT_NEAR(p.y, c.expected.y, 1e-3);
        }
        const GeoCoordinate back = mapgeo::coordinateForMapPoint(p);
        EXPECT_NEAR(back.latitude, c.c.latitude, 1e-9) << c.c.latitude;
        EXPECT_NEAR(back.longitude, c.c.longitude, 1e-9) << c.c.longitude;
    }
    // A point of the world copy east of the world has the longitude of its twin.
    const GeoCoordinate east = mapgeo::coordinateForMapPoint({world * 1.25, world / 2});
    EXPECT_NEAR(east.longitude, -90.0, 1e-9);
}

TEST(MapGeometryTest, RegionsAndDistancesMatchTheGround) {
    // One degree of latitude at the equator is about 110.6 km on the ellipsoid.
    const MapPoint a = mapgeo::mapPointForCoordinate({0, 0});
    const MapPoint b = mapgeo::mapPointForCoordinate({1, 0});
    EXPECT_NEAR(mapgeo::metersBetweenMapPoints(a, b), 110574.0, 5.0);
    // A region made from distances spans those distances.
    const GeoRegion region = mapgeo::regionMakeWithDistance({47.0, 8.0}, 1500, 1500);
    const double ns = mapgeo::metersBetweenCoordinates({47.0 - region.latitudeDelta / 2, 8.0},
                                                       {47.0 + region.latitudeDelta / 2, 8.0});
    EXPECT_NEAR(ns, 1500.0, 15.0);
    // Region -> rectangle -> region keeps the centre and spans.
    const GeoRegion back = mapgeo::regionForMapRect(mapgeo::mapRectForRegion(region));
    EXPECT_NEAR(back.center.latitude, 47.0, 1e-4);
    EXPECT_NEAR(back.latitudeDelta, region.latitudeDelta, 1e-9);
    EXPECT_NEAR(back.longitudeDelta, region.longitudeDelta, 1e-9);
}

TEST(MapProjectionTest, FitsRectanglesInsideThePaddings) {
    MapProjection projection;
    projection.setViewSize({800, 600});
    const MapRect target{kMapWorldSize / 2, kMapWorldSize / 2, 4000, 1000};
    for (const MapEdgeInsets insets :
         {MapEdgeInsets{}, MapEdgeInsets{55, 60, 60, 60}, MapEdgeInsets{135, 345, 60, 60}}) {
        projection.setVisibleMapRect(target, insets);
        // The target's corners land inside the padded area, and it fills it in one direction.
        const QPointF topLeft = projection.pointForMapPoint({target.x, target.y});
        const QPointF bottomRight = projection.pointForMapPoint({target.maxX(), target.maxY()});
        EXPECT_GE(topLeft.x(), insets.left - 0.5);
        EXPECT_GE(topLeft.y(), insets.top - 0.5);
        EXPECT_LE(bottomRight.x(), 800 - insets.right + 0.5);
        EXPECT_LE(bottomRight.y(), 600 - insets.bottom + 0.5);
        const bool fillsWidth = std::abs((bottomRight.x() - topLeft.x()) - (800 - insets.left - insets.right)) < 0.5;
        const bool fillsHeight = std::abs((bottomRight.y() - topLeft.y()) - (600 - insets.top - insets.bottom)) < 0.5;
        EXPECT_TRUE(fillsWidth || fillsHeight);
        // Centred in the padded area.
        EXPECT_NEAR((topLeft.x() + bottomRight.x()) / 2, insets.left + (800 - insets.left - insets.right) / 2, 0.5);
        EXPECT_NEAR((topLeft.y() + bottomRight.y()) / 2, insets.top + (600 - insets.top - insets.bottom) / 2, 0.5);
    }
    // The null rectangle fits to nothing (the zoom ladder drops it).
    EXPECT_EQ(projection.mapRectThatFits(MapRect::null(), {}), MapRect{});
}

TEST(MapProjectionTest, ViewPointsOffTheWorldAnswerTheSentinelAndWorldsRepeat) {
    MapProjection projection;
    projection.setViewSize({1000, 500});
    // Zoomed out beyond the world: above and below it is no coordinate.
    projection.setCenterAndScale({kMapWorldSize / 2, kMapWorldSize / 2}, MapProjection::kMaxScale);
    const double worldHeight = kMapWorldSize / projection.scale();
    const double top = 250 - worldHeight / 2;
    EXPECT_EQ(projection.coordinateForPoint({500, top - 5}), MapProjection::kOutsideWorld);
    EXPECT_EQ(projection.coordinateForPoint({500, 500 - top + 5}), MapProjection::kOutsideWorld);
    EXPECT_NE(projection.coordinateForPoint({500, 250}), MapProjection::kOutsideWorld);
    // Looking across the antimeridian, both sides are drawn next to each other.
    projection.setCenterAndScale(mapgeo::mapPointForCoordinate({0, 179.9}), 1000);
    const QPointF west = projection.pointForCoordinate({0, 179.95});
    const QPointF east = projection.pointForCoordinate({0, -179.95});
    EXPECT_GT(east.x(), west.x());
    EXPECT_LT(east.x() - west.x(), 200);
    EXPECT_NEAR(projection.coordinateForPoint(east).longitude, -179.95, 1e-6);
}

TEST(MapProjectionTest, CameraRoundTripsAndZoomIsClamped) {
    MapProjection projection;
    projection.setViewSize({640, 480});
    projection.setCenterAndScale(mapgeo::mapPointForCoordinate({46.5, 7.2}), 12.0);
    const MapCamera camera = projection.camera();
    MapProjection other;
    other.setViewSize({640, 480});
    other.setCamera(camera);
    EXPECT_NEAR(other.scale(), 12.0, 1e-6);
    EXPECT_NEAR(other.centerCoordinate().latitude, 46.5, 1e-9);
    // A rectangle smaller than the deepest zoom is shown at that zoom, centred.
    other.setVisibleMapRect({1000, 1000, 1, 1});
    EXPECT_EQ(other.scale(), MapProjection::kMinScale);
    EXPECT_NEAR(other.centerPoint().x, 1000.5, 1e-9);
}

}   // namespace
