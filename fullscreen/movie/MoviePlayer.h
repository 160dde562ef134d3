#pragma once

#include "platform/MediaTime.h"

#include <QtGui/QImage>

// The movie player of the full-screen preview as the rest of the preview sees it. The preview shows movies through
// an implementation of this interface; without one (or with one that is not activated) every movie is shown as a
// still. Main thread only.
class MoviePlayer {
public:
    virtual ~MoviePlayer() = default;

    // A player and its picture exist (activation stage 2 and above).
    [[nodiscard]] virtual bool isActivated() const = 0;
    // ... and the first frame is ready.
    [[nodiscard]] virtual bool isActivatedAndPlayable() const = 0;
    [[nodiscard]] virtual platform::MediaTime currentTime() const = 0;
    virtual void stop() = 0;
    // Tears the player down; the preview's photo picture takes its place again.
    virtual void removePossiblePlayerLayer() = 0;
    // The exact frame at a time (zero tolerance), with the time it really lies at; a null image without a movie.
    [[nodiscard]] virtual QImage movieImageAtTime(platform::MediaTime time, platform::MediaTime* actualTime) = 0;
};
