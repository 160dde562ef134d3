#include "media/readers/ImagePropertiesReader.h"

#include "media/readers/BoxWalk.h"
#include "media/readers/MySingleFolderDataReader.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcPropertiesRead, "horavane.media.read.properties", QtWarningMsg)

using box_walk::Box;
using box_walk::fourcc;
using box_walk::Range;
using platform::ByteOrder;
using platform::Bytes;
using platform::ByteView;
using platform::checkedMul;
using platform::fitsIn;
using platform::PositionedReader;

using enum FileFormat;

// ---- Limits: each bounds the work or memory a crafted file can cause.
// Real directories hold at most a few hundred entries.
constexpr uint32_t kMaxIfdEntries = 1024;
constexpr uint64_t kIfdEntryLength = 12;
// The values kept are numbers, short texts, a maker note of a few KiB and IPTC blocks of a few KiB; a
// longer value is never read into memory.
constexpr uint64_t kMaxValueLength = 64 * 1024;
// Cameras write a dozen or two segments before the frame header.
constexpr int kMaxJpegSegments = 256;
// Photoshop resource blocks in one APP13 segment.
constexpr int kMaxPhotoshopBlocks = 512;
// IPTC datasets in one record block.
constexpr int kMaxIptcDatasets = 4096;
// The meta box of a HEIF holds item descriptions and properties: a few KiB, tens of KiB for a tiled image.
constexpr uint64_t kMaxMetaBoxRead = 1024 * 1024;
constexpr uint32_t kMaxTopLevelBoxes = 50;
constexpr uint32_t kMaxMetaChildBoxes = 1000;
constexpr uint32_t kMaxProperties = 65'536;
constexpr uint32_t kMaxAssociationEntries = 65'536;
// Brands named in one ftyp box.
constexpr uint64_t kMaxBrands = 64;
// A PICT file may begin with a 512-byte header of the application that wrote it.
constexpr uint64_t kPictHeaderLength = 512;

// TIFF field types.
enum : uint16_t {
    kByte = 1,
    kAscii = 2,
    kShort = 3,
    kLong = 4,
    kRational = 5,
    kSByte = 6,
    kUndefined = 7,
    kSShort = 8,
    kSLong = 9,
    kSRational = 10,
    kFloat = 11,
    kDouble = 12,
    kIfdType = 13,
};

uint64_t typeSize(uint16_t type) {
    switch (type) {
    case kByte:
    case kAscii:
    case kSByte:
    case kUndefined:
        return 1;
    case kShort:
    case kSShort:
        return 2;
    case kLong:
    case kSLong:
    case kFloat:
    case kIfdType:
        return 4;
    case kRational:
    case kSRational:
    case kDouble:
        return 8;
    default:
        return 0;
    }
}

// How a value is kept.
enum class Form : uint8_t {
    Text,   // ASCII up to its first zero byte
    Number,   // the first number
    Numbers,   // every number, as a list
    Coordinate,   // degrees, minutes, seconds as decimal degrees
    Time,   // hours, minutes, seconds as "HH:mm:ss.SS"
};

struct TagRule {
    uint16_t tag;
    const char* key;
    Form form;
};

constexpr TagRule kTiffRules[] = {
    // tag    property name         kept as
    {0x010E, "ImageDescription", Form::Text},
    {0x010F, "Make", Form::Text},
    {0x0110, "Model", Form::Text},
    {0x0112, "Orientation", Form::Number},
    {0x011A, "XResolution", Form::Number},
    {0x011B, "YResolution", Form::Number},
    {0x0128, "ResolutionUnit", Form::Number},
    {0x0131, "Software", Form::Text},
    {0x0132, "DateTime", Form::Text},
    {0x013B, "Artist", Form::Text},
    {0x013C, "HostComputer", Form::Text},
    {0x8298, "Copyright", Form::Text},
};

constexpr TagRule kExifRules[] = {
    {0x829A, "ExposureTime", Form::Number},
    {0x829D, "FNumber", Form::Number},
    {0x8822, "ExposureProgram", Form::Number},
    {0x8827, "ISOSpeedRatings", Form::Numbers},
    {0x8830, "SensitivityType", Form::Number},
    {0x8832, "RecommendedExposureIndex", Form::Number},
    {0x8833, "ISOSpeed", Form::Number},
    {0x9003, "DateTimeOriginal", Form::Text},
    {0x9004, "DateTimeDigitized", Form::Text},
    {0x9010, "OffsetTime", Form::Text},
    {0x9011, "OffsetTimeOriginal", Form::Text},
    {0x9012, "OffsetTimeDigitized", Form::Text},
    {0x9201, "ShutterSpeedValue", Form::Number},
    {0x9202, "ApertureValue", Form::Number},
    {0x9203, "BrightnessValue", Form::Number},
    {0x9204, "ExposureBiasValue", Form::Number},
    {0x9205, "MaxApertureValue", Form::Number},
    {0x9206, "SubjectDistance", Form::Number},
    {0x9207, "MeteringMode", Form::Number},
    {0x9208, "LightSource", Form::Number},
    {0x9209, "Flash", Form::Number},
    {0x920A, "FocalLength", Form::Number},
    {0x9214, "SubjectArea", Form::Numbers},
    {0x9290, "SubsecTime", Form::Text},
    {0x9291, "SubsecTimeOriginal", Form::Text},
    {0x9292, "SubsecTimeDigitized", Form::Text},
    {0xA001, "ColorSpace", Form::Number},
    {0xA002, "PixelXDimension", Form::Number},
    {0xA003, "PixelYDimension", Form::Number},
    {0xA217, "SensingMethod", Form::Number},
    {0xA401, "CustomRendered", Form::Number},
    {0xA402, "ExposureMode", Form::Number},
    {0xA403, "WhiteBalance", Form::Number},
    {0xA404, "DigitalZoomRatio", Form::Number},
    {0xA405, "FocalLenIn35mmFilm", Form::Number},
    {0xA406, "SceneCaptureType", Form::Number},
    {0xA420, "ImageUniqueID", Form::Text},
    {0xA430, "CameraOwnerName", Form::Text},
    {0xA431, "BodySerialNumber", Form::Text},
    {0xA432, "LensSpecification", Form::Numbers},
    {0xA433, "LensMake", Form::Text},
    {0xA434, "LensModel", Form::Text},
    {0xA435, "LensSerialNumber", Form::Text},
};

constexpr TagRule kGpsRules[] = {
    {0x0000, "GPSVersion", Form::Numbers},   {0x0001, "LatitudeRef", Form::Text},
    {0x0002, "Latitude", Form::Coordinate},  {0x0003, "LongitudeRef", Form::Text},
    {0x0004, "Longitude", Form::Coordinate}, {0x0005, "AltitudeRef", Form::Number},
    {0x0006, "Altitude", Form::Number},      {0x0007, "TimeStamp", Form::Time},
    {0x000C, "SpeedRef", Form::Text},        {0x000D, "Speed", Form::Number},
    {0x0010, "ImgDirectionRef", Form::Text}, {0x0011, "ImgDirection", Form::Number},
    {0x0017, "DestBearingRef", Form::Text},  {0x0018, "DestBearing", Form::Number},
    {0x001D, "DateStamp", Form::Text},       {0x001F, "HPositioningError", Form::Number},
};

constexpr TagRule kAppleMakerRules[] = {
    {0x0011, "17", Form::Text},   // the content identifier that pairs a Live Photo's still and movie
};

// Each table in ascending tag order, each tag once: a value's rule is looked up by halving.
constexpr bool inTagOrder(std::span<const TagRule> rules) {
    return std::adjacent_find(rules.begin(), rules.end(),
                              [](const TagRule& a, const TagRule& b) { return a.tag >= b.tag; }) == rules.end();
}
static_assert(inTagOrder(kTiffRules) && inTagOrder(kExifRules) && inTagOrder(kGpsRules) &&
              inTagOrder(kAppleMakerRules));

constexpr uint16_t kTagImageWidth = 0x0100;
constexpr uint16_t kTagImageLength = 0x0101;
constexpr uint16_t kTagThumbnailOffset = 0x0201;
constexpr uint16_t kTagThumbnailLength = 0x0202;
constexpr uint16_t kTagIptc = 0x83BB;
constexpr uint16_t kTagExifIfd = 0x8769;
constexpr uint16_t kTagGpsIfd = 0x8825;
constexpr uint16_t kTagMakerNote = 0x927C;

constexpr std::string_view kAppleMakerNoteSignature{"Apple iOS\0", 10};
// The Apple maker note's byte order mark, and its directory, lie at these distances from its start; the
// values' offsets count from its start.
constexpr uint64_t kAppleMakerNoteOrder = 12;
constexpr uint64_t kAppleMakerNoteIfd = 14;

uint16_t u16(const uint8_t* p, ByteOrder order) {
    return order == ByteOrder::Big ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[1] << 8 | p[0]);
}

uint32_t u32(const uint8_t* p, ByteOrder order) {
    return order == ByteOrder::Big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

std::optional<ByteOrder> tiffOrderAt(const PositionedReader& file, uint64_t offset) {
    uint8_t b[4];
    if (file.readAt(offset, b, 4) != 4) {
        return std::nullopt;
    }
    if (b[0] == 'I' && b[1] == 'I' && b[2] == 0x2A && b[3] == 0) {
        return ByteOrder::Little;
    }
    if (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 0x2A) {
        return ByteOrder::Big;
    }
    return std::nullopt;
}

// A text as files write it: UTF-8 when the bytes are valid UTF-8, else Latin-1 (older cameras).
QString textOf(QByteArrayView bytes) {
    // Nearly every text is ASCII, which both read alike.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return QString::fromLatin1(bytes);
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    return decoder.hasError() ? QString::fromLatin1(bytes) : text;
}

struct Entry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint64_t at = 0;   // the entry's position in the source
};

// The numbers of a value: integers as qint64, rationals and floats as doubles. None when a rational has a
// zero denominator: such a value means nothing and must not become an infinity or NaN.
// The i-th number of a value whose type is one of the number types.
QVariant numberAt(const Entry& entry, const uint8_t* p, uint32_t i, ByteOrder order) {
    const uint8_t* v = p + i * typeSize(entry.type);
    switch (entry.type) {
    case kByte:
    case kUndefined:
        return qint64(v[0]);
    case kSByte:
        return qint64(static_cast<int8_t>(v[0]));
    case kShort:
        return qint64(u16(v, order));
    case kSShort:
        return qint64(static_cast<int16_t>(u16(v, order)));
    case kLong:
    case kIfdType:
        return qint64(u32(v, order));
    case kSLong:
        return qint64(static_cast<int32_t>(u32(v, order)));
    case kRational:
    case kSRational: {
        const uint32_t n = u32(v, order);
        const uint32_t d = u32(v + 4, order);
        return entry.type == kRational ? double(n) / double(d)
                                       : double(static_cast<int32_t>(n)) / double(static_cast<int32_t>(d));
    }
    case kFloat: {
        const uint32_t bits = u32(v, order);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return double(f);
    }
    case kDouble: {
        const uint64_t first = u32(v, order);
        const uint64_t second = u32(v + 4, order);
        const uint64_t bits = order == ByteOrder::Big ? first << 32 | second : second << 32 | first;
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    default:
        return {};
    }
}

// Whether a value holds numbers that mean something: a number type, and no rational with a zero denominator
// (such a value must not become an infinity or NaN).
bool hasNumbers(const Entry& entry, const uint8_t* p, ByteOrder order) {
    switch (entry.type) {
    case kByte:
    case kUndefined:
    case kSByte:
    case kShort:
    case kSShort:
    case kLong:
    case kIfdType:
    case kSLong:
    case kFloat:
    case kDouble:
        return entry.count > 0;
    case kRational:
    case kSRational:
        for (uint32_t i = 0; i < entry.count; ++i) {
            if (u32(p + i * 8 + 4, order) == 0) {
                return false;
            }
        }
        return entry.count > 0;
    default:
        return false;
    }
}

// The numbers of a value: integers as qint64, rationals and floats as doubles. None when the value holds no
// numbers that mean something (see hasNumbers).
std::optional<QVariantList> numbersOf(const Entry& entry, ByteView bytes, ByteOrder order) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!hasNumbers(entry, p, order)) {
        return std::nullopt;
    }
    QVariantList numbers;
    numbers.reserve(static_cast<qsizetype>(entry.count));
    for (uint32_t i = 0; i < entry.count; ++i) {
        numbers.append(numberAt(entry, p, i, order));
    }
    return numbers;
}

// The first of those numbers, without building the list.
std::optional<QVariant> firstNumberOf(const Entry& entry, ByteView bytes, ByteOrder order) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    return hasNumbers(entry, p, order) ? std::optional<QVariant>(numberAt(entry, p, 0, order)) : std::nullopt;
}

std::optional<QVariant> valueOf(Form form, const Entry& entry, ByteView bytes, ByteOrder order) {
    if (form == Form::Text) {
        if (entry.type != kAscii && entry.type != kUndefined && entry.type != kByte) {
            return std::nullopt;
        }
        const qsizetype zero = bytes.indexOf('\0');
        return QVariant(textOf(bytes.first(zero < 0 ? bytes.size() : zero)));
    }
    if (form == Form::Number) {
        return firstNumberOf(entry, bytes, order);
    }
    const auto numbers = numbersOf(entry, bytes, order);
    if (!numbers || numbers->isEmpty()) {
        return std::nullopt;
    }
    switch (form) {
    case Form::Number:
        return numbers->first();
    case Form::Numbers:
        return QVariant(*numbers);
    case Form::Coordinate: {
        double degrees = 0;
        double unit = 1;
        for (qsizetype i = 0; i < std::min<qsizetype>(numbers->size(), 3); ++i, unit *= 60) {
            degrees += numbers->at(i).toDouble() / unit;
        }
        return std::isfinite(degrees) ? std::optional<QVariant>(degrees) : std::nullopt;
    }
    case Form::Time: {
        if (numbers->size() < 3) {
            return std::nullopt;
        }
        const double h = numbers->at(0).toDouble();
        const double m = numbers->at(1).toDouble();
        const double s = numbers->at(2).toDouble();
        if (!(h >= 0 && h < 100 && m >= 0 && m < 100 && s >= 0 && s < 100)) {
            return std::nullopt;
        }
        return QVariant(QString::asprintf("%02d:%02d:%05.2f", int(h), int(m), s));
    }
    case Form::Text:
        break;
    }
    return std::nullopt;
}

// The IPTC object name of an IPTC-NAA record block; none without one.
std::optional<QString> iptcObjectName(QByteArrayView block) {
    const auto* p = reinterpret_cast<const uint8_t*>(block.data());
    const uint64_t size = static_cast<uint64_t>(block.size());
    uint64_t at = 0;
    for (int n = 0; n < kMaxIptcDatasets && fitsIn(at, 5, size) && p[at] == 0x1C; ++n) {
        const uint8_t record = p[at + 1];
        const uint8_t dataset = p[at + 2];
        uint64_t length = uint64_t(p[at + 3]) << 8 | p[at + 4];
        at += 5;
        if (length & 0x8000) {
            // An extended dataset: the low bits count the bytes of the length that follows.
            const uint64_t lengthBytes = length & 0x7FFF;
            if (lengthBytes > 4 || !fitsIn(at, lengthBytes, size)) {
                return std::nullopt;
            }
            length = 0;
            for (uint64_t i = 0; i < lengthBytes; ++i) {
                length = length << 8 | p[at + i];
            }
            at += lengthBytes;
        }
        if (!fitsIn(at, length, size)) {
            return std::nullopt;
        }
        if (record == 2 && dataset == 5) {
            return textOf(block.sliced(static_cast<qsizetype>(at), static_cast<qsizetype>(length)));
        }
        at += length;
    }
    return std::nullopt;
}

// The IPTC object name in a Photoshop resource segment ("Photoshop 3.0" and 8BIM blocks).
std::optional<QString> photoshopObjectName(QByteArrayView segment) {
    constexpr std::string_view kSignature{"Photoshop 3.0\0", 14};
    if (!segment.startsWith(QByteArrayView(kSignature.data(), qsizetype(kSignature.size())))) {
        return std::nullopt;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(segment.data());
    const uint64_t size = static_cast<uint64_t>(segment.size());
    uint64_t at = kSignature.size();
    for (int n = 0; n < kMaxPhotoshopBlocks && fitsIn(at, 7, size); ++n) {
        if (std::memcmp(p + at, "8BIM", 4) != 0) {
            return std::nullopt;
        }
        const uint16_t id = static_cast<uint16_t>(p[at + 4] << 8 | p[at + 5]);
        // The name is a Pascal string padded to an even length, counting its length byte.
        const uint64_t nameLength = p[at + 6];
        at += 6 + ((nameLength + 2) & ~uint64_t(1));
        if (!fitsIn(at, 4, size)) {
            return std::nullopt;
        }
        const uint64_t length = u32(p + at, ByteOrder::Big);
        at += 4;
        if (!fitsIn(at, length, size)) {
            return std::nullopt;
        }
        if (id == 0x0404) {
            return iptcObjectName(segment.sliced(static_cast<qsizetype>(at), static_cast<qsizetype>(length)));
        }
        at += length + (length & 1);
    }
    return std::nullopt;
}

// One TIFF structure: its directories walked into the properties. `source` may be the whole file or a part
// of it in memory; `sourceStart` is the file offset of the source's first byte.
class TiffValueWalk {
public:
    TiffValueWalk(const PositionedReader& source, uint64_t sourceStart, uint64_t header, ByteOrder order)
        : m_source(source), m_sourceStart(sourceStart), m_header(header), m_order(order) {}

    // IFD0 into the TIFF values (and the pixel size when asked), then the EXIF, GPS and IPTC it points to
    // and the thumbnail of the next IFD.
    void walkIfd0(ImageProperties& properties, bool takeSize);
    // A directory at this distance from the header, read as the EXIF directory.
    void walkExifAt(uint64_t distance, ImageProperties& properties);

private:
    [[nodiscard]] std::vector<Entry> entries(uint64_t distance);
    // The value's bytes: a view of the source, or of `storage` when they had to be read.
    [[nodiscard]] std::optional<ByteView> valueBytes(const Entry& entry, Bytes& storage) const;
    // The value of an entry that a rule names, into the map; false for a tag no rule names.
    bool take(std::span<const TagRule> rules, const Entry& entry, QVariantMap& into) const;
    void walkGpsAt(uint64_t distance, ImageProperties& properties);
    void takeThumbnail(uint64_t distance, ImageProperties& properties);
    void takeAppleMakerNote(ByteView note, ImageProperties& properties) const;

    const PositionedReader& m_source;
    uint64_t m_sourceStart;
    uint64_t m_header;
    ByteOrder m_order;
    std::set<uint64_t> m_visited;   // a pointer back to a directory already walked must not repeat it
};

std::vector<Entry> TiffValueWalk::entries(uint64_t distance) {
    const auto at = platform::checkedAdd(m_header, distance);
    if (distance == 0 || !at || !m_visited.insert(*at).second) {
        return {};
    }
    const auto count = m_source.u16At(*at, m_order);
    const uint64_t first = *at + 2;
    if (!count || *count == 0 || first > m_source.size()) {
        return {};
    }
    const uint64_t n = std::min<uint64_t>({*count, kMaxIfdEntries, (m_source.size() - first) / kIfdEntryLength});
    Bytes storage;
    const auto block = m_source.viewAt(first, n * kIfdEntryLength, storage);
    if (!block) {
        return {};
    }
    std::vector<Entry> list;
    list.reserve(n);
    const auto* b = reinterpret_cast<const uint8_t*>(block->data());
    for (uint64_t i = 0; i < n; ++i) {
        const uint8_t* p = b + i * kIfdEntryLength;
        list.push_back({u16(p, m_order), u16(p + 2, m_order), u32(p + 4, m_order), first + i * kIfdEntryLength});
    }
    return list;
}

std::optional<ByteView> TiffValueWalk::valueBytes(const Entry& entry, Bytes& storage) const {
    const auto length = checkedMul(entry.count, typeSize(entry.type));
    if (!length || *length == 0 || *length > kMaxValueLength) {
        return std::nullopt;
    }
    if (*length <= 4) {
        return m_source.viewAt(entry.at + 8, *length, storage);
    }
    const auto distance = m_source.u32At(entry.at + 8, m_order);
    if (!distance || !fitsIn(m_header + *distance, *length, m_source.size())) {
        qCDebug(lcPropertiesRead) << "tag" << Qt::hex << entry.tag << "value lies outside the file; skipped";
        return std::nullopt;
    }
    return m_source.viewAt(m_header + *distance, *length, storage);
}

// Each rule's property name as one shared text, made once: a value's insertion then copies no characters.
const QString& keyOf(const TagRule& rule) {
    static const std::unordered_map<const TagRule*, QString> kKeys = [] {
        std::unordered_map<const TagRule*, QString> keys;
        for (const std::span<const TagRule> rules :
             {std::span<const TagRule>(kTiffRules), std::span<const TagRule>(kExifRules),
              std::span<const TagRule>(kGpsRules), std::span<const TagRule>(kAppleMakerRules)}) {
            for (const TagRule& each : rules) {
                keys.emplace(&each, QString::fromLatin1(each.key));
            }
        }
        return keys;
    }();
    return kKeys.at(&rule);
}

bool TiffValueWalk::take(std::span<const TagRule> rules, const Entry& entry, QVariantMap& into) const {
    // The rules are in tag order: the one for the entry's tag is found by halving.
    const auto rule = std::lower_bound(rules.begin(), rules.end(), entry.tag,
                                       [](const TagRule& each, uint16_t tag) { return each.tag < tag; });
    if (rule == rules.end() || rule->tag != entry.tag) {
        return false;
    }
    Bytes storage;
    if (const auto bytes = valueBytes(entry, storage)) {
        if (auto value = valueOf(rule->form, entry, *bytes, m_order)) {
            into.insert(keyOf(*rule), std::move(*value));
        }
    }
    return true;
}

void TiffValueWalk::walkIfd0(ImageProperties& properties, bool takeSize) {
    const auto ifd0 = m_source.u32At(m_header + 4, m_order);
    if (!ifd0) {
        return;
    }
    const std::vector<Entry> list = entries(*ifd0);
    std::optional<uint32_t> exif;
    std::optional<uint32_t> gps;
    QSize size(0, 0);
    for (const Entry& entry : list) {
        if (take(kTiffRules, entry, properties.tiff)) {
            continue;
        }
        const auto number = [&]() -> std::optional<uint32_t> {
            Bytes storage;
            const auto bytes = valueBytes(entry, storage);
            const auto first = bytes ? firstNumberOf(entry, *bytes, m_order) : std::nullopt;
            return first ? std::optional<uint32_t>(first->toUInt()) : std::nullopt;
        };
        switch (entry.tag) {
        case kTagExifIfd:
            exif = number();
            break;
        case kTagGpsIfd:
            gps = number();
            break;
        case kTagImageWidth:
            size.setWidth(static_cast<int>(std::min<uint32_t>(number().value_or(0), INT32_MAX)));
            break;
        case kTagImageLength:
            size.setHeight(static_cast<int>(std::min<uint32_t>(number().value_or(0), INT32_MAX)));
            break;
        case kTagIptc:
            // Written as LONG or UNDEFINED; either way the block's bytes.
            if (const auto length = checkedMul(entry.count, typeSize(entry.type))) {
                Entry asBytes = entry;
                asBytes.type = kUndefined;
                asBytes.count = static_cast<uint32_t>(std::min<uint64_t>(*length, UINT32_MAX));
                Bytes storage;
                if (const auto block = valueBytes(asBytes, storage)) {
                    if (const auto name = iptcObjectName(*block)) {
                        properties.iptc.insert(QStringLiteral("ObjectName"), *name);
                    }
                }
            }
            break;
        default:
            break;
        }
    }
    if (takeSize && size.width() > 0 && size.height() > 0) {
        properties.pixelSize = size;
    }
    if (exif) {
        walkExifAt(*exif, properties);
    }
    if (gps) {
        walkGpsAt(*gps, properties);
    }
    // The next directory (IFD1) holds EXIF's thumbnail.
    if (!list.empty()) {
        const uint64_t nextAt = list.back().at + kIfdEntryLength;
        if (const auto next = m_source.u32At(nextAt, m_order)) {
            takeThumbnail(*next, properties);
        }
    }
}

void TiffValueWalk::walkExifAt(uint64_t distance, ImageProperties& properties) {
    for (const Entry& entry : entries(distance)) {
        if (entry.tag == kTagMakerNote) {
            Bytes storage;
            if (const auto note = valueBytes(entry, storage)) {
                takeAppleMakerNote(*note, properties);
            }
            continue;
        }
        take(kExifRules, entry, properties.exif);
    }
}

void TiffValueWalk::walkGpsAt(uint64_t distance, ImageProperties& properties) {
    for (const Entry& entry : entries(distance)) {
        take(kGpsRules, entry, properties.gps);
    }
}

void TiffValueWalk::takeThumbnail(uint64_t distance, ImageProperties& properties) {
    std::optional<uint32_t> offset;
    std::optional<uint32_t> length;
    for (const Entry& entry : entries(distance)) {
        if (entry.tag != kTagThumbnailOffset && entry.tag != kTagThumbnailLength) {
            continue;
        }
        Bytes storage;
        const auto bytes = valueBytes(entry, storage);
        if (const auto first = bytes ? firstNumberOf(entry, *bytes, m_order) : std::nullopt) {
            (entry.tag == kTagThumbnailOffset ? offset : length) = first->toUInt();
        }
    }
    if (!offset || !length || *length < 4) {
        return;
    }
    const uint64_t at = m_header + *offset;
    uint8_t soi[2];
    if (!fitsIn(at, *length, m_source.size()) || m_source.readAt(at, soi, 2) != 2 || soi[0] != 0xFF || soi[1] != 0xD8) {
        qCDebug(lcPropertiesRead) << "thumbnail at" << at << "is not a JPEG inside the file; left out";
        return;
    }
    properties.exifThumbnail = {m_sourceStart + at, *length};
}

void TiffValueWalk::takeAppleMakerNote(ByteView note, ImageProperties& properties) const {
    if (!note.startsWith(QByteArrayView(kAppleMakerNoteSignature.data(), qsizetype(kAppleMakerNoteSignature.size())))) {
        return;
    }
    const PositionedReader source = PositionedReader::fromMemory(note);
    const auto order = source.bytesAt(kAppleMakerNoteOrder, 2);
    if (!order || (*order != "MM" && *order != "II")) {
        return;
    }
    const ByteOrder noteOrder = *order == "MM" ? ByteOrder::Big : ByteOrder::Little;
    // The note's values count from its start, and its directory lies where a TIFF header's first
    // directory offset would name it.
    TiffValueWalk walk(source, 0, 0, noteOrder);
    for (const Entry& entry : walk.entries(kAppleMakerNoteIfd)) {
        walk.take(kAppleMakerRules, entry, properties.makerApple);
    }
}

// ---- Containers ---------------------------------------------------------------------------------------

bool isFrameHeader(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void readJpeg(const PositionedReader& file, ImageProperties& properties) {
    uint64_t at = 2;
    bool haveExif = false;
    bool haveIptc = false;
    for (int n = 0; n < kMaxJpegSegments; ++n) {
        uint8_t marker[4];
        if (file.readAt(at, marker, 4) != 4 || marker[0] != 0xFF) {
            return;
        }
        if (marker[1] == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        if (marker[1] == 0x01 || (marker[1] >= 0xD0 && marker[1] <= 0xD8)) {   // markers without length
            at += 2;
            continue;
        }
        if (marker[1] == 0xD9 || marker[1] == 0xDA) {
            return;
        }
        const uint64_t length = uint64_t(marker[2]) << 8 | marker[3];
        if (length < 2) {
            return;
        }
        const uint64_t payload = at + 4;
        const uint64_t payloadLength = length - 2;
        if (isFrameHeader(marker[1])) {
            const auto frame = file.bytesAt(payload, 5);
            if (frame) {
                const auto* f = reinterpret_cast<const uint8_t*>(frame->constData());
                properties.pixelSize = QSize(f[3] << 8 | f[4], f[1] << 8 | f[2]);
            }
            return;   // EXIF and IPTC segments come before the frame
        }
        if (marker[1] == 0xE1 && !haveExif) {
            constexpr std::string_view kExif{"Exif\0\0", 6};
            Bytes storage;
            const auto segment = file.viewAt(payload, payloadLength, storage);
            if (segment && segment->startsWith(QByteArrayView(kExif.data(), 6))) {
                haveExif = true;
                // The segment is walked in memory: one read instead of one per value.
                const PositionedReader source = PositionedReader::fromMemory(*segment);
                if (const auto order = tiffOrderAt(source, kExif.size())) {
                    TiffValueWalk(source, payload, kExif.size(), *order).walkIfd0(properties, false);
                }
            }
        } else if (marker[1] == 0xED && !haveIptc) {
            if (const auto segment = file.bytesAt(payload, payloadLength)) {
                if (const auto name = photoshopObjectName(*segment)) {
                    haveIptc = true;
                    properties.iptc.insert(QStringLiteral("ObjectName"), *name);
                }
            }
        }
        at = payload + payloadLength;
    }
}

// The EXIF structure that begins at `header` of the file, when a TIFF signature lies there.
void walkTiffAt(const PositionedReader& file, uint64_t header, ImageProperties& properties, bool takeSize) {
    if (const auto order = tiffOrderAt(file, header)) {
        TiffValueWalk(file, 0, header, *order).walkIfd0(properties, takeSize);
    }
}

void readPng(const PositionedReader& file, ImageProperties& properties) {
    if (file.matchesAt(12, "IHDR")) {
        const auto w = file.u32At(16, ByteOrder::Big);
        const auto h = file.u32At(20, ByteOrder::Big);
        if (w && h && *w <= INT32_MAX && *h <= INT32_MAX) {
            properties.pixelSize = QSize(static_cast<int>(*w), static_cast<int>(*h));
        }
    }
    const uint32_t exif = MySingleFolderDataReader::exifStartOffsetFromPNG(file);
    if (exif != MySingleFolderDataReader::kNotFound) {
        walkTiffAt(file, exif, properties, false);
    }
}

void readGif(const PositionedReader& file, ImageProperties& properties) {
    const auto w = file.u16At(6, ByteOrder::Little);
    const auto h = file.u16At(8, ByteOrder::Little);
    if (w && h) {
        properties.pixelSize = QSize(*w, *h);
    }
}

void readWebP(const PositionedReader& file, ImageProperties& properties) {
    const auto chunk = file.bytesAt(12, 8 + 10);
    if (chunk) {
        const auto* c = reinterpret_cast<const uint8_t*>(chunk->constData());
        const uint8_t* d = c + 8;
        const auto u24 = [](const uint8_t* p) { return int(p[0]) | int(p[1]) << 8 | int(p[2]) << 16; };
        if (std::memcmp(c, "VP8X", 4) == 0) {
            properties.pixelSize = QSize(u24(d + 4) + 1, u24(d + 7) + 1);
        } else if (std::memcmp(c, "VP8 ", 4) == 0 && d[3] == 0x9D && d[4] == 0x01 && d[5] == 0x2A) {
            properties.pixelSize =
                QSize(u16(d + 6, ByteOrder::Little) & 0x3FFF, u16(d + 8, ByteOrder::Little) & 0x3FFF);
        } else if (std::memcmp(c, "VP8L", 4) == 0 && d[0] == 0x2F) {
            const uint32_t bits = u32(d + 1, ByteOrder::Little);
            properties.pixelSize = QSize(int(bits & 0x3FFF) + 1, int(bits >> 14 & 0x3FFF) + 1);
        }
    }
    const auto riff = MySingleFolderDataReader::riffHeaderDataForWebPFile(file);
    if (!riff || !riff->contains(QStringLiteral("exifOffset"))) {
        return;
    }
    // The EXIF chunk's data is the TIFF structure, in some files after the APP1 signature "Exif\0\0".
    const uint64_t data = riff->value(QStringLiteral("exifOffset")).toULongLong() + 8;
    walkTiffAt(file, tiffOrderAt(file, data) ? data : data + 6, properties, false);
}

void readPict(const PositionedReader& file, ImageProperties& properties) {
    // The picture's frame follows its size field; the version opcode (v2: 00 11 02 FF, v1: 11 01) after it
    // tells whether the application header comes first.
    for (const uint64_t start : {uint64_t(0), kPictHeaderLength}) {
        const auto head = file.bytesAt(start, 14);
        if (!head) {
            continue;
        }
        const auto* p = reinterpret_cast<const uint8_t*>(head->constData());
        const bool v2 = p[10] == 0x00 && p[11] == 0x11 && p[12] == 0x02 && p[13] == 0xFF;
        const bool v1 = p[10] == 0x11 && p[11] == 0x01;
        if (!v2 && !v1) {
            continue;
        }
        const auto coordinate = [p](int at) { return int(static_cast<int16_t>(u16(p + at, ByteOrder::Big))); };
        const int width = coordinate(8) - coordinate(4);
        const int height = coordinate(6) - coordinate(2);
        if (width > 0 && height > 0) {
            properties.pixelSize = QSize(width, height);
        }
        return;
    }
}

template <typename Number>
std::optional<uint32_t> widened(std::optional<Number> value) {
    return value ? std::optional<uint32_t>(*value) : std::nullopt;
}

// The primary item's extent, rotation and mirror of a HEIF or AVIF file.
void readHeif(const PositionedReader& file, ImageProperties& properties) {
    const auto ftyp = box_walk::boxAt(file, 0, file.size());
    if (!ftyp || ftyp->type != fourcc("ftyp")) {
        return;
    }
    std::optional<Box> meta;
    box_walk::forEachBox(file, Range{ftyp->end, file.size()}, kMaxTopLevelBoxes, [&](const Box& box) {
        if (box.type == fourcc("meta")) {
            meta = box;
        }
        return !meta && box.type != fourcc("mdat");
    });
    const uint64_t metaLength = meta ? meta->end - meta->offset : 0;
    const auto metaBytes =
        meta && metaLength <= kMaxMetaBoxRead ? file.bytesAt(meta->offset, metaLength) : std::nullopt;
    if (!metaBytes) {
        return;
    }
    const PositionedReader source = PositionedReader::fromMemory(*metaBytes);
    const auto localMeta = box_walk::boxAt(source, 0, source.size());
    if (!localMeta) {
        return;
    }
    std::optional<uint32_t> primary;
    std::vector<Box> itemProperties;   // ipco's children, property index 1 first
    std::optional<Box> associations;
    // meta is a full box: its children follow 4 bytes of version and flags.
    box_walk::forEachBox(
        source, Range{localMeta->contentBegin() + 4, localMeta->end}, kMaxMetaChildBoxes, [&](const Box& child) {
            if (child.type == fourcc("pitm")) {
                const auto version = source.u8At(child.contentBegin());
                primary = version == 0 ? widened(source.u16At(child.contentBegin() + 4, ByteOrder::Big))
                                       : source.u32At(child.contentBegin() + 4, ByteOrder::Big);
            } else if (child.type == fourcc("iprp")) {
                box_walk::forEachBox(source, child.content(), kMaxMetaChildBoxes, [&](const Box& part) {
                    if (part.type == fourcc("ipco")) {
                        box_walk::forEachBox(source, part.content(), kMaxProperties, [&](const Box& property) {
                            itemProperties.push_back(property);
                            return true;
                        });
                    } else if (part.type == fourcc("ipma")) {
                        associations = part;
                    }
                    return true;
                });
            }
            return true;
        });
    if (!primary || !associations) {
        return;
    }
    // ipma: entry count, then per item its id, the number of associations and each property index
    // (7 bits, or 15 with flag 1) below the top bit, which marks the property essential.
    const uint64_t at0 = associations->contentBegin();
    const auto version = source.u8At(at0);
    const auto flags = source.u32At(at0, ByteOrder::Big);
    const auto count = source.u32At(at0 + 4, ByteOrder::Big);
    if (!version || !flags || !count) {
        return;
    }
    const bool wideIds = *version >= 1;
    const bool wideIndexes = (*flags & 1) != 0;
    std::vector<uint32_t> indexes;
    uint64_t at = at0 + 8;
    for (uint32_t i = 0; i < std::min(*count, kMaxAssociationEntries); ++i) {
        const auto id = wideIds ? source.u32At(at, ByteOrder::Big) : widened(source.u16At(at, ByteOrder::Big));
        at += wideIds ? 4 : 2;
        const auto n = source.u8At(at);
        ++at;
        if (!id || !n || at > associations->end) {
            return;
        }
        for (uint8_t k = 0; k < *n; ++k) {
            const auto entry = wideIndexes ? widened(source.u16At(at, ByteOrder::Big)) : widened(source.u8At(at));
            const auto index = entry ? std::optional<uint32_t>(*entry & (wideIndexes ? 0x7FFFu : 0x7Fu)) : std::nullopt;
            at += wideIndexes ? 2 : 1;
            if (!index || at > associations->end) {
                return;
            }
            if (*id == *primary) {
                indexes.push_back(*index);
            }
        }
        if (*id == *primary) {
            break;
        }
    }
    int quarterTurns = 0;
    std::optional<int> mirror;
    for (const uint32_t index : indexes) {
        if (index == 0 || index > itemProperties.size()) {
            continue;
        }
        const Box& property = itemProperties[index - 1];
        if (property.type == fourcc("ispe")) {
            const auto w = source.u32At(property.contentBegin() + 4, ByteOrder::Big);
            const auto h = source.u32At(property.contentBegin() + 8, ByteOrder::Big);
            if (w && h && *w <= INT32_MAX && *h <= INT32_MAX && property.end >= property.contentBegin() + 12) {
                properties.pixelSize = QSize(static_cast<int>(*w), static_cast<int>(*h));
            }
        } else if (property.type == fourcc("irot")) {
            quarterTurns = source.u8At(property.contentBegin()).value_or(0) & 3;
        } else if (property.type == fourcc("imir")) {
            if (const auto axis = source.u8At(property.contentBegin())) {
                mirror = *axis & 1;
            }
        }
    }
    properties.orientation = ImagePropertiesReader::orientationOfHeifTransform(quarterTurns, mirror);
    if (const auto bmff = MySingleFolderDataReader::preparedBMFFOffsets(file)) {
        if (const auto exif = bmff->constFind(QStringLiteral("exif")); exif != bmff->cend()) {
            walkTiffAt(file, exif->toULongLong(), properties, false);
        }
    }
}

void readRaw(const PositionedReader& file, ImageProperties& properties) {
    if (tiffOrderAt(file, 0)) {
        walkTiffAt(file, 0, properties, false);
        return;
    }
    // CR3 keeps IFD0 and the EXIF directory as two TIFF structures in its metadata boxes.
    if (const auto cr3 = MySingleFolderDataReader::preparedCF3Offsets(file)) {
        if (const auto ifd0 = cr3->value(QStringLiteral("CMT1Offset")); ifd0.isValid()) {
            walkTiffAt(file, ifd0.toULongLong(), properties, false);
        }
        if (const auto exif = cr3->value(QStringLiteral("CMT2Offset")); exif.isValid()) {
            const uint64_t header = exif.toULongLong();
            if (const auto order = tiffOrderAt(file, header)) {
                if (const auto first = file.u32At(header + 4, *order)) {
                    TiffValueWalk(file, 0, header, *order).walkExifAt(*first, properties);
                }
            }
        }
        return;
    }
    // Other RAW containers (RW2 and ORF with their own TIFF versions, RAF): where the date walk finds the
    // TIFF structure.
    const QVariantMap dates = MySingleFolderDataReader::savereadDates(file, kRaw, 0, false);
    if (const auto header = dates.value(QStringLiteral("tiffHeaderStartOffset")); header.isValid()) {
        const ByteOrder order =
            dates.value(QStringLiteral("isHeaderIntel")).toBool() ? ByteOrder::Little : ByteOrder::Big;
        TiffValueWalk(file, 0, header.toULongLong(), order).walkIfd0(properties, false);
    }
}

int orientationOfTiff(const ImageProperties& properties) {
    const int value = properties.tiff.value(QStringLiteral("Orientation"), 1).toInt();
    return value >= 1 && value <= 8 ? value : 1;
}

bool hasBrand(const PositionedReader& file, const Box& ftyp, std::initializer_list<const char*> brands) {
    // Major brand at 0, minor version at 4, compatible brands from 8 on.
    const uint64_t count = std::min<uint64_t>((ftyp.end - ftyp.contentBegin()) / 4, kMaxBrands);
    for (uint64_t i = 0; i < count; ++i) {
        if (i == 1) {
            continue;
        }
        const auto brand = file.u32At(ftyp.contentBegin() + 4 * i, ByteOrder::Big);
        for (const char* name : brands) {
            if (brand && *brand == (uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
                                    uint32_t(uint8_t(name[2])) << 8 | uint8_t(name[3]))) {
                return true;
            }
        }
    }
    return false;
}

}   // namespace

int ImagePropertiesReader::orientationOfHeifTransform(int quarterTurns, std::optional<int> mirrorAxis) {
    // Rows: quarter turns anticlockwise; columns: no mirror, left-right mirror after it, top-bottom after it.
    static constexpr int kOrientations[4][3] = {{1, 2, 4}, {8, 7, 5}, {3, 4, 2}, {6, 5, 7}};
    const int column = mirrorAxis ? (*mirrorAxis & 1) + 1 : 0;
    return kOrientations[quarterTurns & 3][column];
}

FileFormat ImagePropertiesReader::formatOfContent(const PositionedReader& file, FileFormat formatHint) {
    uint8_t b[16] = {};
    const size_t n = file.readAt(0, b, sizeof b);
    if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        return kJpeg;
    }
    if (n >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) {
        return kPng;
    }
    if (n >= 6 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0)) {
        return kGif;
    }
    if (n >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WEBP", 4) == 0) {
        return kWebP;
    }
    if (n >= 4 && (std::memcmp(b, "II*\0", 4) == 0 || std::memcmp(b, "MM\0*", 4) == 0)) {
        return formatHint == kRaw ? kRaw : kTiff;
    }
    if (const auto ftyp = box_walk::boxAt(file, 0, file.size()); ftyp && ftyp->type == fourcc("ftyp")) {
        if (hasBrand(file, *ftyp, {"crx "})) {
            return kRaw;
        }
        if (hasBrand(file, *ftyp, {"avif", "avis"})) {
            return kAvif;
        }
        if (hasBrand(file, *ftyp, {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"})) {
            return kHeif;
        }
    }
    if (formatHint == kPict || formatHint == kRaw) {
        return formatHint;
    }
    return kUnsupported;
}

ImageProperties ImagePropertiesReader::read(const PositionedReader& file, FileFormat formatHint) {
    ImageProperties properties;
    properties.format = formatOfContent(file, formatHint);
    switch (properties.format) {
    case kJpeg:
        readJpeg(file, properties);
        break;
    case kPng:
        readPng(file, properties);
        break;
    case kGif:
        readGif(file, properties);
        break;
    case kWebP:
        readWebP(file, properties);
        break;
    case kTiff:
        walkTiffAt(file, 0, properties, true);
        break;
    case kRaw:
        readRaw(file, properties);
        break;
    case kHeif:
    case kAvif:
        readHeif(file, properties);
        return properties;   // the container's transform, not EXIF's, orients the pixels
    case kPict:
        readPict(file, properties);
        break;
    default:
        return properties;
    }
    properties.orientation = orientationOfTiff(properties);
    return properties;
}

std::optional<ImageProperties> ImagePropertiesReader::readAtPath(const QString& path, FileFormat formatHint) {
    const auto file = PositionedReader::open(path);
    if (!file) {
        return std::nullopt;
    }
    return read(*file, formatHint);
}
