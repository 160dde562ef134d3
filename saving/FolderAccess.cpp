#include "saving/FolderAccess.h"

#include "media/MediaFolder.h"

#include <QtCore/QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FolderAccess::unlock(const MediaFolder& folder) { return isWritableFolder(folder.sfFolderPath()); }

bool FolderAccess::isWritableFolder(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    return ::stat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(encoded.constData(), R_OK | W_OK | X_OK) == 0;
}

bool FolderAccess::canOpenForUpdating(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}
