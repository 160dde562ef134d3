#pragma once

// Where the keyboard focus goes in the thumb date view. With full keyboard access (the setting
// "fullKeyboardAccess") Tab and Right go forward through view, picker, OK and Cancel, Back-Tab and Left backwards;
// without it the focus only toggles between the view and its picker, and Space never clicks a button.
namespace tdvkeys {

enum class Focus { View, Picker, Ok, Cancel, Other };

[[nodiscard]] constexpr Focus nextFocus(Focus current, bool forward, bool fullKeyboardAccess) {
    if (!fullKeyboardAccess) {
        return current == Focus::View ? Focus::Picker : Focus::View;
    }
    switch (current) {
    case Focus::View:
        return forward ? Focus::Picker : Focus::Cancel;
    case Focus::Picker:
        return forward ? Focus::Ok : Focus::View;
    case Focus::Ok:
        return forward ? Focus::Cancel : Focus::Picker;
    case Focus::Cancel:
        return forward ? Focus::View : Focus::Ok;
    case Focus::Other:
        break;
    }
    return Focus::View;
}

// Space clicks the focused OK or Cancel button only with full keyboard access and without Alt, Shift or Ctrl.
[[nodiscard]] constexpr bool spaceClicks(Focus current, bool fullKeyboardAccess, bool modifierHeld) {
    return fullKeyboardAccess && !modifierHeld && (current == Focus::Ok || current == Focus::Cancel);
}

}   // namespace tdvkeys
