#pragma once

#include <QtCore/QString>

class MySingleFolder;

// What becomes of a folder whose access failed for the first time, or worked again after a failure
// (MySingleFolder::unlockedSecUrl). The folder watcher installs itself; without one only the folder's own flags
// change. All calls on the main thread, in a later pass than the opening that caused them.
class FolderUnlockEvents {
public:
    virtual ~FolderUnlockEvents() = default;
    // The folder cannot be reached any more (it is marked disconnected already).
    virtual void handleFirstUnlockError(MySingleFolder& folder) {}
    // The folder is reachable again at the path (it is marked connected already).
    virtual void repairUnlockError(MySingleFolder& folder, const QString& path) {}

    static void install(FolderUnlockEvents* events);
    [[nodiscard]] static FolderUnlockEvents* installed();
};
