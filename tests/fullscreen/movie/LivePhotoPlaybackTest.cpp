#include "fullscreen/movie/LivePhotoPlayback.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemLivePhotoTimes.h"

#include "tests/fullscreen/movie/ScriptedMovieEngine.h"
#include "tests/media/stills/WrittenQuickTimeMovie.h"
#include "tests/media/MediaTestDoubles.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LivePhotoHost : public LivePhotoPlaybackHost {
public:
    bool isSlideShowActive() const override { return slideshow; }
    int durationAndSpeedType() const override { return durationType; }
    bool refusesFullPlayback() const override { return false; }
    void previewEnded(bool) override {}
    void livePhotoPlayingChanged() override {}
    bool visualizesOverlaps() const override { return overlaps; }
    bool isSwipeAnimating() const override { return swiping; }
    std::optional<double> gapToShownPrevious(MySinglePic&) const override { return gap; }
    void setPreviewShown(bool shown) override { previewShown = shown; }
    void previewSetUp() override {}
    void previewWillSeek() override {}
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

    bool slideshow = false;
    int durationType = 1;
    bool swiping = false;
    bool overlaps = false;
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
        still = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("IMG_1.HEIC"),
                                              DateSource::ExifOriginal, platform::OptionalDate());
        movie = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("IMG_1.MOV"),
                                              DateSource::MovieHeaderCreation, platform::OptionalDate());
        still->setBundleDependentImage(movie.get());
        movie->setBundleMasterImage(still.get());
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

// The still's moment comes from the movie file the first time it is needed (its still-image-time track) and stays
// with the movie item. A phone's own Live Photo movie (with the Live Photo information) keeps its framing; any other
// is framed as a plain movie; a movie without a still moment gets no preview.
TEST(LivePhotoStillMoment, ReadFromTheMovieOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto written = [&dir](const char* name, std::optional<double> stillAt, bool livePhotoInfo) {
        return movie_testing::writtenMovie(dir, name, stillAt, livePhotoInfo);
    };
    struct Case {
        const char* name;
        std::optional<double> stillAt;
        bool livePhotoInfo;
        double start;   // the preview's start; negative: none
        int64_t type;
        int64_t variantAfter;   // from 2
    };
    const Case cases[] = {
        {"PLAIN.MOV", 1.25, false, 0.75, 1, 1},
        {"PHONE.MOV", 1.5, true, 1.0, 2, 2},
        {"NOSTILL.MOV", std::nullopt, true, -1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = written(c.name, c.stillAt, c.livePhotoInfo);
        ASSERT_FALSE(path.isEmpty());
        auto still = std::make_shared<MySinglePic>(media_testing::neutralHub(), path + QStringLiteral(".HEIC"),
                                                   DateSource::ExifOriginal, platform::OptionalDate());
        auto movie = std::make_shared<MySinglePic>(media_testing::neutralHub(), path, DateSource::MovieHeaderCreation,
                                                   platform::OptionalDate());
        still->setBundleDependentImage(movie.get());
        movie->setBundleMasterImage(still.get());
        movie->setLivePhotoPreviewDisplayWAType(2);
        ScriptedEngine previewEngine;
        ScriptedEngine fullEngine;
        LivePhotoHost host;
        LivePhotoPlayback playback{previewEngine, fullEngine, host};
        const platform::MediaTime start = playback.previewStartTimeFor(*still, false);
        if (c.start < 0) {
            EXPECT_FALSE(start.isValid());
        } else {
            ASSERT_TRUE(start.isValid());
            EXPECT_NEAR(start.seconds(), c.start, 1e-3);
            EXPECT_NEAR(movie->livePhotoStillImageTime().seconds(), *c.stillAt, 1e-3);
        }
        EXPECT_EQ(livePhotoMovieType::number(movie->seemsRealLivePhotoType()), c.type);
        EXPECT_EQ(movie->livePhotoPreviewDisplayWAType(), c.variantAfter);
        // Kept: the file is not read again.
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_EQ(playback.previewStartTimeFor(*still, false).isValid(), c.start >= 0);
    }
}

// The whole playback of a Live Photo followed by an overlapping one runs on through the next one's movie from where
// the first ended (the last 1/60 s cut); without overlaps shown, or for the last of a chain, its own movie alone.
TEST_F(LivePhotoPlaybackTest, OverlapsPlayAsOneJoinedMovie) {
    auto next = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("IMG_2.HEIC"),
                                              DateSource::ExifOriginal, platform::OptionalDate());
    auto nextMovie = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("IMG_2.MOV"),
                                                   DateSource::MovieHeaderCreation, platform::OptionalDate());
    next->setBundleDependentImage(nextMovie.get());
    nextMovie->setBundleMasterImage(next.get());
    nextMovie->setLivePhotoStillImageTime(platform::MediaTime{150, 100, platform::MediaTime::kValid, 0});
    still->setCompoundLivePhotoNext(next.get());
    // Movies of 3 s each with the still 1.5 s in; the second still a second after the first.
    const platform::Date t0 = platform::Date::fromSecondsSince1970(1'650'000'000.0);
    still->livePhotoTimes().setLivePhotoExactTimeCached(t0.addingTimeInterval(1.5));
    next->livePhotoTimes().setLivePhotoExactTimeCached(t0.addingTimeInterval(2.5));
    movie->setMovDuration(3.0);
    nextMovie->setMovDuration(3.0);

    EXPECT_EQ(playback.fullPlaybackStretches(*still).size(), 1u);
    host.overlaps = true;
    const std::vector<MovieEngine::Stretch> joined = playback.fullPlaybackStretches(*still);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0].path, movie->spPath());
    EXPECT_DOUBLE_EQ(joined[0].start, 0.0);
    EXPECT_DOUBLE_EQ(joined[0].length, 3.0);
    EXPECT_EQ(joined[1].path, nextMovie->spPath());
    EXPECT_NEAR(joined[1].start, 2.0, 1e-9);
    EXPECT_NEAR(joined[1].length, 1.0 - 1.0 / 60.0, 1e-9);
    playback.playLivePhoto(*still, false);   // the whole playback opens them as one movie
    ASSERT_EQ(fullEngine.loadedStretches.size(), 2u);
    EXPECT_EQ(fullEngine.loadedStretches[1].path, nextMovie->spPath());
    ASSERT_EQ(playback.fullPlaybackStretches(*next).size(), 1u);
    // A movie whose length is not known yet: its own movie.
    nextMovie->setMovDuration(-1.0);
    EXPECT_EQ(playback.fullPlaybackStretches(*still).size(), 1u);
    still->setCompoundLivePhotoNext(nullptr);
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

}   // namespace
