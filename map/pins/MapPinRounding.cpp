#include "map/pins/MapPinRounding.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace mappins {

double roundedToDigits(double degrees, int64_t digits) {
    if (digits < 0 || digits >= 17) {
        return degrees;   // no grid finer than a double holds
    }
    // to_chars writes the exact binary value rounded to nearest, ties to even, with "." in every locale.
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), degrees, std::chars_format::fixed,
                                       static_cast<int>(digits));
    if (written.ec != std::errc()) {
        return degrees;
    }
    double value = degrees;
    std::from_chars(text.data(), written.ptr, value);
    return value;
}

GeoCoordinate roundedPosition(const GeoCoordinate& c, const PinRounding& rounding) {
    return {roundedToDigits(c.latitude, rounding.latitudeDigits),
            roundedToDigits(c.longitude, rounding.longitudeDigits)};
}

bool showsRoundedPosition(uint64_t roundingMode, bool linkedToFolderTracks) {
    if ((roundingMode & 2U) != 0) {
        return false;
    }
    if ((roundingMode & 1U) == 0) {
        return true;
    }
    return !linkedToFolderTracks;
}

}   // namespace mappins
