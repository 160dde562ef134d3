#include "shell/window/events/EventRouting.h"

#include <gtest/gtest.h>

using namespace event_routing;

namespace {

Event key(int code, Qt::KeyboardModifiers modifiers = {}, QString text = {}, bool repeat = false, bool caps = false) {
    Event e;
    e.type = Type::KeyDown;
    e.key = code;
    e.modifiers = modifiers;
    e.text = text;
    e.isRepeat = repeat;
    e.capsLock = caps;
    return e;
}

Event of(Type type, int clicks = 1, Qt::KeyboardModifiers modifiers = {}) {
    Event e;
    e.type = type;
    e.clickCount = clicks;
    e.modifiers = modifiers;
    return e;
}

ModeState in(Mode mode) {
    ModeState s;
    s.mode = mode;
    return s;
}

}   // namespace

// The full-screen preview's key table, row by row.
TEST(EventRouting, FullScreenPreviewKeys) {
    const ModeState fsp = in(Mode::FullScreenPreview);
    ModeState random2 = fsp;
    random2.randomMode2 = true;
    ModeState playing = fsp;
    playing.mainMoviePlaying = true;
    ModeState repeats = fsp;
    repeats.isRepeatAllowed = true;
    ModeState animating = fsp;
    animating.openCloseAnimRunning = true;
    const auto d = [](Action a, int v = 0) { return Decision{a, v}; };
    struct Case {
        const char* name;
        Event event;
        ModeState state;
        Decision expected;
    } cases[] = {
        {"Ctrl+left", key(Qt::Key_Left, Qt::ControlModifier), fsp, d(Action::FspPrevPosition)},
        {"Ctrl+right", key(Qt::Key_Right, Qt::ControlModifier), fsp, d(Action::FspNextPosition)},
        {"Ctrl+Alt+right is dropped", key(Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier), fsp, d(Action::Drop)},
        {"Ctrl+Meta+left is dropped", key(Qt::Key_Left, Qt::ControlModifier | Qt::MetaModifier), fsp, d(Action::Drop)},
        {"Alt+left is dropped", key(Qt::Key_Left, Qt::AltModifier), fsp, d(Action::Drop)},
        {"Shift+left jumps back", key(Qt::Key_Left, Qt::ShiftModifier), fsp, d(Action::FspJumpBackwards, 1)},
        {"Shift+right jumps on", key(Qt::Key_Right, Qt::ShiftModifier), fsp, d(Action::FspJumpForwards, 1)},
        {"right", key(Qt::Key_Right), fsp, d(Action::FspNextThumb)},
        {"held right keeps going", key(Qt::Key_Right, {}, {}, true), fsp, d(Action::FspNextThumb)},
        {"Ctrl+up", key(Qt::Key_Up, Qt::ControlModifier), fsp, d(Action::FspDurationUp)},
        {"Ctrl+down", key(Qt::Key_Down, Qt::ControlModifier), fsp, d(Action::FspDurationDown)},
        {"Shift+down", key(Qt::Key_Down, Qt::ShiftModifier), fsp, d(Action::FspJumpForwards, 2)},
        {"Shift+down while the movie plays", key(Qt::Key_Down, Qt::ShiftModifier), playing,
         d(Action::FspNextThumbDisablingRandom)},
        {"Caps Lock+up rates", key(Qt::Key_Up, {}, {}, false, true), fsp, d(Action::FspRateUp)},
        {"Caps Lock+up held rates once", key(Qt::Key_Up, {}, {}, true, true), fsp, d(Action::Drop)},
        {"down", key(Qt::Key_Down), fsp, d(Action::FspNextThumbDisablingRandom)},
        {"down in random mode 2", key(Qt::Key_Down), random2, d(Action::Drop)},
        {"Alt+down in random mode 2", key(Qt::Key_Down, Qt::AltModifier), random2,
         d(Action::FspNextThumbDisablingRandom)},
        {"Alt+Shift+up in random mode 2", key(Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier), random2,
         d(Action::Drop)},
        {"0 is ten seconds", key(Qt::Key_0, {}, QStringLiteral("0")), fsp, d(Action::FspSetSlideDuration, 10)},
        {"5 with Ctrl, repeated", key(Qt::Key_5, Qt::ControlModifier, QStringLiteral("5"), true), fsp,
         d(Action::FspSetSlideDuration, 5)},
        {"a held letter", key(Qt::Key_X, {}, QStringLiteral("x"), true), fsp, d(Action::Drop)},
        {"a held letter where repeats are allowed", key(Qt::Key_X, {}, QStringLiteral("x"), true), repeats,
         d(Action::Dispatch)},
        {"Alt+Return plays from the start", key(Qt::Key_Return, Qt::AltModifier), fsp,
         d(Action::FspPlayMovieFromStart)},
        {"Enter", key(Qt::Key_Enter), fsp, d(Action::FspToggleSlideshow)},
        {"i", key(Qt::Key_I, {}, QStringLiteral("i")), fsp, d(Action::FspShowInfo)},
        {"I with Caps Lock", key(Qt::Key_I, {}, QStringLiteral("I"), false, true), fsp, d(Action::FspShowInfo)},
        {"Shift+I", key(Qt::Key_I, Qt::ShiftModifier, QStringLiteral("I")), fsp, d(Action::Dispatch)},
        {"a dead key", key(Qt::Key_Dead_Acute), fsp, d(Action::Drop)},
        {"right while opening", key(Qt::Key_Right), animating, d(Action::Drop)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(route(c.event, c.state), c.expected) << c.name;
    }
}

// Clicks, wheels and the window's entry rules across the modes.
TEST(EventRouting, ClicksWheelsAndTheEntry) {
    ModeState fsp = in(Mode::FullScreenPreview);
    ModeState passed = fsp;
    passed.firstClickInFsp = true;
    ModeState passedOnLoupe = passed;
    passedOnLoupe.firstClickOnLoupe = true;
    ModeState loupe = fsp;
    loupe.loupeOpen = true;
    ModeState info = fsp;
    info.infoLayerVisible = true;
    info.infoTextScrolls = true;
    ModeState dimmed = in(Mode::Main);
    dimmed.dimmingOverlayShown = true;
    ModeState text = in(Mode::Main);
    text.focusIsText = true;
    ModeState unfocused = in(Mode::Grid);
    unfocused.hitIsUnfocusedView = true;
    ModeState gridFsp = in(Mode::Grid);
    gridFsp.isVqsFspModeFront = true;
    ModeState split = in(Mode::Map);
    split.splitType = SplitType::ListAndMap;
    ModeState splitInGuest = split;
    splitInGuest.insideGuestContent = true;
    ModeState fspFront = fsp;
    fspFront.isFSPFront = true;
    Event keyUpI = key(Qt::Key_I, {}, QStringLiteral("i"));
    keyUpI.type = Type::KeyUp;
    Event repeatedKeyUpI = keyUpI;
    repeatedKeyUpI.isRepeat = true;
    struct Case {
        const char* name;
        Event event;
        ModeState state;
        Action expected;
    } cases[] = {
        {"single click passes on", of(Type::LeftMouseDown, 1), fsp, Action::FspFirstClick},
        {"double click after a passed click closes", of(Type::LeftMouseDown, 2), passed, Action::FspCloseLoupeOrAll},
        {"double click without a passed click", of(Type::LeftMouseDown, 2), fsp, Action::Drop},
        {"double click with the loupe open at the first", of(Type::LeftMouseDown, 2), passedOnLoupe, Action::Drop},
        {"triple click with the loupe open at the first", of(Type::LeftMouseDown, 3), passedOnLoupe,
         Action::FspCloseLoupeOrAllAfterLoupe},
        {"a left mouse-up is never dispatched", of(Type::LeftMouseUp), fsp, Action::Drop},
        {"Meta+click is a context click", of(Type::LeftMouseDown, 1, Qt::MetaModifier), fsp, Action::FspContextMenu},
        {"key-up of i hides the layer", keyUpI, fsp, Action::FspHideInfo},
        {"the key-ups of a held i's repeats keep it", repeatedKeyUpI, fsp, Action::Drop},
        {"wheel scrolls the window", of(Type::ScrollWheel), fsp, Action::WindowScrollWheel},
        {"wheel over a long information text", of(Type::ScrollWheel), info, Action::Dispatch},
        {"wheel with the loupe", of(Type::ScrollWheel), loupe, Action::FspMouseDeltaed},
        {"smart magnify", of(Type::SmartMagnify), fsp, Action::FspSmartMagnify},
        {"smart magnify with Shift", of(Type::SmartMagnify, 1, Qt::ShiftModifier), fsp, Action::Drop},
        {"middle button without the loupe", of(Type::OtherMouseDown), fsp, Action::Drop},
        {"middle button with the loupe", of(Type::OtherMouseDown), loupe, Action::Dispatch},
        {"space", key(Qt::Key_Space, {}, QStringLiteral(" ")), in(Mode::Main), Action::HandleSpace},
        {"Shift+space in the timelines", key(Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" ")), in(Mode::Main),
         Action::Dispatch},
        {"Shift+space in the full-screen preview", key(Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" ")), fspFront,
         Action::HandleSpace},
        {"Ctrl+space", key(Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" ")), fspFront, Action::Dispatch},
        {"space in a text field", key(Qt::Key_Space, {}, QStringLiteral(" ")), text, Action::Dispatch},
        {"typing under the overlay", key(Qt::Key_A, {}, QStringLiteral("a")), dimmed, Action::Drop},
        {"clicking under the overlay", of(Type::LeftMouseDown), dimmed, Action::Dispatch},
        {"a focusing click keeps the selection", of(Type::LeftMouseDown), unfocused,
         Action::PreventDeselectAroundDispatch},
        {"i in the grid's full screen", key(Qt::Key_I, {}, QStringLiteral("i")), gridFsp, Action::GridShowInfo},
        {"a dead key in the grid", key(Qt::Key_Dead_Grave), in(Mode::Grid), Action::Drop},
        {"a click beside the map guest goes to the list's table", of(Type::RightMouseDown), split, Action::Dispatch},
        {"a click in the map guest", of(Type::LeftMouseDown), splitInGuest, Action::MapClick},
        {"a key on the map", key(Qt::Key_A, {}, QStringLiteral("a")), in(Mode::Map), Action::MapRecordModifiers},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(route(c.event, c.state).action, c.expected) << c.name;
    }
}

// Qt's key events as the grid sees them: only a dead key (or an unknown one) is empty and dropped; keys that carry
// no text in Qt (Home, Delete, F2) still reach the grid, and a bare modifier is no key at all.
TEST(EventRouting, QtKeysInTheGrid) {
    const ModeState grid = in(Mode::Grid);
    const struct {
        const char* name;
        int key;
        const char* text;
        Action expected;
    } cases[] = {
        {"a letter", Qt::Key_A, "a", Action::Dispatch},
        {"Home without text", Qt::Key_Home, "", Action::Dispatch},
        {"F2 without text", Qt::Key_F2, "", Action::Dispatch},
        {"Left without text", Qt::Key_Left, "", Action::Dispatch},
        {"a dead acute", Qt::Key_Dead_Acute, "", Action::Drop},
        {"an unknown key", Qt::Key_unknown, "", Action::Drop},
        {"Shift alone", Qt::Key_Shift, "", Action::Dispatch},
    };
    for (const auto& c : cases) {
        for (const bool press : {true, false}) {
            const Event e = keyEvent(press, c.key, QString::fromLatin1(c.text), {}, false);
            EXPECT_EQ(route(e, grid).action, c.expected) << c.name << (press ? " pressed" : " released");
        }
    }
    EXPECT_EQ(keyEvent(true, Qt::Key_Control, {}, Qt::ControlModifier, false).type, Type::FlagsChanged);
}
