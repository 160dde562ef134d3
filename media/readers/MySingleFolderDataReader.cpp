#include "media/readers/MySingleFolderDataReader.h"

#include "media/readers/ChunkSource.h"
#include "media/readers/JpegFrameSize.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

// Damaged files are common and the reader is quiet about them unless debug output is asked for
// (QT_LOGGING_RULES="horavane.media.read.debug=true").
Q_LOGGING_CATEGORY(lcStillRead, "horavane.media.read", QtWarningMsg)

using platform::ByteOrder;
using platform::Bytes;
using platform::fitsIn;
using platform::PositionedReader;

constexpr uint32_t kNotFound = MySingleFolderDataReader::kNotFound;
constexpr uint64_t kChunkLength = MySingleFolderDataReader::kChunkLength;

// Still offsets travel as unsigned 32-bit numbers: a field is recorded only when it ends at or before 4 GiB.
constexpr uint64_t kRecordableEnd = uint64_t(1) << 32;

// IFD0, Exif and GPS directories of real files hold at most a few hundred entries; the cap bounds the work
// that a damaged or crafted entry count can cause.
constexpr uint32_t kMaxIfdEntries = 1024;
constexpr uint64_t kIfdEntryLength = 12;

// The preview scan gives up on JPEGs nested deeper than this (a preview inside a preview inside a preview).
constexpr int kMaxPreviewDepth = 3;
// A preview larger than this on both edges is good enough for the late image values; the scan stops there.
constexpr int kLargeEnoughPreviewEdge = 640;
// Texts of make and model are read from a window of this length; the text ends at its first zero byte.
constexpr uint64_t kStringWindowLength = 128;

// Value lengths as they are read: a date or offset time whatever type and count its entry states (the save checks
// them before it writes), a GPS field in the one form of its rule (kGpsRules).
constexpr uint64_t kDateLength = 19;
constexpr uint64_t kOffsetTimeLength = 7;
constexpr uint64_t kGpsTimeStampLength = 24;
constexpr uint64_t kGpsDateStampLength = 11;
constexpr uint64_t kGpsRefLength = 2;
constexpr uint64_t kGpsAltitudeRefLength = 1;
constexpr uint64_t kGpsCoordinateLength = 24;
constexpr uint64_t kGpsRationalLength = 8;

constexpr uint16_t kTagJpgFromRaw = 0x002E;
constexpr uint16_t kTagMake = 0x010F;
constexpr uint16_t kTagModel = 0x0110;
constexpr uint16_t kTagDateTime = 0x0132;
constexpr uint16_t kTagExifIfd = 0x8769;
constexpr uint16_t kTagGpsIfd = 0x8825;

// The offset of the TIFF header inside an embedded JPEG: SOI, APP1 marker and length, "Exif" and two zeros.
constexpr uint64_t kEmbeddedJpegTiffHeader = 12;

enum ExifSlot {
    kDateTimeOriginal,
    kDateTimeDigitized,
    kOffsetTime,
    kOffsetTimeOriginal,
    kOffsetTimeDigitized,
    kExifSlotCount
};

struct ExifRule {
    uint16_t tag;
    const char* key;
    bool isDate;
};
constexpr std::array<ExifRule, kExifSlotCount> kExifRules = {{
    // tag   result key                  a date (else an offset time)
    {0x9003, "ExifDateTimeOriginal", true},
    {0x9004, "ExifDateTimeDigitized", true},
    {0x9010, "ExifOffsetTIFFTime", false},
    {0x9011, "ExifOffsetTimeOriginal", false},
    {0x9012, "ExifOffsetTimeDigitized", false},
}};

enum GpsSlot {
    kLatitudeRef,
    kLatitude,
    kLongitudeRef,
    kLongitude,
    kAltitudeRef,
    kAltitude,
    kGpsTimeStamp,
    kGpsDateStamp,
    kHPositioningError,
    kGpsSlotCount
};

// TIFF field types of the GPS fields.
constexpr uint16_t kTypeByte = 1;
constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeRational = 5;
constexpr uint16_t kTypeSRational = 10;

// A GPS field is taken only in the one form that its bytes are read and written in: a phone that stores the
// position as text ("52,0,50") gives no field, so that nothing reads the text as rationals or writes binary
// bytes over it.
struct GpsRule {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    bool inValueField;   // the value lies in the entry's own value field (else at header + value offset)
};
constexpr std::array<GpsRule, kGpsSlotCount> kGpsRules = {{
    {1, kTypeAscii, 2, true},   // GPSLatitudeRef
    {2, kTypeRational, 3, false},   // GPSLatitude
    {3, kTypeAscii, 2, true},   // GPSLongitudeRef
    {4, kTypeRational, 3, false},   // GPSLongitude
    {5, kTypeByte, 1, true},   // GPSAltitudeRef
    {6, kTypeRational, 1, false},   // GPSAltitude
    {7, kTypeRational, 3, false},   // GPSTimeStamp
    {29, kTypeAscii, 11, false},   // GPSDateStamp
    {31, kTypeRational, 1, false},   // GPSHPositioningError
}};

struct Header {
    uint64_t offset = 0;
    ByteOrder order = ByteOrder::Little;
};

struct IfdEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t value = 0;
    uint64_t at = 0;   // absolute offset of the entry
};

// A tag as found: the absolute offset of its value, and the entry's type and count.
struct Field {
    bool seen = false;
    uint64_t offset = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    [[nodiscard]] bool found() const { return offset != 0; }
};

struct Pointer {
    Header header;
    uint32_t value = 0;
};

uint16_t u16(const uint8_t* p, ByteOrder order) {
    return order == ByteOrder::Big ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[1] << 8 | p[0]);
}

uint32_t u32(const uint8_t* p, ByteOrder order) {
    return order == ByteOrder::Big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// The byte order of a TIFF signature (II 2A 00 or MM 00 2A) at p.
std::optional<ByteOrder> signatureOrder(const uint8_t* p) {
    if (p[0] == 'I' && p[1] == 'I' && p[2] == 0x2A && p[3] == 0x00) {
        return ByteOrder::Little;
    }
    if (p[0] == 'M' && p[1] == 'M' && p[2] == 0x00 && p[3] == 0x2A) {
        return ByteOrder::Big;
    }
    return std::nullopt;
}

std::optional<ByteOrder> signatureOrderAt(const PositionedReader& file, uint64_t offset) {
    uint8_t bytes[4];
    if (file.readAt(offset, bytes, sizeof bytes) != sizeof bytes) {
        return std::nullopt;
    }
    return signatureOrder(bytes);
}

// The entries of the IFD at `ifd`: at most kMaxIfdEntries, and only those that lie wholly in the file.
std::vector<IfdEntry> ifdEntries(const PositionedReader& file, uint64_t ifd, ByteOrder order) {
    const auto count = file.u16At(ifd, order);
    const uint64_t first = ifd + 2;
    if (!count || *count == 0 || first > file.size()) {
        return {};
    }
    const uint64_t available = (file.size() - first) / kIfdEntryLength;
    const uint64_t n = std::min<uint64_t>({*count, kMaxIfdEntries, available});
    if (n < *count) {
        qCDebug(lcStillRead) << "IFD at" << ifd << "states" << *count << "entries; walking" << n;
    }
    Bytes storage;
    const auto block = file.viewAt(first, n * kIfdEntryLength, storage);
    if (!block) {
        return {};
    }
    std::vector<IfdEntry> entries;
    entries.reserve(n);
    const auto* bytes = reinterpret_cast<const uint8_t*>(block->data());
    for (uint64_t i = 0; i < n; ++i) {
        const uint8_t* p = bytes + i * kIfdEntryLength;
        entries.push_back(
            {u16(p, order), u16(p + 2, order), u32(p + 4, order), u32(p + 8, order), first + i * kIfdEntryLength});
    }
    return entries;
}

// The bytes of a field, when it lies in the file and ends at or before 4 GiB (else its offset could not be
// recorded). Offset 0 means the field is absent.
std::optional<Bytes> recordableBytes(const PositionedReader& file, uint64_t offset, uint64_t length) {
    if (offset == 0 || !fitsIn(offset, length, kRecordableEnd)) {
        return std::nullopt;
    }
    return file.bytesAt(offset, length);
}

// The text before the first zero byte of the window at the offset; none when fewer than the window's bytes
// remain in the file or the window holds no zero byte.
std::optional<QString> stringAtOffset(const PositionedReader& file, uint64_t offset) {
    const auto window = file.bytesAt(offset, kStringWindowLength);
    if (!window) {
        return std::nullopt;
    }
    const Bytes text = MySingleFolderDataReader::firstStringSubDataFrom(*window);
    if (text.isNull()) {
        return std::nullopt;
    }
    return QString::fromUtf8(text);
}

// Scans for markers read the file in chunks that overlap by a few bytes; a head part shorter than this is read
// instead, so that the overlap still moves the scan on.
constexpr uint64_t kShortestHeadPart = 64;

// The header search: the first TIFF signature from the start offset on, read in overlapping chunks.
std::optional<Header> searchHeader(const PositionedReader& file, uint32_t startOffset) {
    chunk_scan::ChunkSource chunks(file, kChunkLength, kShortestHeadPart);
    uint64_t position = startOffset == 0 ? 0 : uint64_t(startOffset) + 4;
    while (position < kNotFound) {
        const auto [chunk, length, isLast, fromHead] = chunks.at(position);
        if (length < 2) {
            return std::nullopt;
        }
        size_t first = 0;   // where a signature may begin
        if (position == 0) {
            // A TIFF-based file may carry another version number than 42 at its very start (RW2: 85).
            if ((chunk[0] == 'I' && chunk[1] == 'I') || (chunk[0] == 'M' && chunk[1] == 'M')) {
                return Header{0, chunk[0] == 'I' ? ByteOrder::Little : ByteOrder::Big};
            }
            first = 1;
        }
        // A signature begins at i when i + 5 <= length. Both hold the byte 0x2A (II 2A 00 at i + 2, MM 00 2A at
        // i + 3), and memchr finds those bytes in order: testing MM before II at each one meets the signatures
        // in the order of their starts.
        const size_t last = length >= 5 ? length - 5 : 0;   // the last start tested, when length >= 5
        for (size_t h = first + 2; length >= 5 && h <= last + 3;) {
            const void* hit = std::memchr(&chunk[h], 0x2A, last + 4 - h);
            if (hit == nullptr) {
                break;
            }
            h = static_cast<size_t>(static_cast<const uint8_t*>(hit) - chunk);
            std::optional<size_t> start;
            if (h >= first + 3 && chunk[h - 3] == 'M' && chunk[h - 2] == 'M' && chunk[h - 1] == 0x00) {
                start = h - 3;
            } else if (h <= last + 2 && chunk[h - 2] == 'I' && chunk[h - 1] == 'I' && chunk[h + 1] == 0x00) {
                start = h - 2;
            }
            if (start) {
                const uint64_t at = position + *start;
                if (at >= kNotFound) {
                    return std::nullopt;
                }
                return Header{at, chunk[*start] == 'I' ? ByteOrder::Little : ByteOrder::Big};
            }
            ++h;
        }
        if (isLast) {
            return std::nullopt;
        }
        // The next chunk overlaps this one by 4 bytes, so a signature across the boundary is still seen.
        position += length - 4;
    }
    return std::nullopt;
}

// The TIFF/EXIF walk over one or more headers. Every IFD is walked at most once, so a pointer back to an IFD
// already walked cannot make the walk repeat itself.
class StillWalk {
public:
    explicit StillWalk(const PositionedReader& file) : m_file(file) {}

    void walkIfd0(const Header& header);
    void walkExifIfd();
    void walkGpsIfd();
    void walkRestOfIfd0();
    void takeDateTimeFromEmbeddedJpeg();
    [[nodiscard]] QVariantMap values() const;

private:
    bool firstVisit(uint64_t ifd) {
        const bool first = m_visited.insert(ifd).second;
        if (!first) {
            qCDebug(lcStillRead) << "IFD at" << ifd << "already walked; pointer ignored";
        }
        return first;
    }
    static Field fieldOf(const IfdEntry& entry, uint64_t offset) {
        return Field{true, offset, entry.type, entry.count};
    }
    // Records a date or offset-time tag (any other tag is ignored); with onlyMissing it fills empty slots only.
    void recordExifTag(const Header& header, const IfdEntry& entry, bool onlyMissing);
    [[nodiscard]] bool allExifSeen() const {
        return std::all_of(m_exif.begin(), m_exif.end(), [](const Field& f) { return f.seen; });
    }
    void addDate(QVariantMap& result, const char* key, const Field& field) const;
    void addOffsetTime(QVariantMap& result, const char* key, const Field& field) const;
    void addGpsLocation(QVariantMap& result) const;

    const PositionedReader& m_file;
    std::set<uint64_t> m_visited;
    Field m_dateTime;
    std::array<Field, kExifSlotCount> m_exif;
    std::array<Field, kGpsSlotCount> m_gps;
    std::optional<Pointer> m_exifIfd;
    std::optional<Pointer> m_gpsIfd;
    std::optional<Pointer> m_jpgFromRaw;
    Header m_gpsHeader;
    // The IFD0 entries after the one at which the walk stopped early.
    bool m_ifd0StoppedEarly = false;
    Header m_restHeader;
    std::vector<IfdEntry> m_restOfIfd0;
};

void StillWalk::recordExifTag(const Header& header, const IfdEntry& entry, bool onlyMissing) {
    for (size_t slot = 0; slot < kExifRules.size(); ++slot) {
        if (kExifRules[slot].tag == entry.tag) {
            if (!onlyMissing || !m_exif[slot].seen) {
                m_exif[slot] = fieldOf(entry, header.offset + entry.value);
            }
            return;
        }
    }
}

void StillWalk::walkIfd0(const Header& header) {
    const auto ifd0 = m_file.u32At(header.offset + 4, header.order);
    if (!ifd0 || *ifd0 == 0 || !firstVisit(header.offset + *ifd0)) {
        return;
    }
    const std::vector<IfdEntry> entries = ifdEntries(m_file, header.offset + *ifd0, header.order);
    for (size_t i = 0; i < entries.size(); ++i) {
        const IfdEntry& entry = entries[i];
        switch (entry.tag) {
        case kTagDateTime:
            m_dateTime = fieldOf(entry, header.offset + entry.value);
            break;
        case kTagExifIfd:
            m_exifIfd = Pointer{header, entry.value};
            break;
        case kTagGpsIfd:
            m_gpsIfd = Pointer{header, entry.value};
            break;
        case kTagJpgFromRaw:
            m_jpgFromRaw = Pointer{header, entry.value};
            break;
        default:
            recordExifTag(header, entry, false);
            break;
        }
        if (m_dateTime.seen && m_exifIfd && m_gpsIfd) {
            m_ifd0StoppedEarly = true;
            m_restHeader = header;
            m_restOfIfd0.assign(entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries.end());
            return;
        }
    }
}

void StillWalk::walkExifIfd() {
    if (!m_exifIfd || m_exifIfd->value == 0) {
        return;
    }
    const Header& header = m_exifIfd->header;
    const uint64_t ifd = header.offset + m_exifIfd->value;
    if (!firstVisit(ifd)) {
        return;
    }
    for (const IfdEntry& entry : ifdEntries(m_file, ifd, header.order)) {
        if (allExifSeen()) {
            break;
        }
        recordExifTag(header, entry, false);
    }
}

void StillWalk::walkGpsIfd() {
    if (!m_gpsIfd || m_gpsIfd->value == 0) {
        return;
    }
    const Header& header = m_gpsIfd->header;
    const uint64_t ifd = header.offset + m_gpsIfd->value;
    if (!firstVisit(ifd)) {
        return;
    }
    m_gpsHeader = header;
    for (const IfdEntry& entry : ifdEntries(m_file, ifd, header.order)) {
        if (std::all_of(m_gps.begin(), m_gps.end(), [](const Field& f) { return f.seen; })) {
            break;
        }
        for (size_t slot = 0; slot < kGpsRules.size(); ++slot) {
            const GpsRule& rule = kGpsRules[slot];
            if (rule.tag != entry.tag) {
                continue;
            }
            // Signed rationals have the byte form of rationals for the values read and written here (degrees,
            // minutes, seconds, metres, a time of day: all far below 2^31); some phones store the coordinates so.
            const bool typeFits =
                entry.type == rule.type || (rule.type == kTypeRational && entry.type == kTypeSRational);
            if (!typeFits || entry.count != rule.count) {
                qCDebug(lcStillRead) << "GPS tag" << entry.tag << "has type" << entry.type << "and count" << entry.count
                                     << "; left out";
                m_gps[slot] = Field{true, 0, entry.type, entry.count};   // seen, and not found
                break;
            }
            m_gps[slot] = fieldOf(entry, rule.inValueField ? entry.at + 8 : header.offset + entry.value);
            break;
        }
    }
}

void StillWalk::walkRestOfIfd0() {
    if (!m_ifd0StoppedEarly || (m_exif[kDateTimeOriginal].seen && m_exif[kDateTimeDigitized].seen)) {
        return;
    }
    for (const IfdEntry& entry : m_restOfIfd0) {
        if (allExifSeen()) {
            break;
        }
        recordExifTag(m_restHeader, entry, true);
    }
}

void StillWalk::takeDateTimeFromEmbeddedJpeg() {
    if (m_dateTime.seen || !m_jpgFromRaw) {
        return;
    }
    const Header& outer = m_jpgFromRaw->header;
    const uint64_t embedded = outer.offset + m_jpgFromRaw->value + kEmbeddedJpegTiffHeader;
    if (signatureOrderAt(m_file, embedded) != outer.order) {
        return;
    }
    const Header header{embedded, outer.order};
    const auto ifd0 = m_file.u32At(embedded + 4, header.order);
    if (!ifd0 || *ifd0 == 0 || !firstVisit(embedded + *ifd0)) {
        return;
    }
    for (const IfdEntry& entry : ifdEntries(m_file, embedded + *ifd0, header.order)) {
        if (entry.tag == kTagDateTime) {
            m_dateTime = fieldOf(entry, embedded + entry.value);
            return;
        }
    }
}

void StillWalk::addDate(QVariantMap& result, const char* key, const Field& field) const {
    auto data = recordableBytes(m_file, field.offset, kDateLength);
    if (!data) {
        return;
    }
    data->append('\0');
    if (!MySingleFolderDataReader::verifyDateData(*data)) {
        qCDebug(lcStillRead) << key << "at" << field.offset << "is not a date; left out";
        return;
    }
    // In key order, each at the end of the record without a search.
    QVariantMap record;
    record.insert(record.cend(), QStringLiteral("dateData"), *data);
    record.insert(record.cend(), QStringLiteral("dateOffset"), quint32(field.offset));
    record.insert(record.cend(), QStringLiteral("fieldCount"), qint64(field.count));
    record.insert(record.cend(), QStringLiteral("fieldType"), qint64(field.type));
    result.insert(QLatin1String(key), record);
}

void StillWalk::addOffsetTime(QVariantMap& result, const char* key, const Field& field) const {
    const auto data = recordableBytes(m_file, field.offset, kOffsetTimeLength);
    if (!data || !MySingleFolderDataReader::verifyOffsetData(*data)) {
        return;
    }
    QVariantMap record;
    record.insert(record.cend(), QStringLiteral("fieldCount"), qint64(field.count));
    record.insert(record.cend(), QStringLiteral("fieldType"), qint64(field.type));
    record.insert(record.cend(), QStringLiteral("offsetData"), *data);
    record.insert(record.cend(), QStringLiteral("offsetOffset"), quint32(field.offset));
    result.insert(QLatin1String(key), record);
}

void StillWalk::addGpsLocation(QVariantMap& result) const {
    // Each part's keys ("<name>_Data", "<name>_Offset") made once.
    struct Part {
        GpsSlot slot;
        uint64_t length;
        QString dataKey;
        QString offsetKey;
    };
    const auto read = [this](const Part& part) {
        return recordableBytes(m_file, m_gps[part.slot].offset, part.length);
    };
    const auto add = [](QVariantMap& into, const Part& part, const Bytes& data, uint64_t offset) {
        into.insert(part.dataKey, data);
        into.insert(part.offsetKey, quint32(offset));
    };
    static const Part position[] = {
        {kLatitudeRef, kGpsRefLength, QStringLiteral("latitudeRef_Data"), QStringLiteral("latitudeRef_Offset")},
        {kLatitude, kGpsCoordinateLength, QStringLiteral("latitude_Data"), QStringLiteral("latitude_Offset")},
        {kLongitudeRef, kGpsRefLength, QStringLiteral("longitudeRef_Data"), QStringLiteral("longitudeRef_Offset")},
        {kLongitude, kGpsCoordinateLength, QStringLiteral("longitude_Data"), QStringLiteral("longitude_Offset")}};
    static const Part altitude[] = {
        {kAltitudeRef, kGpsAltitudeRefLength, QStringLiteral("altitudeRef_Data"), QStringLiteral("altitudeRef_Offset")},
        {kAltitude, kGpsRationalLength, QStringLiteral("altitude_Data"), QStringLiteral("altitude_Offset")}};
    static const std::array<Part, 1> error{
        {{kHPositioningError, kGpsRationalLength, QStringLiteral("hPositioningError_Data"),
          QStringLiteral("hPositioningError_Offset")}}};

    QVariantMap location{{QStringLiteral("needsConv"), m_gpsHeader.order == ByteOrder::Big}};
    // The parts of a group are stored only when all of them read.
    const auto addGroup = [&](const auto& parts) {
        std::vector<Bytes> data;
        for (const Part& part : parts) {
            auto bytes = read(part);
            if (!bytes) {
                return;
            }
            data.push_back(*bytes);
        }
        for (size_t i = 0; i < std::size(parts); ++i) {
            add(location, parts[i], data[i], m_gps[parts[i].slot].offset);
        }
    };
    addGroup(position);
    addGroup(altitude);
    addGroup(error);
    result.insert(QStringLiteral("GPSLocation"), location);
}

QVariantMap StillWalk::values() const {
    const bool anyDate = m_dateTime.found() || m_exif[kDateTimeOriginal].found() || m_exif[kDateTimeDigitized].found();
    const bool gpsTime = m_gps[kGpsTimeStamp].found() && m_gps[kGpsDateStamp].found();
    const bool location = m_gps[kLatitudeRef].found() && m_gps[kLatitude].found() && m_gps[kLongitudeRef].found() &&
                          m_gps[kLongitude].found();
    if (!anyDate && !gpsTime && !location) {
        return {};
    }
    QVariantMap result;
    addDate(result, "TIFFDateTime", m_dateTime);
    for (size_t slot = 0; slot < kExifRules.size(); ++slot) {
        if (kExifRules[slot].isDate) {
            addDate(result, kExifRules[slot].key, m_exif[slot]);
        } else {
            addOffsetTime(result, kExifRules[slot].key, m_exif[slot]);
        }
    }
    const bool needsConv = m_gpsHeader.order == ByteOrder::Big;
    if (const auto data = recordableBytes(m_file, m_gps[kGpsTimeStamp].offset, kGpsTimeStampLength)) {
        result.insert(QStringLiteral("GPSTimeStamp"),
                      QVariantMap{{QStringLiteral("dateData"), *data},
                                  {QStringLiteral("dateOffset"), quint32(m_gps[kGpsTimeStamp].offset)},
                                  {QStringLiteral("needsConv"), needsConv}});
    }
    if (const auto data = recordableBytes(m_file, m_gps[kGpsDateStamp].offset, kGpsDateStampLength);
        data && MySingleFolderDataReader::verifyGpsDateStampData(*data)) {
        result.insert(QStringLiteral("GPSDateStamp"),
                      QVariantMap{{QStringLiteral("dateData"), *data},
                                  {QStringLiteral("dateOffset"), quint32(m_gps[kGpsDateStamp].offset)}});
    }
    if (location) {
        addGpsLocation(result);
    }
    return result;
}

// ---- RAW previews ---------------------------------------------------------------------------------------

void addMakeAndModel(const PositionedReader& file, const MySingleFolderDataReader::TiffHeaderInfo& header,
                     QVariantMap& result) {
    const ByteOrder order = header.isIntel ? ByteOrder::Little : ByteOrder::Big;
    const auto ifd0 = file.u32At(uint64_t(header.offset) + 4, order);
    if (!ifd0 || *ifd0 == 0) {
        return;
    }
    std::optional<uint32_t> make;
    std::optional<uint32_t> model;
    for (const IfdEntry& entry : ifdEntries(file, uint64_t(header.offset) + *ifd0, order)) {
        if (entry.tag == kTagMake) {
            make = entry.value;
        } else if (entry.tag == kTagModel) {
            model = entry.value;
        }
        if (make && model) {
            if (const auto text = stringAtOffset(file, uint64_t(header.offset) + *make)) {
                result.insert(QStringLiteral("make"), *text);
            }
            if (const auto text = stringAtOffset(file, uint64_t(header.offset) + *model)) {
                result.insert(QStringLiteral("model"), *text);
            }
            return;
        }
    }
}

// The first position from `from` below `limit` where a start (FF D8) or end (FF D9) of image marker begins; `limit`
// when there is none. The bytes up to `limit` + 1 must be readable. Sixteen positions are tested at once where the
// processor can.
size_t nextImageMarker(const uint8_t* bytes, size_t from, size_t limit) {
    size_t i = from;
#if defined(__SSE2__)
    const __m128i ff = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i lowBitOff = _mm_set1_epi8(static_cast<char>(0xFE));
    const __m128i d8 = _mm_set1_epi8(static_cast<char>(0xD8));
    for (; i + 16 <= limit; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 1));
        const __m128i marker =
            _mm_and_si128(_mm_cmpeq_epi8(here, ff), _mm_cmpeq_epi8(_mm_and_si128(next, lowBitOff), d8));
        if (const int mask = _mm_movemask_epi8(marker); mask != 0) {
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; i < limit; ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] & 0xFE) == 0xD8) {
            return i;
        }
    }
    return limit;
}

// Scans the file for embedded JPEGs (SOI ... EOI, nested up to kMaxPreviewDepth) and keeps the largest of those
// met before one larger than kLargeEnoughPreviewEdge on both edges.
void addLargestPreview(const PositionedReader& file, QVariantMap& result) {
    chunk_scan::ChunkSource chunks(file, kChunkLength, kShortestHeadPart);
    uint64_t position = 0;
    int depth = 0;
    bool hasStart = false;
    uint64_t start = 0;   // the outermost start of image, when hasStart
    QSize best(0, 0);
    for (;;) {
        const auto [chunk, length, isLast, fromHead] = chunks.at(position);
        // Markers begin at i with i + 4 <= length; the search jumps from one start or end of image marker to the next
        // (no other 0xFF byte changes anything here).
        for (size_t i = 0; i + 4 <= length; ++i) {
            i = nextImageMarker(chunk, i, length - 3);
            if (i + 4 > length) {
                break;
            }
            const uint64_t at = position + i;
            if (chunk[i + 1] == 0xD8 && chunk[i + 2] == 0xFF) {
                if (!hasStart) {
                    start = at;
                    hasStart = true;
                }
                if (depth == kMaxPreviewDepth) {
                    return;
                }
                ++depth;
            } else if (chunk[i + 1] == 0xD9 && depth > 1) {
                --depth;
            } else if (chunk[i + 1] == 0xD9 && depth == 1) {
                const uint64_t soi = start;
                const uint64_t eoi = at + 2;
                depth = 0;
                hasStart = false;
                // Offsets are recorded as 32-bit numbers, and offset 0 means "none".
                if (soi == 0 || eoi >= kNotFound) {
                    return;
                }
                const auto size = jpegFramePixelSize(file, soi, eoi);
                if (!size) {
                    return;
                }
                if (size->width() > best.width() && size->height() > best.height()) {
                    const auto data = file.bytesAt(soi, eoi - soi);
                    if (!data) {
                        return;
                    }
                    best = *size;
                    result.insert(QStringLiteral("jpgData"), *data);
                    result.insert(QStringLiteral("jpgSize"), best);
                    result.insert(QStringLiteral("soiOffset"), quint32(soi));
                    result.insert(QStringLiteral("eoiOffset"), quint32(eoi));
                    if (best.width() > kLargeEnoughPreviewEdge && best.height() > kLargeEnoughPreviewEdge) {
                        return;
                    }
                }
            }
        }
        if (isLast) {
            return;
        }
        // The next chunk overlaps this one by 3 bytes, so a marker across the boundary is still seen.
        position += length - 3;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}   // namespace

std::optional<QVariantMap> MySingleFolderDataReader::savereadDatesAtPath(const QString& path, FileFormat format,
                                                                         uint32_t startOffset) {
    const auto file = PositionedReader::open(path);
    if (!file) {
        return std::nullopt;
    }
    const bool isCr3 = QFileInfo(path).suffix().compare(QLatin1String("cr3"), Qt::CaseInsensitive) == 0;
    return savereadDates(*file, format, startOffset, isCr3);
}

QVariantMap MySingleFolderDataReader::savereadDates(const PositionedReader& file, FileFormat format,
                                                    uint32_t startOffset, bool isCr3) {
    const QString question =
        QStringLiteral("dates %1 %2 %3").arg(fileFormat::number(format)).arg(startOffset).arg(int(isCr3));
    if (const auto kept = platform::SharedFileOpen::answerFor(file, question)) {
        return kept->toMap();
    }
    QVariantMap answer = walkDates(file, format, startOffset, isCr3);
    platform::SharedFileOpen::keepAnswer(file, question, answer);
    return answer;
}

QVariantMap MySingleFolderDataReader::walkDates(const PositionedReader& file, FileFormat format, uint32_t startOffset,
                                                bool isCr3) {
    std::vector<Header> headers;
    bool search = true;
    bool fromCr3Boxes = false;
    std::optional<uint32_t> cr3XmpOffset;
    uint32_t jpgXmpOffset = 0;

    // A container offset is a header only when the TIFF signature lies there.
    const auto takeIfSignature = [&](uint64_t offset) {
        if (offset < kNotFound) {
            if (const auto order = signatureOrderAt(file, offset)) {
                headers.push_back({offset, *order});
                search = false;
            }
        }
    };
    const auto number = [](const QVariantMap& map, const char* key) -> std::optional<uint64_t> {
        const auto it = map.constFind(QLatin1String(key));
        bool ok = false;
        const uint64_t value = it == map.cend() ? 0 : it->toULongLong(&ok);
        return ok ? std::optional<uint64_t>(value) : std::nullopt;
    };

    switch (format) {
    case FileFormat::kJpeg: {   // the APP1 segment walk; a JPEG without EXIF segment is not searched
        const JPGOffsets jpg = savereadJPGHeader(file);
        jpgXmpOffset = jpg.xmpOffset;
        if (jpg.tiffHeaderOffset != 0) {
            headers.push_back({jpg.tiffHeaderOffset, jpg.isIntel ? ByteOrder::Little : ByteOrder::Big});
        }
        search = false;
        break;
    }
    case FileFormat::kHeif:
    case FileFormat::kAvif: {
        const auto bmff = preparedBMFFOffsets(file);
        takeIfSignature(bmff ? number(*bmff, "exif").value_or(0) : 0);
        break;
    }
    case FileFormat::kRaw:   // a CR3 file keeps its TIFF structures in the CMT boxes
        if (isCr3) {
            if (const auto cr3 = preparedCF3Offsets(file)) {
                const ByteOrder order =
                    cr3->value(QStringLiteral("isHeaderIntel"), true).toBool() ? ByteOrder::Little : ByteOrder::Big;
                for (const char* key : {"CMT1Offset", "CMT2Offset"}) {
                    if (const auto offset = number(*cr3, key); offset && *offset < kNotFound) {
                        headers.push_back({*offset, order});
                    }
                }
                if (const auto xmp = number(*cr3, "xmpOffset"); xmp && *xmp < kNotFound) {
                    cr3XmpOffset = static_cast<uint32_t>(*xmp);
                }
                fromCr3Boxes = !headers.empty();
                search = !fromCr3Boxes;
            }
        }
        break;
    case FileFormat::kPng:
        takeIfSignature(exifStartOffsetFromPNG(file));
        break;
    default:
        break;
    }
    if (search) {
        if (const auto header = searchHeader(file, startOffset)) {
            headers.push_back(*header);
        }
    }

    StillWalk walk(file);
    for (const Header& header : headers) {
        walk.walkIfd0(header);
    }
    walk.walkExifIfd();
    walk.walkGpsIfd();
    walk.walkRestOfIfd0();
    walk.takeDateTimeFromEmbeddedJpeg();

    QVariantMap result = walk.values();
    if (!headers.empty()) {
        // A CR3 file has no single TIFF header to name; its XMP packet is found through the boxes instead.
        if (!fromCr3Boxes) {
            result.insert(QStringLiteral("tiffHeaderStartOffset"), quint32(headers.back().offset));
        } else if (cr3XmpOffset) {
            result.insert(QStringLiteral("cr3XmpOffset"), quint32(*cr3XmpOffset));
        }
        result.insert(QStringLiteral("isHeaderIntel"), headers.back().order == ByteOrder::Little);
    }
    if (jpgXmpOffset != 0) {
        result.insert(QStringLiteral("jpgXMPOffset"), quint32(jpgXmpOffset));
    }
    return result;
}

std::optional<QVariantMap> MySingleFolderDataReader::savereadInternalJPGs(const QString& path,
                                                                          std::optional<TiffHeaderInfo> tiffHeader) {
    const auto file = PositionedReader::open(path);
    if (!file) {
        return std::nullopt;
    }
    QVariantMap result = savereadInternalJPGs(*file, tiffHeader);
    if (result.isEmpty()) {
        return std::nullopt;
    }
    return result;
}

QVariantMap MySingleFolderDataReader::savereadInternalJPGs(const PositionedReader& file,
                                                           std::optional<TiffHeaderInfo> tiffHeader) {
    const QString question =
        tiffHeader ? QStringLiteral("previews %1 %2").arg(tiffHeader->offset).arg(int(tiffHeader->isIntel))
                   : QStringLiteral("previews");
    if (const auto kept = platform::SharedFileOpen::answerFor(file, question)) {
        return kept->toMap();
    }
    QVariantMap answer = walkInternalJPGs(file, tiffHeader);
    platform::SharedFileOpen::keepAnswer(file, question, answer);
    return answer;
}

QVariantMap MySingleFolderDataReader::walkInternalJPGs(const PositionedReader& file,
                                                       std::optional<TiffHeaderInfo> tiffHeader) {
    QVariantMap result;
    if (tiffHeader) {
        addMakeAndModel(file, *tiffHeader, result);
    }
    addLargestPreview(file, result);
    return result;
}

bool MySingleFolderDataReader::verifyDateData(ByteView data) {
    if (data.size() < 19) {
        return false;
    }
    for (qsizetype colon : {4, 7, 13, 16}) {
        if (data[colon] != ':') {
            return false;
        }
    }
    // The last byte is the terminator (or whatever follows a bare 19-byte stamp).
    for (qsizetype i = 0; i + 1 < data.size(); ++i) {
        const char c = data[i];
        if (!isDigit(c) && c != ':' && c != ' ') {
            return false;
        }
    }
    return true;
}

bool MySingleFolderDataReader::verifyOffsetData(ByteView data) {
    if (data.size() != 7 || (data[0] != '+' && data[0] != '-') || data[3] != ':') {
        return false;
    }
    for (qsizetype i = 0; i < 6; ++i) {
        const char c = data[i];
        if (!isDigit(c) && c != '+' && c != '-' && c != ':') {
            return false;
        }
    }
    return true;
}

bool MySingleFolderDataReader::verifyGpsDateStampData(ByteView data) {
    if (data.size() != 11 || data[4] != ':' || data[7] != ':' || data[10] != '\0') {
        return false;
    }
    for (qsizetype i = 0; i < 10; ++i) {
        if (!isDigit(data[i]) && data[i] != ':') {
            return false;
        }
    }
    return true;
}

MySingleFolderDataReader::Bytes MySingleFolderDataReader::firstStringSubDataFrom(ByteView data) {
    const qsizetype zero = data.indexOf('\0');
    if (data.isEmpty() || zero < 0) {
        return {};
    }
    // A text that is empty but present is an empty, non-null byte array.
    return zero == 0 ? Bytes("") : data.first(zero).toByteArray();
}
