#pragma once

#include <cstdint>

// How a folder's dates are changed: the whole folder shifted together, or its media one by one. The number is the
// folder's archived "sfEditMode" and the tag of the edit-mode menu's items; it is read and written only there.
enum class EditMode : int32_t {
    None = 0,   // no folder (the mode of an empty selection)
    Folder = 1,
    SingleItem = 2,
};

namespace editMode {

[[nodiscard]] constexpr int32_t number(EditMode mode) { return static_cast<int32_t>(mode); }
[[nodiscard]] constexpr EditMode fromNumber(int64_t n) { return static_cast<EditMode>(n); }

}   // namespace editMode
