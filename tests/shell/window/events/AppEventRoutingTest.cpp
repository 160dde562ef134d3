#include "shell/window/events/AppEventRouting.h"

#include <gtest/gtest.h>

namespace app_event_routing_test {

using app_events::Decision;
using app_events::Input;
using app_events::Kind;
using app_events::route;
using app_events::State;

TEST(AppEventRouting, KeysBeforeTheirWidget) {
    struct Case {
        const char* name;
        Input input;
        State state;
        Decision expected;
    } cases[] = {
        {"Ctrl+Right released in the main window",
         {Kind::KeyRelease, Qt::Key_Right, Qt::ControlModifier},
         {true, false},
         {true, 0, false, false}},
        {"Ctrl+Left released elsewhere", {Kind::KeyRelease, Qt::Key_Left, Qt::ControlModifier}, {false, false}, {}},
        {"Right released without Ctrl", {Kind::KeyRelease, Qt::Key_Right, {}}, {true, false}, {}},
        {"Home during a drag", {Kind::KeyPress, Qt::Key_Home, {}}, {true, true}, {false, 1, false, true}},
        {"End during a drag", {Kind::KeyPress, Qt::Key_End, {}}, {true, true}, {false, 2, false, true}},
        {"Page Up during a drag", {Kind::KeyPress, Qt::Key_PageUp, {}}, {true, true}, {false, 3, false, true}},
        {"Alt+Page Down during a drag",
         {Kind::KeyPress, Qt::Key_PageDown, Qt::AltModifier},
         {true, true},
         {false, 6, false, true}},
        {"Alt+Page Up during a drag",
         {Kind::KeyPress, Qt::Key_PageUp, Qt::AltModifier},
         {true, true},
         {false, 5, false, true}},
        {"Home without a drag goes to its widget", {Kind::KeyPress, Qt::Key_Home, {}}, {true, false}, {}},
        {"a letter during a drag", {Kind::KeyPress, Qt::Key_A, {}}, {true, true}, {}},
        {"Escape", {Kind::KeyPress, Qt::Key_Escape, {}}, {true, false}, {false, 0, true, false}},
        {"Escape during a drag is the drag's", {Kind::KeyPress, Qt::Key_Escape, {}}, {true, true}, {}},
        {"a click", {Kind::MousePress, 0, {}}, {true, true}, {}},
        {"2 during a strip drag jumps to marker 2",
         {Kind::KeyPress, Qt::Key_2, {}},
         {true, true, false},
         {false, 0, false, true, 2}},
        {"5 during a grid drag",
         {Kind::KeyPress, Qt::Key_5, Qt::ShiftModifier},
         {true, false, true},
         {false, 0, false, true, 5}},
        {"Ctrl+1 during a drag is a shortcut",
         {Kind::KeyPress, Qt::Key_1, Qt::ControlModifier},
         {true, true, false},
         {}},
        {"6 during a drag", {Kind::KeyPress, Qt::Key_6, {}}, {true, true, false}, {}},
        {"0 during a drag", {Kind::KeyPress, Qt::Key_0, {}}, {true, false, true}, {}},
        {"3 without a drag goes to its widget", {Kind::KeyPress, Qt::Key_3, {}}, {true, false, false}, {}},
        {"Home during a grid drag only", {Kind::KeyPress, Qt::Key_Home, {}}, {true, false, true}, {}},
    };
    for (const Case& c : cases) {
        const Decision d = route(c.input, c.state);
        EXPECT_EQ(d.endFastRedraw, c.expected.endFastRedraw) << c.name;
        EXPECT_EQ(d.timelineDragKey, c.expected.timelineDragKey) << c.name;
        EXPECT_EQ(d.escapeDown, c.expected.escapeDown) << c.name;
        EXPECT_EQ(d.markerJump, c.expected.markerJump) << c.name;
        EXPECT_EQ(d.consume, c.expected.consume) << c.name;
    }
}

// A keyboard move of the selection that has made a step ends with a click, but one on the previews bar's arrows,
// and with a key other than an arrow; the modifier keys that hold it do not end it, and an armed move without a step
// is left alone. The event always goes on to its widget.
TEST(AppEventRouting, AClickOrAKeyButAnArrowEndsAKeyboardMove) {
    State moving;
    moving.arrowsLiveMoveInProgress = true;
    const Qt::KeyboardModifiers held = Qt::MetaModifier | Qt::AltModifier;
    struct Case {
        const char* name;
        Input input;
        State state;
        bool ends;
    } cases[] = {
        {"a click", {Kind::MousePress, 0, held}, moving, true},
        {"a click on a previews arrow", {Kind::MousePress, 0, held, true}, moving, false},
        {"a letter", {Kind::KeyPress, Qt::Key_Z, held}, moving, true},
        {"a letter's release", {Kind::KeyRelease, Qt::Key_Z, held}, moving, true},
        {"Return", {Kind::KeyPress, Qt::Key_Return, {}}, moving, true},
        {"Right", {Kind::KeyPress, Qt::Key_Right, held}, moving, false},
        {"Left released", {Kind::KeyRelease, Qt::Key_Left, held}, moving, false},
        {"Up", {Kind::KeyPress, Qt::Key_Up, held}, moving, false},
        {"Down", {Kind::KeyPress, Qt::Key_Down, held}, moving, false},
        {"Shift pressed", {Kind::KeyPress, Qt::Key_Shift, held}, moving, false},
        {"Meta pressed", {Kind::KeyPress, Qt::Key_Meta, Qt::AltModifier}, moving, false},
        {"a click without a move", {Kind::MousePress, 0, {}}, State{}, false},
        {"a letter without a move", {Kind::KeyPress, Qt::Key_Z, {}}, State{}, false},
    };
    for (const Case& c : cases) {
        const Decision d = route(c.input, c.state);
        EXPECT_EQ(d.endArrowsLiveMove, c.ends) << c.name;
        EXPECT_FALSE(d.consume) << c.name;
    }
}

}   // namespace app_event_routing_test
