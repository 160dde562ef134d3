#pragma once

#include <cstdint>

// Where an item's position came from (hasAddedLocation). The number is stored; it is compared only through the
// names and the predicate below.
enum class AddedLocation : int64_t {
    Own = 0,   // the file's own position, or none
    ByUser = 1,   // added or moved by the user
    ByTrack = 2,   // placed by a GPS track (also the group partner of a placed item)
};

namespace addedLocation {

[[nodiscard]] constexpr int64_t number(AddedLocation a) { return static_cast<int64_t>(a); }
[[nodiscard]] constexpr AddedLocation fromNumber(int64_t n) { return static_cast<AddedLocation>(n); }

// The position is not the file's own: the user or a track gave it.
[[nodiscard]] constexpr bool isAdded(AddedLocation a) { return a != AddedLocation::Own; }

}   // namespace addedLocation
