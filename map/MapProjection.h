#pragma once

#include "map/MapGeometry.h"

#include <QtCore/QPointF>
#include <QtCore/QSizeF>

// What a map view shows, without the view: a view of some size in points looking at the world, its centre a map
// point and its scale in map points per view point. Converts between view points, map points and coordinates, fits
// rectangles into the view (with paddings) and clamps the zoom between the view's limits. The world repeats east
// and west, so a centre may stand anywhere horizontally; vertically the view stays on the world where it can.
class MapProjection {
public:
    // The coordinate answered for view points north or south of the world.
    static constexpr GeoCoordinate kOutsideWorld{-180.0, -180.0};
    // The scale limits: 2^20 map points per view point shows the whole world in 256 points (tile zoom 0);
    // a quarter of a point per view point is tile zoom 22.
    static constexpr double kMaxScale = 1048576.0;
    static constexpr double kMinScale = 0.25;

    MapProjection();

    [[nodiscard]] QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(QSizeF size);

    [[nodiscard]] MapPoint centerPoint() const { return m_center; }
    [[nodiscard]] double scale() const { return m_scale; }
    // Sets centre and scale at once, clamped to the limits; answers whether anything changed.
    bool setCenterAndScale(MapPoint center, double scale);

    [[nodiscard]] MapRect visibleMapRect() const;
    // The rectangle of the view's proportions in which `rect` fills the part of the view inside the paddings,
    // centred there. The null rectangle, or a view without area, fits to a zero rectangle.
    [[nodiscard]] MapRect mapRectThatFits(const MapRect& rect, const MapEdgeInsets& insets = {}) const;
    // The centre and scale that show `rect` fitted with the paddings (clamped); the new values, not applied.
    [[nodiscard]] std::pair<MapPoint, double> centerAndScaleShowing(const MapRect& rect,
                                                                    const MapEdgeInsets& insets = {}) const;
    void setVisibleMapRect(const MapRect& rect, const MapEdgeInsets& insets = {});

    [[nodiscard]] GeoCoordinate centerCoordinate() const { return mapgeo::coordinateForMapPoint(m_center); }
    void setCenterCoordinate(const GeoCoordinate& c);
    [[nodiscard]] GeoRegion region() const { return mapgeo::regionForMapRect(visibleMapRect()); }
    void setRegion(const GeoRegion& region);

    // View point <-> map point. A map point is taken in the world copy nearest to the view's centre.
    [[nodiscard]] QPointF pointForMapPoint(MapPoint p) const;
    [[nodiscard]] MapPoint mapPointForPoint(QPointF point) const;
    [[nodiscard]] QPointF pointForCoordinate(const GeoCoordinate& c) const {
        return pointForMapPoint(mapgeo::mapPointForCoordinate(c));
    }
    // The coordinate under a view point; kOutsideWorld north or south of the world.
    [[nodiscard]] GeoCoordinate coordinateForPoint(QPointF point) const;
    // The map point's x moved by whole worlds to the copy nearest the view's centre.
    [[nodiscard]] double nearestCopyX(double x) const;

    // The camera: its altitude is the height from which a 30° field of view spans the view's height.
    [[nodiscard]] MapCamera camera() const;
    void setCamera(const MapCamera& camera);

    // The tile zoom this scale matches (fractional): 0 shows the world in 256 points.
    [[nodiscard]] double zoomLevel() const;
    [[nodiscard]] static double scaleForZoomLevel(double zoom);

private:
    [[nodiscard]] double clampedScale(double scale) const;
    [[nodiscard]] MapPoint clampedCenter(MapPoint center, double scale) const;

    QSizeF m_viewSize{256.0, 256.0};
    MapPoint m_center{kMapWorldSize / 2, kMapWorldSize / 2};
    double m_scale = kMaxScale;
};
