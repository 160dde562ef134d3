#include "media/stills/StillExif.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

enum class StillIfdType : uint16_t { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, Undefined = 7 };

struct StillIfdEntry {
    uint16_t tag = 0;
    StillIfdType type = StillIfdType::Undefined;
    uint32_t count = 0;
    QByteArray data;   // the value's bytes in the directory's byte order
};

// One directory in the making; laid out at a known offset, its values after its entries.
class StillIfd {
public:
    explicit StillIfd(bool bigEndian) : m_bigEndian(bigEndian) {}

    void addAscii(uint16_t tag, const QString& text) {
        if (text.isEmpty() || !isAscii(text)) {
            return;
        }
        QByteArray data = text.toLatin1();
        data.append('\0');
        add(tag, StillIfdType::Ascii, static_cast<uint32_t>(data.size()), data);
    }
    void addUndefined(uint16_t tag, const QByteArray& data) {
        add(tag, StillIfdType::Undefined, static_cast<uint32_t>(data.size()), data);
    }
    void addByte(uint16_t tag, uint8_t value) {
        add(tag, StillIfdType::Byte, 1, QByteArray(1, static_cast<char>(value)));
    }
    void addBytes(uint16_t tag, std::initializer_list<uint8_t> values) {
        QByteArray data;
        for (uint8_t v : values) {
            data.append(static_cast<char>(v));
        }
        add(tag, StillIfdType::Byte, static_cast<uint32_t>(data.size()), data);
    }
    void addLong(uint16_t tag, uint32_t value) { add(tag, StillIfdType::Long, 1, u32(value)); }
    void addRationals(uint16_t tag, std::initializer_list<StillExif::Rational> values) {
        QByteArray data;
        for (const StillExif::Rational& r : values) {
            data.append(u32(r.numerator));
            data.append(u32(r.denominator));
        }
        add(tag, StillIfdType::Rational, static_cast<uint32_t>(values.size()), data);
    }
    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }
    [[nodiscard]] bool has(uint16_t tag) const {
        return std::any_of(m_entries.begin(), m_entries.end(), [tag](const StillIfdEntry& e) { return e.tag == tag; });
    }
    // Sets a LONG entry added before (a pointer to another directory).
    void setLong(uint16_t tag, uint32_t value) {
        for (StillIfdEntry& entry : m_entries) {
            if (entry.tag == tag) {
                entry.data = u32(value);
            }
        }
    }
    // Bytes of the directory with its values, padded to an even length.
    [[nodiscard]] uint32_t size() const {
        uint32_t size = 2 + 12 * static_cast<uint32_t>(m_entries.size()) + 4;
        for (const StillIfdEntry& entry : m_entries) {
            if (entry.data.size() > 4) {
                size += static_cast<uint32_t>(entry.data.size() + (entry.data.size() & 1));
            }
        }
        return size;
    }
    // The directory laid out at `offset` (relative to the base its offsets count from).
    [[nodiscard]] QByteArray bytesAt(uint32_t offset) const {
        std::vector<StillIfdEntry> entries = m_entries;
        std::stable_sort(entries.begin(), entries.end(),
                         [](const StillIfdEntry& a, const StillIfdEntry& b) { return a.tag < b.tag; });
        QByteArray out;
        QByteArray values;
        uint32_t valueOffset = offset + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
        out.append(u16(static_cast<uint16_t>(entries.size())));
        for (const StillIfdEntry& entry : entries) {
            out.append(u16(entry.tag));
            out.append(u16(static_cast<uint16_t>(entry.type)));
            out.append(u32(entry.count));
            if (entry.data.size() <= 4) {
                QByteArray inline4 = entry.data;
                inline4.append(QByteArray(4 - inline4.size(), '\0'));
                out.append(inline4);
            } else {
                out.append(u32(valueOffset + static_cast<uint32_t>(values.size())));
                values.append(entry.data);
                if (entry.data.size() & 1) {
                    values.append('\0');
                }
            }
        }
        out.append(u32(0));   // no next directory
        out.append(values);
        return out;
    }
    [[nodiscard]] QByteArray u16(uint16_t v) const {
        QByteArray b(2, '\0');
        b[m_bigEndian ? 0 : 1] = static_cast<char>(v >> 8);
        b[m_bigEndian ? 1 : 0] = static_cast<char>(v & 0xff);
        return b;
    }
    [[nodiscard]] QByteArray u32(uint32_t v) const {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<char>((v >> (8 * (3 - i))) & 0xff);
            b[m_bigEndian ? i : 3 - i] = byte;
        }
        return b;
    }

private:
    static bool isAscii(const QString& text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
    }
    void add(uint16_t tag, StillIfdType type, uint32_t count, const QByteArray& data) {
        m_entries.push_back({tag, type, count, data});
    }

    bool m_bigEndian;
    std::vector<StillIfdEntry> m_entries;
};

// Tags of the three directories.
constexpr uint16_t kStillTagMake = 0x010F;
constexpr uint16_t kStillTagModel = 0x0110;
constexpr uint16_t kStillTagDateTime = 0x0132;
constexpr uint16_t kStillTagExifIfd = 0x8769;
constexpr uint16_t kStillTagGpsIfd = 0x8825;
constexpr uint16_t kStillTagExifVersion = 0x9000;
constexpr uint16_t kStillTagDateTimeOriginal = 0x9003;
constexpr uint16_t kStillTagDateTimeDigitized = 0x9004;
constexpr uint16_t kStillTagOffsetTime = 0x9010;
constexpr uint16_t kStillTagOffsetTimeOriginal = 0x9011;
constexpr uint16_t kStillTagOffsetTimeDigitized = 0x9012;
constexpr uint16_t kStillTagMakerNote = 0x927C;
constexpr uint16_t kStillTagSubSecTimeOriginal = 0x9291;
constexpr uint16_t kStillTagSubSecTimeDigitized = 0x9292;
constexpr uint16_t kStillTagGpsVersion = 0x0000;
constexpr uint16_t kStillTagGpsLatitudeRef = 0x0001;
constexpr uint16_t kStillTagGpsLatitude = 0x0002;
constexpr uint16_t kStillTagGpsLongitudeRef = 0x0003;
constexpr uint16_t kStillTagGpsLongitude = 0x0004;
constexpr uint16_t kStillTagGpsAltitudeRef = 0x0005;
constexpr uint16_t kStillTagGpsAltitude = 0x0006;
constexpr uint16_t kStillTagGpsTimeStamp = 0x0007;
constexpr uint16_t kStillTagGpsDateStamp = 0x001D;
// The maker note's tag of a Live Photo's content identifier.
constexpr uint16_t kStillTagMakerContentIdentifier = 0x0011;

StillExif::Rational rationalOf(double value, uint32_t denominator) {
    const double scaled = std::round(std::max(0.0, value) * denominator);
    return {static_cast<uint32_t>(std::min(scaled, 4294967295.0)), denominator};
}

}   // namespace

namespace StillExif {

std::array<Rational, 3> degreesMinutesSeconds(double degrees) {
    const double value = std::fabs(degrees);
    const double whole = std::floor(value);
    const double minutesAll = (value - whole) * 60.0;
    const double minutes = std::floor(minutesAll);
    const double seconds = (minutesAll - minutes) * 60.0;
    return {Rational{static_cast<uint32_t>(whole), 1}, Rational{static_cast<uint32_t>(minutes), 1},
            rationalOf(seconds, 10000)};
}

QByteArray livePhotoMakerNote(const QString& contentIdentifier) {
    StillIfd ifd(true);
    ifd.addAscii(kStillTagMakerContentIdentifier, contentIdentifier);
    if (ifd.isEmpty()) {
        return {};
    }
    QByteArray note("Apple iOS", 9);
    note.append('\0');
    note.append(ifd.u16(1));
    note.append("MM", 2);
    note.append(ifd.bytesAt(static_cast<uint32_t>(note.size())));
    return note;
}

QByteArray tiffBlock(const StillMetadata& metadata) {
    StillIfd ifd0(false);
    StillIfd exif(false);
    StillIfd gps(false);
    ifd0.addAscii(kStillTagMake, metadata.make);
    ifd0.addAscii(kStillTagModel, metadata.model);
    ifd0.addAscii(kStillTagDateTime, metadata.tiffDateTime);

    exif.addUndefined(kStillTagExifVersion, QByteArray("0232", 4));
    exif.addAscii(kStillTagDateTimeOriginal, metadata.dateTimeOriginal);
    exif.addAscii(kStillTagDateTimeDigitized, metadata.dateTimeOriginal);
    exif.addAscii(kStillTagOffsetTime, metadata.offsetTime);
    exif.addAscii(kStillTagOffsetTimeOriginal, metadata.offsetTimeOriginal);
    exif.addAscii(kStillTagOffsetTimeDigitized, metadata.offsetTimeOriginal);
    exif.addAscii(kStillTagSubSecTimeOriginal, metadata.subSecTime);
    exif.addAscii(kStillTagSubSecTimeDigitized, metadata.subSecTime);
    if (!metadata.contentIdentifier.isEmpty()) {
        const QByteArray note = livePhotoMakerNote(metadata.contentIdentifier);
        if (!note.isEmpty()) {
            exif.addUndefined(kStillTagMakerNote, note);
        }
    }

    if (metadata.gps) {
        const StillMetadata::Gps& g = *metadata.gps;
        gps.addBytes(kStillTagGpsVersion, {2, 2, 0, 0});
        gps.addAscii(kStillTagGpsLatitudeRef, g.latitudeRef);
        const auto lat = degreesMinutesSeconds(g.latitude);
        gps.addRationals(kStillTagGpsLatitude, {lat[0], lat[1], lat[2]});
        gps.addAscii(kStillTagGpsLongitudeRef, g.longitudeRef);
        const auto lon = degreesMinutesSeconds(g.longitude);
        gps.addRationals(kStillTagGpsLongitude, {lon[0], lon[1], lon[2]});
        if (g.altitude) {
            gps.addByte(kStillTagGpsAltitudeRef, static_cast<uint8_t>(g.altitudeRef));
            gps.addRationals(kStillTagGpsAltitude, {rationalOf(*g.altitude, 1000)});
        }
        const QStringList hms = g.timeStamp.split(u':');
        if (hms.size() == 3) {
            gps.addRationals(kStillTagGpsTimeStamp, {Rational{hms[0].toUInt(), 1}, Rational{hms[1].toUInt(), 1},
                                                     Rational{hms[2].toUInt(), 1}});
        }
        gps.addAscii(kStillTagGpsDateStamp, g.dateStamp);
    }

    ifd0.addLong(kStillTagExifIfd, 0);
    if (!gps.isEmpty()) {
        ifd0.addLong(kStillTagGpsIfd, 0);
    }
    // Header, IFD0, the EXIF directory, the GPS directory: the pointers are known once the sizes are.
    const uint32_t ifd0Offset = 8;
    const uint32_t exifOffset = ifd0Offset + ifd0.size();
    const uint32_t gpsOffset = exifOffset + exif.size();
    ifd0.setLong(kStillTagExifIfd, exifOffset);
    ifd0.setLong(kStillTagGpsIfd, gpsOffset);

    QByteArray out("II*\0", 4);
    out.append(ifd0.u32(ifd0Offset));
    out.append(ifd0.bytesAt(ifd0Offset));
    out.append(exif.bytesAt(exifOffset));
    if (!gps.isEmpty()) {
        out.append(gps.bytesAt(gpsOffset));
    }
    return out;
}

}   // namespace StillExif
