#include "timeline/view/DragAutoScroll.h"

#include "timeline/controller/MyTimelinesController.h"
#include "timeline/view/DropPosition.h"

#include <algorithm>
#include <cmath>

bool DragAutoScroll::wanted(const Strip& s) {
    return timeline_drop::wantsAutoScroll(s.pointerX, s.visibleWidth, s.visibleX, s.stripWidth, kZone);
}

bool DragAutoScroll::pointerMoved(const Strip& strip) {
    m_running = wanted(strip);
    return m_running;
}

std::optional<double> DragAutoScroll::tick(const Strip& s) {
    if (!m_running || !wanted(s)) {
        m_running = false;
        return std::nullopt;
    }
    const double target = MyTimelinesController::autoScrollTargetX(s.pointerX, s.visibleWidth);
    const double by = target > s.visibleWidth ? target - s.visibleWidth : (target < 0.0 ? target : 0.0);
    const double x = std::clamp(std::floor(s.visibleX + by), 0.0, std::max(0.0, s.stripWidth - s.visibleWidth));
    if (x == s.visibleX) {
        m_running = false;
        return std::nullopt;
    }
    return x;
}
