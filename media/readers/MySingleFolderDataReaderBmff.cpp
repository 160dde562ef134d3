// QuickTime and ISO base media files: the movie header and metadata of QuickTime and MPEG-4 movies, and
// where the EXIF and XMP structures of CR3, HEIC and AVIF stills lie.

#include "media/readers/MySingleFolderDataReader.h"

#include "media/item/DateSource.h"
#include "media/readers/BoxWalk.h"

#include "platform/CheckedMath.h"

#include <QtCore/QByteArrayView>

#include <array>
#include <map>
#include <string_view>
#include <vector>

namespace {

using box_walk::Box;
using box_walk::boxAt;
using box_walk::forEachBox;
using box_walk::fourcc;
using box_walk::Range;
using platform::Bytes;
using platform::ByteView;
using platform::checkedAdd;
using platform::fitsIn;
using platform::PositionedReader;

// The QuickTime location atom and item type: the byte 0xA9 followed by "xyz".
constexpr uint32_t kLocationType = 0xA978797Au;

// The CR3 metadata container and the XMP box, both published identifiers of these formats.
constexpr std::array<uint8_t, 16> kCr3MetadataUuid = {0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                                                      0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};
constexpr std::array<uint8_t, 16> kXmpUuid = {0xbe, 0x7a, 0xcf, 0xcb, 0x97, 0xa9, 0x42, 0xe8,
                                              0x9c, 0x71, 0x99, 0x94, 0x91, 0xe3, 0xaf, 0xac};
constexpr std::string_view kXmpContentType = "application/rdf+xml";

// ---- Limits: each bounds the work or memory a crafted file can cause. The walks follow fixed paths
// (moov/udta/meta/ilst/item/data at the deepest), so they never recurse and need no depth cap.
// Movies have a handful of top-level boxes (fragmented ones put moov before their fragments).
constexpr uint32_t kMaxMovieTopLevelBoxes = 100'000;
// moov, udta, meta and ilst of real movies hold tens of children.
constexpr uint32_t kMaxMovieChildBoxes = 10'000;
// Phones write about a dozen metadata keys and values.
constexpr uint32_t kMaxMetadataKeys = 4096;
// Key names are tens of characters; a longer one cannot be a key the walk takes and is not read.
constexpr uint64_t kMaxMetadataKeyLength = 256;
// The values taken (a date stamp of at most 25 characters, an ISO 6709 text, an accuracy) are tens of
// bytes; a longer value is never read into memory.
constexpr uint64_t kMaxMetadataValueLength = 4096;
// Stills place meta (HEIC, AVIF) or moov and the XMP box (CR3) among their first few boxes.
constexpr uint32_t kMaxStillTopLevelBoxes = 50;
// The CR3 moov box and its metadata container hold about ten children each.
constexpr uint32_t kMaxCr3Children = 20;
// The meta box of a HEIC or AVIF holds about ten boxes.
constexpr uint32_t kMaxMetaChildBoxes = 1000;
// A tiled HEIC has a few hundred items; version 0 and 1 boxes cannot number more than 65535.
constexpr uint32_t kMaxItems = 65'536;
// An item info entry holds an id, a type, a name and a content type: a few dozen bytes. Only its first
// kMaxItemInfoEntryRead bytes are read.
constexpr uint64_t kMaxItemInfoEntryRead = 1024;
// The meta box of a still holds item descriptions and properties: a few KiB, tens of KiB for a tiled
// image. Up to this length it is read into memory whole for the item walk.
constexpr uint64_t kMaxMetaBoxRead = 1024 * 1024;

// The date sources that the movie header and metadata suggest, recorded under "movieType" by their numbers.
constexpr qint64 kMovieTypeCreation = dateSource::number(DateSource::MovieHeaderCreation);
constexpr qint64 kMovieTypeModificationOnly = dateSource::number(DateSource::MovieHeaderModification);
constexpr qint64 kMovieTypeZeroTimes = dateSource::number(DateSource::EmptyMovieHeaderFileDate);

QString key(const char* name) { return QString::fromLatin1(name); }
QVariant offset64(uint64_t offset) { return QVariant::fromValue<quint64>(offset); }
QVariant offset32(uint64_t offset) { return QVariant::fromValue<quint32>(static_cast<quint32>(offset)); }
// Still offsets are 32-bit: a structure beyond 4 GiB - 1 is never recorded.
bool fitsStillOffset(uint64_t offset) { return offset <= UINT32_MAX; }

// Big-endian fields read in order inside a range. A read that does not lie wholly in the range (or in the
// source) answers 0 and makes failed() true from then on, so a record is read straight through and checked
// once at its end.
class BoxCursor {
public:
    BoxCursor(const PositionedReader& file, Range range) : m_file(file), m_position(range.begin), m_end(range.end) {}

    uint8_t u8() { return static_cast<uint8_t>(number(1)); }
    uint16_t u16() { return static_cast<uint16_t>(number(2)); }
    uint32_t u32() { return static_cast<uint32_t>(number(4)); }
    // An unsigned number of 0 to 8 bytes (iloc's field sizes); a field of 0 bytes reads as 0.
    uint64_t number(unsigned length) {
        uint64_t at = 0;
        uint8_t bytes[8];
        if (length > sizeof bytes || !take(length, &at) || m_file.readAt(at, bytes, length) != length) {
            m_failed = true;
            return 0;
        }
        uint64_t value = 0;
        for (unsigned i = 0; i < length; ++i) {
            value = value << 8 | bytes[i];
        }
        return value;
    }
    void skip(uint64_t length) {
        uint64_t at = 0;
        take(length, &at);
    }
    // The bytes up to the next zero byte (consumed too) or to the end of the range; for small in-memory records.
    Bytes zeroTerminated() {
        Bytes text;
        while (!m_failed && m_position < m_end) {
            const uint8_t byte = u8();
            if (byte == 0) {
                break;
            }
            text.append(static_cast<char>(byte));
        }
        return text;
    }

    [[nodiscard]] uint64_t position() const { return m_position; }
    [[nodiscard]] Range rest() const { return {m_position, m_end}; }
    [[nodiscard]] bool failed() const { return m_failed; }

private:
    bool take(uint64_t length, uint64_t* at) {
        if (m_failed || m_position > m_end || length > m_end - m_position) {
            m_failed = true;
            return false;
        }
        *at = m_position;
        m_position += length;
        return true;
    }

    const PositionedReader& m_file;
    uint64_t m_position = 0;
    uint64_t m_end = 0;
    bool m_failed = false;
};

// Bytes of a field that the file places and sizes.
struct Span {
    uint64_t offset = 0;
    uint64_t length = 0;
};

std::optional<Bytes> boundedBytes(const PositionedReader& file, Span span, uint64_t maxLength) {
    if (span.length > maxLength) {
        return std::nullopt;
    }
    return file.bytesAt(span.offset, span.length);
}

// ---- Value checks ------------------------------------------------------------------------------------------

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }

// "yyyy-MM-ddTHH:mm:ssZ", "...ss+hhmm" or "...ss+hh:mm" (20, 24 or 25 characters).
bool isValidQtCreationDateData(ByteView data) {
    const qsizetype n = data.size();
    if (n != 20 && n != 24 && n != 25) {
        return false;
    }
    if (data[4] != '-' || data[7] != '-' || data[10] != 'T' || data[13] != ':' || data[16] != ':') {
        return false;
    }
    if ((n == 20 && data[19] != 'Z') || (n == 25 && data[22] != ':')) {
        return false;
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const char c = data[i];
        if (!isDigit(c) && !isSign(c) && c != ':' && c != 'T') {
            return false;
        }
    }
    return true;
}

// ISO 6709 "+lat+lon/" with an optional altitude: 2 or 3 signs and no more full stops than signs.
bool isValidQtLocationData(ByteView data) {
    const qsizetype n = data.size();
    if (n < 3 || !isSign(data[0]) || !(data[n - 1] == '/' || isDigit(data[n - 1]))) {
        return false;
    }
    int signs = 1;
    int stops = 0;
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const char c = data[i];
        if (isSign(c)) {
            ++signs;
        } else if (c == '.') {
            ++stops;
        } else if (!isDigit(c)) {
            return false;
        }
    }
    return (signs == 2 || signs == 3) && stops <= signs;
}

// ---- Movie walk ---------------------------------------------------------------------------------------------

// One mvhd time as the in-place writer can use it: 4 big-endian bytes at an absolute offset.
struct MvhdTime {
    uint64_t seconds = 0;
    uint64_t offset = 0;
    Bytes data;
};

// The time field of `width` bytes at `at`. A version 1 (8-byte) time is recorded as its low 4 bytes, which
// hold the whole value while the high 4 bytes are zero (every date the 4-byte writer can produce): saving
// then writes a complete, correct 64-bit value. A time that needs the high bytes is never recorded.
std::optional<MvhdTime> mvhdTime(const PositionedReader& file, uint64_t at, unsigned width, uint64_t seconds) {
    if (seconds > UINT32_MAX) {
        return std::nullopt;
    }
    MvhdTime time;
    time.seconds = seconds;
    time.offset = at + width - 4;
    const auto data = file.bytesAt(time.offset, 4);
    if (!data) {
        return std::nullopt;
    }
    time.data = *data;
    return time;
}

// The header result R: creation and modification times, their offsets and the date source type they
// suggest; none when the box is short or of an unknown version, or no time could be recorded.
std::optional<QVariantMap> movieHeaderData(const PositionedReader& file, const Box& box) {
    BoxCursor in(file, box.content());
    const uint8_t version = in.u8();
    in.skip(3);
    const unsigned width = version == 1 ? 8 : 4;
    const uint64_t creationAt = in.position();
    const uint64_t creation = in.number(width);
    const uint64_t modificationAt = in.position();
    const uint64_t modification = in.number(width);
    if (in.failed() || version > 1) {
        return std::nullopt;
    }
    const auto created = mvhdTime(file, creationAt, width, creation);
    const auto modified = mvhdTime(file, modificationAt, width, modification);

    QVariantMap header;
    auto add = [&header](const char* dataKey, const char* offsetKey, const MvhdTime& time) {
        header.insert(key(dataKey), time.data);
        header.insert(key(offsetKey), offset64(time.offset));
    };
    const bool hasCreation = created && created->seconds != 0;
    const bool hasModification = modified && modified->seconds != 0;
    if (hasCreation || hasModification) {
        if (hasCreation) {
            add("creaDateData", "creaDateDataOffset", *created);
        }
        if (hasModification) {
            add("modDateData", "modDateDataOffset", *modified);
        }
        header.insert(key("movieType"),
                      QVariant::fromValue<qint64>(hasCreation ? kMovieTypeCreation : kMovieTypeModificationOnly));
    } else if (created && modified) {
        add("creaDateData", "creaDateDataOffset", *created);
        add("modDateData", "modDateDataOffset", *modified);
        header.insert(key("movieType"), QVariant::fromValue<qint64>(kMovieTypeZeroTimes));
    } else {
        return std::nullopt;
    }
    if (version == 1) {
        // Tells readers of the result that the recorded 4 bytes are the low half of 8-byte times.
        header.insert(key("mvhdVersion"), QVariant::fromValue<qint64>(1));
    }
    return header;
}

// The children of a meta box. An ISO meta is a full box (4 zero bytes of version and flags before its
// children), a QuickTime one is not; either may be found in either place, so zero bytes there are skipped.
Range metaChildren(const PositionedReader& file, const Box& meta) {
    Range children = meta.content();
    if (fitsIn(children.begin, 4, children.end) && file.u32At(children.begin, platform::ByteOrder::Big) == 0u) {
        children.begin += 4;
    }
    return children;
}

// The value of an item's first data atom: its bytes after the type indicator and the locale.
std::optional<Span> firstDataValue(const PositionedReader& file, const Box& item) {
    std::optional<Span> value;
    forEachBox(file, item.content(), kMaxMovieChildBoxes, [&](const Box& atom) {
        if (atom.type != fourcc("data")) {
            return true;
        }
        if (fitsIn(atom.contentBegin(), 8, atom.end)) {
            value = Span{atom.contentBegin() + 8, atom.end - atom.contentBegin() - 8};
        }
        return false;
    });
    return value;
}

// keys: the key names in order (the text up to a zero byte); an over-long name is kept as a placeholder
// so that the indices of the later keys stay right.
std::vector<Bytes> metadataKeys(const PositionedReader& file, const Box& keys) {
    BoxCursor in(file, keys.content());
    in.skip(8);   // version, flags and the entry count
    std::vector<Bytes> names;
    while (!in.failed() && in.position() < keys.end && names.size() < kMaxMetadataKeys) {
        const uint64_t entryAt = in.position();
        const uint32_t entrySize = in.u32();
        if (in.failed() || entrySize < 8 || !fitsIn(entryAt, entrySize, keys.end)) {
            break;
        }
        const Span name{entryAt + 8, entrySize - 8u};
        const auto text = boundedBytes(file, name, kMaxMetadataKeyLength);
        if (text) {
            const qsizetype zero = text->indexOf('\0');
            names.push_back(zero < 0 ? *text : text->left(zero));
        } else if (name.length > kMaxMetadataKeyLength) {
            names.push_back(Bytes());
        } else {
            break;
        }
        in.skip(entrySize - 4u);
    }
    return names;
}

// ilst: the value of every item by the 1-based key index that its type holds.
std::map<uint32_t, Span> metadataValues(const PositionedReader& file, const Box& ilst) {
    std::map<uint32_t, Span> values;
    forEachBox(file, ilst.content(), kMaxMetadataKeys, [&](const Box& item) {
        if (const auto value = firstDataValue(file, item)) {
            values[item.type] = *value;
        }
        return true;
    });
    return values;
}

std::optional<Box> firstChild(const PositionedReader& file, Range range, uint32_t type) {
    std::optional<Box> found;
    forEachBox(file, range, kMaxMovieChildBoxes, [&](const Box& child) {
        if (child.type == type) {
            found = child;
        }
        return !found;
    });
    return found;
}

void insertRecord(QVariantMap& result, const QString& dataKey, const QString& offsetKey, const Bytes& data,
                  uint64_t offset) {
    result.insert(dataKey, data);
    result.insert(offsetKey, offset64(offset));
}

// The metadata M of a QuickTime meta box: the creation date, the location and its accuracy, taken only
// when every key has a value.
void addMovieMetadata(const PositionedReader& file, const Box& meta, QVariantMap& metadata) {
    std::optional<Box> keysBox;
    std::optional<Box> ilstBox;
    forEachBox(file, metaChildren(file, meta), kMaxMovieChildBoxes, [&](const Box& child) {
        if (child.type == fourcc("keys") && !keysBox) {
            keysBox = child;
        } else if (child.type == fourcc("ilst") && !ilstBox) {
            ilstBox = child;
        }
        return !(keysBox && ilstBox);
    });
    if (!keysBox || !ilstBox) {
        return;
    }
    const std::vector<Bytes> keys = metadataKeys(file, *keysBox);
    const std::map<uint32_t, Span> values = metadataValues(file, *ilstBox);
    if (keys.empty() || values.size() != keys.size()) {
        return;
    }
    struct MetadataRule {
        const char* name;
        const char* dataKey;
        const char* offsetKey;
        bool (*isValid)(ByteView);   // null: taken without a check
    };
    static constexpr MetadataRule kRules[] = {
        // key name, result data key, result offset key, value check
        {"com.apple.quicktime.creationdate", "QtCreationdateData", "QtCreationdateOffset", isValidQtCreationDateData},
        {"com.apple.quicktime.location.ISO6709", "locationISO6709Data", "locationISO6709Offset", isValidQtLocationData},
        {"com.apple.quicktime.location.accuracy.horizontal", "locationHAccuracyData", "locationHAccuracyOffset",
         nullptr},
    };
    for (size_t index = 1; index <= keys.size(); ++index) {
        const auto value = values.find(static_cast<uint32_t>(index));
        if (value == values.end()) {
            continue;
        }
        for (const MetadataRule& rule : kRules) {
            if (keys[index - 1] != rule.name) {
                continue;
            }
            const auto data = boundedBytes(file, value->second, kMaxMetadataValueLength);
            if (data && (rule.isValid == nullptr || rule.isValid(*data))) {
                insertRecord(metadata, key(rule.dataKey), key(rule.offsetKey), *data, value->second.offset);
            }
        }
    }
}

// A location text of source 2 (udta/xyz) or 3 (udta/meta/ilst/xyz), kept when it passes the check.
void addLocation(const PositionedReader& file, Span value, int source, QVariantMap& metadata) {
    const auto data = boundedBytes(file, value, kMaxMetadataValueLength);
    if (data && isValidQtLocationData(*data)) {
        insertRecord(metadata, QStringLiteral("locationISO6709Data_%1").arg(source),
                     QStringLiteral("locationISO6709Offset_%1").arg(source), *data, value.offset);
    }
}

// udta: the location atom (a 2-byte text length and a 2-byte language before the text) and the location
// item of the user-data metadata.
void addUserDataLocations(const PositionedReader& file, const Box& udta, QVariantMap& metadata) {
    bool sawLocation = false;
    bool sawMeta = false;
    forEachBox(file, udta.content(), kMaxMovieChildBoxes, [&](const Box& child) {
        if (child.type == kLocationType && !sawLocation) {
            sawLocation = true;
            if (fitsIn(child.contentBegin(), 4, child.end)) {
                addLocation(file, Span{child.contentBegin() + 4, child.end - child.contentBegin() - 4}, 2, metadata);
            }
        } else if (child.type == fourcc("meta") && !sawMeta) {
            sawMeta = true;
            const auto ilst = firstChild(file, metaChildren(file, child), fourcc("ilst"));
            const auto item = ilst ? firstChild(file, ilst->content(), kLocationType) : std::nullopt;
            const auto value = item ? firstDataValue(file, *item) : std::nullopt;
            if (value) {
                addLocation(file, *value, 3, metadata);
            }
        }
        return !(sawLocation && sawMeta);
    });
}

struct MovieWalk {
    std::optional<QVariantMap> header;   // R: from mvhd
    QVariantMap metadata;   // M: from meta and udta
};

struct MoovChildRule {
    uint32_t type;
    void (*read)(const PositionedReader&, const Box&, MovieWalk&);
};
void readMovieHeader(const PositionedReader& file, const Box& box, MovieWalk& walk) {
    walk.header = movieHeaderData(file, box);
}
void readMovieMetadata(const PositionedReader& file, const Box& box, MovieWalk& walk) {
    addMovieMetadata(file, box, walk.metadata);
}
void readUserData(const PositionedReader& file, const Box& box, MovieWalk& walk) {
    addUserDataLocations(file, box, walk.metadata);
}
constexpr MoovChildRule kMoovChildren[] = {
    // type          reader of its first occurrence
    {fourcc("mvhd"), readMovieHeader},
    {fourcc("meta"), readMovieMetadata},
    {fourcc("udta"), readUserData},
};

// The movie result from the header result R and the metadata M.
std::optional<QVariantMap> combinedMovieResult(const std::optional<QVariantMap>& header, QVariantMap metadata) {
    const QString creationKey = key("QtCreationdateData");
    const QString typeKey = key("movieType");
    if (header) {
        // Zero header times give way to the metadata's creation date; otherwise R's entries (its movieType
        // among them) are added to M.
        if (header->value(typeKey).toLongLong() == kMovieTypeZeroTimes && metadata.contains(creationKey)) {
            metadata.insert(typeKey, QVariant::fromValue<qint64>(kMovieTypeCreation));
            return metadata;
        }
        metadata.insert(*header);
        return metadata;
    }
    if (metadata.contains(creationKey)) {
        metadata.insert(typeKey, QVariant::fromValue<qint64>(kMovieTypeCreation));
        return metadata;
    }
    return std::nullopt;
}

// ---- CR3 and HEIC/AVIF ----------------------------------------------------------------------------------------

bool isUuidBox(const PositionedReader& file, const Box& box, const std::array<uint8_t, 16>& uuid) {
    return box.type == fourcc("uuid") && fitsIn(box.contentBegin(), uuid.size(), box.end) &&
           file.matchesAt(box.contentBegin(),
                          ByteView(reinterpret_cast<const char*>(uuid.data()), static_cast<qsizetype>(uuid.size())));
}

// CMT1 (IFD0) and CMT2 (Exif IFD) of the CR3 metadata container in moov: the TIFF header at each box's content.
// The first one found decides the byte order.
void addCr3TiffHeaders(const PositionedReader& file, const Box& moov, QVariantMap& result, bool& isIntel) {
    const QString cmt1Key = key("CMT1Offset");
    const QString cmt2Key = key("CMT2Offset");
    forEachBox(file, moov.content(), kMaxCr3Children, [&](const Box& child) {
        if (!isUuidBox(file, child, kCr3MetadataUuid)) {
            return true;
        }
        bool orderDecided = false;
        forEachBox(file, Range{child.contentBegin() + 16, child.end}, kMaxCr3Children, [&](const Box& cmt) {
            const QString* offsetKey = cmt.type == fourcc("CMT1")   ? &cmt1Key
                                       : cmt.type == fourcc("CMT2") ? &cmt2Key
                                                                    : nullptr;
            if (offsetKey && !result.contains(*offsetKey) && fitsStillOffset(cmt.contentBegin())) {
                result.insert(*offsetKey, offset32(cmt.contentBegin()));
                if (!orderDecided) {
                    orderDecided = true;
                    isIntel = !(fitsIn(cmt.contentBegin(), 2, cmt.end) && file.matchesAt(cmt.contentBegin(), "MM"));
                }
            }
            return !(result.contains(cmt1Key) && result.contains(cmt2Key));
        });
        return false;   // the walk of moov ends at the metadata container
    });
}

struct MetadataItems {
    std::optional<uint32_t> exif;
    std::optional<uint32_t> xmp;
};

// One infe box: the first Exif item and the first MIME item of type application/rdf+xml. Versions 0 and 1
// have no item type: their entries are MIME items.
void readItemInfoEntry(const PositionedReader& file, const Box& entry, MetadataItems& items) {
    const auto bytes =
        file.bytesAt(entry.contentBegin(), std::min(entry.end - entry.contentBegin(), kMaxItemInfoEntryRead));
    if (!bytes) {
        return;
    }
    const PositionedReader memory = PositionedReader::fromMemory(*bytes);
    BoxCursor in(memory, Range{0, static_cast<uint64_t>(bytes->size())});
    const uint8_t version = in.u8();
    in.skip(3);
    if (version > 3) {
        return;
    }
    const uint32_t id = version == 3 ? in.u32() : in.u16();
    in.skip(2);   // protection index
    const uint32_t type = version >= 2 ? in.u32() : fourcc("mime");
    in.zeroTerminated();   // item name
    if (in.failed()) {
        return;
    }
    if (type == fourcc("Exif") && !items.exif) {
        items.exif = id;
    } else if (type == fourcc("mime") && !items.xmp) {
        const Bytes contentType = in.zeroTerminated();
        if (!in.failed() && ByteView(contentType) == ByteView(kXmpContentType.data(), kXmpContentType.size())) {
            items.xmp = id;
        }
    }
}

// iinf: the entry count is 16-bit in version 0 and 32-bit otherwise.
MetadataItems metadataItems(const PositionedReader& file, const Box& iinf) {
    BoxCursor in(file, iinf.content());
    const uint8_t version = in.u8();
    in.skip(3);
    const uint32_t count = version == 0 ? in.u16() : in.u32();
    MetadataItems items;
    if (in.failed() || count == 0) {
        return items;
    }
    forEachBox(file, in.rest(), std::min(count, kMaxItems), [&](const Box& entry) {
        if (entry.type == fourcc("infe")) {
            readItemInfoEntry(file, entry, items);
        }
        return !(items.exif && items.xmp);
    });
    return items;
}

// Where an item's first extent begins: in the file (construction method 0) or inside idat (method 1).
// Items built from other items (method 2) are not followed.
std::optional<uint64_t> itemStart(unsigned method, uint64_t baseOffset, uint64_t extentOffset,
                                  const std::optional<Box>& idat) {
    const auto relative = checkedAdd(baseOffset, extentOffset);
    if (!relative) {
        return std::nullopt;
    }
    if (method == 0) {
        return relative;
    }
    if (method == 1 && idat && *relative < idat->end - idat->contentBegin()) {
        return idat->contentBegin() + *relative;
    }
    return std::nullopt;
}

// iloc: the first extent of each wanted item, by item id. Field sizes, the item count and the item id
// widths follow the box version (0, 1 or 2); every read stays inside the box.
std::map<uint32_t, uint64_t> itemStarts(const PositionedReader& file, const Box& iloc, const std::optional<Box>& idat,
                                        const MetadataItems& wanted) {
    BoxCursor in(file, iloc.content());
    const uint8_t version = in.u8();
    in.skip(3);
    const uint8_t sizes = in.u8();
    const uint8_t moreSizes = in.u8();
    const unsigned offsetSize = sizes >> 4;
    const unsigned lengthSize = sizes & 0x0F;
    const unsigned baseOffsetSize = moreSizes >> 4;
    const unsigned indexSize = version == 0 ? 0 : moreSizes & 0x0F;
    const uint32_t count = version < 2 ? in.u16() : in.u32();
    std::map<uint32_t, uint64_t> starts;
    if (in.failed() || version > 2) {
        return starts;
    }
    const uint64_t extentLength = uint64_t{indexSize} + offsetSize + lengthSize;
    for (uint32_t i = 0; i < count && i < kMaxItems; ++i) {
        const uint32_t id = version < 2 ? in.u16() : in.u32();
        const unsigned method = version == 0 ? 0 : in.u16() & 0x0F;
        in.skip(2);   // data reference index
        const uint64_t baseOffset = in.number(baseOffsetSize);
        const uint16_t extentCount = in.u16();
        if (extentCount == 0) {
            continue;
        }
        in.number(indexSize);
        const uint64_t extentOffset = in.number(offsetSize);
        in.number(lengthSize);
        in.skip((extentCount - 1u) * extentLength);
        if (in.failed()) {
            break;
        }
        if ((id == wanted.exif || id == wanted.xmp) && !starts.contains(id)) {
            if (const auto start = itemStart(method, baseOffset, extentOffset, idat)) {
                starts[id] = *start;
            }
        }
    }
    return starts;
}

// The box as it lies in a copy of the file's bytes that begins at the file offset `start` (which lies
// before it), and a box of such a copy as it lies in the file.
Box inCopy(Box box, uint64_t start) {
    box.offset -= start;
    box.end -= start;
    return box;
}
Box inFile(Box box, uint64_t start) {
    box.offset += start;
    box.end += start;
    return box;
}

// meta children that the item walk uses, first occurrence of each.
enum MetaChild { kItemInfo, kItemLocation, kItemData, kMetaChildCount };
constexpr uint32_t kMetaChildTypes[kMetaChildCount] = {fourcc("iinf"), fourcc("iloc"), fourcc("idat")};

}   // namespace

std::optional<QVariantMap> MySingleFolderDataReader::quicktimeHeaderDataForMovieFileAtPath(const QString& path,
                                                                                           bool unverifiedType) {
    const auto file = PositionedReader::open(path);
    if (!file) {
        return std::nullopt;
    }
    return quicktimeHeaderDataForMovieFile(*file, unverifiedType);
}

std::optional<QVariantMap> MySingleFolderDataReader::quicktimeHeaderDataForMovieFile(const PositionedReader& file,
                                                                                     bool unverifiedType) {
    const auto firstSize = file.u32At(0, platform::ByteOrder::Big);
    const auto firstType = file.u32At(4, platform::ByteOrder::Big);
    if (!firstSize || !firstType || *firstSize == 0) {
        return std::nullopt;
    }
    if (!unverifiedType && *firstType != fourcc("ftyp")) {
        return std::nullopt;
    }
    std::optional<Box> moov;
    forEachBox(file, Range{0, file.size()}, kMaxMovieTopLevelBoxes, [&](const Box& box) {
        if (box.type == fourcc("moov")) {
            moov = box;
        }
        return !moov;
    });
    if (!moov) {
        return std::nullopt;
    }
    MovieWalk walk;
    std::array<bool, std::size(kMoovChildren)> handled{};
    size_t remaining = handled.size();
    forEachBox(file, moov->content(), kMaxMovieChildBoxes, [&](const Box& child) {
        for (size_t i = 0; i < handled.size(); ++i) {
            if (!handled[i] && child.type == kMoovChildren[i].type) {
                handled[i] = true;
                --remaining;
                kMoovChildren[i].read(file, child, walk);
            }
        }
        return remaining > 0;
    });
    return combinedMovieResult(walk.header, std::move(walk.metadata));
}

std::optional<QVariantMap> MySingleFolderDataReader::preparedCF3Offsets(const PositionedReader& file) {
    const auto ftyp = boxAt(file, 0, file.size());
    if (!ftyp || ftyp->type != fourcc("ftyp")) {
        return std::nullopt;
    }
    QVariantMap result;
    bool isIntel = true;
    bool sawXmp = false;
    bool sawMoov = false;
    forEachBox(file, Range{ftyp->end, file.size()}, kMaxStillTopLevelBoxes, [&](const Box& box) {
        if (box.type == fourcc("mdat")) {
            return false;
        }
        if (!sawXmp && isUuidBox(file, box, kXmpUuid)) {
            sawXmp = true;
            const uint64_t packet = box.contentBegin() + 16;
            if (packet < box.end && fitsStillOffset(packet)) {
                result.insert(key("xmpOffset"), offset32(packet));
            }
        } else if (!sawMoov && box.type == fourcc("moov")) {
            sawMoov = true;
            addCr3TiffHeaders(file, box, result, isIntel);
        }
        return !(sawXmp && sawMoov);
    });
    if (!sawXmp && !sawMoov) {
        return std::nullopt;
    }
    result.insert(key("isHeaderIntel"), isIntel);
    return result;
}

std::optional<QVariantMap> MySingleFolderDataReader::preparedBMFFOffsets(const PositionedReader& file) {
    const auto ftyp = boxAt(file, 0, file.size());
    if (!ftyp || ftyp->type != fourcc("ftyp")) {
        return std::nullopt;
    }
    std::optional<Box> meta;
    bool reachedMediaData = false;
    forEachBox(file, Range{ftyp->end, file.size()}, kMaxStillTopLevelBoxes, [&](const Box& box) {
        reachedMediaData = box.type == fourcc("mdat");
        if (box.type == fourcc("meta")) {
            meta = box;
        }
        return !meta && !reachedMediaData;
    });
    // meta is a full box: its children follow 4 bytes of version and flags.
    if (!meta || !fitsIn(meta->contentBegin(), 4, meta->end)) {
        return std::nullopt;
    }
    // The item walk reads many small numbers: a meta box of usual size is read once and walked in memory,
    // where offsets count from the box's start; a larger one is walked in the file.
    const uint64_t metaLength = meta->end - meta->offset;
    const auto metaBytes = metaLength <= kMaxMetaBoxRead ? file.bytesAt(meta->offset, metaLength) : std::nullopt;
    const PositionedReader source = metaBytes ? PositionedReader::fromMemory(*metaBytes) : file;
    const uint64_t sourceStart = metaBytes ? meta->offset : 0;   // the file offset of the source's byte 0
    const Box localMeta = inCopy(*meta, sourceStart);
    std::array<std::optional<Box>, kMetaChildCount> children;
    forEachBox(source, Range{localMeta.contentBegin() + 4, localMeta.end}, kMaxMetaChildBoxes, [&](const Box& child) {
        bool complete = true;
        for (size_t i = 0; i < children.size(); ++i) {
            if (!children[i] && child.type == kMetaChildTypes[i]) {
                children[i] = child;
            }
            complete = complete && children[i];
        }
        return !complete;
    });
    if (!children[kItemInfo] || !children[kItemLocation]) {
        return std::nullopt;
    }
    const MetadataItems items = metadataItems(source, *children[kItemInfo]);
    if (!items.exif && !items.xmp) {
        return std::nullopt;
    }
    // Item starts are file offsets: idat is given to the iloc walk where it lies in the file.
    std::optional<Box> idat = children[kItemData];
    if (idat) {
        idat = inFile(*idat, sourceStart);
    }
    const std::map<uint32_t, uint64_t> starts = itemStarts(source, *children[kItemLocation], idat, items);
    QVariantMap result;
    if (items.exif && starts.contains(*items.exif)) {
        // The Exif item begins with the distance from the end of that number to the TIFF header.
        const uint64_t item = starts.at(*items.exif);
        const auto headerDistance = file.u32At(item, platform::ByteOrder::Big);
        const auto header = headerDistance ? checkedAdd(item + 4, *headerDistance) : std::nullopt;
        if (header && fitsIn(*header, 4, file.size()) && fitsStillOffset(*header)) {
            result.insert(key("exif"), offset32(*header));
        }
    }
    if (items.xmp && starts.contains(*items.xmp)) {
        const uint64_t packet = starts.at(*items.xmp);
        if (fitsIn(packet, 1, file.size()) && fitsStillOffset(packet)) {
            result.insert(key("xmp"), offset32(packet));
        }
    }
    if (result.isEmpty()) {
        return std::nullopt;
    }
    return result;
}
