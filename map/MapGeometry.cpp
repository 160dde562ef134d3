#include "map/MapGeometry.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>

MapRect MapRect::united(const MapRect& other) const {
    if (isNull()) {
        return other;
    }
    if (other.isNull()) {
        return *this;
    }
    const double left = std::min(x, other.x);
    const double top = std::min(y, other.y);
    const double right = std::max(maxX(), other.maxX());
    const double bottom = std::max(maxY(), other.maxY());
    return {left, top, right - left, bottom - top};
}

bool MapRect::intersects(const MapRect& other) const {
    if (isNull() || other.isNull()) {
        return false;
    }
    return x <= other.maxX() && other.x <= maxX() && y <= other.maxY() && other.y <= maxY();
}

QString MapRect::tenthsText() const {
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(x, 0, 'f', 1)
        .arg(y, 0, 'f', 1)
        .arg(width, 0, 'f', 1)
        .arg(height, 0, 'f', 1);
}

namespace mapgeo {

namespace {
constexpr double kDegreesToRadians = M_PI / 180.0;
constexpr double kMetersPerDegreeAtEquator = 2.0 * M_PI * 6378137.0 / 360.0;
}   // namespace

MapPoint mapPointForCoordinate(const GeoCoordinate& c) {
    const double latitude = std::clamp(c.latitude, -kMapMaxLatitude, kMapMaxLatitude) * kDegreesToRadians;
    const double x = (c.longitude + 180.0) / 360.0 * kMapWorldSize;
    const double y = (0.5 - std::log(std::tan(M_PI / 4.0 + latitude / 2.0)) / (2.0 * M_PI)) * kMapWorldSize;
    return {x, y};
}

double wrappedX(double x) {
    double wrapped = std::fmod(x, kMapWorldSize);
    if (wrapped < 0) {
        wrapped += kMapWorldSize;
    }
    return wrapped;
}

GeoCoordinate coordinateForMapPoint(MapPoint p) {
    double longitude = p.x / kMapWorldSize * 360.0 - 180.0;
    if (longitude < -180.0 || longitude > 180.0) {
        longitude = wrappedX(p.x) / kMapWorldSize * 360.0 - 180.0;
    }
    const double latitude = std::atan(std::sinh(M_PI * (1.0 - 2.0 * p.y / kMapWorldSize))) / kDegreesToRadians;
    return {latitude, longitude};
}

double metersBetweenCoordinates(const GeoCoordinate& a, const GeoCoordinate& b) {
    double meters = 0.0;
    GeographicLib::Geodesic::WGS84().Inverse(a.latitude, a.longitude, b.latitude, b.longitude, meters);
    return meters;
}

double metersBetweenMapPoints(MapPoint a, MapPoint b) {
    return metersBetweenCoordinates(coordinateForMapPoint(a), coordinateForMapPoint(b));
}

double metersPerMapPointAtLatitude(double latitude) {
    return kMapMetersPerPointAtEquator *
           std::cos(std::clamp(latitude, -kMapMaxLatitude, kMapMaxLatitude) * kDegreesToRadians);
}

double mapPointsPerMeterAtLatitude(double latitude) { return 1.0 / metersPerMapPointAtLatitude(latitude); }

MapRect mapRectForRegion(const GeoRegion& region) {
    const MapPoint northWest = mapPointForCoordinate(
        {region.center.latitude + region.latitudeDelta / 2, region.center.longitude - region.longitudeDelta / 2});
    const MapPoint southEast = mapPointForCoordinate(
        {region.center.latitude - region.latitudeDelta / 2, region.center.longitude + region.longitudeDelta / 2});
    return {northWest.x, northWest.y, southEast.x - northWest.x, southEast.y - northWest.y};
}

GeoRegion regionForMapRect(const MapRect& rect) {
    const GeoCoordinate northWest = coordinateForMapPoint({rect.x, rect.y});
    const GeoCoordinate southEast = coordinateForMapPoint({rect.maxX(), rect.maxY()});
    GeoRegion region;
    region.center = coordinateForMapPoint(rect.center());
    region.latitudeDelta = northWest.latitude - southEast.latitude;
    region.longitudeDelta = rect.width / kMapWorldSize * 360.0;
    return region;
}

GeoRegion regionMakeWithDistance(const GeoCoordinate& center, double latitudinalMeters, double longitudinalMeters) {
    GeoRegion region;
    region.center = center;
    region.latitudeDelta = latitudinalMeters / kMetersPerDegreeAtEquator;
    const double cosine = std::max(std::cos(center.latitude * kDegreesToRadians), 1e-9);
    region.longitudeDelta = longitudinalMeters / (kMetersPerDegreeAtEquator * cosine);
    return region;
}

}   // namespace mapgeo
