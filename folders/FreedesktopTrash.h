#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// Where the desktop's Trash lives for a path, by the freedesktop.org Trash layout: the home
// trash "$XDG_DATA_HOME/Trash" (XDG_DATA_HOME defaulting to ~/.local/share) and, on the path's volume,
// "$topdir/.Trash/$uid" (only when "$topdir/.Trash" is a real directory with the sticky bit) and
// "$topdir/.Trash-$uid".
class FreedesktopTrash {
public:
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
};
