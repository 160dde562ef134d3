#include "media/stills/LivePhotoMovieWriter.h"

#include "media/images/MovieAsset.h"
#include "media/stills/QuickTimeMovieMuxer.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

LivePhotoMovieWriter::Request requestFor(const QString& source, const QString& output, double still) {
    LivePhotoMovieWriter::Request r;
    r.sourcePath = source;
    r.outputPath = output;
    r.contentIdentifier = QStringLiteral("9A3E2B1C-0D4F-4A5B-8C6D-7E8F90A1B2C3");
    r.stillSeconds = still;
    r.make = QStringLiteral("Apple");
    r.model = QStringLiteral("iPhone 6");
    r.location = QStringLiteral("+48.1374+011.5755+520.000/");
    r.movieDates = [](double) {
        return std::pair<uint32_t, QString>{3706935600u, QStringLiteral("2021-06-01T10:00:00+0200")};
    };
    return r;
}

TEST(LivePhotoMovieWriter, WritesAClipWithItsIdentifierAndStillTime) {
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    QTemporaryDir dir;
    const QString source = testing_support::copyRealFixture(QStringLiteral("mov/mei_with-gps_iPhone6.mov"), dir.path());
    if (source.isEmpty()) {
        GTEST_SKIP() << "real fixtures not found";
    }
    for (const double still : {0.5, 2.0}) {
        SCOPED_TRACE(still);
        const QString output = dir.filePath(QStringLiteral("pair-%1.mov").arg(still));
        const LivePhotoMovieWriter::Outcome outcome = LivePhotoMovieWriter::write(requestFor(source, output, still));
        ASSERT_TRUE(outcome.written) << outcome.message.toStdString();
        // The 4 s movie: a 3 s clip kept inside it.
        EXPECT_NEAR(outcome.stillTimeInClip, still == 0.5 ? 0.5 : 1.5, 0.011);
        const auto stillTime = LivePhotoMovieWriter::stillImageTime(output);
        ASSERT_TRUE(stillTime.has_value());
        EXPECT_NEAR(*stillTime, outcome.stillTimeInClip, 1.0 / 600);

        const auto tags = testing_support::exiftoolJson(output, {QStringLiteral("-ee")});
        ASSERT_TRUE(tags.has_value());
        const QVariantMap& t = *tags;
        EXPECT_EQ(t.value(QStringLiteral("Keys:ContentIdentifier")).toString(),
                  QStringLiteral("9A3E2B1C-0D4F-4A5B-8C6D-7E8F90A1B2C3"));
        EXPECT_EQ(t.value(QStringLiteral("Keys:Make")).toString(), QStringLiteral("Apple"));
        EXPECT_EQ(t.value(QStringLiteral("Keys:Model")).toString(), QStringLiteral("iPhone 6"));
        EXPECT_EQ(t.value(QStringLiteral("Keys:CreationDate")).toString(), QStringLiteral("2021:06:01 10:00:00+02:00"));
        EXPECT_NEAR(t.value(QStringLiteral("QuickTime:Duration")).toDouble(), 3.0, 0.1);

        const auto asset = MovieAsset::open(output);
        ASSERT_TRUE(asset);
        EXPECT_TRUE(asset->hasVideoTrack());
        EXPECT_FALSE(asset->frameAt(platform::MediaTime::fromSeconds(1.0)).isNull());

        // ffprobe decodes every frame of the clip.
        const QString ffprobe = testing_support::requiredProgram(QStringLiteral("ffprobe"));
        if (!ffprobe.isEmpty()) {
            QProcess probe;
            probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                  QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                                  QStringLiteral("-show_entries"), QStringLiteral("stream=nb_read_frames,codec_name"),
                                  QStringLiteral("-of"), QStringLiteral("csv=p=0"), output});
            ASSERT_TRUE(probe.waitForFinished(60'000));
            EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
            const QString out = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
            EXPECT_TRUE(out.startsWith(QStringLiteral("h264,"))) << out.toStdString();
            EXPECT_EQ(out.section(u',', 1, 1).toInt(), outcome.frameCount) << out.toStdString();
        }
        // Never over an existing file.
        EXPECT_FALSE(LivePhotoMovieWriter::write(requestFor(source, output, still)).written);
    }
}

TEST(LivePhotoMovieWriter, RefusesASourceWithoutVideo) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.mov"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a movie");
    file.close();
    const auto outcome = LivePhotoMovieWriter::write(requestFor(text, dir.filePath(QStringLiteral("out.mov")), 1.0));
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.message, QStringLiteral("No video track"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.mov"))));
    EXPECT_FALSE(LivePhotoMovieWriter::stillImageTime(text).has_value());
}

}   // namespace
