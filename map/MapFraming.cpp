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

}   // namespace mapframing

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

MapFramer::FramingInputs MapFramer::zoomToFitInputs(const ZoomInputs& in) {
    FramingInputs framing;
    framing.padding = in.padding;
    for (const Pin& pin : in.pins) {
        if (pin.filtered && (pin.selected || pin.isMain)) {
            framing.pins.push_back(pin.point);
        }
    }
    if (framing.pins.size() >= 2) {
        return framing;
    }
    framing.pins.clear();
    for (const Pin& pin : in.pins) {
        if (pin.filtered) {
            framing.pins.push_back(pin.point);
        }
    }
    if (framing.pins.empty()) {
        for (const Pin& pin : in.pins) {
            framing.pins.push_back(pin.point);
        }
    }
    framing.mainGroupPin = in.mainGroupPin;
    framing.accuracy = in.accuracy;
    framing.tracks = in.tracks;
    return framing;
}

void MapFramer::zoomToFit(const ZoomInputs& in) {
    const FramingInputs framing = zoomToFitInputs(in);
    if (framing.pins.empty() && framing.tracks.empty()) {
        return;
    }
    showAnnotations(framing, true);
}

void MapFramer::zoomToTracks(const std::vector<MapRect>& tracks, const MapEdgeInsets& padding) {
    MapRect r = MapRect::null();
    for (const MapRect& track : tracks) {
        r = r.united(track);
    }
    if (r.isNull()) {
        return;
    }
    m_surface.showMapRect(m_surface.mapRectThatFits(r, padding), true);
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
}

bool MapFramer::isRegionTimerActive() const { return m_topViewUpdateTimer && m_topViewUpdateTimer->isActive(); }
