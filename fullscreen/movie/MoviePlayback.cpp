#include "fullscreen/movie/MoviePlayback.h"

#include "fullscreen/movie/MovieEngine.h"
#include "fullscreen/movie/MoviePositions.h"

#include "media/images/CachedThumbSize.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kSavePositionDelayMilliseconds = 10;
constexpr int kResumeAfterMovingBackMilliseconds = 500;

// A position's thumbnail: the frame no larger than the cached thumbnails, as JPEG; empty when it cannot be made.
QByteArray positionThumbnailData(const QImage& frame) {
    if (frame.isNull()) {
        return {};
    }
    const int side = static_cast<int>(CachedThumbSize::side());
    const QImage small = frame.width() > side || frame.height() > side
                             ? frame.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : frame;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    return small.save(&buffer, "JPEG", 75) ? data : QByteArray();
}

}   // namespace

MoviePlayback::MoviePlayback(MovieEngine& engine, MoviePlaybackHost& host) : m_engine(engine), m_host(host) {}

MoviePlayback::~MoviePlayback() {
    *m_alive = false;
    m_engine.unload();
}

MySinglePic* MoviePlayback::item() const { return m_host.shownItem(); }

double MoviePlayback::movDuration() const {
    const MySinglePic* pic = item();
    return pic ? pic->movDuration() : 0.0;
}

bool MoviePlayback::isPlayableMovie(const MySinglePic* pic) {
    return pic && pic->isMovie() && pic->pivImageWidth() > 0 && pic->pivImageHeight() > 0 &&
           QFileInfo::exists(pic->spPath());
}

bool MoviePlayback::isMainMoviePlaying() const {
    if (m_wasPlayingOnMenuOpen) {
        return true;
    }
    if (m_processLocation == kNone) {
        return false;
    }
    const double rate = m_engine.rate();
    return rate != 0 || std::isnan(rate);
}

bool MoviePlayback::isIndependentMoviePlaybackPossible() const {
    return isValidAnimation() && m_subPlayUIEnabled && !isActivatedButNotPlayableYet();
}

platform::MediaTime MoviePlayback::currentTime() const {
    return m_processLocation != kNone ? m_engine.currentTime() : platform::MediaTime::invalid();
}

double MoviePlayback::toleranceNow() const { return MovieRules::scrubbingTolerance(m_host.isOptionHeld()); }

void MoviePlayback::showItem(MySinglePic* pic) {
    const bool movie = pic && pic->isMovie();
    m_scrubMaximum = movie ? std::max(0.0, pic->movDuration()) : 0.0;
    m_scrubValue = movie ? std::clamp(pic->movCurrentTime().seconds(), 0.0, m_scrubMaximum) : 0.0;
    m_texts = MovieRules::timeTexts(m_scrubValue, m_scrubMaximum);
    m_didIndependentMoviePlayToTheEnd = false;
    m_subPlayUIEnabled = movie;
    m_mainPlayUIEnabled = true;
    m_host.playbackChanged();
}

// --- Activation.

void MoviePlayback::enableMovieViewWithMovie(MySinglePic* pic) {
    if (!isValidAnimation() || m_hasTimeObserver) {
        return;
    }
    if (!pic) {
        pic = item();
    }
    m_activeItem = pic;
    m_processLocation = kLoading;
    const uint64_t generation = ++m_generation;
    MovieEngine::Callbacks callbacks;
    callbacks.loaded = [this, alive = std::weak_ptr<bool>(m_alive), generation](MovieEngine::LoadResult result) {
        if (const auto flag = alive.lock(); flag && *flag) {
            loaded(generation, static_cast<int>(result));
        }
    };
    callbacks.playedToEnd = [this, alive = std::weak_ptr<bool>(m_alive), generation] {
        if (const auto flag = alive.lock(); flag && *flag) {
            movieDidEnd(generation);
        }
    };
    m_engine.load(pic->spPath(), std::move(callbacks));
    m_host.playbackChanged();
}

void MoviePlayback::loaded(uint64_t generation, int result) {
    // Another movie was activated meanwhile, or this one was torn down: nothing of it is shown.
    if (generation != m_generation || m_processLocation == kNone) {
        return;
    }
    switch (static_cast<MovieEngine::LoadResult>(result)) {
    case MovieEngine::LoadResult::Failed:
        m_isBookmarkEnabling = false;
        onError(5);
        return;
    case MovieEngine::LoadResult::NoVideo:
        m_isBookmarkEnabling = false;
        onError(7);
        return;
    case MovieEngine::LoadResult::Ready:
        break;
    }
    m_processLocation = kWaitingForFrame;
    readyForDisplay();
}

void MoviePlayback::readyForDisplay() {
    m_isActivatingInProgress = true;
    const uint64_t generation = m_generation;
    const auto completion = [this, alive = std::weak_ptr<bool>(m_alive), generation](bool) {
        if (const auto flag = alive.lock(); flag && *flag && generation == m_generation) {
            movieActivationSeekCompleted();
            m_isSeekingInProgress = false;
        }
    };
    if (m_isScrubbingInProgress) {
        const double tolerance = toleranceNow();
        m_isScrubbingToEnable = true;
        m_engine.seek(MovieRules::scrubTarget(m_scrubValue, m_engine.duration().timeScale), tolerance, tolerance,
                      completion);
    } else {
        const MySinglePic* pic = m_activeItem ? m_activeItem : item();
        m_engine.seek(pic ? pic->movCurrentTime() : platform::MediaTime::zero(), 0, 0, completion);
    }
    m_hasTimeObserver = true;
}

void MoviePlayback::movieActivationSeekCompleted() {
    m_host.setPlayerLayerShown(true);
    if (m_processLocation != kNone) {
        m_processLocation = kPlayable;
        m_isBookmarkEnabling = false;
        if (!m_isScrubbingToEnable) {
            m_wasMovieStoppedCount = 0;
            play();
        } else {
            if (!m_isQuickJumpToEnable) {
                changePosition();
            }
            m_isScrubbingToEnable = false;
            m_isQuickJumpToEnable = false;
        }
    }
    m_isActivatingInProgress = false;
    updateUIWithoutTimer();
}

void MoviePlayback::removePossiblePlayerLayer() {
    if (m_processLocation == kNone && !m_hasTimeObserver) {
        return;
    }
    ++m_generation;
    m_engine.setRate(0);
    m_engine.unload();
    m_processLocation = kNone;
    m_hasTimeObserver = false;
    m_isActivatingInProgress = false;
    m_isSeekingInProgress = false;
    m_wasASeekSuppressed = false;
    m_isScrubbingToEnable = false;
    m_isQuickJumpToEnable = false;
    m_isBookmarkEnabling = false;
    m_wasMovieStoppedCount = 0;
    m_activeItem = nullptr;
    m_host.setPlayerLayerShown(false);
    m_host.playbackChanged();
}

QImage MoviePlayback::movieImageAtTime(platform::MediaTime time, platform::MediaTime* actualTime) {
    if (m_processLocation == kNone) {
        return {};
    }
    return m_engine.frameAt(time, actualTime);
}

void MoviePlayback::onError(int code) {
    if (code <= 0) {
        return;
    }
    removePossiblePlayerLayer();
    stopMovie();
    m_host.showMovieNotPlayable();
    m_mainPlayUIEnabled = true;
    m_subPlayUIEnabled = true;
    m_host.playbackChanged();
}

// --- Play and pause.

void MoviePlayback::play() {
    m_engine.setRate(1.0);
    m_didIndependentMoviePlayToTheEnd = false;
    m_host.playbackChanged();
}

void MoviePlayback::playMovie() {
    if (!m_host.isSlideShowActive()) {
        m_mainPlayUIEnabled = false;
    }
    if (m_processLocation == kNone) {
        m_scrubbingEnableAddition = 0;
        enableMovieViewWithMovie();
    } else if (isActivatedAndPlayable()) {
        m_wasMovieStoppedCount = 0;
        play();
    }
}

void MoviePlayback::stopMovie() {
    if (m_processLocation != kNone) {
        m_engine.setRate(0);
    }
    m_mainPlayUIEnabled = true;
    m_host.playbackChanged();
}

void MoviePlayback::togglePlay() {
    if (isMainMoviePlaying()) {
        m_wasPlayingOnMenuOpen = false;
        stopMovie();
        return;
    }
    if (!isIndependentMoviePlaybackPossible()) {
        return;
    }
    if (m_didIndependentMoviePlayToTheEnd) {
        m_allowIndependentMoviePlay = true;
        playMovieFromTheStart(true);
        m_allowIndependentMoviePlay = false;
        return;
    }
    playMovie();
}

void MoviePlayback::playMovieFromTheStart(bool withSender) {
    const bool possible =
        isValidAnimation() && m_mainPlayUIEnabled && !isActivatedButNotPlayableYet() && !isMainMoviePlaying();
    if (!possible && !m_allowIndependentMoviePlay) {
        return;
    }
    if (m_processLocation == kNone) {
        if (MySinglePic* pic = item()) {
            pic->setMovCurrentTime(platform::MediaTime::zero());
        }
        playMovie();
        return;
    }
    if (!isActivatedAndPlayable()) {
        return;
    }
    const uint64_t generation = m_generation;
    m_engine.seek(platform::MediaTime::zero(), 0, 0,
                  [this, alive = std::weak_ptr<bool>(m_alive), generation, withSender](bool finished) {
                      if (const auto flag = alive.lock(); flag && *flag && finished && generation == m_generation) {
                          if (withSender) {
                              playMovie();
                          }
                          updateUIWithoutTimer();
                      }
                  });
}

// --- Jumps and steps.

void MoviePlayback::jumpDirection(int direction, MovieRules::JumpType type) {
    if (!isValidAnimation() || m_isScrubbingInProgress) {
        return;
    }
    clearMovPosition();
    const bool forwards = direction == 1;
    double amount = 1.0;
    if (type == MovieRules::JumpType::Jump) {
        if (const std::optional<double> jump = MovieRules::jumpAmount(movDuration())) {
            amount = *jump;
        } else {
            type = MovieRules::JumpType::Step;
        }
    }
    const bool step = type == MovieRules::JumpType::Step;
    if (!isReadyToSeek((step ? 0.5 : amount) * (forwards ? 1 : -1))) {
        return;
    }
    const MovieRules::JumpTarget target =
        MovieRules::jumpTarget(m_engine.currentTime(), amount, forwards, movDuration(), m_engine.duration());
    const uint64_t generation = m_generation;
    const auto resuming = [this, alive = std::weak_ptr<bool>(m_alive), generation](bool finished) {
        if (const auto flag = alive.lock(); flag && *flag && generation == m_generation) {
            resumingCompletion(finished);
        }
    };
    if (isMainMoviePlaying()) {
        if (step) {
            return;
        }
        ++m_wasMovieStoppedCount;
        m_engine.setRate(0);
        m_isSeekingInProgress = true;
        m_engine.seek(target.time, target.tolerance, target.tolerance, resuming);
        return;
    }
    m_isSeekingInProgress = true;
    if (!step) {
        m_engine.seek(target.time, target.tolerance, target.tolerance, resuming);
        return;
    }
    const auto stepped = [this, alive = std::weak_ptr<bool>(m_alive), generation] {
        if (const auto flag = alive.lock(); flag && *flag && generation == m_generation) {
            m_isSeekingInProgress = false;
            updateUIWithoutTimer();
            possiblyUpdatePositionAfterSuppression();
        }
    };
    const int frames = forwards ? 1 : -1;
    if (m_engine.canStep(frames)) {
        m_engine.step(frames, stepped);
    } else {
        m_engine.seek(target.time, 0, 0, [stepped](bool finished) {
            if (finished) {
                stepped();
            }
        });
    }
}

void MoviePlayback::resumingCompletion(bool finished) {
    if (!finished) {
        return;
    }
    if (m_wasMovieStoppedCount == 1) {
        play();
    }
    if (m_wasMovieStoppedCount > 0) {
        --m_wasMovieStoppedCount;
    }
    m_isSeekingInProgress = false;
    updateUIWithoutTimer();
    possiblyUpdatePositionAfterSuppression();
}

void MoviePlayback::possiblyUpdatePositionAfterSuppression() {
    if (!m_wasASeekSuppressed) {
        return;
    }
    m_wasASeekSuppressed = false;
    if (!isMainMoviePlaying()) {
        changePosition();
    }
}

// --- Scrubbing.

void MoviePlayback::trackingSessionWillStart() {
    if (isActivatedButNotPlayableYet()) {
        return;
    }
    m_isScrubbingInProgress = true;
    m_isSeekingInProgress = false;
    m_wasASeekSuppressed = false;
    m_shouldMoviePlay = isMainMoviePlaying();
    if (m_processLocation != kNone) {
        m_engine.setRate(0);
    }
}

// Whether a seek can go now: a movie not yet activated is activated with the seek's addition kept for when it is
// playable; while a seek is in flight this one is suppressed (the scrubber's value is taken again after it).
bool MoviePlayback::isReadyToSeek(double additionIfInactive) {
    if (m_processLocation == kNone) {
        m_isScrubbingToEnable = true;
        m_scrubbingEnableAddition = additionIfInactive;
        enableMovieViewWithMovie();
        return false;
    }
    if (m_isSeekingInProgress) {
        m_wasASeekSuppressed = true;
        return false;
    }
    return isActivatedAndPlayable();
}

void MoviePlayback::changePosition() {
    if (m_host.isOpenCloseAnimRunning()) {
        return;
    }
    clearMovPosition();
    if (!isReadyToSeek(0)) {
        return;
    }
    const double addition = m_scrubbingEnableAddition;
    const uint64_t generation = m_generation;
    if (const int direction = MovieRules::pendingStepDirection(addition);
        direction != 0 && m_engine.canStep(direction)) {
        m_scrubbingEnableAddition = 0;
        m_engine.step(direction, [this, alive = std::weak_ptr<bool>(m_alive), generation] {
            if (const auto flag = alive.lock(); flag && *flag && generation == m_generation) {
                updateUIWithoutTimer();
            }
        });
        return;
    }
    m_isSeekingInProgress = true;
    const platform::MediaTime target = MovieRules::scrubTarget(m_scrubValue + addition, m_engine.duration().timeScale);
    m_scrubbingEnableAddition = 0;
    const double tolerance = toleranceNow();
    m_engine.seek(target, tolerance, tolerance,
                  [this, alive = std::weak_ptr<bool>(m_alive), generation](bool finished) {
                      if (const auto flag = alive.lock(); flag && *flag && finished && generation == m_generation) {
                          m_isSeekingInProgress = false;
                          updateUIWithoutTimer();
                          possiblyUpdatePositionAfterSuppression();
                      }
                  });
}

void MoviePlayback::trackingSessionDidEnd() {
    m_isScrubbingInProgress = false;
    m_isSeekingInProgress = false;
    m_wasASeekSuppressed = false;
    changePosition();
    if (m_shouldMoviePlay) {
        m_shouldMoviePlay = false;
        m_wasMovieStoppedCount = 0;
        play();
    }
}

void MoviePlayback::movieScrollBegan() {
    m_isGestureScrubbing = true;
    m_gestureValue = m_scrubValue;
}

void MoviePlayback::movieScrollChanged(double deltaX, double deltaY, bool precise) {
    if (!m_isGestureScrubbing) {
        movieScrollBegan();
    }
    m_gestureValue = MovieRules::scrolledValue(m_gestureValue, m_scrubMaximum, movDuration(), deltaX, deltaY, precise);
    m_scrubValue = m_gestureValue;
    changePosition();
    m_host.playbackChanged();
}

void MoviePlayback::movieScrollEnded(bool aborted) {
    if (!m_isGestureScrubbing) {
        return;
    }
    m_engine.cancelPendingSeeks();
    m_isSeekingInProgress = false;
    m_wasASeekSuppressed = false;
    m_scrubValue = m_gestureValue;
    m_isGestureScrubbing = false;
    if (!aborted) {
        changePosition();
    }
    m_host.playbackChanged();
}

void MoviePlayback::abortMovieScrollIfNec() {
    if (m_isGestureScrubbing) {
        movieScrollEnded(true);
    }
}

// --- Speed.

void MoviePlayback::playbackSpeedUp() { stepRate(MovieRules::fasterRate); }

void MoviePlayback::playbackSlowDown() { stepRate(MovieRules::slowerRate); }

double MoviePlayback::rate() const { return m_processLocation == kNone ? 0.0 : m_engine.rate(); }

void MoviePlayback::setPlayingRate(double rate) {
    if (!isActivatedAndPlayable() || m_engine.rate() == 0 || rate <= 0) {
        return;
    }
    m_engine.setRate(rate);
    m_host.displayStatus(MovieRules::rateText(rate));
}

void MoviePlayback::stepRate(std::optional<double> (*next)(double)) {
    if (m_processLocation == kNone || m_engine.rate() == 0) {
        return;
    }
    if (const std::optional<double> rate = next(m_engine.rate())) {
        m_engine.setRate(*rate);
        m_host.displayStatus(MovieRules::rateText(*rate));
    }
}

// --- Time and texts.

void MoviePlayback::timeObserverTick() {
    if (!m_hasTimeObserver) {
        return;
    }
    const double seconds = m_engine.currentTime().seconds();
    if (!m_isScrubbingInProgress && !m_isSeekingInProgress && !m_isActivatingInProgress && !m_isGestureScrubbing) {
        m_scrubValue = scrubberValueAt(seconds);
    }
    if (isMainMoviePlaying()) {
        clearMovPosition();
    }
    updateDurationStrings(seconds);
    m_host.playbackChanged();
}

void MoviePlayback::updateUIWithoutTimer() {
    const double seconds = m_processLocation != kNone ? m_engine.currentTime().seconds() : std::nan("");
    if ((seconds == 0 || std::isnan(seconds)) && !isActivatedAndPlayable()) {
        return;
    }
    if (!m_isScrubbingInProgress && !m_isSeekingInProgress && !m_isGestureScrubbing) {
        m_scrubValue = scrubberValueAt(seconds);
    }
    updateDurationStrings(seconds);
    m_host.playbackChanged();
}

double MoviePlayback::scrubberValueAt(double seconds) const {
    if (std::isnan(seconds) || m_scrubMaximum <= 0) {
        return seconds;   // no duration of the item to stand for
    }
    const platform::MediaTime end = m_processLocation != kNone ? m_engine.duration() : platform::MediaTime::invalid();
    if (end.isValid() && end.seconds() > 0 && seconds >= end.seconds()) {
        return m_scrubMaximum;
    }
    return std::clamp(seconds, 0.0, m_scrubMaximum);
}

void MoviePlayback::updateDurationStrings(double seconds) {
    m_texts = MovieRules::timeTexts(seconds, movDuration());
    if (m_didIndependentMoviePlayToTheEnd && m_scrubValue != m_scrubMaximum) {
        m_didIndependentMoviePlayToTheEnd = false;
    }
}

void MoviePlayback::clearMovPosition() {
    m_didChangeMainMoviePosition = true;
    if (MySinglePic* pic = item()) {
        pic->setCurrentMovPosKey(QString());
    }
}

// --- The end.

void MoviePlayback::movieDidEnd(uint64_t generation) {
    // Only this activation's movie ends it.
    if (generation != m_generation) {
        return;
    }
    m_isBookmarkEnabling = false;
    // Only a movie playing by itself loops: a slideshow goes on at its end.
    if (!m_host.isSlideShowActive() && movDuration() < m_host.shouldLoopIndependentMoviePlay()) {
        m_allowIndependentMoviePlay = true;
        playMovieFromTheStart(true);
        m_allowIndependentMoviePlay = false;
        return;
    }
    m_engine.setRate(0);
    m_didIndependentMoviePlayToTheEnd = true;
    m_mainPlayUIEnabled = true;
    m_subPlayUIEnabled = true;
    m_scrubValue = m_scrubMaximum;
    updateDurationStrings(m_engine.currentTime().seconds());
    m_host.playbackChanged();
    m_host.movieEnded();
}

// --- Positions.

void MoviePlayback::saveMoviePosition() {
    MySinglePic* pic = item();
    if (!isValidAnimation() || !pic->currentMovPosKey().isEmpty()) {
        return;
    }
    const bool wasPlaying = isMainMoviePlaying();
    if (wasPlaying) {
        if (m_wasPlayingOnMenuOpen) {
            m_wasPlayingOnMenuOpen = false;
        } else {
            stopMovie();
        }
    }
    m_host.showBookmarkMode(0);
    m_host.runLater(kSavePositionDelayMilliseconds, [this, alive = std::weak_ptr<bool>(m_alive), wasPlaying] {
        if (const auto flag = alive.lock(); flag && *flag) {
            continueSaveMoviePosition(wasPlaying);
        }
    });
}

void MoviePlayback::continueSaveMoviePosition(bool wasPlaying) {
    MySinglePic* pic = item();
    if (!pic) {
        return;
    }
    platform::MediaTime time = m_processLocation != kNone ? m_engine.currentTime() : pic->movCurrentTime();
    platform::MediaTime actual = time;
    QImage frame = movieImageAtTime(time, &actual);
    if (!frame.isNull()) {
        time = actual;
    } else {
        frame = pic->thumbs().spThumb();
    }
    MoviePositions::savePosition(*pic, time, positionThumbnailData(frame));
    if (wasPlaying) {
        playMovie();
    }
    m_host.positionsChanged();
}

void MoviePlayback::loadMoviePosition(double seconds, bool mixedState) {
    MySinglePic* pic = item();
    if (!pic) {
        return;
    }
    const bool wasPlaying = std::exchange(m_wasPlayingOnMenuOpen, false);
    const QVariantMap positions = pic->movPositions();
    if (positions.isEmpty()) {
        if (wasPlaying) {
            playMovie();
        }
        return;
    }
    const QString key = mediaItem::movPositionKey(seconds);
    if (key == pic->currentMovPosKey() && !mixedState) {
        return;
    }
    const platform::MediaTime time = MoviePositions::timeOf(positions.value(key).toMap());
    if (!time.isValid()) {
        return;
    }
    pic->setMovCurrentTime(time);
    pic->setCurrentMovPosKey(key);
    seekToPosition(time, wasPlaying, true);
}

void MoviePlayback::jumpToTime(platform::MediaTime time) {
    MySinglePic* pic = item();
    if (!pic) {
        return;
    }
    const bool wasPlaying = std::exchange(m_wasPlayingOnMenuOpen, false);
    if (m_processLocation == kNone) {
        pic->setMovCurrentTime(time);
    }
    seekToPosition(time, wasPlaying, false);
}

void MoviePlayback::seekToPosition(platform::MediaTime time, bool wasPlaying, bool resumesWithOwnControl) {
    if (m_processLocation == kNone) {
        // The activation's first seek goes to the item's time, which is the position's: nothing follows it.
        m_isBookmarkEnabling = true;
        m_isScrubbingToEnable = true;
        m_isQuickJumpToEnable = true;
        m_scrubbingEnableAddition = 0;
        enableMovieViewWithMovie();
        return;
    }
    if (!isActivatedAndPlayable()) {
        return;
    }
    if (m_engine.rate() != 0) {
        ++m_wasMovieStoppedCount;
        m_engine.setRate(0);
    }
    m_isSeekingInProgress = true;
    const uint64_t generation = m_generation;
    m_engine.seek(
        time, 0, 0,
        [this, alive = std::weak_ptr<bool>(m_alive), generation, wasPlaying, resumesWithOwnControl](bool finished) {
            if (const auto flag = alive.lock(); !flag || !*flag || !finished || generation != m_generation) {
                return;
            }
            if (m_wasMovieStoppedCount == 1 &&
                (m_host.isSlideShowActive() || (resumesWithOwnControl && m_subPlayUIEnabled))) {
                play();
            } else if (wasPlaying) {
                playMovie();
            }
            if (m_wasMovieStoppedCount > 0) {
                --m_wasMovieStoppedCount;
            }
            m_isSeekingInProgress = false;
            updateUIWithoutTimer();
        });
}

void MoviePlayback::moveToPosition(bool forwards) {
    MySinglePic* pic = item();
    if (!isValidAnimation()) {
        return;
    }
    bool resumeDue = false;
    if (m_resumePending || (!forwards && isMainMoviePlaying())) {
        m_resumePending = false;
        stopMovie();
        resumeDue = true;
    }
    const double current =
        m_processLocation != kNone ? m_engine.currentTime().seconds() : pic->movCurrentTime().seconds();
    if (const std::optional<MoviePositions::Move> move =
            MoviePositions::moveTarget(pic->movPositions(), current, pic->currentMovPosKey(), forwards)) {
        loadMoviePosition(move->entry.seconds);
        if (move->looped) {
            m_host.displayLooped();
        }
    }
    if (resumeDue) {
        m_resumePending = true;
        const uint64_t resume = ++m_resumeGeneration;
        m_host.runLater(kResumeAfterMovingBackMilliseconds, [this, alive = std::weak_ptr<bool>(m_alive), resume] {
            if (const auto flag = alive.lock(); flag && *flag && resume == m_resumeGeneration && m_resumePending) {
                m_resumePending = false;
                playMovie();
            }
        });
    }
}

void MoviePlayback::removeMoviePosition(double seconds) {
    MySinglePic* pic = item();
    if (!pic || pic->movPositions().isEmpty()) {
        return;
    }
    if (MoviePositions::removePosition(*pic, mediaItem::movPositionKey(seconds)) && m_processLocation == kNone) {
        // The chapter came off with it: the movie is shown where it stands.
        jumpToTime(pic->movCurrentTime());
    }
    m_host.positionsChanged();
    m_host.showBookmarkMode(1);
}

void MoviePlayback::fixateMoviePosition(double seconds, bool fromFixAction, bool inCheckedSubmenu) {
    MySinglePic* pic = item();
    if (!pic) {
        return;
    }
    m_host.positionsChanged();
    if (pic->movPositions().isEmpty()) {
        return;
    }
    const QString key = mediaItem::movPositionKey(seconds);
    if (!pic->chapterMovPosKey().isEmpty() && pic->chapterMovPosKey() == key) {
        MoviePositions::fixatePosition(*pic, key);
        if (m_processLocation == kNone) {
            jumpToTime(pic->movCurrentTime());
        }
        if (fromFixAction) {
            m_host.showBookmarkMode(3);
        }
        return;
    }
    if (!inCheckedSubmenu) {
        loadMoviePosition(seconds);
    }
    MoviePositions::fixatePosition(*pic, key);
    if (fromFixAction) {
        m_host.showBookmarkMode(2);
    }
}
