#pragma once

#include <cstdint>

class MySingleFolder;

// The watcher of the open folders' directories as the open-folders collection needs it. The folder watcher
// implements it; until it exists the collection uses this neutral one, which watches nothing.
class FolderWatching {
public:
    virtual ~FolderWatching() = default;

    // Starts watching an opened folder's directory; the descriptor of the watch, or -1 when it is not watched.
    virtual int32_t watchDirectory(MySingleFolder& folder) { return -1; }
    // Ends the watch of a folder that closes; it is called only while the folder has a watch (descriptor >= 0).
    virtual void stopWatching(MySingleFolder& folder) {}
    // The folder is gone: it and its items are marked missing and the views follow.
    virtual void processDeletionOfFolder(MySingleFolder& folder) {}
    // The folder is found again under another path: its name follows, and its items are verified anew.
    virtual void processRenamingOfFolder(MySingleFolder& folder) {}
    virtual void forceRevalidateFolder(MySingleFolder& folder) {}
};
