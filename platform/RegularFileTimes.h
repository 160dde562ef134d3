#pragma once

#include "platform/FileTimes.h"

#include <cstdint>
#include <optional>

namespace platform {

// The size and dates of the regular file behind an open descriptor, from one status call that also tells its type;
// none for an invalid descriptor, for what is not a regular file (a directory, a FIFO, a device) and for a file that
// cannot be examined.
// Which file it is and its modification time to the nanosecond, from the same call.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t modifiedSeconds = 0;
    uint32_t modifiedNanoseconds = 0;
};

// With `identity`, also those.
std::optional<FileTimes> regularFileTimesOfDescriptor(int descriptor, FileIdentity* identity = nullptr);

}   // namespace platform
