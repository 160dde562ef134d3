#pragma once

#include "tracks/GeoCoordinate.h"

#include <QtCore/QString>

#include <cmath>
#include <limits>

// The map's flat world: spherical Web Mercator in map points, a square of 2^28 points whose origin is the
// north-west corner, x growing east and y growing south. Everything the map frames, compares or caches is measured
// in these points, so the distances the map's rules name ("a 2000-point square around one pin", "a tenth of a
// point") keep their meaning at every zoom.

inline constexpr double kMapWorldSize = 268435456.0;   // 2^28
// Mercator stops at the latitude where the world is square.
inline constexpr double kMapMaxLatitude = 85.0511287798066;
// Metres per map point at the equator (the sphere of radius 6378137 m).
inline constexpr double kMapMetersPerPointAtEquator = 2.0 * M_PI * 6378137.0 / kMapWorldSize;

struct MapPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const MapPoint&) const = default;
};

struct MapSize {
    double width = 0.0;
    double height = 0.0;
    bool operator==(const MapSize&) const = default;
};

// A rectangle of map points. The null rectangle (origin at infinity, no size) is the empty start of a union: it
// joins nothing and intersects nothing.
struct MapRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    static constexpr MapRect null() {
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0.0, 0.0};
    }
    // The square of side `side` centred on a point.
    static MapRect around(MapPoint p, double side) { return {p.x - side / 2, p.y - side / 2, side, side}; }

    [[nodiscard]] bool isNull() const { return std::isinf(x) || std::isinf(y); }
    [[nodiscard]] bool isEmpty() const { return isNull() || width <= 0.0 || height <= 0.0; }
    [[nodiscard]] double minX() const { return x; }
    [[nodiscard]] double minY() const { return y; }
    [[nodiscard]] double maxX() const { return x + width; }
    [[nodiscard]] double maxY() const { return y + height; }
    [[nodiscard]] MapPoint center() const { return {x + width / 2, y + height / 2}; }
    [[nodiscard]] MapRect united(const MapRect& other) const;
    [[nodiscard]] bool intersects(const MapRect& other) const;
    [[nodiscard]] bool contains(MapPoint p) const {
        return !isNull() && p.x >= x && p.x <= maxX() && p.y >= y && p.y <= maxY();
    }
    // "{{x, y}, {width, height}}" with one decimal: two rectangles with the same text agree to a tenth of a point.
    [[nodiscard]] QString tenthsText() const;
    bool operator==(const MapRect&) const = default;
};

// Paddings at the edges of a view, in view points.
struct MapEdgeInsets {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    bool operator==(const MapEdgeInsets&) const = default;
};

// Where the map looks from: its centre, its height above the ground in metres and its tilt and heading (always 0:
// the map is flat and north-up, the fields are kept so a stored camera keeps them).
struct MapCamera {
    GeoCoordinate center;
    double altitude = 0.0;
    double pitch = 0.0;
    double heading = 0.0;
    bool operator==(const MapCamera&) const = default;
};

namespace mapgeo {

// A coordinate's map point (latitude clamped to the Mercator range; longitude taken as it is, so ±180 are the
// world's two edges).
MapPoint mapPointForCoordinate(const GeoCoordinate& c);
// A map point's coordinate; the longitude is wrapped into −180…180 for points of the repeated worlds east and west.
GeoCoordinate coordinateForMapPoint(MapPoint p);
// The same point moved by whole worlds to lie within [0, world) horizontally.
double wrappedX(double x);
// Ground distance in metres between two map points (the WGS84 ellipsoid).
double metersBetweenMapPoints(MapPoint a, MapPoint b);
double metersBetweenCoordinates(const GeoCoordinate& a, const GeoCoordinate& b);
double metersPerMapPointAtLatitude(double latitude);
double mapPointsPerMeterAtLatitude(double latitude);

// A region (centre and spans in degrees) and the map rectangle that covers it, both ways.
MapRect mapRectForRegion(const GeoRegion& region);
GeoRegion regionForMapRect(const MapRect& rect);
// The region around a centre spanning the given distances north-south and east-west.
GeoRegion regionMakeWithDistance(const GeoCoordinate& center, double latitudinalMeters, double longitudinalMeters);

}   // namespace mapgeo
