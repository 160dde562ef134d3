#pragma once

#include "map/MapGeometry.h"

#include <cstdint>
#include <limits>

// Where a pin stands when its file can store its location only with a few digits after the point (a movie's
// location text): on the grid of that precision.
namespace mappins {

// The digits after the point the file stores for latitude and longitude; the largest value: no rounding.
struct PinRounding {
    static constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
    int64_t latitudeDigits = kNone;
    int64_t longitudeDigits = kNone;
    [[nodiscard]] bool isRelevant() const { return latitudeDigits != kNone; }
};

// A degree value written with a number of digits after the point and read back: the exact binary value rounded
// half to even (0.125 with 2 digits is 0.12, 0.375 is 0.38), whatever the locale's decimal separator.
double roundedToDigits(double degrees, int64_t digits);
// The coordinate on the grid of the rounding (latitude to its digits, longitude to its own).
GeoCoordinate roundedPosition(const GeoCoordinate& c, const PinRounding& rounding);

// Which pins show rounded positions (the bits of the map's rounding mode): bit 2 none; else bit 1 only those of items
// not linked to folder tracks; else all.
bool showsRoundedPosition(uint64_t roundingMode, bool linkedToFolderTracks);

}   // namespace mappins
