#pragma once

#include "map/MapOverlays.h"
#include "map/MapProjection.h"

#include <QtGui/QColor>

#include <vector>

class LandShapes;
class QPainter;
class TileLoader;

// A marker the map draws for a located item until pins take their place.
struct MapMarker {
    GeoCoordinate coordinate;
    QColor color;
    bool isMain = false;
};

// Paints one frame of the map into any painter (the view, a snapshot, a benchmark): the sea, the land and borders
// where tiles are missing, the tiles of the current zoom (a missing tile is stood in for by a loaded ancestor),
// the overlays by level, and the markers. Culls everything outside the visible rectangle unless told not to.
class MapRenderer {
public:
    struct Inputs {
        const TileLoader* tiles = nullptr;
        const LandShapes* land = nullptr;
        std::vector<const MapPolyline*> polylines;
        std::vector<const MapCircle*> circles;
        const std::vector<MapMarker>* markers = nullptr;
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
};
