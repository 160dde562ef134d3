// The movie container walk against FFmpeg: on every real movie fixture and on movies written by FFmpeg's muxer,
// each answer the walk gives is the one FFmpeg gives, and the walk answers where a movie is plainly laid out.

#include "media/images/MovieAsset.h"
#include "media/readers/MovieContainerFacts.h"

#include "tests/media/images/MovieFileWriter.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using movie_testing::MovieRecipe;

// Every value the item takes, compared one by one so that a failure names it.
void expectSameFacts(const MovieContainerFacts& ours, const MovieContainerFacts& ffmpeg) {
    EXPECT_EQ(ours.duration.has_value(), ffmpeg.duration.has_value());
    if (ours.duration && ffmpeg.duration) {
        EXPECT_DOUBLE_EQ(*ours.duration, *ffmpeg.duration);
    }
    EXPECT_EQ(ours.naturalSize, ffmpeg.naturalSize);
    EXPECT_EQ(ours.displaySize, ffmpeg.displaySize);
    EXPECT_EQ(ours.title, ffmpeg.title);
    EXPECT_EQ(ours.location, ffmpeg.location);
    EXPECT_EQ(ours.make, ffmpeg.make);
    EXPECT_EQ(ours.model, ffmpeg.model);
    EXPECT_EQ(ours.contentIdentifier, ffmpeg.contentIdentifier);
    EXPECT_EQ(ours.creationDate, ffmpeg.creationDate);
    EXPECT_EQ(ours.software, ffmpeg.software);
}

// Every real movie: the walk answers the QuickTime and MPEG-4 movies (AVI is not a box file) with FFmpeg's values.
TEST(MovieContainerFactsRealFiles, SameAsFfmpegOnEveryMovie) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    struct Case {
        const char* folder;
        bool answered;
    };
    const Case cases[] = {{"mov", true}, {"mp4", true}, {"avi", false}};
    for (const Case& c : cases) {
        const QStringList files = testing_support::realFixtureFiles(QLatin1String(c.folder));
        ASSERT_FALSE(files.isEmpty()) << c.folder;
        for (const QString& relative : files) {
            const QString path = QDir(fixtures).filePath(relative);
            SCOPED_TRACE(path.toStdString());
            const auto ours = MovieContainerFacts::readAtPath(path);
            ASSERT_EQ(ours.has_value(), c.answered);
            if (!ours) {
                continue;
            }
            const auto asset = MovieAsset::open(path);
            ASSERT_TRUE(asset);
            expectSameFacts(*ours, asset->containerFacts());
        }
    }
}

class WrittenMovies : public ::testing::Test {
protected:
    QString write(const QString& name, const MovieRecipe& recipe) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(movie_testing::writeMovie(path, recipe));
        return path;
    }
    QTemporaryDir m_dir;
};

// Movies FFmpeg's muxer writes: turned, without video, with metadata keys (case and order as written); the walk
// answers each (a chapter text track after the video track included) with the values FFmpeg gives.
TEST_F(WrittenMovies, SameAsFfmpeg) {
    const std::vector<QColor> frames{Qt::red, Qt::green, Qt::blue};
    struct Case {
        const char* name;
        MovieRecipe recipe;
    };
    MovieRecipe plain;
    plain.frames = frames;
    MovieRecipe turned = plain;
    turned.matrix = std::array<int, 4>{0, 1, -1, 0};
    MovieRecipe upsideDown = plain;
    upsideDown.matrix = std::array<int, 4>{-1, 0, 0, -1};
    MovieRecipe soundOnly;
    soundOnly.audioSeconds = 1.25;
    MovieRecipe tagged = plain;
    tagged.audioSeconds = 0.7;
    tagged.metadata = {{"com.apple.quicktime.make", "Apple"},
                       {"com.apple.quicktime.model", "iPhone 12"},
                       {"com.apple.quicktime.location.ISO6709", "+47.3000+008.5000+400.000/"},
                       {"com.apple.quicktime.content.identifier", "2F1A-77"},
                       {"com.apple.quicktime.creationdate", "2021-06-01T10:00:00+0200"},
                       {"com.apple.quicktime.software", "14.6"},
                       {"com.apple.quicktime.title", "Lake"}};
    MovieRecipe longText = plain;
    longText.metadata = {{"com.apple.quicktime.make", QByteArray(2000, 'x')}};
    MovieRecipe chapters = plain;
    chapters.chapters = {{0, "One"}, {10000, "Two"}};
    const Case cases[] = {{"plain.mov", plain},      {"turned.mov", turned}, {"upside-down.mov", upsideDown},
                          {"sound.mov", soundOnly},  {"tagged.mov", tagged}, {"long-text.mov", longText},
                          {"chapters.mov", chapters}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QLatin1String(c.name), c.recipe);
        const auto ours = MovieContainerFacts::readAtPath(path);
        ASSERT_TRUE(ours);
        const auto asset = MovieAsset::open(path);
        ASSERT_TRUE(asset);
        expectSameFacts(*ours, asset->containerFacts());
    }
}

// Damaged or other files: the walk declines (never a half answer) and FFmpeg is asked instead.
TEST(MovieContainerFacts, DeclinesWhatItDoesNotRead) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray ftyp = QByteArray::fromHex("00000010") + "ftypqt  " + QByteArray::fromHex("00000000");
    const Case cases[] = {
        {"empty", QByteArray()},
        {"no movie box", ftyp + QByteArray::fromHex("00000008") + "mdat"},
        {"movie box without header", ftyp + QByteArray::fromHex("00000008") + "moov"},
        {"fragments", ftyp + QByteArray::fromHex("00000008") + "moov" + QByteArray::fromHex("00000008") + "moof"},
        {"playlist text", "#EXTM3U\n#EXTINF:1,\n/etc/passwd\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(MovieContainerFacts::read(platform::PositionedReader::fromMemory(platform::ByteView(c.bytes))));
    }
}

}   // namespace
