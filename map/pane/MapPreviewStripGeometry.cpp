#include "map/pane/MapPreviewStripGeometry.h"

#include <algorithm>
#include <cmath>

namespace mapstrip {

double topDistance(const Input& in) { return in.mapOpenOnMain ? in.insetTop + kTopGap : 66.0; }

double maxSide(const Input& in) {
    const double t = topDistance(in);
    const double w = in.superview.width();
    const double h = in.superview.height();
    double v = kMinSide;
    if (mapPreviewState::isShown(in.state)) {
        v = std::max(kMinSide, std::min(std::round(h - t - 130.0), std::round(w - kEdgeMargin - kEdgeMargin)));
    }
    v = std::min({v, std::floor(in.background.width() / 2.0) - 50.0, std::floor(in.background.height() / 2.0) - 50.0});
    if (in.tracksPanelWidth) {
        v = std::min(v, std::floor(in.background.width() - *in.tracksPanelWidth - 57.0));
    }
    return v;
}

double side(int64_t storedWidth, const Input& in) {
    const double stored = storedWidth == 0 ? kDefaultSide : static_cast<double>(storedWidth);
    return std::max(kMinSide, std::min(stored, maxSide(in)));
}

QRectF frame(double s, const Input& in) {
    const double t = topDistance(in);
    switch (in.state) {
    case MapPreviewState::TopLeft:
        return {kEdgeMargin, t, s, s};
    case MapPreviewState::TopRight:
        return {in.superview.width() - (s + kEdgeMargin), t - 1.0, s, s};
    case MapPreviewState::None:
        break;
    }
    return {};
}

Bands bands(MapPreviewState state, double s, const std::optional<QRectF>& pinRect) {
    Bands b;
    const double lowerTop = s - kBandInset - kBandWidth;
    if (mapPreviewState::isTopRight(state)) {
        b.bottom = QRectF(kBandWidth, lowerTop, s - kBandWidth, kBandWidth);
        b.edge = QRectF(kBandInset, 0.0, kBandWidth, s - kBandWidth);
        b.edgeResize = Resize::LeftEdge;
    } else {
        b.bottom = QRectF(0.0, lowerTop, s - kBandWidth, kBandWidth);
        b.edge = QRectF(s - kBandInset - kBandWidth, 0.0, kBandWidth, s - kBandWidth);
        b.edgeResize = Resize::RightEdge;
    }
    if (pinRect && !pinRect->isNull()) {
        const QRectF p = pinRect->adjusted(-kPinClearance, -kPinClearance, kPinClearance, kPinClearance);
        if (p.bottom() > b.bottom.top()) {
            b.bottom.moveLeft(p.right());
        }
        if (p.left() < b.edge.right()) {
            b.edge.moveBottom(p.top());
        }
    }
    return b;
}

Resize resizeAt(QPointF p, MapPreviewState state, const Bands& b) {
    if (!mapPreviewState::isShown(state)) {
        return Resize::None;
    }
    if (b.bottom.contains(p)) {
        return Resize::LowerEdge;
    }
    return b.edge.contains(p) ? b.edgeResize : Resize::None;
}

double resizedSide(Resize resize, double oldSide, QPointF initial, QPointF current, double maxSideValue) {
    float v = 0.0f;
    const auto o = static_cast<float>(oldSide);
    switch (resize) {
    case Resize::LowerEdge:
        v = o + static_cast<float>(current.y()) - static_cast<float>(initial.y());
        break;
    case Resize::RightEdge:
        v = static_cast<float>(current.x()) + o - static_cast<float>(initial.x());
        break;
    case Resize::LeftEdge:
        v = o + static_cast<float>(initial.x()) - static_cast<float>(current.x());
        break;
    case Resize::None:
        return oldSide;
    }
    const double floored = std::floor(static_cast<double>(v));
    return std::min(std::max(floored, kMinSide), std::max(kMinSide, maxSideValue));
}

int ScrollStepper::step(double dx, double dy, bool precise, bool momentumEnded) {
    double delta = std::abs(dx) >= std::abs(dy) ? dx : dy;
    double threshold = 75.0;
    if (!precise) {
        delta = dy;
        threshold = 1.0;
    }
    m_done += static_cast<double>(std::abs(static_cast<float>(delta)));
    if (m_done >= threshold) {
        m_done = 0.0;
        return delta >= 0.0 ? -1 : 1;
    }
    if (momentumEnded) {
        m_done = 0.0;
    }
    return 0;
}

bool LoadErrorState::failed(bool hasError, double now) {
    if (!hasError || m_active) {
        return false;
    }
    m_active = true;
    m_failedAt = now;
    return true;
}

bool LoadErrorState::pauseEnded(double now) {
    // A timer may fire a hair early.
    if (!m_active || m_shown || now - m_failedAt + 0.001 < kPauseSeconds) {
        return false;
    }
    m_shown = true;
    return true;
}

bool LoadErrorState::finished() {
    if (!m_active) {
        return false;
    }
    m_active = false;
    m_shown = false;
    return true;
}

}   // namespace mapstrip
