#pragma once

#include "media/SplitType.h"

#include <QtCore/QString>
#include <Qt>

#include <cstdint>

// Where an input event of the main window goes, by the logical window it presents: the timelines, the grid, the map
// beside the grid, and the full-screen preview. A pure decision over the event and the window's state; the
// application's event filter acts on it. The selection list decides its own events: its table opens the row's menu on
// a context click or a click under the live preview, and turns a Shift wheel under the live preview into a plain one;
// the router only passes them on.
namespace event_routing {

enum class Mode : uint8_t { Main, Grid, Map, FullScreenPreview };

enum class Type : uint8_t {
    LeftMouseDown,
    LeftMouseUp,
    RightMouseDown,
    MouseMoved,
    KeyDown,
    KeyUp,
    FlagsChanged,
    ApplicationDefined,
    ScrollWheel,
    OtherMouseDown,
    OtherMouseUp,
    Magnify,
    SmartMagnify,
    Other,
};

struct Event {
    Type type = Type::Other;
    int key = 0;   // Qt::Key of a key event
    QString text;   // its characters (empty for a dead key or a bare modifier)
    Qt::KeyboardModifiers modifiers;   // Ctrl stands where the design has Command, Meta for its Control key
    bool capsLock = false;
    bool isRepeat = false;
    int clickCount = 1;
    bool preciseDeltas = true;   // a trackpad's pixel deltas; false for a classic wheel's notches
};

struct ModeState {
    Mode mode = Mode::Main;
    // The window's entry.
    bool focusIsText = false;   // a text field or text view has the keyboard focus
    bool isFSPFront = false;
    bool isFspOrVqsFspInFront = false;
    bool isVqsFspModeFront = false;
    bool dimmingOverlayShown = false;
    SplitType splitType = SplitType::None;   // the grid's split with a guest
    bool insideGuestContent = false;   // the event lies in the map guest's content
    bool hitIsUnfocusedView = false;   // a timeline or grid view is under the pointer without the focus
    bool isAppBlocked = false;
    // The full-screen preview.
    bool sidebarTempVisible = false;
    bool loupeOpen = false;
    bool infoLayerVisible = false;
    bool infoTextScrolls = false;   // the information text is taller than its scroll view
    bool openCloseAnimRunning = false;
    bool clickObscuredByUI = false;
    bool firstClickInFsp = false;
    bool firstClickOnLoupe = false;
    bool isRepeatAllowed = false;
    bool mainMoviePlaying = false;
    bool randomMode2 = false;
    bool indieWithModifiers = false;
    bool slideShowActive = false;
};

enum class Action : uint8_t {
    Dispatch,   // the window's own handling
    Drop,
    HandleSpace,
    PreventDeselectAroundDispatch,   // the click that focuses a view keeps its selection
    // The grid's full-screen mode: the information layer while "i" is held.
    GridShowInfo,
    GridHideInfo,
    // The full-screen preview.
    FspMouseMoved,
    FspMouseDeltaed,
    WindowScrollWheel,
    FspContextMenu,
    FspFirstClick,
    FspCloseLoupeOrAll,
    FspCloseLoupeOrAllAfterLoupe,
    FspSmartMagnify,
    FspPrevPosition,
    FspNextPosition,
    FspJumpBackwards,
    FspJumpForwards,
    FspPrevThumb,
    FspNextThumb,
    FspDurationUp,
    FspDurationDown,
    FspRateUp,
    FspRateDown,
    FspPrevThumbDisablingRandom,
    FspNextThumbDisablingRandom,
    FspSetSlideDuration,
    FspPlayMovieFromStart,
    FspToggleSlideshow,
    FspShowInfo,
    FspHideInfo,
    // The map beside the grid.
    MapRecordModifiers,
    MapClick,
};

struct Decision {
    Action action = Action::Dispatch;
    int value = 0;   // the jump type (1, 2), the slide duration in seconds, or 1 for the space key from the front
    [[nodiscard]] bool operator==(const Decision&) const = default;
};

[[nodiscard]] Decision route(const Event& event, const ModeState& state);

// A Qt key event as the router sees it: a bare modifier key is a flags change, not a key-down or key-up, and a key
// without text (Home, Delete, F1 ...) gets a stand-in character; only a dead key or an unknown key stays empty.
// A key that only changes the modifiers (Shift, Control, Meta, Alt, Caps Lock, Super, Hyper).
[[nodiscard]] bool isModifierKey(int key);
[[nodiscard]] Event keyEvent(bool press, int key, const QString& text, Qt::KeyboardModifiers modifiers, bool isRepeat);

// The full-screen preview's key table alone, walked row by row (exposed for the benchmark beside a chain of ifs).
[[nodiscard]] Decision fspKeyDown(const Event& event, const ModeState& state);

}   // namespace event_routing
