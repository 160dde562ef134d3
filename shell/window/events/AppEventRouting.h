#pragma once

#include <Qt>

// What the application does with an input event before the widget under the pointer or with the focus gets it:
// a Ctrl key-up of Left or Right ends the previews' fast drawing, the scrolling keys move the strip while
// thumbnails are dragged on it, the digits 1 to 5 jump to their markers during a drag, Escape lets the folder
// time-zone picker clear its city search, and a click or a key other than an arrow ends a keyboard move of the
// selection that has moved. Decided without a display; the application's event filter acts on the answer.
namespace app_events {

enum class Kind { KeyPress, KeyRelease, MousePress, Other };

struct Input {
    Kind kind = Kind::Other;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    // A press (left or right button) on an arrow button of the previews bar in the main window.
    bool onPreviewsArrow = false;
};

struct State {
    bool isMainWindowKey = false;   // the main window has the keyboard focus
    bool hasTimelineDrag = false;   // a drag on a timeline is under way (thumbnails, rubber band)
    bool hasGridDrag = false;   // thumbnails are dragged from a grid
    // The strip the previews follow moves its selection with the arrow keys and has made a step.
    bool arrowsLiveMoveInProgress = false;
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
    // The keyboard move of the selection ends here (its steps stay as they are); the event then goes on.
    bool endArrowsLiveMove = false;
};

[[nodiscard]] Decision route(const Input& input, const State& state);

}   // namespace app_events
