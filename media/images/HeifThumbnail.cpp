#include "media/images/HeifThumbnail.h"
#include "platform/FileNames.h"

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>

#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcHeif, "horavane.media.decode.heif", QtWarningMsg)

using platform::HeifContextPtr;
using platform::HeifHandlePtr;
using platform::HeifImagePtr;

// A file names a handful of thumbnails at most; more ids than this are not looked at.
constexpr int kMaxThumbnails = 16;

}   // namespace

std::unique_ptr<HeifThumbnail> HeifThumbnail::open(const QString& path) {
    HeifContextPtr context(heif_context_alloc());
    const QByteArray name = platform::encodeFileName(path);
    if (!context || heif_context_read_from_file(context.get(), name.constData(), nullptr).code != heif_error_Ok) {
        return nullptr;
    }
    return fromContext(std::move(context));
}

std::unique_ptr<HeifThumbnail> HeifThumbnail::openData(platform::ByteView data) {
    HeifContextPtr context(heif_context_alloc());
    if (!context || heif_context_read_from_memory_without_copy(context.get(), data.data(),
                                                               static_cast<size_t>(data.size()), nullptr)
                            .code != heif_error_Ok) {
        return nullptr;
    }
    return fromContext(std::move(context));
}

std::unique_ptr<HeifThumbnail> HeifThumbnail::fromContext(HeifContextPtr context) {
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) {
        return nullptr;
    }
    const HeifHandlePtr primaryHandle(primary);
    std::vector<heif_item_id> ids(kMaxThumbnails);
    const int count = heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), kMaxThumbnails);
    auto thumbnail = std::unique_ptr<HeifThumbnail>(new HeifThumbnail);
    for (int i = 0; i < count; ++i) {
        heif_image_handle* handle = nullptr;
        if (heif_image_handle_get_thumbnail(primary, ids[static_cast<size_t>(i)], &handle).code != heif_error_Ok) {
            continue;
        }
        HeifHandlePtr candidate(handle);
        const QSize size(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
        if (size.width() * int64_t(size.height()) > thumbnail->m_size.width() * int64_t(thumbnail->m_size.height())) {
            thumbnail->m_size = size;
            thumbnail->m_handle = std::move(candidate);
        }
    }
    if (!thumbnail->m_handle) {
        return nullptr;
    }
    thumbnail->m_context = std::move(context);
    return thumbnail;
}

QImage HeifThumbnail::decode(int maxSide) const {
    const bool alpha = heif_image_handle_has_alpha_channel(m_handle.get()) != 0;
    heif_image* decoded = nullptr;
    const heif_error error =
        heif_decode_image(m_handle.get(), &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    if (error.code != heif_error_Ok) {
        qCDebug(lcHeif) << "thumbnail does not decode:" << error.message;
        return {};
    }
    const HeifImagePtr image(decoded);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0) {
        return {};
    }
    QImage result = QImage(pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
                        .convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (maxSide > 0 && std::max(width, height) > maxSide) {
        result = result.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return result;
}
