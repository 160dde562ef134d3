#pragma once

#include <QtCore/QString>

class MediaFolder;

// The access a file operation needs to a folder before it changes anything there (the "security scope" of a
// sandboxed system): the folder exists and this user may list it and add and remove entries in it. A folder that
// cannot be written is refused before the first file is touched, so its items get a clear error instead of a
// failure per file.
class FolderAccess {
public:
    [[nodiscard]] static bool unlock(const MediaFolder& folder);
    [[nodiscard]] static bool isWritableFolder(const QString& path);
    // Whether the file exists and can be opened for updating (read and write).
    [[nodiscard]] static bool canOpenForUpdating(const QString& path);
};
