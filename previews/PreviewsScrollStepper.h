#pragma once

#include <optional>

// Turns scroll events over the previews bar into selection steps: the distance accumulates until it reaches a
// threshold (75 for a trackpad's precise deltas, 1 for a wheel's), then the selection moves one item back (a
// distance of 0 or more) or forward, and the distance starts again. A trackpad swipe that ends its momentum below
// the threshold leaves nothing for the next one.
class PreviewsScrollStepper {
public:
    enum class Step { Back, Forward };
    struct Event {
        double deltaX = 0;
        double deltaY = 0;
        bool precise = false;   // a trackpad's pixel deltas
        bool momentumEnded = false;
        bool magnify = false;
    };
    static constexpr float kPreciseThreshold = 75.0F;
    static constexpr float kWheelThreshold = 1.0F;

    // `alongY`: the bar stands at the side while a preview of the grid or the full-screen view is open, so the
    // vertical delta counts for a trackpad too.
    std::optional<Step> feed(const Event& event, bool alongY);
    [[nodiscard]] float accumulated() const { return m_scrollDone; }

private:
    float m_scrollDone = 0;
};
