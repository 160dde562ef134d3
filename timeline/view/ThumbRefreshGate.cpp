#include "timeline/view/ThumbRefreshGate.h"

#include <cmath>

bool ThumbRefreshGate::startThumbSizing(float thumbSize) {
    if (m_isThumbSizing || m_sizingTimer) {
        return false;
    }
    m_isThumbSizing = true;
    m_oldThumbSize = thumbSize;
    m_lastForceAt = -1.0f;
    m_sizingTimer = true;
    return true;
}

ThumbRefreshGate::SizingTick ThumbRefreshGate::validateThumbSizing(float thumbSize) {
    if (!m_isThumbSizing) {
        m_sizingTimer = false;
        return SizingTick::StopTimer;
    }
    if (thumbSize != m_oldThumbSize) {
        m_oldThumbSize = thumbSize;
        return SizingTick::Recorded;
    }
    if (thumbSize != m_lastForceAt) {
        m_lastForceAt = thumbSize;
        m_isForcedRefresh = true;
        return SizingTick::ForceRefresh;
    }
    return SizingTick::Nothing;
}

void ThumbRefreshGate::disableThumbSizing() {
    clearThumbSizing();
    m_sizingTimer = false;
}

void ThumbRefreshGate::clearThumbSizing() {
    m_isThumbSizing = false;
    m_heightAtForcedRefresh = 0.0;
    m_thumbAtForcedRefresh = 0.0;
}

ThumbRefreshGate::Knob ThumbRefreshGate::redrawDuringKnobbing(double originX, bool afterRelease, float thumbSize) {
    const double previous = m_lastKnobbingAt;
    m_lastKnobbingAt = originX;
    if (afterRelease && m_isLiveScrolling) {
        m_isLiveScrolling = false;
        return Knob::EndLiveScroll;
    }
    if (std::abs(originX - previous) > thumbSize) {
        m_needsKnobbingRefresh = true;
        return Knob::Nothing;
    }
    if (m_needsKnobbingRefresh) {
        m_isKnobbingRefresh = true;
        m_needsKnobbingRefresh = false;
        return Knob::Layout;
    }
    return Knob::Nothing;
}

ThumbRefreshGate::Pass ThumbRefreshGate::layout(double frameHeight, float thumbSize, bool quickScroll) {
    if (m_isThumbSizing) {
        if (m_isForcedRefresh) {
            m_heightAtForcedRefresh = frameHeight;
            m_thumbAtForcedRefresh = thumbSize;
        } else if (frameHeight != m_heightAtForcedRefresh || thumbSize != m_thumbAtForcedRefresh) {
            return Pass::DropAllLayers;
        } else {
            return Pass::Keep;
        }
    }
    if ((m_isLiveScrolling || quickScroll) && !m_isKnobbingRefresh) {
        return Pass::Keep;
    }
    return Pass::Refresh;
}

void ThumbRefreshGate::refreshed() {
    m_isForcedRefresh = false;
    m_isKnobbingRefresh = false;
}
