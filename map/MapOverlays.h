#pragma once

#include "map/MapGeometry.h"

#include <QtGui/QColor>

#include <cfloat>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// How a line is stroked on the map: colour, width in points, dash pattern in points (drawn, left out, ...).
struct MapLineStyle {
    QColor color;
    double width = 1.0;
    std::vector<double> dash;
    bool operator==(const MapLineStyle&) const = default;
};

// A line drawn on the map, straight in the map's projection. With `breakIndexes` it is the path through the shown
// pins in two colours (see mapoverlays::createPath): `secondColor` for its first part, `style` for the rest.
struct MapPolyline {
    std::vector<GeoCoordinate> points;
    MapLineStyle style;
    int level = 1;   // 0 above roads, 1 above labels
    std::optional<std::pair<int64_t, int64_t>> breakIndexes;   // main pin, reference pin (−1 for none)
    QColor secondColor;
};

// A circle of a radius in metres drawn at its latitude's scale.
struct MapCircle {
    GeoCoordinate center;
    double radiusMeters = 0.0;
    QColor stroke;
    QColor fill;
    double lineWidth = 1.0;
    int level = 0;
    [[nodiscard]] MapRect boundingMapRect() const;
};

// The styles and rules of the lines and the circle the map draws around the selection.
namespace mapoverlays {

// An accuracy circle is drawn for a horizontal accuracy above this (metres); a group partner's pin likewise.
inline constexpr double kShowAccuracyThreshold = 20.0;
inline constexpr double kShowMainGroupAnnoThreshold = 20.0;

// The track's display type: 1 placed the main item, 2 covers the main item's time (or a snap moved it), 3 linked
// to the selected folder, 4 not linked.
struct TrackTypeInputs {
    bool snapMovedTime = false;
    bool linkedToSelectedFolder = false;
    bool hasMainItem = false;
    bool mainPlacedByTrack = false;   // the main item has a track key
    bool isTrackOfMainItem = false;   // the track covers the main item's time
};
int64_t trackDisplayType(const TrackTypeInputs& in);
MapLineStyle trackStyle(int64_t displayType, bool dark);

// The dashed lines to the old position, to the group partner and the placeholder.
MapLineStyle auxiliaryLineStyle(bool satellite);
// The path's first colour where there is no main item, and its second colour.
QColor pathWithoutMainColor();
QColor pathSecondColor(bool satellite, bool dark);

// Whether an accuracy (metres) gets a circle: above the threshold, and known.
bool showsAccuracyCircle(double accuracyMeters);
// Whether the accuracy circle is drawn inactive (grey). An item a track placed: not while the track's own accuracy
// (`newLocationHAccuracy`, DBL_MAX when none) is above the threshold, else while its location is changed or could not
// be saved. Any other item: while its group's location is changed.
struct AccuracyStateInputs {
    bool placedByTrack = false;
    double newLocationHAccuracy = DBL_MAX;
    bool hasLocationChange = false;
    bool hasSaveErrorLocation = false;
    bool hasGroupLocationChange = false;
};
bool showsInactiveAccuracy(const AccuracyStateInputs& in);
// The accuracy circle's stroke and fill: `focus` is the timeline's focus colour.
MapCircle accuracyCircle(const GeoCoordinate& center, double radiusMeters, bool satellite, bool inactive,
                         const QColor& focus);

// The selection's shape on the map (the radius's circle, the dragged rectangle), filled, then stroked one point
// wide: a white veil edged light grey over satellite imagery, a black one edged dark grey over the other maps.
struct ShapeColors {
    QColor fill;
    QColor stroke;
};
ShapeColors selectionShapeColors(bool satellite);
// The circle of the accuracy edit: edged white over imagery and filled with the timelines' focus colour at 0.2, else
// edged with that colour and filled with it at 0.05.
ShapeColors accuracyShapeColors(bool satellite, const QColor& focus);

// The two parts of the path through n points with the main pin at a and the reference pin at b (−1: none), as
// inclusive index ranges: part 1 (second colour) p[0..a] and p[b..n−1]; part 2 (main colour) p[a..b], or
// p[a..n−1] without b.
struct TwoColourPath {
    std::vector<std::pair<int64_t, int64_t>> part1;
    std::optional<std::pair<int64_t, int64_t>> part2;
};
TwoColourPath createPath(int64_t n, int64_t a, int64_t b);

}   // namespace mapoverlays
