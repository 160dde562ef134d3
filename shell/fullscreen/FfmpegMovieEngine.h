#pragma once

#include "fullscreen/movie/MovieEngine.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <chrono>
#include <deque>
#include <memory>

class MovieSoundOutput;
class SoundTempo;

// The full-screen preview's movie player: a decoding thread (MovieDecoder: exact seeks, frames in order, sound) and,
// on the main thread, the clock that decides which decoded frame shows. While sound plays (0.5x to 2x, its pitch
// kept by SoundTempo away from 1x) its device's progress is the clock; otherwise (other rates, no sound track, no
// device, muted) a steady clock. Decoding that falls behind the clock passes over the frames gone by, and the clock
// ends the movie at its duration should the decoding not get there in time. Seeks are
// exact whatever tolerance is asked (a later seek replaces one not yet started, whose completion reports that it did
// not finish). The picture it shows is `picture()`; `pictureChanged` tells when it changes.
class FfmpegMovieEngine final : public QObject, public MovieEngine {
    Q_OBJECT
public:
    explicit FfmpegMovieEngine(QObject* parent = nullptr);
    ~FfmpegMovieEngine() override;

    // --- MovieEngine.
    void load(const QString& path, Callbacks callbacks) override;
    void loadStretches(const std::vector<Stretch>& stretches, Callbacks callbacks) override;
    void unload() override;
    [[nodiscard]] platform::MediaTime duration() const override { return m_duration; }
    [[nodiscard]] platform::MediaTime currentTime() const override;
    [[nodiscard]] double rate() const override { return m_rate; }
    void setRate(double rate) override;
    void seek(platform::MediaTime time, double toleranceBefore, double toleranceAfter,
              std::function<void(bool finished)> done) override;
    void cancelPendingSeeks() override;
    [[nodiscard]] bool canStep(int direction) const override;
    void step(int direction, std::function<void()> done) override;
    void setMuted(bool muted) override;
    [[nodiscard]] QImage frameAt(platform::MediaTime time, platform::MediaTime* actualTime) override;

    // The frame shown now; null before the first.
    [[nodiscard]] const QImage& picture() const { return m_picture; }
    [[nodiscard]] double nominalFrameRate() const override { return m_frameRate; }
    // Each frame decoded while playing waits this long first: a machine too busy to keep up, for tests.
    void setDecodingSlowdownForTesting(int milliseconds);
    // The time of the frame shown now.
    [[nodiscard]] platform::MediaTime pictureTime() const { return m_pictureTime; }

Q_SIGNALS:
    void pictureChanged();

private:
    struct Worker;
    struct Result;
    void poll();
    void handle(Result& result);
    void tickPlayback();
    void startSound();
    void stopSound();
    // Sound plays: the movie has some, it is not muted, and the speed keeps it (0.5x to 2x, its pitch kept).
    [[nodiscard]] bool wantsSound() const;
    [[nodiscard]] double clockSeconds() const;
    void rebaseClock(double mediaSeconds);
    void show(const QImage& image, platform::MediaTime time);
    void ensurePolling();

    std::unique_ptr<Worker> m_worker;
    QTimer m_poll;
    QString m_path;
    Callbacks m_callbacks;
    uint64_t m_session = 0;   // each load; results of an older one are dropped
    uint64_t m_lastSeekId = 0;
    std::function<void(bool)> m_pendingSeek;
    uint64_t m_pendingSeekId = 0;
    std::function<void()> m_pendingStep;
    uint64_t m_pendingStepId = 0;

    platform::MediaTime m_duration = platform::MediaTime::zero();
    double m_frameRate = 0;
    bool m_hasSound = false;
    bool m_muted = false;
    double m_rate = 0;
    QImage m_picture;
    platform::MediaTime m_pictureTime = platform::MediaTime::zero();
    // Playback: frames decoded ahead, the clock's base, the end.
    struct Queued {
        QImage image;
        platform::MediaTime time;
    };
    std::deque<Queued> m_ahead;
    bool m_decodingEnded = false;
    bool m_endReported = false;
    bool m_catchingUp = false;   // a playback restarted where the clock stands has not given a frame yet
    uint64_t m_playId = 0;
    double m_clockBaseMedia = 0;
    std::chrono::steady_clock::time_point m_clockBaseTime;
    std::unique_ptr<MovieSoundOutput> m_sound;
    std::unique_ptr<SoundTempo> m_tempo;   // at speeds other than 1x
    bool m_soundRunning = false;
    double m_soundStartMedia = 0;
    double m_soundPlayedAtStart = 0;
    bool m_soundStarted = false;
};
