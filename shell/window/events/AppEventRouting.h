#pragma once

#include <Qt>

// What the application does with an input event before the widget under the pointer or with the focus gets it:
// a Ctrl key-up of Left or Right ends the previews' fast drawing, the scrolling keys move the strip while
// thumbnails are dragged on it, the digits 1 to 5 jump to their markers during a drag, and Escape lets the folder time-zone picker clear its city search. Decided
// without a display; the application's event filter acts on the answer.
namespace app_events {

enum class Kind { KeyPress, KeyRelease, MousePress, Other };

struct Input {
    Kind kind = Kind::Other;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
};

struct State {
    bool isMainWindowKey = false;   // the main window has the keyboard focus
    bool hasTimelineDrag = false;   // a drag on a timeline is under way (thumbnails, rubber band)
    bool hasGridDrag = false;   // thumbnails are dragged from a grid
};

struct Decision {
    bool endFastRedraw = false;
    // The strip's scroll during a drag: 1 to the start, 2 to the end, 3 a page back, 4 a page on, 5 and 6 the
    // previous and the next date chapter; 0 none.
    int timelineDragKey = 0;
    bool escapeDown = false;
    // The event ends here; otherwise it goes on to its widget.
    bool consume = false;
    // A digit 1 to 5 (without Ctrl) during a drag: the jump to that marker; 0 none.
    int markerJump = 0;
};

[[nodiscard]] Decision route(const Input& input, const State& state);

}   // namespace app_events
