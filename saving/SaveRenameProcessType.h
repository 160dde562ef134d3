#pragma once

#include <cstdint>

// The four kinds of save and rename run.
enum class SaveRenameProcessType : int32_t {
    Save = 1,
    Rename = 2,
    SaveThenRename = 3,   // save, then rename the same folders
    SaveThenRenameAll = 4,   // save, then rename every open folder
};

namespace saveRenameProcessType {

// The run writes pending changes (every kind but Rename).
[[nodiscard]] constexpr bool saves(SaveRenameProcessType type) { return type != SaveRenameProcessType::Rename; }
// The run renames files (every kind but Save).
[[nodiscard]] constexpr bool renames(SaveRenameProcessType type) { return type != SaveRenameProcessType::Save; }
// The rename part works on every open folder, whatever folder the save was limited to.
[[nodiscard]] constexpr bool renamesEveryFolder(SaveRenameProcessType type) {
    return type == SaveRenameProcessType::SaveThenRenameAll;
}

}   // namespace saveRenameProcessType
