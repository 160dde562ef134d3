#pragma once

#include <cstdint>

// Where the map pane shows its preview strip ("locationPreviewState", the tags of its menu items): none, at the top
// left or at the top right of the map. The number is stored and is the items' tag; it is compared only through the
// predicates below, and a stored number that names no place shows the strip at the top left, as the setting's
// registered value does.
enum class MapPreviewState : int64_t {
    None = 0,
    TopLeft = 1,
    TopRight = 2,
};

namespace mapPreviewState {

[[nodiscard]] constexpr int64_t number(MapPreviewState s) { return static_cast<int64_t>(s); }
[[nodiscard]] constexpr MapPreviewState fromNumber(int64_t n) {
    return n == 0 || n == 2 ? static_cast<MapPreviewState>(n) : MapPreviewState::TopLeft;
}

// The strip shows, at either place.
[[nodiscard]] constexpr bool isShown(MapPreviewState s) { return s != MapPreviewState::None; }
[[nodiscard]] constexpr bool isTopLeft(MapPreviewState s) { return s == MapPreviewState::TopLeft; }
[[nodiscard]] constexpr bool isTopRight(MapPreviewState s) { return s == MapPreviewState::TopRight; }

}   // namespace mapPreviewState
