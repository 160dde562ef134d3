#include "timeline/view/LiveResizeTracking.h"

#include <algorithm>
#include <cmath>

double LiveResizeTracking::revealX(const QRectF& rect, const QRectF& visible) {
    if (rect.left() < visible.left()) {
        return rect.left();
    }
    if (rect.right() > visible.right()) {
        return std::min(rect.left(), rect.right() - visible.width());   // too wide: its left edge
    }
    return visible.left();
}

double LiveResizeTracking::focusX(const QRectF& frame, double visibleWidth, double offset) {
    if (offset == 0.0) {
        return std::round(frame.x() - visibleWidth / 2.0 + frame.width() / 2.0);
    }
    return frame.x() - offset;
}

void LiveResizeTracking::setLiveResizeTrackingValues(const Inputs& in) {
    const double xa = in.xtraScrollAreaWidth;
    const QRectF s = in.hasSelection ? in.selectedWidened : QRectF();
    const auto c = static_cast<float>(in.visible.x() - xa + in.visible.width() / 2.0);
    m_visibleCenterFactor = static_cast<float>((in.frameWidth - 2.0 * xa) / c);
    const QRectF i = in.visible.intersected(s);
    m_trackRect = i.isEmpty() ? QRectF() : i.translated(-xa, 0.0);
    m_selectedBefore = s.isNull() ? QRectF() : s.translated(-xa, 0.0);
    m_factorAtStart = s.width() > 0.0 ? static_cast<float>(i.width() / s.width()) : 1.0f;
    m_isThumbSizing = in.isThumbSizing;
}

void LiveResizeTracking::clearLiveResizeTrackingValues() {
    m_trackRect = QRectF();
    m_selectedBefore = QRectF();
    m_isThumbSizing = false;
    m_factorAtStart = 1.0f;
    m_visibleCenterFactor = 0.0f;
}

std::optional<double> LiveResizeTracking::trackTrackRect(const Inputs& in) {
    const bool sizing = in.isThumbSizing || m_isThumbSizing;
    if (!sizing && m_trackRect.isNull()) {
        return std::nullopt;
    }
    const double xa = in.xtraScrollAreaWidth;
    QRectF tr = m_trackRect.isNull() ? QRectF() : m_trackRect.translated(xa, 0.0);
    QRectF v = in.visible;
    std::optional<double> target;
    const auto scrollTo = [&](double x) {
        x = std::clamp(x, 0.0, std::max(0.0, in.frameWidth - v.width()));
        v.moveLeft(x);
        target = x;
    };
    // The visible centre stays at the same proportion of the strip. A factor of 0 (nothing recorded) or one that is
    // not finite would put the centre at infinity: then the centre is left alone.
    if (sizing && m_visibleCenterFactor != 0.0f && std::isfinite(m_visibleCenterFactor)) {
        const auto c = static_cast<float>((in.frameWidth - 2.0 * xa) / m_visibleCenterFactor + xa);
        if (std::isfinite(c)) {
            scrollTo(std::floor(c - v.width() / 2.0));
        }
    }
    if (!in.hasSelection) {
        return target;
    }
    if (!sizing) {
        const QRectF before = m_selectedBefore.translated(xa, 0.0);
        const QRectF i = v.intersected(before);
        if (i.width() > tr.width()) {
            scrollTo(revealX(i, v));
            m_trackRect = i.translated(-xa, 0.0);
        } else if (tr.width() > 0.0) {
            scrollTo(revealX(tr, v));
        }
        return target;
    }
    const QRectF s = in.selectedWidened;
    const QRectF i = v.intersected(s);
    if (i.width() != 0.0 && tr.width() == 0.0) {
        m_trackRect = i.translated(-xa, 0.0);
        m_selectedBefore = s.translated(-xa, 0.0);
        m_factorAtStart = static_cast<float>(i.width() / s.width());
        return target;
    }
    const auto f = static_cast<float>(s.width() > 0.0 ? i.width() / s.width() : 0.0);
    if (m_factorAtStart > f) {
        if (m_factorAtStart == 1.0f) {
            scrollTo(revealX(s, v));
        } else {
            const double w = s.width() - 20.0;
            const double shown = m_factorAtStart * w;
            double x = s.x() + 10.0;
            if (m_selectedBefore.translated(xa, 0.0).x() != tr.x()) {
                x += w - shown;   // it was cut on its left side: the right part stays visible
            }
            scrollTo(revealX(QRectF(x, s.y(), shown, s.height()), v));
        }
    } else {
        m_factorAtStart = f;
    }
    return target;
}
