#include "fullscreen/movie/MovieRules.h"

#include "fullscreen/FspTexts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace MovieRules {

namespace {

constexpr std::array<double, 8> kSpeedSteps{0.1, 0.5, 1, 2, 5, 10, 30, 60};

}   // namespace

std::optional<double> jumpAmount(double duration) {
    if (duration < 3) {
        return std::nullopt;
    }
    if (duration < 10) {
        return 1.0;
    }
    if (duration < 30) {
        return 2.0;
    }
    return duration < 120 ? 5.0 : 10.0;
}

JumpTarget jumpTarget(platform::MediaTime base, double amount, bool forwards, double movDuration,
                      platform::MediaTime assetDuration) {
    JumpTarget target;
    target.tolerance = amount < 2.0 ? 0.0 : kInfiniteTolerance;
    // The amount as a time of timescale 1, added in the base's timescale.
    const int32_t scale = base.isValid() && base.timeScale > 0 ? base.timeScale : 600;
    const int64_t delta = static_cast<int64_t>(amount) * scale;
    const int64_t value = base.isValid() ? base.value : 0;
    if (forwards) {
        const platform::MediaTime sum{value + delta, scale, platform::MediaTime::kValid, 0};
        if (sum.seconds() > movDuration) {
            target.time = assetDuration;
            target.tolerance = 0.0;
        } else {
            target.time = sum;
        }
    } else if (base.seconds() <= amount) {
        target.time = platform::MediaTime::zero();
    } else {
        target.time = {value - delta, scale, platform::MediaTime::kValid, 0};
    }
    return target;
}

platform::MediaTime scrubTarget(double value, int32_t timeScale) {
    const int32_t scale = timeScale > 0 ? timeScale : 600;
    return {static_cast<int64_t>(std::trunc(static_cast<double>(scale) * value)), scale, platform::MediaTime::kValid,
            0};
}

int pendingStepDirection(double addition) {
    if (addition > 0 && addition < 1) {
        return 1;
    }
    if (addition < 0 && addition > -1) {
        return -1;
    }
    return 0;
}

double scrollDivisor(double duration) {
    const double d = std::trunc(duration);
    if (d < 60) {
        return 30;
    }
    if (d < 120) {
        return 20;
    }
    if (d < 600) {
        return 10;
    }
    return d < 1800 ? 5 : 1;
}

double scrolledValue(double value, double maximum, double duration, double deltaX, double deltaY, bool precise) {
    const double divisor = scrollDivisor(duration);
    double moved = 0;
    if (precise) {
        moved = std::fabs(static_cast<float>(deltaX)) > std::fabs(static_cast<float>(deltaY)) ? deltaX : -deltaY;
    } else {
        moved = -deltaY;
    }
    return std::clamp(value + moved / divisor, 0.0, std::max(0.0, maximum));
}

std::optional<double> fasterRate(double rate) {
    for (const double step : kSpeedSteps) {
        if (step > rate) {
            return step;
        }
    }
    return std::nullopt;
}

std::optional<double> slowerRate(double rate) {
    for (auto it = kSpeedSteps.rbegin(); it != kSpeedSteps.rend(); ++it) {
        if (*it < rate) {
            return *it;
        }
    }
    return std::nullopt;
}

QString rateText(double rate) {
    if (rate < 0.4) {
        return QStringLiteral("0.1x");
    }
    if (rate < 1) {
        return QStringLiteral("0.5x");
    }
    return QStringLiteral("%1x").arg(static_cast<int>(rate));
}

TimeTexts timeTexts(double seconds, double duration) {
    const double rounded = std::round(seconds);
    return {FspTexts::stringFromQTTimeInterval(rounded),
            QStringLiteral("-") + FspTexts::stringFromQTTimeInterval(std::max(0.0, duration - rounded))};
}

double scrubbingTolerance(bool optionHeld) { return optionHeld ? 0.5 : kInfiniteTolerance; }

}   // namespace MovieRules
