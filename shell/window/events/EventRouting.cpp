#include "shell/window/events/EventRouting.h"

namespace event_routing {

namespace {

// Ctrl stands where the design has Command, Alt for Option, Meta for its Control key.
bool command(const Event& e) { return e.modifiers.testFlag(Qt::ControlModifier); }
bool option(const Event& e) { return e.modifiers.testFlag(Qt::AltModifier); }
bool shift(const Event& e) { return e.modifiers.testFlag(Qt::ShiftModifier); }
bool control(const Event& e) { return e.modifiers.testFlag(Qt::MetaModifier); }

// Of Command, Option and Shift exactly the one given (Alt for Option ...).
bool exactly(const Event& e, Qt::KeyboardModifier only) {
    const Qt::KeyboardModifiers held = e.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    return held == Qt::KeyboardModifiers(only);
}

bool isLeftRight(int key) { return key == Qt::Key_Left || key == Qt::Key_Right; }
bool isUpDown(int key) { return key == Qt::Key_Up || key == Qt::Key_Down; }
bool isReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
bool isDigit(int key) { return key >= Qt::Key_0 && key <= Qt::Key_9; }

// A key event without characters (a dead key); arrows and Return carry theirs as keys.
bool isEmptyKey(const Event& e) {
    return e.text.isEmpty() && !isLeftRight(e.key) && !isUpDown(e.key) && !isReturn(e.key);
}

bool isInfoKey(const Event& e) { return e.text == QLatin1String("i") || (e.text == QLatin1String("I") && e.capsLock); }

bool isContextClick(const Event& e) {
    return e.type == Type::RightMouseDown || (e.type == Type::LeftMouseDown && control(e));
}

// --- The full-screen preview's keys: the first row whose keys and condition match decides. -----------------------

enum class Keys : uint8_t { LeftRight, UpDown, Digit, ReturnEnter, Info, Any };

struct KeyRow {
    Keys keys;
    bool (*when)(const Event&, const ModeState&);
    Action first;   // left or up (or the only action)
    Action second;   // right or down
    int value;
};

constexpr KeyRow kFspKeys[] = {
    {Keys::LeftRight, [](const Event& e, const ModeState&) { return command(e) && !option(e) && !control(e); },
     Action::FspPrevPosition, Action::FspNextPosition, 0},
    {Keys::LeftRight, [](const Event& e, const ModeState&) { return option(e) || command(e); }, Action::Drop,
     Action::Drop, 0},
    {Keys::LeftRight, [](const Event& e, const ModeState&) { return shift(e); }, Action::FspJumpBackwards,
     Action::FspJumpForwards, 1},
    {Keys::LeftRight, [](const Event&, const ModeState&) { return true; }, Action::FspPrevThumb, Action::FspNextThumb,
     0},
    {Keys::UpDown, [](const Event& e, const ModeState&) { return exactly(e, Qt::ControlModifier); },
     Action::FspDurationUp, Action::FspDurationDown, 0},
    {Keys::UpDown,
     [](const Event& e, const ModeState& s) { return exactly(e, Qt::ShiftModifier) && !s.mainMoviePlaying; },
     Action::FspJumpBackwards, Action::FspJumpForwards, 2},
    // Caps Lock alone rates, once for a held key.
    {Keys::UpDown,
     [](const Event& e, const ModeState&) { return e.capsLock && exactly(e, Qt::NoModifier) && !e.isRepeat; },
     Action::FspRateUp, Action::FspRateDown, 0},
    {Keys::UpDown, [](const Event& e, const ModeState&) { return e.capsLock && exactly(e, Qt::NoModifier); },
     Action::Drop, Action::Drop, 0},
    // In random mode 2 only Option leaves the random order.
    {Keys::UpDown, [](const Event& e, const ModeState& s) { return s.randomMode2 && !exactly(e, Qt::AltModifier); },
     Action::Drop, Action::Drop, 0},
    {Keys::UpDown, [](const Event&, const ModeState&) { return true; }, Action::FspPrevThumbDisablingRandom,
     Action::FspNextThumbDisablingRandom, 0},
    {Keys::Digit, [](const Event&, const ModeState&) { return true; }, Action::FspSetSlideDuration,
     Action::FspSetSlideDuration, 0},
    {Keys::Any, [](const Event& e, const ModeState& s) { return e.isRepeat && !s.isRepeatAllowed; }, Action::Drop,
     Action::Drop, 0},
    {Keys::ReturnEnter,
     [](const Event& e, const ModeState& s) { return option(e) && !s.indieWithModifiers && !s.slideShowActive; },
     Action::FspPlayMovieFromStart, Action::FspPlayMovieFromStart, 0},
    {Keys::ReturnEnter, [](const Event&, const ModeState&) { return true; }, Action::FspToggleSlideshow,
     Action::FspToggleSlideshow, 0},
    {Keys::Info, [](const Event&, const ModeState&) { return true; }, Action::FspShowInfo, Action::FspShowInfo, 0},
    {Keys::Any, [](const Event&, const ModeState&) { return true; }, Action::Dispatch, Action::Dispatch, 0},
};

bool keysMatch(Keys keys, const Event& e) {
    switch (keys) {
    case Keys::LeftRight:
        return isLeftRight(e.key);
    case Keys::UpDown:
        return isUpDown(e.key);
    case Keys::Digit:
        return isDigit(e.key);
    case Keys::ReturnEnter:
        return isReturn(e.key);
    case Keys::Info:
        return isInfoKey(e);
    case Keys::Any:
        return true;
    }
    return false;
}

// --- The mode routers. -------------------------------------------------------------------------------------------

Decision main(const Event& e, const ModeState& s) {
    if (e.type == Type::LeftMouseDown && s.hitIsUnfocusedView) {
        return {Action::PreventDeselectAroundDispatch};
    }
    return {};
}

Decision grid(const Event& e, const ModeState& s) {
    if (e.type == Type::KeyDown || e.type == Type::KeyUp) {
        if (isEmptyKey(e)) {
            return {Action::Drop};
        }
        if (s.isVqsFspModeFront) {
            // The layer shows while the key is held; a repeat only keeps the key's state. Value 1: show or hide it.
            if (e.type == Type::KeyDown && isInfoKey(e)) {
                return {Action::GridShowInfo, e.isRepeat ? 0 : 1};
            }
            if (e.type == Type::KeyUp && e.key == Qt::Key_I) {
                return {Action::GridHideInfo, e.isRepeat ? 0 : 1};
            }
        }
        return {};
    }
    return main(e, s);
}

Decision map(const Event& e, const ModeState& s) {
    if (s.isAppBlocked) {
        return {};
    }
    switch (e.type) {
    case Type::KeyDown:
    case Type::KeyUp:
    case Type::FlagsChanged:
        return {Action::MapRecordModifiers};
    case Type::LeftMouseDown:
    case Type::RightMouseDown:
        return {Action::MapClick};
    default:
        return {};
    }
}

Decision fullScreenPreview(const Event& e, const ModeState& s) {
    if (s.sidebarTempVisible) {
        return {};
    }
    if (e.type == Type::MouseMoved) {
        return {Action::FspMouseMoved};
    }
    if (s.loupeOpen && (e.type == Type::ScrollWheel || e.type == Type::Magnify)) {
        return {Action::FspMouseDeltaed};
    }
    if (e.type == Type::ScrollWheel) {
        return {s.infoLayerVisible && s.infoTextScrolls ? Action::Dispatch : Action::WindowScrollWheel};
    }
    if (e.type == Type::KeyDown) {
        return fspKeyDown(e, s);
    }
    if (isContextClick(e)) {
        return {Action::FspContextMenu};
    }
    if (s.openCloseAnimRunning) {
        return {Action::Drop};
    }
    switch (e.type) {
    // The layer shows while "i" is held: the releases of the key's repeats keep it.
    case Type::KeyUp:
        return {e.key == Qt::Key_I && !e.isRepeat ? Action::FspHideInfo : Action::Drop};
    case Type::LeftMouseDown:
        if (s.clickObscuredByUI) {
            return {};
        }
        // A double click closes the preview (or its loupe) when the first click was passed on with the loupe closed;
        // with the loupe open at the first click only a triple click does.
        switch (e.clickCount) {
        case 1:
            return {Action::FspFirstClick};
        case 2:
            return {s.firstClickInFsp && !s.firstClickOnLoupe ? Action::FspCloseLoupeOrAll : Action::Drop};
        case 3:
            return {s.firstClickInFsp && s.firstClickOnLoupe ? Action::FspCloseLoupeOrAllAfterLoupe : Action::Drop};
        default:
            return {Action::Drop};
        }
    case Type::SmartMagnify:
        return {shift(e) || e.capsLock ? Action::Drop : Action::FspSmartMagnify};
    case Type::ApplicationDefined:
        return {};
    case Type::OtherMouseDown:
    case Type::OtherMouseUp:
        return {s.loupeOpen ? Action::Dispatch : Action::Drop};
    default:
        return {Action::Drop};
    }
}

}   // namespace

Decision fspKeyDown(const Event& e, const ModeState& s) {
    if (isEmptyKey(e) || s.openCloseAnimRunning) {
        return {Action::Drop};
    }
    for (const KeyRow& row : kFspKeys) {
        if (keysMatch(row.keys, e) && row.when(e, s)) {
            const bool second = e.key == Qt::Key_Right || e.key == Qt::Key_Down;
            Decision d{second ? row.second : row.first, row.value};
            if (d.action == Action::FspSetSlideDuration) {
                d.value = e.key == Qt::Key_0 ? 10 : e.key - Qt::Key_0;
            }
            return d;
        }
    }
    return {};
}

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

Event keyEvent(bool press, int key, const QString& text, Qt::KeyboardModifiers modifiers, bool isRepeat) {
    Event e;
    e.key = key;
    e.modifiers = modifiers;
    e.isRepeat = isRepeat;
    if (isModifierKey(key)) {
        e.type = Type::FlagsChanged;
        return e;
    }
    e.type = press ? Type::KeyDown : Type::KeyUp;
    const bool dead = key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
    e.text = text;
    if (text.isEmpty() && !dead && key != 0 && key != Qt::Key_unknown) {
        e.text = QString(QChar(0xF8FF));   // a private-use stand-in, as function keys carry on other systems
    }
    return e;
}

Decision route(const Event& e, const ModeState& s) {
    // The space key opens and closes the previews, unless a text has the focus or Ctrl or Meta is held; Shift+space
    // is the previews' only in the full-screen preview.
    if (e.type == Type::KeyDown && e.key == Qt::Key_Space && !s.focusIsText && !command(e) && !control(e) &&
        (!shift(e) || s.isFSPFront)) {
        // With Alt the preview starts from the front.
        return {Action::HandleSpace, option(e) ? 1 : 0};
    }
    // Under the dimming overlay typing does nothing; clicks and scrolling reach the overlay, which keeps them.
    if (s.dimmingOverlayShown) {
        return {e.type == Type::KeyDown ? Action::Drop : Action::Dispatch};
    }
    // Clicks beside the map guest of a split grid go to the grid, or to the list's table in the grid-and-list split.
    if (s.splitType != SplitType::None && (e.type == Type::LeftMouseDown || e.type == Type::RightMouseDown) &&
        !s.isFspOrVqsFspInFront && !s.insideGuestContent) {
        return s.splitType == SplitType::ListAndMap ? Decision{} : grid(e, s);
    }
    switch (s.mode) {
    case Mode::Main:
        return main(e, s);
    case Mode::Grid:
        return grid(e, s);
    case Mode::Map:
        return map(e, s);
    case Mode::FullScreenPreview:
        return fullScreenPreview(e, s);
    }
    return {};
}

}   // namespace event_routing
