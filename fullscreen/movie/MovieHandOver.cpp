#include "fullscreen/movie/MovieHandOver.h"

namespace MovieHandOver {

bool didPlayEnoughToChangePosition(std::optional<double> activationStart, double now) {
    return !activationStart || now - *activationStart >= 2.0;
}

Outcome settle(const Inputs& in) {
    Outcome out;
    if (in.playedToEnd) {
        out.position = platform::MediaTime::zero();
        out.updateThumb = true;
    } else if (didPlayEnoughToChangePosition(in.activationStart, in.now)) {
        out.position = in.hasChapter ? in.playerTime : in.actualFrameTime;
        out.updateThumb = true;
    } else if (in.activationStart && in.currentTimeCache.isValid()) {
        out.position = in.currentTimeCache;
        out.markCachedLayerTemporary = true;
    }
    return out;
}

}   // namespace MovieHandOver
