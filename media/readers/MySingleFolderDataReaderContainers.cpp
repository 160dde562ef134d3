// JPEG and PNG containers: where the TIFF structure and the XMP packet lie, and the PNG chunk checksum.
#include "media/readers/MySingleFolderDataReader.h"

#include <QtCore/QLoggingCategory>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include <zlib.h>

namespace {

// Quiet unless debug output is asked for (QT_LOGGING_RULES="horavane.media.read.debug=true").
Q_LOGGING_CATEGORY(lcContainerRead, "horavane.media.read", QtWarningMsg)

using platform::ByteOrder;
using platform::fitsIn;
using platform::PositionedReader;
using platform::PositionedWriter;
using JPGOffsets = MySingleFolderDataReader::JPGOffsets;

constexpr uint32_t kNotFound = MySingleFolderDataReader::kNotFound;

// Real JPEGs carry at most a few hundred segments before the frame header (an ICC profile split over APP2
// segments being the most); the cap bounds the reads that a crafted run of empty segments can cause.
constexpr int kMaxJpegSegments = 65536;
// Every segment is read with its first 14 bytes: marker, code, length, "Exif", two zeros, the TIFF signature.
constexpr size_t kSegmentHeadLength = 14;
constexpr uint64_t kExifTiffHeaderInSegment = 10;
// The XMP namespace name with its zero byte ("http://ns.adobe.com/xap/1.0/") precedes the packet.
constexpr uint64_t kXmpPacketInSegment = 33;

// A PNG image cut into 8 KiB IDAT chunks has about 500,000 of them at 4 GiB; the cap bounds the reads that a
// crafted run of empty chunks can cause.
constexpr int kMaxPngChunks = 1 << 21;
constexpr uint64_t kPngSignatureLength = 8;
// Length, type and CRC around a chunk's data.
constexpr uint64_t kPngChunkOverhead = 12;
constexpr uint64_t kPngDataInChunk = 8;
// The keyword "XML:com.adobe.xmp" with its zero byte: the packet follows it.
constexpr uint64_t kXmpPacketInChunk = 25;
// The checksum is computed over the chunk a piece at a time, so that a large chunk is never held whole.
constexpr size_t kCrcPieceLength = 64 * 1024;

constexpr uint32_t fourcc(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
           uint32_t(uint8_t(text[3]));
}

// The chunk walk shared by the eXIf and XMP lookups: the offset inside the looked-for chunk, or kNotFound.
uint32_t pngChunkOffset(const PositionedReader& file, PngChunk target) {
    const uint64_t size = file.size();
    if (size <= 20) {
        return kNotFound;
    }
    uint64_t position = kPngSignatureLength;
    for (int chunk = 0; chunk < kMaxPngChunks; ++chunk) {
        // The loop keeps position below size - 12, so both numbers can be read.
        const auto length = file.u32At(position, ByteOrder::Big);
        const auto type = file.u32At(position + 4, ByteOrder::Big);
        if (!length || !type || *type == fourcc("IEND")) {
            return kNotFound;
        }
        if (target == PngChunk::Exif && *type == fourcc("eXIf")) {
            const uint64_t data = position + kPngDataInChunk;
            return data < kNotFound ? static_cast<uint32_t>(data) : kNotFound;
        }
        if (target == PngChunk::Xmp && *type == fourcc("iTXt") && file.matchesAt(position + 8, "XML:") &&
            file.matchesAt(position + 21, ".xmp")) {
            const uint64_t packet = position + kXmpPacketInChunk;
            return packet < kNotFound ? static_cast<uint32_t>(packet) : kNotFound;
        }
        // 64-bit arithmetic: a 32-bit sum could wrap to an earlier chunk and walk in a circle.
        const uint64_t next = position + *length + kPngChunkOverhead;
        if (next >= size - kPngChunkOverhead) {
            return kNotFound;
        }
        position = next;
    }
    qCDebug(lcContainerRead) << "PNG walk stopped after" << kMaxPngChunks << "chunks";
    return kNotFound;
}

}   // namespace

MySingleFolderDataReader::JPGOffsets MySingleFolderDataReader::savereadJPGHeader(const PositionedReader& file) {
    uint32_t xmpOffset = 0;
    // The walk starts after the SOI marker, which it does not test.
    uint64_t position = 2;
    for (int segment = 0; segment < kMaxJpegSegments; ++segment) {
        std::array<uint8_t, kSegmentHeadLength> head{};
        if (file.readAt(position, head.data(), head.size()) != head.size() || head[0] != 0xFF) {
            break;
        }
        const uint8_t code = head[1];
        if (code == 0xE1) {
            const uint64_t tiffHeader = position + kExifTiffHeaderInSegment;
            const bool isBig = head[10] == 'M' && head[11] == 'M' && head[12] == 0x00 && head[13] == 0x2A;
            const bool isLittle = head[10] == 'I' && head[11] == 'I' && head[12] == 0x2A && head[13] == 0x00;
            if (isBig || isLittle) {
                // A header at or beyond 4 GiB - 1 cannot be recorded as a 32-bit offset.
                if (tiffHeader >= kNotFound) {
                    break;
                }
                return {static_cast<uint32_t>(tiffHeader), xmpOffset, 1, isLittle};
            }
            const uint64_t packet = position + kXmpPacketInSegment;
            if (packet < kNotFound && isXmpPacketStart(file, packet)) {
                xmpOffset = static_cast<uint32_t>(packet);
            }
        } else if (code == 0xC0 || code == 0xC2) {
            return {0, xmpOffset, position < kNotFound ? static_cast<uint32_t>(position) : 1, false};
        }
        const uint16_t length = static_cast<uint16_t>(head[2] << 8 | head[3]);
        position += 2 + uint64_t(length);
    }
    return {0, xmpOffset, 1, false};
}

uint32_t MySingleFolderDataReader::xmpStartOffsetFromPNG(const PositionedReader& file) {
    return pngChunkOffset(file, PngChunk::Xmp);
}

uint32_t MySingleFolderDataReader::xmpStartOffsetFromPNG(const QString& path) {
    const auto file = PositionedReader::open(path);
    if (!file) {
        return 0;
    }
    const uint32_t offset = xmpStartOffsetFromPNG(*file);
    return offset == kNotFound ? 0 : offset;
}

uint32_t MySingleFolderDataReader::exifStartOffsetFromPNG(const PositionedReader& file) {
    return pngChunkOffset(file, PngChunk::Exif);
}

std::optional<MySingleFolderDataReader::PngChunkChecksum> MySingleFolderDataReader::pngChunkChecksumOfType(
    PngChunk type, const PositionedReader& file) {
    const bool exif = type == PngChunk::Exif;
    const uint32_t inside = exif ? exifStartOffsetFromPNG(file) : xmpStartOffsetFromPNG(file);
    if (inside == kNotFound) {
        return std::nullopt;
    }
    const uint64_t chunk = inside - (exif ? kPngDataInChunk : kXmpPacketInChunk);
    const auto length = file.u32At(chunk, ByteOrder::Big);
    // The length comes from the file: type, data and the CRC after them must all lie in it.
    if (!length || !fitsIn(chunk + 4, uint64_t(*length) + 8, file.size())) {
        qCDebug(lcContainerRead) << "PNG chunk at" << chunk << "runs past the end of the file";
        return std::nullopt;
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    const uint64_t end = chunk + 8 + *length;
    // A buffer no larger than the chunk (an EXIF or XMP chunk is mostly a few kilobytes), left as it is allocated:
    // every byte the checksum reads is read into it first.
    const auto pieceLength = static_cast<size_t>(std::min<uint64_t>(kCrcPieceLength, end - (chunk + 4)));
    const auto piece = std::make_unique_for_overwrite<uint8_t[]>(pieceLength);
    for (uint64_t at = chunk + 4; at < end;) {
        const auto wanted = static_cast<size_t>(std::min<uint64_t>(pieceLength, end - at));
        if (file.readAt(at, piece.get(), wanted) != wanted) {
            return std::nullopt;
        }
        crc = crc32(crc, piece.get(), static_cast<uInt>(wanted));
        at += wanted;
    }
    const char bytes[4] = {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16), static_cast<char>(crc >> 8),
                           static_cast<char>(crc)};
    return PngChunkChecksum{end, Bytes(bytes, 4)};
}

bool MySingleFolderDataReader::lockPNGChunkOfType(PngChunk type, const PositionedWriter& file) {
    const std::optional<PngChunkChecksum> checksum = pngChunkChecksumOfType(type, file.reader());
    return checksum && file.writeAt(checksum->offset, checksum->bytes);
}

bool MySingleFolderDataReader::lockPNGChunkOfType(PngChunk type, const QString& path) {
    const auto writer = PositionedWriter::open(path);
    return writer && lockPNGChunkOfType(type, *writer);
}

bool MySingleFolderDataReader::isXmpPacketStart(const PositionedReader& file, uint64_t offset) {
    char head[16];
    if (file.readAt(offset, head, sizeof head) != sizeof head) {
        return false;
    }
    return std::memcmp(head, "<?xpacket begin=", 16) == 0 || std::memcmp(head, "<x:xmpmeta ", 11) == 0;
}
