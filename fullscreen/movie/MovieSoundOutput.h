#pragma once

#include <QtCore/QByteArray>

// The sound device a playing movie writes to: 16-bit stereo samples at 48 kHz. The application's output is Qt
// Multimedia's, in a library of its own that the first movie with sound loads (shell/fullscreen/MovieSoundLibrary),
// so a start without movies does not load the sound libraries. Main thread only.
class MovieSoundOutput {
public:
    virtual ~MovieSoundOutput() = default;
    // Opens the default device; false when there is none (the movie then plays silently on a steady clock).
    virtual bool start() = 0;
    // Stops at once; what was written and not played goes.
    virtual void stop() = 0;
    // Queues samples behind those written before.
    virtual void write(const QByteArray& samples) = 0;
    // Seconds of sound the device has played since `start`.
    [[nodiscard]] virtual double playedSeconds() const = 0;
    // Seconds written and not yet played.
    [[nodiscard]] virtual double queuedSeconds() const = 0;
    // Moves the queued samples to the device; called often while playing.
    virtual void feed() = 0;
};

// The library's one entry point: a new output, owned by the caller.
using MakeMovieSoundOutputFunction = MovieSoundOutput* (*)();
inline constexpr const char* kMakeMovieSoundOutputSymbol = "horavaneMakeMovieSoundOutput";
