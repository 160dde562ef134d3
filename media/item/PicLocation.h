#pragma once

#include <limits>
#include <optional>

// The values of a media item's location: a position, its parts as a source gave them, and the position with the new
// accuracy that came with it.
namespace picLocation {

// The new accuracy when none was given.
inline constexpr double kNoAccuracy = std::numeric_limits<double>::max();
// Both parts of the position before an unsaved change of an item that had no location then.
inline constexpr double kNoLocationBeforeChange = 9223372036854775807.0;

// A position in decimal degrees, north and east positive.
struct Coordinate {
    double latitude = 0.0;
    double longitude = 0.0;
    bool operator==(const Coordinate&) const = default;
};

// A position's parts as they were set together; a part is missing where its source lacked it.
struct Parts {
    std::optional<double> latitude;
    std::optional<double> longitude;
    [[nodiscard]] std::optional<Coordinate> coordinate() const {
        return latitude && longitude ? std::optional(Coordinate{*latitude, *longitude}) : std::nullopt;
    }
    bool operator==(const Parts&) const = default;
};

// An item's location: its position and the new accuracy in metres (kNoAccuracy while none was given; a new accuracy
// alone is a change of its own, which the save writes).
struct Location {
    Parts position;
    double newHAccuracy = kNoAccuracy;
    bool operator==(const Location&) const = default;
};

}   // namespace picLocation
