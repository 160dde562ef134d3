#pragma once

#include <cstdint>
#include <functional>

// Scrolling the grid while something is dragged near its top or bottom edge. Within `kZone` points of an edge that
// can still scroll the grid moves towards it, the faster the nearer the pointer is to the edge (and at full speed
// past it). The distance of each tick is the speed times the time since the previous tick as the clock tells it, so
// a late timer neither slows nor jumps the scroll (one tick covers at most `kMaxStepMs`). No widget is involved;
// the clock is the caller's (milliseconds, never going back).
class GridAutoScroll {
public:
    using Clock = std::function<int64_t()>;

    static constexpr double kZone = 50.0;   // points from the top and bottom edges
    static constexpr double kSlowestSpeed = 200.0;   // points per second at the zone's inner border
    static constexpr double kFastestSpeed = 1500.0;   // points per second at the edge and beyond
    static constexpr int64_t kMaxStepMs = 100;

    explicit GridAutoScroll(Clock clock);

    // -1 up, 1 down, 0 none: the pointer (viewport y, downward) in a zone whose edge can still scroll.
    [[nodiscard]] static int direction(double pointerY, double viewportHeight, double scrollY, double maxScrollY);
    // Points per second for the pointer's depth in the zone.
    [[nodiscard]] static double speed(double pointerY, double viewportHeight);

    // One tick: the new scroll position, held to 0..maxScrollY. The first tick after a pause only starts the clock.
    double tick(double pointerY, double viewportHeight, double scrollY, double maxScrollY);
    // The pointer left the zones or the drag ended.
    void stop();
    [[nodiscard]] bool isRunning() const { return m_running; }

private:
    Clock m_clock;
    bool m_running = false;
    int64_t m_last = 0;
    double m_carry = 0.0;   // the part of a point not yet scrolled (scroll positions are whole points)
};
