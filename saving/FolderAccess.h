#pragma once

#include <QtCore/QString>

class ActionErrors;
class MediaFolder;

// The access a file operation needs to a folder before it changes anything there (the "security scope" of a
// sandboxed system): the folder exists and this user may list it and add and remove entries in it. A folder that
// cannot be written is refused before the first file is touched, so its items get a clear error instead of a
// failure per file.
//
// On Linux the scope is opened by finding the folder's own directory (the one its reference names: path, device and
// inode, MediaFolder::unlockedSecUrl) and checking that it may be read, listed and written. A refusal is logged
// with its reason (problemText), and the reason goes into the run's errors, whose alert shows it.
class FolderAccess {
public:
    // Why a folder cannot be written into.
    enum class Problem { None, Unreachable, NotAFolder, NotReadable, NotWritable };

    [[nodiscard]] static bool unlock(const MediaFolder& folder, ActionErrors* errors = nullptr);
    [[nodiscard]] static Problem problemOf(const MediaFolder& folder);
    [[nodiscard]] static Problem problemOfPath(const QString& path);
    // The reason in the user's language, naming the folder.
    [[nodiscard]] static QString problemText(Problem problem, const QString& path);
    [[nodiscard]] static bool isWritableFolder(const QString& path);
    // Whether the file exists and can be opened for updating (read and write).
    [[nodiscard]] static bool canOpenForUpdating(const QString& path);
};
