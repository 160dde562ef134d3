// The unchanged-file verification: a file verifies as unchanged only while its existence, sidecars, size,
// file-system dates and every recorded byte are as they were read; and the group states and pre-save keys.

#include "media/readers/MySingleFolderDataReader.h"
#include "media/item/ItemRenameState.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "media/item/RecordedFields.h"
#include "platform/Localized.h"
#include "platform/PositionedReader.h"
#include "platform/SharedFileUpdate.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>

namespace {

using FileState = MySinglePic::FileState;
using Key = MySinglePic::AttributeKey;
using media_testing::FakeFolder;
using media_testing::FakeHub;
using platform::ByteOrder;
using platform::Bytes;
using platform::Date;
using platform::FileTimes;
using platform::OptionalDate;
using still_testing::JpegBuilder;
using still_testing::text;
using still_testing::TiffBuilder;
using testing_support::utcDate;

Bytes stampData(std::string_view stamp) { return text(stamp) + Bytes(1, '\0'); }

// A folder whose own-write stamp and connection the tests set.
class WatchedFolder : public FakeFolder {
public:
    using FakeFolder::FakeFolder;
    OptionalDate lastLocalChange() const override { return localChange; }
    bool isDisconnected() const override { return disconnected; }
    OptionalDate localChange;
    bool disconnected = false;
};

bool setModificationTime(const QString& path, Date date) {
    const double whole = std::floor(date.secondsSince1970());
    const long nanoseconds = static_cast<long>((date.secondsSince1970() - whole) * 1e9);
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(whole), nanoseconds}};
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Changes one byte and puts the modification time back, as a program that hides its write would.
bool flipByteAt(const QString& path, uint64_t offset) {
    const auto before = FileTimes::atPath(path);
    const auto writer = platform::PositionedWriter::open(path);
    if (!before || !writer) {
        return false;
    }
    const auto byte = writer->reader().bytesAt(offset, 1);
    return byte && writer->writeAt(offset, Bytes(1, static_cast<char>(byte->front() ^ 0x20))) &&
           setModificationTime(path, before->modification);
}

// A JPEG with a TIFF date, an EXIF original date with its offset time and GPS time, date and position.
Bytes sampleJpeg() {
    TiffBuilder tiff(ByteOrder::Little);
    const int exif = tiff.addIfd();
    const int gps = tiff.addIfd();
    tiff.ascii(0, 0x0132, stampData("2021:07:04 12:00:00")).pointer(0, 0x8769, exif).pointer(0, 0x8825, gps);
    tiff.ascii(exif, 0x9003, stampData("2021:07:04 10:30:00")).ascii(exif, 0x9011, stampData("+02:00"));
    tiff.ascii(gps, 1, text(std::string_view("N\0", 2)))
        .rationals(gps, 2, {{48, 1}, {51, 1}, {30240, 1000}})
        .ascii(gps, 3, text(std::string_view("E\0", 2)))
        .rationals(gps, 4, {{2, 1}, {17, 1}, {40200, 1000}})
        .rationals(gps, 7, {{8, 1}, {30, 1}, {0, 1}})
        .ascii(gps, 29, stampData("2021:07:04"));
    return JpegBuilder().exif(tiff.build()).append(platform::bytesOf({0xFF, 0xD9})).build();
}

class VerificationTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString write(const QString& name, const Bytes& bytes) {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return file.fileName();
    }
    // The sample JPEG taken in as the import takes it.
    std::unique_ptr<MySinglePic> importedJpeg(const QString& name = QStringLiteral("a.jpg")) {
        const QString path = write(name, sampleJpeg());
        auto pic = std::make_unique<MySinglePic>(name, m_folder, DateSource::ExifOriginal, utcDate(2021, 7, 4, 8, 30));
        pic->intake().setImageAttributesFromTheDatesData(
            MySingleFolderDataReader::savereadDatesAtPath(path, FileFormat::kJpeg).value());
        pic->intake().setImageAttributesFromFileAttributes();
        return pic;
    }
    // A fresh verification, as after the folder's own write.
    static FileState verify(MySinglePic& pic) {
        pic.verification().setLastCheckedAt(std::nullopt);
        return pic.verification().updatedUnchangedFileState();
    }

    FakeHub m_hub;
    QTemporaryDir m_dir;
    WatchedFolder m_folder{m_hub, m_dir.path(), QStringLiteral("photos")};
};

TEST_F(VerificationTest, EveryRecordedByteCounts) {
    const auto probe = importedJpeg();
    ASSERT_EQ(verify(*probe), FileState::Unchanged);
    const QVariantMap attributes = probe->record().singlePicAttributes();
    const auto offset = [&attributes](const QString& key, const char* part = nullptr) {
        const QVariant value = attributes.value(key);
        return part ? value.toMap().value(QLatin1String(part)).toULongLong() : value.toULongLong();
    };
    struct Field {
        const char* name;
        uint64_t offset;
        FileState expected;
    };
    const std::vector<Field> fields = {
        {"TiffDate", offset(Key::kTIFFDateTimeOffset), FileState::ContentChanged},
        {"OriginalDateLastDigit", offset(Key::kExifDateTimeOriginalOffset) + 18, FileState::ContentChanged},
        // The field's own terminator is never compared: a writer may leave any byte there.
        {"OriginalDateTerminator", offset(Key::kExifDateTimeOriginalOffset) + 19, FileState::Unchanged},
        {"OffsetTime", offset(Key::kExifOffsetTimeOriginalOffset) + 1, FileState::ContentChanged},
        {"GpsTime", offset(Key::kGPSTimeStamp, "dateOffset") + 8, FileState::ContentChanged},
        {"GpsDate", offset(Key::kGPSDateStamp, "dateOffset"), FileState::ContentChanged},
        {"Latitude", offset(Key::kGPSLocation, "latitude_Offset") + 23, FileState::ContentChanged},
        {"LongitudeRef", offset(Key::kGPSLocation, "longitudeRef_Offset"), FileState::ContentChanged},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        ASSERT_NE(field.offset, 0u);
        const auto pic = importedJpeg(QStringLiteral("copy.jpg"));
        ASSERT_TRUE(flipByteAt(pic->spPath(), field.offset));
        EXPECT_EQ(verify(*pic), field.expected);
    }
}

// The save's writes take the open its pre-save check verified (SharedFileUpdate) and compare nothing again only while
// that open is known as found unchanged against the record as it is: a record changed since, a write through the
// open, a check that found a change, a sidecar gone since, or an open other than the checked one each leave it to be
// compared again.
TEST_F(VerificationTest, AnOpenFoundUnchangedIsKnownAsSuchOnlyWhileRecordAndOpenStayAsChecked) {
    using platform::PositionedWriter;
    struct Case {
        const char* name;
        std::function<void(MySinglePic&, const PositionedWriter&)> between;
        bool flipBeforeCheck;
        bool found;
    };
    const uint64_t tiffDate = [this] {
        const auto probe = importedJpeg(QStringLiteral("probe.jpg"));
        return probe->record().picAttributeForKey(Key::kTIFFDateTimeOffset).toULongLong();
    }();
    ASSERT_NE(tiffDate, 0u);
    const std::vector<Case> cases = {
        {"NothingInBetween", [](MySinglePic&, const PositionedWriter&) {}, false, true},
        {"RecordChanged",
         [](MySinglePic& pic, const PositionedWriter&) {
             pic.record().setPicAttribute(QByteArray("2021:07:04 12:00:01"), Key::kTIFFDateTimeData);
         },
         false, false},
        {"RecordSetToTheSameValue",
         [](MySinglePic& pic, const PositionedWriter&) {
             pic.record().setSinglePicAttributes(pic.record().singlePicAttributes());
         },
         false, false},
        {"WrittenThroughTheOpen",
         [tiffDate](MySinglePic&, const PositionedWriter& writer) {
             ASSERT_TRUE(writer.writeAt(tiffDate, *writer.reader().bytesAt(tiffDate, 1)));
         },
         false, false},
        {"CheckFoundAChange", [](MySinglePic&, const PositionedWriter&) {}, true, false},
        {"SidecarRemovedInBetween",
         [](MySinglePic& pic, const PositionedWriter&) { ASSERT_TRUE(QFile::remove(pic.spSidecarPaths().first())); },
         false, false},
        {"ALaterCheckFoundTheSidecarGone",
         [this](MySinglePic& pic, const PositionedWriter& writer) {
             const QString sidecar = pic.spSidecarPaths().first();
             ASSERT_TRUE(QFile::remove(sidecar));
             EXPECT_EQ(pic.verification().fileUnchangedStateAtHandle(writer.reader()), FileState::ContentChanged);
             write(QFileInfo(sidecar).fileName(), text("<x:xmpmeta/>"));
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        const auto pic = importedJpeg(name + QStringLiteral(".jpg"));
        const QString path = pic->spPath();
        if (name.contains(QStringLiteral("Sidecar"))) {
            pic->setSpSidecarExtensions({QStringLiteral("XMP")});
            write(name + QStringLiteral(".XMP"), text("<x:xmpmeta/>"));
        }
        if (c.flipBeforeCheck) {
            ASSERT_TRUE(flipByteAt(path, tiffDate));
        }
        const platform::SharedFileUpdate update(path);
        EXPECT_EQ(verify(*pic), c.flipBeforeCheck ? FileState::ContentChanged : FileState::Unchanged);
        const auto writer = PositionedWriter::open(path);
        ASSERT_TRUE(writer);
        c.between(*pic, *writer);
        EXPECT_EQ(pic->verification().isFoundUnchangedAt(writer->reader()), c.found);
        // Another open of the same unchanged file was never checked.
        const auto other = platform::PositionedReader::open(path);
        ASSERT_TRUE(other);
        EXPECT_FALSE(pic->verification().isFoundUnchangedAt(*other));
    }
}

// Every field of the recorded-field tables is taken in from a file that has it and verified to the last byte a save
// would write there, so that what the save writes is always what the verification compared.
TEST_F(VerificationTest, EveryFieldTheSaveMayWriteIsRecordedAndVerifiedToItsLastByte) {
    TiffBuilder tiff(ByteOrder::Little);
    const int exif = tiff.addIfd();
    const int gps = tiff.addIfd();
    tiff.ascii(0, 0x0132, stampData("2021:07:04 12:00:00")).pointer(0, 0x8769, exif).pointer(0, 0x8825, gps);
    tiff.ascii(exif, 0x9003, stampData("2021:07:04 10:30:00"))
        .ascii(exif, 0x9004, stampData("2021:07:04 10:31:00"))
        .ascii(exif, 0x9010, stampData("+02:00"))
        .ascii(exif, 0x9011, stampData("+02:00"))
        .ascii(exif, 0x9012, stampData("+02:00"));
    tiff.ascii(gps, 1, text(std::string_view("N\0", 2)))
        .rationals(gps, 2, {{48, 1}, {51, 1}, {30240, 1000}})
        .ascii(gps, 3, text(std::string_view("E\0", 2)))
        .rationals(gps, 4, {{2, 1}, {17, 1}, {40200, 1000}})
        .entry(gps, 5, 1, 1, platform::bytesOf({0x00}))
        .rationals(gps, 6, {{35, 1}})
        .rationals(gps, 7, {{8, 1}, {30, 1}, {0, 1}})
        .ascii(gps, 29, stampData("2021:07:04"))
        .rationals(gps, 31, {{5, 1}});
    const Bytes jpeg = JpegBuilder().exif(tiff.build()).append(platform::bytesOf({0xFF, 0xD9})).build();
    const auto imported = [&](const QString& name) {
        const QString path = write(name, jpeg);
        auto pic = std::make_unique<MySinglePic>(name, m_folder, DateSource::ExifOriginal, utcDate(2021, 7, 4, 8, 30));
        pic->intake().setImageAttributesFromTheDatesData(
            MySingleFolderDataReader::savereadDatesAtPath(path, FileFormat::kJpeg).value());
        pic->intake().setImageAttributesFromFileAttributes();
        return pic;
    };
    const auto probe = imported(QStringLiteral("probe.jpg"));
    ASSERT_EQ(verify(*probe), FileState::Unchanged);
    const QVariantMap attributes = probe->record().singlePicAttributes();
    std::vector<std::pair<QString, uint64_t>> lastBytes;
    for (const RecordedFields::ExifDate& row : RecordedFields::exifDates()) {
        const uint64_t date = attributes.value(row.dateOffsetKey).toULongLong();
        const uint64_t offsetTime = attributes.value(row.offsetTimeOffsetKey).toULongLong();
        ASSERT_NE(date, 0u) << row.dateOffsetKey.toStdString();
        ASSERT_NE(offsetTime, 0u) << row.offsetTimeOffsetKey.toStdString();
        lastBytes.emplace_back(row.dateOffsetKey, date + RecordedFields::kExifStampLength - 1);
        lastBytes.emplace_back(row.offsetTimeOffsetKey, offsetTime + RecordedFields::kOffsetTimeLength - 2);
    }
    const QVariantMap location = attributes.value(Key::kGPSLocation).toMap();
    for (const RecordedFields::GpsPart& part : RecordedFields::gpsParts()) {
        const uint64_t at = location.value(part.name + QLatin1String("_Offset")).toULongLong();
        ASSERT_NE(at, 0u) << QString(part.name).toStdString();
        lastBytes.emplace_back(part.name, at + part.length - 1);
    }
    lastBytes.emplace_back(Key::kGPSTimeStamp,
                           attributes.value(Key::kGPSTimeStamp).toMap().value("dateOffset").toULongLong() +
                               RecordedFields::kGpsTimeLength - 1);
    lastBytes.emplace_back(Key::kGPSDateStamp,
                           attributes.value(Key::kGPSDateStamp).toMap().value("dateOffset").toULongLong() +
                               RecordedFields::kGpsDateLength - 2);
    for (const auto& [field, at] : lastBytes) {
        SCOPED_TRACE(field.toStdString());
        const auto pic = imported(QStringLiteral("copy.jpg"));
        ASSERT_TRUE(flipByteAt(pic->spPath(), at));
        EXPECT_EQ(verify(*pic), FileState::ContentChanged);
    }
}

TEST_F(VerificationTest, ModificationDateMovedByOneSecondIsAChange) {
    const std::vector<std::pair<double, FileState>> moves = {{1.0, FileState::SizeOrFileDatesChanged},
                                                             {-1.0, FileState::SizeOrFileDatesChanged},
                                                             {0.5, FileState::Unchanged},
                                                             {-0.999, FileState::Unchanged}};
    for (const auto& [seconds, expected] : moves) {
        SCOPED_TRACE(seconds);
        const auto pic = importedJpeg();
        ASSERT_TRUE(
            setModificationTime(pic->spPath(), pic->dates().fileModificationDateOLD()->addingTimeInterval(seconds)));
        EXPECT_EQ(verify(*pic), expected);
    }
}

struct AttributeCase {
    const char* name;
    OptionalDate storedCreation;
    Date storedModification;
    FileTimes current;
    bool expected;
};

// Linux cannot set a file's birth time, so the comparison is fed the times a file system would report.
TEST_F(VerificationTest, FileAttributeComparison) {
    const Date created = utcDate(2021, 7, 4, 10);
    const Date modified = utcDate(2021, 7, 5, 10);
    const Date y1965 = utcDate(1965, 5, 1, 12);
    const Date epoch = Date::fromSecondsSince1970(0);
    const std::vector<AttributeCase> cases = {
        {"Same", created, modified, {100, modified, created}, true},
        {"CreationMovedExactlyOneSecond", created, modified, {100, modified, created.addingTimeInterval(1.0)}, false},
        {"CreationMovedHalfASecond", created, modified, {100, modified, created.addingTimeInterval(0.5)}, true},
        {"CreationMovedBackAlmostOneSecond",
         created,
         modified,
         {100, modified, created.addingTimeInterval(-0.999)},
         true},
        {"ModificationMovedExactlyOneSecond",
         created,
         modified,
         {100, modified.addingTimeInterval(-1.0), created},
         false},
        {"SizeDiffers", created, modified, {101, modified, created}, false},
        {"CreationNowUnknownIsNotCompared", created, modified, {100, modified, std::nullopt}, true},
        {"CreationUnknownAtImportIsNotCompared", std::nullopt, modified, {100, modified, created}, true},
        {"VolumeClampsBothDatesBefore1970", y1965, y1965.addingTimeInterval(60), {100, epoch, epoch}, true},
        {"VolumeClampsTheCreationDateOnly", y1965, modified, {100, modified.addingTimeInterval(0.5), epoch}, true},
        {"ClampedCreationButModificationMoved", y1965, modified, {100, modified.addingTimeInterval(5), epoch}, false},
        {"ClampedButSizeDiffers", y1965, y1965, {99, epoch, epoch}, false},
        {"CreationAfter1970IsNotClamped", created, modified, {100, modified, epoch}, false},
    };
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MySinglePic pic(QStringLiteral("a.jpg"), m_folder, DateSource::ExifOriginal, created);
        pic.intake().setImageAttributesFromFileAttributes(FileTimes{100, c.storedModification, c.storedCreation});
        EXPECT_EQ(pic.verification().areTheFileAttributesUnchanged(c.current), c.expected);
    }
    MySinglePic unread(QStringLiteral("a.jpg"), m_folder, DateSource::ExifOriginal, created);
    EXPECT_FALSE(
        unread.verification().areTheFileAttributesUnchanged(FileTimes{100, modified, created}));   // no recorded size
    EXPECT_FALSE(unread.verification().areTheFileAttributesUnchanged(std::nullopt));
}

TEST_F(VerificationTest, OrderOfTheTestsAndTheShortcut) {
    // Outdated data stays outdated, even once the file is gone.
    auto outdated = importedJpeg();
    outdated->verification().setFileUnchangedState(FileState::Outdated);
    ASSERT_TRUE(QFile::remove(outdated->spPath()));
    EXPECT_EQ(verify(*outdated), FileState::Outdated);
    outdated->verification().setFileUnchangedState(FileState::Unchanged);
    EXPECT_EQ(verify(*outdated), FileState::Missing);

    // A sidecar that is gone is a change of the group's content, whatever else holds.
    const auto pic = importedJpeg();
    pic->setSpSidecarExtensions({QStringLiteral("XMP")});
    EXPECT_EQ(verify(*pic), FileState::ContentChanged);
    EXPECT_EQ(pic->verification().fileUnchangedStateAtHandle(*platform::PositionedReader::open(pic->spPath())),
              FileState::ContentChanged);
    write(QStringLiteral("a.XMP"), text("<x:xmpmeta/>"));
    EXPECT_EQ(verify(*pic), FileState::Unchanged);

    // Values that a re-import would complete.
    pic->setWouldBenefitFromReImport(1);
    EXPECT_EQ(verify(*pic), FileState::Outdated);
    pic->setWouldBenefitFromReImport(0);

    // A check made after the folder's last own write still holds, without reading the file.
    pic->verification().setFileUnchangedState(verify(*pic));
    ASSERT_TRUE(setModificationTime(pic->spPath(), utcDate(2001, 1, 1)));
    EXPECT_EQ(pic->verification().updatedUnchangedFileState(), FileState::Unchanged);   // the folder has no stamp yet
    m_folder.localChange = pic->verification().lastCheckedAt();
    EXPECT_EQ(pic->verification().updatedUnchangedFileState(), FileState::Unchanged);
    m_folder.localChange = pic->verification().lastCheckedAt()->addingTimeInterval(0.001);
    EXPECT_EQ(pic->verification().updatedUnchangedFileState(), FileState::SizeOrFileDatesChanged);

    // Items whose metadata is ignored: only existence, sidecars and attributes.
    const auto ignored = importedJpeg(QStringLiteral("ignored.jpg"));
    ignored->setSpType(DateSource::StillMetadataIgnored);
    ASSERT_TRUE(
        flipByteAt(ignored->spPath(), ignored->record().picAttributeForKey(Key::kTIFFDateTimeOffset).toULongLong()));
    EXPECT_EQ(verify(*ignored), FileState::Unchanged);

    if (geteuid() != 0) {
        const auto locked = importedJpeg(QStringLiteral("locked.jpg"));
        ASSERT_TRUE(QFile::setPermissions(locked->spPath(), QFileDevice::Permissions()));
        EXPECT_EQ(verify(*locked), FileState::CannotOpen);
    }
}

struct FieldCase {
    const char* name;
    int32_t type;
    QVariantMap attributes;   // besides the file attributes
    FileState expected;
};

// Fields recorded at offsets of a plain file whose bytes are known.
TEST_F(VerificationTest, RecordedFieldsByDateSourceType) {
    Bytes content;
    for (int i = 0; i < 256; ++i) {
        content.append(static_cast<char>(i));
    }
    const auto at = [&content](qsizetype offset, qsizetype length) { return content.mid(offset, length); };
    const auto u64 = [](quint64 v) { return QVariant::fromValue(v); };
    const std::vector<FieldCase> cases = {
        {"MetaDate24",
         21,
         {{Key::kQTMetaDateOffset, u64(10)}, {Key::kQTMetaDateData, at(10, 24)}},
         FileState::Unchanged},
        {"MetaDate20",
         21,
         {{Key::kQTMetaDateOffset, u64(10)}, {Key::kQTMetaDateData, at(10, 20)}},
         FileState::Unchanged},
        {"MetaDate25",
         21,
         {{Key::kQTMetaDateOffset, u64(10)}, {Key::kQTMetaDateData, at(10, 25)}},
         FileState::Unchanged},
        // A stamp of another length is compared against 24 bytes, which it cannot equal.
        {"MetaDate22",
         21,
         {{Key::kQTMetaDateOffset, u64(10)}, {Key::kQTMetaDateData, at(10, 22)}},
         FileState::ContentChanged},
        {"MvhdTimes",
         16,
         {{Key::kQTMvhdCreaDateOffset, u64(40)},
          {Key::kQTMvhdCreaDateData, at(40, 4)},
          {Key::kQTMvhdModDateOffset, u64(44)},
          {Key::kQTMvhdModDateData, at(45, 4)}},
         FileState::ContentChanged},
        {"RiffDate",
         15,
         {{Key::kRiffCreaDateOffset, u64(100)}, {Key::kRiffCreaDateData, at(100, 26)}},
         FileState::Unchanged},
        {"LocationAndAccuracy",
         16,
         {{Key::kQtLocations, QVariantList{QVariantMap{{"offset", u64(60)},
                                                       {"data", at(60, 18)},
                                                       {"HAccuracyOffset", u64(80)},
                                                       {"HAccuracyData", at(81, 9)}}}}},
         FileState::ContentChanged},
        {"LocationRecordWithoutData",
         17,
         {{Key::kQtLocations, QVariantList{QVariantMap{{"offset", u64(60)}}}}},
         FileState::ContentChanged},
        {"MovieDatedByItsFileDate",
         14,
         {{Key::kQTMvhdCreaDateOffset, u64(40)}, {Key::kQTMvhdCreaDateData, at(1, 4)}},
         FileState::Unchanged},
        {"StillOffsetTimeWithoutItsDate",
         1,
         {{Key::kTIFFDateTimeOffset, u64(0)},
          {Key::kTIFFOffsetTimeOffset, u64(30)},
          {Key::kTIFFOffsetTimeData, Bytes(7, 'x')}},
         FileState::Unchanged},
        {"StillDateWithoutRecordedData", 3, {{Key::kTIFFDateTimeOffset, u64(30)}}, FileState::ContentChanged},
        {"XmpRecordChanged",
         11,
         {{Key::kXmpDateInfos,
           QVariantMap{{"XmpModifyDate", QVariantMap{{"offset", u64(200)}, {"data", at(201, 20)}}}}}},
         FileState::ContentChanged},
        {"XmpRecordKept",
         11,
         {{Key::kXmpDateInfos,
           QVariantMap{{"XmpModifyDate", QVariantMap{{"offset", u64(200)}, {"data", at(200, 20)}}}}}},
         FileState::Unchanged},
    };
    const QString path = write(QStringLiteral("fields.bin"), content);
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        MySinglePic pic(QStringLiteral("fields.bin"), m_folder, dateSource::fromNumber(c.type), utcDate(2021, 7, 4));
        pic.intake().setImageAttributesFromFileAttributes(FileTimes::atPath(path));
        for (auto it = c.attributes.cbegin(); it != c.attributes.cend(); ++it) {
            pic.record().setPicAttribute(it.value(), it.key());
        }
        EXPECT_EQ(verify(pic), c.expected);
    }
}

struct GroupCase {
    FileState master;
    FileState dependent;
    FileState state;
    QString key;
};

TEST_F(VerificationTest, GroupStateAndPreSaveKeys) {
    const std::vector<GroupCase> groups = {

        {FileState::Unchanged, FileState::Unchanged, FileState::Unchanged, {}},
        {FileState::Missing, FileState::Missing, FileState::Missing, "error_07_notFound"},
        {FileState::Outdated, FileState::Outdated, FileState::Outdated, "error_11_oldVersion_group"},
        {FileState::Outdated, FileState::Unchanged, FileState::Outdated, "error_11_oldVersion_group"},
        {FileState::Unchanged, FileState::Outdated, FileState::Outdated, "error_11_oldVersion_group"},
        {FileState::Unchanged, FileState::Missing, FileState::ContentChanged, "error_08_modifiedAfterImport"},
        {FileState::Missing, FileState::Unchanged, FileState::ContentChanged, "error_08_modifiedAfterImport"},
        {FileState::CannotOpen, FileState::CannotOpen, FileState::ContentChanged, "error_08_modifiedAfterImport"},
        {FileState::SizeOrFileDatesChanged, FileState::Unchanged, FileState::ContentChanged,
         "error_08_modifiedAfterImport"},
        {FileState::Outdated, FileState::Missing, FileState::ContentChanged, "error_08_modifiedAfterImport"},

    };
    for (const GroupCase& c : groups) {
        SCOPED_TRACE(testing::Message() << fileState::number(c.master) << "," << fileState::number(c.dependent));
        MySinglePic master(QStringLiteral("a.CR2"), m_folder, DateSource::ExifOriginal, utcDate(2021, 7, 4));
        MySinglePic dependent(QStringLiteral("a.JPG"), m_folder, DateSource::ExifOriginal, utcDate(2021, 7, 4));
        master.setBundleDependentImage(&dependent);
        dependent.setBundleMasterImage(&master);
        master.verification().setFileUnchangedState(c.master);
        dependent.verification().setFileUnchangedState(c.dependent);
        EXPECT_EQ(master.verification().bundleUnchangedState(), c.state);
        EXPECT_EQ(master.verification().checkFileUnchangedStateForSaveRenameErrors(),
                  c.key.isNull() ? QSet<QString>() : QSet<QString>{c.key});
        EXPECT_EQ(master.verification().bundleUnchangedStateDescription().isNull(), c.state == FileState::Unchanged);
    }
    const std::vector<std::pair<FileState, QString>> singles = {
        {FileState::Unchanged, {}},
        {FileState::Missing, "error_05_notFound"},
        {FileState::CannotOpen, "error_06_modifiedAfterImport"},
        {FileState::SizeOrFileDatesChanged, "error_06_modifiedAfterImport"},
        {FileState::ContentChanged, "error_06_modifiedAfterImport"},
        {FileState::Outdated, "error_11_oldVersion_file"}};
    for (const auto& [state, key] : singles) {
        SCOPED_TRACE(fileState::number(state));
        MySinglePic pic(QStringLiteral("a.jpg"), m_folder, DateSource::ExifOriginal, utcDate(2021, 7, 4));
        pic.verification().setFileUnchangedState(state);
        EXPECT_EQ(pic.verification().bundleUnchangedState(), state);
        const QSet<QString> expected = key.isNull() ? QSet<QString>() : QSet<QString>{key};
        EXPECT_EQ(pic.verification().checkFileUnchangedStateForSaveRenameErrors(), expected);
    }
}

TEST_F(VerificationTest, DescriptionsNameTheMembersThatChanged) {
    MySinglePic master(QStringLiteral("a.CR2"), m_folder, DateSource::ExifOriginal, utcDate(2021, 7, 4));
    MySinglePic dependent(QStringLiteral("a.JPG"), m_folder, DateSource::ExifOriginal, utcDate(2021, 7, 4));
    master.setBundleDependentImage(&dependent);
    dependent.setBundleMasterImage(&master);
    dependent.verification().setFileUnchangedState(FileState::Missing);
    master.verification().setFileUnchangedState(FileState::ContentChanged);

    QString expected = platform::localized(QStringLiteral("preSaveSummary_error_08_modifiedAfterImport"));
    expected.back() = u':';
    expected = platform::localized(QStringLiteral("preSaveSummary_error_groupDetail_notFound")).arg(expected, "JPG");
    expected = platform::localized(QStringLiteral("preSaveSummary_error_groupDetail_modifiedAfterImport"))
                   .arg(expected, "CR2");
    EXPECT_EQ(master.verification().bundleUnchangedStateDescription(), expected);
    EXPECT_TRUE(expected.contains(QLatin1String("JPG file")));
    EXPECT_FALSE(expected.contains(QLatin1String("preSaveSummary")));   // the texts are in the table

    dependent.verification().setFileUnchangedState(FileState::Missing);
    master.verification().setFileUnchangedState(FileState::Missing);
    EXPECT_EQ(master.verification().bundleUnchangedStateDescription(),
              platform::localized(QStringLiteral("preSaveSummary_error_07_notFound")));
    m_folder.disconnected = true;
    EXPECT_EQ(master.verification().bundleUnchangedStateDescription(),
              platform::localized(QStringLiteral("preSaveSummary_error_10_disconnected")));

    dependent.renameState().setCachedTargetName(QStringLiteral("2021-07-04 Paris.JPG"));
    master.renameState().setCachedTargetName(QStringLiteral("2021-07-04 Paris.CR2"));
    EXPECT_EQ(dependent.verification().renameErrorDescription(),
              platform::localized(QStringLiteral("errorString_filename")) + QStringLiteral(" : 2021-07-04 Paris.JPG"));
}

}   // namespace

TEST(RecordedFieldsTest, PlacedFieldsAndTheirSpanAreFoundAtAnyDepth) {
    using Placed = std::vector<std::pair<uint64_t, QByteArray>>;
    const QString longStem(70, u'k');
    struct Case {
        const char* name;
        QVariantMap attributes;
        Placed placed;   // in the order of the keys
        platform::PositionedReader::Span span;
    };
    const std::vector<Case> cases = {
        {"none", {{"Other", 5}, {"Data", QByteArray("x")}}, {}, {0, 0}},
        {"pair beside each other",
         {{"EXIFDateTimeOriginalOffset", 40}, {"EXIFDateTimeOriginalData", QByteArray("2001:01:01 00:00:00")}},
         {{40, "2001:01:01 00:00:00"}},
         {40, 19}},
        {"nested map, list and underscore spellings",
         {{"GPSLocation", QVariantMap{{"latitude_Offset", 300}, {"latitude_Data", QByteArray(24, 'a')}}},
          {"Records", QVariantList{QVariantMap{{"offset", 10}, {"data", QByteArray("abc")}},
                                   QVariantMap{{"dateOffset", 500}, {"dateData", QByteArray("2001:01:01")}}}}},
         {{300, QByteArray(24, 'a')}, {10, "abc"}, {500, "2001:01:01"}},
         {10, 500}},
        {"left out: zero offset, no bytes, empty bytes, bytes of another type",
         {{"AOffset", 0},
          {"AData", QByteArray("a")},
          {"BOffset", 20},
          {"COffset", 30},
          {"CData", QByteArray()},
          {"DOffset", 40},
          {"DData", QStringLiteral("text")},
          {"EOffset", 50},
          {"EData", QByteArray("ee")}},
         {{50, "ee"}},
         {50, 2}},
        {"a key longer than any the records use",
         {{longStem + "Offset", 7}, {longStem + "Data", QByteArray("long")}},
         {{7, "long"}},
         {7, 4}},
        {"the item's own keys between older ones, and an own offset with older bytes beside it",
         {{"AOffset", 5},
          {"AData", QByteArray("a")},
          {"ExifDateTimeOriginalOffset", 40},
          {"ExifDateTimeOriginalData", QByteArray("2001:01:01 00:00:00")},
          {"MOffset", 80},
          {"MData", QByteArray("m")},
          {"TIFFDateTimeOffset", 60},
          {"TIFFDateTimeData", QByteArray("2002:02:02 00:00:00")},
          {"xmpHeaderStartOffset", 100},
          {"xmpHeaderStartData", QByteArray("x")}},
         {{5, "a"}, {40, "2001:01:01 00:00:00"}, {80, "m"}, {60, "2002:02:02 00:00:00"}, {100, "x"}},
         {5, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordedAttributes attributes = RecordedAttributes::fromMap(c.attributes);
        Placed found;
        for (const RecordedFields::Placed& field : RecordedFields::placedIn(attributes)) {
            found.emplace_back(field.offset, field.bytes);
        }
        EXPECT_EQ(found, c.placed);
        const platform::PositionedReader::Span span = RecordedFields::spanIn(attributes);
        EXPECT_EQ(span.offset, c.span.offset);
        EXPECT_EQ(span.length, c.span.length);
        const platform::PositionedReader::Span listed = RecordedFields::spanOf(RecordedFields::placedIn(attributes));
        EXPECT_EQ(listed.offset, span.offset);
        EXPECT_EQ(listed.length, span.length);
    }
}
