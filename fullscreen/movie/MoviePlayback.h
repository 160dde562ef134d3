#pragma once

#include "fullscreen/movie/MoviePlayer.h"
#include "fullscreen/movie/MovieRules.h"

#include "platform/MediaTime.h"

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>

class MovieEngine;
class MySinglePic;

// What the movie playback needs of the preview around it. Main thread only.
class MoviePlaybackHost {
public:
    virtual ~MoviePlaybackHost() = default;
    // The item the preview shows; none when it shows nothing.
    [[nodiscard]] virtual MySinglePic* shownItem() const = 0;
    // The shown item is a movie that can be played: a movie with a known frame size whose file is in place.
    [[nodiscard]] virtual bool isValidAnimation() const = 0;
    [[nodiscard]] virtual bool isOpenCloseAnimRunning() const = 0;
    [[nodiscard]] virtual bool isSlideShowActive() const = 0;
    // The Option key is held now (scrubs then seek within half a second).
    [[nodiscard]] virtual bool isOptionHeld() const = 0;
    // A status box over the preview ("2x", a position saved ...).
    virtual void displayStatus(const QString& text) = 0;
    // A position status (0 saved, 1 removed, 2 fixed, 3 unfixed) or the wrap of a position move.
    virtual void showBookmarkMode(int mode) = 0;
    virtual void displayLooped() = 0;
    // What the movie's controls and picture show changed: the scrubber, the times, the play controls, the layer.
    virtual void playbackChanged() = 0;
    // The moving picture replaces the still (shown) or goes (torn down).
    virtual void setPlayerLayerShown(bool shown) = 0;
    // The movie cannot be played: the not-playable mark.
    virtual void showMovieNotPlayable() = 0;
    // A change of the item's positions or chapter (the working state notes it).
    virtual void positionsChanged() = 0;
    // The movie played to its end (and does not loop): a slideshow of movies goes on.
    virtual void movieEnded() = 0;
    // Work after the current event, after a delay.
    virtual void runLater(int milliseconds, std::function<void()> work) = 0;
    // Movies shorter than this many seconds start again at their end when they play on their own
    // ("shouldLoopIndependentMoviePlay"; 0: never).
    [[nodiscard]] virtual double shouldLoopIndependentMoviePlay() const = 0;
};

// The playback of the shown movie in the full-screen preview: its activation on the first command (open, first
// picture, first seek to where the item was left, then the command), play and pause, jumps and frame steps, scrubbing
// by dragging or scrolling with one seek in flight at a time, speeds, the end of the movie, movies that cannot be
// played, the times shown; and the item's marked positions and chapter. Commands that arrive before the movie is
// playable wait for the activation. Main thread only.
class MoviePlayback final : public MoviePlayer {
public:
    // Activation stages (`processLocation`).
    enum Stage : int { kNone = 0, kLoading = 1, kWaitingForFrame = 2, kPlayable = 3 };

    MoviePlayback(MovieEngine& engine, MoviePlaybackHost& host);
    // A movie with a known frame size whose file is in place.
    [[nodiscard]] static bool isPlayableMovie(const MySinglePic* pic);
    ~MoviePlayback() override;
    MoviePlayback(const MoviePlayback&) = delete;
    MoviePlayback& operator=(const MoviePlayback&) = delete;

    // --- MoviePlayer.
    [[nodiscard]] bool isActivated() const override { return m_processLocation != kNone; }
    [[nodiscard]] bool isActivatedAndPlayable() const override { return m_processLocation >= kPlayable; }
    [[nodiscard]] platform::MediaTime currentTime() const override;
    void stop() override { stopMovie(); }
    void removePossiblePlayerLayer() override;
    [[nodiscard]] QImage movieImageAtTime(platform::MediaTime time, platform::MediaTime* actualTime) override;

    // --- State.
    [[nodiscard]] int processLocation() const { return m_processLocation; }
    [[nodiscard]] bool isActivatedButNotPlayableYet() const {
        return m_processLocation == kLoading || m_processLocation == kWaitingForFrame;
    }
    [[nodiscard]] bool isMainMoviePlaying() const;
    [[nodiscard]] bool isSeekingInProgress() const { return m_isSeekingInProgress; }
    [[nodiscard]] bool isScrubbingInProgress() const { return m_isScrubbingInProgress; }
    [[nodiscard]] bool isBookmarkEnabling() const { return m_isBookmarkEnabling; }
    [[nodiscard]] int wasMovieStoppedCount() const { return m_wasMovieStoppedCount; }
    [[nodiscard]] bool didIndependentMoviePlayToTheEnd() const { return m_didIndependentMoviePlayToTheEnd; }
    [[nodiscard]] bool didChangeMainMoviePosition() const { return m_didChangeMainMoviePosition; }
    void clearDidChangeMainMoviePosition() { m_didChangeMainMoviePosition = false; }
    [[nodiscard]] bool isValidAnimation() const { return m_host.isValidAnimation(); }
    // The movie's own play control may start it.
    [[nodiscard]] bool isIndependentMoviePlaybackPossible() const;
    [[nodiscard]] bool isMainPlayUIEnabled() const { return m_mainPlayUIEnabled; }
    [[nodiscard]] bool isSubPlayUIEnabled() const { return m_subPlayUIEnabled; }
    void setMainPlayUIEnabled(bool enabled) { m_mainPlayUIEnabled = enabled; }
    void setSubPlayUIEnabled(bool enabled) { m_subPlayUIEnabled = enabled; }
    // A menu of the preview opened while the movie played and paused it.
    void setWasPlayingOnMenuOpen(bool was) { m_wasPlayingOnMenuOpen = was; }
    [[nodiscard]] bool wasPlayingOnMenuOpen() const { return m_wasPlayingOnMenuOpen; }

    // The scrubber: its range (0 ... the item's duration) and value, and the two time texts.
    [[nodiscard]] double scrubValue() const { return m_scrubValue; }
    [[nodiscard]] double scrubMaximum() const { return m_scrubMaximum; }
    [[nodiscard]] const QString& elapsedText() const { return m_texts.elapsed; }
    [[nodiscard]] const QString& remainingText() const { return m_texts.remaining; }
    [[nodiscard]] bool isGestureScrubbing() const { return m_isGestureScrubbing; }

    // The preview shows another item (or a movie anew): the scrubber takes the movie's range and remembered time.
    void showItem(MySinglePic* pic);

    // --- Activation and play.
    void enableMovieViewWithMovie(MySinglePic* pic = nullptr);
    void playMovie();
    void stopMovie();
    // From the start: with a sender (a control) the movie plays; without one only when it is not activated.
    void playMovieFromTheStart(bool withSender);
    // Plays when paused, pauses when playing (the movie's own play control).
    void togglePlay();

    // --- Jumps and steps: direction 1 forwards, 2 backwards.
    void jumpDirection(int direction, MovieRules::JumpType type);
    void stepForward() { jumpDirection(1, MovieRules::JumpType::Step); }
    void stepBackward() { jumpDirection(2, MovieRules::JumpType::Step); }
    void jumpForward() { jumpDirection(1, MovieRules::JumpType::Jump); }
    void jumpBackward() { jumpDirection(2, MovieRules::JumpType::Jump); }

    // --- Scrubbing: a drag of the scrubber sets its value and seeks continuously.
    void trackingSessionWillStart();
    void setScrubValue(double value) { m_scrubValue = value; }
    void changePosition();
    void trackingSessionDidEnd();
    // Scrolling over the movie.
    void movieScrollBegan();
    void movieScrollChanged(double deltaX, double deltaY, bool precise);
    void movieScrollEnded(bool aborted = false);
    void abortMovieScrollIfNec();

    // --- Speed.
    void playbackSpeedUp();
    // The playing speed (0 paused); a playing movie takes another one, shown as the speed steps show theirs.
    [[nodiscard]] double rate() const;
    void setPlayingRate(double rate);
    void playbackSlowDown();

    // --- The periodic observer (ten times a second while a player exists) and a refresh without it.
    void timeObserverTick();
    void updateUIWithoutTimer();

    // --- Positions and the chapter.
    void saveMoviePosition();
    // Jumps to a position; `mixedState`: the menu item of the current position asked again.
    void loadMoviePosition(double seconds, bool mixedState = false);
    void jumpToTime(platform::MediaTime time);
    void nextPosition() { moveToPosition(true); }
    void prevPosition() { moveToPosition(false); }
    void removeMoviePosition(double seconds);
    // `fromFixAction`: the fix or unfix command itself (it shows a status); `inCheckedSubmenu`: no jump first.
    void fixateMoviePosition(double seconds, bool fromFixAction = true, bool inCheckedSubmenu = false);

private:
    // One step of the playing rate, faster or slower, with its status text.
    void stepRate(std::optional<double> (*next)(double));
    bool isReadyToSeek(double additionIfInactive);
    void loaded(uint64_t generation, int result);
    void readyForDisplay();
    void movieActivationSeekCompleted();
    void movieDidEnd(uint64_t generation);
    void onError(int code);
    void play();
    void clearMovPosition();
    void resumingCompletion(bool finished);
    void possiblyUpdatePositionAfterSuppression();
    void updateDurationStrings(double seconds);
    // The scrubber's value for a player time: within the item's duration, and at its maximum once the player stands
    // at its own end (the player's duration may differ from the item's by a fraction of a frame).
    [[nodiscard]] double scrubberValueAt(double seconds) const;
    void continueSaveMoviePosition(bool wasPlaying);
    void moveToPosition(bool forwards);
    // A position's exact seek: activating at it, or pausing for the seek and playing on afterwards (with the
    // movie's own control available, `resumesWithOwnControl`, when the seek paused it).
    void seekToPosition(platform::MediaTime time, bool wasPlaying, bool resumesWithOwnControl);
    [[nodiscard]] MySinglePic* item() const;
    [[nodiscard]] double movDuration() const;
    [[nodiscard]] double toleranceNow() const;

    MovieEngine& m_engine;
    MoviePlaybackHost& m_host;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    uint64_t m_generation = 0;   // each activation; callbacks of an older one are dropped
    MySinglePic* m_activeItem = nullptr;

    int m_processLocation = kNone;
    bool m_hasTimeObserver = false;
    bool m_isActivatingInProgress = false;
    bool m_isScrubbingInProgress = false;
    bool m_isSeekingInProgress = false;
    bool m_wasASeekSuppressed = false;
    bool m_isScrubbingToEnable = false;
    bool m_isQuickJumpToEnable = false;
    double m_scrubbingEnableAddition = 0;
    bool m_isBookmarkEnabling = false;
    int m_wasMovieStoppedCount = 0;
    bool m_shouldMoviePlay = false;
    bool m_allowIndependentMoviePlay = false;
    bool m_wasPlayingOnMenuOpen = false;
    bool m_didIndependentMoviePlayToTheEnd = false;
    bool m_didChangeMainMoviePosition = false;
    bool m_mainPlayUIEnabled = true;
    bool m_subPlayUIEnabled = true;
    bool m_isGestureScrubbing = false;
    bool m_resumePending = false;
    uint64_t m_resumeGeneration = 0;
    double m_gestureValue = 0;
    double m_scrubValue = 0;
    double m_scrubMaximum = 0;
    MovieRules::TimeTexts m_texts;
};
