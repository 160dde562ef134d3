#include "grid/GridAutoScroll.h"

#include <algorithm>
#include <cmath>
#include <utility>

GridAutoScroll::GridAutoScroll(Clock clock) : m_clock(std::move(clock)) {}

int GridAutoScroll::direction(double pointerY, double viewportHeight, double scrollY, double maxScrollY) {
    if (!std::isfinite(pointerY) || viewportHeight <= 0.0) {
        return 0;
    }
    if (pointerY < kZone && scrollY > 0.0) {
        return -1;
    }
    if (pointerY > viewportHeight - kZone && scrollY < maxScrollY) {
        return 1;
    }
    return 0;
}

double GridAutoScroll::speed(double pointerY, double viewportHeight) {
    const double fromEdge = std::min(pointerY, viewportHeight - pointerY);
    const double depth = std::clamp((kZone - fromEdge) / kZone, 0.0, 1.0);
    return kSlowestSpeed + (kFastestSpeed - kSlowestSpeed) * depth;
}

double GridAutoScroll::tick(double pointerY, double viewportHeight, double scrollY, double maxScrollY) {
    const int dir = direction(pointerY, viewportHeight, scrollY, maxScrollY);
    if (dir == 0) {
        stop();
        return scrollY;
    }
    const int64_t now = m_clock ? m_clock() : 0;
    if (!m_running) {
        m_running = true;
        m_last = now;
        m_carry = 0.0;
        return scrollY;
    }
    const int64_t elapsed = std::clamp<int64_t>(now - m_last, 0, kMaxStepMs);
    m_last = now;
    const double distance = speed(pointerY, viewportHeight) * static_cast<double>(elapsed) / 1000.0 + m_carry;
    const double whole = std::floor(distance);
    m_carry = distance - whole;
    return std::clamp(scrollY + dir * whole, 0.0, std::max(0.0, maxScrollY));
}

void GridAutoScroll::stop() {
    m_running = false;
    m_carry = 0.0;
}
