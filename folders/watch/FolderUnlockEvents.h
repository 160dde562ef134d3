#pragma once

#include <QtCore/QString>

#include <optional>

class MySingleFolder;

// What becomes of a folder whose access failed for the first time, or worked again after a failure
// (MySingleFolder::unlockedSecUrl), and whether another directory found at a lost folder's path may take its place.
// A folder record reaches them through the hub it was made with (AppHub::folderUnlockEvents): in the application the
// folder watcher answers them. The events come on the main thread, in a later pass than the opening that caused
// them; the grant is asked on the opening's thread.
class FolderUnlockEvents {
public:
    virtual ~FolderUnlockEvents() = default;
    // The folder cannot be reached any more (it is marked disconnected already).
    virtual void handleFirstUnlockError(MySingleFolder& folder) = 0;
    // The folder is reachable again at the path (it is marked connected already).
    virtual void repairUnlockError(MySingleFolder& folder, const QString& path) = 0;
    // The folder the user granted that covers the path, when it can be reached.
    [[nodiscard]] virtual std::optional<QString> grantedFolderCovering(const QString& path) const = 0;
};
