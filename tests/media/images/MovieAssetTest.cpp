// Movies through FFmpeg: ISO 6709 texts, chapters, metadata, display sizes and frames at exact times, on movies
// written by FFmpeg's muxer and on the real movie fixtures; and what a movie item takes from them.

#include "media/images/MovieAsset.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemMovie.h"

#include "tests/media/MediaTestDoubles.h"
#include "tests/media/images/MovieFileWriter.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using movie_testing::MovieRecipe;
using platform::MediaTime;

TEST(MovieAsset, ISO6709Texts) {
    struct Case {
        const char* text;
        std::optional<MovieAsset::Location> expected;
    };
    const Case cases[] = {
        {"+47.3000+008.5000+400.000/", MovieAsset::Location{47.3, 8.5, 400.0}},
        {"-33.8688+151.2093/", MovieAsset::Location{-33.8688, 151.2093, std::nullopt}},
        // No altitude and no closing slash: the longitude ends with the text, nothing after it is read.
        {"+32.0929+034.8620", MovieAsset::Location{32.0929, 34.862, std::nullopt}},
        {"+32.0929+034.8620+028.516/CRSWGS_84/", MovieAsset::Location{32.0929, 34.862, 28.516}},
        {"", std::nullopt},
        {"+47.3000", std::nullopt},   // no longitude
        {"47.3000+008.5000/", std::nullopt},   // text before the first sign
        {"+4730.000+00830.000/", std::nullopt},   // degrees and minutes: out of range as degrees
        {"+47.3x00+008.5000/", std::nullopt},   // not a number
        {"+47.3000+008.5000+400.000+1/", std::nullopt},   // a fourth part
        {"+91.0000+008.5000/", std::nullopt},
        {"+47.3000-180.5000/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto location = MovieAsset::parseISO6709(QString::fromLatin1(c.text));
        ASSERT_EQ(location.has_value(), c.expected.has_value());
        if (location) {
            EXPECT_DOUBLE_EQ(location->latitude, c.expected->latitude);
            EXPECT_DOUBLE_EQ(location->longitude, c.expected->longitude);
            EXPECT_EQ(location->altitude.has_value(), c.expected->altitude.has_value());
            if (location->altitude) {
                EXPECT_DOUBLE_EQ(*location->altitude, *c.expected->altitude);
            }
        }
    }
    // A text longer than any point's is refused unread.
    EXPECT_FALSE(MovieAsset::parseISO6709(QStringLiteral("+47.3000+008.5000/") + QString(100, u'0')));
}

TEST(MovieAsset, PositionKeysHaveThreeDecimals) {
    EXPECT_EQ(mediaItem::movPositionKey(12.3456), QStringLiteral("12.346"));
    EXPECT_EQ(mediaItem::movPositionKey(0), QStringLiteral("0.000"));
    EXPECT_EQ(mediaItem::movPositionKey(3600.5), QStringLiteral("3600.500"));
}

class MovieFiles : public testing::Test {
protected:
    QString write(const QString& name, const MovieRecipe& recipe) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(movie_testing::writeMovie(path, recipe));
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(MovieFiles, ChaptersMetadataAndAMovieWithoutVideo) {
    MovieRecipe recipe;
    recipe.audioSeconds = 20;
    recipe.chapters = {{0, "Start"}, {123456, "Later"}, {150000, QByteArray(240, 'x')}};
    recipe.metadata = {{"com.apple.quicktime.location.ISO6709", "+47.3000+008.5000+400.000/"},
                       {"com.apple.quicktime.make", "Apple"},
                       {"com.apple.quicktime.model", "iPhone 12"},
                       {"com.apple.quicktime.content.identifier", "4E5B1C2D-0000-4000-8000-00000000ABCD"},
                       {"com.apple.quicktime.software", QByteArray(2000, '1')},
                       {"title", "Lake"}};
    const auto asset = MovieAsset::open(write("audio.mov", recipe));
    ASSERT_TRUE(asset);
    EXPECT_FALSE(asset->hasVideoTrack());
    EXPECT_EQ(asset->displaySize(), QSize(0, 0));
    EXPECT_NEAR(asset->duration().value_or(0), 20.0, 0.01);
    EXPECT_EQ(asset->metadata().location, QStringLiteral("+47.3000+008.5000+400.000/"));
    EXPECT_EQ(asset->metadata().make, QStringLiteral("Apple"));
    EXPECT_EQ(asset->metadata().model, QStringLiteral("iPhone 12"));
    EXPECT_EQ(asset->metadata().title, QStringLiteral("Lake"));
    EXPECT_FALSE(asset->metadata().software);   // longer than any metadata text: refused
    const auto chapters = asset->chapters();
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_NEAR(chapters[1].start.seconds(), 12.3456, 1e-3);   // the muxer keeps milliseconds
    EXPECT_EQ(chapters[1].title, QStringLiteral("Later"));
    EXPECT_TRUE(chapters[2].title.isEmpty());   // longer than a chapter title: refused, the start kept

    media_testing::FakeHub hub;
    media_testing::FakeFolder folder(hub, m_dir.path());
    MySinglePic movie(QStringLiteral("audio.mov"), folder, DateSource::MovieHeaderCreation, std::nullopt);
    movie.setFileFormatType(FileFormat::kQuickTimeMovie);
    movie.movie().loadChapters();
    const QVariantMap positions = movie.movPositions();
    EXPECT_EQ(positions.keys(),
              (QStringList{QStringLiteral("0.000"), QStringLiteral("12.346"), QStringLiteral("15.000")}));
    const QVariantMap later = positions.value(QStringLiteral("12.346")).toMap();
    EXPECT_TRUE(later.value(QStringLiteral("isSaved")).toBool());
    EXPECT_NEAR(later.value(QStringLiteral("seconds")).toDouble(), 12.3456, 1e-3);
    EXPECT_EQ(later.value(QStringLiteral("timeArray")).toList().size(), 4);

    movie.movie().readMovieMetaDataSecIsOpen();
    EXPECT_TRUE(movie.wasLocationDataSearched());
    EXPECT_EQ(movie.pivImageWidth(), 0);
    EXPECT_EQ(movie.pivImageHeight(), 0);
    EXPECT_NEAR(movie.movDuration(), 20.0, 0.01);
    EXPECT_DOUBLE_EQ(movie.location().gpsLat().value_or(0), 47.3);
    EXPECT_DOUBLE_EQ(movie.location().gpsLong().value_or(0), 8.5);
    EXPECT_EQ(movie.pivMakeModel(), QStringLiteral("Apple iPhone 12"));
    EXPECT_EQ(movie.customDict().value(QStringLiteral("Title")).toString(), QStringLiteral("Lake"));
    EXPECT_EQ(movie.UUID(), QStringLiteral("4E5B1C2D-0000-4000-8000-00000000ABCD"));
}

// Chapters that name no time are left out, a movie without chapters leaves the positions as they are, and a file
// that FFmpeg cannot open as a movie gives no frame but marks its size as known.
TEST_F(MovieFiles, NoChaptersAndNoMovie) {
    MovieRecipe recipe;
    recipe.audioSeconds = 1;
    media_testing::FakeHub hub;
    media_testing::FakeFolder folder(hub, m_dir.path());
    write("plain.mov", recipe);
    MySinglePic movie(QStringLiteral("plain.mov"), folder, DateSource::MovieHeaderCreation, std::nullopt);
    movie.setMovPositions({{QStringLiteral("3.000"), QVariantMap{{QStringLiteral("isSaved"), false}}}});
    movie.movie().loadChapters();
    EXPECT_TRUE(movie.didTryToLoadChapters());
    EXPECT_EQ(movie.movPositions().keys(), QStringList{QStringLiteral("3.000")});

    QFile text(m_dir.filePath("notes.mov"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("#EXTM3U\n#EXTINF:1,\n/etc/passwd\n");   // a playlist must never be followed
    text.close();
    MySinglePic broken(QStringLiteral("notes.mov"), folder, DateSource::MovieHeaderCreation, std::nullopt);
    EXPECT_TRUE(broken.movie().newMovieImageAtTime(MediaTime::zero()).isNull());
    EXPECT_TRUE(broken.isSpecDone());
}

// The frame at a time is the one shown then (no tolerance either way), turned by the display matrix.
TEST_F(MovieFiles, FramesAtExactTimesTurnedByTheMatrix) {
    MovieRecipe recipe;
    recipe.width = 32;
    recipe.height = 16;
    recipe.frames = {Qt::red, Qt::green, Qt::blue, Qt::white};
    recipe.frameSeconds = 0.5;
    recipe.matrix = std::array<int, 4>{0, 1, -1, 0};   // shown turned 90° clockwise
    const auto asset = MovieAsset::open(write("turned.mov", recipe));
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->naturalSize(), QSize(32, 16));
    EXPECT_EQ(asset->displaySize(), QSize(16, 32));
    struct Case {
        double seconds;
        QColor colour;
    };
    const Case cases[] = {{0.0, Qt::red}, {0.499, Qt::red}, {0.5, Qt::green}, {1.2, Qt::blue}, {1.75, Qt::white}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const QImage frame = asset->frameAt(MediaTime::fromSeconds(c.seconds, 1000));
        ASSERT_EQ(frame.size(), QSize(16, 32));
        const QColor got = frame.pixelColor(8, 16);
        EXPECT_NEAR(got.red(), c.colour.red(), 8);
        EXPECT_NEAR(got.green(), c.colour.green(), 8);
        EXPECT_NEAR(got.blue(), c.colour.blue(), 8);
    }

    media_testing::FakeHub hub;
    media_testing::FakeFolder folder(hub, m_dir.path());
    MySinglePic movie(QStringLiteral("turned.mov"), folder, DateSource::MovieHeaderCreation, std::nullopt);
    movie.setMovCurrentTime(MediaTime::fromSeconds(0.6, 600));
    const QImage current = movie.movie().newMovieImageAtCurrentTime();
    EXPECT_EQ(current.size(), QSize(16, 32));
    EXPECT_TRUE(movie.isSpecDone());
    EXPECT_EQ(movie.pivImageWidth(), 16);
    EXPECT_EQ(movie.pivImageHeight(), 32);
    EXPECT_NEAR(movie.movDuration(), 2.0, 0.01);
    EXPECT_EQ(movie.livePhotoPreviewDisplayWAType(), 1);
}

// Every real movie: frames at 0 s and in the middle have the display size, which is exiftool's size turned by
// its rotation.
TEST(MovieAssetRealFiles, FramesHaveTheDisplaySize) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not installed";
    }
    QStringList paths;
    for (const char* folder : {"mov", "mp4"}) {
        for (const QString& relative : testing_support::realFixtureFiles(QLatin1String(folder))) {
            paths.append(QDir(fixtures).filePath(relative));
        }
    }
    const auto oracle = testing_support::exiftoolJsonForFiles(
        paths, {QStringLiteral("-ImageWidth"), QStringLiteral("-ImageHeight"), QStringLiteral("-Rotation")});
    ASSERT_TRUE(oracle);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QVariantMap tags = oracle->at(path);
        const auto asset = MovieAsset::open(path);
        ASSERT_TRUE(asset);
        // The video track's size, whichever track it is.
        QSize expected;
        for (auto tag = tags.cbegin(); tag != tags.cend() && expected.isEmpty(); ++tag) {
            if (tag.key().startsWith(QLatin1String("Track")) && tag.key().endsWith(QLatin1String(":ImageWidth"))) {
                const QString track = tag.key().section(u':', 0, 0);
                expected = QSize(tag->toInt(), tags.value(track + QLatin1String(":ImageHeight")).toInt());
            }
        }
        const int rotation = tags.value(QStringLiteral("Composite:Rotation")).toInt();
        if (rotation == 90 || rotation == 270) {
            expected.transpose();
        }
        EXPECT_EQ(asset->displaySize(), expected);
        if (path.endsWith(QLatin1String("mov/QuickTime.mov"))) {
            continue;   // its frames' data was stripped from the file
        }
        const double duration = asset->duration().value_or(0);
        EXPECT_GT(duration, 0);
        for (const double at : {0.0, duration / 2}) {
            EXPECT_EQ(asset->frameAt(MediaTime::fromSeconds(at, 600)).size(), expected) << "at " << at << " s";
        }
    }
}

}   // namespace
