#pragma once

#include "platform/MediaTime.h"

#include <optional>

// Where a movie the preview leaves stands afterwards, and whether its thumbnail is rebuilt. Pure.
namespace MovieHandOver {

// A movie counts as watched once it has been shown for 2.0 seconds (always, outside a slideshow of movies, where
// no activation start is recorded).
[[nodiscard]] bool didPlayEnoughToChangePosition(std::optional<double> activationStart, double now);

struct Inputs {
    bool playedToEnd = false;
    bool hasChapter = false;
    platform::MediaTime playerTime = platform::MediaTime::zero();
    platform::MediaTime actualFrameTime = platform::MediaTime::zero();   // where the grabbed frame really lies
    std::optional<double> activationStart;   // seconds, while a slideshow of movies runs
    double now = 0.0;
    platform::MediaTime currentTimeCache = platform::MediaTime::invalid();   // the position when the movie was shown
};

struct Outcome {
    std::optional<platform::MediaTime> position;   // the movie's new position, none to keep it
    bool updateThumb = false;   // the thumbnail shows the grabbed frame
    bool markCachedLayerTemporary = false;   // the cached picture is only a stand-in
};

// The hand-over of a playable movie: played to its end goes back to zero; watched long enough takes the player's
// time (with a chapter) or the grabbed frame's time; shown too briefly keeps the position it was shown with.
[[nodiscard]] Outcome settle(const Inputs& in);

}   // namespace MovieHandOver
