#pragma once

#include "media/stills/StillExif.h"

#include <QtCore/QString>
#include <QtGui/QImage>

// Writes a movie still as a new file with its metadata: JPEG through libjpeg-turbo with the EXIF block of
// StillExif in an APP1 segment, or TIFF through libtiff with its EXIF and GPS directories. The file is written under
// a hidden temporary name beside the target and renamed to the target only when complete, never over an existing
// file: a failed write leaves nothing that looks like a finished still, and a file that appeared meanwhile is kept.
// Any thread.
class StillImageWriter {
public:
    enum class Format { Tiff, Jpeg };
    struct Encoding {
        Format format = Format::Jpeg;
        int jpegQuality = 75;   // 1 to 100
        bool tiffLzw = false;   // TIFF compression: LZW, else none
    };
    enum class Status {
        Written,
        Exists,   // something already had the target's name; nothing was written
        CannotCreate,   // the temporary file could not be made (no folder, no rights)
        CannotComplete,   // encoding or writing failed; nothing was left behind
    };

    [[nodiscard]] static Status write(const QString& path, const QImage& image, const Encoding& encoding,
                                      const StillMetadata& metadata);
    // The hidden name a still is written under before it is renamed to `path`.
    [[nodiscard]] static QString temporaryPathFor(const QString& path);
};
