#include "fullscreen/movie/LivePhotoPlayback.h"

#include "fullscreen/movie/LivePhotoTiming.h"
#include "fullscreen/movie/MovieEngine.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemLivePhotoTimes.h"
#include "media/stills/LivePhotoMovieWriter.h"

namespace {

MySinglePic* livePhotoMovieOf(MySinglePic& still) {
    MySinglePic* movie = still.bundleDependentImage();
    return movie && movie->isMovie() ? movie : nullptr;
}

// The still's moment in the movie, read from the movie once and kept by it: zero when the movie names none (no
// preview then). A movie that is not a phone's own Live Photo movie is framed as any movie is.
void settleStillMoment(MySinglePic& movie) {
    if (movie.livePhotoStillImageTime().isValid() && livePhotoMovieType::isKnown(movie.seemsRealLivePhotoType())) {
        return;
    }
    // A file that cannot be read keeps what the item knew (from its working state) and is not read again.
    if (const std::optional<LivePhotoMovieWriter::StillMoment> read =
            LivePhotoMovieWriter::readStillMoment(movie.spPath())) {
        movie.setLivePhotoStillImageTime(read->time);
        movie.setSeemsRealLivePhotoType(read->livePhotoType);
    } else {
        if (!movie.livePhotoStillImageTime().isValid()) {
            movie.setLivePhotoStillImageTime(platform::MediaTime::zero());
        }
        movie.setSeemsRealLivePhotoType(LivePhotoMovieType::NoLivePhotoInfo);
    }
    if (!livePhotoMovieType::isRealLivePhoto(movie.seemsRealLivePhotoType())) {
        movie.setLivePhotoPreviewDisplayWAType(1);
    }
}

}   // namespace

LivePhotoPlayback::LivePhotoPlayback(MovieEngine& previewEngine, MovieEngine& fullEngine, LivePhotoPlaybackHost& host)
    : m_previewEngine(previewEngine), m_fullEngine(fullEngine), m_host(host) {}

LivePhotoPlayback::~LivePhotoPlayback() {
    *m_alive = false;
    m_previewEngine.unload();
    m_fullEngine.unload();
}

bool LivePhotoPlayback::isPreviewWanted(int64_t previewType, bool slideshow) {
    switch (previewType) {
    case 1:
        return !slideshow;
    case 2:
        return slideshow;
    case 3:
        return true;
    default:
        return false;
    }
}

// --- The preview on arrival.

platform::MediaTime LivePhotoPlayback::previewStartTimeFor(MySinglePic& still, bool swipeIn) const {
    MySinglePic* movie = livePhotoMovieOf(still);
    if (!movie) {
        return platform::MediaTime::invalid();
    }
    settleStillMoment(*movie);
    LivePhotoTiming::StartInputs in;
    in.stillMoment = movie->livePhotoStillImageTime();
    in.swipeIn = swipeIn;
    in.longerAllowed = m_host.isSlideShowActive();
    in.durationAndSpeedType = m_host.durationAndSpeedType();
    in.gapToShownPrevious = m_host.gapToShownPrevious(still);
    return LivePhotoTiming::previewStartTime(in);
}

void LivePhotoPlayback::displayLivePhotoWithAnim(MySinglePic& still, bool swipeIn) {
    MySinglePic* movie = livePhotoMovieOf(still);
    if (!movie || !previewStartTimeFor(still, swipeIn).isValid()) {
        return;
    }
    if (m_previewStill) {
        endPreview(false);
    }
    m_previewStill = &still;
    m_previewSwipeIn = swipeIn;
    m_previewPlaying = false;
    m_previewEndWaitsForSwipe = false;
    const uint64_t generation = ++m_previewGeneration;
    m_host.previewSetUp();
    MovieEngine::Callbacks callbacks;
    callbacks.loaded = [this, alive = std::weak_ptr<bool>(m_alive), generation](MovieEngine::LoadResult result) {
        if (const auto flag = alive.lock(); flag && *flag) {
            previewLoaded(generation, static_cast<int>(result));
        }
    };
    callbacks.playedToEnd = [this, alive = std::weak_ptr<bool>(m_alive), generation] {
        if (const auto flag = alive.lock(); flag && *flag && generation == m_previewGeneration) {
            livePhotoPreviewAnimDidEnd();
        }
    };
    m_previewEngine.setMuted(true);
    m_previewEngine.load(movie->spPath(), std::move(callbacks));
}

void LivePhotoPlayback::previewLoaded(uint64_t generation, int result) {
    if (generation != m_previewGeneration || !m_previewStill) {
        return;
    }
    if (static_cast<MovieEngine::LoadResult>(result) != MovieEngine::LoadResult::Ready) {
        m_host.beep();
        livePhotoPreviewAnimShouldEnd();
        return;
    }
    livePhotoPreviewAnimGo(generation);
}

void LivePhotoPlayback::livePhotoPreviewAnimGo(uint64_t generation) {
    const platform::MediaTime start = previewStartTimeFor(*m_previewStill, m_previewSwipeIn);
    m_host.previewWillSeek();
    m_previewEngine.seek(start, 0, 0, [this, alive = std::weak_ptr<bool>(m_alive), generation, start](bool finished) {
        if (const auto flag = alive.lock();
            !flag || !*flag || !finished || generation != m_previewGeneration || !m_previewStill) {
            return;
        }
        MySinglePic* movie = livePhotoMovieOf(*m_previewStill);
        if (!movie) {
            return;
        }
        m_boundary =
            LivePhotoTiming::boundaryTime(movie->livePhotoStillImageTime(), m_previewEngine.nominalFrameRate());
        const double stretch = LivePhotoTiming::subtract(m_boundary, start).seconds();
        m_previewRate = LivePhotoTiming::previewRate(m_previewSwipeIn, stretch, m_host.isSlideShowActive(),
                                                     m_host.durationAndSpeedType());
        m_previewPlaying = true;
        m_previewEngine.setRate(m_previewRate);
        m_host.setPreviewShown(true);
    });
}

void LivePhotoPlayback::tick() {
    if (!m_previewPlaying || !m_boundary.isValid()) {
        return;
    }
    if (LivePhotoTiming::subtract(m_previewEngine.currentTime(), m_boundary).value >= 0) {
        m_previewEngine.setRate(0);
        m_previewPlaying = false;
        livePhotoPreviewAnimDidEnd();
    }
}

void LivePhotoPlayback::livePhotoPreviewAnimDidEnd() {
    m_previewPlaying = false;
    if (m_host.isSwipeAnimating()) {
        m_previewEndWaitsForSwipe = true;
        return;
    }
    endPreview(true);
}

void LivePhotoPlayback::livePhotoPreviewAnimShouldEnd() { endPreview(false); }

void LivePhotoPlayback::swipeEnded() {
    if (m_previewEndWaitsForSwipe && !m_previewPlaying) {
        endPreview(true);
    }
}

void LivePhotoPlayback::endPreview(bool animated) {
    if (!m_previewStill) {
        return;
    }
    ++m_previewGeneration;
    m_previewEngine.cancelPendingSeeks();
    m_previewEngine.setRate(0);
    m_previewEngine.unload();
    m_previewStill = nullptr;
    m_previewPlaying = false;
    m_previewEndWaitsForSwipe = false;
    m_boundary = platform::MediaTime::invalid();
    m_host.setPreviewShown(false);
    m_host.previewEnded(animated);
}

// --- The full playback.

void LivePhotoPlayback::playLivePhoto(MySinglePic& still, bool endingPossible) {
    MySinglePic* movie = livePhotoMovieOf(still);
    if (!movie || m_host.refusesFullPlayback() || m_isEndingInProgress) {
        return;
    }
    m_isAnimStarted = true;
    m_isEndingPossible = endingPossible;
    m_isWaitingForEnd = false;
    const uint64_t generation = ++m_fullGeneration;
    MovieEngine::Callbacks callbacks;
    callbacks.loaded = [this, alive = std::weak_ptr<bool>(m_alive), generation](MovieEngine::LoadResult result) {
        if (const auto flag = alive.lock(); flag && *flag) {
            fullLoaded(generation, static_cast<int>(result));
        }
    };
    callbacks.playedToEnd = [this, alive = std::weak_ptr<bool>(m_alive), generation] {
        if (const auto flag = alive.lock(); flag && *flag) {
            livePhotoAnimDidEnd(generation);
        }
    };
    m_fullEngine.setMuted(false);
    const std::vector<MovieEngine::Stretch> stretches = fullPlaybackStretches(still);
    if (stretches.size() > 1) {
        m_fullEngine.loadStretches(stretches, std::move(callbacks));
    } else {
        m_fullEngine.load(movie->spPath(), std::move(callbacks));
    }
}

std::vector<MovieEngine::Stretch> LivePhotoPlayback::fullPlaybackStretches(MySinglePic& still) const {
    MySinglePic* movie = livePhotoMovieOf(still);
    if (!movie) {
        return {};
    }
    const std::vector<MovieEngine::Stretch> alone{{movie->spPath()}};
    if (!m_host.visualizesOverlaps() || !still.compoundLivePhotoNext()) {
        return alone;
    }
    // The chain from this still on; each item's movie starts at its own instant.
    std::vector<MySinglePic*> stills;
    std::vector<LivePhotoTiming::ChainItem> chain;
    for (MySinglePic* item = &still; item && stills.size() < 64; item = item->compoundLivePhotoNext()) {
        MySinglePic* itemMovie = livePhotoMovieOf(*item);
        const platform::OptionalDate start =
            itemMovie ? item->livePhotoTimes().livePhotoStartTime() : platform::OptionalDate();
        if (itemMovie && (!start || itemMovie->movDuration() <= 0)) {
            return alone;   // a movie not measured yet: the still's own movie
        }
        LivePhotoTiming::ChainItem link;
        link.movieStart = start ? start->secondsSince1970() : 0.0;
        link.movieDuration = itemMovie ? itemMovie->movDuration() : 0.0;
        link.inShownFolder = item->spSingleRealFolder() == still.spSingleRealFolder();
        link.hasMovie = itemMovie != nullptr;
        stills.push_back(item);
        chain.push_back(link);
    }
    std::vector<MovieEngine::Stretch> stretches;
    for (const LivePhotoTiming::Segment& segment : LivePhotoTiming::compositionSegments(chain)) {
        stretches.push_back({livePhotoMovieOf(*stills[segment.item])->spPath(), segment.start, segment.length});
    }
    return stretches.empty() ? alone : stretches;
}

void LivePhotoPlayback::fullLoaded(uint64_t generation, int result) {
    if (generation != m_fullGeneration) {
        return;
    }
    if (static_cast<MovieEngine::LoadResult>(result) != MovieEngine::LoadResult::Ready) {
        // Nothing plays: the request ends here, so that a later release is not taken for ending a playback.
        m_host.beep();
        m_fullEngine.unload();
        m_isAnimStarted = false;
        m_isEndingPossible = false;
        m_isWaitingForEnd = false;
        return;
    }
    endPreview(false);
    m_host.pauseSlideShow();
    m_isPlaying = true;
    m_isPaused = false;
    m_isEndingInProgress = false;
    m_isFadedIn = false;
    m_fullEngine.seek(
        platform::MediaTime::zero(), 0, 0, [this, alive = std::weak_ptr<bool>(m_alive), generation](bool finished) {
            if (const auto flag = alive.lock(); !flag || !*flag || !finished || generation != m_fullGeneration) {
                return;
            }
            m_host.livePhotoPlayingChanged();
            m_host.fadeFullPlayback(1.0, kFadeSeconds, [this, alive = std::weak_ptr<bool>(m_alive), generation] {
                if (const auto flag = alive.lock(); flag && *flag && generation == m_fullGeneration && m_isPlaying) {
                    m_isFadedIn = true;
                    // The movie ended while fading in, and the request was released.
                    if (m_isWaitingForEnd && m_isEndingPossible) {
                        playLivePhotoEndAnim();
                    }
                }
            });
            if (!m_isPaused) {
                m_fullEngine.setRate(1.0);
            }
        });
}

void LivePhotoPlayback::livePhotoAnimDidEnd(uint64_t generation) {
    if (generation != m_fullGeneration || !m_isPlaying) {
        return;
    }
    if (m_isEndingPossible && m_isFadedIn) {
        playLivePhotoEndAnim();
    } else {
        m_isWaitingForEnd = true;
    }
}

void LivePhotoPlayback::keyOrMouseReleased() {
    if (!m_isAnimStarted || m_isEndingPossible) {
        return;
    }
    m_isEndingPossible = true;
    if (m_isWaitingForEnd) {
        playLivePhotoEndAnim();
    }
}

void LivePhotoPlayback::playLivePhotoEndAnim() {
    if (!m_isPlaying || !m_isFadedIn || m_isEndingInProgress) {
        return;
    }
    m_isEndingInProgress = true;
    m_isAnimStarted = false;
    m_host.livePhotoPlayingChanged();
    const uint64_t generation = m_fullGeneration;
    m_host.fadeFullPlayback(0.0, kFadeSeconds, [this, alive = std::weak_ptr<bool>(m_alive), generation] {
        if (const auto flag = alive.lock(); flag && *flag && generation == m_fullGeneration) {
            cleanupLivePhotoPlaying();
            m_host.resumeSlideShow();
        }
    });
}

void LivePhotoPlayback::endLifePhotoPlayback() {
    if (!m_isEndingInProgress) {
        playLivePhotoEndAnim();
    }
}

void LivePhotoPlayback::reallyEndLifePhotoPlayback() {
    if (!m_isPlaying) {
        return;
    }
    cleanupLivePhotoPlaying();
    m_host.resumeSlideShow();
}

void LivePhotoPlayback::pauseLivePhoto() {
    if (m_isPlaying) {
        m_isPaused = true;
        m_fullEngine.setRate(0);
    }
}

bool LivePhotoPlayback::resumeLivePhoto() {
    if (!m_isPlaying || !m_isPaused) {
        return false;
    }
    m_isPaused = false;
    m_fullEngine.setRate(1.0);
    return true;
}

void LivePhotoPlayback::cleanupLivePhotoPlaying() {
    if (!m_isPlaying && !m_isAnimStarted) {
        return;
    }
    ++m_fullGeneration;
    m_fullEngine.setRate(0);
    m_fullEngine.unload();
    m_isPlaying = false;
    m_isPaused = false;
    m_isEndingInProgress = false;
    m_isAnimStarted = false;
    m_isFadedIn = false;
    m_isWaitingForEnd = false;
    m_host.removeFullPlayback();
    m_host.livePhotoPlayingChanged();
}
