#include "media/readers/MySingleFolderDataReader.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {

using namespace still_testing;
using Reader = MySingleFolderDataReader;
using platform::PositionedReader;

constexpr uint16_t kDateTime = 0x0132;
constexpr uint16_t kExifPointer = 0x8769;
constexpr uint16_t kGpsPointer = 0x8825;
constexpr uint16_t kDateTimeOriginal = 0x9003;
constexpr uint16_t kDateTimeDigitized = 0x9004;
constexpr uint16_t kOffsetTime = 0x9010;
constexpr uint16_t kOffsetTimeOriginal = 0x9011;

const Bytes kDate = text(std::string_view("2021:07:04 10:30:00\0", 20));
const Bytes kOtherDate = text(std::string_view("2019:01:02 03:04:05\0", 20));

QVariantMap readStill(const Bytes& file, FileFormat format, uint32_t start = 0, bool isCr3 = false) {
    return Reader::savereadDates(PositionedReader::fromMemory(file), format, start, isCr3);
}

// The bytes as a file in `dir`, opened for reading: its first bytes are read into the reader's head, the rest on
// demand, so that scans meet the head's end.
PositionedReader openedAsFile(const QTemporaryDir& dir, const Bytes& bytes) {
    static int count = 0;
    QFile file(dir.filePath(QStringLiteral("file-%1").arg(++count)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    const auto opened = PositionedReader::open(file.fileName());
    EXPECT_TRUE(opened);
    return opened ? *opened : PositionedReader::fromMemory({});
}

QVariantMap sub(const QVariantMap& result, const char* key) { return result.value(QLatin1String(key)).toMap(); }

// The absolute offset a result records for `key` (its "dateOffset" or "offsetOffset"); none when absent.
std::optional<uint32_t> recordedOffset(const QVariantMap& result, const char* key) {
    const QVariantMap field = sub(result, key);
    for (const char* name : {"dateOffset", "offsetOffset"}) {
        if (field.contains(QLatin1String(name))) {
            EXPECT_EQ(field.value(QLatin1String(name)).typeId(), QMetaType::UInt) << key;
            return field.value(QLatin1String(name)).toUInt();
        }
    }
    return std::nullopt;
}

// A GPS IFD with every tag the reader takes, each in the form the reader takes it in; without the tag `except`.
void addFullGps(TiffBuilder& tiff, int gps, uint16_t except = 0) {
    const auto add = [&](uint16_t tag, const auto& adding) {
        if (tag != except) {
            adding();
        }
    };
    add(1, [&] { tiff.raw(gps, 1, kAscii, 2, 'N'); });
    add(2, [&] { tiff.rationals(gps, 2, {{52, 1}, {30, 1}, {1234, 100}}); });
    add(3, [&] { tiff.raw(gps, 3, kAscii, 2, 'E'); });
    add(4, [&] { tiff.rationals(gps, 4, {{13, 1}, {22, 1}, {5678, 100}}); });
    add(5, [&] { tiff.entry(gps, 5, kByte, 1, platform::bytesOf({0})); });
    add(6, [&] { tiff.rationals(gps, 6, {{3400, 100}}); });
    add(7, [&] { tiff.rationals(gps, 7, {{10, 1}, {30, 1}, {0, 1}}); });
    add(29, [&] { tiff.ascii(gps, 29, text(std::string_view("2021:07:04\0", 11))); });
    add(31, [&] { tiff.rationals(gps, 31, {{5, 1}}); });
}

// ---- Header search ---------------------------------------------------------------------------------------

struct SearchCase {
    const char* name;
    Bytes file;
    uint32_t start;
    uint32_t header;   // where the TIFF header must be found
    bool isIntel;
    uint32_t date;   // the absolute offset of its DateTime
};

std::vector<SearchCase> searchCases() {
    std::vector<SearchCase> cases;
    {
        // RW2 files start with "IIU\0": version 85, still a TIFF header at 0.
        TiffBuilder tiff(ByteOrder::Little, 85);
        tiff.ascii(0, kDateTime, kDate);
        cases.push_back({"Version85AtStart", tiff.build(), 0, 0, true, tiff.valueOffset(0, kDateTime)});
    }
    {
        // The chunks overlap by 4 bytes: a signature across the first 128 KiB boundary is still found.
        TiffBuilder tiff(ByteOrder::Big);
        tiff.ascii(0, kDateTime, kDate);
        const uint32_t at = Reader::kChunkLength - 2;
        cases.push_back({"StraddlesChunkBoundary", Bytes(at, '\x01') + tiff.build(), 0, at, false,
                         at + tiff.valueOffset(0, kDateTime)});
    }
    for (const uint64_t distance : {uint64_t(2), uint64_t(4), uint64_t(40)}) {
        // A file's head is scanned where it lies, the rest read: a signature across the head's end or just inside
        // it is still found.
        TiffBuilder tiff(ByteOrder::Big);
        tiff.ascii(0, kDateTime, kDate);
        const auto at = static_cast<uint32_t>(PositionedReader::kHeadLength - distance);
        cases.push_back(
            {"NearTheHeadEnd", Bytes(at, '\x01') + tiff.build(), 0, at, false, at + tiff.valueOffset(0, kDateTime)});
    }
    {
        // A search from a start offset (a WebP EXIF chunk) ignores signatures before it.
        TiffBuilder decoy;
        decoy.ascii(0, kDateTime, kOtherDate);
        TiffBuilder tiff(ByteOrder::Big);
        tiff.ascii(0, kDateTime, kDate);
        Bytes file = Bytes(40, '\x01') + decoy.build();
        const auto start = static_cast<uint32_t>(file.size());
        file += text("EXIF") + u32Bytes(0, ByteOrder::Little) + tiff.build();
        cases.push_back({"FromStartOffset", file, start, start + 8, false, start + 8 + tiff.valueOffset(0, kDateTime)});
    }
    return cases;
}

TEST(StillHeaderSearch, FindsTheHeaderAndReadsItsDate) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const SearchCase& c : searchCases()) {
        SCOPED_TRACE(c.name);
        // In memory, and as a file whose head the search scans before it reads on.
        for (const QVariantMap& result :
             {readStill(c.file, FileFormat::kRaw, c.start),
              Reader::savereadDates(openedAsFile(dir, c.file), FileFormat::kRaw, c.start, false)}) {
            EXPECT_EQ(result.value("tiffHeaderStartOffset").typeId(), QMetaType::UInt);
            EXPECT_EQ(result.value("tiffHeaderStartOffset").toUInt(), c.header);
            EXPECT_EQ(result.value("isHeaderIntel").toBool(), c.isIntel);
            EXPECT_EQ(sub(result, "TIFFDateTime").value("dateData").toByteArray(), kDate);
            EXPECT_EQ(recordedOffset(result, "TIFFDateTime"), c.date);
        }
    }
}

TEST(StillHeaderSearch, NoSignatureGivesAnEmptyResult) {
    EXPECT_TRUE(readStill(Bytes(300000, 'x'), FileFormat::kTiff).isEmpty());
    EXPECT_TRUE(readStill(Bytes(), FileFormat::kTiff).isEmpty());
}

// ---- IFD walk ------------------------------------------------------------------------------------------------

TEST(StillWalk, ReportsEveryFieldWithItsAbsoluteOffsetTypeAndCount) {
    TiffBuilder tiff(ByteOrder::Little);
    const int exif = tiff.addIfd();
    const int gps = tiff.addIfd();
    tiff.ascii(0, kDateTime, kDate).pointer(0, kExifPointer, exif).pointer(0, kGpsPointer, gps);
    tiff.ascii(exif, kDateTimeOriginal, kDate)
        .ascii(exif, kDateTimeDigitized, kOtherDate)
        .ascii(exif, kOffsetTime, text(std::string_view("+02:00\0", 7)))
        .entry(exif, kOffsetTimeOriginal, kUndefined, 7, text(std::string_view("-05:30\0", 7)));
    addFullGps(tiff, gps);
    const Bytes jpeg = JpegBuilder().exif(tiff.build()).build();
    const uint32_t h = 12;

    const QVariantMap result = readStill(jpeg, FileFormat::kJpeg);
    EXPECT_EQ(result.value("tiffHeaderStartOffset").toUInt(), h);
    EXPECT_TRUE(result.value("isHeaderIntel").toBool());
    const struct {
        const char* key;
        int ifd;
        uint16_t tag;
        qint64 type;
        qint64 count;
    } fields[] = {{"TIFFDateTime", 0, kDateTime, kAscii, 20},
                  {"ExifDateTimeOriginal", exif, kDateTimeOriginal, kAscii, 20},
                  {"ExifDateTimeDigitized", exif, kDateTimeDigitized, kAscii, 20},
                  {"ExifOffsetTIFFTime", exif, kOffsetTime, kAscii, 7},
                  {"ExifOffsetTimeOriginal", exif, kOffsetTimeOriginal, kUndefined, 7}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.key);
        const QVariantMap field = sub(result, f.key);
        EXPECT_EQ(recordedOffset(result, f.key), h + tiff.valueOffset(f.ifd, f.tag));
        EXPECT_EQ(field.value("fieldType").typeId(), QMetaType::LongLong);
        EXPECT_EQ(field.value("fieldType").toLongLong(), f.type);
        EXPECT_EQ(field.value("fieldCount").toLongLong(), f.count);
    }
    EXPECT_EQ(sub(result, "ExifDateTimeDigitized").value("dateData").toByteArray(), kOtherDate);
    EXPECT_EQ(sub(result, "ExifOffsetTimeOriginal").value("offsetData").toByteArray(),
              text(std::string_view("-05:30\0", 7)));
    EXPECT_FALSE(result.contains("ExifOffsetTimeDigitized"));

    const QVariantMap location = sub(result, "GPSLocation");
    EXPECT_FALSE(location.value("needsConv").toBool());
    const struct {
        const char* name;
        uint16_t tag;
        Bytes data;
    } parts[] = {{"latitudeRef", 1, text(std::string_view("N\0", 2))},
                 {"longitudeRef", 3, text(std::string_view("E\0", 2))},
                 {"altitudeRef", 5, platform::bytesOf({0})},
                 {"altitude", 6, u32Bytes(3400, ByteOrder::Little) + u32Bytes(100, ByteOrder::Little)},
                 {"hPositioningError", 31, u32Bytes(5, ByteOrder::Little) + u32Bytes(1, ByteOrder::Little)}};
    for (const auto& p : parts) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(location.value(QLatin1String(p.name) + "_Data").toByteArray(), p.data);
        EXPECT_EQ(location.value(QLatin1String(p.name) + "_Offset").toUInt(), h + tiff.valueOffset(gps, p.tag));
    }
    EXPECT_EQ(location.value("latitude_Data").toByteArray().size(), 24);
    EXPECT_EQ(location.value("longitude_Offset").toUInt(), h + tiff.valueOffset(gps, 4));
    EXPECT_EQ(sub(result, "GPSTimeStamp").value("dateData").toByteArray().size(), 24);
    EXPECT_EQ(recordedOffset(result, "GPSTimeStamp"), h + tiff.valueOffset(gps, 7));
    EXPECT_FALSE(sub(result, "GPSTimeStamp").value("needsConv").toBool());
    EXPECT_EQ(sub(result, "GPSDateStamp").value("dateData").toByteArray(), text(std::string_view("2021:07:04\0", 11)));
}

struct WalkCase {
    const char* name;
    Bytes file;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

std::vector<WalkCase> walkCases() {
    std::vector<WalkCase> cases;
    {
        // The walk stops at the GPS pointer, having seen DateTime and both pointers; a DateTimeOriginal later in
        // IFD0 is still found because the Exif IFD holds no dates.
        TiffBuilder tiff;
        const int exif = tiff.addIfd();
        const int gps = tiff.addIfd();
        tiff.ascii(0, kDateTime, kDate).pointer(0, kExifPointer, exif).pointer(0, kGpsPointer, gps);
        tiff.ascii(0, kDateTimeOriginal, kDate);
        tiff.raw(exif, 0x829A, kRational, 1, 0);
        addFullGps(tiff, gps);
        cases.push_back({"DateTimeOriginalAfterPointers", tiff.build(), {"TIFFDateTime", "ExifDateTimeOriginal"}, {}});
    }
    {
        TiffBuilder tiff;
        const int gps = tiff.addIfd();
        tiff.pointer(0, kGpsPointer, gps);
        tiff.raw(gps, 1, kAscii, 2, 'N').rationals(gps, 2, {{1, 1}, {2, 1}, {3, 1}});
        tiff.rationals(gps, 7, {{10, 1}, {30, 1}, {0, 1}}).ascii(gps, 29, text(std::string_view("2021:07:04\0", 11)));
        cases.push_back({"LatitudeWithoutLongitude", tiff.build(), {"GPSTimeStamp", "GPSDateStamp"}, {"GPSLocation"}});
    }
    {
        // +0200 padded to 7 bytes has no colon at byte 3; a date with letters fails; a zero date passes.
        TiffBuilder tiff;
        const int exif = tiff.addIfd();
        tiff.ascii(0, kDateTime, text(std::string_view("0000:00:00 00:00:00\0", 20))).pointer(0, kExifPointer, exif);
        tiff.ascii(exif, kDateTimeOriginal, text(std::string_view("2021:07:04 1O:30:00\0", 20)));
        tiff.ascii(exif, kDateTimeDigitized, kDate);
        tiff.ascii(exif, kOffsetTime, text(std::string_view("+0200\0\0", 7)));
        tiff.ascii(exif, kOffsetTimeOriginal, text(std::string_view("+02:00\0", 7)));
        cases.push_back({"ValueChecks",
                         tiff.build(),
                         {"TIFFDateTime", "ExifDateTimeDigitized", "ExifOffsetTimeOriginal"},
                         {"ExifDateTimeOriginal", "ExifOffsetTIFFTime"}});
    }
    {
        // Pointers back to IFD0 (Exif, GPS, next IFD) must end the walk, not repeat it.
        TiffBuilder tiff(ByteOrder::Big);
        tiff.ascii(0, kDateTime, kDate).raw(0, kExifPointer, kLong, 1, 8).raw(0, kGpsPointer, kLong, 1, 8);
        tiff.ascii(0, kDateTimeOriginal, kDate);
        tiff.nextIfd(0, 0);
        cases.push_back(
            {"PointersBackToIfd0", tiff.build(), {"TIFFDateTime", "ExifDateTimeOriginal"}, {"GPSLocation"}});
    }
    {
        // An entry count far beyond the file reads only the entries that are there.
        TiffBuilder tiff;
        tiff.ascii(0, kDateTime, kDate);
        Bytes file = tiff.build();
        file[8] = '\xFF';
        file[9] = '\xFF';
        cases.push_back({"CountBeyondTheFile", file, {"TIFFDateTime"}, {}});
    }
    {
        // No date, no GPS time and no full position: only the header keys.
        TiffBuilder tiff;
        tiff.ascii(0, kOffsetTime, text(std::string_view("+02:00\0", 7)));
        cases.push_back({"OnlyAnOffsetTime", tiff.build(), {"tiffHeaderStartOffset"}, {"ExifOffsetTIFFTime"}});
    }
    return cases;
}

TEST(StillWalk, ReportsWhatTheWalkFindsAndChecks) {
    for (const WalkCase& c : walkCases()) {
        SCOPED_TRACE(c.name);
        const QVariantMap result = readStill(c.file, FileFormat::kTiff);
        for (const char* key : c.present) {
            EXPECT_TRUE(result.contains(QLatin1String(key))) << key;
        }
        for (const char* key : c.absent) {
            EXPECT_FALSE(result.contains(QLatin1String(key))) << key;
        }
    }
}

TEST(StillWalk, BigEndianRationalsNeedConversion) {
    for (const ByteOrder order : {ByteOrder::Big, ByteOrder::Little}) {
        TiffBuilder tiff(order);
        const int gps = tiff.addIfd();
        tiff.pointer(0, kGpsPointer, gps);
        addFullGps(tiff, gps);
        const QVariantMap result = readStill(tiff.build(), FileFormat::kTiff);
        const bool big = order == ByteOrder::Big;
        EXPECT_EQ(result.value("isHeaderIntel").toBool(), !big);
        EXPECT_EQ(sub(result, "GPSTimeStamp").value("needsConv").toBool(), big);
        EXPECT_EQ(sub(result, "GPSLocation").value("needsConv").toBool(), big);
        EXPECT_EQ(sub(result, "GPSLocation").value("latitude_Data").toByteArray().left(4), u32Bytes(52, order));
    }
}

// A GPS field is taken only in the form its bytes are read and written in (coordinates and time stamp three
// rationals, signed or not, altitude and accuracy one, references two ASCII bytes, altitude reference one byte, date stamp eleven
// ASCII bytes). Some phones store the position and time as text: read as rationals, such text gave a position near
// 1°N 1°E, and a save wrote 24 binary bytes over it. Any other form gives no record of the field; the others stay.
TEST(StillWalk, TakesGpsFieldsOnlyInTheFormTheyAreWrittenIn) {
    constexpr uint16_t kSRational = 10;
    const Bytes signedRational = u32Bytes(5, ByteOrder::Little) + u32Bytes(1, ByteOrder::Little);
    const struct {
        const char* name;
        uint16_t tag;
        std::function<void(TiffBuilder&, int)> other;   // adds the field in another form
        std::vector<const char*> absent;   // results, or "GPSLocation" parts, that must be missing
    } cases[] = {
        {"LatitudeAsText",
         2,
         [](TiffBuilder& t, int g) { t.ascii(g, 2, text(std::string_view("52,0,50\0", 8))); },
         {"GPSLocation"}},
        {"LongitudeAsText",
         4,
         [](TiffBuilder& t, int g) { t.ascii(g, 4, text(std::string_view("11,0,10\0", 8))); },
         {"GPSLocation"}},
        {"LatitudeWithTwoRationals",
         2,
         [](TiffBuilder& t, int g) {
             t.rationals(g, 2, {{52, 1}, {30, 1}});
         },
         {"GPSLocation"}},
        {"LatitudeRefOfOneByte", 1, [](TiffBuilder& t, int g) { t.raw(g, 1, kAscii, 1, 'N'); }, {"GPSLocation"}},
        {"TimeStampAsText",
         7,
         [](TiffBuilder& t, int g) { t.ascii(g, 7, text(std::string_view("17,00000,8,00000,29,00000\0", 25))); },
         {"GPSTimeStamp"}},
        // Ten bytes followed by a zero byte: the eleven bytes read as a valid stamp.
        {"DateStampOfTenBytes",
         29,
         [](TiffBuilder& t, int g) { t.ascii(g, 29, text("2021:07:04")); },
         {"GPSDateStamp"}},
        {"AltitudeRefAsShort",
         5,
         [](TiffBuilder& t, int g) { t.raw(g, 5, kShort, 1, 0); },
         {"altitudeRef_Offset", "altitude_Offset"}},
        {"AltitudeAsText",
         6,
         [](TiffBuilder& t, int g) { t.ascii(g, 6, text(std::string_view("34 m\0", 5))); },
         {"altitudeRef_Offset", "altitude_Offset"}},
        {"AccuracyAsShort",
         31,
         [](TiffBuilder& t, int g) { t.raw(g, 31, kShort, 1, 5); },
         {"hPositioningError_Offset"}},
        // Signed rationals have the same bytes: taken.
        {"LatitudeAsSignedRationals",
         2,
         [&](TiffBuilder& t, int g) { t.entry(g, 2, kSRational, 3, signedRational + signedRational + signedRational); },
         {}},
    };
    const char* const results[] = {"GPSLocation", "GPSTimeStamp", "GPSDateStamp"};
    const char* const parts[] = {"latitude_Offset", "longitude_Offset", "altitudeRef_Offset", "altitude_Offset",
                                 "hPositioningError_Offset"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TiffBuilder tiff;
        const int gps = tiff.addIfd();
        tiff.pointer(0, kGpsPointer, gps);
        addFullGps(tiff, gps, c.tag);
        c.other(tiff, gps);
        tiff.append(Bytes(64, '\0'));   // bytes enough after every value for the lengths of the taken forms
        const QVariantMap result = readStill(tiff.build(), FileFormat::kTiff);
        const auto isAbsent = [&](const char* key) {
            return std::find_if(c.absent.begin(), c.absent.end(),
                                [&](const char* a) { return std::string_view(a) == key; }) != c.absent.end();
        };
        for (const char* key : results) {
            EXPECT_EQ(result.contains(QLatin1String(key)), !isAbsent(key)) << key;
        }
        if (result.contains("GPSLocation")) {
            const QVariantMap location = sub(result, "GPSLocation");
            for (const char* part : parts) {
                EXPECT_EQ(location.contains(QLatin1String(part)), !isAbsent(part)) << part;
            }
        }
    }
}

// A RAW file whose IFD0 has no DateTime takes it from the IFD0 of its embedded JPEG (tag 0x002E), but only when
// that JPEG's TIFF header has the same byte order.
TEST(StillWalk, TakesDateTimeFromTheEmbeddedJpegOfSameByteOrder) {
    for (const ByteOrder inner : {ByteOrder::Little, ByteOrder::Big}) {
        TiffBuilder embedded(inner);
        embedded.ascii(0, kDateTime, kOtherDate);
        const Bytes jpeg = JpegBuilder().exif(embedded.build()).append(realJpeg(8, 8).mid(2)).build();
        TiffBuilder raw(ByteOrder::Little, 85);
        raw.ascii(0, kDateTimeOriginal, kDate);
        raw.tailPointer(0, 0x002E, kUndefined, static_cast<uint32_t>(jpeg.size())).append(jpeg);
        const uint32_t jpegAt = raw.tailOffset();
        const Bytes built = raw.build();
        const QVariantMap result = readStill(built, FileFormat::kRaw);
        if (inner == ByteOrder::Little) {
            EXPECT_EQ(sub(result, "TIFFDateTime").value("dateData").toByteArray(), kOtherDate);
            EXPECT_EQ(recordedOffset(result, "TIFFDateTime"), jpegAt + 12 + embedded.valueOffset(0, kDateTime));
        } else {
            EXPECT_FALSE(result.contains("TIFFDateTime"));
        }
        EXPECT_EQ(result.value("tiffHeaderStartOffset").toUInt(), 0u);
    }
}

// Still offsets are 32-bit numbers: in a file of more than 4 GiB a date ending at 4 GiB is recorded, one ending a
// byte later is not, and a header + offset sum beyond 4 GiB is not read where a 32-bit sum would wrap to.
TEST(StillWalk, RecordsNoFieldEndingBeyondFourGiB) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const uint64_t fourGiB = uint64_t(1) << 32;
    const struct {
        const char* name;
        uint32_t header;   // found by the search; junk before it
        uint32_t dateAt;   // the DateTime value offset, relative to the header
        uint64_t writtenAt;   // where a valid date lies in the file
        bool recorded;
    } cases[] = {
        {"EndsAtFourGiB", 0, static_cast<uint32_t>(fourGiB - 19), fourGiB - 19, true},
        {"EndsOneByteLater", 0, static_cast<uint32_t>(fourGiB - 18), fourGiB - 18, false},
        {"SumWouldWrap", 0x1000, static_cast<uint32_t>(fourGiB - 0x1000 + 0x40), 0x40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        TiffBuilder tiff;
        tiff.raw(0, kDateTime, kAscii, 20, c.dateAt);
        file.write(Bytes(c.header, '.'));
        file.write(tiff.build());
        // Sparse: only the pages written take space.
        if (!file.resize(static_cast<qint64>(fourGiB + 64))) {
            GTEST_SKIP() << "cannot create a file of more than 4 GiB in " << dir.path().toStdString();
        }
        ASSERT_TRUE(file.seek(static_cast<qint64>(c.writtenAt)));
        file.write(kDate);
        file.close();

        const auto result = Reader::savereadDatesAtPath(path, FileFormat::kTiff);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->value("tiffHeaderStartOffset").toUInt(), c.header);
        EXPECT_EQ(recordedOffset(*result, "TIFFDateTime"),
                  c.recorded ? std::optional<uint32_t>(static_cast<uint32_t>(c.writtenAt)) : std::nullopt);
        QFile::remove(path);
    }
}

// ---- Containers feeding the walk -------------------------------------------------------------------------

Bytes box(std::string_view type, const Bytes& content) {
    Bytes out = u32Bytes(static_cast<uint32_t>(content.size() + 8), ByteOrder::Big) + text(type);
    return out + content;
}

Bytes uuidBox(std::initializer_list<uint8_t> uuid, const Bytes& content) {
    return box("uuid", platform::bytesOf(uuid) + content);
}

// A pointer is relative to the header of the IFD that holds it: CMT1's GPS IFD lies in CMT1, not in CMT2 (the last
// header walked).
TEST(StillContainers, Cr3TakesBothCmtHeadersAndReportsTheXmpOffset) {
    TiffBuilder cmt1(ByteOrder::Little);
    const int gps = cmt1.addIfd();
    cmt1.ascii(0, kDateTime, kOtherDate).pointer(0, kGpsPointer, gps);
    addFullGps(cmt1, gps);
    TiffBuilder cmt2(ByteOrder::Little);
    cmt2.ascii(0, kDateTimeOriginal, kDate).ascii(0, kOffsetTimeOriginal, text(std::string_view("+01:00\0", 7)));
    const Bytes ftyp = box("ftyp", text("crx ") + u32Bytes(1, ByteOrder::Big) + text("crx isom"));
    const Bytes metadata =
        uuidBox({0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0, 0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48},
                box("CMT1", cmt1.build()) + box("CMT2", cmt2.build()));
    const Bytes moov = box("moov", metadata);
    const Bytes xmp =
        uuidBox({0xbe, 0x7a, 0xcf, 0xcb, 0x97, 0xa9, 0x42, 0xe8, 0x9c, 0x71, 0x99, 0x94, 0x91, 0xe3, 0xaf, 0xac},
                text("<?xpacket begin=''?>"));
    const Bytes file = ftyp + moov + xmp + box("mdat", Bytes(16, '\0'));
    const uint32_t cmt1At = static_cast<uint32_t>(ftyp.size() + 8 + 24 + 8);
    const uint32_t cmt2At = static_cast<uint32_t>(cmt1At + cmt1.build().size() + 8);

    const QVariantMap result = readStill(file, FileFormat::kRaw, 0, true);
    EXPECT_FALSE(result.contains("tiffHeaderStartOffset"));
    EXPECT_TRUE(result.value("isHeaderIntel").toBool());
    EXPECT_EQ(result.value("cr3XmpOffset").toUInt(), static_cast<uint32_t>(ftyp.size() + moov.size() + 24));
    EXPECT_EQ(recordedOffset(result, "TIFFDateTime"), cmt1At + cmt1.valueOffset(0, kDateTime));
    EXPECT_EQ(recordedOffset(result, "ExifDateTimeOriginal"), cmt2At + cmt2.valueOffset(0, kDateTimeOriginal));
    EXPECT_TRUE(result.contains("ExifOffsetTimeOriginal"));
    EXPECT_EQ(sub(result, "GPSLocation").value("latitude_Offset").toUInt(), cmt1At + cmt1.valueOffset(gps, 2));
    EXPECT_EQ(recordedOffset(result, "GPSDateStamp"), cmt1At + cmt1.valueOffset(gps, 29));
}

TEST(StillContainers, JpegAndPngCarryTheirTiffHeader) {
    TiffBuilder tiff(ByteOrder::Big);
    tiff.ascii(0, kDateTimeOriginal, kDate);
    const Bytes packet = text("<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>");
    {
        JpegBuilder jpeg;
        jpeg.segment(0xE0, text("JFIF\0")).xmp(packet).exif(tiff.build()).append(realJpeg(8, 8).mid(2));
        const QVariantMap result = readStill(jpeg.build(), FileFormat::kJpeg);
        const uint32_t header = static_cast<uint32_t>(jpeg.segmentOffset(2) + 10);
        EXPECT_EQ(result.value("tiffHeaderStartOffset").toUInt(), header);
        EXPECT_EQ(result.value("jpgXMPOffset").toUInt(), static_cast<uint32_t>(jpeg.segmentOffset(1) + 33));
        EXPECT_EQ(recordedOffset(result, "ExifDateTimeOriginal"), header + tiff.valueOffset(0, kDateTimeOriginal));
    }
    {
        // A JPEG without EXIF is not searched: a TIFF signature in its image data is not a header.
        const Bytes jpeg = JpegBuilder().xmp(packet).segment(0xC0, Bytes(15, '\0')).append(tiff.build()).build();
        const QVariantMap result = readStill(jpeg, FileFormat::kJpeg);
        EXPECT_EQ(result.keys(), QStringList{"jpgXMPOffset"});
    }
    {
        PngBuilder png;
        png.ihdr().idat().exif(tiff.build()).iend();
        const QVariantMap result = readStill(png.build(), FileFormat::kPng);
        const uint32_t header = static_cast<uint32_t>(png.chunkOffset(2) + 8);
        EXPECT_EQ(result.value("tiffHeaderStartOffset").toUInt(), header);
        EXPECT_EQ(recordedOffset(result, "ExifDateTimeOriginal"), header + tiff.valueOffset(0, kDateTimeOriginal));
    }
}

// ---- RAW previews --------------------------------------------------------------------------------------------

TEST(StillPreviews, TakesTheFirstLargeEnoughPreviewAndStopsThere) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Bytes small = realJpeg(160, 120);
    const Bytes medium = realJpeg(1620, 1080);
    TiffBuilder tiff(ByteOrder::Big);
    tiff.ascii(0, 0x010F, text(std::string_view("Canon\0", 6))).ascii(0, 0x0110, text(std::string_view("EOS R6\0", 7)));
    const Bytes header = tiff.build();
    // Near the start, and with the medium preview's start of image across the end of a file's head (at 1 to 3 bytes
    // before it, the marker lies partly in the head).
    const auto head = static_cast<qsizetype>(PositionedReader::kHeadLength);
    for (const qsizetype padding : {qsizetype(200), head - header.size() - small.size() - 30 - 2}) {
        SCOPED_TRACE(padding);
        Bytes file = header + Bytes(padding, '\0');
        file += small + Bytes(30, '\0');
        const auto mediumAt = static_cast<uint32_t>(file.size());
        file += medium + Bytes(30, '\0');
        file += realJpeg(6000, 4000) + Bytes(200, '\0');

        for (const PositionedReader& reader : {PositionedReader::fromMemory(file), openedAsFile(dir, file)}) {
            const QVariantMap result = Reader::savereadInternalJPGs(reader, Reader::TiffHeaderInfo{0, false});
            EXPECT_EQ(result.value("jpgSize").toSize(), QSize(1620, 1080));
            EXPECT_EQ(result.value("soiOffset").toUInt(), mediumAt);
            EXPECT_EQ(result.value("eoiOffset").toUInt(), mediumAt + medium.size());
            EXPECT_EQ(result.value("jpgData").toByteArray(), medium);
            EXPECT_EQ(result.value("make").toString(), "Canon");
            EXPECT_EQ(result.value("model").toString(), "EOS R6");
        }
    }
}

// The scan tests many positions at once: a preview is found wherever its markers fall among them, after 0xFF bytes
// that begin no marker, and with its end of image two bytes before the file's end (a marker needs four bytes).
TEST(StillPreviews, FindsThePreviewWhereverItsMarkersFall) {
    const Bytes preview = realJpeg(320, 240);
    for (qsizetype shift = 0; shift < 34; ++shift) {
        SCOPED_TRACE(shift);
        const Bytes file = Bytes(16 + shift, '\xFF') + Bytes(1, '\0') + preview + Bytes(2, '\0');
        const QVariantMap result = Reader::savereadInternalJPGs(PositionedReader::fromMemory(file), std::nullopt);
        EXPECT_EQ(result.value("soiOffset").toUInt(), uint32_t(17 + shift));
        EXPECT_EQ(result.value("jpgData").toByteArray(), preview);
    }
}

TEST(StillPreviews, NestedThumbnailAndBrokenCandidate) {
    // A preview holding its own thumbnail (in an APP1 segment) is taken whole.
    const Bytes thumb = realJpeg(40, 30);
    const Bytes outer = realJpeg(320, 240);
    const Bytes withThumb = JpegBuilder().segment(0xE1, text("Exif\0\0") + thumb).append(outer.mid(2)).build();
    Bytes file = Bytes(64, '\0') + withThumb + Bytes(64, '\0');
    // Then a start and end of image around bytes that are no JPEG: the scan stops and keeps the best so far.
    file += platform::bytesOf({0xFF, 0xD8, 0xFF, 0x00, 0x00, 0xFF, 0xD9}) + Bytes(16, '\0');
    file += realJpeg(480, 360) + Bytes(16, '\0');

    const QVariantMap result = Reader::savereadInternalJPGs(PositionedReader::fromMemory(file), std::nullopt);
    EXPECT_EQ(result.value("jpgSize").toSize(), QSize(320, 240));
    EXPECT_EQ(result.value("soiOffset").toUInt(), 64u);
    EXPECT_EQ(result.value("jpgData").toByteArray(), withThumb);
    EXPECT_FALSE(result.contains("make"));
}

// ---- Value checks ------------------------------------------------------------------------------------------

TEST(StillValueChecks, AcceptOnlyTheFormOfTheirType) {
    const struct {
        const char* name;
        bool (*check)(platform::ByteView);
        std::string_view bytes;
        bool valid;
    } cases[] = {
        {"Date", Reader::verifyDateData, {"2021:07:04 10:30:00\0", 20}, true},
        {"DateOf19Bytes", Reader::verifyDateData, {"2021:07:04 10:30:00", 19}, true},
        {"DateOfSpaces", Reader::verifyDateData, {"    :  :     :  :  \0", 20}, true},
        {"DateWithLetter", Reader::verifyDateData, {"2021:07:04 10:3O:00\0", 20}, false},
        {"DateWithDashes", Reader::verifyDateData, {"2021-07-04 10:30:00\0", 20}, false},
        {"DateTooShort", Reader::verifyDateData, {"2021:07:04 10:30\0", 17}, false},
        {"Offset", Reader::verifyOffsetData, {"+02:00\0", 7}, true},
        {"OffsetMinus", Reader::verifyOffsetData, {"-09:30 ", 7}, true},
        {"OffsetWithoutColon", Reader::verifyOffsetData, {"+0200\0\0", 7}, false},
        {"OffsetWithoutSign", Reader::verifyOffsetData, {"02:00\0\0", 7}, false},
        {"OffsetOf6Bytes", Reader::verifyOffsetData, {"+02:00", 6}, false},
        {"GpsDate", Reader::verifyGpsDateStampData, {"2021:07:04\0", 11}, true},
        {"GpsDateUnterminated", Reader::verifyGpsDateStampData, {"2021:07:041", 11}, false},
        {"GpsDateWithSpace", Reader::verifyGpsDateStampData, {"2021:07: 4\0", 11}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check(text(c.bytes)), c.valid);
    }
}

TEST(StillValueChecks, FirstStringEndsAtTheFirstZeroByte) {
    EXPECT_EQ(Reader::firstStringSubDataFrom(text(std::string_view("Canon\0EOS\0", 10))), "Canon");
    const Bytes empty = Reader::firstStringSubDataFrom(text(std::string_view("\0x", 2)));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(Reader::firstStringSubDataFrom(text("Canon")).isNull());
    EXPECT_TRUE(Reader::firstStringSubDataFrom(Bytes()).isNull());
}

}   // namespace
