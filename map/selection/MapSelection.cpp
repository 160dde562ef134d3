#include "map/selection/MapSelection.h"

#include "platform/Localized.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mapselection {

namespace {

constexpr double kSelClickHalfWidth = 17.0;
constexpr double kSelClickHeight = 39.0;
constexpr double kSelGrowMargin = 5.0;
constexpr double kSelHeadSide = 15.0;
constexpr double kSelFrontPinMinDrop = 1.0;

double selLongitudeOfMapX(double x) { return x / kMapWorldSize * 360.0 - 180.0; }

double selLatitudeOfMapY(double y) {
    return mapgeo::coordinateForMapPoint({kMapWorldSize / 2, std::clamp(y, 0.0, kMapWorldSize)}).latitude;
}

MapRect selRectBetween(const GeoCoordinate& a, const GeoCoordinate& b) {
    const MapPoint p = mapgeo::mapPointForCoordinate(a);
    const MapPoint q = mapgeo::mapPointForCoordinate(b);
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::abs(p.x - q.x), std::abs(p.y - q.y)};
}

MapRect selBoundingRectOf(const Quad& quad) {
    double minLat = quad[0].latitude;
    double maxLat = minLat;
    double minLon = quad[0].longitude;
    double maxLon = minLon;
    for (const GeoCoordinate& c : quad) {
        minLat = std::min(minLat, c.latitude);
        maxLat = std::max(maxLat, c.latitude);
        minLon = std::min(minLon, c.longitude);
        maxLon = std::max(maxLon, c.longitude);
    }
    return selRectBetween({maxLat, std::max(minLon, -180.0)}, {minLat, std::min(maxLon, 180.0)});
}

QString selCountText(int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); }

}   // namespace

// --- Clicks -------------------------------------------------------------------------------------------------------

QRectF clickSearchRect(QPointF click) {
    return {click.x() - kSelClickHalfWidth, click.y(), 2 * kSelClickHalfWidth, kSelClickHeight};
}

QRectF grownSearchRect(const QRectF& rect) {
    const double dx = rect.width() + kSelGrowMargin;
    const double dy = rect.height() + kSelGrowMargin;
    return rect.adjusted(-dx, -dy, dx, dy);
}

bool headCircleContains(const QRectF& pinFrame, QPointF point) {
    const double r = kSelHeadSide / 2;
    const QPointF center(pinFrame.x() + 1.0 + r, pinFrame.y() + r);
    const QPointF d = point - center;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

MapRectsOfRegion approximateMapRects(const GeoRegion& region) {
    const double west = region.center.longitude - region.longitudeDelta / 2;
    const double east = region.center.longitude + region.longitudeDelta / 2;
    const double north = region.center.latitude + region.latitudeDelta / 2;
    const double south = region.center.latitude - region.latitudeDelta / 2;
    MapRectsOfRegion rects;
    rects.first = selRectBetween({north, std::max(west, -180.0)}, {south, std::min(east, 180.0)});
    if (west < -180.0) {
        rects.second = selRectBetween({north, west + 360.0}, {south, 180.0});
    } else if (east > 180.0) {
        rects.second = selRectBetween({north, -180.0}, {south, east - 360.0});
    }
    return rects;
}

GeoRegion regionForViewRect(const MapProjection& projection, const QRectF& rect) {
    const MapPoint topLeft = projection.mapPointForPoint(rect.topLeft());
    const MapPoint bottomRight = projection.mapPointForPoint(rect.bottomRight());
    GeoRegion region;
    const double top = std::clamp(topLeft.y, 0.0, kMapWorldSize);
    const double bottom = std::clamp(bottomRight.y, 0.0, kMapWorldSize);
    if (!std::isfinite(top) || !std::isfinite(bottom) || top == bottom) {
        return region;   // off the world: no span
    }
    const double north = selLatitudeOfMapY(top);
    const double south = selLatitudeOfMapY(bottom);
    double west = selLongitudeOfMapX(topLeft.x);
    const double span = (bottomRight.x - topLeft.x) / kMapWorldSize * 360.0;
    // The centre in −180…180, the spans kept: a rectangle over the meridian overhangs one edge.
    double center = west + span / 2;
    center -= 360.0 * std::floor((center + 180.0) / 360.0);
    region.center = {(north + south) / 2, center};
    region.latitudeDelta = north - south;
    region.longitudeDelta = span;
    return region;
}

std::vector<const HitPin*> candidatesIn(const MapProjection& projection, const std::vector<HitPin>& pins,
                                        const QRectF& searchRect) {
    GeoRegion region = regionForViewRect(projection, grownSearchRect(searchRect));
    for (int i = 0; i < 9 && region.latitudeDelta == 0.0 && region.longitudeDelta == 0.0; ++i) {
        const double down = 17.0 + 2.0 * i;
        region = regionForViewRect(projection, grownSearchRect(searchRect.translated(0.0, down)));
    }
    std::vector<const HitPin*> found;
    if (region.latitudeDelta == 0.0 && region.longitudeDelta == 0.0) {
        return found;
    }
    const MapRectsOfRegion rects = approximateMapRects(region);
    for (const HitPin& pin : pins) {
        const MapPoint p{mapgeo::wrappedX(pin.mapPoint.x), pin.mapPoint.y};
        if (rects.first.contains(p) || (rects.second && rects.second->contains(p))) {
            found.push_back(&pin);
        }
    }
    return found;
}

size_t frontPin(const std::vector<const HitPin*>& hits) {
    std::optional<size_t> preferred;
    std::vector<size_t> selected;
    for (size_t i = 0; i < hits.size(); ++i) {
        if (!preferred && hits[i]->isMain) {
            preferred = i;
        }
        if (hits[i]->isMain || hits[i]->isMulti) {
            selected.push_back(i);
        }
    }
    if (selected.size() == 1) {
        preferred = selected.front();
    }
    if (preferred) {
        return *preferred;
    }
    std::vector<size_t> candidates;
    for (size_t i = 0; i < hits.size(); ++i) {
        if (selected.empty() || hits[i]->isMulti) {
            candidates.push_back(i);
        }
    }
    size_t best = candidates.front();
    double bestY = hits[best]->point.y();
    for (size_t k = 1; k < candidates.size(); ++k) {
        const HitPin& c = *hits[candidates[k]];
        const double y = c.point.y();
        if (y >= bestY + kSelFrontPinMinDrop) {
            best = candidates[k];
            bestY = y;
        } else if (std::abs(y - bestY) < kSelFrontPinMinDrop && c.drawOrder > hits[best]->drawOrder) {
            best = candidates[k];
            bestY = std::max(bestY, y);
        }
    }
    return best;
}

HitResult hitTest(const std::vector<const HitPin*>& candidates, QPointF click, const HitFlags& flags) {
    std::vector<const HitPin*> hits;
    for (const HitPin* pin : candidates) {
        if (headCircleContains(pin->frame, click)) {
            hits.push_back(pin);
        }
    }
    HitResult result;
    if (hits.empty()) {
        return result;
    }
    const auto mainHit = std::find_if(hits.begin(), hits.end(), [](const HitPin* p) { return p->isMain; });
    if (flags.movingArmed) {
        if (mainHit != hits.end()) {
            return {HitAction::DragMain, {(*mainHit)->id}};
        }
        if (!flags.moveEnabledByToolbar) {
            return result;
        }
    }
    if (hits.size() == 1) {
        const HitPin& only = *hits.front();
        result.pins = {only.id};
        result.action = flags.contextMenu ? HitAction::ContextList
                        : only.isMain     ? HitAction::DeselectMain
                                          : HitAction::SelectPin;
        return result;
    }
    size_t chosen = 0;
    if (flags.contextMenu && mainHit != hits.end()) {
        chosen = static_cast<size_t>(mainHit - hits.begin());
    } else {
        chosen = frontPin(hits);
    }
    std::rotate(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(chosen),
                hits.begin() + static_cast<std::ptrdiff_t>(chosen) + 1);
    for (const HitPin* pin : hits) {
        result.pins.push_back(pin->id);
    }
    result.action = flags.contextMenu                           ? HitAction::ContextList
                    : hits.front()->isMain && flags.movingArmed ? HitAction::DragMain
                                                                : HitAction::ChosenOfSeveral;
    return result;
}

// --- Command-click successor --------------------------------------------------------------------------------------

std::optional<size_t> nearestNeighbourOnTheGround(const std::vector<MapPoint>& sorted, std::optional<size_t> clicked) {
    if (!clicked || *clicked >= sorted.size()) {
        return std::nullopt;
    }
    const size_t at = *clicked;
    const bool hasBefore = at > 0;
    const bool hasAfter = at + 1 < sorted.size();
    if (hasBefore && hasAfter) {
        const double before = mapgeo::metersBetweenMapPoints(sorted[at], sorted[at - 1]);
        const double after = mapgeo::metersBetweenMapPoints(sorted[at], sorted[at + 1]);
        return before < after ? at - 1 : at + 1;
    }
    if (hasBefore) {
        return at - 1;
    }
    if (hasAfter) {
        return at + 1;
    }
    return std::nullopt;
}

std::optional<size_t> nearestNeighbourInSource(const std::vector<int64_t>& sortedIndexes, size_t clicked) {
    if (clicked >= sortedIndexes.size()) {
        return std::nullopt;
    }
    const bool hasBefore = clicked > 0;
    const bool hasAfter = clicked + 1 < sortedIndexes.size();
    if (hasBefore && hasAfter) {
        const int64_t before = sortedIndexes[clicked] - sortedIndexes[clicked - 1];
        const int64_t after = sortedIndexes[clicked + 1] - sortedIndexes[clicked];
        return before < after ? clicked - 1 : clicked + 1;
    }
    if (hasBefore) {
        return clicked - 1;
    }
    if (hasAfter) {
        return clicked + 1;
    }
    return std::nullopt;
}

// --- Arrow keys ---------------------------------------------------------------------------------------------------

std::optional<size_t> arrowStep(size_t count, std::optional<size_t> mainIndex, bool right) {
    if (count == 0) {
        return std::nullopt;
    }
    if (!mainIndex || *mainIndex >= count) {
        return right ? 0 : count - 1;
    }
    if (right) {
        return *mainIndex + 1 < count ? std::optional<size_t>(*mainIndex + 1) : std::nullopt;
    }
    return *mainIndex > 0 ? std::optional<size_t>(*mainIndex - 1) : std::nullopt;
}

// --- Rectangle selection ------------------------------------------------------------------------------------------

bool quadContainsCoordinate(const Quad& quad, const GeoCoordinate& c) {
    double minLat = quad[0].latitude;
    double maxLat = minLat;
    double minLon = quad[0].longitude;
    double maxLon = minLon;
    for (const GeoCoordinate& q : quad) {
        minLat = std::min(minLat, q.latitude);
        maxLat = std::max(maxLat, q.latitude);
        minLon = std::min(minLon, q.longitude);
        maxLon = std::max(maxLon, q.longitude);
    }
    if (c.latitude < minLat || c.latitude > maxLat || c.longitude < minLon || c.longitude > maxLon) {
        return false;
    }
    bool inside = false;
    for (size_t i = 0, j = quad.size() - 1; i < quad.size(); j = i++) {
        const GeoCoordinate& a = quad[i];
        const GeoCoordinate& b = quad[j];
        if ((a.longitude > c.longitude) != (b.longitude > c.longitude) &&
            c.latitude <
                (b.latitude - a.latitude) * (c.longitude - a.longitude) / (b.longitude - a.longitude) + a.latitude) {
            inside = !inside;
        }
    }
    return inside;
}

RectArea::RectArea(const QRectF& rect, const std::function<GeoCoordinate(QPointF)>& toCoordinate) {
    const double x = rect.x();
    const double top = rect.y();
    const double bottom = rect.y() + rect.height();
    const double right = rect.x() + rect.width();
    const double h = rect.height();
    const auto invalid = [](const GeoCoordinate& c) { return c == MapProjection::kOutsideWorld; };
    m_corners = {toCoordinate({x, bottom}), toCoordinate({x, top}), toCoordinate({right, top}),
                 toCoordinate({right, bottom})};
    // The top edge off the world with the bottom on it: the highest whole-point row that converts.
    if (!invalid(m_corners[0]) && invalid(m_corners[1]) && h > 1.0) {
        for (auto k = static_cast<int64_t>(std::floor(h)) - 1; k >= 0; --k) {
            const GeoCoordinate c = toCoordinate({x, bottom - static_cast<double>(k)});
            if (!invalid(c)) {
                m_corners[1] = c;
                m_corners[2] = toCoordinate({right, bottom - static_cast<double>(k)});
                break;
            }
        }
    }
    m_invalid = static_cast<int>(std::count_if(m_corners.begin(), m_corners.end(), invalid));
    m_crosses = m_corners[0].longitude > 0.0 && m_corners[3].longitude < 0.0 && m_invalid < 2;
    m_east = m_corners;
    m_west = m_corners;
    if (m_crosses) {
        m_east[2].longitude = 180.0;
        m_east[3].longitude = 180.0;
        m_west[0].longitude = -180.0;
        m_west[1].longitude = -180.0;
    }
}

bool RectArea::contains(const GeoCoordinate& c) const {
    return quadContainsCoordinate(m_east, c) || (m_crosses && quadContainsCoordinate(m_west, c));
}

std::vector<MapRect> RectArea::boundingMapRects() const {
    std::vector<MapRect> rects{selBoundingRectOf(m_east)};
    if (m_crosses) {
        rects.push_back(selBoundingRectOf(m_west));
    }
    return rects;
}

RectOutcome rectOutcome(bool command, bool inside, bool inBase) {
    if (!command) {
        return inside || inBase ? RectOutcome::Selected : RectOutcome::Deselected;
    }
    if (inside) {
        return inBase ? RectOutcome::ToggledOff : RectOutcome::Selected;
    }
    return inBase ? RectOutcome::Selected : RectOutcome::Deselected;
}

PinIndex::PinIndex(const std::vector<MapPoint>& points) : m_order(points.size()) {
    std::iota(m_order.begin(), m_order.end(), size_t{0});
    std::sort(m_order.begin(), m_order.end(), [&points](size_t a, size_t b) { return points[a].x < points[b].x; });
    m_sorted.reserve(points.size());
    for (const size_t i : m_order) {
        m_sorted.push_back(points[i]);
    }
}

void PinIndex::query(const MapRect& rect, std::vector<size_t>& out) const {
    if (rect.isNull()) {
        return;
    }
    auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), rect.minX(),
                               [](const MapPoint& p, double x) { return p.x < x; });
    for (; it != m_sorted.end() && it->x <= rect.maxX(); ++it) {
        if (it->y >= rect.minY() && it->y <= rect.maxY()) {
            out.push_back(m_order[static_cast<size_t>(it - m_sorted.begin())]);
        }
    }
}

std::optional<size_t> nearestTo(const std::vector<MapPoint>& points, MapPoint target) {
    std::optional<size_t> best;
    double bestMeters = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double m = mapgeo::metersBetweenMapPoints(points[i], target);
        if (!best || m < bestMeters) {
            best = i;
            bestMeters = m;
        }
    }
    return best;
}

// --- Radius selection ---------------------------------------------------------------------------------------------

double radiusSliderMaximum(double shorterSideMeters) {
    return std::isfinite(shorterSideMeters) ? std::round(shorterSideMeters / 2.0) : 0.0;
}

double startRadius(double radius, double maximum) {
    if (radius == 0.0) {
        radius = 0.25 * maximum;
    }
    return std::min(radius, maximum);
}

bool circleContains(const QRectF& square, QPointF point) {
    const double r = square.width() / 2;
    const QPointF d = point - square.center();
    return r > 0.0 && d.x() * d.x() + d.y() * d.y() <= r * r;
}

GeoRegion regionWithOptimizedEdgePadding(const GeoRegion& region, QSizeF viewSize, const MapEdgeInsets& padding) {
    if (viewSize.width() <= 0.0 || viewSize.height() <= 0.0) {
        return region;
    }
    GeoRegion moved = region;
    moved.center.latitude -= region.latitudeDelta * (padding.bottom - padding.top) / (2.0 * viewSize.height());
    moved.center.longitude -= region.longitudeDelta * (padding.left - padding.right) / (2.0 * viewSize.width());
    return moved;
}

QString distanceText(double meters, bool metric) {
    const QLocale locale;
    if (metric) {
        return meters < 1000.0 ? QStringLiteral("%1 m").arg(locale.toString(std::round(meters), 'f', 0))
                               : QStringLiteral("%1 km").arg(locale.toString(meters / 1000.0, 'f', 1));
    }
    const double feet = meters / 0.3048;
    return feet < 1000.0 ? QStringLiteral("%1 ft").arg(locale.toString(std::round(feet), 'f', 0))
                         : QStringLiteral("%1 mi").arg(locale.toString(meters / 1609.344, 'f', 1));
}

// --- Status text --------------------------------------------------------------------------------------------------

StatusText selectionStatusText(const StatusInputs& in) {
    int64_t without = in.adding + in.multiWithoutLocation;
    QString withoutKey = QStringLiteral("location_selectionCountWithout_single");
    if (in.multiEmpty && in.hasMain) {
        if (!in.mainHasLocation) {
            without = 1;
        } else if (in.mainOutsideCompound) {
            without = 1;
            withoutKey = QStringLiteral("location_selectionNotCompound_single");
        }
    }
    if (in.setting >= 0) {
        without = in.setting;
    }
    StatusText out;
    const bool hasFilter = !in.filterText.isEmpty();
    if (in.count <= 1 && without == 0) {
        if (hasFilter && in.filterForcedByPinLimit) {
            out.text = QStringLiteral("(%1) *").arg(in.filterText);
            out.toolTip = in.forcedFilterToolTip;
        } else if (hasFilter) {
            out.text = QStringLiteral("(%1)").arg(in.filterText);
        }
        return out;
    }
    QString selection;
    if (in.count == 1 && in.activeFolderPins == 1) {
        selection = platform::localized(QStringLiteral("location_selectionCount_single"));
    } else if (in.count != 0) {
        const QString key = in.filterForcedByPinLimit ? QStringLiteral("location_selectionCount_multi_limited")
                                                      : QStringLiteral("location_selectionCount_multi");
        selection = platform::localized(key).arg(selCountText(in.count), selCountText(in.activeFolderPins));
        if (in.filterForcedByPinLimit) {
            out.toolTip = in.forcedFilterToolTip;
        }
    }
    QString withoutPart;
    if (without != 0) {
        const auto filled = [](const std::function<QString(const QString&)>& fill, const QString& text) {
            return fill ? fill(text) : text;
        };
        const QString w = without == 1
                              ? filled(in.withMainMediaType, platform::localized(withoutKey))
                              : filled(in.withFolderMediaTypes,
                                       platform::localized(QStringLiteral("location_selectionCountWithout_multi")))
                                    .arg(selCountText(without));
        withoutPart = in.count != 0
                          ? QStringLiteral(" (%1 %2)")
                                .arg(platform::localized(QStringLiteral("location_selectionCountWithout_connect")), w)
                          : QStringLiteral("(%1)").arg(w);
    }
    out.text = hasFilter ? QStringLiteral("(%1)   -   %2%3").arg(in.filterText, selection, withoutPart)
                         : selection + withoutPart;
    return out;
}

}   // namespace mapselection
