#pragma once

#include <QtCore/QSize>
#include <QtCore/QSizeF>

#include <cstdint>

// The rules of a Live Photo pair's clip: where it lies in the movie, its size, frame rate and bit rate.
namespace LivePhotoClip {

// A size fitted into a limit (turned upright for an upright size), both sides even; unchanged when it fits.
[[nodiscard]] QSizeF limitSize(QSizeF size, QSizeF limit);

struct ClipRange {
    double start = 0;   // seconds in the source movie
    double duration = 0;   // seconds
};
// The clip around the still: d = livePhotoExportDuration + 1 seconds; 1 s starts 0.6 s before the still, else d / 2
// before; kept inside the movie by shifting it (and cut only when the movie is shorter), in hundredths of a second.
[[nodiscard]] ClipRange clipRange(double stillSeconds, int64_t durationSetting, double movieDuration);
// The output size for livePhotoExportSize (0 the movie's, 1 75 %, 2 50 %, 3 within 1920 x 1080, 4 within 1280 x 720).
[[nodiscard]] QSize clipOutputSize(QSize natural, int64_t sizeSetting);
// Frames per second as a whole number, 30 for a rate that rounds to 0.
[[nodiscard]] int roundedFrameRate(double nominal);
// The frame step: max(1, round(fps / 30)).
[[nodiscard]] int frameStep(int fps);
// The video bit rate: round(max(1, round(fps / 30)) x w x h x f), f by quality class (0: 10, 1: 7.5, 2: 5 Mbit/s at
// 1920 x 1080 and 30 fps).
[[nodiscard]] int64_t clipBitRate(int fps, QSize size, int64_t qualitySetting);
// Whether a frame (counted from 1) is kept when the rate is reduced with the frame step: 1, then every step-th.
[[nodiscard]] bool keepsFrame(int64_t counter, int step, bool reduce);

}   // namespace LivePhotoClip
