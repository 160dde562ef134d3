#pragma once

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/types.h>

#include <future>
#include <map>
#include <vector>

namespace platform {

// Puts what a run wrote on disk before the run reports success: the run names every file it wrote, and at its end
// one syncfs(2) per file system that holds one of them, in place of an fsync per file.
//
// The first file named on a file system also starts a syncfs of it on a thread of its own, while the run goes on:
// what others left waiting to be written there (the disk's backlog, which the last syncfs would otherwise wait for
// in full) goes out meanwhile, and the last one has little more than the run's own writes left to wait for.
class FileSystemSync {
public:
    FileSystemSync() = default;
    ~FileSystemSync();
    FileSystemSync(const FileSystemSync&) = delete;
    FileSystemSync& operator=(const FileSystemSync&) = delete;

    // The file (or, when it is gone, its folder) is on a file system to sync; a path that cannot be reached is
    // forgotten, since nothing was written there.
    void add(const QString& path);
    // One syncfs per file system named since the last call; answers the paths on file systems whose sync failed
    // (empty when every sync succeeded) and starts afresh.
    [[nodiscard]] QStringList syncAll();
    // File systems waiting for their sync.
    [[nodiscard]] size_t fileSystemCount() const { return m_pathsByDevice.size(); }

private:
    // Waits for the syncs started early.
    void joinEarlySyncs();

    std::map<dev_t, QStringList> m_pathsByDevice;
    std::vector<std::future<void>> m_earlySyncs;
    QSet<QString> m_named;   // every path named since the last sync, looked at once
};

}   // namespace platform
