// Images of a still at a size: the embedded image (EXIF thumbnail, HEIF thumbnail, RAW preview) or the full image,
// turned upright, on byte-built files and on every real still fixture.

#include "media/images/ImageDecoder.h"
#include "media/images/ImageSource.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>
#include <vips/vips.h>
// After vips.h, which it needs.
#include <vips/vector.h>

namespace {

using namespace still_testing;
using Origin = ImageSource::Origin;

// A JPEG of the size, dark with a red top-left quarter, so that a test can tell where the image's top left went.
Bytes markedJpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    Bytes out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return out;
}

// The JPEG with an EXIF segment after its start-of-image marker.
Bytes withExif(const Bytes& jpeg, const Bytes& tiff) {
    const Bytes segment = JpegBuilder().exif(tiff).build().mid(2);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// EXIF with an orientation and, when given, a JPEG thumbnail in IFD1.
Bytes exifWith(int orientation, const Bytes& thumbnail = {}) {
    TiffBuilder tiff;
    Bytes value;
    appendU16(value, static_cast<uint16_t>(orientation), ByteOrder::Little);
    tiff.entry(0, 0x0112, kShort, 1, value);
    if (!thumbnail.isEmpty()) {
        const int ifd1 = tiff.addIfd();
        tiff.nextIfd(0, ifd1)
            .tailPointer(ifd1, 0x0201, kLong, 1)
            .entry(ifd1, 0x0202, kLong, 1, u32Bytes(static_cast<uint32_t>(thumbnail.size()), ByteOrder::Little))
            .append(thumbnail);
    }
    return tiff.build();
}

bool isRed(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }

class ImageSourceTest : public testing::Test {
protected:
    QString write(const QString& name, const Bytes& bytes) { return writeFile(m_dir.path(), name, bytes); }
    QTemporaryDir m_dir;
};

TEST_F(ImageSourceTest, EmbeddedAndFullImagesTurnedUpright) {
    // Orientation 6: the stored image is shown turned 90° clockwise, so its red top-left quarter ends top right.
    const QString path = write("portrait.jpg", withExif(markedJpeg(40, 30), exifWith(6, markedJpeg(16, 12))));
    const auto source = ImageSource::open(path, FileFormat::kJpeg);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->pixelSize(), QSize(40, 30));
    EXPECT_EQ(source->embeddedSize(), QSize(12, 16));

    struct Case {
        const char* name;
        int maxPixelSize;
        Origin origin;
        QSize size;
    };
    const Case cases[] = {
        {"embedded", 0, Origin::EmbeddedOnly, QSize(12, 16)},
        {"embeddedReduced", 8, Origin::EmbeddedOnly, QSize(6, 8)},
        {"embeddedNeverEnlarged", 100, Origin::EmbeddedElseFull, QSize(12, 16)},
        {"full", 0, Origin::FullImage, QSize(30, 40)},
        {"fullReduced", 20, Origin::FullImage, QSize(15, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = source->image(c.maxPixelSize, c.origin);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_TRUE(isRed(image.pixel(image.width() - 2, 1)));
        EXPECT_FALSE(isRed(image.pixel(1, 1)));
    }
}

TEST_F(ImageSourceTest, WithoutEmbeddedImageOnlyTheFullImageAnswers) {
    const auto source =
        ImageSource::open(write("plain.jpg", withExif(markedJpeg(40, 30), exifWith(1))), FileFormat::kJpeg);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->embeddedSize().isEmpty());
    EXPECT_TRUE(source->image(0, Origin::EmbeddedOnly).isNull());
    // The thumbnail call loses the landscape picture's first row.
    EXPECT_EQ(source->image(0, /*ifAbsent*/ true, /*always*/ false).size(), QSize(40, 29));
    EXPECT_TRUE(isRed(source->image(0, Origin::EmbeddedElseFull).pixel(1, 1)));
}

// A thumbnail loses one line of pixels on its shorter side: a landscape one its first row, a portrait one its last
// column; a square one, or a side of one pixel, stays whole.
TEST(ImageSourceThumbnail, OneLineOffTheShorterSide) {
    const struct {
        QSize in;
        QSize out;
        QPoint firstKept;   // where the original pixel (0, 0) went; (-1, -1) when it was cut
    } cases[] = {
        {{160, 120}, {160, 119}, {-1, -1}}, {{120, 160}, {119, 160}, {0, 0}}, {{120, 120}, {120, 120}, {0, 0}},
        {{5, 1}, {5, 1}, {0, 0}},           {{1, 5}, {1, 5}, {0, 0}},
    };
    for (const auto& c : cases) {
        QImage image(c.in, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        if (c.in.height() > 1) {
            image.setPixel(0, 1, qRgb(0, 0, 255));
        }
        const QImage cut = ImageSource::withoutEdgeLine(image);
        EXPECT_EQ(cut.size(), c.out);
        if (c.firstKept.x() >= 0) {
            EXPECT_EQ(cut.pixel(c.firstKept), qRgb(255, 0, 0));
        } else {
            EXPECT_EQ(cut.pixel(0, 0), qRgb(0, 0, 255));   // the second row is now the first
        }
    }
    EXPECT_TRUE(ImageSource::withoutEdgeLine(QImage()).isNull());
}

// A camera RAW file: no full image on this platform, its embedded JPEG preview (found by the scan or at the
// recorded offsets) stands in, turned by the RAW file's orientation.
TEST_F(ImageSourceTest, RawFileAnswersItsPreview) {
    const Bytes preview = markedJpeg(64, 48);
    TiffBuilder tiff;
    Bytes value;
    appendU16(value, 8, ByteOrder::Little);
    tiff.entry(0, 0x0112, kShort, 1, value)
        .ascii(0, 0x010F, text(std::string_view("Canon\0", 6)))
        .append(preview)
        .append(Bytes(16, '\0'));   // raw data after the preview
    const Bytes raw = tiff.build();
    const QString path = write("IMG_1.CR2", raw);
    const ImageProperties::Span span{tiff.tailOffset(), static_cast<uint64_t>(preview.size())};
    for (const ImageProperties::Span given : {span, ImageProperties::Span{}}) {
        SCOPED_TRACE(given.isEmpty() ? "searched" : "recorded");
        const auto source = ImageSource::open(path, FileFormat::kRaw, given);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->format(), FileFormat::kRaw);
        EXPECT_TRUE(source->image(0, Origin::FullImage).isNull());
        EXPECT_EQ(source->embeddedSize(), QSize(48, 64));
        const QImage image = source->image(32, Origin::EmbeddedElseFull);
        ASSERT_EQ(image.size(), QSize(24, 32));
        EXPECT_TRUE(isRed(image.pixel(1, image.height() - 2)));   // orientation 8: top left goes bottom left
        EXPECT_EQ(source->embeddedJpegData(), preview);
    }
    // Recorded offsets that do not lie in the file are not used; the scan finds the preview.
    const auto source = ImageSource::open(path, FileFormat::kRaw, {static_cast<uint64_t>(raw.size()) - 10, 4096});
    ASSERT_TRUE(source);
    EXPECT_EQ(source->embeddedJpegData(), preview);
}

// A RAF file's embedded JPEG carries the EXIF thumbnail inside it. Where that JPEG is a blank stand-in smaller than
// the thumbnail (a white square of 8 pixels, as in files stripped of their image), the thumbnail is the embedded
// image; a real preview larger than its thumbnail stays the embedded image.
TEST_F(ImageSourceTest, RafPreviewNeverSmallerThanItsThumbnail) {
    const auto plainJpeg = [](int width, int height) { return realJpeg(width, height, Qt::white); };
    const struct {
        const char* name;
        Bytes preview;
        Bytes thumbnail;
        QSize embedded;
        bool marked;   // the red quarter of markedJpeg shows top left
    } cases[] = {
        {"blank stand-in", plainJpeg(8, 8), markedJpeg(160, 120), QSize(160, 120), true},
        {"preview larger", markedJpeg(320, 240), plainJpeg(160, 120), QSize(320, 240), true},
        {"preview as large", markedJpeg(160, 120), plainJpeg(160, 120), QSize(160, 120), true},
        {"no thumbnail", plainJpeg(8, 8), {}, QSize(8, 8), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes embedded = withExif(c.preview, exifWith(1, c.thumbnail));
        const QString path = write(QStringLiteral("DSCF%1.RAF").arg(&c - cases), rafFile(embedded));
        const auto source = ImageSource::open(path, FileFormat::kRaw);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->embeddedSize(), c.embedded);
        const QImage image = source->image(0, Origin::EmbeddedOnly);
        ASSERT_EQ(image.size(), c.embedded);
        EXPECT_EQ(isRed(image.pixel(1, 1)), c.marked);
    }
}

TEST_F(ImageSourceTest, NotAnImage) {
    const auto text =
        ImageSource::open(write("notes.txt", still_testing::text("just text, no picture")), FileFormat::kUnsupported);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->format(), FileFormat::kUnsupported);
    EXPECT_TRUE(text->image(0, Origin::EmbeddedElseFull).isNull());
    EXPECT_FALSE(ImageSource::open(m_dir.filePath("missing.jpg"), FileFormat::kJpeg));
    EXPECT_FALSE(ImageSource::fromData(still_testing::text("\xFF\xD8 and no marker after")));
}

// Every decodable still fixture gives an image at side 252 with the aspect ratio of its upright pixel size.
TEST(ImageSourceRealFiles, ImagesAtSide252KeepTheAspectRatio) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    // Fixtures whose main image cannot be decoded, and why.
    const QStringList noFullImage = {
        "heic/exiv2_Sony_ILCE-1.HIF",   // pruned: the image data was cut from the file
        "heic/mei_Issue_437_SamsungGalaxyS24FE.heic",   // truncated
        "pict/PICT.pict",
        "pict/tm_food.pct",   // ImageMagick 6's PICT reader refuses these files
        "pict/tm_mire32.pict",
        "pict/tm_qt_jpeg.pict",
    };
    int checked = 0;
    for (const char* folder : {"jpeg", "heic", "avif", "png", "gif", "webp", "tiff", "pict"}) {
        for (const QString& relative : testing_support::realFixtureFiles(QLatin1String(folder))) {
            SCOPED_TRACE(relative.toStdString());
            const auto source = ImageSource::open(
                QDir(fixtures).filePath(relative),
                QLatin1String(folder) == QLatin1String("pict") ? FileFormat::kPict : FileFormat::kUnsupported);
            ASSERT_TRUE(source);
            const bool decodes = !noFullImage.contains(relative);
            const QSize upright = decodes ? source->properties().orientedPixelSize() : source->embeddedSize();
            const QImage image =
                decodes ? source->image(252, Origin::FullImage) : source->image(252, Origin::EmbeddedOnly);
            if (!decodes && image.isNull()) {
                continue;   // nothing embedded either
            }
            ASSERT_FALSE(image.isNull());
            const QSize expected =
                upright.scaled(std::min(252, std::max(upright.width(), upright.height())),
                               std::min(252, std::max(upright.width(), upright.height())), Qt::KeepAspectRatio);
            EXPECT_EQ(std::max(image.width(), image.height()), std::max(expected.width(), expected.height()));
            // A thumbnail's shape may differ a little from what its size says (the Sony file's crops 1616 x 1080
            // to 1616 x 1052), so only the main images' sizes are held to the pixel.
            const int tolerance = decodes ? 1 : 5;
            EXPECT_NEAR(image.width(), expected.width(), tolerance);
            EXPECT_NEAR(image.height(), expected.height(), tolerance);
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

}   // namespace

// libvips' run-time compiled vector code crashed decoding threads now and then (orc before 0.4.34): decoding runs
// without it.
TEST(ImageDecoderSetUp, DecodingRunsWithoutRunTimeVectorCode) {
    const Bytes jpeg = markedJpeg(64, 48);
    const QImage image = ImageDecoder::decodeData(jpeg, 32);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 24));
    EXPECT_FALSE(vips_vector_isenabled());
}
