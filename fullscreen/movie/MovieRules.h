#pragma once

#include "platform/MediaTime.h"

#include <QtCore/QString>

#include <limits>
#include <optional>

// The arithmetic of movie playback in the full-screen preview, without a player: jump amounts and targets, the
// scrubber's seek target, scrolling over a movie, playback speeds and the time texts. Pure.
namespace MovieRules {

inline constexpr double kInfiniteTolerance = std::numeric_limits<double>::infinity();

// A jump (type 1) or a frame step (type 2), forwards or backwards.
enum class JumpType { Jump = 1, Step = 2 };

// How far a jump moves in a movie of `duration` seconds; none when the movie is so short that a jump becomes a
// frame step (below 3 s). A step counts 1.0 s where a time is needed (its fallback seek).
[[nodiscard]] std::optional<double> jumpAmount(double duration);

struct JumpTarget {
    platform::MediaTime time;
    double tolerance = kInfiniteTolerance;   // seconds, on both sides
};

// Where a jump of `amount` seconds from `base` lands: forwards past the duration it lands on the asset's end with
// zero tolerance; backwards at most to 0. The tolerance is zero for amounts below 2 s (and for steps' fallback).
[[nodiscard]] JumpTarget jumpTarget(platform::MediaTime base, double amount, bool forwards, double movDuration,
                                    platform::MediaTime assetDuration);

// The scrubber's value (plus a pending offset) as a time in the asset's timescale, truncated.
[[nodiscard]] platform::MediaTime scrubTarget(double value, int32_t timeScale);

// A pending offset strictly between -1 and 1 (not 0) is one frame step in its direction, else 0.
[[nodiscard]] int pendingStepDirection(double addition);

// Scrolling over a movie: the divisor the scroll's points are divided by, from the duration in whole seconds.
[[nodiscard]] double scrollDivisor(double duration);
// The scrubber's new value: a trackpad's larger delta (x, or the negated y), a wheel's negated y, divided by the
// divisor and clamped to 0 ... maximum.
[[nodiscard]] double scrolledValue(double value, double maximum, double duration, double deltaX, double deltaY,
                                   bool precise);

// The speed steps; the next one above or below a rate, none at either end.
[[nodiscard]] std::optional<double> fasterRate(double rate);
[[nodiscard]] std::optional<double> slowerRate(double rate);
// "0.1x", "0.5x" or "%ix".
[[nodiscard]] QString rateText(double rate);

// The elapsed and remaining texts of a time in a movie of `duration` seconds; the remaining time never below 0.
struct TimeTexts {
    QString elapsed;
    QString remaining;
};
[[nodiscard]] TimeTexts timeTexts(double seconds, double duration);

// The seek tolerance of a scrub: 0.5 s while Option is held, else unlimited.
[[nodiscard]] double scrubbingTolerance(bool optionHeld);

}   // namespace MovieRules
