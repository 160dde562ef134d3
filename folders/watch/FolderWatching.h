#pragma once

#include "platform/Date.h"

#include <cstdint>
#include <vector>

class MySingleFolder;

// The watcher of the open folders' directories as the open-folders collection needs it. The folder watcher
// (FolderWatchController) implements it; the brackets of the application's own writes are shared by every
// watcher (defined in FolderWatching.cpp).
class FolderWatching {
public:
    virtual ~FolderWatching() = default;

    // Starts watching an opened folder's directory; the descriptor of the watch, or -1 when it is not watched.
    virtual int32_t watchDirectory(MySingleFolder& folder) = 0;
    // Ends the watch of a folder that closes; it is called only while the folder has a watch (descriptor >= 0).
    virtual void stopWatching(MySingleFolder& folder) = 0;
    // The folder is gone: it and its items are marked missing and the views follow.
    virtual void processDeletionOfFolder(MySingleFolder& folder) = 0;
    // The folder is found again under another path: its name follows, and its items are verified anew.
    virtual void processRenamingOfFolder(MySingleFolder& folder) = 0;
    virtual void forceRevalidateFolder(MySingleFolder& folder) = 0;

    // --- The application's own writes (main thread). Between the two calls a folder's changes are not taken for
    // another program's; the closing call stamps the folder (ownChangeStamp). Brackets are counted
    // (FolderWriteBrackets), so that a writer inside another writer's bracket closes only its own.
    virtual void willModifyFolders(const std::vector<MySingleFolder*>& folders);
    virtual void didModifyFolders(const std::vector<MySingleFolder*>& folders);
    // The extra-verified forms: the opening one does nothing for a folder already waiting to be verified (the
    // outside change seen before is still checked), the closing one only closes a bracket that is open.
    virtual void willModifyFolderExtraVerified(MySingleFolder& folder);
    virtual void didModifyFolderExtraVerified(MySingleFolder& folder);

    // The stamp of an own write: now becomes the folder's lastLocalChange and the lastCheckedAt of every item and
    // partner, and the folder remembers its directory's modification date.
    static void ownChangeStamp(MySingleFolder& folder, platform::Date now);
};
