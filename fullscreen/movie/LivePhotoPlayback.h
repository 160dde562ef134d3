#pragma once

#include "fullscreen/movie/MovieEngine.h"
#include "platform/MediaTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MySinglePic;

// What the Live Photo playback needs of the preview around it. Main thread only.
class LivePhotoPlaybackHost {
public:
    virtual ~LivePhotoPlaybackHost() = default;
    [[nodiscard]] virtual bool isSlideShowActive() const = 0;
    // "livePhotoPreviewDurationAndSpeedType".
    [[nodiscard]] virtual int durationAndSpeedType() const = 0;
    // Seconds from the still of the overlapping Live Photo shown just before this one to this one's; none when the
    // item shown before was not that one.
    [[nodiscard]] virtual std::optional<double> gapToShownPrevious(MySinglePic& still) const = 0;
    // The pictures swipe now: a preview that reaches its end waits for the swipe's end.
    [[nodiscard]] virtual bool isSwipeAnimating() const = 0;
    // Overlapping Live Photos are shown as such ("highlightLivePhotoComps"): the whole playback runs on through
    // the movies of the overlapping Live Photos that follow.
    [[nodiscard]] virtual bool visualizesOverlaps() const = 0;
    // The loupe is open or the slideshow is paused: no full playback starts.
    [[nodiscard]] virtual bool refusesFullPlayback() const = 0;
    // The short preview's picture shows over the still (or goes, and the still shows again).
    virtual void setPreviewShown(bool shown) = 0;
    // The preview was set up for a still: a running slideshow gives the item a whole slide from now.
    virtual void previewSetUp() = 0;
    // The preview's seek starts: a running slideshow waits for the preview (60 s at most).
    virtual void previewWillSeek() = 0;
    // The preview ended, with its closing animation (it reached the still) or at once (another item, a failure);
    // a running slideshow gives the item a whole slide from now.
    virtual void previewEnded(bool animated) = 0;
    // The full playback's picture fades in (1) or out (0) over `seconds`; `done` follows the fade.
    virtual void fadeFullPlayback(double opacity, double seconds, std::function<void()> done) = 0;
    // The full playback's picture goes at once.
    virtual void removeFullPlayback() = 0;
    // A full playback starts or ends (the overlays hide while it plays).
    virtual void livePhotoPlayingChanged() = 0;
    virtual void beep() = 0;
    virtual void pauseSlideShow() = 0;
    virtual void resumeSlideShow() = 0;
};

// A Live Photo in the full-screen preview: the short muted preview of its movie that leads up to the still when the
// user arrives on it (stopped one frame before the still's moment), and the whole movie with sound on request, faded
// in and out, which ends at the later of the movie's end and the release of the key or button that asked for it.
// Each uses its own player. Main thread only.
class LivePhotoPlayback {
public:
    static constexpr double kFadeSeconds = 1.0;

    LivePhotoPlayback(MovieEngine& previewEngine, MovieEngine& fullEngine, LivePhotoPlaybackHost& host);
    ~LivePhotoPlayback();
    LivePhotoPlayback(const LivePhotoPlayback&) = delete;
    LivePhotoPlayback& operator=(const LivePhotoPlayback&) = delete;

    // "livePhotoPreviewType": 0 never, 1 outside a slideshow, 2 during one, 3 always.
    [[nodiscard]] static bool isPreviewWanted(int64_t previewType, bool slideshow);

    // --- The preview on arrival.
    // Where the preview of the still's movie starts; invalid when the movie has no usable still moment.
    [[nodiscard]] platform::MediaTime previewStartTimeFor(MySinglePic& still, bool swipeIn) const;
    // Opens the still's movie muted and plays the stretch up to one frame before the still.
    void displayLivePhotoWithAnim(MySinglePic& still, bool swipeIn);
    // The boundary observer: called often while the preview plays.
    void tick();
    // The preview reached its boundary or end (ends animated, after a running swipe).
    void livePhotoPreviewAnimDidEnd();
    // Another item, a removal, a resize or a failure: the preview ends at once.
    void livePhotoPreviewAnimShouldEnd();
    // The swipe that brought the preview in ended.
    void swipeEnded();
    [[nodiscard]] bool isPreviewRunning() const { return m_previewStill != nullptr; }
    [[nodiscard]] bool isPreviewPlaying() const { return m_previewPlaying; }
    [[nodiscard]] platform::MediaTime previewBoundary() const { return m_boundary; }
    [[nodiscard]] double previewRate() const { return m_previewRate; }

    // --- The full playback.
    // `endingPossible`: asked by a click that has already been released (a menu); else the key or button is held.
    void playLivePhoto(MySinglePic& still, bool endingPossible);
    // What the whole playback of the still plays: its movie, or with overlaps shown and an overlapping Live Photo
    // after it, the stretches of the chain's movies joined (those of other folders left out).
    [[nodiscard]] std::vector<MovieEngine::Stretch> fullPlaybackStretches(MySinglePic& still) const;
    // A key or the mouse button went up.
    void keyOrMouseReleased();
    void endLifePhotoPlayback();
    void reallyEndLifePhotoPlayback();
    void pauseLivePhoto();
    bool resumeLivePhoto();
    void cleanupLivePhotoPlaying();
    [[nodiscard]] bool isLivePhotoPlaying() const { return m_isPlaying; }
    [[nodiscard]] bool isLivePhotoAnimStarted() const { return m_isAnimStarted; }
    [[nodiscard]] bool isLivePhotoEndingInProgress() const { return m_isEndingInProgress; }
    [[nodiscard]] bool isLivePhotoPlayingPaused() const { return m_isPaused; }

private:
    void previewLoaded(uint64_t generation, int result);
    void livePhotoPreviewAnimGo(uint64_t generation);
    void endPreview(bool animated);
    void fullLoaded(uint64_t generation, int result);
    void livePhotoAnimDidEnd(uint64_t generation);
    void playLivePhotoEndAnim();

    MovieEngine& m_previewEngine;
    MovieEngine& m_fullEngine;
    LivePhotoPlaybackHost& m_host;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    MySinglePic* m_previewStill = nullptr;
    bool m_previewSwipeIn = false;
    bool m_previewPlaying = false;
    bool m_previewEndWaitsForSwipe = false;
    uint64_t m_previewGeneration = 0;
    platform::MediaTime m_boundary = platform::MediaTime::invalid();
    double m_previewRate = 0;

    uint64_t m_fullGeneration = 0;
    bool m_isAnimStarted = false;
    bool m_isPlaying = false;
    bool m_isPaused = false;
    bool m_isEndingPossible = false;
    bool m_isWaitingForEnd = false;
    bool m_isEndingInProgress = false;
    bool m_isFadedIn = false;
};
