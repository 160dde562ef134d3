#pragma once

#include "media/item/FileFormat.h"
#include "platform/Bytes.h"

#include <QtCore/QString>
#include <QtGui/QImage>

#include <cstdint>

// Decodes still images into QImages with libvips: JPEG, PNG, GIF, WebP, TIFF, HEIF and AVIF through libvips'
// own loaders, which shrink while they load (JPEG by its DCT scaling, WebP and HEIF by their decoders), and
// PICT through libvips' ImageMagick loader. Results keep the stored orientation (orientedImage() turns them),
// are sRGB with 8 bits per sample, and come as QImage::Format_RGB32, or Format_ARGB32_Premultiplied when the
// image has alpha. A null image means the data could not be decoded. Thread-safe; call from any thread
// (decoding belongs on background queues).
class ImageDecoder {
public:
    // At most maxSide pixels on the longer edge (0: full size), never enlarged.
    static QImage decodeFile(const QString& path, FileFormat format, int maxSide);
    static QImage decodeData(platform::ByteView data, int maxSide);
    // The image as an EXIF orientation (1 to 8) says it is to be shown.
    static QImage orientedImage(const QImage& image, int orientation);
};
