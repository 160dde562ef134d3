// The application's movie player on a real movie, played on a machine too busy to decode every frame in time: the
// frames whose time has gone are passed over, the picture keeps to the clock, and the movie ends when its time is up.

#include "shell/fullscreen/FfmpegMovieEngine.h"

#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::MediaTime;
using testing_support::waitUntil;

TEST(FfmpegMovieEngine, ABusyMachineStillPlaysTheMovieInItsOwnTime) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("movie.mov"));
    ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("/mov/mei_with-gps_iPhone6.mov"), path));

    FfmpegMovieEngine engine;
    bool loaded = false;
    int ends = 0;
    engine.load(path, {[&](MovieEngine::LoadResult result) { loaded = result == MovieEngine::LoadResult::Ready; },
                       [&] { ++ends; }});
    ASSERT_TRUE(waitUntil([&] { return loaded; }, 20000));
    engine.setMuted(true);
    bool sought = false;
    engine.seek(MediaTime::zero(), 0, 0, [&](bool finished) { sought = finished; });
    ASSERT_TRUE(waitUntil([&] { return sought; }, 20000));
    const double duration = engine.duration().seconds();
    ASSERT_GT(duration, 3.0);

    std::vector<double> shown;
    QObject::connect(&engine, &FfmpegMovieEngine::pictureChanged,
                     [&] { shown.push_back(engine.pictureTime().seconds()); });
    // Each frame takes 0.15 s to come: a 30 frames a second movie decoded at a fifth of its pace, so all its
    // frames in order would take five times its length.
    engine.setDecodingSlowdownForTesting(150);
    QElapsedTimer playing;
    playing.start();
    engine.setRate(1.0);
    ASSERT_TRUE(waitUntil([&] { return ends > 0; }, 60000));
    const double took = static_cast<double>(playing.elapsed()) / 1000.0;
    EXPECT_GT(took, duration - 0.2);
    EXPECT_LT(took, duration + 2.0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(engine.rate(), 0.0);
    EXPECT_EQ(engine.currentTime(), engine.duration());
    // Pictures were shown all along, in the movie's order, the late ones passed over.
    ASSERT_GT(shown.size(), 5u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_LT(shown.size(), 100u);
    EXPECT_GT(shown.back(), duration / 2);
}

}   // namespace
