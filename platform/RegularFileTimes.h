#pragma once

#include "platform/FileTimes.h"

#include <cstdint>
#include <optional>

namespace platform {

// The size and dates of the regular file behind an open descriptor, from one status call that also tells its type;
// none for an invalid descriptor, for what is not a regular file (a directory, a FIFO, a device) and for a file that
// cannot be examined.
// With `device` and `inode`, also the file's identity from that same call.
std::optional<FileTimes> regularFileTimesOfDescriptor(int descriptor, uint64_t* device = nullptr,
                                                      uint64_t* inode = nullptr);

} // namespace platform
