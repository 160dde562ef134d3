#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

// What became of one move.
enum class MoveStatus : uint8_t {
    Moved,   // the file is at the target and no longer at the source
    TargetExists,   // something is at the target; it was left as it is
    SourceMissing,   // nothing is at the source
    CrossDevice,   // the target lies on another file system (only where copying is not allowed)
    Failed,   // any other refusal: permissions, a full disk, an input/output error
};

// Renames and moves of files that never replace what is at the target: an existing target is a refusal, checked by
// the kernel in the same step as the move (no test-then-move window in which another file could be lost). Symbolic
// links are moved as links. Safe to call from any thread.
namespace FileMoves {

// One file to a new name on the same file system: renameat2() with RENAME_NOREPLACE; where the file system does not
// take that flag, a hard link to the new name and the removal of the old one.
[[nodiscard]] MoveStatus renameNoReplace(const QString& from, const QString& to);

// The same, and across file systems: a copy into a new file that did not exist before (mode and modification time
// kept), written to disk (fsync) before the original is removed. A failed copy leaves the original and removes the
// partial target.
[[nodiscard]] MoveStatus moveNoReplace(const QString& from, const QString& to);

// Files that belong together (a medium and its companions) moved so that they are never split: every new name is
// first made a hard link to its file, and only when the first file (the medium) has its new name are the old
// names removed. At any moment each file is under its old name, its new name, or both, and the medium's companions
// are with it. Entries whose file is missing or whose target exists are left out and reported; a failure of the
// first entry moves nothing. Where hard links are refused (file systems without them, another file system) each
// file is moved on its own with moveNoReplace(). Answers one status per entry, in order.
[[nodiscard]] std::vector<MoveStatus> moveTogetherNoReplace(const std::vector<std::pair<QString, QString>>& moves);

// Writes the folder's entries to disk (fsync on the directory), so that renames inside it survive a power loss;
// false when the folder cannot be opened or flushed.
bool syncDirectory(const QString& folderPath);

// Whether something (a file, a folder, a dangling link) has this name.
[[nodiscard]] bool existsNoFollow(const QString& path);

}   // namespace FileMoves

}   // namespace platform
