#include "media/images/ImageSource.h"

#include "media/images/HeifThumbnail.h"
#include "media/images/ImageDecoder.h"
#include "media/readers/ImagePropertiesReader.h"
#include "media/readers/MySingleFolderDataReader.h"

namespace {

using enum FileFormat;

bool isJpegStart(const platform::Bytes& bytes) {
    return bytes.size() > 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xD8;
}

}   // namespace

ImageSource::~ImageSource() = default;

std::shared_ptr<ImageSource> ImageSource::open(const QString& path, FileFormat formatHint,
                                               ImageProperties::Span rawPreview) {
    auto file = platform::PositionedReader::open(path);
    if (!file) {
        return nullptr;
    }
    ImageProperties properties = ImagePropertiesReader::read(*file, formatHint);
    auto source = std::shared_ptr<ImageSource>(new ImageSource);
    source->m_path = path;
    source->m_properties = std::move(properties);
    if (platform::fitsIn(rawPreview.offset, rawPreview.length, file->size())) {
        source->m_rawPreview = rawPreview;
    }
    source->m_file = std::move(file);
    return source;
}

std::shared_ptr<ImageSource> ImageSource::fromData(platform::Bytes data) {
    auto source = std::shared_ptr<ImageSource>(new ImageSource);
    source->m_data = std::move(data);
    source->m_properties =
        ImagePropertiesReader::read(platform::PositionedReader::fromMemory(source->m_data), kUnsupported);
    if (source->m_properties.format == kUnsupported) {
        return nullptr;
    }
    return source;
}

bool ImageSource::isHeif() const { return format() == kHeif || format() == kAvif; }

bool ImageSource::isRaw() const { return format() == kRaw; }

const HeifThumbnail* ImageSource::heifThumbnail() const {
    std::lock_guard lock(m_mutex);
    if (!m_heifSearched) {
        m_heifSearched = true;
        m_heifThumbnail = m_path.isEmpty() ? HeifThumbnail::openData(m_data) : HeifThumbnail::open(m_path);
    }
    return m_heifThumbnail.get();
}

platform::Bytes ImageSource::embeddedJpegData() const {
    std::lock_guard lock(m_mutex);
    if (m_embeddedSearched) {
        return m_embeddedJpeg;
    }
    m_embeddedSearched = true;
    const platform::PositionedReader source = m_file ? *m_file : platform::PositionedReader::fromMemory(m_data);
    // The candidates with their stored pixel sizes; none for bytes that are not a JPEG with a size.
    const auto sized = [](platform::Bytes bytes) -> std::optional<std::pair<platform::Bytes, QSize>> {
        if (!isJpegStart(bytes)) {
            return std::nullopt;
        }
        const ImageProperties embedded =
            ImagePropertiesReader::read(platform::PositionedReader::fromMemory(bytes), kJpeg);
        if (embedded.pixelSize.isEmpty()) {
            return std::nullopt;
        }
        return std::pair{std::move(bytes), embedded.pixelSize};
    };
    std::optional<std::pair<platform::Bytes, QSize>> preview;
    if (isRaw()) {
        if (!m_rawPreview.isEmpty()) {
            preview = sized(source.bytesAt(m_rawPreview.offset, m_rawPreview.length).value_or(platform::Bytes()));
        } else {
            preview = sized(MySingleFolderDataReader::savereadInternalJPGs(source, std::nullopt)
                                .value(QStringLiteral("jpgData"))
                                .toByteArray());
        }
    }
    std::optional<std::pair<platform::Bytes, QSize>> thumbnail;
    if (!m_properties.exifThumbnail.isEmpty()) {
        thumbnail = sized(source.bytesAt(m_properties.exifThumbnail.offset, m_properties.exifThumbnail.length)
                              .value_or(platform::Bytes()));
    }
    // A RAW file's preview is its largest picture, but a file may carry a stand-in smaller than its own EXIF
    // thumbnail (a blank square of a few pixels, the thumbnail inside it): the smaller never wins over the larger.
    const auto pixels = [](const QSize& size) { return int64_t(size.width()) * size.height(); };
    const auto& chosen =
        preview && (!thumbnail || pixels(preview->second) >= pixels(thumbnail->second)) ? preview : thumbnail;
    if (chosen) {
        m_embeddedJpeg = chosen->first;
        m_embeddedJpegSize = chosen->second;
    }
    return m_embeddedJpeg;
}

QSize ImageSource::embeddedSize() const {
    if (isHeif()) {
        const HeifThumbnail* thumbnail = heifThumbnail();
        return thumbnail ? thumbnail->size() : QSize();
    }
    if (embeddedJpegData().isEmpty()) {
        return {};
    }
    const int orientation = m_properties.orientation;
    return orientation >= 5 && orientation <= 8 ? m_embeddedJpegSize.transposed() : m_embeddedJpegSize;
}

QImage ImageSource::embedded(int maxPixelSize) const {
    if (isHeif()) {
        const HeifThumbnail* thumbnail = heifThumbnail();
        return thumbnail ? thumbnail->decode(maxPixelSize) : QImage();
    }
    const platform::Bytes bytes = embeddedJpegData();
    if (bytes.isEmpty()) {
        return {};
    }
    // The embedded JPEG is stored as the main image is; the main image's orientation turns it.
    return ImageDecoder::orientedImage(ImageDecoder::decodeData(bytes, maxPixelSize), m_properties.orientation);
}

QImage ImageSource::full(int maxPixelSize) const {
    if (isRaw()) {
        return {};
    }
    const QImage decoded = m_path.isEmpty() ? ImageDecoder::decodeData(m_data, maxPixelSize)
                                            : ImageDecoder::decodeFile(m_path, format(), maxPixelSize);
    // libheif applies a HEIF file's rotation and mirror while it decodes.
    return isHeif() ? decoded : ImageDecoder::orientedImage(decoded, m_properties.orientation);
}

QImage ImageSource::withoutEdgeLine(const QImage& thumbnail) {
    const int w = thumbnail.width();
    const int h = thumbnail.height();
    if (w > h && h >= 2) {
        return thumbnail.copy(0, 1, w, h - 1);
    }
    if (h > w && w >= 2) {
        return thumbnail.copy(0, 0, w - 1, h);
    }
    return thumbnail;
}

QImage ImageSource::image(int maxPixelSize, Origin origin) const {
    switch (origin) {
    case Origin::EmbeddedOnly:
        return embedded(maxPixelSize);
    case Origin::EmbeddedElseFull: {
        QImage image = embedded(maxPixelSize);
        return image.isNull() ? full(maxPixelSize) : image;
    }
    case Origin::FullImage:
        return full(maxPixelSize);
    }
    return {};
}
