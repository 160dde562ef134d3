#pragma once

#include <cstdint>
#include <limits>

// Integer and fraction digit counts of a movie's latitude and longitude, to which the map rounds the
// movie's position.
struct QTMovLocDataMeasure2 {
    int64_t int1 = 0;
    int64_t int2 = 0;
    int64_t frac1 = std::numeric_limits<int64_t>::max();   // the largest value: no rounding
    int64_t frac2 = std::numeric_limits<int64_t>::max();
    bool operator==(const QTMovLocDataMeasure2&) const = default;
};
