#pragma once

#include "media/item/FileFormat.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace platform {
class PositionedReader;
}

// What kind of image a file holds by its content, as an image source reports it: the type (a MIME type name, which
// the item keeps as its typeString) and the file format code of that type. The magic bytes decide: JPEG, PNG, GIF,
// WebP, PICT, the HEIF family and AVIF by their brands, Canon's CR3 container, and TIFF structures. A TIFF structure
// is a camera RAW file when its extension is a RAW extension, when its first IFD carries a DNGVersion tag, or when
// it has a RAW maker's own header (CR2, ORF, RW2); other RAW containers (RAF, X3F, MRW, CRW) are known by their
// headers. Movies and anything else are not images here.
class MediaTypeSniffer {
public:
    struct Kind {
        QString typeString;
        FileFormat fileFormatType = FileFormat::kUnsupported;
        bool operator==(const Kind&) const = default;
    };

    // The kind of the content; none when it is not an image this knows (the caller keeps the extension's code).
    // `extension` is the file name's extension (any case).
    [[nodiscard]] static std::optional<Kind> imageKindOf(const platform::PositionedReader& file,
                                                         const QString& extension);
    [[nodiscard]] static std::optional<Kind> imageKindAtPath(const QString& path);
};
