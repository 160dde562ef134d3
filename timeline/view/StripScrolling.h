#pragma once

#include <cstdint>
#include <optional>

// Where the strip scrolls to: the wheel's step, and the scroll that follows a selection step (just enough or a page
// turn when the new item steps over an edge, centred when it jumps further). Pure arithmetic on the strip's
// geometry and its visible stretch; the widget applies the results.
namespace strip_scrolling {

// The scroll amounts of a wheel notch (one line) and a page unit, in points.
inline constexpr double kLineScroll = 10.0;
inline constexpr double kPageScroll = 10.0;

struct WheelInput {
    double deltaX = 0.0;   // in lines for a plain wheel, in points for precise devices (trackpads)
    double deltaY = 0.0;
    bool precise = false;
    bool option = false;
    double stripWidth = 0.0;   // W
    double visibleX = 0.0;   // x0
    double visibleWidth = 0.0;   // w
};
struct WheelStep {
    double x = 0.0;   // the new x origin: whole points, 0 .. W - w
    bool primesQuickScroll = false;   // a step of more than 20 points
};
// The vertical wheel scrolls sideways; none when the strip fits its visible stretch.
[[nodiscard]] std::optional<WheelStep> wheelStep(const WheelInput& in);

struct FollowInput {
    int64_t index = -1;   // the focused item (target, else main item); -1 for none
    int64_t oldIndex = -1;   // its position before the step; -1 for none
    float thumbSize = 0.0f;   // T
    float spacing = 0.0f;   // S
    float border = 0.0f;   // B
    double visibleX = 0.0;
    double visibleWidth = 0.0;
    double stripWidth = 0.0;
    bool altKeyNavigation = false;   // reveal only (useAltKeyNav_TL) instead of turning a page
};
struct FollowPlan {
    enum class Kind { None, Edge, Centre } kind = Kind::None;
    double x = 0.0;   // the new x origin (whole points, clamped) for Edge and Centre
};
// A fully visible item needs no scroll; one step over an edge turns a page (or reveals with the alternative key
// navigation); anything further is centred.
[[nodiscard]] FollowPlan followSelection(const FollowInput& in);

// Focusing the selection without a step: no scroll while any of the item's slot shows in the visible stretch
// (the slot's right end counted with the spacing, less the border), else the x origin that centres it (whole
// points, clamped). `oldIndex` and `altKeyNavigation` play no part.
[[nodiscard]] std::optional<double> focusSelectionX(const FollowInput& in);

// The slot x of a position: index x (T + S) + B in 32-bit floating point.
[[nodiscard]] float slotX(int64_t index, float thumbSize, float spacing, float border);

// The x origin that centres an item: its slot's middle in the middle of the visible stretch, or, while a drag holds
// the pointer at `pointerX` (visible-stretch coordinates), under the pointer, which is kept half a slot inside the
// stretch. Whole points, 0 .. W - w.
[[nodiscard]] double centreOnItemX(int64_t index, float thumbSize, float spacing, float border, double visibleWidth,
                                   double stripWidth, std::optional<double> pointerX);

}   // namespace strip_scrolling
