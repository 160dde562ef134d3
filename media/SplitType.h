#pragma once

#include <cstdint>

// How the grid area is shared between the grid and its guests, the selection list and the map. The number is the
// stored "splitAtQuitType"; it is read and written only there and compared only through the predicates below.
enum class SplitType : int32_t {
    None = 0,   // no guest beside the grid (with two timelines the two grids side by side)
    GridAndList = 1,
    GridAndMap = 3,
    ListAndMap = 5,
};

namespace splitType {

[[nodiscard]] constexpr int64_t number(SplitType s) { return static_cast<int64_t>(s); }
// Whether a stored number names a split type.
[[nodiscard]] constexpr bool isKnownNumber(int64_t n) { return n == 0 || n == 1 || n == 3 || n == 5; }
// A number that names no split type is taken as no split.
[[nodiscard]] constexpr SplitType fromNumber(int64_t n) {
    return isKnownNumber(n) ? static_cast<SplitType>(n) : SplitType::None;
}

// The grid area is split between two panes.
[[nodiscard]] constexpr bool isSplit(SplitType s) { return s != SplitType::None; }
// The split shows a grid beside the list or the map.
[[nodiscard]] constexpr bool showsGrid(SplitType s) {
    return s == SplitType::GridAndList || s == SplitType::GridAndMap;
}
// The split shows the list beside the grid or the map.
[[nodiscard]] constexpr bool showsList(SplitType s) {
    return s == SplitType::GridAndList || s == SplitType::ListAndMap;
}
// The split shows the map beside the grid or the list.
[[nodiscard]] constexpr bool showsMap(SplitType s) { return s == SplitType::GridAndMap || s == SplitType::ListAndMap; }

}   // namespace splitType
