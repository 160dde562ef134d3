#include "codecs/ThumbImageCodec.h"

#include <QtCore/QBuffer>
#include <QtCore/QLoggingCategory>
#include <QtCore/QtEndian>
#include <QtGui/QImageReader>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <tiffio.h>

Q_LOGGING_CATEGORY(lcThumbCodec, "horavane.media.thumbs")

namespace {

// QImage::Format_RGB32 holds 0xffRRGGBB in a native 32-bit word: libjpeg-turbo's name for its byte order.
constexpr J_COLOR_SPACE kRgb32Space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

bool withinDecodeLimits(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= ThumbImageCodec::kMaxDecodedSide &&
           height <= ThumbImageCodec::kMaxDecodedSide && width * height <= ThumbImageCodec::kMaxDecodedPixels;
}

// ---- JPEG ---------------------------------------------------------------------------------------------------
// libjpeg reports errors by a jump back to the function that set it up. The functions that hold the jump point
// own no C++ objects with destructors, so the jump never skips one.

struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

[[noreturn]] void jumpOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
void ignoreMessage(j_common_ptr) {}

struct JpegEncode {
    jpeg_compress_struct info{};
    JpegErrors errors;
    unsigned char* buffer = nullptr;   // malloc'ed by libjpeg's memory destination
    unsigned long size = 0;
};

bool encodeJpeg(JpegEncode& e, const QImage& rgb32, int quality) {
    e.info.err = jpeg_std_error(&e.errors.manager);
    e.errors.manager.error_exit = jumpOnError;
    e.errors.manager.output_message = ignoreMessage;
    if (setjmp(e.errors.jump) != 0) {
        jpeg_destroy_compress(&e.info);
        return false;
    }
    jpeg_create_compress(&e.info);
    jpeg_mem_dest(&e.info, &e.buffer, &e.size);
    e.info.image_width = static_cast<JDIMENSION>(rgb32.width());
    e.info.image_height = static_cast<JDIMENSION>(rgb32.height());
    e.info.input_components = 4;
    e.info.in_color_space = kRgb32Space;
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, quality, TRUE);
    jpeg_start_compress(&e.info, TRUE);
    while (e.info.next_scanline < e.info.image_height) {
        auto* row = const_cast<JSAMPLE*>(rgb32.constScanLine(static_cast<int>(e.info.next_scanline)));
        jpeg_write_scanlines(&e.info, &row, 1);
    }
    jpeg_finish_compress(&e.info);
    jpeg_destroy_compress(&e.info);
    return true;
}

struct JpegDecode {
    jpeg_decompress_struct info{};
    JpegErrors errors;
};

enum class JpegHeader { Readable, OtherColorModel, Broken };

JpegHeader readJpegHeader(JpegDecode& d, const QByteArray& data) {
    d.info.err = jpeg_std_error(&d.errors.manager);
    d.errors.manager.error_exit = jumpOnError;
    d.errors.manager.output_message = ignoreMessage;
    if (setjmp(d.errors.jump) != 0) {
        jpeg_destroy_decompress(&d.info);
        return JpegHeader::Broken;
    }
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&d.info);
        return JpegHeader::Broken;
    }
    if (d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&d.info);
        return JpegHeader::OtherColorModel;
    }
    return JpegHeader::Readable;
}

// Reads the pixels into `bits` (a Format_RGB32 image of the header's size); always ends the decompression.
bool readJpegPixels(JpegDecode& d, uchar* bits, qsizetype bytesPerLine) {
    if (setjmp(d.errors.jump) != 0) {
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    d.info.out_color_space = kRgb32Space;
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = bits + qsizetype(d.info.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    jpeg_destroy_decompress(&d.info);
    return true;
}

QImage decodeJpeg(const QByteArray& data) {
    JpegDecode d;
    switch (readJpegHeader(d, data)) {
    case JpegHeader::Broken:
        return {};
    case JpegHeader::OtherColorModel:
        // Not what the thumbnail service writes; Qt's reader converts CMYK.
        return QImage::fromData(data, "JPEG").convertToFormat(QImage::Format_RGB32);
    case JpegHeader::Readable:
        break;
    }
    if (!withinDecodeLimits(d.info.image_width, d.info.image_height)) {
        jpeg_destroy_decompress(&d.info);
        return {};
    }
    QImage image(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height), QImage::Format_RGB32);
    if (image.isNull()) {
        jpeg_destroy_decompress(&d.info);
        return {};
    }
    if (!readJpegPixels(d, image.bits(), image.bytesPerLine())) {
        return {};
    }
    return image;
}

// ---- TIFF ---------------------------------------------------------------------------------------------------

// TIFF data in memory, read or written through libtiff's client procedures.
struct MemoryFile {
    QByteArray* written = nullptr;   // writing: the bytes so far
    const QByteArray* read = nullptr;   // reading
    qint64 position = 0;

    [[nodiscard]] qint64 size() const { return written ? written->size() : read->size(); }
};

tmsize_t readMemory(thandle_t handle, void* buffer, tmsize_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (!file->read || count < 0 || file->position >= file->size()) {
        return 0;
    }
    const qint64 n = std::min<qint64>(count, file->size() - file->position);
    std::copy_n(file->read->constData() + file->position, n, static_cast<char*>(buffer));
    file->position += n;
    return n;
}

tmsize_t writeMemory(thandle_t handle, void* buffer, tmsize_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (!file->written || count < 0) {
        return 0;
    }
    if (file->position + count > file->written->size()) {
        file->written->resize(file->position + count);
    }
    std::copy_n(static_cast<const char*>(buffer), count, file->written->data() + file->position);
    file->position += count;
    return count;
}

toff_t seekMemory(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR) {
        base = file->position;
    } else if (whence == SEEK_END) {
        base = file->size();
    }
    const qint64 target = base + static_cast<qint64>(offset);
    if (target < 0) {
        return static_cast<toff_t>(-1);
    }
    file->position = target;
    return static_cast<toff_t>(target);
}

int closeMemory(thandle_t) { return 0; }
toff_t sizeOfMemory(thandle_t handle) { return static_cast<toff_t>(static_cast<MemoryFile*>(handle)->size()); }
int mapMemory(thandle_t, void**, toff_t*) { return 0; }
void unmapMemory(thandle_t, void*, toff_t) {}

int logTiffMessage(TIFF*, void*, const char* module, const char* format, va_list args) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    qCDebug(lcThumbCodec) << "libtiff" << module << text;
    return 1;   // handled: libtiff's process-wide handlers (libvips installs its own) stay out of it
}

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffClose>;

struct OptionsFree {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

TiffPtr openMemoryTiff(MemoryFile& file, const char* mode) {
    const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), logTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), logTiffMessage, nullptr);
    return TiffPtr(TIFFClientOpenExt("thumbnail", mode, &file, readMemory, writeMemory, seekMemory, closeMemory,
                                     sizeOfMemory, mapMemory, unmapMemory, options.get()));
}

QImage decodeTiff(const QByteArray& data) {
    MemoryFile file;
    file.read = &data;
    const TiffPtr tiff = openMemoryTiff(file, "r");
    uint32_t width = 0;
    uint32_t height = 0;
    if (!tiff || !TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) || !withinDecodeLimits(width, height)) {
        return {};
    }
    uint16_t extraCount = 0;
    uint16_t* extraKinds = nullptr;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
    const bool hasAlpha = extraCount > 0;
    // libtiff's RGBA reader answers R, G, B, A in one native word, R lowest, with the alpha associated.
    QImage image(int(width), int(height), hasAlpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    if (image.isNull() ||
        !TIFFReadRGBAImageOriented(tiff.get(), width, height, reinterpret_cast<uint32_t*>(image.bits()),
                                   ORIENTATION_TOPLEFT, 0)) {
        return {};
    }
    if constexpr (std::endian::native == std::endian::big) {
        auto* pixels = reinterpret_cast<uint32_t*>(image.bits());
        std::transform(pixels, pixels + qsizetype(width) * height, pixels, [](uint32_t p) { return qbswap(p); });
    }
    return image.convertToFormat(hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

}   // namespace

QSize ThumbImageCodec::proportionalSize(const QSize& size, int side) {
    if (size.isEmpty() || side <= 0) {
        return {};
    }
    const double ratio = std::min(double(side) / size.width(), double(side) / size.height());
    return {std::max(1, int(std::lround(size.width() * ratio))), std::max(1, int(std::lround(size.height() * ratio)))};
}

QImage ThumbImageCodec::scaledProportionally(const QImage& image, int side) {
    if (image.isNull() || side <= 0) {
        return {};
    }
    const QSize size = proportionalSize(image.size(), side);
    if (size == image.size()) {
        return image;
    }
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray ThumbImageCodec::compressedDataFromImage(const QImage& image) {
    return image.hasAlphaChannel() ? tiffData(image) : jpegData(image, kCompressedDataFactor);
}

QByteArray ThumbImageCodec::jpegData(const QImage& image, double factor) {
    if (image.isNull()) {
        return {};
    }
    const QImage rgb32 = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const int quality = std::clamp(int(std::lround(factor * 100.0)), 1, 100);
    JpegEncode e;
    const bool encoded = encodeJpeg(e, rgb32, quality);
    QByteArray data;
    if (encoded) {
        data = QByteArray(reinterpret_cast<const char*>(e.buffer), qsizetype(e.size));
    }
    std::free(e.buffer);
    return data;
}

QByteArray ThumbImageCodec::tiffData(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    const bool hasAlpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QByteArray data;
    MemoryFile file;
    file.written = &data;
    {
        const TiffPtr tiff = openMemoryTiff(file, "w");
        if (!tiff) {
            return {};
        }
        TIFF* t = tiff.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(pixels.width()));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(pixels.height()));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(hasAlpha ? 4 : 3));
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        if (hasAlpha) {
            const uint16_t kinds[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), kinds);
        }
        for (int y = 0; y < pixels.height(); ++y) {
            if (TIFFWriteScanline(t, const_cast<uchar*>(pixels.constScanLine(y)), uint32_t(y), 0) < 0) {
                return {};
            }
        }
    }   // closing writes the directory
    return data;
}

QImage ThumbImageCodec::imageFromData(const QByteArray& data) {
    if (data.size() < 4) {
        return {};
    }
    const auto* b = reinterpret_cast<const uchar*>(data.constData());
    if (b[0] == 0xFF && b[1] == 0xD8) {
        return decodeJpeg(data);
    }
    if ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
        (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42)) {
        return decodeTiff(data);
    }
    // Qt's readers: the size the header declares is checked before any pixel is decoded.
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (!declared.isValid() || !withinDecodeLimits(declared.width(), declared.height())) {
        return {};
    }
    QImage image = reader.read();
    if (image.isNull() || !withinDecodeLimits(image.width(), image.height())) {
        return {};
    }
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

bool ThumbImageCodec::isOfOneColour(const QImage& image) {
    if (image.isNull()) {
        return true;
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    const auto near = [](int a, int b) { return std::abs(a - b) <= kOneColourTolerance; };
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = row[x];
            if (!near(qRed(p), qRed(first)) || !near(qGreen(p), qGreen(first)) || !near(qBlue(p), qBlue(first)) ||
                !near(qAlpha(p), qAlpha(first))) {
                return false;
            }
        }
    }
    return true;
}
