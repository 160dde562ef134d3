#include "map/MapFraming.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <cmath>

namespace mapframing {

MapEdgeInsets optimizedEdgePadding(const PaddingInputs& in, MapEdgeInsets& sidebarAdditionInsets) {
    const MapPreviewState state = in.ignoreTracksPanel ? MapPreviewState::None : in.mapPreviewState;
    const QSizeF strip = in.ignorePreviewStrip || !in.previewStrip.isValid() ? QSizeF(0, 0) : in.previewStrip;
    const bool wide = in.map.width() >= in.map.height();
    double left = 60.0;
    double bottom = 60.0;
    double right = 60.0;
    double extraTop = 0.0;
    if (mapPreviewState::isShown(state)) {
        if (wide) {
            (mapPreviewState::isTopLeft(state) ? left : right) = strip.width() + 85.0;
        } else {
            extraTop = strip.height() + 80.0 - 55.0;
        }
    }
    const double topBase = in.splitOneAboveOther ? 55.0 : in.currentInsetTop + 55.0;
    if (!mapPreviewState::isShown(state) && in.previewsBarAtBottom) {
        bottom = in.previewsBarHeight + 60.0;
    }
    if (in.tracksPanelHidden) {
        sidebarAdditionInsets.top = 0.0;
    }
    if (in.ignoreTracksPanel) {
        return {topBase + extraTop, left, bottom, right};
    }
    return {topBase + std::max(extraTop, sidebarAdditionInsets.top), left + sidebarAdditionInsets.left,
            bottom + sidebarAdditionInsets.bottom, right + sidebarAdditionInsets.right};
}

MapEdgeInsets paddingClearOf(const MapEdgeInsets& padding, const QSizeF& map, const std::vector<QRectF>& overlays,
                             const PinReach& reach) {
    MapEdgeInsets out = padding;
    const double w = map.width();
    const double h = map.height();
    if (w <= 0.0 || h <= 0.0) {
        return out;
    }
    const QRectF bounds(0.0, 0.0, w, h);
    for (const QRectF& overlay : overlays) {
        const QRectF r = overlay.intersected(bounds);
        if (r.isEmpty()) {
            continue;
        }
        // The room each edge would give up, as a part of the map's side it lies across.
        const double fromTop = r.bottom() / h;
        const double fromBottom = (h - r.top()) / h;
        const double fromLeft = r.right() / w;
        const double fromRight = (w - r.left()) / w;
        const double least = std::min({fromTop, fromBottom, fromLeft, fromRight});
        if (least == fromTop) {
            out.top = std::max(out.top, r.bottom() + reach.up);
        } else if (least == fromBottom) {
            out.bottom = std::max(out.bottom, h - r.top() + reach.down);
        } else if (least == fromLeft) {
            out.left = std::max(out.left, r.right() + reach.left);
        } else {
            out.right = std::max(out.right, w - r.left() + reach.right);
        }
    }
    const auto keepFree = [](double& a, double& b, double side) {
        const double most = side * (1.0 - kLeastFreeFraction);
        if (a + b > most && a + b > 0.0) {
            const double k = most / (a + b);
            a *= k;
            b *= k;
        }
    };
    keepFree(out.left, out.right, w);
    keepFree(out.top, out.bottom, h);
    return out;
}

MapRect framingRect(const std::vector<MapPoint>& pins, const std::optional<MapPoint>& mainGroupPin,
                    const MapRect& accuracy, const std::vector<MapRect>& tracks, bool withTracks) {
    MapRect r = MapRect::null();
    for (const MapPoint& p : pins) {
        r = r.united({p.x, p.y, kPinSquareSide, kPinSquareSide});
    }
    if (mainGroupPin) {
        r = r.united({mainGroupPin->x, mainGroupPin->y, kPinSquareSide, kPinSquareSide});
    }
    r = r.united(accuracy);
    if (withTracks) {
        for (const MapRect& track : tracks) {
            r = r.united(track);
        }
    }
    if (pins.size() == 1) {
        r = r.united(MapRect::around(pins.front(), kSinglePinSide));
    }
    return r;
}

bool isRectSimilar(const MapRect& a, const MapRect& b) {
    if (a.isNull() || b.isNull()) {
        return false;
    }
    const MapRect u = a.united(b);
    const double tolerance = std::max(u.width, u.height) / 100.0 * 10.0;
    const double differences[] = {
        std::abs(u.minX() - a.minX()), std::abs(u.minX() - b.minX()), std::abs(u.minY() - a.minY()),
        std::abs(u.minY() - b.minY()), std::abs(u.maxX() - a.maxX()), std::abs(u.maxX() - b.maxX()),
        std::abs(u.maxY() - a.maxY()), std::abs(u.maxY() - b.maxY()),
    };
    return std::all_of(std::begin(differences), std::end(differences), [tolerance](double d) { return d < tolerance; });
}

MapRect chooseZoomStep(const ZoomCandidates& candidates, const std::function<MapRect(const MapRect&)>& fitWithPadding,
                       const MapRect& visible, const MapRect& visibleFitted) {
    struct Sized {
        MapRect rect;
        double size;
    };
    std::vector<Sized> sized;
    for (const MapRect& candidate : candidates) {
        if (candidate.isNull()) {
            continue;
        }
        const MapRect fitted = fitWithPadding(candidate);
        const double size = std::max(fitted.width, fitted.height);
        if (size != 0.0 && std::isfinite(size)) {
            sized.push_back({candidate, size});
        }
    }
    if (sized.empty()) {
        return candidates[0];
    }
    // Candidates of equal size keep their order.
    std::stable_sort(sized.begin(), sized.end(), [](const Sized& a, const Sized& b) { return a.size < b.size; });
    const double current = std::ceil(std::max(visible.width, visible.height));
    const auto larger =
        std::find_if(sized.begin(), sized.end(), [current](const Sized& s) { return s.size > current; });
    if (larger != sized.end()) {
        MapRect r = larger->rect;
        for (auto it = larger + 1; it != sized.end() && isRectSimilar(r, it->rect); ++it) {
            r = r.united(it->rect);
        }
        return r;
    }
    const MapRect fitLargest = fitWithPadding(sized.back().rect);
    if (visibleFitted.width > fitLargest.width + 100.0 && visibleFitted.height > fitLargest.height + 100.0) {
        return sized.back().rect;
    }
    return sized.front().rect;
}

}   // namespace mapframing

QString MapFitCache::keyFor(const QRectF& contentFrame, const MapRect& rect, const MapEdgeInsets& insets) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}%5_%6_%7_%8_%9")
        .arg(contentFrame.x())
        .arg(contentFrame.y())
        .arg(contentFrame.width())
        .arg(contentFrame.height())
        .arg(rect.tenthsText())
        .arg(insets.top, 0, 'f', 6)
        .arg(insets.right, 0, 'f', 6)
        .arg(insets.bottom, 0, 'f', 6)
        .arg(insets.left, 0, 'f', 6);
}

std::optional<MapRect> MapFitCache::find(const QString& key) const {
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend()) {
        return std::nullopt;
    }
    return *it;
}

void MapFitCache::insert(const QString& key, const MapRect& fitted) {
    if (!m_entries.contains(key)) {
        m_order.append(key);
    }
    m_entries.insert(key, fitted);
    while (m_order.size() > kLimit) {
        m_entries.remove(m_order.takeFirst());
    }
}

void MapFitCache::clear() {
    m_entries.clear();
    m_order.clear();
}

MapFramer::MapFramer(MapFramingSurface& surface, Hooks hooks, QObject* parent)
    : QObject(parent), m_surface(surface), m_hooks(std::move(hooks)) {}

MapFramer::~MapFramer() = default;

bool MapFramer::showAnnotations(const FramingInputs& in, bool animated) {
    if (in.isAutoCamFullyBlocked) {
        return true;
    }
    const MapRect r = mapframing::framingRect(in.pins, in.mainGroupPin, in.accuracy, in.tracks, !in.tracks.empty());
    const MapEdgeInsets padding = in.isFullscreenInFront ? m_tempInsets : in.padding;
    if (in.isFilterSliding && r == m_tempMapRect && padding == m_tempInsets) {
        return false;
    }
    if (r.isNull()) {
        return true;
    }
    m_tempMapRect = r;
    m_tempInsets = padding;
    m_finalMapRect = m_surface.mapRectThatFits(r, padding);
    m_surface.showMapRect(m_finalMapRect, animated && !in.preventAnimation);
    m_wasMapCamUsed = true;
    return true;
}

MapRect MapFramer::cachedRectThatFits(const MapRect& rect, const MapEdgeInsets& insets) {
    const QString key = MapFitCache::keyFor(m_surface.contentFrame(), rect, insets);
    if (const std::optional<MapRect> hit = m_fitCache.find(key)) {
        return *hit;
    }
    const MapRect fitted = m_surface.mapRectThatFits(rect, insets);
    m_fitCache.insert(key, fitted);
    return fitted;
}

mapframing::ZoomCandidates MapFramer::zoomCandidates(const ZoomInputs& in) {
    using mapframing::ZoomCandidate;
    mapframing::ZoomCandidates c;
    c.fill(MapRect::null());
    auto at = [&c](ZoomCandidate which) -> MapRect& { return c[static_cast<size_t>(which)]; };
    const Pin* main = nullptr;
    size_t selectedCount = 0;
    bool filterDiffers = in.mainGroupPin.has_value() || in.searchPin.has_value();
    for (const Pin& pin : in.pins) {
        if (pin.filtered && pin.isMain) {
            main = &pin;
        }
        if (pin.filtered && (pin.selected || pin.isMain)) {
            ++selectedCount;
        }
        filterDiffers = filterDiffers || !pin.filtered;
    }
    const bool selectionTakesPart = selectedCount >= 2;
    const auto square = [](MapPoint p) { return MapRect::around(p, mapframing::kPinSquareSide); };
    for (const Pin& pin : in.pins) {
        const MapRect q = square(pin.point);
        at(ZoomCandidate::All) = at(ZoomCandidate::All).united(q);
        if (selectionTakesPart && pin.filtered && (pin.selected || pin.isMain)) {
            at(ZoomCandidate::Selection) = at(ZoomCandidate::Selection).united(q);
        }
        if (filterDiffers && pin.filtered) {
            at(ZoomCandidate::Filtered) = at(ZoomCandidate::Filtered).united(q);
        }
        if (&pin == main) {
            at(ZoomCandidate::Main) = selectionTakesPart ? q : MapRect::around(pin.point, mapframing::kSinglePinSide);
        }
    }
    for (const std::optional<MapPoint>& other : {in.mainGroupPin, in.searchPin}) {
        if (other) {
            at(ZoomCandidate::All) = at(ZoomCandidate::All).united(square(*other));
        }
    }
    at(ZoomCandidate::Accuracy) = in.accuracy;
    MapRect tracks = MapRect::null();
    for (const MapRect& track : in.tracks) {
        tracks = tracks.united(track);
    }
    at(ZoomCandidate::Tracks) = tracks;
    MapRect everything = at(ZoomCandidate::All).united(in.accuracy).united(tracks);
    if (everything == at(ZoomCandidate::All)) {
        everything = MapRect::null();
    }
    at(ZoomCandidate::Everything) = everything;
    // Two or more selected: the selection stands for the main pin.
    const MapRect fittedSelection = cachedRectThatFits(at(ZoomCandidate::Selection), in.padding);
    if (fittedSelection.width != 0.0 || fittedSelection.height != 0.0) {
        at(ZoomCandidate::Main) = at(ZoomCandidate::Selection);
    }
    return c;
}

void MapFramer::newMapZoom(bool check) {
    if (!m_hooks.zoomInputs) {
        return;
    }
    const ZoomInputs in = m_hooks.zoomInputs();
    const bool hasMain =
        std::any_of(in.pins.begin(), in.pins.end(), [](const Pin& p) { return p.filtered && p.isMain; });
    if (hasMain && in.mainOutsideVisibility) {
        // Only brought back into view; a second pass ends here too, so the next press climbs the whole ladder.
        m_needsZoomWA2Loop = false;
        m_surface.setCenterCoordinate(in.mainCoordinate, true);
        return;
    }
    using mapframing::ZoomCandidate;
    mapframing::ZoomCandidates c = zoomCandidates(in);
    auto at = [&c](ZoomCandidate which) -> MapRect& { return c[static_cast<size_t>(which)]; };
    if (m_needsZoomWA2Loop) {
        // The map refused the zoom: only the main selection's rectangle, or the tracks' without a main item.
        for (ZoomCandidate which : {ZoomCandidate::All, ZoomCandidate::Filtered, ZoomCandidate::Selection,
                                    ZoomCandidate::Accuracy, ZoomCandidate::Everything}) {
            at(which) = MapRect::null();
        }
        if (in.validMainSelection) {
            at(ZoomCandidate::Tracks) = MapRect::null();
        } else if (in.tracks.empty()) {
            m_needsZoomWA2Loop = false;
            return;
        }
    }
    const MapEdgeInsets padding = in.padding;
    const MapRect visible = m_surface.visibleMapRect();
    const MapRect r = mapframing::chooseZoomStep(
        c, [this, padding](const MapRect& rect) { return m_surface.mapRectThatFits(rect, padding); }, visible,
        m_surface.mapRectThatFits(visible, {}));
    if (!r.isNull()) {
        m_zoomWAInsets = padding;
        m_zoomWAMapRect = r;
        m_needsZoomWA = check;
        const MapRect target = cachedRectThatFits(r, padding);
        m_zoomWAMapRectOldVisible = visible;
        m_surface.showMapRect(target, true);
        m_wasMapCamUsed = true;
        if (!m_needsZoomWA2Loop) {
            QTimer::singleShot(100, this, &MapFramer::validateNoZoom);
        }
    }
    m_needsZoomWA2Loop = false;
}

void MapFramer::validateNoZoom() {
    // A map still on its way has not refused: what counts is where it is bound, not how far it came in 0.1 s.
    if (m_surface.destinationMapRect().tenthsText() == m_zoomWAMapRectOldVisible.tenthsText()) {
        m_needsZoomWA = false;
        m_needsZoomWA2Loop = true;
        newMapZoom(false);
    }
}

void MapFramer::checkRefusedZoom() {
    m_needsZoomWA = false;
    const MapRect target = m_surface.mapRectThatFits(m_zoomWAMapRect, m_zoomWAInsets);
    const MapRect v = m_surface.visibleMapRect();
    if (mapframing::isRectSimilar(v, m_zoomWAMapRectOldVisible) && !mapframing::isRectSimilar(target, v) &&
        target.width * target.height > v.width * v.height) {
        m_needsZoomWA2Loop = true;
        newMapZoom(false);
    }
}

void MapFramer::zoomOut() {
    if (m_wasMapCamUsed || !m_hooks.zoomInputs) {
        newMapZoom(true);
        return;
    }
    // The first press of a working state: every pin on the map and the whole of the tracks.
    const ZoomInputs in = m_hooks.zoomInputs();
    FramingInputs everything;
    for (const Pin& pin : in.pins) {
        everything.pins.push_back(pin.point);
    }
    if (in.searchPin) {
        everything.pins.push_back(*in.searchPin);
    }
    everything.mainGroupPin = in.mainGroupPin;
    everything.accuracy = in.accuracy;
    everything.tracks = in.tracks;
    everything.padding = in.padding;
    showAnnotations(everything, true);
}

void MapFramer::zoomToTracks(const std::vector<MapRect>& tracks, const MapEdgeInsets& padding) {
    MapRect r = MapRect::null();
    for (const MapRect& track : tracks) {
        r = r.united(track);
    }
    if (r.isNull()) {
        return;
    }
    m_zoomWAInsets = padding;
    m_zoomWAMapRect = r;
    m_needsZoomWA = true;
    const MapRect target = m_surface.mapRectThatFits(r, padding);
    m_zoomWAMapRectOldVisible = m_surface.visibleMapRect();
    m_surface.showMapRect(target, true);
    QTimer::singleShot(100, this, [this] {
        if (m_surface.destinationMapRect() == m_zoomWAMapRectOldVisible) {
            m_needsZoomWA = false;
        }
    });
}

void MapFramer::regionWillChange(bool needsTopViewUpdates) {
    if (!needsTopViewUpdates) {
        return;
    }
    // One timer at a time: a second start before the end of the change restarts the same timer, so none is left
    // running once the change ends.
    if (!m_topViewUpdateTimer) {
        m_topViewUpdateTimer = new QTimer(this);
        m_topViewUpdateTimer->setInterval(10);
        connect(m_topViewUpdateTimer, &QTimer::timeout, this, [this] {
            if (m_hooks.updateTopView) {
                m_hooks.updateTopView();
            }
        });
    }
    m_topViewUpdateTimer->start();
}

void MapFramer::regionDidChange() {
    if (m_topViewUpdateTimer) {
        m_topViewUpdateTimer->stop();
    }
    if (m_needsZoomWA) {
        checkRefusedZoom();
    }
}

bool MapFramer::isRegionTimerActive() const { return m_topViewUpdateTimer && m_topViewUpdateTimer->isActive(); }
