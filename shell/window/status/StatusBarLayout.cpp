#include "shell/window/status/StatusBarLayout.h"

#include <cmath>

namespace StatusBarLayout {

SliderShift setResizerPosition(double sliderX, double currentCorrection, int64_t mode) {
    const double step = mode != 0 ? -20.0 : 15.0;
    return {sliderX + currentCorrection + step, -step};
}

QRectF correctKnobRect(const QRectF& knob, const QRectF& bounds, double value, double minimum, double maximum) {
    const double inset = std::ceil(knob.width() / 2);
    const QRectF track = bounds.adjusted(inset, 0, -inset, 0);
    double range = maximum - minimum;
    if (range == 0) {
        range = 1;
    }
    const double clamped = value < minimum ? minimum : (value > maximum ? maximum : value);
    const double centre = std::round(track.x() + track.width() * (clamped - minimum) / range);
    QRectF result = knob;
    result.moveLeft(centre - knob.width() / 2);
    return result;
}

TextPlacement bottomStatusTextPlacement(double barWidth, double textWidth, bool progressTextVisible,
                                        bool progressIndicatorVisible) {
    // Room the fixed controls take: the filter button on the left, the slider and its images on the right.
    constexpr double kFixedControlsWidth = 327;
    constexpr double kLeftEdge = 163;
    const double available = barWidth - kFixedControlsWidth;
    const double reserve = progressTextVisible ? 70 : (progressIndicatorVisible ? 30 : 0);
    const double b = available - reserve;
    if (textWidth > b) {
        return {reserve + kLeftEdge, b};
    }
    const double counted = reserve != 0 && reserve < b - textWidth ? textWidth + reserve : textWidth;
    return {reserve + kLeftEdge + std::round((b - counted) / 2), textWidth};
}

int64_t toggledButtonStates(int64_t states, int64_t tag) {
    if (tag < 1 || tag > 7) {
        return states;
    }
    return states ^ (int64_t{1} << (tag - 1));
}

}   // namespace StatusBarLayout
