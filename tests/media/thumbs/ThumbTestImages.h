#pragma once

#include <QtCore/QByteArray>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <optional>

namespace thumbs_testing {

// An image of one colour; with alpha, Format_ARGB32 (so it has an alpha channel even when opaque).
inline QImage filledImage(int width, int height, bool withAlpha = false, QColor color = QColor(200, 120, 40)) {
    QImage image(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The first value of the first quantization table of JPEG data: 8 at quality 75 and 16 at quality 50 for the
// standard luminance table that libjpeg scales.
inline std::optional<int> firstQuantizationValue(const QByteArray& jpeg) {
    for (qsizetype i = 2; i + 5 < jpeg.size(); ++i) {
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == 0xDB) {
            return uchar(jpeg[i + 5]);   // marker, 2 length bytes, precision/table byte, then the first value
        }
    }
    return std::nullopt;
}

inline bool isJpeg(const QByteArray& data) { return data.startsWith("\xFF\xD8"); }
inline bool isTiff(const QByteArray& data) { return data.startsWith("II*") || data.startsWith("MM"); }

}   // namespace thumbs_testing
