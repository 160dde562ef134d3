#pragma once

#include "platform/EnumBits.h"

#include <cstdint>

// Kinds of the daylight-saving special case of the embedded-zone checks, which then answer a difference of 0.
enum class DstSpecialCase : uint8_t {
    None,
    RepeatedTime,   // the two instants share their wall-clock time in the zone
    NotReproduced,   // the stamp's local time does not come back in the zone
};

// The date kinds whose stamps the daylight-saving checks test (dstDivergenceState, dstAmbiguityAtImportState and
// dstAmbiguityAtExportState hold them as bits; the numbers are the archive's).
enum class DateKind : uint64_t {
    Original = 1,
    Digitized = 2,
    Modify = 4,
};
using DateKinds = EnumBits<DateKind>;
[[nodiscard]] constexpr DateKinds operator|(DateKind a, DateKind b) { return DateKinds(a) | b; }

// The date kinds of the stored stamps that do not come back in the zone, and of the dates that are the later instant
// of a repeated local time.
struct DstCheck {
    DateKinds divergence;
    DateKinds ambiguity;
    bool operator==(const DstCheck&) const = default;
};
