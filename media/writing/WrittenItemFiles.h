#pragma once

#include "platform/FileSystemSync.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <vector>

class MySinglePic;

// The files a save run wrote into, item by item, put on disk once at the run's end: one syncfs per file system.
// Holds the items without owning them; they must live until sync().
class WrittenItemFiles {
public:
    // The item's media file and XMP sidecar, and its group partner's.
    void add(MySinglePic& pic);
    // Syncs and starts afresh; the items with a file on a file system whose sync failed.
    [[nodiscard]] std::vector<MySinglePic*> sync();

private:
    platform::FileSystemSync m_sync;
    QHash<QString, MySinglePic*> m_items;
};
