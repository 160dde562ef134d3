#pragma once

#include <cstdint>

// Whether an item's file still is as it was read (fileUnchangedState). The number is stored; it is compared only
// through the predicates below.
enum class FileState : int64_t {
    Unchanged = 0,
    Missing = 1,
    CannotOpen = 2,
    SizeOrFileDatesChanged = 3,
    ContentChanged = 4,   // a recorded byte, an XMP date record or a sidecar
    Outdated = 5,   // older state version, or a re-import would add values
};

namespace fileState {

[[nodiscard]] constexpr int64_t number(FileState s) { return static_cast<int64_t>(s); }
[[nodiscard]] constexpr FileState fromNumber(int64_t n) { return static_cast<FileState>(n); }

// The file changed on disk since it was read: it could not be opened, or its size, dates or content changed.
[[nodiscard]] constexpr bool isChangedOnDisk(FileState s) {
    return s == FileState::CannotOpen || s == FileState::SizeOrFileDatesChanged || s == FileState::ContentChanged;
}
// The file is missing or changed on disk: the item no longer describes it.
[[nodiscard]] constexpr bool isMissingOrChanged(FileState s) { return s == FileState::Missing || isChangedOnDisk(s); }

}   // namespace fileState
