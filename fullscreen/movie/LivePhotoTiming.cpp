#include "fullscreen/movie/LivePhotoTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace LivePhotoTiming {

namespace {

using platform::MediaTime;

constexpr int32_t kHundredths = 100;
constexpr double kCompositionTrim = 1.0 / 60.0;

MediaTime hundredths(double seconds) {
    return {static_cast<int64_t>(std::llround(seconds * kHundredths)), kHundredths, MediaTime::kValid, 0};
}

bool lessThan(MediaTime a, MediaTime b) { return subtract(a, b).value < 0; }

}   // namespace

MediaTime subtract(MediaTime a, MediaTime b) {
    if (!a.isValid() || !b.isValid() || a.timeScale <= 0 || b.timeScale <= 0) {
        return MediaTime::invalid();
    }
    const int64_t common = std::lcm(static_cast<int64_t>(a.timeScale), static_cast<int64_t>(b.timeScale));
    if (common <= INT32_MAX) {
        const int64_t x = a.value * (common / a.timeScale);
        const int64_t y = b.value * (common / b.timeScale);
        return {x - y, static_cast<int32_t>(common), MediaTime::kValid, 0};
    }
    const int32_t scale = std::max(a.timeScale, b.timeScale);
    return {std::llround((a.seconds() - b.seconds()) * scale), scale, MediaTime::kValid, 0};
}

MediaTime previewStartTime(const StartInputs& in) {
    const MediaTime still = in.stillMoment;
    if (!still.isValid() || still.value == 0) {
        return MediaTime::invalid();
    }
    MediaTime leadIn = hundredths(in.swipeIn ? 0.6 : 0.5);
    if (in.longerAllowed) {
        switch (in.durationAndSpeedType & ~1) {
        case 4:
            leadIn = hundredths(50.0);
            break;
        case 2:
            leadIn = hundredths(1.0);
            break;
        default:
            break;
        }
    }
    if (in.gapToShownPrevious) {
        const double gap = *in.gapToShownPrevious;
        if (still.seconds() > gap && leadIn.seconds() > gap) {
            leadIn = hundredths(gap);
        }
    }
    if (lessThan(still, leadIn)) {
        leadIn = still;
    }
    return subtract(still, leadIn);
}

MediaTime boundaryTime(MediaTime stillMoment, double nominalFrameRate) {
    const double rate = std::round(nominalFrameRate);
    if (rate == 0 || !stillMoment.isValid()) {
        return stillMoment;
    }
    const MediaTime frame = hundredths(1.0 / rate);
    return lessThan(frame, stillMoment) ? subtract(stillMoment, frame) : stillMoment;
}

double previewRate(bool swipeIn, double stretchSeconds, bool slideshow, int durationAndSpeedType) {
    if (swipeIn && stretchSeconds <= 0.61) {
        return 1.0;
    }
    if (slideshow && (durationAndSpeedType == 0 || durationAndSpeedType == 2 || durationAndSpeedType == 4)) {
        return 1.0;
    }
    return 1.25;
}

Compensation compensation(int64_t type, const QRectF& frame) {
    Compensation result{frame};
    if (type <= 0 || frame.isEmpty()) {
        return result;
    }
    if (type <= 2) {
        const double margin = (1.0 - 1.0 / 1.1) / 2.0;
        result.contentsRect = QRectF(margin, margin, 1.0 - 2 * margin, 1.0 - 2 * margin);
        return result;
    }
    const double dx = std::round((frame.width() - 0.9 * frame.width()) * 0.5);
    const double dy = std::round((frame.height() - 0.9 * frame.height()) * 0.5);
    result.frame = frame.adjusted(dx, dy, -dx, -dy);
    result.contentsRect =
        QRectF(dx / frame.width(), dy / frame.height(), 1.0 - 2 * dx / frame.width(), 1.0 - 2 * dy / frame.height());
    return result;
}

double compensationEndDuration(bool slideshowActive, double slideDuration) {
    if (!slideshowActive || slideDuration >= 4) {
        return 3.0;
    }
    return slideDuration < 2 ? 0.25 : slideDuration - 1;
}

std::vector<Segment> compositionSegments(const std::vector<ChainItem>& chain) {
    std::vector<Segment> segments;
    if (chain.empty()) {
        return segments;
    }
    const double t0 = chain.front().movieStart;
    double total = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        const ChainItem& item = chain[i];
        if (!item.inShownFolder || !item.hasMovie) {
            continue;
        }
        const double overlap = i == 0 ? 0.0 : (t0 + total) - item.movieStart;
        const double start = std::max(0.0, overlap);
        // A movie the joined one has passed already would add nothing (or a negative piece).
        if (start >= item.movieDuration) {
            continue;
        }
        segments.push_back({i, start, item.movieDuration - start});
        total += item.movieDuration - start;
    }
    // The last 1/60 s goes, from the last pieces backwards.
    double trim = kCompositionTrim;
    while (trim > 0 && !segments.empty()) {
        Segment& last = segments.back();
        if (last.length > trim) {
            last.length -= trim;
            trim = 0;
        } else {
            trim -= last.length;
            segments.pop_back();
        }
    }
    return segments;
}

}   // namespace LivePhotoTiming
