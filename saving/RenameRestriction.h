#pragma once

#include <cstdint>

// What a rename is restricted to (restrictRenameType): nothing, or the selection of the first or the second
// timeline. The number goes into the window data of a working state; it is compared only through the predicates
// below, and a number that names no restriction restricts nothing.
enum class RenameRestriction : int32_t {
    None = 0,
    FirstTimelineSelection = 1,
    SecondTimelineSelection = 2,
};

namespace renameRestriction {

[[nodiscard]] constexpr int64_t number(RenameRestriction r) { return static_cast<int64_t>(r); }
[[nodiscard]] constexpr RenameRestriction fromNumber(int64_t n) {
    return n == 1 || n == 2 ? static_cast<RenameRestriction>(n) : RenameRestriction::None;
}

// The rename takes a timeline's selection only.
[[nodiscard]] constexpr bool isTimelineSelection(RenameRestriction r) {
    return r == RenameRestriction::FirstTimelineSelection || r == RenameRestriction::SecondTimelineSelection;
}
// The timeline whose selection is taken (1 or 2); 0 without a restriction.
[[nodiscard]] constexpr int timeline(RenameRestriction r) { return isTimelineSelection(r) ? int(number(r)) : 0; }

}   // namespace renameRestriction
