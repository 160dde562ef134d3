#include "fullscreen/FspImageJob.h"
#include "fullscreen/FspImageRules.h"
#include "media/images/RawDecoder.h"

#include "tests/support/ExifToolOracle.h"
#include "tests/support/SyntheticDng.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace FspImageRules;

namespace {

const QSizeF kRetinaView(2880, 1800);

}   // namespace

// The decoder is asked for the long side at which the item fits the view whatever its orientation, even.
TEST(FspImageRules, PixelSizeAskedOfTheDecoder) {
    struct Case {
        QSize group;
        int64_t expected;
    };
    const Case cases[] = {
        {{6000, 4000}, 2700},   // the short side limits: 1800 / 1920 of 2880
        {{4000, 6000}, 2700},   // a portrait item asks for the same
        {{1001, 500}, 1002},   // smaller than the view: its own long side, rounded up to even
        {{2000, 1800}, 2000}, {{-1, 3000}, -1},   // no pixel size
        {{0, 0}, 2880},   // nothing known: the view's long side
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maxPixelSizeForPic(c.group, kRetinaView), c.expected) << c.group.width() << "x" << c.group.height();
    }
    EXPECT_EQ(pixelSizeForTarget({1001, 500}, kRetinaView), 1001);
}

// Enlarging needs more than 3 pixels of room in both directions; the fit is made whole and kept inside the target.
TEST(FspImageRules, UpscalingMarginsAndTheFitsClamp) {
    EXPECT_FALSE(isSizeUpscaleable({1001, 800}, {1004, 804}));
    EXPECT_TRUE(isSizeUpscaleable({1000, 800}, {1004, 804}));
    EXPECT_FALSE(isSizeUpscaleable({1000, 801}, {1004, 804}));
    EXPECT_FALSE(isSizeUpscaleable({0, 0}, {1004, 804}));
    // In single precision the height comes out a hair above 1800 and rounds outward to 1801: only the clamp to the
    // target gives 1800.
    EXPECT_GT(3000.0f * (1800.0f / 3000.0f), 1800.0f);
    EXPECT_EQ(sizeByScaling({4000, 3000}, {2880, 1800}), QSizeF(2400, 1800));
    EXPECT_EQ(sizeByScaling({1000, 500}, {2880, 1800}), QSizeF(2880, 1440));
    EXPECT_EQ(sizeByScaling({2880, 1800}, {2880, 1800}), QSizeF(2880, 1800));
    // The shown size has one pixel of tolerance before it is fitted.
    EXPECT_EQ(fittedToView({2881, 1801}, kRetinaView), QSizeF(2881, 1801));
    EXPECT_EQ(fittedToView({2000, 1802}, kRetinaView), QSizeF(1998, 1800));
    EXPECT_EQ(fittedToView({2890, 1000}, kRetinaView), QSizeF(2880, 997));
    // A panorama larger than the view in both directions is not left wider than the view.
    EXPECT_EQ(fittedToView({8000, 2000}, kRetinaView), QSizeF(2880, 720));
}

TEST(FspImageRules, RawPreviewTypeFromTheCameraTable) {
    const auto entry = [](const char* cam, const char* extension, int tag) {
        return QVariantMap{{QStringLiteral("cam"), QLatin1String(cam)},
                           {QStringLiteral("extension"), QLatin1String(extension)},
                           {QStringLiteral("tag"), tag}};
    };
    struct Case {
        int tag;
        int64_t expected;
    };
    for (const Case& c :
         {Case{0, kEmbeddedOnly}, Case{1, kEmbeddedThenFull}, Case{2, kFullImage}, Case{5, 7}, Case{-1, 7}}) {
        const QVariantList table{entry("Canon EOS 7D", "CR2", c.tag)};
        EXPECT_EQ(previewTypeForRaw(7, true, table, QStringLiteral("Canon EOS 7D"), QStringLiteral("cr2")), c.expected)
            << "tag " << c.tag;
        // The table is read only when it is in use, and only for the camera and extension it names.
        EXPECT_EQ(previewTypeForRaw(7, false, table, QStringLiteral("Canon EOS 7D"), QStringLiteral("cr2")), 7);
        EXPECT_EQ(previewTypeForRaw(7, true, table, QStringLiteral("Canon EOS 7D"), QStringLiteral("dng")), 7);
    }
}

TEST(FspImageRules, LargeCompressedTiffFilesShowATemporaryPictureFirst) {
    constexpr uint64_t kMiB = 1048576;
    struct Case {
        TempTiffInputs in;
        bool expected;
    };
    const Case cases[] = {
        {{true, false, true, 5, 25 * kMiB + 1}, true}, {{true, false, true, 5, 25 * kMiB}, false},   // exactly 25.0 MiB
        {{true, false, true, 1, 90 * kMiB}, false},   // uncompressed
        {{false, false, true, 5, 90 * kMiB}, false},   // not a TIFF
        {{true, true, true, 5, 90 * kMiB}, false},   // kept out of the thumbnails
        {{true, false, false, 5, 90 * kMiB}, false},   // the setting is off
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shouldUseTempTiffPreview(c.in), c.expected) << c.in.fileSize << " " << c.in.compression;
    }
}

// An odd pixel dimension moves the resting centre by a quarter point on a high-density display, half a point else.
TEST(FspImageRules, RestingCentreKeepsEdgesOnWholePixels) {
    EXPECT_EQ(restingCentre({1440, 900}, {1001, 800}, 2.0), QPointF(719.75, 450));
    EXPECT_EQ(restingCentre({1440, 900}, {1001, 801}, 1.0), QPointF(719.5, 449.5));
    EXPECT_EQ(restingCentre({1440, 900}, {1000, 800}, 2.0), QPointF(720, 450));
}

// The real files, decoded as the preview's image queue does: the picture has the size exiftool reports, turned by
// the orientation, fitted to the view; nothing is enlarged.
TEST(FspImageJob, StillsFollowTheFilesSizeAndOrientation) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    const QSizeF view(960, 600);
    int checked = 0;
    for (const auto& [folder, format] : {std::pair{"jpeg", FileFormat::kJpeg}, std::pair{"heic", FileFormat::kHeif},
                                         std::pair{"webp", FileFormat::kWebP}}) {
        const QDir dir(QDir(fixtures).filePath(QLatin1String(folder)));
        for (const QFileInfo& file : dir.entryInfoList(QDir::Files)) {
            // The stripped files keep only a tiny picture (a HEIF one only its thumbnail).
            if (file.size() < (format == FileFormat::kHeif ? 300000 : 30000)) {
                continue;
            }
            QProcess exiftool;
            exiftool.start(QStringLiteral("exiftool"),
                           {QStringLiteral("-n"), QStringLiteral("-s3"), QStringLiteral("-ImageSize"),
                            QStringLiteral("-Orientation"), file.filePath()});
            ASSERT_TRUE(exiftool.waitForFinished(30000));
            const QStringList lines =
                QString::fromUtf8(exiftool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            ASSERT_FALSE(lines.isEmpty()) << file.fileName().toStdString();
            const QStringList size = lines.front().split(QLatin1Char(' '));
            ASSERT_EQ(size.size(), 2);
            QSize expected(size[0].toInt(), size[1].toInt());
            const int orientation = lines.size() > 1 ? lines[1].toInt() : 1;
            // A HEIF file is turned by its own transform (exiftool's size already follows it), never by EXIF's
            // orientation.
            if (format != FileFormat::kHeif && orientation >= 5 && orientation <= 8) {
                expected.transpose();
            }
            FspImageRequest request;
            request.path = file.filePath();
            request.format = format;
            request.viewPixels = view;
            request.display = expected;
            request.maxPixelSize = maxPixelSizeForPic(expected, view);
            const FspImageResult result = runFspImageRequest(request);
            ASSERT_FALSE(result.image.isNull()) << file.fileName().toStdString();
            const QSizeF fitted = fittedToView(QSizeF(expected), view);
            const QSizeF got = fittedToView(QSizeF(result.image.size()), view);
            // Never more pixels than the view shows.
            EXPECT_LE(std::max(result.image.width(), result.image.height()), request.maxPixelSize);
            EXPECT_NEAR(got.width(), fitted.width(), 2.0) << file.fileName().toStdString();
            EXPECT_NEAR(got.height(), fitted.height(), 2.0) << file.fileName().toStdString();
            EXPECT_TRUE(result.confirmsSize);
            ++checked;
        }
    }
    EXPECT_GE(checked, 8);
}

// Truncated RAW files show their embedded preview when one survives, or nothing (the placeholder stays); the
// decoder never crashes on them.
TEST(FspImageJob, TruncatedRawFilesGiveTheirPreviewOrNothing) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    const QDir dir(QDir(fixtures).filePath(QStringLiteral("raw")));
    QTemporaryDir copies;
    int embedded = 0;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files)) {
        for (const double kept : {1.0, 0.5, 0.1}) {
            QFile in(file.filePath());
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            const QByteArray bytes = in.readAll().left(static_cast<qsizetype>(static_cast<double>(file.size()) * kept));
            const QString path = copies.filePath(QString::number(kept) + file.fileName());
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
            out.close();
            for (const int64_t type : {kEmbeddedThenFull, kFullImage}) {
                FspImageRequest request;
                request.path = path;
                request.format = FileFormat::kRaw;
                request.isRaw = true;
                request.previewType = type;
                request.viewPixels = QSizeF(1920, 1200);
                request.maxPixelSize = 1920;
                const FspImageResult result = runFspImageRequest(request);
                if (!result.image.isNull()) {
                    EXPECT_LE(std::max(result.image.width(), result.image.height()), 1920);
                    embedded += kept == 1.0 ? 1 : 0;
                }
                // A full image that cannot be decoded: the file is unsupported, and the preview stands in as a full
                // image.
                if (type == kFullImage) {
                    EXPECT_TRUE(result.foundUnsupportedRaw) << path.toStdString();
                    EXPECT_EQ(result.previewType, kFullImage);
                }
            }
        }
    }
    EXPECT_GE(embedded, 4);
}

// Whole RAW decodes by LibRaw: the picture turned as the camera was held and fitted to the size asked; a file cut
// short gives nothing, so that its embedded preview stands in rather than a picture of missing data.
TEST(FspImageJob, RawFilesAreDecodedWholeByLibRaw) {
    if (!raw_decoder::isAvailable()) {
        GTEST_SKIP() << "LibRaw (libraw_r) is not installed";
    }
    QTemporaryDir dir;
    const QString upright = dir.filePath(QStringLiteral("upright.dng"));
    const QString turned = dir.filePath(QStringLiteral("turned.dng"));
    for (const auto& [path, orientation] : {std::pair{upright, uint16_t{1}}, std::pair{turned, uint16_t{6}}}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(testing_support::syntheticDng(64, 48, orientation));
    }
    const QImage whole = raw_decoder::decode(upright, 0);
    ASSERT_FALSE(whole.isNull());
    EXPECT_EQ(whole.size(), QSize(64, 48));
    EXPECT_NE(whole.pixel(4, 24), whole.pixel(60, 24));   // the ramp is there, not a flat picture
    EXPECT_EQ(raw_decoder::decode(turned, 0).size(), QSize(48, 64));
    EXPECT_EQ(raw_decoder::decode(upright, 20).size(), QSize(20, 15));

    FspImageRequest request;
    request.path = turned;
    request.format = FileFormat::kRaw;
    request.isRaw = true;
    request.previewType = kFullImage;
    request.viewPixels = QSizeF(1920, 1200);
    request.maxPixelSize = 1920;
    const FspImageResult result = runFspImageRequest(request);
    EXPECT_EQ(result.image.size(), QSize(48, 64));
    EXPECT_FALSE(result.foundUnsupportedRaw);
    EXPECT_TRUE(result.confirmsSize);
    // Without an embedded preview the embedded-first types get the whole picture as a full image, also for a file
    // whose thumbnail could not be made (the thumbnails do without LibRaw).
    request.previewType = FspImageRules::kEmbeddedThenFull;
    request.isUnsupportedRaw = true;
    const FspImageResult standIn = runFspImageRequest(request);
    EXPECT_EQ(standIn.image.size(), QSize(48, 64));
    EXPECT_EQ(standIn.previewType, kFullImage);

    HV_REQUIRE_REAL_FIXTURES(fixtures);
    for (const char* cut : {"raw/DNG.dng", "raw/Panasonic.rw2", "raw/exiv2_IMG_1361_iPhone12Pro.dng"}) {
        EXPECT_TRUE(raw_decoder::decode(QDir(fixtures).filePath(QLatin1String(cut)), 1920).isNull()) << cut;
    }
}

// A movie's frame comes with the flags of the movie's size: more pixels than the view shows make it loupeable, a
// size smaller than the view by more than 3 pixels upscaleable, the view's own size neither.
TEST(FspImageJob, AMoviesFlagsFollowItsSizeAgainstTheView) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    struct Case {
        QSizeF view;
        bool loupeable;
        bool upscaleable;
    };
    FspImageRequest request;
    request.path = QDir(fixtures).filePath(QStringLiteral("mp4/mei_with-gps_Android.mp4"));
    request.format = FileFormat::kMpeg4Movie;
    request.isMovie = true;
    request.display = QSize(1920, 1080);
    for (const Case c : {Case{{1280, 800}, true, false}, Case{{1920, 1000}, true, false},
                         Case{{1920, 1080}, false, false}, Case{{2560, 1600}, false, true}}) {
        SCOPED_TRACE(c.view.width());
        request.viewPixels = c.view;
        request.maxPixelSize = maxPixelSizeForPic(request.display, c.view);
        const FspImageResult result = runFspImageRequest(request);
        ASSERT_FALSE(result.image.isNull());
        EXPECT_EQ(result.flags.isLoupeable, c.loupeable);
        EXPECT_EQ(result.flags.isUpscaleable, c.upscaleable);
    }
}
