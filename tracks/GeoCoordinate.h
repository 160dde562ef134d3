#pragma once

#include <cmath>

// A position in degrees. The invalid coordinate (latitude and longitude -180) stands where a track does not cover a
// time, as the platform's invalid coordinate did.
struct GeoCoordinate {
    double latitude = 0.0;
    double longitude = 0.0;

    static constexpr GeoCoordinate invalid() { return {-180.0, -180.0}; }
    // Finite, latitude within ±90 and longitude within ±180.
    [[nodiscard]] bool isValid() const {
        return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90.0 &&
               std::abs(longitude) <= 180.0;
    }
    bool operator==(const GeoCoordinate&) const = default;
};

// The map region of a track: a centre and the spans in degrees.
struct GeoRegion {
    GeoCoordinate center;
    double latitudeDelta = 0.0;
    double longitudeDelta = 0.0;
};
