#pragma once

#include "media/readers/ImageProperties.h"
#include "platform/PositionedReader.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// The system's own reader of a still image's properties (ImageProperties): the pixel size from the
// container's header (JPEG frame, PNG header, GIF screen, WebP frame, HEIF/AVIF image extent, TIFF IFD0,
// PICT frame), the values of the TIFF, EXIF and GPS directories, the IPTC object name (JPEG APP13, TIFF
// tag) and the Apple maker note, and where EXIF's JPEG thumbnail lies. It never decodes pixels.
//
// Like the date readers it reports no errors: a damaged file gives fewer values. Every directory walk is
// bounded (entry cap, loop guard, value length cap) and every value is read only where it lies wholly in
// the file. Thread-safe: no state between calls.
class ImagePropertiesReader {
public:
    // The format code of the content (ImageProperties::format). A TIFF structure is a camera RAW file when
    // the hint says so; a PICT file has no signature and is recognised only with the hint 6.
    static FileFormat formatOfContent(const platform::PositionedReader& file, FileFormat formatHint);

    static ImageProperties read(const platform::PositionedReader& file, FileFormat formatHint);
    // None when the file cannot be opened.
    static std::optional<ImageProperties> readAtPath(const QString& path, FileFormat formatHint);

    // The EXIF orientation (1 to 8) that a HEIF rotation (irot: quarter turns anticlockwise, 0 to 3) and
    // mirror (imir axis: none, 0 left-right, 1 top-bottom) after it give.
    static int orientationOfHeifTransform(int quarterTurns, std::optional<int> mirrorAxis);
};
