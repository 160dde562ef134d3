#include "datetime/ThumbDateViewOpening.h"

#include <QtCore/QEasingCurve>

#include <algorithm>
#include <cmath>

namespace tdvopening {

QRect frameAt(QPoint anchor, Edge edge, QSize size) {
    const int x = anchor.x() - size.width() / 2;
    const int y = edge == Edge::Above ? anchor.y() - size.height() : anchor.y();
    return {QPoint(x, y), size};
}

QPoint anchorOf(const QRect& frame, Edge edge) {
    return {frame.x() + frame.width() / 2, edge == Edge::Above ? frame.y() + frame.height() : frame.y()};
}

void Opening::start(QSize from, QSize to, bool fadeIn, qint64 nowMs) {
    m_from = from.isEmpty() ? to : from;
    m_to = to;
    m_fromOpacity = fadeIn ? 0.0 : 1.0;
    m_startMs = nowMs;
    m_running = true;
}

void Opening::retarget(QSize to, qint64 nowMs) {
    if (!isRunning(nowMs)) {
        m_running = false;
        m_to = to;
        return;
    }
    // From the look shown now, a whole duration again.
    const Look now = lookAt(nowMs);
    m_from = now.size;
    m_to = to;
    m_fromOpacity = now.opacity;
    m_startMs = nowMs;
}

double Opening::progress(qint64 nowMs) const {
    if (!m_running) {
        return 1.0;
    }
    const double linear = std::clamp(static_cast<double>(nowMs - m_startMs) / kDurationMs, 0.0, 1.0);
    return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(linear);
}

bool Opening::isRunning(qint64 nowMs) const { return m_running && nowMs - m_startMs < kDurationMs; }

Look Opening::lookAt(qint64 nowMs) const {
    const double t = progress(nowMs);
    const auto between = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    Look look;
    look.size = QSize(between(m_from.width(), m_to.width()), between(m_from.height(), m_to.height()));
    look.opacity = m_fromOpacity + (1.0 - m_fromOpacity) * t;
    return look;
}

}   // namespace tdvopening
