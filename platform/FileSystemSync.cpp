#include "platform/FileSystemSync.h"
#include "platform/FileNames.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>

Q_LOGGING_CATEGORY(lcFileSystemSync, "horavane.platform.sync")

namespace platform {

namespace {

// A descriptor of the path, or of its folder when it is gone; -1 when neither opens.
int openHandle(const QString& path) {
    int fd = ::open(platform::encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        fd = ::open(platform::encodeFileName(QFileInfo(path).absolutePath()).constData(),
                    O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    }
    return fd;
}

}   // namespace

FileSystemSync::~FileSystemSync() { joinEarlySyncs(); }

void FileSystemSync::joinEarlySyncs() {
    for (std::future<void>& sync : m_earlySyncs) {
        sync.wait();
    }
    m_earlySyncs.clear();
}

void FileSystemSync::add(const QString& path) {
    if (m_named.contains(path)) {
        return;
    }
    m_named.insert(path);
    struct stat status {};
    const QByteArray file = platform::encodeFileName(path);
    if (::stat(file.constData(), &status) != 0 &&
        ::stat(platform::encodeFileName(QFileInfo(path).absolutePath()).constData(), &status) != 0) {
        return;
    }
    QStringList& paths = m_pathsByDevice[status.st_dev];
    if (paths.isEmpty()) {
        // Its result does not matter: the last sync answers for the run's writes.
        if (const int fd = openHandle(path); fd >= 0) {
            m_earlySyncs.push_back(std::async(std::launch::async, [fd] {
                ::syncfs(fd);
                ::close(fd);
            }));
        }
    }
    paths.append(path);
}

QStringList FileSystemSync::syncAll() {
    joinEarlySyncs();
    QStringList failed;
    for (const auto& [device, paths] : m_pathsByDevice) {
        // Any file or folder of the file system serves as its handle.
        int fd = -1;
        for (const QString& path : paths) {
            fd = openHandle(path);
            if (fd >= 0) {
                break;
            }
        }
        const bool synced = fd >= 0 && ::syncfs(fd) == 0;
        if (!synced) {
            qCWarning(lcFileSystemSync) << "file system of" << paths.first() << "not synced:" << std::strerror(errno);
            failed.append(paths);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    m_pathsByDevice.clear();
    m_named.clear();
    return failed;
}

}   // namespace platform
