#pragma once

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/types.h>

#include <map>

namespace platform {

// Puts what a run wrote on disk before the run reports success: the run names every file it wrote, and at its end
// one syncfs(2) per file system that holds one of them, in place of an fsync per file.
class FileSystemSync {
public:
    // The file (or, when it is gone, its folder) is on a file system to sync; a path that cannot be reached is
    // forgotten, since nothing was written there.
    void add(const QString& path);
    // One syncfs per file system named since the last call; answers the paths on file systems whose sync failed
    // (empty when every sync succeeded) and starts afresh.
    [[nodiscard]] QStringList syncAll();
    // File systems waiting for their sync.
    [[nodiscard]] size_t fileSystemCount() const { return m_pathsByDevice.size(); }

private:
    std::map<dev_t, QStringList> m_pathsByDevice;
    QSet<QString> m_named;   // every path named since the last sync, looked at once
};

}   // namespace platform
