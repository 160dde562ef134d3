#pragma once

#include <cstdint>

// How the selections of two shown timelines relate ("timelinesSelectionsMode", and its "_mirrored" setting while the
// second timeline mirrors the first; the tags of the menu items choosing it): independent, exclusive (selecting in
// one clears the other) or mirrored (both show the preview origin's selection). With one timeline there is none.
// The number is stored and is the items' tag; it is compared only through the predicates below, and a stored number
// that names no mode reads as independent, the settings' registered value.
enum class SelectionsMode : int64_t {
    None = 0,   // one timeline shown
    Independent = 1,
    Exclusive = 2,
    Mirrored = 3,
};

namespace selectionsMode {

[[nodiscard]] constexpr int64_t number(SelectionsMode m) { return static_cast<int64_t>(m); }
// A stored mode (two timelines shown): 2 and 3 are themselves, any other number is independent.
[[nodiscard]] constexpr SelectionsMode fromNumber(int64_t n) {
    return n == 2 || n == 3 ? static_cast<SelectionsMode>(n) : SelectionsMode::Independent;
}

[[nodiscard]] constexpr bool isIndependent(SelectionsMode m) { return m == SelectionsMode::Independent; }
[[nodiscard]] constexpr bool isExclusive(SelectionsMode m) { return m == SelectionsMode::Exclusive; }
[[nodiscard]] constexpr bool isMirrored(SelectionsMode m) { return m == SelectionsMode::Mirrored; }

}   // namespace selectionsMode
