#include "fullscreen/movie/MoviePlayback.h"
#include "fullscreen/movie/MoviePositions.h"

#include "media/item/MySinglePic.h"

#include "tests/fullscreen/movie/ScriptedMovieEngine.h"
#include "tests/media/MediaTestDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

using platform::MediaTime;

namespace {

class PlaybackHost : public MoviePlaybackHost {
public:
    MySinglePic* shownItem() const override { return pic; }
    bool isValidAnimation() const override { return pic && pic->isMovie(); }
    bool isOptionHeld() const override { return option; }
    bool isOpenCloseAnimRunning() const override { return false; }
    bool isSlideShowActive() const override { return false; }
    void playbackChanged() override {}
    void movieEnded() override {}
    void displayStatus(const QString& text) override { statuses.push_back(text); }
    void showBookmarkMode(int mode) override { modes.push_back(mode); }
    void displayLooped() override { ++loops; }
    void setPlayerLayerShown(bool shown) override { layerShown = shown; }
    void showMovieNotPlayable() override { ++notPlayable; }
    void positionsChanged() override { ++changes; }
    void runLater(int, std::function<void()> work) override { later.push_back(std::move(work)); }
    double shouldLoopIndependentMoviePlay() const override { return loopBelow; }
    void runAll() {
        while (!later.empty()) {
            auto work = std::move(later.front());
            later.pop_front();
            work();
        }
    }

    MySinglePic* pic = nullptr;
    bool option = false;
    bool layerShown = false;
    int notPlayable = 0;
    int loops = 0;
    int changes = 0;
    double loopBelow = 0;
    std::vector<QString> statuses;
    std::vector<int> modes;
    std::deque<std::function<void()>> later;
};

class MoviePlaybackTest : public ::testing::Test {
protected:
    void SetUp() override { useMovie(60); }
    void useMovie(double seconds) {
        movie = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("m.mov"),
                                              DateSource::MovieHeaderCreation, platform::OptionalDate());
        movie->setMovDuration(seconds);
        engine.durationSeconds = seconds;
        host.pic = movie.get();
        playback.showItem(movie.get());
    }
    void playToPlayable() {
        playback.playMovie();
        ASSERT_TRUE(playback.isActivatedAndPlayable());
    }

    ScriptedEngine engine;
    PlaybackHost host;
    MoviePlayback playback{engine, host};
    std::shared_ptr<MySinglePic> movie;
};

// The first play opens the movie, seeks exactly to where the item was left, shows the moving picture and plays.
TEST_F(MoviePlaybackTest, ActivationSeeksToTheRememberedTimeThenPlays) {
    movie->setMovCurrentTime(MediaTime::fromSeconds(12, 600));
    engine.autoSeek = false;
    playback.playMovie();
    EXPECT_EQ(playback.processLocation(), MoviePlayback::kWaitingForFrame);
    EXPECT_TRUE(playback.isActivatedButNotPlayableYet());
    ASSERT_EQ(engine.seeks.size(), 1u);
    EXPECT_EQ(engine.seeks.front().time.seconds(), 12.0);
    EXPECT_EQ(engine.seeks.front().before, 0.0);
    EXPECT_FALSE(host.layerShown);
    // A drag that starts now is ignored.
    playback.trackingSessionWillStart();
    EXPECT_FALSE(playback.isScrubbingInProgress());
    engine.completeSeeks();
    EXPECT_EQ(playback.processLocation(), MoviePlayback::kPlayable);
    EXPECT_TRUE(host.layerShown);
    EXPECT_EQ(engine.rate(), 1.0);
    EXPECT_TRUE(playback.isMainMoviePlaying());

    playback.removePossiblePlayerLayer();
    EXPECT_EQ(playback.processLocation(), MoviePlayback::kNone);
    EXPECT_FALSE(host.layerShown);
    EXPECT_FALSE(playback.isMainMoviePlaying());
}

// A frame step on a movie that is not activated activates it, seeks to the remembered time, then steps one frame.
TEST_F(MoviePlaybackTest, StepBeforeActivationStepsOnceAfterIt) {
    movie->setMovCurrentTime(MediaTime::fromSeconds(2, 600));
    playback.stepForward();
    EXPECT_TRUE(playback.isActivatedAndPlayable());
    EXPECT_EQ(engine.steps, std::vector<int>{1});
    EXPECT_EQ(engine.rate(), 0.0);
    EXPECT_NEAR(engine.currentTime().seconds(), 2.0 + 1.0 / 30.0, 1e-9);
    // A jump before activation seeks by its amount from the remembered time.
    useMovie(20);
    playback.removePossiblePlayerLayer();
    movie->setMovCurrentTime(MediaTime::fromSeconds(4, 600));
    playback.showItem(movie.get());
    playback.jumpBackward();
    EXPECT_DOUBLE_EQ(engine.lastSought.time.seconds(), 2.0);
}

TEST_F(MoviePlaybackTest, JumpsWhilePlayingPauseOnceAndResumeAfterTheSeek) {
    playToPlayable();
    engine.autoSeek = false;
    engine.time = MediaTime::fromSeconds(30, 600);
    playback.jumpForward();
    playback.jumpForward();
    playback.jumpForward();
    EXPECT_EQ(engine.pauses, 1);
    ASSERT_EQ(engine.seeks.size(), 1u);
    EXPECT_DOUBLE_EQ(engine.seeks.front().time.seconds(), 35.0);
    EXPECT_EQ(engine.rate(), 0.0);
    engine.completeSeeks();
    EXPECT_EQ(engine.rate(), 1.0);
    EXPECT_EQ(playback.wasMovieStoppedCount(), 0);
    EXPECT_FALSE(playback.isSeekingInProgress());
    // A step while playing does nothing.
    playback.stepForward();
    EXPECT_TRUE(engine.steps.empty());
    EXPECT_TRUE(engine.seeks.empty());
}

// A jump that arrives during a seek of a paused movie is dropped; once the seek is done, where the scrubber stands is
// sought once more (with the scrubber's tolerance), and nothing after that.
TEST_F(MoviePlaybackTest, SuppressedJumpReplaysTheScrubberOnce) {
    playToPlayable();
    playback.stopMovie();
    engine.autoSeek = false;
    engine.time = MediaTime::fromSeconds(10, 600);
    playback.jumpForward();
    playback.jumpForward();
    ASSERT_EQ(engine.seeks.size(), 1u);
    ScriptedEngine::Seek first = std::move(engine.seeks.front());
    engine.seeks.pop_front();
    engine.time = first.time;
    first.done(true);
    ASSERT_EQ(engine.seeks.size(), 1u);
    EXPECT_DOUBLE_EQ(engine.seeks.front().time.seconds(), 15.0);
    EXPECT_TRUE(std::isinf(engine.seeks.front().before));
    engine.completeSeeks();
    EXPECT_TRUE(engine.seeks.empty());
    EXPECT_FALSE(playback.isSeekingInProgress());
}

TEST_F(MoviePlaybackTest, ScrubbingAndScrollingSeekTheScrubbersValue) {
    playToPlayable();
    playback.trackingSessionWillStart();
    EXPECT_EQ(engine.rate(), 0.0);
    playback.setScrubValue(20.5);
    host.option = true;
    playback.changePosition();
    EXPECT_DOUBLE_EQ(engine.lastSought.time.seconds(), 20.5);
    EXPECT_EQ(engine.lastSought.before, 0.5);
    host.option = false;
    playback.trackingSessionDidEnd();
    EXPECT_EQ(engine.rate(), 1.0);   // it played when the drag began

    useMovie(90);
    playback.setScrubValue(10);
    playback.movieScrollBegan();
    playback.movieScrollChanged(20, 0, true);
    EXPECT_DOUBLE_EQ(playback.scrubValue(), 11.0);
    playback.movieScrollEnded();
    EXPECT_FALSE(playback.isGestureScrubbing());
    EXPECT_DOUBLE_EQ(engine.lastSought.time.seconds(), 11.0);
}

TEST_F(MoviePlaybackTest, SpeedStepsOnlyWhilePlaying) {
    playToPlayable();
    playback.playbackSpeedUp();
    EXPECT_EQ(engine.rate(), 2.0);
    playback.playbackSlowDown();
    playback.playbackSlowDown();
    playback.playbackSlowDown();
    EXPECT_EQ(engine.rate(), 0.1);
    playback.playbackSlowDown();
    EXPECT_EQ(engine.rate(), 0.1);
    EXPECT_EQ(host.statuses, (std::vector<QString>{"2x", "1x", "0.5x", "0.1x"}));
    playback.stopMovie();
    playback.playbackSpeedUp();
    EXPECT_EQ(engine.rate(), 0.0);
}

// The end of a movie played on its own: it stops with both controls enabled, or starts again when it is shorter
// than the looping length. An end of a player that was replaced does nothing.
TEST_F(MoviePlaybackTest, EndOfTheMovie) {
    useMovie(20);
    playToPlayable();
    engine.time = engine.duration();
    engine.end();
    EXPECT_TRUE(playback.didIndependentMoviePlayToTheEnd());
    EXPECT_TRUE(playback.isMainPlayUIEnabled());
    EXPECT_TRUE(playback.isSubPlayUIEnabled());
    EXPECT_EQ(playback.remainingText(), QStringLiteral("-00:00:00"));
    // Play again: from the start.
    playback.togglePlay();
    EXPECT_EQ(engine.lastSought.time.seconds(), 0.0);
    EXPECT_EQ(engine.rate(), 1.0);

    host.loopBelow = 30;
    engine.time = engine.duration();
    engine.end();
    EXPECT_EQ(engine.lastSought.time.seconds(), 0.0);
    EXPECT_EQ(engine.rate(), 1.0);
    EXPECT_FALSE(playback.didIndependentMoviePlayToTheEnd());
}

// The player's own end may lie a fraction of a frame before or after the item's duration (the container's and the
// header's durations): the time ticks after the end leave the movie played to its end, until it is moved away.
TEST_F(MoviePlaybackTest, TheEndOutlastsTheTimeTicksWhateverThePlayersOwnDuration) {
    for (const double playerEnd : {20.0 - 1.0 / 600, 20.0, 20.0 + 1.0 / 600}) {
        playback.removePossiblePlayerLayer();
        useMovie(20);
        engine.durationSeconds = playerEnd;
        playToPlayable();
        engine.time = engine.duration();
        engine.end();
        ASSERT_TRUE(playback.didIndependentMoviePlayToTheEnd()) << playerEnd;
        playback.timeObserverTick();
        playback.updateUIWithoutTimer();
        EXPECT_TRUE(playback.didIndependentMoviePlayToTheEnd()) << playerEnd;
        EXPECT_EQ(playback.scrubValue(), 20.0) << playerEnd;

        engine.time = MediaTime::fromSeconds(12, 600);
        playback.timeObserverTick();
        EXPECT_FALSE(playback.didIndependentMoviePlayToTheEnd()) << playerEnd;
        EXPECT_EQ(playback.scrubValue(), 12.0) << playerEnd;
    }
}

TEST_F(MoviePlaybackTest, UnplayableMovieShowsTheMarkAndEnablesTheControls) {
    engine.autoLoad = false;
    playback.playMovie();
    EXPECT_FALSE(playback.isMainPlayUIEnabled());
    engine.finishLoad(MovieEngine::LoadResult::NoVideo);
    EXPECT_EQ(host.notPlayable, 1);
    EXPECT_EQ(playback.processLocation(), MoviePlayback::kNone);
    EXPECT_TRUE(playback.isMainPlayUIEnabled());
}

// Positions: saving the current time (once), jumping to positions with wrapping, the chapter and its removal.
TEST_F(MoviePlaybackTest, PositionsSaveJumpAndChapter) {
    playToPlayable();
    playback.stopMovie();
    engine.time = MediaTime{123456, 10000, MediaTime::kValid, 0};
    playback.saveMoviePosition();
    host.runAll();
    EXPECT_EQ(movie->currentMovPosKey(), QStringLiteral("12.346"));
    EXPECT_EQ(host.modes, std::vector<int>{0});
    EXPECT_EQ(host.changes, 1);
    EXPECT_FALSE(movie->movPositionThumbs().value(QStringLiteral("12.346")).isEmpty());
    playback.saveMoviePosition();   // standing on it: nothing
    EXPECT_TRUE(host.later.empty());

    engine.time = MediaTime::fromSeconds(30, 600);
    playback.timeObserverTick();
    movie->setCurrentMovPosKey(QString());
    playback.saveMoviePosition();
    host.runAll();
    ASSERT_EQ(movie->movPositions().size(), 2);

    // At 30 s standing on it: next wraps to 12.346 s and shows the wrap; previous goes back to 30 s.
    playback.nextPosition();
    EXPECT_EQ(host.loops, 1);
    EXPECT_NEAR(engine.currentTime().seconds(), 12.3456, 1e-9);
    EXPECT_EQ(engine.lastSought.before, 0.0);
    EXPECT_EQ(movie->currentMovPosKey(), QStringLiteral("12.346"));
    playback.prevPosition();
    EXPECT_EQ(movie->currentMovPosKey(), QStringLiteral("30.000"));

    // Fixing another position jumps there first; fixing the chapter again takes it off.
    playback.fixateMoviePosition(12.3456);
    EXPECT_EQ(movie->chapterMovPosKey(), QStringLiteral("12.346"));
    EXPECT_EQ(movie->currentMovPosKey(), QStringLiteral("12.346"));
    playback.fixateMoviePosition(12.3456);
    EXPECT_TRUE(movie->chapterMovPosKey().isEmpty());
    playback.fixateMoviePosition(30);
    playback.removeMoviePosition(30);
    EXPECT_TRUE(movie->chapterMovPosKey().isEmpty());
    EXPECT_EQ(movie->movPositions().size(), 1);
    EXPECT_EQ(host.modes, (std::vector<int>{0, 0, 2, 3, 2, 1}));
}

// A position jump on a movie that is not activated activates it at the position, and plays nothing afterwards.
TEST_F(MoviePlaybackTest, PositionJumpActivatesAtThePosition) {
    MoviePositions::savePosition(*movie, MediaTime::fromSeconds(8, 600), {});
    movie->setCurrentMovPosKey(QString());
    movie->setMovCurrentTime(MediaTime::zero());
    engine.autoSeek = false;
    playback.loadMoviePosition(8);
    EXPECT_TRUE(playback.isBookmarkEnabling());
    ASSERT_EQ(engine.seeks.size(), 1u);
    EXPECT_EQ(engine.seeks.front().time.seconds(), 8.0);
    engine.completeSeeks();
    EXPECT_FALSE(playback.isBookmarkEnabling());
    EXPECT_EQ(engine.rate(), 0.0);
    EXPECT_TRUE(engine.seeks.empty());
}

}   // namespace
