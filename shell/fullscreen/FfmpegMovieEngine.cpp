#include "shell/fullscreen/FfmpegMovieEngine.h"

#include "shell/fullscreen/MovieSoundLibrary.h"

#include "fullscreen/movie/MovieSoundOutput.h"
#include "media/images/MovieDecoder.h"
#include "media/images/MovieSegments.h"
#include "media/images/SoundTempo.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

Q_LOGGING_CATEGORY(lcMoviePlayer, "horavane.fullscreen.movie", QtWarningMsg)

using platform::MediaTime;

// Frames decoded ahead of the clock while playing.
constexpr int kFramesAhead = 6;
// How often decoded frames and sound are taken over, in milliseconds.
constexpr int kPollMilliseconds = 8;
// Sound counts as the clock while at least this much of it is queued.
constexpr double kSoundClockMinimum = 0.02;
// A fast rate whose clock runs this far ahead of the decoded frames starts decoding again where the clock stands.
constexpr double kCatchUpSeconds = 0.5;
// Decoding this far behind the clock passes over the frames whose time has gone (a slow or busy machine); further
// behind than kFarBehindSeconds it starts again where the clock stands (a seek, which the decoding thread does
// between frames).
constexpr double kLateSeconds = 0.1;
constexpr double kFarBehindSeconds = 2.0;
// The clock this far past the movie's duration ends the playback whether or not the decoding got there.
constexpr double kEndByClockSeconds = 0.25;

MediaTime secondsIn(double seconds, int32_t scale) {
    const int32_t s = scale > 0 ? scale : 600;
    return {static_cast<int64_t>(std::floor(seconds * s + 1e-6)), s, MediaTime::kValid, 0};
}

}   // namespace

struct FfmpegMovieEngine::Result {
    enum Kind { Opened, Seeked, Stepped, Played, Sound, Ended } kind = Opened;
    uint64_t session = 0;
    uint64_t id = 0;
    LoadResult load = LoadResult::Failed;
    MediaTime duration = MediaTime::zero();
    double frameRate = 0;
    bool hasSound = false;
    QImage image;
    MediaTime time = MediaTime::invalid();
    QByteArray samples;
    double soundSeconds = 0;
};

// The decoding thread: it carries out the commands in order and, while playing, decodes frames ahead of the clock.
struct FfmpegMovieEngine::Worker {
    struct Command {
        enum Kind { Open, Close, Seek, Step, Play, Pause } kind = Open;
        uint64_t session = 0;
        uint64_t id = 0;
        QString path;
        MediaTime time = MediaTime::zero();
        int direction = 0;
        std::vector<MovieSegments::Segment> segments;   // Open
    };

    Worker() : thread([this] { run(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        wake.notify_all();
        thread.join();
    }

    void send(Command command) {
        {
            std::lock_guard lock(mutex);
            if (command.kind == Command::Seek || command.kind == Command::Open || command.kind == Command::Close) {
                // A seek not started yet is replaced by a later one; an open or close replaces every seek.
                std::erase_if(commands, [](const Command& c) { return c.kind == Command::Seek; });
            }
            if (command.kind != Command::Seek && command.kind != Command::Step) {
                // Playing from somewhere not started yet: the later command decides.
                std::erase_if(commands, [](const Command& c) { return c.kind == Command::Play; });
            }
            commands.push_back(std::move(command));
        }
        wake.notify_all();
    }
    std::deque<Result> take() {
        std::lock_guard lock(mutex);
        std::deque<Result> taken;
        taken.swap(results);
        return taken;
    }
    void consumed(int frames) {
        {
            // Under the lock: a thread between its look at the count and its wait would miss the wake-up and
            // sleep with room to decode (a playback that stalls for good on a busy machine).
            std::lock_guard lock(mutex);
            framesAhead.fetch_sub(frames);
        }
        wake.notify_all();
    }

    // --- The thread.
    void run() {
        for (;;) {
            Command command;
            bool haveCommand = false;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] {
                    return quit || !commands.empty() || (playing && framesAhead.load() < kFramesAhead);
                });
                if (quit) {
                    return;
                }
                if (!commands.empty()) {
                    command = std::move(commands.front());
                    commands.pop_front();
                    haveCommand = true;
                }
            }
            if (haveCommand) {
                execute(command);
            } else {
                decodeAhead();
            }
        }
    }
    void post(Result result) {
        std::lock_guard lock(mutex);
        results.push_back(std::move(result));
    }
    void execute(const Command& c) {
        switch (c.kind) {
        case Command::Open: {
            session = c.session;
            playing = false;
            lastGiven = MediaTime::invalid();
            decoder = MovieSegments::open(c.segments, true);
            Result opened;
            opened.kind = Result::Opened;
            opened.session = session;
            opened.load = !decoder               ? LoadResult::Failed
                          : !decoder->hasVideo() ? LoadResult::NoVideo
                                                 : LoadResult::Ready;
            if (decoder) {
                opened.duration = decoder->duration();
                opened.frameRate = decoder->nominalFrameRate();
                opened.hasSound = decoder->hasSound();
            }
            post(std::move(opened));
            return;
        }
        case Command::Close:
            decoder.reset();
            playing = false;
            return;
        case Command::Pause:
            playing = false;
            return;
        default:
            break;
        }
        if (!decoder || c.session != session) {
            return;
        }
        if (c.kind == Command::Seek) {
            playing = false;
            Result sought;
            sought.kind = Result::Seeked;
            sought.session = session;
            sought.id = c.id;
            sought.time = c.time;
            if (std::optional<MovieDecoder::Frame> frame = decoder->seek(c.time)) {
                sought.image = std::move(frame->image);
                sought.time = frame->time;
                lastGiven = frame->time;
            }
            (void)decoder->takeSound();
            post(std::move(sought));
        } else if (c.kind == Command::Step) {
            playing = false;
            std::optional<MovieDecoder::Frame> frame;
            if (c.direction > 0) {
                if (!(lastGiven == c.time)) {
                    decoder->seek(c.time);
                }
                frame = decoder->next();
            } else {
                MediaTime before = c.time;
                before.value = std::max<int64_t>(0, before.value - 1);
                frame = decoder->seek(before);
            }
            (void)decoder->takeSound();
            Result stepped;
            stepped.kind = Result::Stepped;
            stepped.session = session;
            stepped.id = c.id;
            stepped.time = c.time;
            if (frame) {
                stepped.image = std::move(frame->image);
                stepped.time = frame->time;
                lastGiven = frame->time;
            }
            post(std::move(stepped));
        } else if (c.kind == Command::Play) {
            playId = c.id;
            if (!(lastGiven == c.time)) {
                if (std::optional<MovieDecoder::Frame> frame = decoder->seek(c.time)) {
                    lastGiven = frame->time;
                }
            }
            framesAhead.store(0);
            playing = true;
            passSound();
        }
    }
    void passSound() {
        for (MovieDecoder::Sound& sound : decoder->takeSound()) {
            Result result;
            result.kind = Result::Sound;
            result.session = session;
            result.id = playId;
            result.samples = std::move(sound.samples);
            result.soundSeconds = sound.seconds;
            post(std::move(result));
        }
    }
    void decodeAhead() {
        if (!decoder) {
            playing = false;
            return;
        }
        if (const int slow = slowdownMilliseconds.load(); slow > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(slow));
        }
        // Behind the clock, the frames it has passed are skipped: a picture that keeps up rather than all of them.
        const int64_t clock = clockMicroseconds.load();
        std::optional<MovieDecoder::Frame> frame;
        const double behind = clock >= 0 && lastGiven.isValid() ? double(clock) / 1e6 - lastGiven.seconds() : 0.0;
        if (behind > kLateSeconds && behind < kFarBehindSeconds) {
            frame = decoder->nextAtOrAfter({clock, 1'000'000, MediaTime::kValid, 0});
        } else {
            frame = decoder->next();
        }
        passSound();
        Result result;
        result.session = session;
        result.id = playId;
        if (!frame) {
            playing = false;
            result.kind = Result::Ended;
        } else {
            lastGiven = frame->time;
            result.kind = Result::Played;
            result.image = std::move(frame->image);
            result.time = frame->time;
            framesAhead.fetch_add(1);
        }
        post(std::move(result));
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Command> commands;
    std::deque<Result> results;
    bool quit = false;
    std::atomic<int> framesAhead{0};
    // Where the playing clock stands (microseconds into the movie); negative while not playing.
    std::atomic<int64_t> clockMicroseconds{-1};
    std::atomic<int> slowdownMilliseconds{0};
    // The thread's own.
    std::unique_ptr<MovieSegments> decoder;
    uint64_t session = 0;
    uint64_t playId = 0;
    bool playing = false;
    MediaTime lastGiven = MediaTime::invalid();
    std::thread thread;
};

FfmpegMovieEngine::FfmpegMovieEngine(QObject* parent) : QObject(parent), m_worker(std::make_unique<Worker>()) {
    m_poll.setInterval(kPollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &FfmpegMovieEngine::poll);
}

FfmpegMovieEngine::~FfmpegMovieEngine() {
    stopSound();
    m_worker.reset();
}

void FfmpegMovieEngine::ensurePolling() {
    if (!m_poll.isActive()) {
        m_poll.start();
    }
}

void FfmpegMovieEngine::load(const QString& path, Callbacks callbacks) {
    loadStretches({Stretch{path}}, std::move(callbacks));
}

void FfmpegMovieEngine::loadStretches(const std::vector<Stretch>& stretches, Callbacks callbacks) {
    unload();
    if (stretches.empty()) {
        return;
    }
    m_path = stretches.front().path;
    m_callbacks = std::move(callbacks);
    Worker::Command open{Worker::Command::Open, ++m_session, 0, m_path};
    for (const Stretch& stretch : stretches) {
        open.segments.push_back({stretch.path, stretch.start, stretch.length});
    }
    m_worker->send(std::move(open));
    ensurePolling();
}

void FfmpegMovieEngine::unload() {
    ++m_session;
    m_callbacks = {};
    m_pendingSeek = {};
    m_pendingStep = {};
    stopSound();
    m_rate = 0;
    ++m_playId;
    m_ahead.clear();
    m_picture = {};
    m_pictureTime = MediaTime::zero();
    m_duration = MediaTime::zero();
    m_decodingEnded = false;
    m_endReported = false;
    m_catchingUp = false;
    m_worker->clockMicroseconds.store(-1);
    m_worker->send({Worker::Command::Close, m_session, 0, {}});
    m_poll.stop();
}

MediaTime FfmpegMovieEngine::currentTime() const {
    if (m_endReported) {
        return m_duration;
    }
    if (m_rate == 0) {
        return m_pictureTime;
    }
    return secondsIn(std::clamp(clockSeconds(), 0.0, m_duration.seconds()), m_duration.timeScale);
}

double FfmpegMovieEngine::clockSeconds() const {
    if (m_rate == 0) {
        return m_pictureTime.seconds();
    }
    if (m_soundRunning && m_soundStarted && m_sound && m_sound->queuedSeconds() > kSoundClockMinimum) {
        // The device plays the sound at its own pace: each of its seconds is `rate` seconds of the movie.
        return m_soundStartMedia + (m_sound->playedSeconds() - m_soundPlayedAtStart) * m_rate;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_clockBaseTime).count();
    return m_clockBaseMedia + elapsed * m_rate;
}

void FfmpegMovieEngine::rebaseClock(double mediaSeconds) {
    m_clockBaseMedia = mediaSeconds;
    m_clockBaseTime = std::chrono::steady_clock::now();
}

void FfmpegMovieEngine::setRate(double rate) {
    if (rate == m_rate) {
        return;
    }
    if (rate == 0) {
        m_rate = 0;
        m_catchingUp = false;
        m_worker->clockMicroseconds.store(-1);
        ++m_playId;
        m_ahead.clear();
        m_worker->send({Worker::Command::Pause, m_session, 0, {}});
        stopSound();
        return;
    }
    if (m_rate != 0) {
        // Another speed: the clock goes on from where it stands. Sound plays at the speeds that keep it; going to
        // or from one of them starts the playback again where the clock stands, with the sound at the new tempo.
        const double now = std::clamp(clockSeconds(), 0.0, m_duration.seconds());
        const bool soundBefore = m_soundRunning;
        m_rate = rate;
        rebaseClock(now);
        if (!soundBefore && !wantsSound()) {
            return;
        }
        stopSound();
        ++m_playId;
        m_ahead.clear();
        m_decodingEnded = false;
        m_worker->send({Worker::Command::Play, m_session, m_playId, {}, secondsIn(now, m_duration.timeScale)});
        if (wantsSound()) {
            startSound();
        }
        return;
    }
    m_rate = rate;
    m_endReported = false;
    m_decodingEnded = false;
    m_ahead.clear();
    rebaseClock(m_pictureTime.seconds());
    m_worker->send({Worker::Command::Play, m_session, ++m_playId, {}, m_pictureTime});
    if (wantsSound()) {
        startSound();
    }
    ensurePolling();
}

void FfmpegMovieEngine::seek(MediaTime time, double, double, std::function<void(bool)> done) {
    std::function<void(bool)> replaced = std::exchange(m_pendingSeek, std::move(done));
    m_pendingSeekId = ++m_lastSeekId;
    m_endReported = false;
    m_worker->clockMicroseconds.store(-1);
    if (m_rate != 0) {
        ++m_playId;
        m_ahead.clear();
        stopSound();
    }
    m_worker->send({Worker::Command::Seek, m_session, m_pendingSeekId, {}, time});
    ensurePolling();
    if (replaced) {
        replaced(false);
    }
}

void FfmpegMovieEngine::cancelPendingSeeks() {
    std::function<void(bool)> pending = std::exchange(m_pendingSeek, {});
    m_pendingSeekId = 0;
    if (pending) {
        pending(false);
    }
}

bool FfmpegMovieEngine::canStep(int direction) const {
    if (direction < 0) {
        return m_pictureTime.value > 0;
    }
    const double frame = m_frameRate > 0 ? 1.0 / m_frameRate : 0.04;
    return !m_endReported && m_duration.seconds() - m_pictureTime.seconds() > frame / 2;
}

void FfmpegMovieEngine::step(int direction, std::function<void()> done) {
    m_pendingStep = std::move(done);
    m_pendingStepId = ++m_lastSeekId;
    m_worker->send({Worker::Command::Step, m_session, m_pendingStepId, {}, m_pictureTime, direction});
    ensurePolling();
}

void FfmpegMovieEngine::setDecodingSlowdownForTesting(int milliseconds) {
    m_worker->slowdownMilliseconds.store(milliseconds);
}

void FfmpegMovieEngine::setMuted(bool muted) {
    m_muted = muted;
    if (muted) {
        stopSound();
    }
}

QImage FfmpegMovieEngine::frameAt(MediaTime time, MediaTime* actualTime) {
    if (time == m_pictureTime && !m_picture.isNull()) {
        if (actualTime) {
            *actualTime = m_pictureTime;
        }
        return m_picture;
    }
    const std::unique_ptr<MovieDecoder> decoder = m_path.isEmpty() ? nullptr : MovieDecoder::open(m_path, false);
    const std::optional<MovieDecoder::Frame> frame = decoder ? decoder->seek(time) : std::nullopt;
    if (!frame) {
        return {};
    }
    if (actualTime) {
        *actualTime = frame->time;
    }
    return frame->image;
}

void FfmpegMovieEngine::show(const QImage& image, MediaTime time) {
    m_pictureTime = time;
    if (!image.isNull()) {
        m_picture = image;
        Q_EMIT pictureChanged();
    }
}

void FfmpegMovieEngine::poll() {
    std::deque<Result> results = m_worker->take();
    for (Result& result : results) {
        if (result.session == m_session) {
            handle(result);
        }
    }
    if (m_rate != 0) {
        tickPlayback();
    }
    if (m_sound && m_soundRunning) {
        m_sound->feed();
    }
}

void FfmpegMovieEngine::handle(Result& result) {
    switch (result.kind) {
    case Result::Opened:
        m_duration = result.duration;
        m_frameRate = result.frameRate;
        m_hasSound = result.hasSound;
        if (m_callbacks.loaded) {
            // The callback may unload (or load another movie).
            const std::function<void(LoadResult)> loaded = m_callbacks.loaded;
            loaded(result.load);
        }
        return;
    case Result::Seeked:
        if (result.id != m_pendingSeekId) {
            return;
        }
        show(result.image, result.time);
        if (m_rate != 0) {
            // Playing on from the new place.
            m_ahead.clear();
            m_decodingEnded = false;
            rebaseClock(m_pictureTime.seconds());
            m_worker->send({Worker::Command::Play, m_session, ++m_playId, {}, m_pictureTime});
            if (wantsSound()) {
                startSound();
            }
        }
        if (std::function<void(bool)> done = std::exchange(m_pendingSeek, {})) {
            m_pendingSeekId = 0;
            done(true);
        }
        return;
    case Result::Stepped:
        if (result.id != m_pendingStepId) {
            return;
        }
        show(result.image, result.time);
        if (std::function<void()> done = std::exchange(m_pendingStep, {})) {
            done();
        }
        return;
    case Result::Played:
        // Frames of an earlier playback are dropped (the thread counts afresh for each).
        if (result.id == m_playId) {
            m_catchingUp = false;
        }
        if (result.id == m_playId && m_rate != 0) {
            m_ahead.push_back({std::move(result.image), result.time});
        }
        return;
    case Result::Sound: {
        if (result.id != m_playId || !m_soundRunning || !m_sound) {
            return;
        }
        QByteArray samples = std::move(result.samples);
        double at = result.soundSeconds;
        if (!m_soundStarted) {
            // The sound starts where the picture does.
            const double start = m_clockBaseMedia;
            const double length = double(samples.size()) / (MovieDecoder::kSampleRate * MovieDecoder::kBytesPerFrame);
            if (at + length <= start) {
                return;
            }
            if (at < start) {
                const qsizetype skip =
                    qsizetype((start - at) * MovieDecoder::kSampleRate) * MovieDecoder::kBytesPerFrame;
                samples.remove(0, std::min(skip, samples.size()));
                at = start;
            }
            m_soundStartMedia = at;
            m_soundPlayedAtStart = m_sound->playedSeconds();
            m_soundStarted = true;
        }
        if (m_tempo) {
            samples = m_tempo->process(samples);
        }
        m_sound->write(samples);
        return;
    }
    case Result::Ended:
        if (result.id == m_playId) {
            m_catchingUp = false;
            m_decodingEnded = true;
        }
        return;
    }
}

void FfmpegMovieEngine::tickPlayback() {
    // The steady clock goes on from wherever the clock stands, should the sound run out.
    const double clock = clockSeconds();
    rebaseClock(clock);
    m_worker->clockMicroseconds.store(static_cast<int64_t>(std::max(0.0, clock) * 1e6));
    int consumed = 0;
    std::optional<Queued> due;
    while (!m_ahead.empty() && m_ahead.front().time.seconds() <= clock + 1e-6) {
        due = std::move(m_ahead.front());
        m_ahead.pop_front();
        ++consumed;
    }
    if (consumed > 0) {
        m_worker->consumed(consumed);
    }
    if (due) {
        show(due->image, due->time);
    }
    const double frame = m_frameRate > 0 ? 1.0 / m_frameRate : 0.04;
    const bool decodedToTheEnd = m_decodingEnded && m_ahead.empty() && clock >= m_pictureTime.seconds() + frame;
    // A machine too busy to decode in time still ends the movie when its time is up.
    const bool clockPastTheEnd = m_duration.value > 0 && clock >= m_duration.seconds() + kEndByClockSeconds;
    if ((decodedToTheEnd || clockPastTheEnd) && !m_endReported) {
        m_endReported = true;
        m_worker->clockMicroseconds.store(-1);
        m_rate = 0;
        ++m_playId;
        stopSound();
        m_worker->send({Worker::Command::Pause, m_session, 0, {}});
        if (m_callbacks.playedToEnd) {
            const std::function<void()> ended = m_callbacks.playedToEnd;
            ended();
        }
        return;
    }
    // Fast speeds outrun the decoding, and so does a machine too busy for the normal speed: it starts again where
    // the clock stands.
    const double catchUp = m_rate > 2 ? kCatchUpSeconds : kFarBehindSeconds;
    if (!m_decodingEnded && m_ahead.empty() && !m_catchingUp && clock - m_pictureTime.seconds() > catchUp) {
        m_catchingUp = true;   // until its first frame comes
        m_worker->send({Worker::Command::Play, m_session, ++m_playId, {}, secondsIn(clock, m_duration.timeScale)});
    }
}

void FfmpegMovieEngine::startSound() {
    if (!m_sound) {
        m_sound = MovieSoundLibrary::makeOutput();
        if (!m_sound) {
            m_hasSound = false;   // no sound library: silent from now on
            return;
        }
    }
    m_soundStarted = false;
    m_tempo.reset();
    if (m_rate != 1.0) {
        m_tempo = SoundTempo::make(m_rate);
        if (!m_tempo) {
            return;   // no tempo filter: silent at this speed
        }
    }
    m_soundRunning = m_sound->start();
    if (!m_soundRunning) {
        qCDebug(lcMoviePlayer) << "no sound device; the movie plays silently";
    }
}

bool FfmpegMovieEngine::wantsSound() const {
    return m_hasSound && !m_muted && m_rate >= SoundTempo::kSlowest && m_rate <= SoundTempo::kFastest;
}

void FfmpegMovieEngine::stopSound() {
    if (m_sound && m_soundRunning) {
        m_sound->stop();
    }
    m_tempo.reset();
    m_soundRunning = false;
    m_soundStarted = false;
}
