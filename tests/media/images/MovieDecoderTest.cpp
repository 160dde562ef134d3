// The player's decoder on the real movies: every exact seek and frame step shows the frame that FFmpeg's own
// frame listing (ffprobe -show_frames) places at that time, the frames after a seek go on in order, and the sound
// comes as 48 kHz stereo samples from where the movie was sought.

#include "media/images/MovieAsset.h"
#include "media/images/MovieDecoder.h"
#include "media/images/MovieSegments.h"

#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using platform::MediaTime;

// The start times of the first video track's frames in presentation order, counted from the track's start, as
// ffprobe lists them; empty when ffprobe is not installed.
std::vector<double> probedFrameTimes(const QString& path) {
    const QString ffprobe = testing_support::requiredProgram(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty()) {
        return {};
    }
    QProcess probe;
    probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                          QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                          QStringLiteral("stream=start_time:frame=best_effort_timestamp_time"), QStringLiteral("-of"),
                          QStringLiteral("csv=p=1"), path});
    if (!probe.waitForFinished(60'000)) {
        return {};
    }
    // The stream's line ("stream,start") and one line a frame ("frame,time"), either perhaps with side data after.
    const QList<QByteArray> lines = probe.readAllStandardOutput().split('\n');
    std::vector<double> frames;
    double start = 0;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() < 2) {
            continue;
        }
        if (fields[0] == "stream") {
            start = fields[1].toDouble();
        } else if (fields[0] == "frame") {
            frames.push_back(fields[1].toDouble());
        }
    }
    for (double& t : frames) {
        t -= start;
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

// The frame the time shows: the last one starting at or before it, the first when none does.
size_t frameIndexAt(const std::vector<double>& frames, double t) {
    const auto after = std::upper_bound(frames.begin(), frames.end(), t + 1e-9);
    return after == frames.begin() ? 0 : size_t(after - frames.begin() - 1);
}

class MovieDecoderFixtures : public ::testing::TestWithParam<const char*> {};

TEST_P(MovieDecoderFixtures, ExactSeeksAndStepsShowTheListedFrames) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("movie"));
    ASSERT_TRUE(QFile::copy(fixtures + QLatin1Char('/') + QLatin1String(GetParam()), path));
    const std::vector<double> listed = probedFrameTimes(path);
    if (listed.empty()) {
        GTEST_SKIP() << "ffprobe (Debian package ffmpeg) is not installed";
    }
    const auto decoder = MovieDecoder::open(path, true);
    ASSERT_TRUE(decoder);
    ASSERT_TRUE(decoder->hasVideo());
    const double duration = decoder->duration().seconds();
    ASSERT_GT(duration, 0.5);

    // Times on frames, just before and after frames, between key frames, and past the end.
    std::vector<double> times{0.0, 1.5, duration / 2, duration * 0.77, duration + 1};
    for (const size_t i : {size_t(1), listed.size() / 3, listed.size() - 1}) {
        times.push_back(listed[i]);
        times.push_back(listed[i] - 0.0005);
        times.push_back(listed[i] + 0.0005);
    }
    const auto asset = MovieAsset::open(path);
    ASSERT_TRUE(asset);
    for (const double t : times) {
        SCOPED_TRACE(t);
        const MediaTime at{static_cast<int64_t>(std::llround(t * 90000)), 90000, MediaTime::kValid, 0};
        const std::optional<MovieDecoder::Frame> frame = decoder->seek(at);
        ASSERT_TRUE(frame);
        const size_t index = frameIndexAt(listed, t);
        EXPECT_NEAR(frame->time.seconds(), listed[index], 1e-4);
        // The thumbnails' exact frame is the same picture.
        EXPECT_EQ(frame->image, asset->frameAt(at));
        // A step forwards shows the next listed frame.
        const std::optional<MovieDecoder::Frame> following = decoder->next();
        if (index + 1 < listed.size()) {
            ASSERT_TRUE(following);
            EXPECT_NEAR(following->time.seconds(), listed[index + 1], 1e-4);
        } else {
            EXPECT_FALSE(following);
        }
        // A step backwards (a seek just before the shown frame) shows the listed frame before it.
        if (index > 0) {
            MediaTime before = frame->time;
            before.value -= 1;
            const std::optional<MovieDecoder::Frame> previous = decoder->seek(before);
            ASSERT_TRUE(previous);
            EXPECT_NEAR(previous->time.seconds(), listed[index - 1], 1e-4);
        }
    }
}

// Seeks one after the other towards the end (as a scrubber dragged forwards gives them: many within one stretch
// between key frames, which the decoder goes on through) and a playback catching up with its clock both land on the
// listed frames.
TEST_P(MovieDecoderFixtures, ForwardSeeksAndCatchingUpLandOnTheListedFrames) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("movie"));
    ASSERT_TRUE(QFile::copy(fixtures + QLatin1Char('/') + QLatin1String(GetParam()), path));
    const std::vector<double> listed = probedFrameTimes(path);
    if (listed.empty()) {
        GTEST_SKIP() << "ffprobe (Debian package ffmpeg) is not installed";
    }
    const auto decoder = MovieDecoder::open(path, true);
    ASSERT_TRUE(decoder);
    const double duration = decoder->duration().seconds();
    for (double t = 0.05; t < duration; t += 0.137) {
        SCOPED_TRACE(t);
        const std::optional<MovieDecoder::Frame> frame = decoder->seek(MediaTime::fromSeconds(t, 90000));
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->time.seconds(), listed[frameIndexAt(listed, t)], 1e-4);
        EXPECT_FALSE(frame->image.isNull());
    }

    // Behind the clock: the first listed frame at or after the time comes next, then the one after it.
    ASSERT_TRUE(decoder->seek(MediaTime::zero()));
    for (const double t : {0.3, 0.9, duration * 0.6}) {
        SCOPED_TRACE(t);
        const auto at = std::lower_bound(listed.begin(), listed.end(), t - 1e-9);
        ASSERT_NE(at, listed.end());
        const std::optional<MovieDecoder::Frame> frame = decoder->nextAtOrAfter(MediaTime::fromSeconds(t, 90000));
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->time.seconds(), *at, 1e-4);
        const std::optional<MovieDecoder::Frame> following = decoder->next();
        ASSERT_TRUE(following);
        EXPECT_NEAR(following->time.seconds(), *(at + 1), 1e-4);
    }
    EXPECT_FALSE(decoder->nextAtOrAfter(MediaTime::fromSeconds(duration + 1, 600)));
}

INSTANTIATE_TEST_SUITE_P(RealMovies, MovieDecoderFixtures,
                         ::testing::Values("mp4/mei_Issue_515.mp4", "mov/mei_with-gps_iPhone6.mov"));

// Playing on from a seek: the frames come in order to the end, and the sound as whole stereo samples from about
// the sought time on.
TEST(MovieDecoder, FramesInOrderAndSoundFromTheSeek) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("movie.mp4"));
    ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("/mp4/mei_Issue_515.mp4"), path));
    const auto decoder = MovieDecoder::open(path, true);
    ASSERT_TRUE(decoder);
    const std::optional<MovieDecoder::Frame> first = decoder->seek(MediaTime::fromSeconds(1.0, 600));
    ASSERT_TRUE(first);
    double last = first->time.seconds();
    int count = 0;
    while (const std::optional<MovieDecoder::Frame> frame = decoder->next()) {
        EXPECT_GT(frame->time.seconds(), last);
        last = frame->time.seconds();
        EXPECT_FALSE(frame->image.isNull());
        ++count;
    }
    EXPECT_GT(count, 10);
    EXPECT_NEAR(last, decoder->duration().seconds(), 0.2);
    if (decoder->hasSound()) {
        const std::vector<MovieDecoder::Sound> sound = decoder->takeSound();
        ASSERT_FALSE(sound.empty());
        EXPECT_LE(sound.front().seconds, 1.0);
        for (const MovieDecoder::Sound& piece : sound) {
            EXPECT_EQ(piece.samples.size() % MovieDecoder::kBytesPerFrame, 0);
        }
        EXPECT_TRUE(decoder->takeSound().empty());
    }
}

// Stretches of two real movies joined as one: the times run on from the first stretch into the second, each shows
// its own movie's frames (those before a stretch's start and after its end left out), a seek into the second lands
// on its listed frame, and the joined duration is the sum of the stretches.
TEST(MovieSegments, StretchesOfTwoMoviesPlayAsOne) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("first.mov"));
    const QString second = dir.filePath(QStringLiteral("second.mp4"));
    ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("/mov/mei_with-gps_iPhone6.mov"), first));
    ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("/mp4/mei_Issue_515.mp4"), second));
    const std::vector<double> listedFirst = probedFrameTimes(first);
    const std::vector<double> listedSecond = probedFrameTimes(second);
    if (listedFirst.empty() || listedSecond.empty()) {
        GTEST_SKIP() << "ffprobe (Debian package ffmpeg) is not installed";
    }
    const auto joined = MovieSegments::open({{first, 1.0, 1.5}, {second, 0.5, 1.0}}, true);
    ASSERT_TRUE(joined);
    EXPECT_NEAR(joined->duration().seconds(), 2.5, 1e-3);

    // The frames a stretch shows: the one shown at its start, then those that start before its end.
    const auto shownIn = [](const std::vector<double>& listed, double start, double end) {
        size_t count = 1;
        for (size_t i = frameIndexAt(listed, start) + 1; i < listed.size() && listed[i] < end; ++i) {
            ++count;
        }
        return count;
    };
    std::optional<MovieDecoder::Frame> frame = joined->seek(MediaTime::zero());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->time.seconds(), 0.0);
    size_t count = 1;
    double last = 0;
    while ((frame = joined->next())) {
        EXPECT_GE(frame->time.seconds(), last);
        EXPECT_LT(frame->time.seconds(), 2.5);
        last = frame->time.seconds();
        ++count;
    }
    EXPECT_EQ(count, shownIn(listedFirst, 1.0, 2.5) + shownIn(listedSecond, 0.5, 1.5));
    EXPECT_GT(last, 1.5);

    // 2.0 s into the joined movie is 1.0 s into the second file.
    frame = joined->seek(MediaTime::fromSeconds(2.0, 600));
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->time.seconds(), 1.5 + listedSecond[frameIndexAt(listedSecond, 1.0)] - 0.5, 1e-3);
    // The sound from there is the second file's, in the joined time.
    if (joined->hasSound()) {
        (void)joined->next();
        for (const MovieDecoder::Sound& piece : joined->takeSound()) {
            EXPECT_GE(piece.seconds, 1.5 - 1e-9);
            EXPECT_LE(piece.seconds, 2.5);
        }
    }
}

}   // namespace
