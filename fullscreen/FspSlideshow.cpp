#include "fullscreen/FspSlideshow.h"

#include <algorithm>

namespace FspSlideshow {

int64_t clampedDuration(int64_t seconds) { return std::clamp(seconds, kMinDuration, kMaxDuration); }

int64_t durationUp(int64_t seconds) {
    if (!canStepDurationUp(seconds)) {
        return seconds;
    }
    const int64_t step = seconds < 10 ? 1 : (seconds < 60 ? 5 : 10);
    return std::min(seconds + step, kMaxDuration);
}

int64_t durationDown(int64_t seconds) {
    if (!canStepDurationDown(seconds)) {
        return seconds;
    }
    const int64_t step = seconds <= 10 ? 1 : (seconds < 70 ? 5 : 10);
    return std::max(seconds - step, kMinDuration);
}

PlayState playState(bool slideShowActive, bool stillsOnly, bool moviePlays) {
    if (moviePlays) {
        return !slideShowActive ? kMovieAlone : (stillsOnly ? kStillsOnlyWithMovieAlone : kWithMovies);
    }
    return !slideShowActive ? kNothing : (stillsOnly ? kStillsOnly : kWithMovies);
}

}   // namespace FspSlideshow
