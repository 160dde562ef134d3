// A RAF file whose embedded JPEG is a white square of 8 pixels with the file's real 160 x 120 thumbnail inside it,
// opened in the application: the strip's thumbnail is made from the real thumbnail, not from the white square.

#include "codecs/ThumbImageCodec.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbCacheEntry.h"
#include "shell/AppController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace shell_testing;
using namespace still_testing;

namespace {

// 160 x 120, dark blue with a red top-left quarter.
QImage markedThumbnail() {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(qRgb(20, 30, 90));
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            image.setPixel(x, y, qRgb(230, 20, 20));
        }
    }
    return image;
}

// The white square with EXIF (a capture date, the thumbnail in IFD1) after its start-of-image marker.
Bytes blankPreviewHoldingThumbnail() {
    const Bytes thumbnail = jpegOf(markedThumbnail());
    TiffBuilder tiff;
    const int exif = tiff.addIfd();
    const int ifd1 = tiff.addIfd();
    tiff.ascii(0, 0x010F, text(std::string_view("FUJIFILM\0", 9)))
        .ascii(0, 0x0110, text(std::string_view("X-T3\0", 5)))
        .pointer(0, 0x8769, exif)
        .ascii(exif, 0x9003, text(std::string_view("2021:06:05 14:03:09\0", 20)))
        .nextIfd(0, ifd1)
        .tailPointer(ifd1, 0x0201, kLong, 1)
        .entry(ifd1, 0x0202, kLong, 1, u32Bytes(static_cast<uint32_t>(thumbnail.size()), ByteOrder::Little))
        .append(thumbnail);
    const Bytes jpeg = realJpeg(8, 8, Qt::white);
    return jpeg.left(2) + JpegBuilder().exif(tiff.build()).build().mid(2) + jpeg.mid(2);
}

}   // namespace

TEST(RawPreviewThumbnail, ABlankPreviewGivesWayToTheLargerThumbnail) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    const QString folder = photos.filePath(QStringLiteral("fuji"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_FALSE(writeFile(folder, QStringLiteral("DSCF0001.RAF"), rafFile(blankPreviewHoldingThumbnail())).isEmpty());
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.openFolders({folder});
    MyTimeline& main = controller.timelinesController().theTimelineView_1();
    ASSERT_TRUE(waitUntil([&] { return main.source_filtered().size() == 1; }, 30000));
    MySinglePic* raf = main.source_filtered().front();
    ASSERT_TRUE(waitUntil([&] { return raf->thumbs().thumbCacheEntry() != nullptr; }, 30000));

    const QImage thumbnail = ThumbImageCodec::imageFromData(raf->thumbs().thumbCacheEntry()->compressedData);
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_FALSE(ThumbImageCodec::isOfOneColour(thumbnail));
    // Landscape like the real thumbnail, its red quarter top left, dark blue bottom right.
    EXPECT_GT(thumbnail.width(), thumbnail.height());
    const QRgb topLeft = thumbnail.pixel(2, 2);
    const QRgb bottomRight = thumbnail.pixel(thumbnail.width() - 3, thumbnail.height() - 3);
    EXPECT_GT(qRed(topLeft), 180);
    EXPECT_LT(qGreen(topLeft), 80);
    EXPECT_LT(qRed(bottomRight), 80);
    EXPECT_GT(qBlue(bottomRight), 60);
}
