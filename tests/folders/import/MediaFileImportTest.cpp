// A file taken into a media item as the folder import takes it: the date source chosen by the import, and, on
// the real camera files, the OLD dates and locations against exiftool and the verification that follows.

#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "platform/FileTimes.h"
#include "platform/PositionedReader.h"
#include "platform/TimeZone.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/media/RiffBuilder.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>

namespace {

using FileState = MySinglePic::FileState;
using Key = MySinglePic::AttributeKey;
using platform::ByteOrder;
using platform::Bytes;
using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;
using still_testing::JpegBuilder;
using still_testing::PngBuilder;
using still_testing::text;
using still_testing::TiffBuilder;
using testing_support::utcDate;

Bytes stampData(std::string_view stamp) { return text(stamp) + Bytes(1, '\0'); }

QString writeFile(const QTemporaryDir& dir, const QString& name, const Bytes& bytes) {
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? file.fileName() : QString();
}

// A JPEG whose EXIF holds the given date tags (tag, stamp); a stamp of zeros is an empty tag.
Bytes jpegWithDates(const std::vector<std::pair<uint16_t, std::string_view>>& dates) {
    TiffBuilder tiff(ByteOrder::Big);
    const int exif = tiff.addIfd();
    tiff.pointer(0, 0x8769, exif);
    for (const auto& [tag, stamp] : dates) {
        tiff.ascii(tag == 0x0132 ? 0 : exif, tag, stampData(stamp));
    }
    return JpegBuilder().exif(tiff.build()).append(platform::bytesOf({0xFF, 0xD9})).build();
}

Bytes pngWithXmp(std::string_view properties) {
    const Bytes packet =
        text("<?xpacket begin=\"\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description ") +
        text(properties) + text("/></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>");
    return PngBuilder().ihdr().xmp(packet).idat().iend().build();
}

// The file's creation date as the import dates media without usable metadata.
OptionalDate creationOf(const QString& path) {
    const auto times = platform::FileTimes::atPath(path);
    return times ? (times->creation ? times->creation : OptionalDate(times->modification)) : std::nullopt;
}

struct ChoiceCase {
    const char* name;
    const char* file;
    Bytes bytes;
    std::optional<int32_t> type;   // none: no item
    std::optional<OptionalDate> date;   // none: the file's creation date
};

TEST(MediaFileImportTest, DateSourceChosenAsTheImportChoosesIt) {
    folder_testing::RecordingHub hub;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr uint16_t kOriginal = 0x9003;
    constexpr uint16_t kDigitized = 0x9004;
    constexpr uint16_t kModify = 0x0132;
    constexpr std::string_view kZero = "0000:00:00 00:00:00";
    RiffBuilder avi("AVI ");
    avi.list("hdrl", RiffBuilder::chunkBytes("IDIT", Bytes("Mon Mar 10 15:04:43 2003\n\0", 26)));
    avi.chunk("idx1", Bytes(16, '\0'));
    const Date march2003 = TimeZone::system().dateFromLocal({2003, 3, 10, 15, 4, 43});
    const std::vector<ChoiceCase> cases = {
        {"EmptyOriginalGivesWayToDigitized", "a.jpg",
         jpegWithDates({{kOriginal, kZero}, {kDigitized, "2021:07:04 10:30:00"}}), 2,
         TimeZone::system().dateFromLocal({2021, 7, 4, 10, 30, 0})},
        {"EmptyOriginalAlone", "b.jpg", jpegWithDates({{kOriginal, kZero}}), 5, std::nullopt},
        {"EmptyDigitizedAlone", "c.jpg", jpegWithDates({{kDigitized, kZero}}), 6, std::nullopt},
        {"EmptyTiffAlone", "d.jpg", jpegWithDates({{kModify, kZero}}), 7, std::nullopt},
        {"NoDateTags", "e.jpg", jpegWithDates({}), 11, std::nullopt},
        // A stamp that does not read counts as an empty one.
        {"UnreadableOriginal", "f.jpg", jpegWithDates({{kOriginal, "2021:13:45 10:30:00"}}), 5, std::nullopt},
        {"XmpCreationDate", "g.png", pngWithXmp("photoshop:DateCreated=\"2021-07-04T10:30:00+02:00\""), 1,
         utcDate(2021, 7, 4, 8, 30)},
        {"XmpModifyDateAlone", "h.png", pngWithXmp("xmp:ModifyDate=\"2021-07-04T10:30:00Z\""), 3,
         utcDate(2021, 7, 4, 10, 30)},
        {"AviDate", "i.avi", avi.build(), 15, march2003},
        {"NotAMedium", "j.txt", text("notes"), std::nullopt, std::nullopt},
        {"Sidecar", "k.xmp", text("<x:xmpmeta/>"), std::nullopt, std::nullopt},
    };
    MySingleFolder folder(hub, dir.path(), true);
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir, QLatin1String(c.file), c.bytes);
        ASSERT_FALSE(path.isEmpty());
        MySinglePic* pic = MediaFileImport::importFile(folder, QLatin1String(c.file));
        ASSERT_EQ(pic != nullptr, c.type.has_value());
        if (!pic) {
            continue;
        }
        EXPECT_EQ(pic->spType(), dateSource::fromNumber(*c.type));
        EXPECT_EQ(pic->dates().spDateTimeOriginal(), c.date ? *c.date : creationOf(path));
        EXPECT_EQ(pic->spSingleRealFolder(), &folder);
        EXPECT_EQ(pic->verification().updatedUnchangedFileState(), FileState::Unchanged);
    }
}

// A TIFF date later than the file's own creation is not the capture date (where the birth time is known).
TEST(MediaFileImportTest, ModifyDateYoungerThanTheFileTakesTheCreationDate) {
    folder_testing::RecordingHub hub;
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("late.jpg"), jpegWithDates({{0x0132, "2090:01:01 00:00:00"}}));
    const auto times = platform::FileTimes::atPath(path);
    ASSERT_TRUE(times);
    if (!times->creation) {
        GTEST_SKIP() << "the file system reports no birth times";
    }
    MySingleFolder folder(hub, dir.path(), true);
    MySinglePic* pic = MediaFileImport::importFile(folder, QStringLiteral("late.jpg"));
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->spType(), DateSource::TiffPreferringFileDate);
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), times->creation);
    EXPECT_EQ(pic->dates().tiffDateTimeOLD(), TimeZone::system().dateFromLocal({2090, 1, 1, 0, 0, 0}));
}

// --- Real files against exiftool ---------------------------------------------------------------------------

const QStringList kMediaFolders = {"jpeg", "tiff", "raw",  "cr3", "heic", "avif", "png",
                                   "webp", "gif",  "pict", "mov", "mp4",  "avi"};

// exiftool's "yyyy:MM:dd HH:mm[:ss][.fff][Z|+hh:mm]" (stamps without zone in the system zone); a zero stamp is
// the empty marker; none for a text without a time.
std::optional<OptionalDate> exiftoolDate(const QVariant& value, bool utcWithoutZone = false) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4}):(\d\d):(\d\d) (\d\d):(\d\d)(?::(\d\d))?(?:\.\d+)?(Z|[+-]\d\d:\d\d)?$)"));
    const QString stamp = value.toString().trimmed();
    if (stamp.startsWith(QLatin1String("0000:00:00"))) {
        return OptionalDate(Date::distantPast());
    }
    const auto m = pattern.match(stamp);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const platform::CivilDateTime local{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                        m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()};
    const QString zone = m.captured(7);
    if (zone.isEmpty()) {
        return OptionalDate((utcWithoutZone ? TimeZone::gmt() : TimeZone::system()).dateFromLocal(local));
    }
    const int sign = zone.startsWith(u'-') ? -1 : 1;
    const int offset =
        zone == QLatin1String("Z") ? 0 : sign * (zone.mid(1, 2).toInt() * 3600 + zone.mid(4, 2).toInt() * 60);
    return OptionalDate(TimeZone::gmt().dateFromLocal(local).addingTimeInterval(-offset));
}

// The first of exiftool's tags that gives a date, its offset-time tag added to a stamp without a zone; for an EXIF
// stamp without an offset time of its own, the camera's clock: the first offset time the file states (capture,
// digitized, modify date).
using OracleTags = std::vector<std::pair<const char*, const char*>>;

QString exifClockOf(const QVariantMap& exif) {
    for (const char* tag : {"ExifIFD:OffsetTimeOriginal", "IFD0:OffsetTimeOriginal", "ExifIFD:OffsetTimeDigitized",
                            "IFD0:OffsetTimeDigitized", "ExifIFD:OffsetTime"}) {
        if (const QString offset = exif.value(QLatin1String(tag)).toString(); offset.size() == 6) {
            return offset;
        }
    }
    return {};
}

std::optional<OptionalDate> oracleDate(const QVariantMap& exif, const OracleTags& tags, bool utcWithoutZone = false) {
    for (const auto& [tag, offsetTag] : tags) {
        const QVariant value = exif.value(QLatin1String(tag));
        if (!value.isValid()) {
            continue;
        }
        QString stamp = value.toString();
        const bool zoned = stamp.contains(u'+') || stamp.lastIndexOf(u'-') >= 0;
        if (offsetTag && exif.contains(QLatin1String(offsetTag)) && !zoned) {
            stamp += exif.value(QLatin1String(offsetTag)).toString();
        } else if (offsetTag && !zoned && !stamp.startsWith(QLatin1String("0000"))) {
            stamp += exifClockOf(exif);
        }
        if (auto date = exiftoolDate(stamp, utcWithoutZone)) {
            return date;
        }
    }
    return std::nullopt;
}

struct Expectation {
    const char* file;
    const char* what;   // "location", "original", ...
    const char* reason;
};

// Where the design deliberately differs from exiftool.
const Expectation kExpectations[] = {
    {"jpeg/mei_Samsung_GT-I9000_GalaxyS.jpg", "location",
     "GPS fields of 0/0 degrees: exiftool reports 0, 0; a position of exactly 0, 0 counts as no location"},
    {"mp4/mei_Issue_515.mp4", "location",
     "the position is in a 3GPP 'loci' box of binary numbers; locations are read only from ISO 6709 texts"},
};

bool isExpectedDifference(const QString& file, const char* what) {
    return std::any_of(std::begin(kExpectations), std::end(kExpectations), [&](const Expectation& e) {
        return file == QLatin1String(e.file) && qstrcmp(e.what, what) == 0;
    });
}

void expectSameDate(const QString& file, const char* what, OptionalDate ours, std::optional<OptionalDate> oracle,
                    bool emptyMeansNone) {
    if (isExpectedDifference(file, what)) {
        return;
    }
    SCOPED_TRACE(what);
    OptionalDate expected = oracle.value_or(std::nullopt);
    if (emptyMeansNone && expected && expected->isDistantPast()) {
        expected.reset();   // an empty stamp dates nothing for the EXIF and TIFF source types
    }
    ASSERT_EQ(ours.has_value(), expected.has_value());
    if (ours) {
        // exiftool shows fractions of a second that the stamps' own fields do not hold.
        EXPECT_EQ(std::floor(ours->secondsSince1970()), std::floor(expected->secondsSince1970()));
    }
}

// The first recorded offset of the item, whatever kind of field it belongs to; 0 for none.
uint64_t firstRecordedOffset(const MySinglePic& pic) {
    const QVariantMap attributes = pic.record().singlePicAttributes();
    for (const QString* key : {&Key::kExifDateTimeOriginalOffset, &Key::kExifDateTimeDigitizedOffset,
                               &Key::kTIFFDateTimeOffset, &Key::kQTMvhdCreaDateOffset, &Key::kQTMvhdModDateOffset,
                               &Key::kQTMetaDateOffset, &Key::kRiffCreaDateOffset}) {
        if (const uint64_t offset = attributes.value(*key).toULongLong(); offset != 0) {
            return offset;
        }
    }
    for (const QVariant& record : attributes.value(Key::kXmpDateInfos).toMap()) {
        return record.toMap().value(QStringLiteral("offset")).toULongLong();
    }
    const QVariantList locations = attributes.value(Key::kQtLocations).toList();
    if (!locations.isEmpty()) {
        return locations.first().toMap().value(QStringLiteral("offset")).toULongLong();
    }
    return attributes.value(Key::kGPSLocation).toMap().value(QStringLiteral("latitude_Offset")).toULongLong();
}

bool flipByteAt(const QString& path, uint64_t offset) {
    const auto before = platform::FileTimes::atPath(path);
    const auto writer = platform::PositionedWriter::open(path);
    if (!before || !writer) {
        return false;
    }
    const auto byte = writer->reader().bytesAt(offset, 1);
    if (!byte || !writer->writeAt(offset, Bytes(1, static_cast<char>(byte->front() ^ 0x01)))) {
        return false;
    }
    // The write hides itself: only the bytes tell.
    const double seconds = before->modification.secondsSince1970();
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(std::floor(seconds)), static_cast<long>((seconds - std::floor(seconds)) * 1e9)}};
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

TEST(MediaFileImportRealFiles, OldDatesAndLocationsAgreeWithExiftoolAndVerifyUnchanged) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    folder_testing::RecordingHub hub;
    QTemporaryDir copies;
    ASSERT_TRUE(copies.isValid());
    MySingleFolder copiesFolder(hub, copies.path(), true);
    int imported = 0;
    int flipped = 0;
    for (const QString& folderName : kMediaFolders) {
        const QStringList files = testing_support::realFixtureFiles(folderName);
        QStringList paths;
        for (const QString& file : files) {
            paths.append(QDir(root).filePath(file));
        }
        const auto oracle = testing_support::exiftoolJsonForFiles(paths, {});
        ASSERT_TRUE(oracle);
        MySingleFolder folder(hub, QDir(root).filePath(folderName), true);
        for (const QString& file : files) {
            SCOPED_TRACE(file.toStdString());
            const QVariantMap exif = oracle->at(QDir(root).filePath(file));
            MySinglePic* pic = MediaFileImport::importFile(folder, QFileInfo(file).fileName());
            ASSERT_TRUE(pic);
            ++imported;
            const DateSource type = pic->spType();
            const bool exifType = dateSource::isStillFieldDated(type);
            if (pic->isMovie()) {
                // Movie header times are UTC (the folder does not correct them by zone); the AVI date is local.
                expectSameDate(file, "original", pic->dates().exifDateTimeOriginalOLD(),
                               type == DateSource::AviDate ? oracleDate(exif, {{"RIFF:DateTimeOriginal", nullptr}})
                               : type == DateSource::MovieHeaderCreation || type == DateSource::EmptyMovieHeaderFileDate
                                   ? oracleDate(exif, {{"QuickTime:CreateDate", nullptr}}, true)
                                   : std::nullopt,
                               false);
                if (dateSource::isMovieHeaderDated(type)) {
                    expectSameDate(file, "modify", pic->dates().tiffDateTimeOLD(),
                                   oracleDate(exif, {{"QuickTime:ModifyDate", nullptr}}, true), false);
                }
            } else {
                expectSameDate(file, "original", pic->dates().exifDateTimeOriginalOLD(),
                               pic->dates().isCreaXmp()
                                   ? oracleDate(exif, {{"XMP-photoshop:DateCreated", nullptr},
                                                       {"XMP-exif:DateTimeOriginal", nullptr}})
                                   : oracleDate(exif, {{"ExifIFD:DateTimeOriginal", "ExifIFD:OffsetTimeOriginal"},
                                                       {"IFD0:DateTimeOriginal", "IFD0:OffsetTimeOriginal"}}),
                               exifType);
                expectSameDate(
                    file, "digitized", pic->dates().exifDateTimeDigitizedOLD(),
                    pic->dates().isDigiXmp()
                        ? oracleDate(exif, {{"XMP-xmp:CreateDate", nullptr}, {"XMP-exif:DateTimeDigitized", nullptr}})
                        : oracleDate(exif, {{"ExifIFD:CreateDate", "ExifIFD:OffsetTimeDigitized"},
                                            {"IFD0:CreateDate", "IFD0:OffsetTimeDigitized"}}),
                    exifType);
                expectSameDate(file, "modify", pic->dates().tiffDateTimeOLD(),
                               pic->dates().isModiXmp()
                                   ? oracleDate(exif, {{"XMP-xmp:ModifyDate", nullptr}, {"XMP-tiff:DateTime", nullptr}})
                                   : oracleDate(exif, {{"IFD0:ModifyDate", "ExifIFD:OffsetTime"}}),
                               exifType);
            }
            if (!isExpectedDifference(file, "location")) {
                SCOPED_TRACE("location");
                const bool oracleHasLocation = exif.contains(QStringLiteral("Composite:GPSLatitude")) &&
                                               exif.contains(QStringLiteral("Composite:GPSLongitude"));
                ASSERT_EQ(pic->location().gpsLat().has_value(), oracleHasLocation);
                if (oracleHasLocation) {
                    EXPECT_NEAR(*pic->location().gpsLat(),
                                exif.value(QStringLiteral("Composite:GPSLatitude")).toDouble(), 1e-7);
                    EXPECT_NEAR(*pic->location().gpsLong(),
                                exif.value(QStringLiteral("Composite:GPSLongitude")).toDouble(), 1e-7);
                }
            }
            EXPECT_EQ(pic->verification().updatedUnchangedFileState(), FileState::Unchanged);

            // One recorded byte changed in a copy, its file dates kept: the content changed.
            const uint64_t offset = firstRecordedOffset(*pic);
            if (offset == 0) {
                continue;
            }
            const QString copy = testing_support::copyRealFixture(file, copies.path());
            ASSERT_FALSE(copy.isEmpty());
            MySinglePic* copied = MediaFileImport::importFile(copiesFolder, QFileInfo(copy).fileName());
            ASSERT_TRUE(copied);
            ASSERT_EQ(copied->verification().updatedUnchangedFileState(), FileState::Unchanged);
            ASSERT_TRUE(flipByteAt(copy, offset));
            copied->verification().setLastCheckedAt(std::nullopt);
            EXPECT_EQ(copied->verification().updatedUnchangedFileState(), FileState::ContentChanged);
            ++flipped;
        }
    }
    EXPECT_GT(imported, 0);
    EXPECT_GT(flipped, 0);
}

}   // namespace
