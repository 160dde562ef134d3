#pragma once

#include "platform/EnumBits.h"

#include <cstdint>

// The checks behind an item's major date-difference warning (majorDateDifferenceType holds them as bits; the numbers
// are the archive's).
enum class MajorDateDifference : uint64_t {
    EmbeddedZoneDisagrees = 1,   // an offset or UTC stamp vs the source zone
    GroupMembersApart = 2,   // 301 s or more with one local date source
    GroupDivergence = 4,   // the item and its dependent apart, or RAW+JPEG harmonisation in force
};
using MajorDateDifferences = EnumBits<MajorDateDifference>;
[[nodiscard]] constexpr MajorDateDifferences operator|(MajorDateDifference a, MajorDateDifference b) {
    return MajorDateDifferences(a) | b;
}

namespace majorDateDifference {

// The checks that raise the warning itself; the group divergence only marks the pair.
[[nodiscard]] constexpr bool warns(MajorDateDifferences d) {
    return d.hasAnyOf(MajorDateDifference::EmbeddedZoneDisagrees | MajorDateDifference::GroupMembersApart);
}

}   // namespace majorDateDifference
