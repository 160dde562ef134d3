#pragma once

#include "timeline/view/StripGeometry.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <cstdint>
#include <optional>

// The under-cursor live preview of a strip: while the preview keys are held, the item under the pointer is announced
// without being selected ("changedPicViewAtCurrentIndex" with its position, -1 over no item), and letting go ends
// it ("endedPicViewAtCurrentIndex"). A context menu pauses it; it resumes after the menu closed. Display-free: the
// widget feeds the pointer, the keys' answer and the geometry, and posts what the answers ask for.
class StripLivePreview {
public:
    static constexpr int64_t kNone = -2;
    // The check of the keys while the preview runs (a key let go outside the window sends no event).
    static constexpr int kCheckIntervalMs = 500;

    struct Pointer {
        QPointF point;   // in the strip's widget coordinates
        QRectF visible;   // the visible stretch, same coordinates
        int64_t count = 0;   // items in the strip
        bool twoTimelines = false;
        bool isSecondTimeline = false;
    };
    // What the widget does after a call.
    struct Answer {
        std::optional<int64_t> post;   // "changedPicViewAtCurrentIndex" with this position
        bool ended = false;   // "endedPicViewAtCurrentIndex"; stop the check and mouse tracking
        bool started = false;   // start the check and mouse tracking
    };

    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool wasEnabled() const { return m_wasEnabled; }
    [[nodiscard]] int64_t index() const { return m_index; }

    // The modifier keys changed, or the check runs: `wanted` is the keys' answer, `allowed` false while the
    // application is blocked or the full-screen preview is in front.
    Answer keysChanged(bool wanted, bool allowed, const Pointer& pointer, const StripGeometry& geometry);
    // The pointer moved, or the strip scrolled under it.
    Answer pointerMoved(bool wanted, const Pointer& pointer, const StripGeometry& geometry);
    // Ends the preview; nothing the second time.
    Answer disable();
    // A context menu opens: the check stops, the preview keeps its place; `wasEnabled` tells whether it ran.
    Answer pause();
    // The menu closed: the preview runs again when it ran before, and looks at the keys at once.
    Answer resume(bool wanted, const Pointer& pointer, const StripGeometry& geometry);

    // The position under the pointer: the gap between two items belongs half to each; -1 outside them, none on
    // the one-point line to the other strip (nothing changes there).
    [[nodiscard]] static std::optional<int64_t> hoveredIndex(const Pointer& pointer, const StripGeometry& geometry);

private:
    Answer track(const Pointer& pointer, const StripGeometry& geometry);

    bool m_enabled = false;
    bool m_wasEnabled = false;
    int64_t m_index = kNone;
};

// Quick scroll: while the strip scrolls by itself, no thumbnail is rendered; the layers are dropped once and come
// back when the strip is at rest (moved less than 1.1 points in a 0.1 s tick). A user's own scrolling (the scroll
// bar dragged) ends it without a new layout.
class StripQuickScroll {
public:
    static constexpr int kTickMs = 100;
    static constexpr double kRestDistance = 1.1;

    // Before a programmatic scroll; `liveScrolling` when the user scrolls at the moment. True when the tick should
    // start.
    bool enable(double x, bool liveScrolling);
    // A wheel step that primes it: the tick runs, layers stay.
    bool prime(double x, bool liveScrolling);
    enum class Tick { Continue, RestLayout, StopWithoutLayout };
    Tick tick(double x, bool liveScrolling);

    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool shouldQuickScroll() const { return m_should; }
    // The first layout during a quick scroll drops every layer: true once.
    bool takeClean();

private:
    bool m_running = false;
    bool m_should = false;
    bool m_cleaned = false;
    double m_oldX = 0.0;
};
