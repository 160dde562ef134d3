#pragma once

#include <QtCore/QByteArray>
#include <QtGui/QImage>

// The image helpers of the thumbnail service: proportional scaling, and the compressed forms thumbnails are kept
// and stored in (JPEG through libjpeg-turbo, LZW TIFF through libtiff). Thread-safe; any thread.
class ThumbImageCodec {
public:
    // The compression factor of a cache entry's "compressedData" and of its 252-pixel "maxiThumb".
    static constexpr double kCompressedDataFactor = 0.75;
    static constexpr double kMaxiThumbFactor = 0.5;
    // Decoding refuses images beyond these: stored thumbnail data comes from state files, and a forged header
    // must not make the decoder allocate gigabytes.
    static constexpr int kMaxDecodedSide = 16384;
    static constexpr qint64 kMaxDecodedPixels = 64LL * 1024 * 1024;

    // The image scaled by the smaller of side/width and side/height, so that it fits a square of `side` pixels
    // with its proportions kept (small images grow); each edge at least 1 pixel. Null for a null image or side.
    [[nodiscard]] static QImage scaledProportionally(const QImage& image, int side);
    // The size scaledProportionally() gives an image of that size; empty for an empty size or side.
    [[nodiscard]] static QSize proportionalSize(const QSize& size, int side);

    // TIFF with LZW compression when the image has an alpha channel, else JPEG at kCompressedDataFactor.
    [[nodiscard]] static QByteArray compressedDataFromImage(const QImage& image);
    // Baseline JPEG at a compression factor from 0 (smallest) to 1 (best); the alpha channel is dropped.
    [[nodiscard]] static QByteArray jpegData(const QImage& image, double factor);
    // 8-bit RGB TIFF (RGBA with unassociated alpha when the image has alpha), LZW-compressed.
    [[nodiscard]] static QByteArray tiffData(const QImage& image);

    // JPEG or TIFF data (other formats through Qt's readers) as an image: Format_RGB32 without alpha,
    // Format_ARGB32_Premultiplied with alpha. Null when the data does not decode.
    [[nodiscard]] static QImage imageFromData(const QByteArray& data);

    // Whether every pixel has the same colour, give or take the rounding of a JPEG round trip (kOneColourTolerance
    // per channel, alpha included): a picture that shows nothing, such as the blank square that stands in a file
    // whose image was taken out. A null image counts as one colour.
    static constexpr int kOneColourTolerance = 2;
    [[nodiscard]] static bool isOfOneColour(const QImage& image);
};
