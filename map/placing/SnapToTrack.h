#pragma once

#include <cstdint>

// How a moved pin snaps to the visible track ("snapToTrackType", the tags of the menu items choosing it): not at all,
// to the nearest track point, or to it with the item taking the point's time. The number is stored and is the items'
// tag; it is compared only through the predicates below, and a stored number that names none snaps nothing, as the
// setting's registered value does.
enum class SnapToTrack : int64_t {
    None = 0,
    Pin = 1,
    PinAndTime = 2,
};

namespace snapToTrack {

[[nodiscard]] constexpr int64_t number(SnapToTrack s) { return static_cast<int64_t>(s); }
[[nodiscard]] constexpr SnapToTrack fromNumber(int64_t n) {
    return n == 1 || n == 2 ? static_cast<SnapToTrack>(n) : SnapToTrack::None;
}

// The pin snaps to the nearest track point.
[[nodiscard]] constexpr bool snaps(SnapToTrack s) { return s != SnapToTrack::None; }
// The item also takes the point's time (for a track with times).
[[nodiscard]] constexpr bool takesTime(SnapToTrack s) { return s == SnapToTrack::PinAndTime; }
// The next of the cycling command: none, the pin, the pin and the time, none again.
[[nodiscard]] constexpr SnapToTrack next(SnapToTrack s) {
    return s == SnapToTrack::None  ? SnapToTrack::Pin
           : s == SnapToTrack::Pin ? SnapToTrack::PinAndTime
                                   : SnapToTrack::None;
}

}   // namespace snapToTrack
