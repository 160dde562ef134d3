#pragma once

#include "platform/MediaTime.h"

#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>
#include <limits>
#include <vector>

// A player of one movie file as the preview's playback drives it: opened asynchronously, seeks with tolerances and a
// completion, single frame steps, a rate (0 pauses), and the end of the movie. The application's player decodes with
// FFmpeg and plays sound through Qt Multimedia; tests use a scripted fake. Every call and callback on the main thread.
class MovieEngine {
public:
    enum class LoadResult { Ready, Failed, NoVideo };
    struct Callbacks {
        // The file was opened and its first picture can be shown (Ready), or it cannot be played.
        std::function<void(LoadResult)> loaded;
        // The movie played to its end (this engine's movie only).
        std::function<void()> playedToEnd;
    };

    virtual ~MovieEngine() = default;

    // Opens a movie (an open one is closed first); `callbacks.loaded` answers later.
    virtual void load(const QString& path, Callbacks callbacks) = 0;
    // Stretches of movie files played one after the other as one movie: `length` seconds of each from `start`.
    struct Stretch {
        QString path;
        double start = 0;
        double length = std::numeric_limits<double>::infinity();
    };
    // Opens the stretches as one movie.
    virtual void loadStretches(const std::vector<Stretch>& stretches, Callbacks callbacks) = 0;
    // Closes the movie: no callback of it arrives afterwards.
    virtual void unload() = 0;
    [[nodiscard]] virtual platform::MediaTime duration() const = 0;
    // The video track's nominal frame rate; 0 when unknown.
    [[nodiscard]] virtual double nominalFrameRate() const = 0;
    [[nodiscard]] virtual platform::MediaTime currentTime() const = 0;
    [[nodiscard]] virtual double rate() const = 0;
    // 0 pauses; any other rate plays at it.
    virtual void setRate(double rate) = 0;
    // Seeks within the tolerances (seconds before and after; 0 exact); `done(finished)` follows, with false for a
    // seek that a later one or a cancellation cut short.
    virtual void seek(platform::MediaTime time, double toleranceBefore, double toleranceAfter,
                      std::function<void(bool finished)> done) = 0;
    virtual void cancelPendingSeeks() = 0;
    // Whether a frame step that way is possible (a movie before its first or after its last frame cannot).
    [[nodiscard]] virtual bool canStep(int direction) const = 0;
    // One frame forwards (1) or backwards (-1) from the shown one; `done` follows when it shows.
    virtual void step(int direction, std::function<void()> done) = 0;
    virtual void setMuted(bool muted) = 0;
    // The exact frame at a time (zero tolerance) and where it really lies; null without a movie.
    [[nodiscard]] virtual QImage frameAt(platform::MediaTime time, platform::MediaTime* actualTime) = 0;
};
