#include "map/MapProjection.h"

#include <algorithm>
#include <cmath>

namespace {
// tan(15°) * 2: the view's height seen from the camera's altitude with a 30° field of view.
const double kProjectionFieldOfViewFactor = 2.0 * std::tan(15.0 * M_PI / 180.0);
}   // namespace

MapProjection::MapProjection() = default;

void MapProjection::setViewSize(QSizeF size) {
    m_viewSize = QSizeF(std::max(size.width(), 0.0), std::max(size.height(), 0.0));
    m_center = clampedCenter(m_center, m_scale);
}

double MapProjection::clampedScale(double scale) const {
    if (!std::isfinite(scale)) {
        return kMaxScale;
    }
    return std::clamp(scale, kMinScale, kMaxScale);
}

MapPoint MapProjection::clampedCenter(MapPoint center, double scale) const {
    MapPoint c{mapgeo::wrappedX(center.x), center.y};
    const double halfHeight = m_viewSize.height() * scale / 2;
    if (halfHeight * 2 >= kMapWorldSize) {
        c.y = kMapWorldSize / 2;
    } else {
        c.y = std::clamp(c.y, halfHeight, kMapWorldSize - halfHeight);
    }
    return c;
}

bool MapProjection::setCenterAndScale(MapPoint center, double scale) {
    const double s = clampedScale(scale);
    const MapPoint c = clampedCenter(center, s);
    if (c == m_center && s == m_scale) {
        return false;
    }
    m_center = c;
    m_scale = s;
    return true;
}

MapRect MapProjection::visibleMapRect() const {
    const double w = m_viewSize.width() * m_scale;
    const double h = m_viewSize.height() * m_scale;
    return {m_center.x - w / 2, m_center.y - h / 2, w, h};
}

MapRect MapProjection::mapRectThatFits(const MapRect& rect, const MapEdgeInsets& insets) const {
    const double w = m_viewSize.width();
    const double h = m_viewSize.height();
    if (rect.isNull() || w <= 0 || h <= 0) {
        return {};
    }
    const double innerW = std::max(w - insets.left - insets.right, 1.0);
    const double innerH = std::max(h - insets.top - insets.bottom, 1.0);
    const double s = std::max(rect.width / innerW, rect.height / innerH);
    const MapPoint mid = rect.center();
    return {mid.x - (insets.left + innerW / 2) * s, mid.y - (insets.top + innerH / 2) * s, w * s, h * s};
}

std::pair<MapPoint, double> MapProjection::centerAndScaleShowing(const MapRect& rect,
                                                                 const MapEdgeInsets& insets) const {
    const MapRect fitted = mapRectThatFits(rect, insets);
    if (fitted.isNull() || m_viewSize.width() <= 0) {
        return {m_center, m_scale};
    }
    const double s = clampedScale(fitted.width / m_viewSize.width());
    // Zoom limits keep the fitted rectangle's centre of the padded area in place.
    const double innerW = std::max(m_viewSize.width() - insets.left - insets.right, 1.0);
    const double innerH = std::max(m_viewSize.height() - insets.top - insets.bottom, 1.0);
    const MapPoint mid = rect.center();
    const MapPoint center{mid.x + (m_viewSize.width() / 2 - insets.left - innerW / 2) * s,
                          mid.y + (m_viewSize.height() / 2 - insets.top - innerH / 2) * s};
    return {clampedCenter(center, s), s};
}

void MapProjection::setVisibleMapRect(const MapRect& rect, const MapEdgeInsets& insets) {
    const auto [center, s] = centerAndScaleShowing(rect, insets);
    setCenterAndScale(center, s);
}

void MapProjection::setCenterCoordinate(const GeoCoordinate& c) {
    setCenterAndScale(mapgeo::mapPointForCoordinate(c), m_scale);
}

void MapProjection::setRegion(const GeoRegion& region) { setVisibleMapRect(mapgeo::mapRectForRegion(region)); }

double MapProjection::nearestCopyX(double x) const {
    const double shift = std::round((m_center.x - x) / kMapWorldSize);
    return x + shift * kMapWorldSize;
}

QPointF MapProjection::pointForMapPoint(MapPoint p) const {
    const MapRect visible = visibleMapRect();
    return {(nearestCopyX(p.x) - visible.x) / m_scale, (p.y - visible.y) / m_scale};
}

MapPoint MapProjection::mapPointForPoint(QPointF point) const {
    const MapRect visible = visibleMapRect();
    return {visible.x + point.x() * m_scale, visible.y + point.y() * m_scale};
}

GeoCoordinate MapProjection::coordinateForPoint(QPointF point) const {
    const MapPoint p = mapPointForPoint(point);
    if (!std::isfinite(p.y) || p.y < 0.0 || p.y > kMapWorldSize) {
        return kOutsideWorld;
    }
    return mapgeo::coordinateForMapPoint(p);
}

MapCamera MapProjection::camera() const {
    MapCamera cam;
    cam.center = centerCoordinate();
    const double viewMeters = m_viewSize.height() * m_scale * mapgeo::metersPerMapPointAtLatitude(cam.center.latitude);
    cam.altitude = viewMeters / kProjectionFieldOfViewFactor;
    return cam;
}

void MapProjection::setCamera(const MapCamera& camera) {
    const double height = std::max(m_viewSize.height(), 1.0);
    const double metersPerPoint = mapgeo::metersPerMapPointAtLatitude(camera.center.latitude);
    const double s =
        camera.altitude > 0 ? camera.altitude * kProjectionFieldOfViewFactor / (height * metersPerPoint) : m_scale;
    setCenterAndScale(mapgeo::mapPointForCoordinate(camera.center), s);
}

double MapProjection::zoomLevel() const { return std::log2(kMaxScale / m_scale); }

double MapProjection::scaleForZoomLevel(double zoom) { return kMaxScale / std::exp2(zoom); }
