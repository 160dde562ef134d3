#include "media/stills/StillImageWriter.h"

#include "platform/FileMoves.h"

#include <jpeglib.h>
#include <tiffio.h>

#include <QtCore/QFile>

#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// An APP1 segment holds at most 65533 bytes after its length field.
constexpr qsizetype kMaxApp1Payload = 65533;

struct StillJpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

[[noreturn]] void stillJpegJump(j_common_ptr info) {
    auto* errors = reinterpret_cast<StillJpegErrors*>(info->err);
    std::longjmp(errors->jump, 1);
}

// The JPEG file's bytes; empty on failure.
QByteArray encodeJpeg(const QImage& rgb, int quality, const QByteArray& exif) {
    struct State {
        jpeg_compress_struct info{};
        StillJpegErrors errors;
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
    } s;
    s.info.err = jpeg_std_error(&s.errors.manager);
    s.errors.manager.error_exit = stillJpegJump;
    if (setjmp(s.errors.jump) != 0) {
        jpeg_destroy_compress(&s.info);
        std::free(s.buffer);
        return {};
    }
    jpeg_create_compress(&s.info);
    jpeg_mem_dest(&s.info, &s.buffer, &s.size);
    s.info.image_width = static_cast<JDIMENSION>(rgb.width());
    s.info.image_height = static_cast<JDIMENSION>(rgb.height());
    s.info.input_components = 3;
    s.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&s.info);
    jpeg_set_quality(&s.info, std::clamp(quality, 1, 100), TRUE);
    s.info.write_JFIF_header = FALSE;   // the EXIF segment comes first
    jpeg_start_compress(&s.info, TRUE);
    if (!exif.isEmpty()) {
        QByteArray payload("Exif\0\0", 6);
        payload.append(exif);
        jpeg_write_marker(&s.info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(payload.constData()),
                          static_cast<unsigned int>(payload.size()));
    }
    while (s.info.next_scanline < s.info.image_height) {
        auto* row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(s.info.next_scanline)));
        jpeg_write_scanlines(&s.info, &row, 1);
    }
    jpeg_finish_compress(&s.info);
    jpeg_destroy_compress(&s.info);
    QByteArray out(reinterpret_cast<const char*>(s.buffer), static_cast<qsizetype>(s.size));
    std::free(s.buffer);
    return out;
}

int quietTiffMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The still as TIFF into the open descriptor (which libtiff closes); false on failure.
bool writeTiff(int descriptor, const QString& name, const QImage& rgb, bool lzw, const StillMetadata& m) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, quietTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quietTiffMessage, nullptr);
    TIFF* t = TIFFFdOpenExt(descriptor, name.toUtf8().constData(), "w", options);
    TIFFOpenOptionsFree(options);
    if (!t) {
        ::close(descriptor);
        return false;
    }
    const auto setText = [t](uint32_t tag, const QString& text) {
        if (!text.isEmpty()) {
            TIFFSetField(t, tag, text.toLatin1().constData());
        }
    };
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    if (lzw) {
        TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    }
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    setText(TIFFTAG_MAKE, m.make);
    setText(TIFFTAG_MODEL, m.model);
    setText(TIFFTAG_DATETIME, m.tiffDateTime);
    // Placeholders of the directory pointers, so that the first directory keeps its size when they are set.
    TIFFSetField(t, TIFFTAG_EXIFIFD, uint64_t(0));
    if (m.gps) {
        TIFFSetField(t, TIFFTAG_GPSIFD, uint64_t(0));
    }
    bool ok = true;
    for (int y = 0; ok && y < rgb.height(); ++y) {
        ok = TIFFWriteScanline(t, const_cast<uchar*>(rgb.constScanLine(y)), uint32_t(y), 0) >= 0;
    }
    ok = ok && TIFFWriteDirectory(t);

    uint64_t exifOffset = 0;
    if (ok && TIFFCreateEXIFDirectory(t) == 0) {
        setText(EXIFTAG_DATETIMEORIGINAL, m.dateTimeOriginal);
        setText(EXIFTAG_DATETIMEDIGITIZED, m.dateTimeOriginal);
        setText(EXIFTAG_SUBSECTIMEORIGINAL, m.subSecTime);
        setText(EXIFTAG_SUBSECTIMEDIGITIZED, m.subSecTime);
        setText(EXIFTAG_OFFSETTIME, m.offsetTime);
        setText(EXIFTAG_OFFSETTIMEORIGINAL, m.offsetTimeOriginal);
        setText(EXIFTAG_OFFSETTIMEDIGITIZED, m.offsetTimeOriginal);
        if (!m.contentIdentifier.isEmpty()) {
            const QByteArray note = StillExif::livePhotoMakerNote(m.contentIdentifier);
            TIFFSetField(t, EXIFTAG_MAKERNOTE, uint32_t(note.size()), note.constData());
        }
        ok = TIFFWriteCustomDirectory(t, &exifOffset);
    }
    uint64_t gpsOffset = 0;
    if (ok && m.gps && TIFFCreateGPSDirectory(t) == 0) {
        const StillMetadata::Gps& g = *m.gps;
        const uint8_t version[4] = {2, 2, 0, 0};
        TIFFSetField(t, GPSTAG_VERSIONID, version);
        setText(GPSTAG_LATITUDEREF, g.latitudeRef);
        setText(GPSTAG_LONGITUDEREF, g.longitudeRef);
        const auto toDoubles = [](const std::array<StillExif::Rational, 3>& r) {
            return std::array<double, 3>{double(r[0].numerator) / r[0].denominator,
                                         double(r[1].numerator) / r[1].denominator,
                                         double(r[2].numerator) / r[2].denominator};
        };
        const auto lat = toDoubles(StillExif::degreesMinutesSeconds(g.latitude));
        const auto lon = toDoubles(StillExif::degreesMinutesSeconds(g.longitude));
        TIFFSetField(t, GPSTAG_LATITUDE, lat.data());
        TIFFSetField(t, GPSTAG_LONGITUDE, lon.data());
        if (g.altitude) {
            TIFFSetField(t, GPSTAG_ALTITUDEREF, uint16_t(g.altitudeRef));
            TIFFSetField(t, GPSTAG_ALTITUDE, *g.altitude);
        }
        const QStringList hms = g.timeStamp.split(u':');
        if (hms.size() == 3) {
            const double time[3] = {hms[0].toDouble(), hms[1].toDouble(), hms[2].toDouble()};
            TIFFSetField(t, GPSTAG_TIMESTAMP, time);
        }
        setText(GPSTAG_DATESTAMP, g.dateStamp);
        ok = TIFFWriteCustomDirectory(t, &gpsOffset);
    }
    if (ok) {
        ok = TIFFSetDirectory(t, 0) != 0;
        ok = ok && TIFFSetField(t, TIFFTAG_EXIFIFD, exifOffset);
        if (ok && m.gps) {
            ok = TIFFSetField(t, TIFFTAG_GPSIFD, gpsOffset);
        }
        ok = ok && TIFFRewriteDirectory(t);
    }
    TIFFClose(t);
    return ok;
}

}   // namespace

QString StillImageWriter::temporaryPathFor(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.left(slash + 1) + u'.' + path.mid(slash + 1) + QStringLiteral(".partial");
}

StillImageWriter::Status StillImageWriter::write(const QString& path, const QImage& image, const Encoding& encoding,
                                                 const StillMetadata& metadata) {
    if (platform::FileMoves::existsNoFollow(path)) {
        return Status::Exists;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) {
        return Status::CannotComplete;
    }
    const QString temporary = temporaryPathFor(path);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // A leftover of an interrupted write is ours to replace; anything else with that name is not a still.
    // libtiff reads its first directory back to link the EXIF and GPS directories: read and write.
    const int descriptor = ::open(temporaryName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return Status::CannotCreate;
    }
    bool ok = false;
    if (encoding.format == Format::Jpeg) {
        const QByteArray exif = StillExif::tiffBlock(metadata);
        const QByteArray file =
            exif.size() <= kMaxApp1Payload - 6 ? encodeJpeg(rgb, encoding.jpegQuality, exif) : QByteArray();
        qsizetype written = 0;
        while (!file.isEmpty() && written < file.size()) {
            const ssize_t n =
                ::write(descriptor, file.constData() + written, static_cast<size_t>(file.size() - written));
            if (n <= 0) {
                break;
            }
            written += n;
        }
        ok = !file.isEmpty() && written == file.size();
        ok = (::close(descriptor) == 0) && ok;
    } else {
        ok = writeTiff(descriptor, temporary, rgb, encoding.tiffLzw, metadata);
    }
    if (!ok) {
        ::unlink(temporaryName.constData());
        return Status::CannotComplete;
    }
    switch (platform::FileMoves::renameNoReplace(temporary, path)) {
    case platform::MoveStatus::Moved:
        return Status::Written;
    case platform::MoveStatus::TargetExists:
        ::unlink(temporaryName.constData());
        return Status::Exists;
    default:
        ::unlink(temporaryName.constData());
        return Status::CannotComplete;
    }
}
