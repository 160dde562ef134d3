#include "platform/FileMoves.h"
#include "platform/FileNames.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::FileMoves {
namespace {

// One copy call moves at most this much; the kernel may move less.
constexpr size_t kCopyChunk = 8 * 1024 * 1024;
constexpr size_t kReadBuffer = 256 * 1024;

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool isValid() const { return m_fd >= 0; }
    bool reset() {
        const bool ok = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

QByteArray encoded(const QString& path) { return platform::encodeFileName(path); }

// errno of a refused hard link that means "this file system (or this pair of folders) takes no hard links".
bool linksRefused(int error) {
    return error == EPERM || error == EXDEV || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

MoveStatus statusOfLinkError(int error, const QByteArray& from) {
    if (error == EEXIST) {
        return MoveStatus::TargetExists;
    }
    struct stat info {};
    if (error == ENOENT && ::lstat(from.constData(), &info) != 0) {
        return MoveStatus::SourceMissing;
    }
    return MoveStatus::Failed;
}

MoveStatus linkThenUnlink(const QByteArray& from, const QByteArray& to) {
    if (::link(from.constData(), to.constData()) != 0) {
        return statusOfLinkError(errno, from);
    }
    if (::unlink(from.constData()) != 0) {
        ::unlink(to.constData());   // the file keeps its old name alone
        return MoveStatus::Failed;
    }
    return MoveStatus::Moved;
}

bool copyContents(int in, int out) {
    bool useCopyRange = true;
    for (;;) {
        if (useCopyRange) {
            const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, kCopyChunk, 0);
            if (copied > 0) {
                continue;
            }
            if (copied == 0) {
                return true;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
                return false;
            }
            useCopyRange = false;   // an older kernel or a pair of file systems it cannot copy between
        }
        char buffer[kReadBuffer];
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(out, buffer + written, static_cast<size_t>(got - written));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            written += put;
        }
    }
}

MoveStatus copyThenRemove(const QString& fromPath, const QString& toPath) {
    const QByteArray from = encoded(fromPath);
    const QByteArray to = encoded(toPath);
    struct stat info {};
    if (::lstat(from.constData(), &info) != 0) {
        return MoveStatus::SourceMissing;
    }
    if (!S_ISREG(info.st_mode)) {
        return MoveStatus::Failed;   // only regular files are copied between file systems
    }
    Descriptor in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
    if (!in.isValid()) {
        return MoveStatus::Failed;
    }
    const mode_t mode = info.st_mode & 07777;
    Descriptor out(::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!out.isValid()) {
        return errno == EEXIST ? MoveStatus::TargetExists : MoveStatus::Failed;
    }
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    const bool copied = copyContents(in.get(), out.get()) && ::fchmod(out.get(), mode) == 0 &&
                        ::futimens(out.get(), times) == 0 && ::fsync(out.get()) == 0;
    if (!out.reset() || !copied) {
        ::unlink(to.constData());
        return MoveStatus::Failed;
    }
    syncDirectory(QFileInfo(toPath).absolutePath());
    if (::unlink(from.constData()) != 0) {
        ::unlink(to.constData());   // never two copies: the original stays
        return MoveStatus::Failed;
    }
    return MoveStatus::Moved;
}

}   // namespace

MoveStatus renameNoReplace(const QString& fromPath, const QString& toPath) {
    const QByteArray from = encoded(fromPath);
    const QByteArray to = encoded(toPath);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return MoveStatus::Moved;
    }
    switch (errno) {
    case EEXIST:
    case ENOTEMPTY:
        return MoveStatus::TargetExists;
    case EXDEV:
        return MoveStatus::CrossDevice;
    case EINVAL:
    case ENOSYS:
        // The file system does not take the flag: a hard link refuses an existing target just the same.
        return linkThenUnlink(from, to);
    default:
        return statusOfLinkError(errno, from);
    }
}

MoveStatus moveNoReplace(const QString& from, const QString& to) {
    const MoveStatus status = renameNoReplace(from, to);
    return status == MoveStatus::CrossDevice ? copyThenRemove(from, to) : status;
}

std::vector<MoveStatus> moveTogetherNoReplace(const std::vector<std::pair<QString, QString>>& moves) {
    std::vector<MoveStatus> statuses(moves.size(), MoveStatus::Failed);
    std::vector<bool> linked(moves.size(), false);
    const auto undoLinks = [&] {
        for (size_t i = 0; i < moves.size(); ++i) {
            if (linked[i]) {
                ::unlink(encoded(moves[i].second).constData());
                linked[i] = false;
            }
        }
    };
    bool refused = false;
    for (size_t i = 0; i < moves.size(); ++i) {
        const auto& [from, to] = moves[i];
        if (from == to) {
            statuses[i] = MoveStatus::Moved;
            continue;
        }
        const QByteArray source = encoded(from);
        if (::link(source.constData(), encoded(to).constData()) == 0) {
            linked[i] = true;
            continue;
        }
        const int error = errno;
        if (linksRefused(error)) {
            refused = true;
            break;
        }
        statuses[i] = statusOfLinkError(error, source);
        if (i == 0) {
            std::fill(statuses.begin() + 1, statuses.end(), statuses[0]);
            return statuses;
        }
    }
    if (refused) {
        undoLinks();
        for (size_t i = 0; i < moves.size(); ++i) {
            statuses[i] =
                moves[i].first == moves[i].second ? MoveStatus::Moved : moveNoReplace(moves[i].first, moves[i].second);
            if (i == 0 && statuses[0] != MoveStatus::Moved) {
                std::fill(statuses.begin() + 1, statuses.end(), statuses[0]);
                return statuses;
            }
        }
        return statuses;
    }
    // Every new name exists now: the old names go, the medium's first.
    for (size_t i = 0; i < moves.size(); ++i) {
        if (linked[i]) {
            statuses[i] = ::unlink(encoded(moves[i].first).constData()) == 0 ? MoveStatus::Moved : MoveStatus::Failed;
        }
    }
    return statuses;
}

bool syncDirectory(const QString& folderPath) {
    Descriptor folder(::open(encoded(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.isValid() && ::fsync(folder.get()) == 0;
}

bool existsNoFollow(const QString& path) {
    struct stat info {};
    return ::lstat(encoded(path).constData(), &info) == 0;
}

}   // namespace platform::FileMoves
