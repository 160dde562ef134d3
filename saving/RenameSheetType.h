#pragma once

#include <cstdint>

// What the save and rename sheet was opened for. A sheet that saves even without date changes is kept as the save
// of the same folders once shown (storedType).
enum class RenameSheetType : int32_t {
    None = 0,   // no sheet shown yet
    RenameCurrent = 1,
    RenameAll = 2,
    SaveCurrent = 3,
    SaveAll = 4,
    SaveCurrentEvenWithoutDateChanges = 5,
    SaveAllEvenWithoutDateChanges = 6,
};

namespace renameSheetType {

// A sheet of a save (that may rename afterwards).
[[nodiscard]] constexpr bool isSave(RenameSheetType type) {
    return type == RenameSheetType::SaveCurrent || type == RenameSheetType::SaveAll ||
           type == RenameSheetType::SaveCurrentEvenWithoutDateChanges ||
           type == RenameSheetType::SaveAllEvenWithoutDateChanges;
}
// A sheet of a rename alone.
[[nodiscard]] constexpr bool isRename(RenameSheetType type) {
    return type == RenameSheetType::RenameCurrent || type == RenameSheetType::RenameAll;
}
// The save of the current folder, with or without date changes.
[[nodiscard]] constexpr bool isSaveCurrent(RenameSheetType type) {
    return type == RenameSheetType::SaveCurrent || type == RenameSheetType::SaveCurrentEvenWithoutDateChanges;
}
// The save of every open folder, with or without date changes.
[[nodiscard]] constexpr bool isSaveAll(RenameSheetType type) {
    return type == RenameSheetType::SaveAll || type == RenameSheetType::SaveAllEvenWithoutDateChanges;
}
// The save even of items without date changes.
[[nodiscard]] constexpr bool savesEvenWithoutDateChanges(RenameSheetType type) {
    return type == RenameSheetType::SaveCurrentEvenWithoutDateChanges ||
           type == RenameSheetType::SaveAllEvenWithoutDateChanges;
}
// The type the shown sheet keeps: the saves even without date changes as the plain saves.
[[nodiscard]] constexpr RenameSheetType storedType(RenameSheetType type) {
    if (isSaveCurrent(type)) {
        return RenameSheetType::SaveCurrent;
    }
    if (isSaveAll(type)) {
        return RenameSheetType::SaveAll;
    }
    return type;
}

}   // namespace renameSheetType
