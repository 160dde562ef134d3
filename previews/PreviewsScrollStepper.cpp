#include "previews/PreviewsScrollStepper.h"

#include <cmath>

std::optional<PreviewsScrollStepper::Step> PreviewsScrollStepper::feed(const Event& event, bool alongY) {
    if (event.magnify) {
        return std::nullopt;
    }
    double delta = alongY ? event.deltaY : event.deltaX;
    float threshold = kPreciseThreshold;
    if (!event.precise) {
        delta = event.deltaY;
        threshold = kWheelThreshold;
    }
    m_scrollDone += std::fabs(static_cast<float>(delta));
    if (m_scrollDone < threshold) {
        if (event.momentumEnded) {
            m_scrollDone = 0;
        }
        return std::nullopt;
    }
    m_scrollDone = 0;
    return delta >= 0 ? Step::Back : Step::Forward;
}
