#pragma once

#include "media/readers/ImageProperties.h"
#include "platform/Bytes.h"
#include "platform/PositionedReader.h"

#include <QtCore/QString>
#include <QtGui/QImage>

#include <memory>
#include <mutex>
#include <optional>

class HeifThumbnail;

// One still image file (or image data) opened for its properties and for images of it at a size: what views,
// thumbnails and the media item's value completion read. The properties come from the system's own header walk
// (ImagePropertiesReader); pixels from ImageDecoder (libvips) and, for HEIF, the file's own thumbnail image.
//
// Two images can be asked for. The embedded image is what the file carries besides its main image: EXIF's JPEG
// thumbnail, a HEIF thumbnail image, or for a camera RAW file its largest embedded JPEG preview. The full image
// is the main image decoded at the size asked for; a camera RAW file has none here, since developing RAW data is
// not done on this platform. Every image answered is turned upright (the file's orientation applied) and is at
// most the asked size on its longer edge (0: no limit), never enlarged.
//
// Thread-safe; decoding is slow and belongs on background queues.
class ImageSource {
public:
    enum class Origin {
        EmbeddedOnly,   // the embedded image or nothing
        EmbeddedElseFull,   // the embedded image when there is one, else the full image
        FullImage,   // always the full image
    };

    // None when the file cannot be opened; a file the walk does not recognise opens with format 0 and answers no
    // images. `formatHint` is the file format code by the file's extension; for a RAW file, `rawPreview` is where its largest embedded JPEG lies
    // (recorded earlier, checked to lie in the file); empty: it is searched when first needed.
    static std::shared_ptr<ImageSource> open(const QString& path, FileFormat formatHint,
                                             ImageProperties::Span rawPreview = {});
    // Image data in memory, such as a RAW file's embedded preview; none when it is not a recognised image.
    static std::shared_ptr<ImageSource> fromData(platform::Bytes data);

    ~ImageSource();
    ImageSource(const ImageSource&) = delete;
    ImageSource& operator=(const ImageSource&) = delete;

    // The file's path; empty for data.
    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] FileFormat format() const { return m_properties.format; }
    [[nodiscard]] const ImageProperties& properties() const { return m_properties; }
    // The stored pixel size of the main image (0 by 0 where no header gives it).
    [[nodiscard]] QSize pixelSize() const { return m_properties.pixelSize; }

    // The embedded image's size as it is answered (turned upright, not reduced); empty when there is none.
    [[nodiscard]] QSize embeddedSize() const;
    [[nodiscard]] QImage image(int maxPixelSize, Origin origin) const;
    // The thumbnail every view builds from: the embedded image, and the full image when there is none and ifAbsent
    // is set; always: the full image in any case. One line of pixels is cut off the shorter side (a landscape
    // picture's first row, a portrait one's last column) when that side has two or more; a square one stays whole.
    [[nodiscard]] QImage image(int maxPixelSize, bool ifAbsent, bool always) const {
        return withoutEdgeLine(image(maxPixelSize, always     ? Origin::FullImage
                                                   : ifAbsent ? Origin::EmbeddedElseFull
                                                              : Origin::EmbeddedOnly));
    }
    [[nodiscard]] static QImage withoutEdgeLine(const QImage& thumbnail);
    // The embedded JPEG data of a RAW file (the preview) or of EXIF's thumbnail; empty when there is none.
    [[nodiscard]] platform::Bytes embeddedJpegData() const;

private:
    ImageSource() = default;
    [[nodiscard]] bool isHeif() const;
    [[nodiscard]] bool isRaw() const;
    [[nodiscard]] const HeifThumbnail* heifThumbnail() const;
    [[nodiscard]] QImage embedded(int maxPixelSize) const;
    [[nodiscard]] QImage full(int maxPixelSize) const;

    QString m_path;
    std::optional<platform::PositionedReader> m_file;
    platform::Bytes m_data;   // the image data of a source made from memory
    ImageProperties m_properties;
    ImageProperties::Span m_rawPreview;

    // Found when first asked for.
    mutable std::mutex m_mutex;
    mutable bool m_embeddedSearched = false;
    mutable platform::Bytes m_embeddedJpeg;
    mutable QSize m_embeddedJpegSize;
    mutable bool m_heifSearched = false;
    mutable std::unique_ptr<HeifThumbnail> m_heifThumbnail;
};
