#include "media/images/ImageDecoder.h"

#include "platform/FileNames.h"
#include "platform/VipsImagePtr.h"

#include <vips/vector.h>

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtGui/QTransform>

#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcDecode, "horavane.media.decode", QtWarningMsg)

using platform::VipsImagePtr;

// The box libvips fits an image into when no limit is asked for: larger than any image it can open.
constexpr int kNoLimit = VIPS_MAX_COORD;
// ImageMagick recognises a PICT file only after the 512-byte header that applications wrote before it.
constexpr qsizetype kPictHeaderLength = 512;
// A PICT file read into memory for that header: real ones are a few MiB at most.
constexpr qint64 kMaxPictLength = 256 * 1024 * 1024;

void initialiseVips() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (VIPS_INIT("horavane") != 0) {
            qCWarning(lcDecode) << "libvips did not start:" << vips_error_buffer();
            vips_error_clear();
        }
        // Operations are cached by their arguments; a cached load would answer a file's old pixels after the
        // file changed on disk.
        vips_cache_set_max(0);
        // Images are decoded on our own queues, one image a thread; libvips' workers on top of those only add
        // threads and memory. VIPS_CONCURRENCY in the environment still decides where it is set.
        if (!qEnvironmentVariableIsSet("VIPS_CONCURRENCY")) {
            vips_concurrency_set(1);
        }
        // libvips' run-time compiled vector code (liborc) is not safe on several threads at once before orc 0.4.34:
        // with our decoding queues it crashed a thumbnail thread now and then. The plain code paths are exact too.
        vips_vector_set_enabled(FALSE);
        // Damaged and unusual files are common: libvips' warnings about them go to the debug log, not stderr.
        g_log_set_handler(
            "VIPS", G_LOG_LEVEL_WARNING,
            [](const gchar*, GLogLevelFlags, const gchar* message, gpointer) { qCDebug(lcDecode) << message; },
            nullptr);
    });
}

// What libvips said about a failure, once, then forgotten (its error buffer is per process).
void logFailure(const char* what, const QString& source) {
    qCDebug(lcDecode) << what << source << vips_error_buffer();
    vips_error_clear();
}

// libvips' result as a QImage of 8-bit sRGB samples; null when it cannot be computed.
QImage toQImage(VipsImage* decoded) {
    VipsImagePtr image(decoded);
    const auto step = [&image](auto operation) {
        VipsImage* out = nullptr;
        if (operation(image.get(), &out) != 0) {
            vips_error_clear();
            return false;
        }
        image.reset(out);
        return true;
    };
    if (vips_image_get_interpretation(image.get()) != VIPS_INTERPRETATION_sRGB &&
        !step([](VipsImage* in, VipsImage** out) {
            return vips_colourspace(in, out, VIPS_INTERPRETATION_sRGB, nullptr);
        })) {
        return {};
    }
    if (vips_image_get_format(image.get()) != VIPS_FORMAT_UCHAR &&
        !step([](VipsImage* in, VipsImage** out) { return vips_cast_uchar(in, out, nullptr); })) {
        return {};
    }
    const int bands = vips_image_get_bands(image.get());
    if (bands < 3) {
        return {};
    }
    if (bands > 4 &&
        !step([](VipsImage* in, VipsImage** out) { return vips_extract_band(in, out, 0, "n", 4, nullptr); })) {
        return {};
    }
    const bool alpha = vips_image_get_bands(image.get()) == 4;
    const int width = vips_image_get_width(image.get());
    const int height = vips_image_get_height(image.get());
    size_t length = 0;
    void* pixels = vips_image_write_to_memory(image.get(), &length);
    if (!pixels) {
        vips_error_clear();
        return {};
    }
    const QImage wrapped(static_cast<const uchar*>(pixels), width, height, width * (alpha ? 4 : 3),
                         alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888, g_free, pixels);
    return wrapped.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// The image fitted into a square of the side, never enlarged, in its stored orientation.
QImage fitted(VipsImage* loaded, int maxSide) {
    VipsImagePtr image(loaded);
    const int side = maxSide > 0 ? maxSide : kNoLimit;
    VipsImage* out = nullptr;
    if (vips_thumbnail_image(image.get(), &out, side, "height", side, "size", VIPS_SIZE_DOWN, "no_rotate", TRUE,
                             nullptr) != 0) {
        vips_error_clear();
        return {};
    }
    return toQImage(out);
}

// True when the picture's version opcode (v2: 00 11 02 FF, v1: 11 01) follows the size and frame at the very
// start: the file lacks the application header.
bool isHeaderlessPict(const QByteArray& content) {
    return content.size() > 13 && ((content[10] == 0x00 && content[11] == 0x11 && content[12] == 0x02 &&
                                    static_cast<uint8_t>(content[13]) == 0xFF) ||
                                   (content[10] == 0x11 && content[11] == 0x01));
}

QImage decodePict(const QString& path, int maxSide) {
    QFile file(path);
    if (file.size() > kMaxPictLength || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray data = file.readAll();
    if (isHeaderlessPict(data)) {
        data.prepend(QByteArray(kPictHeaderLength, '\0'));
    }
    VipsImage* loaded = nullptr;
    if (vips_magickload_buffer(data.data(), static_cast<size_t>(data.size()), &loaded, nullptr) != 0) {
        logFailure("ImageMagick cannot read", path);
        return {};
    }
    return fitted(loaded, maxSide);
}

}   // namespace

QImage ImageDecoder::decodeFile(const QString& path, FileFormat format, int maxSide) {
    initialiseVips();
    if (format == FileFormat::kPict) {
        return decodePict(path, maxSide);
    }
    const int side = maxSide > 0 ? maxSide : kNoLimit;
    const QByteArray name = platform::encodeFileName(path);
    VipsImage* out = nullptr;
    if (vips_thumbnail(name.constData(), &out, side, "height", side, "size", VIPS_SIZE_DOWN, "no_rotate", TRUE,
                       nullptr) != 0) {
        logFailure("cannot decode", path);
        return {};
    }
    return toQImage(out);
}

QImage ImageDecoder::decodeData(platform::ByteView data, int maxSide) {
    initialiseVips();
    if (data.isEmpty()) {
        return {};
    }
    const int side = maxSide > 0 ? maxSide : kNoLimit;
    VipsImage* out = nullptr;
    // libvips reads the bytes while the pixels are computed, all before this returns.
    if (vips_thumbnail_buffer(const_cast<char*>(data.data()), static_cast<size_t>(data.size()), &out, side, "height",
                              side, "size", VIPS_SIZE_DOWN, "no_rotate", TRUE, nullptr) != 0) {
        logFailure("cannot decode data of", QString::number(data.size()));
        return {};
    }
    return toQImage(out);
}

QImage ImageDecoder::orientedImage(const QImage& image, int orientation) {
    // Rotations are clockwise in Qt's coordinates, where y grows downwards.
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.mirrored(true, true);
    case 4:
        return image.mirrored(false, true);
    case 5:
        return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7:
        return image.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}
