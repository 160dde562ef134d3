#pragma once

#include "platform/MediaTime.h"

#include <QtCore/QRectF>

#include <cstdint>
#include <optional>
#include <vector>

// When and how fast a Live Photo's movie plays in the full-screen preview, without a player: the start of the short
// preview on arrival, the boundary one frame before the still, the preview's rate, the duration of the zoom that
// ends the compensation, and the pieces a chain of overlapping Live Photos is joined from. Pure.
namespace LivePhotoTiming {

struct StartInputs {
    platform::MediaTime stillMoment = platform::MediaTime::invalid();   // the still's moment in the movie
    bool swipeIn = false;   // the preview slides in with the step
    bool longerAllowed = false;   // a slideshow runs, or the full-length preview is asked for
    int durationAndSpeedType = 1;   // "livePhotoPreviewDurationAndSpeedType"
    // Seconds from the previous overlapping Live Photo's still to this one's, when that one was shown just before.
    std::optional<double> gapToShownPrevious;
};

// Where the preview starts: the still moment minus the lead-in (0.5 s, 0.6 s with a swipe-in; 1 s or 50 s for the
// longer types while allowed), the lead-in cut to the gap to the previous overlapping Live Photo and to the still
// moment. The invalid time when the still moment is zero or unknown (no preview).
[[nodiscard]] platform::MediaTime previewStartTime(const StartInputs& in);

// Where the preview stops: one frame (of the nominal frame rate rounded to a whole number, timescale 100) before the
// still moment when the moment lies beyond one frame; the still moment without a frame rate.
[[nodiscard]] platform::MediaTime boundaryTime(platform::MediaTime stillMoment, double nominalFrameRate);

// The preview's rate: 1.0 after a swipe-in whose stretch lasts 0.61 s or less; otherwise 1.25, or in a slideshow
// 1.0 for the even types 0, 2 and 4.
[[nodiscard]] double previewRate(bool swipeIn, double stretchSeconds, bool slideshow, int durationAndSpeedType);

// How long the compensation takes to open again after a preview: 3.0 s; in a slideshow of less than 4 s a slide,
// 0.25 s below 2 s and a second less than the slide otherwise.
[[nodiscard]] double compensationEndDuration(bool slideshowActive, double slideDuration);

// How the still of a Live Photo whose movie is framed differently shows while its preview is due: the frame it takes
// and the part of the picture shown over it. Types 1 and 2: its own frame, the middle of the picture enlarged to
// 110 % (cut at the frame); 3 and more: the frame inset by round(0.05 * size) on every side (halves away from zero),
// the picture cropped by as much. Type 0: as it is.
struct Compensation {
    QRectF frame;
    QRectF contentsRect{0.0, 0.0, 1.0, 1.0};
};
[[nodiscard]] Compensation compensation(int64_t type, const QRectF& frame);

// One Live Photo of a chain of overlapping ones, in order from the shown one.
struct ChainItem {
    double movieStart = 0;   // the instant its movie starts, seconds
    double movieDuration = 0;   // seconds
    bool inShownFolder = true;   // it lies in the shown Live Photo's folder
    bool hasMovie = true;   // its dependent is a movie
};
// A piece of the joined movie: from `start` seconds into the item's movie, `length` seconds of it.
struct Segment {
    size_t item = 0;
    double start = 0;
    double length = 0;
};
// The pieces: the first movie whole, each next one from where the joined movie has got to (never before its own
// start), items of other folders or without a movie left out, and an item whose movie the joined one has already
// passed left out as well; the last 1/60 s of the whole is cut.
[[nodiscard]] std::vector<Segment> compositionSegments(const std::vector<ChainItem>& chain);

// a - b in a timescale that holds both exactly where one fits in 32 bits.
[[nodiscard]] platform::MediaTime subtract(platform::MediaTime a, platform::MediaTime b);

}   // namespace LivePhotoTiming
