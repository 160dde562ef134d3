#pragma once

#include "map/MapOverlays.h"
#include "map/MapProjection.h"

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdint>
#include <optional>
#include <vector>

class LandShapes;
class QPainter;
class TileLoader;

// A pin as the map draws it: its image (shared by the pins of one look) centred at the location plus an offset
// (points), the badge over it, its place among the pins (higher on top) and whether it answers clicks.
struct MapPinDrawing {
    uint64_t id = 0;
    GeoCoordinate coordinate;
    QImage image;
    std::optional<QImage> badge;
    QPointF centerOffset;
    QPointF badgeOrigin;   // in the image
    double zPriority = 0.0;
    bool hittable = true;
    // While pin dragging is on, a press on the pin drags it; a pin that may not move leaves the press to the map.
    bool draggable = true;
    // Shown while the pointer rests on the pin (none: no tool tip).
    QString toolTip;
    // The pin's frame in view points for a projection.
    [[nodiscard]] QRectF frameIn(const MapProjection& projection) const;
};

// Paints one frame of the map into any painter (the view, a snapshot, a benchmark): the sea, the land and borders
// where tiles are missing, the tiles of the current zoom (a missing tile is stood in for by a loaded ancestor),
// the overlays by level, and the pins by their order. Culls everything outside the visible rectangle unless told not to.
// The frame comes in two parts, so that a view can keep the map under its pins between frames: the ground (all but
// the selection rectangle and the pins) and the top (those two).
class MapRenderer {
public:
    struct Inputs {
        const TileLoader* tiles = nullptr;
        const LandShapes* land = nullptr;
        std::vector<const MapPolyline*> polylines;
        std::vector<const MapCircle*> circles;
        // The selection rectangle (view coordinates), filled and edged one point wide, between overlays and pins.
        QRectF selectionShape;
        QColor selectionFill;
        QColor selectionStroke;
        const std::vector<MapPinDrawing>* pins = nullptr;   // lowest first
        bool dark = false;
        int maxTileZoom = 19;
        bool cull = true;
    };
    // The tile zoom drawn at a projection's scale.
    static int tileZoomFor(const MapProjection& projection, int maxTileZoom);
    // The tiles a view needs at its zoom, nearest the centre first (columns wrapped into the world).
    static std::vector<struct TileKey> visibleTiles(const MapProjection& projection, int maxTileZoom);
    // Answers whether every visible tile was drawn.
    static bool render(QPainter& painter, const MapProjection& projection, const Inputs& in);
    // The ground alone (the painter keeps its render hints for the top); whether every visible tile was drawn.
    static bool renderGround(QPainter& painter, const MapProjection& projection, const Inputs& in);
    // The selection rectangle and the pins over a ground drawn before. Pins hidden under the opaque pixels of pins
    // above them are left out when the painter draws them pixel for pixel (no scaling, no opacity).
    static void renderTop(QPainter& painter, const MapProjection& projection, const Inputs& in);
};
