#include "media/stills/LivePhotoClip.h"

#include <algorithm>
#include <cmath>

namespace LivePhotoClip {

namespace {

// Rounding halves away from zero, as every rule here rounds.
int64_t roundHalfAway(double value) { return static_cast<int64_t>(std::llround(value)); }

}   // namespace

QSizeF limitSize(QSizeF size, QSizeF limit) {
    if (size.height() > size.width()) {
        limit = limit.transposed();
    }
    if (size.width() <= limit.width() && size.height() <= limit.height()) {
        return size;
    }
    if (size.width() <= 0 || size.height() <= 0) {
        return size;
    }
    const double factor = std::min(limit.width() / size.width(), limit.height() / size.height());
    return {2.0 * static_cast<double>(roundHalfAway(size.width() * factor / 2.0)),
            2.0 * static_cast<double>(roundHalfAway(size.height() * factor / 2.0))};
}

ClipRange clipRange(double stillSeconds, int64_t durationSetting, double movieDuration) {
    const double d = static_cast<double>(std::max<int64_t>(0, durationSetting) + 1);
    double start = d == 1.0 ? stillSeconds - 0.6 : stillSeconds - d / 2.0;
    double duration = d;
    if (movieDuration > 0) {
        duration = std::min(duration, movieDuration);
        start = std::clamp(start, 0.0, movieDuration - duration);
    } else {
        start = std::max(0.0, start);
    }
    // Hundredths of a second, as the clip is cut.
    return {std::round(start * 100.0) / 100.0, std::round(duration * 100.0) / 100.0};
}

QSize clipOutputSize(QSize natural, int64_t sizeSetting) {
    const int w = natural.width();
    const int h = natural.height();
    switch (sizeSetting) {
    case 1:
        return {2 * static_cast<int>(roundHalfAway(0.375 * w)), 2 * static_cast<int>(roundHalfAway(0.375 * h))};
    case 2:
        return {2 * static_cast<int>(roundHalfAway(0.25 * w)), 2 * static_cast<int>(roundHalfAway(0.25 * h))};
    case 3:
        return limitSize(QSizeF(natural), QSizeF(1920, 1080)).toSize();
    case 4:
        return limitSize(QSizeF(natural), QSizeF(1280, 720)).toSize();
    default:
        return natural;
    }
}

int roundedFrameRate(double nominal) {
    const int64_t fps = roundHalfAway(nominal);
    return fps <= 0 ? 30 : static_cast<int>(fps);
}

int frameStep(int fps) { return std::max<int>(1, static_cast<int>(roundHalfAway(fps / 30.0))); }

int64_t clipBitRate(int fps, QSize size, int64_t qualitySetting) {
    constexpr double kPixels1080 = 1920.0 * 1080.0;
    double perPixel = 10'000'000.0 / kPixels1080;
    if (qualitySetting == 1) {
        perPixel = 7'500'000.0 / kPixels1080;
    } else if (qualitySetting == 2) {
        perPixel = 5'000'000.0 / kPixels1080;
    }
    return roundHalfAway(frameStep(fps) * static_cast<double>(size.width()) * size.height() * perPixel);
}

bool keepsFrame(int64_t counter, int step, bool reduce) {
    return !reduce || step < 2 || counter == 1 || counter % step == 0;
}

}   // namespace LivePhotoClip
