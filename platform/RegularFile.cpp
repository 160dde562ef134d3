#include "platform/RegularFile.h"
#include "platform/FileNames.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString kindText(mode_t mode) {
    if (S_ISDIR(mode)) {
        return QStringLiteral("is a folder, not a file");
    }
    if (S_ISFIFO(mode)) {
        return QStringLiteral("is a FIFO, not a file");
    }
    if (S_ISSOCK(mode)) {
        return QStringLiteral("is a socket, not a file");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QStringLiteral("is a device, not a file");
    }
    if (S_ISLNK(mode)) {
        return QStringLiteral("is a symbolic link, not a file");
    }
    return QStringLiteral("is not a regular file");
}

QString errnoText(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("does not exist");
    case ENOTDIR:
        return QStringLiteral("does not exist (a part of its path is not a folder)");
    case EACCES:
    case EPERM:
        return QStringLiteral("cannot be read: permission denied");
    default:
        return QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString withPath(const QString& path, const QString& what) { return path + QLatin1Char(' ') + what; }

// Why the open failed, from its errno; a link refused by O_NOFOLLOW is named as such.
QString openFailure(const QByteArray& native, int error, FollowLink follow) {
    struct stat st {};
    if (error == ELOOP && follow == FollowLink::No && ::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        return kindText(st.st_mode);
    }
    return errnoText(error);
}

}   // namespace

Result<OpenedFile, QString> openRegularFile(const QString& path, FollowLink follow) {
    const QByteArray native = platform::encodeFileName(path);
    // O_NONBLOCK: the open of a FIFO would otherwise wait for a writer; a regular file ignores it.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (follow == FollowLink::No ? O_NOFOLLOW : 0);
    const int fd = ::open(native.constData(), flags);
    if (fd < 0) {
        return withPath(path, openFailure(native, errno, follow));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return withPath(path, errnoText(error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return withPath(path, kindText(st.st_mode));
    }
    // Reads of a regular file never wait anyway; the flag is dropped so that they are plain reads.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return OpenedFile{fd, int64_t(st.st_size)};
}

QString describeUnreadableFile(const QString& path, FollowLink follow) {
    auto opened = openRegularFile(path, follow);
    if (!opened) {
        return opened.error().mid(path.size() + 1);
    }
    ::close(opened->fd);
    return {};
}

Result<Bytes, QString> readRegularFile(const QString& path, int64_t maxBytes, FollowLink follow) {
    auto opened = openRegularFile(path, follow);
    if (!opened) {
        return opened.error();
    }
    const int fd = opened->fd;
    if (opened->size > maxBytes) {
        ::close(fd);
        return withPath(path, QStringLiteral("holds %1 bytes, more than it may (%2)").arg(opened->size).arg(maxBytes));
    }
    Bytes bytes;
    bytes.resize(qsizetype(opened->size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return withPath(path, errnoText(error));
        }
        if (got == 0) {
            break;   // it became shorter meanwhile: what is there
        }
        done += got;
    }
    // A file that grew meanwhile is read up to the size it had: never more than was checked.
    ::close(fd);
    bytes.truncate(done);
    return bytes;
}

}   // namespace platform
