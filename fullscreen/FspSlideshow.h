#pragma once

#include <cstdint>

// The slideshow's rules: the kind a start gives, the slide duration's ladder and the play state saved with the
// working state. Pure.
namespace FspSlideshow {

constexpr int64_t kMinDuration = 1;
constexpr int64_t kMaxDuration = 90;

// The play state saved and restarted: nothing, a slideshow with movies, a stills-only slideshow, the shown movie
// playing by itself, or a stills-only slideshow while the movie plays by itself.
enum PlayState : int64_t {
    kNothing = 0,
    kWithMovies = 1,
    kStillsOnly = 2,
    kMovieAlone = 3,
    kStillsOnlyWithMovieAlone = 4,
};

// The stills-only kind: exactly one of "slideshowPlaybackDefaultType" and Shift (or a restart that stands for Shift).
[[nodiscard]] constexpr bool isStillsOnlyKind(bool playbackDefaultType, bool shiftHeld) {
    return playbackDefaultType != shiftHeld;
}

[[nodiscard]] int64_t clampedDuration(int64_t seconds);
// The duration buttons walk 1, 2, ..., 9, 10, 15, ..., 55, 60, 70, 80, 90; a value off the ladder steps by the rule of
// its band. Up never goes beyond 90, and is possible below 90; down is possible from 2.
[[nodiscard]] constexpr bool canStepDurationUp(int64_t seconds) { return seconds < kMaxDuration; }
[[nodiscard]] constexpr bool canStepDurationDown(int64_t seconds) { return seconds >= 2; }
[[nodiscard]] int64_t durationUp(int64_t seconds);
[[nodiscard]] int64_t durationDown(int64_t seconds);

// The play state of the moment: `moviePlays` also when a paused slideshow stopped the movie.
[[nodiscard]] PlayState playState(bool slideShowActive, bool stillsOnly, bool moviePlays);

}   // namespace FspSlideshow
