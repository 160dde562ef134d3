#pragma once

// The change being announced, which the views that update in place rather than rebuild (the selection list) read:
// none, a rating change of the affected items, a keyboard move over the affected range of filtered positions, or a
// date drag with the mouse. It lives only while the change is announced and is never stored.
enum class CurrentAction {
    None,
    Rating,
    KeyboardMove,
    DateDrag,
};

namespace currentAction {

// A change the list follows in place (any but none).
[[nodiscard]] constexpr bool isFollowedInPlace(CurrentAction a) { return a != CurrentAction::None; }
[[nodiscard]] constexpr bool isRating(CurrentAction a) { return a == CurrentAction::Rating; }
[[nodiscard]] constexpr bool isKeyboardMove(CurrentAction a) { return a == CurrentAction::KeyboardMove; }
[[nodiscard]] constexpr bool isDateDrag(CurrentAction a) { return a == CurrentAction::DateDrag; }

}   // namespace currentAction
