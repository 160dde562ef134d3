#pragma once

#include "map/MapGeometry.h"
#include "map/MapProjection.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Selecting pins on the map, without the map: the geometry of a click (the search rectangle under the pointer, the
// pin's round head, the front pin of several), rectangles and regions across the 180th meridian, the rectangle's
// corner quadrilateral and its rule pin by pin, the radius range, the region centred in the free part of the view,
// the successor of a removed main item, the arrow keys' step and the selection's status text.
//
// View points here are the widget's (origin top-left, y down) unless said otherwise.
namespace mapselection {

// --- Clicks -------------------------------------------------------------------------------------------------------

// The rectangle under a click in which the locations of pins whose heads are under the click lie: 17 points either
// side and 39 points down from the click.
QRectF clickSearchRect(QPointF click);
// The search rectangle grown by its own width plus 5 on the left and the right and by its own height plus 5 at the
// top and the bottom (34 × 39 becomes 112 × 127).
QRectF grownSearchRect(const QRectF& rect);
// The pin's head: the circle inscribed in the 15-point square at the top of its frame, 1 point in from the left.
bool headCircleContains(const QRectF& pinFrame, QPointF point);

// One or two map rectangles covering a region; two when it crosses the 180th meridian (the western or eastern
// overhang comes back on the other side of the world).
struct MapRectsOfRegion {
    MapRect first;
    std::optional<MapRect> second;
};
MapRectsOfRegion approximateMapRects(const GeoRegion& region);
// The region a view rectangle shows (centre and spans; a span of zero when the rectangle lies off the world).
GeoRegion regionForViewRect(const MapProjection& projection, const QRectF& rect);

// A pin a click may mean: its frame in the view, its location's view point and map point, its place in the drawing
// order (higher in front) and its marks.
struct HitPin {
    uint64_t id = 0;
    QRectF frame;
    QPointF point;
    MapPoint mapPoint;
    int drawOrder = 0;
    bool isMain = false;
    bool isMulti = false;
};
struct HitFlags {
    bool contextMenu = false;
    bool movingArmed = false;   // pins may be moved and the press is not for a selection at the release
    bool moveEnabledByToolbar = false;   // moving was switched on by its control (a click still selects)
};
enum class HitAction {
    None,   // nothing hit (or moving armed without the main pin)
    SelectPin,   // one pin: select it (the first of `pins`)
    DeselectMain,   // one pin, the main one: Command takes it out of the selection
    DragMain,   // moving armed: the main pin is dragged, the selection stays
    ChosenOfSeveral,   // several hits: the chosen front pin first (the overlapping pins' choice)
    ContextList,   // for a context menu: the hits, the main or front pin first
};
struct HitResult {
    HitAction action = HitAction::None;
    std::vector<uint64_t> pins;   // the chosen one first
};
// The candidates a grown search rectangle finds: the pins whose location lies in the region's map rectangles.
// When the grown rectangle lies off the world, the search rectangle is tried again lower down (17, 19, … 33 points).
std::vector<const HitPin*> candidatesIn(const MapProjection& projection, const std::vector<HitPin>& pins,
                                        const QRectF& searchRect);
// The whole click: candidates (in the order given), head hits, the front pin.
HitResult hitTest(const std::vector<const HitPin*>& candidates, QPointF click, const HitFlags& flags);
// The front pin among several hits: the main pin, else the only selected hit; else the lowest location (by at least
// one point), the pin drawn in front when they lie within a point. Among selected hits only the multi-selected ones
// compete. An index into `hits`.
size_t frontPin(const std::vector<const HitPin*>& hits);

// --- Command-click on the main pin: who becomes the main item ----------------------------------------------------

// `sorted`: the multi-selected pins' map points in source order, `clicked` the main pin's place among them (none
// when it is not there). The nearer neighbour on the ground wins, the following one on a tie; none without
// neighbours.
std::optional<size_t> nearestNeighbourOnTheGround(const std::vector<MapPoint>& sorted, std::optional<size_t> clicked);
// The same choice by positions in the filtered source: the smaller gap wins, the following one on a tie.
std::optional<size_t> nearestNeighbourInSource(const std::vector<int64_t>& sortedIndexes, size_t clicked);

// --- Arrow keys ---------------------------------------------------------------------------------------------------

// The step of the left (right = false) or right arrow through a source of `count` items from the main item's place:
// the neighbour; nothing at either end; without a main item in the source the last (left) or first (right) item.
std::optional<size_t> arrowStep(size_t count, std::optional<size_t> mainIndex, bool right);

// --- Rectangle selection ------------------------------------------------------------------------------------------

// Four corners in the order bottom-left, top-left, top-right, bottom-right; the invalid coordinate (−180, −180)
// stands for a corner off the world.
using Quad = std::array<GeoCoordinate, 4>;
// Inside the quadrilateral by the even-odd rule (latitude as x, longitude as y), after a bounding-box test.
bool quadContainsCoordinate(const Quad& quad, const GeoCoordinate& c);

// The dragged rectangle on the map: its corners (the top edge lowered to the highest whole-point row that still lies
// on the world when only the top is off it), and, when it crosses the 180th meridian, its eastern and western parts.
class RectArea {
public:
    // `rect` in view points; `toCoordinate` converts a view point (the invalid coordinate off the world).
    RectArea(const QRectF& rect, const std::function<GeoCoordinate(QPointF)>& toCoordinate);
    [[nodiscard]] bool contains(const GeoCoordinate& c) const;
    [[nodiscard]] bool crossesMeridian() const { return m_crosses; }
    [[nodiscard]] int invalidCorners() const { return m_invalid; }
    [[nodiscard]] const Quad& corners() const { return m_corners; }
    // The map rectangles outside which nothing is inside (one per part).
    [[nodiscard]] std::vector<MapRect> boundingMapRects() const;

private:
    Quad m_corners{};
    Quad m_east{};
    Quad m_west{};
    bool m_crosses = false;
    int m_invalid = 0;
};

// What a pin becomes under the rectangle: Command toggles against the selection the drag began with (the base),
// otherwise the rectangle adds to it.
enum class RectOutcome { Selected, ToggledOff, Deselected };
RectOutcome rectOutcome(bool command, bool inside, bool inBase);

// The pins' map points, sorted by x, for finding the pins of a map rectangle without looking at the others.
class PinIndex {
public:
    PinIndex() = default;
    explicit PinIndex(const std::vector<MapPoint>& points);
    // The positions (in the given list) of the points inside the rectangle.
    void query(const MapRect& rect, std::vector<size_t>& out) const;
    [[nodiscard]] size_t size() const { return m_order.size(); }

private:
    std::vector<size_t> m_order;   // positions sorted by x
    std::vector<MapPoint> m_sorted;
};

// The position of the point nearest (metres between map points) to `target`; the first on a tie; none for none.
std::optional<size_t> nearestTo(const std::vector<MapPoint>& points, MapPoint target);

// --- Radius selection ---------------------------------------------------------------------------------------------

// The slider's maximum from the distance across the visible frame's shorter side: half of it, rounded to the nearest
// metre, halves away from zero.
double radiusSliderMaximum(double shorterSideMeters);
// The radius the mode starts with: a quarter of the maximum the first time (radius 0), never above the maximum.
double startRadius(double radius, double maximum);
// Inside the circle drawn in the square (view points).
bool circleContains(const QRectF& square, QPointF point);
// The region moved so that it appears centred in the part of a view the paddings leave free; unchanged for a view
// without width or height.
GeoRegion regionWithOptimizedEdgePadding(const GeoRegion& region, QSizeF viewSize, const MapEdgeInsets& padding);

// The radius as the panel writes it, in the locale's numbers: metres below a kilometre, else kilometres with one
// decimal; feet below 1000 feet, else miles with one decimal.
QString distanceText(double meters, bool metric);

// --- Status text --------------------------------------------------------------------------------------------------

struct StatusInputs {
    int64_t count = 0;   // selected pins
    int64_t adding = 0;   // items without location a rectangle adds (negative: takes away)
    int64_t setting = -1;   // items without location a radius gives (negative: none given)
    int64_t multiWithoutLocation = 0;   // the multi-selection's items without a location
    bool multiEmpty = true;
    bool hasMain = false;
    bool mainHasLocation = false;
    bool mainOutsideCompound = false;   // a compound folder is selected and the main item's folder is not
    int64_t activeFolderPins = 0;
    QString filterText;   // the media filter in force (empty: none)
    bool filterForcedByPinLimit = false;
    QString forcedFilterToolTip;
    // The media-type words put into the texts of items without location: the main item's (one item) and the
    // folder's (several); the texts stay as they are without them.
    std::function<QString(const QString& text)> withMainMediaType;
    std::function<QString(const QString& text)> withFolderMediaTypes;
};
struct StatusText {
    QString text;
    QString toolTip;
    bool operator==(const StatusText&) const = default;
};
StatusText selectionStatusText(const StatusInputs& in);

}   // namespace mapselection
