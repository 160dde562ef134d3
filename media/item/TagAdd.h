#pragma once

#include "platform/EnumBits.h"

#include <cstdint>

// The EXIF date-time tags ExifTool is to add to a file, each with its offset time (tagAddType holds them as bits; the
// numbers are the archive's).
enum class TagAdd : uint64_t {
    DateTimeOriginal = 1,
    CreateDate = 2,
    ModifyDate = 4,
};
using TagAdds = EnumBits<TagAdd>;
[[nodiscard]] constexpr TagAdds operator|(TagAdd a, TagAdd b) { return TagAdds(a) | b; }
