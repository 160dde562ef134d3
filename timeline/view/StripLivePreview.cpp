#include "timeline/view/StripLivePreview.h"

#include <cmath>

std::optional<int64_t> StripLivePreview::hoveredIndex(const Pointer& pointer, const StripGeometry& geometry) {
    const QRectF& v = pointer.visible;
    const QPointF& p = pointer.point;
    if (p.x() >= v.left() && p.x() < v.right() && p.y() >= v.top() && p.y() < v.bottom()) {
        return geometry.picIndexAtHorizontalMouseLocation(p.x(), pointer.count, false);
    }
    if (pointer.twoTimelines) {
        // The one-point line between the two strips: below the second strip's top, above the first's bottom.
        const double lineY = pointer.isSecondTimeline ? v.top() - 1.0 : v.bottom();
        if (p.x() >= v.left() && p.x() < v.right() && p.y() >= lineY && p.y() < lineY + 1.0) {
            return std::nullopt;
        }
    }
    return -1;
}

StripLivePreview::Answer StripLivePreview::track(const Pointer& pointer, const StripGeometry& geometry) {
    Answer answer;
    const std::optional<int64_t> index = hoveredIndex(pointer, geometry);
    if (index && *index != m_index) {
        m_index = *index;
        answer.post = m_index;
    }
    return answer;
}

StripLivePreview::Answer StripLivePreview::keysChanged(bool wanted, bool allowed, const Pointer& pointer,
                                                       const StripGeometry& geometry) {
    if (!wanted) {
        return disable();
    }
    if (!allowed) {
        return {};
    }
    Answer answer;
    if (!m_enabled) {
        m_enabled = true;
        m_index = kNone;
        answer.started = true;
    }
    const Answer moved = track(pointer, geometry);
    answer.post = moved.post;
    return answer;
}

StripLivePreview::Answer StripLivePreview::pointerMoved(bool wanted, const Pointer& pointer,
                                                        const StripGeometry& geometry) {
    if (!m_enabled) {
        return {};
    }
    if (!wanted) {
        return disable();
    }
    return track(pointer, geometry);
}

StripLivePreview::Answer StripLivePreview::disable() {
    Answer answer;
    if (!m_enabled && m_index == kNone) {
        return answer;
    }
    m_enabled = false;
    m_index = kNone;
    answer.ended = true;
    return answer;
}

StripLivePreview::Answer StripLivePreview::pause() {
    m_wasEnabled = m_enabled;
    Answer answer;
    answer.ended = false;
    return answer;
}

StripLivePreview::Answer StripLivePreview::resume(bool wanted, const Pointer& pointer, const StripGeometry& geometry) {
    if (!m_wasEnabled) {
        return {};
    }
    m_wasEnabled = false;
    m_enabled = true;
    m_index = kNone;
    if (!wanted) {
        return disable();
    }
    Answer answer = track(pointer, geometry);
    answer.started = true;
    return answer;
}

bool StripQuickScroll::enable(double x, bool liveScrolling) {
    if (m_running) {
        return false;
    }
    if (liveScrolling) {
        m_should = false;
        return false;
    }
    m_should = true;
    m_cleaned = false;
    m_oldX = x;
    m_running = true;
    return true;
}

bool StripQuickScroll::prime(double x, bool liveScrolling) {
    const bool started = enable(x, liveScrolling);
    m_should = false;
    return started;
}

StripQuickScroll::Tick StripQuickScroll::tick(double x, bool liveScrolling) {
    if (!m_running) {
        return Tick::StopWithoutLayout;
    }
    if (liveScrolling) {
        m_running = m_should = false;
        return Tick::StopWithoutLayout;
    }
    if (std::abs(x - m_oldX) < kRestDistance) {
        m_running = m_should = false;
        return Tick::RestLayout;
    }
    m_oldX = x;
    return Tick::Continue;
}

bool StripQuickScroll::takeClean() {
    if (!m_should || m_cleaned) {
        return false;
    }
    m_cleaned = true;
    return true;
}
