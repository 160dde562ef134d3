// RIFF containers: the EXIF and XMP chunks of WebP stills, the IDIT date and ISFT text of AVI movies.

#include "media/readers/MySingleFolderDataReader.h"

#include "media/item/DateSource.h"

#include "platform/CheckedMath.h"

#include <QtCore/QByteArrayView>

#include <array>
#include <cstring>

namespace {

using platform::ByteOrder;
using platform::Bytes;
using platform::ByteView;
using platform::fitsIn;
using platform::PositionedReader;

// The header and information lists of camera AVIs hold a few KiB; the cap bounds the memory that a
// crafted LIST size can claim. A longer list is searched in its first kMaxListReadLength bytes only.
constexpr uint64_t kMaxListReadLength = 16 * 1024 * 1024;
// The date source of an AVI's IDIT date, recorded under "movieType" by its number.
constexpr qint64 kAviMovieType = dateSource::number(DateSource::AviDate);
// Cameras write the IDIT text "EEE MMM dd HH:mm:ss yyyy\n" and a zero byte.
constexpr uint32_t kIditLength = 26;

struct ChunkHeader {
    std::array<char, 4> id{};
    uint32_t size = 0;

    [[nodiscard]] bool is(const char (&name)[5]) const { return std::memcmp(id.data(), name, 4) == 0; }
};

std::optional<ChunkHeader> chunkHeaderAt(const PositionedReader& file, uint64_t offset) {
    uint8_t raw[8];
    if (file.readAt(offset, raw, sizeof raw) != sizeof raw) {
        return std::nullopt;
    }
    ChunkHeader header;
    std::memcpy(header.id.data(), raw, 4);
    header.size = static_cast<uint32_t>(raw[4]) | static_cast<uint32_t>(raw[5]) << 8 |
                  static_cast<uint32_t>(raw[6]) << 16 | static_cast<uint32_t>(raw[7]) << 24;
    return header;
}

bool isExifId(const ChunkHeader& chunk) { return chunk.is("EXIF"); }
bool isXmpId(const ChunkHeader& chunk) { return std::memcmp(chunk.id.data(), "XMP", 3) == 0; }

// The text of the bytes up to the first zero byte, or of all of them when there is none.
QString textUpToZero(ByteView data) {
    const qsizetype zero = data.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? data : data.first(zero));
}

struct IditDate {
    Bytes data;
    uint64_t offset = 0;
};

// The IDIT chunk inside the header list whose content starts at `contentStart`; `list` holds the list's
// content and the chunk header after it (possibly cut at kMaxListReadLength). None when there is no IDIT
// or its size is not 26 bytes.
std::optional<IditDate> iditInHeaderList(const PositionedReader& file, uint64_t contentStart, ByteView list) {
    const qsizetype at = list.indexOf(QByteArrayView("IDIT"), 1);
    if (at < 0) {
        return std::nullopt;
    }
    const uint64_t iditStart = contentStart + static_cast<uint64_t>(at);
    const auto size = file.u32At(iditStart + 4, ByteOrder::Little);
    if (!size || *size != kIditLength) {
        return std::nullopt;
    }
    auto data = file.bytesAt(iditStart + 8, kIditLength);
    if (!data) {
        return std::nullopt;
    }
    return IditDate{std::move(*data), iditStart + 8};
}

// The text of the ISFT sub-chunk when it is the first one of the information list; else "".
QString softwareInInfoList(ByteView list) {
    constexpr qsizetype kContentStart = 12;   // list type, sub-chunk identifier and size
    if (list.size() < kContentStart || list.sliced(4, 4) != QByteArrayView("ISFT")) {
        return QStringLiteral("");
    }
    const auto* raw = reinterpret_cast<const uint8_t*>(list.data());
    const uint32_t size = static_cast<uint32_t>(raw[8]) | static_cast<uint32_t>(raw[9]) << 8 |
                          static_cast<uint32_t>(raw[10]) << 16 | static_cast<uint32_t>(raw[11]) << 24;
    // A sub-chunk that claims more bytes than its list holds is damaged: its text is not taken.
    if (!fitsIn(kContentStart, size, static_cast<uint64_t>(list.size()))) {
        return QStringLiteral("");
    }
    return textUpToZero(list.sliced(kContentStart, static_cast<qsizetype>(size)));
}

}   // namespace

std::optional<QVariantMap> MySingleFolderDataReader::riffHeaderDataForWebPFileAtPath(const QString& path) {
    const auto file = PositionedReader::open(path);
    if (!file) {
        return std::nullopt;
    }
    return riffHeaderDataForWebPFile(*file);
}

std::optional<QVariantMap> MySingleFolderDataReader::riffHeaderDataForWebPFile(const PositionedReader& file) {
    if (!file.matchesAt(0, "RIFF") || !file.matchesAt(8, "WEBP")) {
        return std::nullopt;
    }
    std::optional<uint64_t> exifOffset;
    std::optional<uint64_t> xmpOffset;
    const auto isWanted = [&](const ChunkHeader& chunk) {
        return (!exifOffset && isExifId(chunk)) || (!xmpOffset && isXmpId(chunk));
    };
    // Every step moves forward by at least one byte, so the walk ends when a read fails at the file's end.
    uint64_t at = 12;
    while (const auto chunk = chunkHeaderAt(file, at)) {
        if (!exifOffset && isExifId(*chunk)) {
            exifOffset = at;
        } else if (!xmpOffset && isXmpId(*chunk)) {
            xmpOffset = at;
        } else if (chunk->id[0] == '\0' && ((!exifOffset && std::memcmp(chunk->id.data() + 1, "EXI", 3) == 0) ||
                                            (!xmpOffset && std::memcmp(chunk->id.data() + 1, "XMP", 3) == 0))) {
            // A writer left a stray pad byte before the chunk: it starts one byte later.
            at += 1;
            continue;
        }
        // A chunk that runs past the end of the file is the last one (its offset is still reported).
        if ((exifOffset && xmpOffset) || !fitsIn(at + 8, chunk->size, file.size())) {
            break;
        }
        const uint64_t end = at + 8 + chunk->size;
        uint64_t next = end;
        if ((chunk->size & 1) != 0) {
            // WebP pads a chunk of odd size with one byte that the size field does not count. A writer
            // that left the pad out before the EXIF or XMP chunk is still followed.
            const auto unpadded = chunkHeaderAt(file, end);
            next = unpadded && isWanted(*unpadded) ? end : end + 1;
        }
        at = next;
    }
    if (!exifOffset && !xmpOffset) {
        return std::nullopt;
    }
    QVariantMap result;
    if (exifOffset) {
        result.insert(QStringLiteral("exifOffset"), QVariant::fromValue<quint64>(*exifOffset));
    }
    if (xmpOffset) {
        result.insert(QStringLiteral("xmpOffset"), QVariant::fromValue<quint64>(*xmpOffset));
    }
    return result;
}

std::optional<QVariantMap> MySingleFolderDataReader::riffHeaderDataForMovieFileAtPath(const QString& path) {
    const auto file = PositionedReader::open(path);
    if (!file) {
        return std::nullopt;
    }
    return riffHeaderDataForMovieFile(*file);
}

std::optional<QVariantMap> MySingleFolderDataReader::riffHeaderDataForMovieFile(const PositionedReader& file) {
    // The RIFF header, the form type and the first chunk's header must be readable.
    if (file.size() < 20 || !file.matchesAt(0, "RIFF") || !file.matchesAt(8, "AVI")) {
        return std::nullopt;
    }
    std::optional<IditDate> idit;
    bool infoHandled = false;
    QString infoString = QStringLiteral("");
    // Only consecutive LIST chunks from the first one on are walked: hdrl and INFO lists are read, every
    // other list (the movie data above all) is stepped over without reading its content.
    uint64_t at = 12;
    for (;;) {
        const auto chunk = chunkHeaderAt(file, at);
        if (!chunk || !chunk->is("LIST")) {
            break;
        }
        const uint64_t contentStart = at + 8;
        // The list and the chunk header after it must lie in the file; a list that runs past the end (or
        // ends with it) is a truncated file and gives no answer.
        if (!fitsIn(contentStart, uint64_t{chunk->size} + 8, file.size())) {
            return std::nullopt;
        }
        const auto listType = chunkHeaderAt(file, contentStart);
        const bool isHeaderList = !idit && listType && listType->is("hdrl");
        const bool isInfoList = !infoHandled && listType && listType->is("INFO");
        if (isHeaderList || isInfoList) {
            const uint64_t length = std::min<uint64_t>(uint64_t{chunk->size} + 8, kMaxListReadLength);
            const auto list = file.bytesAt(contentStart, length);
            if (!list) {
                return std::nullopt;
            }
            if (isHeaderList) {
                idit = iditInHeaderList(file, contentStart, *list);
                if (!idit) {
                    return std::nullopt;
                }
            } else {
                infoHandled = true;
                infoString = softwareInInfoList(*list);
            }
        }
        at = contentStart + chunk->size;
    }
    if (!idit) {
        return std::nullopt;
    }
    QVariantMap result;
    result.insert(QStringLiteral("creaDateData"), idit->data);
    result.insert(QStringLiteral("creaDateDataString"), textUpToZero(idit->data));
    result.insert(QStringLiteral("creaDateDataOffset"), QVariant::fromValue<quint64>(idit->offset));
    result.insert(QStringLiteral("infoString"), infoString);
    result.insert(QStringLiteral("movieType"), QVariant::fromValue<qint64>(kAviMovieType));
    return result;
}
