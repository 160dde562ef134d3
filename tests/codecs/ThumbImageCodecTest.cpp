#include "codecs/ThumbImageCodec.h"

#include "tests/media/thumbs/ThumbTestImages.h"

#include <QtCore/QTemporaryFile>

#include <gtest/gtest.h>

#include <tiffio.h>

using namespace thumbs_testing;

namespace {

// The compression libtiff reads back from TIFF data, through a temporary file.
uint16_t tiffCompression(const QByteArray& data) {
    QTemporaryFile file;
    if (!file.open() || file.write(data) != data.size() || !file.flush()) {
        return 0;
    }
    TIFF* tiff = TIFFOpen(file.fileName().toLocal8Bit().constData(), "r");
    uint16_t compression = 0;
    if (tiff) {
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
        TIFFClose(tiff);
    }
    return compression;
}

TEST(ThumbImageCodec, CompressedDataIsJpegAtThreeQuartersWithoutAlphaAndLzwTiffWithAlpha) {
    const QByteArray opaque = ThumbImageCodec::compressedDataFromImage(filledImage(64, 48));
    ASSERT_TRUE(isJpeg(opaque));
    EXPECT_EQ(firstQuantizationValue(opaque), 8);   // quality 75

    const QByteArray withAlpha = ThumbImageCodec::compressedDataFromImage(filledImage(64, 48, true));
    ASSERT_TRUE(isTiff(withAlpha));
    EXPECT_EQ(tiffCompression(withAlpha), COMPRESSION_LZW);

    EXPECT_EQ(firstQuantizationValue(ThumbImageCodec::jpegData(filledImage(8, 8), 0.5)), 16);   // quality 50
}

TEST(ThumbImageCodec, BothEncodingsRoundTripSizeAndAlpha) {
    const QImage opaque = filledImage(63, 41);
    const QImage fromJpeg = ThumbImageCodec::imageFromData(ThumbImageCodec::compressedDataFromImage(opaque));
    ASSERT_FALSE(fromJpeg.isNull());
    EXPECT_EQ(fromJpeg.size(), opaque.size());
    EXPECT_FALSE(fromJpeg.hasAlphaChannel());
    const QColor centre = fromJpeg.pixelColor(31, 20);
    EXPECT_NEAR(centre.red(), 200, 4);
    EXPECT_NEAR(centre.green(), 120, 4);
    EXPECT_NEAR(centre.blue(), 40, 4);

    // LZW is lossless: every alpha value comes back as it was.
    QImage translucent = filledImage(37, 29, true, QColor(10, 200, 90, 255));
    translucent.setPixelColor(0, 0, QColor(0, 0, 0, 0));
    translucent.setPixelColor(5, 7, QColor(255, 0, 0, 128));
    const QImage fromTiff = ThumbImageCodec::imageFromData(ThumbImageCodec::compressedDataFromImage(translucent));
    ASSERT_FALSE(fromTiff.isNull());
    EXPECT_EQ(fromTiff.size(), translucent.size());
    EXPECT_TRUE(fromTiff.hasAlphaChannel());
    EXPECT_EQ(fromTiff.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(fromTiff.pixelColor(5, 7).alpha(), 128);
    EXPECT_NEAR(fromTiff.pixelColor(5, 7).red(), 255, 2);
    EXPECT_EQ(fromTiff.pixelColor(36, 28), QColor(10, 200, 90, 255));
}

TEST(ThumbImageCodec, DataThatDoesNotDecodeGivesNoImage) {
    QByteArray huge = ThumbImageCodec::jpegData(filledImage(8, 8), 0.75);
    // A header that claims 60000 x 60000 pixels: refused before anything is allocated.
    const qsizetype sof = huge.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    huge[sof + 5] = char(0xEA);
    huge[sof + 6] = char(0x60);
    huge[sof + 7] = char(0xEA);
    huge[sof + 8] = char(0x60);

    QByteArray truncatedTiff = ThumbImageCodec::tiffData(filledImage(20, 20, true));
    truncatedTiff.truncate(12);

    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"Empty", QByteArray()},
        {"Garbage", QByteArray("not an image at all")},
        {"JpegHeaderOnly", QByteArray("\xFF\xD8\xFF\xE0", 4)},
        {"HugeJpeg", huge},
        {"TruncatedTiff", truncatedTiff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ThumbImageCodec::imageFromData(c.data).isNull());
    }
}

TEST(ThumbImageCodec, ScalingFitsTheSquareKeepingProportions) {
    const struct {
        const char* name;
        QSize from;
        int side;
        QSize expected;
    } cases[] = {
        {"Landscape", {400, 300}, 126, {126, 95}},
        {"Portrait", {300, 400}, 126, {95, 126}},
        {"SmallGrows", {8, 4}, 50, {50, 25}},
        {"Sliver", {1000, 1}, 50, {50, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThumbImageCodec::scaledProportionally(filledImage(c.from.width(), c.from.height()), c.side).size(),
                  c.expected);
    }
    EXPECT_TRUE(ThumbImageCodec::scaledProportionally(QImage(), 50).isNull());
}

}   // namespace

// A picture of one colour shows nothing: the white square of a file whose image was stripped (as it comes back from
// the compressed thumbnail), a transparent stand-in. One pixel off by more than JPEG's rounding makes a picture.
TEST(ThumbImageCodec, OneColourIsToldFromAPicture) {
    const QImage blankThumbnail = ThumbImageCodec::imageFromData(ThumbImageCodec::compressedDataFromImage(
        ThumbImageCodec::scaledProportionally(filledImage(8, 8, false, Qt::white), 126)));
    QImage transparent(10, 10, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    const auto withPixel = [](QColor colour) {
        QImage image = filledImage(40, 30, false, QColor(120, 120, 120));
        image.setPixelColor(39, 29, colour);
        return image;
    };
    QImage halfTransparent = filledImage(20, 20, true, QColor(10, 200, 90, 255));
    halfTransparent.setPixelColor(3, 3, QColor(10, 200, 90, 0));
    const struct {
        const char* name;
        QImage image;
        bool oneColour;
    } cases[] = {
        {"blank thumbnail", blankThumbnail, true},
        {"transparent", transparent, true},
        {"null", QImage(), true},
        {"within rounding", withPixel(QColor(122, 118, 121)), true},
        {"one pixel off", withPixel(QColor(120, 124, 120)), false},
        {"alpha differs", halfTransparent, false},
        {"any colour filled", filledImage(63, 41), true},
    };
    ASSERT_FALSE(blankThumbnail.isNull());
    for (const auto& c : cases) {
        EXPECT_EQ(ThumbImageCodec::isOfOneColour(c.image), c.oneColour) << c.name;
    }
    QImage gradient(64, 8, QImage::Format_RGB32);
    for (int x = 0; x < gradient.width(); ++x) {
        for (int y = 0; y < gradient.height(); ++y) {
            gradient.setPixelColor(x, y, QColor(x * 4, 0, 0));
        }
    }
    EXPECT_FALSE(ThumbImageCodec::isOfOneColour(
        ThumbImageCodec::imageFromData(ThumbImageCodec::compressedDataFromImage(gradient))));
}
