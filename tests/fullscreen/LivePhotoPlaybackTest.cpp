#include "fullscreen/LivePhotoPlayback.h"

#include "media/item/MySinglePic.h"

#include "tests/fullscreen/ScriptedMovieEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LivePhotoHost : public LivePhotoPlaybackHost {
public:
    bool isSwipeAnimating() const override { return swiping; }
    std::optional<double> gapToShownPrevious(MySinglePic&) const override { return gap; }
    void setPreviewShown(bool shown) override { previewShown = shown; }
    void fadeFullPlayback(double opacity, double, std::function<void()> done) override {
        fades.push_back(opacity);
        pendingFade = std::move(done);
    }
    void removeFullPlayback() override { ++removals; }
    void beep() override { ++beeps; }
    void pauseSlideShow() override { ++pauses; }
    void resumeSlideShow() override { ++resumes; }
    void finishFade() {
        if (auto done = std::exchange(pendingFade, {})) {
            done();
        }
    }

    bool swiping = false;
    std::optional<double> gap;
    bool previewShown = false;
    std::vector<double> fades;
    std::function<void()> pendingFade;
    int removals = 0;
    int beeps = 0;
    int pauses = 0;
    int resumes = 0;
};

class LivePhotoPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        still = std::make_shared<MySinglePic>(QStringLiteral("IMG_1.HEIC"), nullptr, DateSource::ExifOriginal,
                                              platform::OptionalDate());
        movie = std::make_shared<MySinglePic>(QStringLiteral("IMG_1.MOV"), nullptr, DateSource::MovieHeaderCreation,
                                              platform::OptionalDate());
        still->setBundleDependentImage(movie.get());
        movie->setLivePhotoStillImageTime(platform::MediaTime{150, 100, platform::MediaTime::kValid, 0});
        previewEngine.durationSeconds = 3;
        fullEngine.durationSeconds = 3;
    }

    ScriptedEngine previewEngine;
    ScriptedEngine fullEngine;
    LivePhotoHost host;
    LivePhotoPlayback playback{previewEngine, fullEngine, host};
    std::shared_ptr<MySinglePic> still;
    std::shared_ptr<MySinglePic> movie;
};

// On arrival the movie plays muted from half a second before the still and stops one frame (of 30 fps) before it.
TEST_F(LivePhotoPlaybackTest, PreviewLeadsUpToTheStill) {
    playback.displayLivePhotoWithAnim(*still, false);
    EXPECT_DOUBLE_EQ(previewEngine.lastSought.time.seconds(), 1.0);
    EXPECT_EQ(previewEngine.lastSought.before, 0.0);
    EXPECT_TRUE(playback.isPreviewPlaying());
    EXPECT_TRUE(host.previewShown);
    EXPECT_NEAR(playback.previewBoundary().seconds(), 1.47, 1e-9);
    EXPECT_EQ(previewEngine.rate(), 1.25);

    previewEngine.time = platform::MediaTime{146, 100, platform::MediaTime::kValid, 0};
    playback.tick();
    EXPECT_TRUE(playback.isPreviewRunning());
    previewEngine.time = platform::MediaTime{147, 100, platform::MediaTime::kValid, 0};
    playback.tick();
    EXPECT_FALSE(playback.isPreviewRunning());
    EXPECT_FALSE(host.previewShown);
    EXPECT_EQ(previewEngine.rate(), 0.0);
    EXPECT_EQ(previewEngine.unloads, 1);
}

// After a swipe-in the lead-in is 0.6 s at rate 1.0, and an end reached during the swipe waits for its end; right
// after the overlapping Live Photo shown before, the preview starts at the gap.
TEST_F(LivePhotoPlaybackTest, SwipeInAndOverlaps) {
    playback.displayLivePhotoWithAnim(*still, true);
    EXPECT_DOUBLE_EQ(previewEngine.lastSought.time.seconds(), 0.9);
    EXPECT_EQ(previewEngine.rate(), 1.0);
    host.swiping = true;
    previewEngine.time = platform::MediaTime{148, 100, platform::MediaTime::kValid, 0};
    playback.tick();
    EXPECT_TRUE(playback.isPreviewRunning());
    host.swiping = false;
    playback.swipeEnded();
    EXPECT_FALSE(playback.isPreviewRunning());

    host.gap = 0.4;
    playback.displayLivePhotoWithAnim(*still, false);
    EXPECT_NEAR(previewEngine.lastSought.time.seconds(), 1.1, 1e-9);
    // Another item: the preview ends at once.
    playback.livePhotoPreviewAnimShouldEnd();
    EXPECT_FALSE(playback.isPreviewRunning());

    // A movie without a known still moment gets no preview.
    movie->setLivePhotoStillImageTime(platform::MediaTime::invalid());
    const int loads = previewEngine.loads;
    playback.displayLivePhotoWithAnim(*still, false);
    EXPECT_EQ(previewEngine.loads, loads);
    EXPECT_FALSE(playback.isPreviewRunning());
}

// Held key: the playback runs to the movie's end and ends at the release; asked from a menu it ends with the movie.
TEST_F(LivePhotoPlaybackTest, FullPlaybackEndsAtTheLaterOfEndAndRelease) {
    playback.playLivePhoto(*still, false);
    EXPECT_TRUE(playback.isLivePhotoPlaying());
    EXPECT_EQ(host.pauses, 1);
    EXPECT_EQ(host.fades, std::vector<double>{1.0});
    EXPECT_EQ(fullEngine.rate(), 1.0);
    host.finishFade();
    fullEngine.end();
    EXPECT_TRUE(playback.isLivePhotoPlaying());
    EXPECT_EQ(host.fades.size(), 1u);
    playback.keyOrMouseReleased();
    EXPECT_EQ(host.fades, (std::vector<double>{1.0, 0.0}));
    EXPECT_TRUE(playback.isLivePhotoEndingInProgress());
    playback.endLifePhotoPlayback();   // Escape during the fade-out: nothing more
    EXPECT_EQ(host.fades.size(), 2u);
    host.finishFade();
    EXPECT_FALSE(playback.isLivePhotoPlaying());
    EXPECT_FALSE(playback.isLivePhotoAnimStarted());
    EXPECT_EQ(host.resumes, 1);

    playback.playLivePhoto(*still, true);
    host.finishFade();
    fullEngine.end();
    EXPECT_EQ(host.fades.back(), 0.0);
}

// A movie that cannot be played: a beep, and the request is over (a later release ends nothing).
TEST_F(LivePhotoPlaybackTest, FailedFullPlaybackClearsItsFlags) {
    fullEngine.autoLoad = false;
    playback.playLivePhoto(*still, false);
    EXPECT_TRUE(playback.isLivePhotoAnimStarted());
    fullEngine.finishLoad(MovieEngine::LoadResult::Failed);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_FALSE(playback.isLivePhotoAnimStarted());
    EXPECT_FALSE(playback.isLivePhotoPlaying());
    playback.keyOrMouseReleased();
    EXPECT_TRUE(host.fades.empty());
}

} // namespace
