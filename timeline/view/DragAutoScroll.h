#pragma once

#include <optional>

// The scroll of a strip while a drag (a move, a rubber band or an extension over items) nears an end of the visible
// stretch: the pointer within 50 points of an end that can still scroll starts it; each tick brings into view the
// point 50 points past the pointer on its side, so the strip moves faster the closer the pointer is to the edge.
// The caller runs the ticks (every 20 ms in the application, one by one in tests); no timer lives here.
class DragAutoScroll {
public:
    static constexpr int kTickMs = 20;
    static constexpr double kZone = 50.0;

    // Where the strip stands: the pointer's x from the visible stretch's left edge.
    struct Strip {
        double pointerX = 0.0;
        double visibleX = 0.0;
        double visibleWidth = 0.0;
        double stripWidth = 0.0;
    };

    // The pointer moved: true while ticks are wanted.
    bool pointerMoved(const Strip& strip);
    [[nodiscard]] bool isRunning() const { return m_running; }
    // One tick: the new x of the visible stretch (whole points, within the strip), none when it stands still; the
    // scroll stops once the pointer left the zones or the end was reached.
    std::optional<double> tick(const Strip& strip);
    void stop() { m_running = false; }

    [[nodiscard]] static bool wanted(const Strip& strip);

private:
    bool m_running = false;
};
