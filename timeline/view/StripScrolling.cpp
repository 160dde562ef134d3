#include "timeline/view/StripScrolling.h"

#include <algorithm>
#include <cmath>

namespace strip_scrolling {

namespace {

double clampOrigin(double x, double stripWidth, double visibleWidth) {
    return std::clamp(x, 0.0, std::max(0.0, stripWidth - visibleWidth));
}

}   // namespace

std::optional<WheelStep> wheelStep(const WheelInput& in) {
    if (in.visibleWidth >= in.stripWidth) {
        return std::nullopt;
    }
    const auto dx = static_cast<float>(in.deltaX);
    const auto dy = static_cast<float>(in.deltaY);
    // The larger of the two deltas (a tie takes the vertical one).
    const double d = std::fabs(dx) > std::fabs(dy) ? dx : dy;
    double step = d;
    double magnitude = d;
    if (!in.precise) {
        const double unit = in.option ? kPageScroll : kLineScroll;
        step = d * unit * (in.option ? 10.0 : 4.0);
        magnitude = d * unit;
    }
    WheelStep result;
    result.primesQuickScroll = std::fabs(magnitude) > 20.0;
    result.x = std::trunc(clampOrigin(in.visibleX - step, in.stripWidth, in.visibleWidth));
    return result;
}

float slotX(int64_t index, float thumbSize, float spacing, float border) {
    return static_cast<float>(index) * (thumbSize + spacing) + border;
}

FollowPlan followSelection(const FollowInput& in) {
    FollowPlan plan;
    if (in.index < 0) {
        return plan;
    }
    const double t = in.thumbSize;
    const double s = in.spacing;
    const double vx = in.visibleX;
    const double vw = in.visibleWidth;
    const double xi = std::trunc(slotX(in.index, in.thumbSize, in.spacing, in.border));
    // Fully visible: the thumb meets the visible stretch over its whole width.
    const double overlap = std::min(xi + t, vx + vw) - std::max(xi, vx);
    if (overlap >= t) {
        return plan;
    }
    const auto centre = [&] {
        plan.kind = FollowPlan::Kind::Centre;
        plan.x = std::trunc(clampOrigin(xi + t / 2.0 - vw / 2.0, in.stripWidth, vw));
        return plan;
    };
    if (in.oldIndex < 0) {
        return centre();
    }
    int64_t distance = 0;
    if (in.oldIndex < in.index) {
        if (vx >= xi + t) {
            return centre();
        }
        distance = in.index - in.oldIndex;
    } else {
        if (xi >= vx + vw) {
            return centre();
        }
        distance = in.oldIndex - in.index;
    }
    if (distance > 1 || vx >= xi + s + 2.0 * t || xi - s - t >= vx + vw) {
        return centre();
    }
    const double h = std::round((t + s) / 2.0);
    double x = 0.0;
    if (vx > xi) {
        x = in.altKeyNavigation ? xi - s + 1.0 : xi + s + t + h - vw - 1.0;
    } else {
        x = in.altKeyNavigation ? xi + s + t - vw - 1.0 : xi - s + 1.0 - h;
    }
    plan.kind = FollowPlan::Kind::Edge;
    plan.x = std::trunc(clampOrigin(x, in.stripWidth, vw));
    return plan;
}

std::optional<double> focusSelectionX(const FollowInput& in) {
    if (in.index < 0) {
        return std::nullopt;
    }
    const double t = in.thumbSize;
    const double xi = std::trunc(slotX(in.index, in.thumbSize, in.spacing, in.border));
    if (in.visibleX < xi - in.border + t + in.spacing && xi < in.visibleX + in.visibleWidth) {
        return std::nullopt;
    }
    return std::trunc(clampOrigin(xi + t / 2.0 - in.visibleWidth / 2.0, in.stripWidth, in.visibleWidth));
}

double centreOnItemX(int64_t index, float thumbSize, float spacing, float border, double visibleWidth,
                     double stripWidth, std::optional<double> pointerX) {
    const float slotX = static_cast<float>(index) * (thumbSize + spacing) + border;
    const double centre = static_cast<double>(slotX) + thumbSize / 2.0;
    double target = centre - visibleWidth / 2.0;
    if (pointerX) {
        const double lo = (thumbSize + spacing) / 2.0;
        const double hi = std::max(lo, visibleWidth - lo);
        target = centre - std::clamp(*pointerX, lo, hi);
    }
    return std::trunc(std::clamp(target, 0.0, std::max(0.0, stripWidth - visibleWidth)));
}

}   // namespace strip_scrolling
