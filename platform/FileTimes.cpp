#include "platform/FileTimes.h"
#include "platform/FileNames.h"
#include "platform/RegularFileTimes.h"

#include <QtCore/QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cmath>

namespace platform {
namespace {

constexpr unsigned kWanted = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;

Date dateOf(const struct statx_timestamp& t) {
    return Date::fromSecondsSince1970(static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9);
}

std::optional<FileTimes> fileTimesOf(int directory, const char* path, int flags, bool* isRegularFile = nullptr,
                                     FileIdentity* identity = nullptr) {
    struct statx info {};
    if (statx(directory, path, flags | AT_STATX_SYNC_AS_STAT, kWanted, &info) != 0) {
        return std::nullopt;
    }
    if (isRegularFile) {
        *isRegularFile = (info.stx_mask & STATX_TYPE) != 0 && S_ISREG(info.stx_mode);
    }
    // Device and inode are filled in whatever the mask: the same numbers stat() answers.
    if (identity) {
        identity->device = static_cast<uint64_t>(makedev(info.stx_dev_major, info.stx_dev_minor));
        identity->inode = info.stx_ino;
        identity->modifiedSeconds = info.stx_mtime.tv_sec;
        identity->modifiedNanoseconds = info.stx_mtime.tv_nsec;
    }
    // Size and modification time are basic fields that every file system fills in.
    if ((info.stx_mask & (STATX_SIZE | STATX_MTIME)) != (STATX_SIZE | STATX_MTIME)) {
        return std::nullopt;
    }
    FileTimes times;
    times.size = info.stx_size;
    times.modification = dateOf(info.stx_mtime);
    if ((info.stx_mask & STATX_BTIME) != 0) {
        times.creation = dateOf(info.stx_btime);
    }
    return times;
}

// Dates further out than this many seconds from 1970 (about 31,000 years) are refused before they are converted:
// a double that large no longer holds nanoseconds, and the conversion to time_t must not overflow.
constexpr double kLargestSettableSeconds = 1e12;

}   // namespace

std::optional<FileTimes> FileTimes::atPath(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const QByteArray encoded = platform::encodeFileName(path);
    return fileTimesOf(AT_FDCWD, encoded.constData(), 0);
}

std::optional<FileTimes> FileTimes::ofDescriptor(int descriptor) {
    if (descriptor < 0) {
        return std::nullopt;
    }
    return fileTimesOf(descriptor, "", AT_EMPTY_PATH);
}

std::optional<FileTimes> regularFileTimesOfDescriptor(int descriptor, FileIdentity* identity) {
    bool regular = false;
    std::optional<FileTimes> times =
        descriptor >= 0 ? fileTimesOf(descriptor, "", AT_EMPTY_PATH, &regular, identity) : std::nullopt;
    return regular ? times : std::nullopt;
}

bool FileTimes::setModificationTime(const QString& path, Date date) {
    const double seconds = date.secondsSince1970();
    if (path.isEmpty() || !std::isfinite(seconds) || std::fabs(seconds) > kLargestSettableSeconds) {
        return false;
    }
    const double whole = std::floor(seconds);
    // The fraction rounds to the nearest nanosecond; one that rounds up to a whole second carries over.
    auto nanoseconds = static_cast<long>(std::llround((seconds - whole) * 1e9));
    auto wholeSeconds = static_cast<time_t>(whole);
    if (nanoseconds >= 1000000000L) {
        nanoseconds -= 1000000000L;
        ++wholeSeconds;
    }
    const timespec times[2] = {{0, UTIME_OMIT}, {wholeSeconds, nanoseconds}};
    const QByteArray encoded = platform::encodeFileName(path);
    return utimensat(AT_FDCWD, encoded.constData(), times, 0) == 0;
}

}   // namespace platform
