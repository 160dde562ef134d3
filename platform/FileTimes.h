#pragma once

#include "platform/Date.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace platform {

// The size and file-system dates of a file as the kernel reports them (statx), with nanoseconds. Linux
// knows a birth time only where the file system records it and the kernel passes it on; elsewhere the
// creation date is unknown (none), never guessed from another date.
struct FileTimes {
    uint64_t size = 0;
    Date modification;
    OptionalDate creation;

    // The file at the path (symbolic links followed); none when it cannot be examined.
    static std::optional<FileTimes> atPath(const QString& path);
    // The file behind an open descriptor; none for an invalid descriptor.
    static std::optional<FileTimes> ofDescriptor(int descriptor);

    // Sets the modification time of the file at the path (symbolic links followed) with nanoseconds, leaving its
    // access time; false when it cannot be set or the date lies outside what the kernel takes. Linux has no call that
    // sets a birth time: whoever needs the creation date afterwards reads it back with atPath().
    static bool setModificationTime(const QString& path, Date date);
};

}   // namespace platform
