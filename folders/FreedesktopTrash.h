#pragma once

#include "platform/FileMoves.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// Where the desktop's Trash lives for a path, by the freedesktop.org Trash layout: the home
// trash "$XDG_DATA_HOME/Trash" (XDG_DATA_HOME defaulting to ~/.local/share) and, on the path's volume,
// "$topdir/.Trash/$uid" (only when "$topdir/.Trash" is a real directory with the sticky bit) and
// "$topdir/.Trash-$uid"; and moving files into the Trash and back.
//
// A trashed file lies in "files/" of its trash directory under a name of its own, and "info/<name>.trashinfo"
// records where it came from ("Path", percent-encoded: absolute in the home trash, relative to the volume's top
// directory in a volume's trash) and when ("DeletionDate", local time). Desktop file managers list and restore
// it from there.
class FreedesktopTrash {
public:
    // Where a trashed file went.
    struct Trashed {
        QString filePath;   // in "files/"
        QString infoPath;   // in "info/"
    };

    // The home trash directory (whether or not it exists).
    [[nodiscard]] static QString homeTrashPath();
    // The mount point of the volume that holds the existing path; empty when the path cannot be found.
    [[nodiscard]] static QString topDirectoryOf(const QString& path);
    // The existing trash directories that may hold the path: the home trash and those of its volume.
    [[nodiscard]] static QStringList trashDirectoriesFor(const QString& path);
    [[nodiscard]] static QStringList trashDirectoriesFor(const QString& homeTrash, const QString& topDirectory);
    // True when the existing path lies inside one of the trash directories (symbolic links resolved).
    [[nodiscard]] static bool containsPath(const QString& path);
    [[nodiscard]] static bool isInsideTrash(const QString& path, const QString& homeTrash, const QString& topDirectory);

    // Moves the file or folder into the Trash of its volume (the home trash when it is on the home trash's volume, or
    // when the volume has no usable trash; files are then copied over). The info file is written and flushed before
    // the move and removed again when the move fails; nothing in the Trash is ever replaced. None when the path
    // cannot be trashed.
    [[nodiscard]] static std::optional<Trashed> moveToTrash(const QString& path);
    // The original path an info file records (made absolute for a volume's trash); none for a file that is not a
    // trash info file.
    [[nodiscard]] static std::optional<QString> originalPathFromInfo(const QString& infoPath);
    // Moves the trashed file of the info file back to its original path and removes the info file; an existing file
    // at the original path is never replaced (TargetExists).
    [[nodiscard]] static platform::MoveStatus restore(const QString& infoPath);
};
