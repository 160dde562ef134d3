#pragma once

#include <cstdint>

// How an item stands to its folder's GPX tracks (linkedToFolderTracksType): linked when above Unlinked. It is a
// count rather than a switch: a user's placement of an item without location, or with a track's location, lowers it
// by one and undoing that placement raises it again, so an item can stand below Unlinked. The archive keeps the
// number as it stands.
enum class TrackLink : int64_t {
    Unlinked = 0,
    Linked = 1,
};

namespace trackLink {

[[nodiscard]] constexpr int64_t number(TrackLink l) { return static_cast<int64_t>(l); }
[[nodiscard]] constexpr TrackLink fromNumber(int64_t n) { return static_cast<TrackLink>(n); }

// The tracks place the item.
[[nodiscard]] constexpr bool isLinked(TrackLink l) { return number(l) > 0; }
// Linked, or lowered below Unlinked by a user's placement: either way the tracks' linking does not take the item
// up again, and its track position and icons follow the link.
[[nodiscard]] constexpr bool isHeld(TrackLink l) { return l != TrackLink::Unlinked; }
// One step down (a user's placement) or up (its undo).
[[nodiscard]] constexpr TrackLink lowered(TrackLink l) { return fromNumber(number(l) - 1); }
[[nodiscard]] constexpr TrackLink raised(TrackLink l) { return fromNumber(number(l) + 1); }

}   // namespace trackLink
