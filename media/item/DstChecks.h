#pragma once

#include <cstdint>

// Kinds of the daylight-saving special case of the embedded-zone checks, which then answer a difference of 0.
enum class DstSpecialCase : uint8_t {
    None,
    RepeatedTime,   // the two instants share their wall-clock time in the zone
    NotReproduced,   // the stamp's local time does not come back in the zone
};

// Date-kind bits (MySinglePic::DateKind) of the stored stamps that do not come back in the zone, and of the dates
// that are the later instant of a repeated local time.
struct DstCheck {
    uint64_t divergence = 0;
    uint64_t ambiguity = 0;
    bool operator==(const DstCheck&) const = default;
};
