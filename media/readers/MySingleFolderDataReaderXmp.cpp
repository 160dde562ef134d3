// XMP: where the packet starts in each container, the byte scan of a packet for the date and location
// names with the absolute offsets of their values, the value form checks, XMP sidecars, and the tEXt
// chunks of PNG files. The packet is scanned as bytes, not parsed as XML, because the save overwrites a
// stamp in place and so needs the offset of its first character.

#include "media/readers/MySingleFolderDataReader.h"

#include "media/readers/ChunkSource.h"
#include "media/readers/TimestampCodecs.h"
#include "media/readers/XmpSidecarParser.h"
#include "platform/CheckedMath.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

using Reader = MySingleFolderDataReader;
using platform::ByteOrder;
using platform::Bytes;
using platform::ByteView;
using platform::checkedAdd;
using platform::fitsIn;
using platform::PositionedReader;

constexpr uint32_t kNotFound = Reader::kNotFound;
constexpr uint64_t kChunkLength = Reader::kChunkLength;
// A head part shorter than this is read as a whole chunk instead of seen in the head.
constexpr uint64_t kShortestHeadPart = 4096;

// A date value and its delimiters (=" ... " or > ... <) end within this many bytes after the name;
// a longer value is no stamp.
constexpr uint64_t kDateValueWindow = 33;
// Location values and raw file names are short texts; the search for a value's end stops after this
// many bytes so that a damaged packet does not make it read the rest of a large file.
constexpr uint64_t kMaxTagValueLength = 4096;
// A PNG text chunk is read whole. Real ones hold a few KiB (long ones carry hex-coded profiles); the cap
// bounds the memory that a crafted chunk length can claim.
constexpr uint64_t kMaxTextChunkLength = 16 * 1024 * 1024;
// Offsets are recorded as unsigned 32-bit numbers whose all-bits-set value means "none".
constexpr uint64_t kMaxRecordedOffset = 0xFFFFFFFEull;
// TIFF tag of the XMP packet.
constexpr uint16_t kXmpTiffTag = 0x02BC;

constexpr std::string_view kMetaStart = "<x:xmpmeta";
constexpr std::string_view kMetaEnd = "</x:xmpmeta";
constexpr std::string_view kPacketEnd = "<?xpacket end=";

struct DateTag {
    std::string_view name;
    const char* key;
};
// xmp: names are matched from their letter p so that packets written with the older prefix xap: are read too.
constexpr std::array<DateTag, 8> kDateTags = {{
    {"exif:DateTimeOriginal", "ExifDateTimeOriginal"},
    {"exif:DateTimeDigitized", "ExifDateTimeDigitized"},
    {"p:CreateDate", "XmpCreateDate"},
    {"p:ModifyDate", "XmpModifyDate"},
    {"p:MetadataDate", "XmpMetadataDate"},
    {"tiff:DateTime", "TiffDateTime"},
    {"photoshop:DateCreated", "PhotoshopDateCreated"},
    {"exif:GPSTimeStamp", "GPSTimeStamp"},
}};

enum LocationTag : size_t { kSidecarForExtension, kRawFileName, kLatRef, kLonRef, kLat, kLon, kPosError };
struct LocationTagName {
    std::string_view name;
    bool refusesRefSuffix;   // exif:GPSLatitude must not match the start of exif:GPSLatitudeRef
};
// In the order they are tested at a position.
constexpr std::array<LocationTagName, 7> kLocationTags = {{
    {"photoshop:SidecarForExtension", false},
    {"crs:RawFileName", false},
    {"exif:GPSLatitudeRef", false},
    {"exif:GPSLongitudeRef", false},
    {"exif:GPSLatitude", true},
    {"exif:GPSLongitude", true},
    {"exif:GPSHPositioningError", false},
}};

constexpr size_t longestName(auto const& tags, size_t atLeast) {
    size_t n = atLeast;
    for (const auto& t : tags) {
        n = std::max(n, t.name.size());
    }
    return n;
}
constexpr size_t kDateScanLookahead = longestName(kDateTags, kPacketEnd.size());
constexpr size_t kLocationScanLookahead = longestName(kLocationTags, kMetaEnd.size());
static_assert(kChunkLength > kLocationScanLookahead && kChunkLength > kDateScanLookahead);
// exif:GPSLatitude is refused when "Ref" follows it; the bytes after the name must lie in the lookahead.
static_assert(kLocationScanLookahead >= std::string_view("exif:GPSLongitude").size() + 3);

uint32_t recordedOffset(uint64_t offset) {
    return offset <= kMaxRecordedOffset ? static_cast<uint32_t>(offset) : kNotFound;
}

// ---- Byte scans ---------------------------------------------------------------------------------------

// A text the scans look for. It is found through its anchor, a byte that is rare in image data (':' in
// every name and in the meta end, '?' in the packet end): memchr jumps from anchor to anchor and the
// text is compared only there, so a scan through a whole HEIC file costs little more than reading it.
struct ScanText {
    std::string_view text;
    size_t anchor = 0;   // index of the anchor byte in text
    bool refusesRefSuffix = false;   // exif:GPSLatitude must not match the start of exif:GPSLatitudeRef
};

constexpr ScanText scanText(std::string_view text, bool refusesRefSuffix = false) {
    const size_t colon = text.find(':');
    return {text, colon != std::string_view::npos ? colon : text.find('?'), refusesRefSuffix};
}

// Every text has an anchor, and a byte after it.
constexpr bool hasAnchors(auto const& texts) {
    return std::all_of(texts.begin(), texts.end(), [](const ScanText& t) { return t.anchor + 1 < t.text.size(); });
}

// Date scan: the names in the order of kDateTags, then the two packet ends, where the scan stops.
constexpr size_t kDateMetaEnd = kDateTags.size();
constexpr size_t kDatePacketEnd = kDateTags.size() + 1;
constexpr auto kDateScanTexts = [] {
    std::array<ScanText, kDateTags.size() + 2> texts{};
    for (size_t i = 0; i < kDateTags.size(); ++i) {
        texts[i] = scanText(kDateTags[i].name);
    }
    texts[kDateMetaEnd] = scanText(kMetaEnd);
    texts[kDatePacketEnd] = scanText(kPacketEnd);
    return texts;
}();
static_assert(hasAnchors(kDateScanTexts));

// Location scan: the names in the order of kLocationTags, then the meta end, where the scan stops.
constexpr size_t kLocationMetaEnd = kLocationTags.size();
constexpr auto kLocationScanTexts = [] {
    std::array<ScanText, kLocationTags.size() + 1> texts{};
    for (size_t i = 0; i < kLocationTags.size(); ++i) {
        texts[i] = scanText(kLocationTags[i].name, kLocationTags[i].refusesRefSuffix);
    }
    texts[kLocationMetaEnd] = scanText(kMetaEnd);
    return texts;
}();
static_assert(hasAnchors(kLocationScanTexts));

constexpr std::array<ScanText, 1> kMetaStartText = {scanText(kMetaStart)};
static_assert(hasAnchors(kMetaStartText));

// A chunk position that holds none of the texts.
constexpr size_t kNoPosition = SIZE_MAX;

constexpr uint32_t bit(size_t i) { return uint32_t{1} << i; }
static_assert(kDateScanTexts.size() <= 32 && kLocationScanTexts.size() <= 32);

// Reads the file from `from` to its end in chunks (of kChunkLength bytes, or the rest of the reader's head where a
// chunk begins in it) and calls
// visit(at, chunk, positions) for each: the chunk begins at the absolute offset `at` and its first
// `positions` offsets are new. Consecutive chunks overlap by lookahead - 1 bytes, so a text of up to
// `lookahead` bytes that begins at a new offset lies wholly in the chunk. visit answers false to stop;
// a read that fails ends the scan.
template <typename Visit>
void forEachChunk(const PositionedReader& file, uint64_t from, size_t lookahead, Visit visit) {
    if (from >= file.size()) {
        return;
    }
    // A chunk that begins in the reader's head is that head's part, seen where it lies; the others are read.
    chunk_scan::ChunkSource chunks(file, kChunkLength, std::max<uint64_t>(kShortestHeadPart, 2 * uint64_t(lookahead)));
    for (uint64_t at = from; at < file.size();) {
        const auto chunk = chunks.at(at);
        const bool isLast = at + chunk.length == file.size();
        if (!chunk.fromHead && !isLast && chunk.length < kChunkLength) {
            return;   // a read that fell short
        }
        const size_t positions = isLast ? chunk.length : chunk.length - lookahead + 1;
        if (!visit(at, std::string_view(reinterpret_cast<const char*>(chunk.bytes), chunk.length), positions)) {
            return;
        }
        at += positions;
    }
}

// For each text in `wanted` (a bit per index) whose anchor byte is `anchorByte`: the first chunk position
// below `positions` where it lies wholly in the chunk, stored in first[index] (left as it is when there is
// none). A text with refusesRefSuffix does not count where "Ref" follows it.
template <size_t N>
void findFirstInChunk(std::string_view chunk, size_t positions, char anchorByte, const std::array<ScanText, N>& texts,
                      uint32_t wanted, std::array<size_t, N>& first) {
    uint32_t pending = 0;
    size_t maxAnchor = 0;
    std::array<uint32_t, 256> followedBy{};   // by the byte after an anchor: the texts that have it there
    for (size_t k = 0; k < N; ++k) {
        const ScanText& t = texts[k];
        if ((wanted & bit(k)) != 0 && t.text[t.anchor] == anchorByte) {
            pending |= bit(k);
            maxAnchor = std::max(maxAnchor, t.anchor);
            followedBy[static_cast<uint8_t>(t.text[t.anchor + 1])] |= bit(k);
        }
    }
    const char* const bytes = chunk.data();
    const size_t length = chunk.size();
    const size_t end = std::min(length, positions + maxAnchor);
    // An anchor at index i belongs to a text that begins at i - anchor; for each text that offset grows with
    // i, so the first match met is the text's first position. No text ends with its anchor.
    for (size_t i = 0; pending != 0 && i < end; ++i) {
        const void* hit = std::memchr(bytes + i, anchorByte, end - i);
        if (hit == nullptr) {
            break;
        }
        i = static_cast<size_t>(static_cast<const char*>(hit) - bytes);
        if (i + 1 >= length) {
            break;
        }
        for (uint32_t candidates = followedBy[static_cast<uint8_t>(bytes[i + 1])] & pending; candidates != 0;
             candidates &= candidates - 1) {
            const auto k = static_cast<size_t>(std::countr_zero(candidates));
            const ScanText& t = texts[k];
            if (i < t.anchor) {
                continue;
            }
            const size_t p = i - t.anchor;
            const size_t size = t.text.size();
            if (p >= positions || size > length - p || std::memcmp(bytes + p, t.text.data(), size) != 0) {
                continue;
            }
            if (t.refusesRefSuffix && length - p - size >= 3 && std::memcmp(bytes + p + size, "Ref", 3) == 0) {
                continue;
            }
            first[k] = p;
            pending &= ~bit(k);
        }
    }
}

// The offset of the first occurrence of kMetaStart at or after `from`.
std::optional<uint64_t> findMetaStart(const PositionedReader& file, uint64_t from) {
    std::optional<uint64_t> found;
    const ScanText& meta = kMetaStartText[0];
    forEachChunk(file, from, meta.text.size(), [&](uint64_t at, std::string_view chunk, size_t positions) {
        std::array<size_t, 1> first = {kNoPosition};
        findFirstInChunk(chunk, positions, meta.text[meta.anchor], kMetaStartText, bit(0), first);
        if (first[0] != kNoPosition) {
            found = at + first[0];
        }
        return !found;
    });
    return found;
}

// ---- Value checks -------------------------------------------------------------------------------------

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }
bool isStampTailChar(char c) { return isDigit(c) || isSign(c) || c == '.' || c == ':' || c == 'Z'; }
bool isZoneChar(char c) { return isSign(c) || c == ':' || c == 'Z'; }

bool digitsAt(ByteView d, std::initializer_list<qsizetype> positions) {
    return std::all_of(positions.begin(), positions.end(), [&](qsizetype i) { return isDigit(d[i]); });
}

// yyyy-MM-ddTHH:mm in bytes 0 to 15. The minutes (and the seconds of a stamp that has them) must be digits:
// the save writes a whole date part over them and would overwrite a zone designator that stood there.
bool hasDateAndMinutes(ByteView d) {
    return d.size() >= 16 && digitsAt(d, {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15}) && d[4] == '-' && d[7] == '-' &&
           d[10] == 'T' && d[13] == ':';
}

bool endsWithCompactOffset(ByteView d) {   // +hhmm
    const qsizetype n = d.size();
    return n >= 5 && isSign(d[n - 5]) && digitsAt(d, {n - 4, n - 3, n - 2, n - 1});
}

bool endsWithColonOffset(ByteView d) {   // +hh:mm
    const qsizetype n = d.size();
    return n >= 6 && isSign(d[n - 6]) && digitsAt(d, {n - 5, n - 4, n - 2, n - 1}) && d[n - 3] == ':';
}

// The zone form of a stamp whose date part is valid: 1 UTC, 2 with an offset, 3 local, 0 not a stamp.
int zoneTypeOf(ByteView d, qsizetype dateLength, int& subtype) {
    if (d.back() == 'Z') {
        return 1;
    }
    if (endsWithCompactOffset(d)) {
        subtype |= TimestampCodecs::kXmpSubtypeCompactOffset;
        return 2;
    }
    if (endsWithColonOffset(d)) {
        return 2;
    }
    const ByteView tail = d.sliced(dateLength);
    return std::any_of(tail.begin(), tail.end(), isZoneChar) ? 0 : 3;
}

// The type of a stamp without seconds (yyyy-MM-ddTHH:mm and a fraction or zone); subtype bit 2 is set.
int verifiedXmpDateDataTypeSpecial(ByteView d, int& subtype) {
    if (d.size() < 16 || d.size() > 26 || !hasDateAndMinutes(d)) {
        return 0;
    }
    const ByteView tail = d.sliced(14);
    if (!std::all_of(tail.begin(), tail.end(), isStampTailChar)) {
        return 0;
    }
    subtype |= TimestampCodecs::kXmpSubtypeNoSeconds;
    return zoneTypeOf(d, 16, subtype);
}

// The type (1 UTC, 2 with offset, 3 local, 0 not an XMP stamp) and subtype bits of a date value.
int verifiedXmpDateDataType(ByteView d, int& subtype) {
    subtype = 0;
    const qsizetype n = d.size();
    if (n == 16 || (n >= 17 && d[16] != ':')) {
        return verifiedXmpDateDataTypeSpecial(d, subtype);
    }
    if (n < 19 || n > 29 || !hasDateAndMinutes(d) || !digitsAt(d, {17, 18})) {
        return 0;
    }
    const ByteView tail = d.sliced(17);
    if (!std::all_of(tail.begin(), tail.end(), isStampTailChar)) {
        return 0;
    }
    return zoneTypeOf(d, 19, subtype);
}

// The value that follows a name: an element value (>value<) or an attribute value (="value"), ending
// within the window. `offset` moves from the byte after the name to the value's first byte.
std::optional<Bytes> finalXmpDateDataFromData(ByteView window, uint64_t& offset) {
    qsizetype start = 0;
    char end = 0;
    if (!window.isEmpty() && window[0] == '>') {
        start = 1;
        end = '<';
    } else if (window.size() >= 2 && window[0] == '=' && window[1] == '"') {
        start = 2;
        end = '"';
    } else {
        return std::nullopt;
    }
    const qsizetype stop = window.indexOf(end, start);
    if (stop < 0) {
        return std::nullopt;
    }
    offset += static_cast<uint64_t>(start);
    return window.sliced(start, stop - start).toByteArray();
}

// The XMP date record of the value after a name, or none when the value is missing or is not a stamp.
std::optional<QVariantMap> xmpDateRecordAt(const PositionedReader& file, uint64_t afterName) {
    char window[kDateValueWindow];
    const size_t n = file.readAt(afterName, window, sizeof window);
    uint64_t offset = afterName;
    const auto data = finalXmpDateDataFromData(ByteView(window, static_cast<qsizetype>(n)), offset);
    if (!data || offset > kMaxRecordedOffset) {
        return std::nullopt;
    }
    int subtype = 0;
    const int type = verifiedXmpDateDataType(*data, subtype);
    if (type == 0) {
        return std::nullopt;
    }
    QVariantMap record{{QStringLiteral("data"), *data},
                       {QStringLiteral("offset"), QVariant::fromValue(static_cast<quint32>(offset))},
                       {QStringLiteral("type"), static_cast<qint64>(type)}};
    if (subtype != 0) {
        record.insert(QStringLiteral("subtype"), static_cast<qint64>(subtype));
    }
    return record;
}

std::optional<QVariantMap> scanXmpDates(const PositionedReader& file, uint64_t packetStart) {
    std::array<std::optional<uint64_t>, kDateTags.size()> afterName{};
    uint32_t missing = bit(kDateTags.size()) - 1;   // names not found yet
    const uint32_t packetEnds = bit(kDateMetaEnd) | bit(kDatePacketEnd);
    forEachChunk(file, packetStart, kDateScanLookahead, [&](uint64_t at, std::string_view chunk, size_t positions) {
        std::array<size_t, kDateScanTexts.size()> first;
        first.fill(kNoPosition);
        findFirstInChunk(chunk, positions, ':', kDateScanTexts, missing | packetEnds, first);
        findFirstInChunk(chunk, positions, '?', kDateScanTexts, missing | packetEnds, first);
        // Names count up to the first packet end, which ends the scan.
        const size_t stop = std::min({positions, first[kDateMetaEnd], first[kDatePacketEnd]});
        for (size_t i = 0; i < kDateTags.size(); ++i) {
            if ((missing & bit(i)) != 0 && first[i] < stop) {
                afterName[i] = at + first[i] + kDateTags[i].name.size();
                missing &= ~bit(i);
            }
        }
        return stop == positions && missing != 0;
    });
    QVariantMap result;
    for (size_t i = 0; i < kDateTags.size(); ++i) {
        if (!afterName[i]) {
            continue;
        }
        if (auto record = xmpDateRecordAt(file, *afterName[i])) {
            result.insert(QString::fromLatin1(kDateTags[i].key), std::move(*record));
        }
    }
    if (result.isEmpty()) {
        return std::nullopt;
    }
    return result;
}

// ---- Location values ----------------------------------------------------------------------------------

// The value after a name as text: >value< or ="value"; none for another byte there, or when the end
// character does not come within kMaxTagValueLength bytes.
std::optional<QString> tagStringFromOffset(const PositionedReader& file, uint64_t offset) {
    const auto first = file.u8At(offset);
    uint64_t start = 0;
    char end = 0;
    if (first == '>') {
        start = offset + 1;
        end = '<';
    } else if (first == '=') {
        start = offset + 2;
        end = '"';
    } else {
        return std::nullopt;
    }
    if (start >= file.size()) {
        return std::nullopt;
    }
    const auto bytes = file.bytesAt(start, std::min(kMaxTagValueLength, file.size() - start));
    if (!bytes) {
        return std::nullopt;
    }
    const qsizetype stop = bytes->indexOf(end);
    if (stop < 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(bytes->first(stop));
}

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// 1: degrees and minutes with the direction letter (52,31.0N); 2: decimal degrees whose direction is in
// the separate reference (52.5163); 0: neither.
int verifiedXmpLocationDataType(const QString& text) {
    if (text.isEmpty() || !isAscii(text)) {
        return 0;
    }
    const QByteArray bytes = text.toLatin1();
    int stops = 0;
    int commas = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '.') {
            ++stops;
        } else if (c == ',') {
            ++commas;
        } else if (!isDigit(c)) {
            return 0;
        }
    }
    const char last = bytes.back();
    if (stops == 1 && commas == 0 && isDigit(last)) {
        return 2;
    }
    const bool isDirection = last == 'E' || last == 'N' || last == 'S' || last == 'W';
    return isDirection && (commas == 1 || commas == 2) && stops <= 1 ? 1 : 0;
}

bool verifiedXmpLocationRefDataType(const QString& text) {
    return text.size() == 1 && QStringLiteral("ENSW").contains(text[0]);
}

// Empty, or digits with at most one slash (a rational).
bool isVerifiedXmpPosErrorDataType(const QString& text) {
    if (!isAscii(text)) {
        return false;
    }
    const bool allDigitsOrSlash =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'/' || isDigit(char(c.unicode())); });
    return allDigitsOrSlash && text.count(u'/') <= 1;
}

// The extension of the last path component ("cr3" of "IMG_1234.CR3"); empty when it has none.
QString pathExtension(const QString& name) {
    const QString last = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot > 0 ? last.mid(dot + 1) : QString();
}

void insertOffset(QVariantMap& result, const char* key, uint64_t offset) {
    result.insert(QString::fromLatin1(key), QVariant::fromValue(static_cast<quint32>(offset)));
}

std::optional<QVariantMap> scanXmpLocation(const PositionedReader& file) {
    const auto metaStart = findMetaStart(file, 0);
    if (!metaStart) {
        return std::nullopt;
    }
    std::array<std::optional<uint64_t>, kLocationTags.size()> afterName{};
    uint32_t missing = bit(kLocationTags.size()) - 1;   // names not found yet
    const auto visit = [&](uint64_t at, std::string_view chunk, size_t positions) {
        std::array<size_t, kLocationScanTexts.size()> first;
        first.fill(kNoPosition);
        findFirstInChunk(chunk, positions, ':', kLocationScanTexts, missing | bit(kLocationMetaEnd), first);
        // Names count up to the meta end, which ends the scan.
        const size_t stop = std::min(positions, first[kLocationMetaEnd]);
        for (size_t i = 0; i < kLocationTags.size(); ++i) {
            if ((missing & bit(i)) != 0 && first[i] < stop) {
                afterName[i] = at + first[i] + kLocationTags[i].name.size();
                missing &= ~bit(i);
            }
        }
        return stop == positions && missing != 0;
    };
    forEachChunk(file, *metaStart, kLocationScanLookahead, visit);
    if (!afterName[kSidecarForExtension] && !afterName[kRawFileName] && !afterName[kLat] && !afterName[kLon]) {
        return std::nullopt;
    }
    // Every kept value is stored with the offset right after its name; one beyond 32 bits is left out.
    const auto valueAt = [&](LocationTag tag) -> std::optional<QString> {
        if (!afterName[tag] || *afterName[tag] > kMaxRecordedOffset) {
            return std::nullopt;
        }
        return tagStringFromOffset(file, *afterName[tag]);
    };
    QVariantMap result;
    QStringList extensions;
    if (const auto ext = valueAt(kSidecarForExtension)) {
        extensions.append(ext->toLower());
    }
    if (const auto raw = valueAt(kRawFileName)) {
        extensions.append(pathExtension(*raw).toLower());
    }
    struct Axis {
        LocationTag ref;
        LocationTag value;
        const char* refKey;
        const char* refOffsetKey;
        const char* key;
        const char* offsetKey;
    };
    const Axis axes[] = {{kLatRef, kLat, "gpsLatRef", "gpsLatRefOffset", "gpsLat", "gpsLatOffset"},
                         {kLonRef, kLon, "gpsLonRef", "gpsLonRefOffset", "gpsLon", "gpsLonOffset"}};
    for (const Axis& axis : axes) {
        const auto ref = valueAt(axis.ref);
        const bool refKept = ref && verifiedXmpLocationRefDataType(*ref);
        if (refKept) {
            result.insert(QString::fromLatin1(axis.refKey), *ref);
            insertOffset(result, axis.refOffsetKey, *afterName[axis.ref]);
        }
        if (const auto value = valueAt(axis.value)) {
            const int type = verifiedXmpLocationDataType(*value);
            if (type == 1 || (type == 2 && refKept)) {
                result.insert(QString::fromLatin1(axis.key), *value);
                insertOffset(result, axis.offsetKey, *afterName[axis.value]);
            }
        }
    }
    if (const auto error = valueAt(kPosError); error && isVerifiedXmpPosErrorDataType(*error)) {
        result.insert(QStringLiteral("gpsPosError"), *error);
        insertOffset(result, "gpsPosErrorOffset", *afterName[kPosError]);
    }
    extensions.removeDuplicates();
    if (!extensions.isEmpty()) {
        result.insert(QStringLiteral("extensions"), extensions);
    }
    return result;
}

// ---- PNG text -----------------------------------------------------------------------------------------

// PNG text is Latin-1 by the format's rule, but many writers put UTF-8 there: valid UTF-8 is read as such.
QString pngText(ByteView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

bool isTiffSignature(const uint8_t* b) {
    return (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 0x2A) ||
           (b[0] == 'I' && b[1] == 'I' && b[2] == 0x2A && b[3] == 0);
}

uint16_t u16From(const char* b, ByteOrder order) {
    const auto b0 = static_cast<uint8_t>(b[0]);
    const auto b1 = static_cast<uint8_t>(b[1]);
    return order == ByteOrder::Big ? static_cast<uint16_t>(b0 << 8 | b1) : static_cast<uint16_t>(b1 << 8 | b0);
}

uint32_t u32From(const char* b, ByteOrder order) {
    const uint32_t hi = u16From(b, order);
    const uint32_t lo = u16From(b + 2, order);
    return order == ByteOrder::Big ? hi << 16 | lo : lo << 16 | hi;
}

}   // namespace

// ---- Packet starts ------------------------------------------------------------------------------------

uint32_t MySingleFolderDataReader::xmpStartOffsetFromJPGHeader(const PositionedReader& file) {
    // The segment walk from the byte after the start-of-image marker; the XMP namespace name and its zero
    // byte (29 bytes) follow an APP1 segment's 4-byte header, so the packet lies at P + 33.
    for (uint64_t p = 2;;) {
        uint8_t h[14];
        if (file.readAt(p, h, sizeof h) != sizeof h || h[0] != 0xFF || h[1] == 0xC0 || h[1] == 0xC2) {
            return kNotFound;
        }
        if (h[1] == 0xE1 && !isTiffSignature(h + 10) && isXmpPacketStart(file, p + 33)) {
            return recordedOffset(p + 33);
        }
        p += 2 + (static_cast<uint64_t>(h[2]) << 8 | h[3]);
    }
}

uint32_t MySingleFolderDataReader::xmpStartOffsetFromWebPHeader(const PositionedReader& file, uint64_t xmpChunkOffset) {
    const auto content = checkedAdd(xmpChunkOffset, 8);
    if (!content || !isXmpPacketStart(file, *content)) {
        return kNotFound;
    }
    return recordedOffset(*content);
}

uint32_t MySingleFolderDataReader::xmpStartOffsetFromTIFHeader(const PositionedReader& file,
                                                               uint32_t tiffHeaderOffset) {
    const uint64_t h = tiffHeaderOffset;
    const auto order = file.matchesAt(h, "MM") ? ByteOrder::Big : ByteOrder::Little;
    const auto ifd0 = file.u32At(h + 4, order);
    if (!ifd0) {
        return kNotFound;
    }
    const uint64_t ifd = h + *ifd0;
    const auto count = file.u16At(ifd, order);
    if (!count) {
        return kNotFound;
    }
    // The entry count is 16 bits, so the entries take at most 786 KiB; a count beyond the file is cut.
    const uint64_t entriesAt = ifd + 2;
    const uint64_t fitting = entriesAt <= file.size() ? (file.size() - entriesAt) / 12 : 0;
    const auto entries = file.bytesAt(entriesAt, 12 * std::min<uint64_t>(*count, fitting));
    if (!entries) {
        return kNotFound;
    }
    for (qsizetype e = 0; e + 12 <= entries->size(); e += 12) {
        const char* entry = entries->constData() + e;
        if (u16From(entry, order) != kXmpTiffTag) {
            continue;
        }
        const uint64_t packet = h + u32From(entry + 8, order);
        if (isXmpPacketStart(file, packet)) {
            return recordedOffset(packet);
        }
    }
    return kNotFound;
}

uint32_t MySingleFolderDataReader::xmpStartOffsetFromSidecarFile(const PositionedReader& file) {
    const auto found = findMetaStart(file, 0);
    return found ? recordedOffset(*found) : kNotFound;
}

// ---- Dates ------------------------------------------------------------------------------------------

std::optional<QVariantMap> MySingleFolderDataReader::savereadXMPDatesAtPath(const QString& path, FileFormat format,
                                                                            uint32_t startOffset, bool* cannotOpen,
                                                                            XmpStart how) {
    const auto file = PositionedReader::open(path);
    if (cannotOpen != nullptr) {
        *cannotOpen = !file;
    }
    if (!file) {
        return std::nullopt;
    }
    return savereadXMPDates(*file, format, startOffset, how);
}

std::optional<QVariantMap> MySingleFolderDataReader::savereadXMPDates(const PositionedReader& file, FileFormat format,
                                                                      uint32_t startOffset, XmpStart how) {
    const QString question =
        QStringLiteral("xmp %1 %2 %3").arg(fileFormat::number(format)).arg(startOffset).arg(static_cast<int>(how));
    if (const auto kept = platform::SharedFileOpen::answerFor(file, question)) {
        return kept->isValid() ? std::optional<QVariantMap>(kept->toMap()) : std::nullopt;
    }
    std::optional<QVariantMap> answer = walkXMPDates(file, format, startOffset, how);
    platform::SharedFileOpen::keepAnswer(file, question, answer ? QVariant(*answer) : QVariant());
    return answer;
}

std::optional<QVariantMap> MySingleFolderDataReader::walkXMPDates(const PositionedReader& file, FileFormat format,
                                                                  uint32_t startOffset, XmpStart how) {
    uint32_t start = kNotFound;
    if (how == XmpStart::KnownPacket) {
        start = startOffset;
    } else if (format == FileFormat::kUnsupported && startOffset == 0) {
        start = xmpStartOffsetFromSidecarFile(file);
    } else if (format == FileFormat::kJpeg) {
        start = startOffset != 0 ? startOffset : xmpStartOffsetFromJPGHeader(file);
    } else if (format == FileFormat::kHeif || format == FileFormat::kAvif) {
        // Without an XMP item the scan starts at the beginning of the file.
        const auto offsets = preparedBMFFOffsets(file);
        start = offsets ? static_cast<uint32_t>(offsets->value(QStringLiteral("xmp")).toULongLong()) : 0;
    } else if (format == FileFormat::kWebP) {
        start = xmpStartOffsetFromWebPHeader(file, startOffset);
    } else if (format == FileFormat::kPng) {
        start = xmpStartOffsetFromPNG(file);
    } else if (startOffset != kNotFound) {
        start = xmpStartOffsetFromTIFHeader(file, startOffset);
    }
    if (start == kNotFound) {
        return std::nullopt;
    }
    return scanXmpDates(file, start);
}

// ---- Locations --------------------------------------------------------------------------------------

std::optional<QVariantMap> MySingleFolderDataReader::metadataFromXMPAtPath(const QString& path,
                                                                           uint32_t /*startOffset*/) {
    // The start offset is not used: the packet is searched from the beginning of the file.
    const auto file = PositionedReader::open(path);
    if (!file) {
        return std::nullopt;
    }
    return metadataFromXMP(*file);
}

std::optional<QVariantMap> MySingleFolderDataReader::metadataFromXMPSidecarAtPath(const QString& path) {
    return metadataFromXMPAtPath(path, 0);
}

std::optional<QVariantMap> MySingleFolderDataReader::metadataFromXMP(const PositionedReader& file) {
    return scanXmpLocation(file);
}

// ---- Sidecar properties and PNG text ----------------------------------------------------------------

std::optional<QVariantMap> MySingleFolderDataReader::parsedSidecarDataAtPath(const QString& sidecarPath) {
    const auto file = PositionedReader::open(sidecarPath);
    if (!file) {
        return std::nullopt;
    }
    return XmpSidecarParser::parsedSidecarData(*file);
}

std::optional<QVariantMap> MySingleFolderDataReader::tEXtDataFromPNGAtPath(const QString& path) {
    const auto opened = PositionedReader::open(path);
    if (!opened) {
        return std::nullopt;
    }
    const PositionedReader& file = *opened;
    QVariantMap texts;
    // Chunks from the byte after the signature until IEND, or until fewer than 12 bytes (a chunk's length,
    // type and CRC) remain: a file without IEND is walked to its end.
    for (uint64_t p = 8; fitsIn(p, 12, file.size());) {
        const auto length = file.u32At(p, ByteOrder::Big);
        if (!length || file.matchesAt(p + 4, "IEND")) {
            break;
        }
        if (*length > 0 && *length <= kMaxTextChunkLength && file.matchesAt(p + 4, "tEXt")) {
            if (const auto content = file.bytesAt(p + 8, *length)) {
                const ByteView bytes(*content);
                const qsizetype zero = bytes.indexOf('\0');
                const ByteView keyword = zero < 0 ? bytes : bytes.first(zero);
                ByteView value = zero < 0 ? ByteView() : bytes.sliced(zero + 1);
                if (const qsizetype end = value.indexOf('\0'); end >= 0) {
                    value = value.first(end);
                }
                const QString key = pngText(keyword);
                const QString text = pngText(value);
                if (!key.isEmpty() && !text.isEmpty()) {
                    texts.insert(key, text);
                }
            }
        }
        p += 12 + static_cast<uint64_t>(*length);
    }
    if (texts.isEmpty()) {
        return std::nullopt;
    }
    return texts;
}
