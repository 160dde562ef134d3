#pragma once

#include "media/item/FileFormat.h"
#include "platform/Bytes.h"
#include "platform/PositionedReader.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>

// The system's own parser of media files. It never decodes images: it finds the structures that carry
// dates, offset times and GPS values (TIFF/EXIF in JPEG, PNG, HEIC/AVIF, CR3, WebP and TIFF-based RAW
// files; QuickTime/MPEG-4 movie headers and metadata; RIFF dates; XMP packets and sidecars) and answers
// every value's raw bytes together with its ABSOLUTE offset in the file. Verification re-reads those
// bytes and the save overwrites them in place, so an offset must be exact.
//
// Results are maps whose keys and value forms are stored in state files and must stay as they are:
//   bytes          QByteArray
//   still and XMP offsets   quint32 (absolute; a field beyond 4 GiB - 1 is never recorded)
//   movie and RIFF offsets  quint64
//   flags          bool;  texts  QString;  small numbers  qint64;  pixel sizes  QSize
// Readers never report errors: a damaged or truncated file gives fewer keys or none. Every entry that
// takes a path opens the file itself and closes it before it returns; the overloads taking a
// PositionedReader work on any source (files, memory for tests and fuzzing).
// All operations are thread-safe: the reader keeps no state between calls.
class MySingleFolderDataReader {
public:
    using Bytes = platform::Bytes;
    using ByteView = platform::ByteView;
    using PositionedReader = platform::PositionedReader;
    using PositionedWriter = platform::PositionedWriter;

    static constexpr uint32_t kNotFound = 0xFFFFFFFF;
    // The header search and the preview scan read the file in chunks of this size.
    static constexpr uint64_t kChunkLength = 128 * 1024;

    // ---- Stills: TIFF/EXIF walk --------------------------------------------------------------------
    // The still-image result map ("TIFFDateTime", "ExifDateTimeOriginal", "GPSLocation",
    // "tiffHeaderStartOffset", "isHeaderIntel", ...), or none when the file cannot be opened.
    // `format` is the file format code (1 JPEG, 2 HEIC, 3 RAW, 4 TIFF, 5 WebP, 8 PNG, 9 AVIF ...).
    static std::optional<QVariantMap> savereadDatesAtPath(const QString& path, FileFormat format,
                                                          uint32_t startOffset = 0);
    // The same on an open source; `isCr3` says whether a RAW file is a CR3 container (by its extension).
    static QVariantMap savereadDates(const PositionedReader& file, FileFormat format, uint32_t startOffset, bool isCr3);

    // The RAW preview result map ("make", "model", "jpgData", "jpgSize", "soiOffset", "eoiOffset"), or none
    // when the file cannot be opened or nothing was found. `tiffHeader` gives the TIFF header offset and
    // byte order (little-endian when true) to read make and model from.
    struct TiffHeaderInfo {
        uint32_t offset = 0;
        bool isIntel = false;
    };
    static std::optional<QVariantMap> savereadInternalJPGs(const QString& path,
                                                           std::optional<TiffHeaderInfo> tiffHeader);
    static QVariantMap savereadInternalJPGs(const PositionedReader& file, std::optional<TiffHeaderInfo> tiffHeader);

    // Value form checks applied before a value is reported.
    static bool verifyDateData(ByteView data);
    static bool verifyOffsetData(ByteView data);
    static bool verifyGpsDateStampData(ByteView data);
    // The bytes before the first zero byte; null when the data is empty or holds no zero byte.
    static Bytes firstStringSubDataFrom(ByteView data);

    // ---- JPEG and PNG containers -------------------------------------------------------------------
    struct JPGOffsets {
        uint32_t tiffHeaderOffset = 0;   // 0: no EXIF segment
        uint32_t xmpOffset = 0;   // XMP packet in an APP1 segment before the EXIF segment; 0: none
        uint32_t endMark = 1;   // the start-of-frame marker the walk stopped at, else 1
        bool isIntel = false;
        bool operator==(const JPGOffsets&) const = default;
    };
    static JPGOffsets savereadJPGHeader(const PositionedReader& file);
    // The byte after the XMP keyword of the PNG iTXt chunk, or kNotFound.
    static uint32_t xmpStartOffsetFromPNG(const PositionedReader& file);
    // The same for a path; 0 (not kNotFound) when the file cannot be opened or has no XMP chunk.
    static uint32_t xmpStartOffsetFromPNG(const QString& path);
    // The data offset of the eXIf chunk, or kNotFound.
    static uint32_t exifStartOffsetFromPNG(const PositionedReader& file);
    // The CRC of the eXIf chunk or of the XMP iTXt chunk as the chunk's bytes are now, with
    // the offset it belongs at; none when there is no such chunk or it runs past the end of the file.
    struct PngChunkChecksum {
        uint64_t offset = 0;
        Bytes bytes;   // four bytes, big-endian
    };
    static std::optional<PngChunkChecksum> pngChunkChecksumOfType(PngChunk type, const PositionedReader& file);
    // Rewrites the CRC of the chunk after bytes inside it changed. True when a CRC was written.
    static bool lockPNGChunkOfType(PngChunk type, const PositionedWriter& file);
    static bool lockPNGChunkOfType(PngChunk type, const QString& path);
    // True when an XMP packet begins at the offset ("<?xpacket begin=" or "<x:xmpmeta ").
    static bool isXmpPacketStart(const PositionedReader& file, uint64_t offset);

    // ---- RIFF: WebP and AVI --------------------------------------------------------------------------
    // {"exifOffset", "xmpOffset"} (quint64 chunk offsets) as found; none when neither, or not a WebP file.
    static std::optional<QVariantMap> riffHeaderDataForWebPFileAtPath(const QString& path);
    static std::optional<QVariantMap> riffHeaderDataForWebPFile(const PositionedReader& file);
    // {"creaDateData", "creaDateDataString", "creaDateDataOffset", "infoString", "movieType"} or none.
    static std::optional<QVariantMap> riffHeaderDataForMovieFileAtPath(const QString& path);
    static std::optional<QVariantMap> riffHeaderDataForMovieFile(const PositionedReader& file);

    // ---- QuickTime and ISO-BMFF ----------------------------------------------------------------------
    // The movie result map ("creaDateData", "modDateData", "QtCreationdateData", "qtLocations",
    // "movieType", ... with their offsets), or none. With unverifiedType false the first box must be ftyp.
    static std::optional<QVariantMap> quicktimeHeaderDataForMovieFileAtPath(const QString& path, bool unverifiedType);
    static std::optional<QVariantMap> quicktimeHeaderDataForMovieFile(const PositionedReader& file,
                                                                      bool unverifiedType);
    // CR3: {"CMT1Offset", "CMT2Offset", "isHeaderIntel", and the XMP offset} or none.
    static std::optional<QVariantMap> preparedCF3Offsets(const PositionedReader& file);
    // HEIC/AVIF: {"exif", "xmp"} item offsets or none.
    static std::optional<QVariantMap> preparedBMFFOffsets(const PositionedReader& file);

    // ---- XMP -------------------------------------------------------------------------------------------
    // How the XMP date reader finds the packet: through the file's container (from the start offset where the
    // format needs one), or at the start offset itself (a CR3 packet found through its boxes).
    enum class XmpStart : uint8_t { FromContainer, KnownPacket };
    // XMP date records of the packet in a media file or sidecar (an unsupported format with start 0: a sidecar),
    // or none. `cannotOpen` is set when the file cannot be opened.
    static std::optional<QVariantMap> savereadXMPDatesAtPath(const QString& path, FileFormat format,
                                                             uint32_t startOffset, bool* cannotOpen = nullptr,
                                                             XmpStart how = XmpStart::FromContainer);
    static std::optional<QVariantMap> savereadXMPDates(const PositionedReader& file, FileFormat format,
                                                       uint32_t startOffset, XmpStart how = XmpStart::FromContainer);
    // XMP location result map of a file's packet (the scan starts at the beginning of the file) or of a
    // sidecar; none when nothing was found.
    static std::optional<QVariantMap> metadataFromXMPAtPath(const QString& path, uint32_t startOffset);
    static std::optional<QVariantMap> metadataFromXMPSidecarAtPath(const QString& path);
    static std::optional<QVariantMap> metadataFromXMP(const PositionedReader& file);
    // Packet starts per container: absolute offset or kNotFound.
    static uint32_t xmpStartOffsetFromJPGHeader(const PositionedReader& file);
    static uint32_t xmpStartOffsetFromWebPHeader(const PositionedReader& file, uint64_t xmpChunkOffset);
    static uint32_t xmpStartOffsetFromTIFHeader(const PositionedReader& file, uint32_t tiffHeaderOffset);
    static uint32_t xmpStartOffsetFromSidecarFile(const PositionedReader& file);
    // The properties of an XMP sidecar, read from its XML, or none when it cannot be read.
    static std::optional<QVariantMap> parsedSidecarDataAtPath(const QString& sidecarPath);
    // Keyword to text of every tEXt chunk of a PNG file, or none.
    static std::optional<QVariantMap> tEXtDataFromPNGAtPath(const QString& path);

private:
    // The walks themselves; the public calls above take a kept answer of the file's shared open
    // (platform::SharedFileOpen) when the same question was asked before.
    static QVariantMap walkDates(const PositionedReader& file, FileFormat format, uint32_t startOffset, bool isCr3);
    static QVariantMap walkInternalJPGs(const PositionedReader& file, std::optional<TiffHeaderInfo> tiffHeader);
    static std::optional<QVariantMap> walkXMPDates(const PositionedReader& file, FileFormat format,
                                                   uint32_t startOffset, XmpStart how);
};
