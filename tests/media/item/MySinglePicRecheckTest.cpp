// The re-check of media items restored from an older state (three cases, the movie case on real files), the
// queries of where their dates came from in XMP, and a location taken from XMP values.

#include "folders/MySingleFolder.h"
#include "media/readers/LocationCodecs.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemZones.h"
#include "media/readers/TimestampCodecs.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using folder_testing::addItem;
using platform::Bytes;
using platform::OptionalDate;
using platform::TimeZone;
using testing_support::utcDate;
using Key = MySinglePic::AttributeKey;
using FileState = MySinglePic::FileState;

Bytes exifStamp(const char* stamp) { return Bytes(stamp) + '\0'; }
Bytes offsetTime(const char* offset) { return Bytes(offset) + '\0'; }

// A reader's offset-time record.
QVariantMap offsetRecord(const char* offset) {
    return {{QStringLiteral("offsetData"), offsetTime(offset)},
            {QStringLiteral("offsetOffset"), QVariant::fromValue<quint32>(300)}};
}

// An XMP date record as the XMP reader answers it.
QVariantMap xmpRecord(const char* stamp, qint64 type, qint64 subtype = 0) {
    return {{QStringLiteral("data"), Bytes(stamp)},
            {QStringLiteral("offset"), QVariant::fromValue<quint32>(200)},
            {QStringLiteral("type"), type},
            {QStringLiteral("subtype"), subtype}};
}

class MySinglePicRecheckTest : public testing::Test {
protected:
    // A still whose EXIF stamps were recorded and read in UTC, the system zone of these tests.
    MySinglePic* addStill(const char* name, DateSource type, const char* original, const char* digitized = nullptr,
                          const char* modify = nullptr) {
        MySinglePic* pic = addItem(m_folder, QString::fromLatin1(name), std::nullopt, type);
        const auto record = [&](const char* stamp, const QString& key, void (ItemDates::*setOld)(OptionalDate)) {
            if (stamp) {
                pic->record().setPicAttribute(exifStamp(stamp), key);
                (pic->dates().*setOld)(TimestampCodecs::dateFromExifData(exifStamp(stamp), TimeZone::gmt()));
            }
        };
        record(original, Key::kExifDateTimeOriginalData, &ItemDates::setExifDateTimeOriginalOLD);
        record(digitized, Key::kExifDateTimeDigitizedData, &ItemDates::setExifDateTimeDigitizedOLD);
        record(modify, Key::kTIFFDateTimeData, &ItemDates::setTiffDateTimeOLD);
        return pic;
    }

    folder_testing::RecordingHub m_hub;
    folder_testing::ScopedSystemZone m_system{"UTC"};
    QTemporaryDir m_dir;
    MySingleFolder m_folder{m_hub, m_dir.path(), false};
};

TEST(XmpCoordinate, DegreesMinutesAndSecondsOrDecimalMinutes) {
    struct Row {
        const char* text;
        const char* ref;
        double degrees;
    };
    const Row rows[] = {
        {"51,30.5N", "", 51.0 + 30.5 / 60},
        {"51,30,30S", "", -(51.0 + 30.0 / 60 + 30.0 / 3600)},
        {"0,7.5W", "", -0.125},
        {"52.5", "S", -52.5},
        {"52.5", "E", 52.5},
        {"51,30N", "", 0.0},   // whole minutes without a decimal point: neither XMP form
        {"52.5", "", 0.0},   // a bare number needs its reference letter
        {"51,30,", "", 0.0},   // no seconds part to take the hemisphere from
        {"1,2,3,4N", "", 0.0},
        {"", "", 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " ref " + row.ref);
        EXPECT_NEAR(LocationCodecs::digitalValueFrom(QString::fromLatin1(row.text), QString::fromLatin1(row.ref)),
                    row.degrees, 1e-12);
    }
}

TEST_F(MySinglePicRecheckTest, XmpLocationIsTakenOnlyWhenBothCoordinatesRead) {
    const QVariantMap earlierAccuracy{{QStringLiteral("hPositioningError"), 3.0}};
    struct Row {
        const char* name;
        ItemRecheck::XmpInfos kind;
        const char* lat;
        const char* lon;
        const char* lonRef;
        const char* posError;
        std::optional<double> expectedLat;
        std::optional<double> expectedLon;
        QVariant expectedAccuracy;
    };
    const Row rows[] = {
        {"Sidecar", ItemRecheck::XmpInfos::FromSidecar, "51,30.5N", "0,7.5W", "", "5/2", 51.0 + 30.5 / 60, -0.125, 2.5},
        {"EmbeddedWithRef", ItemRecheck::XmpInfos::Embedded, "51,30,30S", "52.5", "E", "7",
         -(51.0 + 30.0 / 60 + 30.0 / 3600), 52.5, QStringLiteral("7")},
        {"NullIsland", ItemRecheck::XmpInfos::Embedded, "0,0.0N", "0,0.0E", "", "5", {}, {}, 3.0},
        {"OutOfRange", ItemRecheck::XmpInfos::FromSidecar, "91,0.0N", "0,7.5W", "", "5", {}, {}, 3.0},
        // "51,30N" reads as 0.0: taken, it would put the photo on the equator at the right longitude.
        {"LatitudeUnreadable", ItemRecheck::XmpInfos::FromSidecar, "51,30N", "0,7.5W", "", "5", {}, {}, 3.0},
        // A zero denominator names no accuracy: the earlier one stays instead of an infinite one.
        {"ZeroDenominator", ItemRecheck::XmpInfos::Embedded, "51,30.5N", "0,7.5W", "", "5/0", 51.0 + 30.5 / 60, -0.125,
         3.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MySinglePic* pic = addItem(m_folder, QString::fromLatin1(row.name), std::nullopt, DateSource::ExifOriginal);
        pic->record().setPicAttribute(earlierAccuracy, Key::kGPSLocationXmp);
        QVariantMap values{{QStringLiteral("gpsLat"), QString::fromLatin1(row.lat)},
                           {QStringLiteral("gpsLon"), QString::fromLatin1(row.lon)},
                           {QStringLiteral("gpsPosError"), QString::fromLatin1(row.posError)},
                           {QStringLiteral("extensions"), QStringList{QStringLiteral("cr2")}}};
        if (*row.lonRef) {
            values.insert(QStringLiteral("gpsLonRef"), QString::fromLatin1(row.lonRef));
        }
        pic->recheck().addRelevantInfos(values, row.kind);

        ASSERT_EQ(pic->location().gpsLat().has_value(), row.expectedLat.has_value());
        if (row.expectedLat) {
            EXPECT_NEAR(*pic->location().gpsLat(), *row.expectedLat, 1e-12);
            EXPECT_NEAR(*pic->location().gpsLong(), *row.expectedLon, 1e-12);
        }
        EXPECT_EQ(
            pic->record().picAttributeForKey(Key::kGPSLocationXmp).toMap().value(QStringLiteral("hPositioningError")),
            row.expectedAccuracy);
        QVariantMap kept = values;
        kept.remove(QStringLiteral("extensions"));
        const bool taken = row.expectedLat.has_value();
        EXPECT_EQ(pic->relevantSidecarInfos(),
                  taken && row.kind == ItemRecheck::XmpInfos::FromSidecar ? kept : QVariantMap());
        EXPECT_EQ(pic->record().picAttributeForKey(ItemRecheck::kRelevantXmpInfosKey).toMap(),
                  taken && row.kind == ItemRecheck::XmpInfos::Embedded ? kept : QVariantMap());
    }
}

TEST_F(MySinglePicRecheckTest, XmpDateSourceQueries) {
    enum Flags { kCrea = 1, kDigi = 2, kModi = 4, kGps = 8 };
    const auto recordsWithDigitized = [](const QVariantMap& digitized) {
        return QVariantMap{
            {QStringLiteral("PhotoshopDateCreated"), xmpRecord("2021-07-04T10:30:00Z", 1)},
            {QStringLiteral("XmpCreateDate"), digitized},
            {QStringLiteral("XmpModifyDate"), xmpRecord("2021-07-04T10:30", 3, TimestampCodecs::kXmpSubtypeNoSeconds)},
            {QStringLiteral("GPSTimeStamp"), xmpRecord("2021-07-04T08:30:00Z", 1)},
        };
    };
    const QVariantMap records = recordsWithDigitized(xmpRecord("2021-07-04T10:30:00+02:00", 2));
    const QVariantMap utcDigitized = recordsWithDigitized(xmpRecord("2021-07-04T10:30:00Z", 1));
    const TimeZone tokyo = TimeZone::named(QStringLiteral("Asia/Tokyo")).value();
    struct Row {
        const char* name;
        int32_t type;
        int flags;
        const QVariantMap& records;
        int64_t sourceType;   // 0: the date source is not XMP
        bool sourceUtc;
        bool digiUtc;
        bool digiTZ;
        OptionalDate sourceDateInTokyo;
    };
    const Row rows[] = {
        {"OriginalUtc", 1, kCrea | kDigi, records, 1, true, false, true, utcDate(2021, 7, 4, 10, 30)},
        // The original's flag off: neither the UTC original nor the UTC digitized stamp is the date source's.
        {"OriginalFlagOff", 1, kDigi, utcDigitized, 0, false, true, false, std::nullopt},
        {"DigitizedWithZone", 2, kDigi, records, 2, false, false, true, utcDate(2021, 7, 4, 8, 30)},
        {"ModifyLocalNoSeconds", 4, kModi | kGps, records, 3, false, false, false, utcDate(2021, 7, 4, 1, 30)},
        {"NotFromXmp", 3, kCrea, records, 0, false, false, false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MySinglePic* pic =
            addItem(m_folder, QString::fromLatin1(row.name), std::nullopt, dateSource::fromNumber(row.type));
        pic->record().setPicAttribute(row.records, Key::kXmpDateInfos);
        pic->dates().setIsCreaXmp(row.flags & kCrea);
        pic->dates().setIsDigiXmp(row.flags & kDigi);
        pic->dates().setIsModiXmp(row.flags & kModi);
        pic->dates().setIsGpsXmp(row.flags & kGps);
        EXPECT_EQ(pic->recheck().isDataSourceXmp(), row.sourceType != 0);
        EXPECT_EQ(xmpDateType::number(pic->recheck().sourceXmpDateType()), row.sourceType);
        EXPECT_EQ(pic->recheck().isSourceDateXmpUTC(), row.sourceUtc);
        EXPECT_EQ(pic->recheck().isSourceDateXmpTZ(), row.sourceType == 2);
        EXPECT_EQ(pic->recheck().isSourceDateXmpLocal(), row.sourceType == 3);
        EXPECT_EQ(pic->recheck().isDigiDateXmpUTC(), row.digiUtc);
        EXPECT_EQ(pic->recheck().isDigiDateXmpTZ(), row.digiTZ);
        EXPECT_EQ(pic->recheck().isGpsDateXmpUTC(), (row.flags & kGps) != 0);
        EXPECT_EQ(pic->recheck().sourceXmpDateUsingTimeZone(tokyo), row.sourceDateInTokyo);
    }

    // A record whose type names no kind keeps its number and is neither UTC, zoned nor local.
    MySinglePic* unnamed = addItem(m_folder, QStringLiteral("unnamed.jpg"), std::nullopt, DateSource::ExifOriginal);
    QVariantMap unnamedRecords = records;
    unnamedRecords.insert(QStringLiteral("PhotoshopDateCreated"), xmpRecord("2021-07-04T10:30:00Z", 7));
    unnamed->record().setPicAttribute(unnamedRecords, Key::kXmpDateInfos);
    unnamed->dates().setIsCreaXmp(true);
    EXPECT_TRUE(unnamed->recheck().isDataSourceXmp());
    EXPECT_EQ(xmpDateType::number(unnamed->recheck().sourceXmpDateType()), 7);
    EXPECT_FALSE(unnamed->recheck().isSourceDateXmpUTC() || unnamed->recheck().isSourceDateXmpTZ() ||
                 unnamed->recheck().isSourceDateXmpLocal());

    MySinglePic* local = addItem(m_folder, QStringLiteral("local.jpg"), std::nullopt, DateSource::TiffModify);
    local->record().setPicAttribute(records, Key::kXmpDateInfos);
    local->dates().setIsModiXmp(true);
    int64_t subtype = -1;
    EXPECT_EQ(local->zones().xmpModStampIfLocalSubtype(subtype), QStringLiteral("2021-07-04T10:30"));
    EXPECT_EQ(subtype, TimestampCodecs::kXmpSubtypeNoSeconds);
    EXPECT_TRUE(local->zones().xmpCreaStampIfLocal().isNull());   // UTC: not local
    EXPECT_EQ(local->recheck().sourceXmpLocalDateUsingTimeZone(tokyo), utcDate(2021, 7, 4, 1, 30));
    EXPECT_EQ(local->recheck().xmpModDateUsingTimeZone(tokyo), utcDate(2021, 7, 4, 1, 30));
    EXPECT_FALSE(local->recheck().xmpDigiDateUsingTimeZone(tokyo));   // its flag is off
    // Its local stamp read in Tokyo and written back in Tokyo comes back; written in UTC it does not.
    EXPECT_TRUE(local->zones()
                    .checkDSTDivergence(tokyo, std::nullopt, std::nullopt, utcDate(2021, 7, 4, 1, 30))
                    .divergence.none());
    EXPECT_EQ(local->zones()
                  .checkDSTDivergence(TimeZone::gmt(), std::nullopt, std::nullopt, utcDate(2021, 7, 4, 1, 30))
                  .divergence,
              DateKind::Modify);

    // A zoned XMP date source is compared with the source zone like an EXIF offset time.
    MySinglePic* zoned = addItem(m_folder, QStringLiteral("zoned.jpg"), std::nullopt, DateSource::ExifDigitized);
    zoned->record().setPicAttribute(records, Key::kXmpDateInfos);
    zoned->dates().setIsDigiXmp(true);
    EXPECT_EQ(zoned->zones().checkEXOFTimeWithTimeZone(tokyo), 7 * 3600.0);   // 10:30+02:00 is 17:30 in Tokyo
    EXPECT_EQ(zoned->zones().checkEXOFTimeWithTimeZone(TimeZone::named(QStringLiteral("Europe/Berlin")).value()), 0.0);
}

TEST_F(MySinglePicRecheckTest, CaseOneFindsDatesWhoseBytesWereNeverRecordedAndMarksForReimport) {
    MySinglePic* pic = addStill("old.jpg", DateSource::ExifOriginal, nullptr);
    pic->setExifDict({{QStringLiteral("DateTimeOriginal"), QStringLiteral("2021:07:04 10:30:00")}});
    EXPECT_TRUE(pic->recheck().shouldRecheck(1));

    MySinglePic* recorded = addStill("recorded.jpg", DateSource::ExifOriginal, "2021:07:04 10:30:00");
    recorded->setExifDict({{QStringLiteral("DateTimeOriginal"), QStringLiteral("2021:07:04 10:30:00")}});
    recorded->setTiffDict({{QStringLiteral("DateTime"), QStringLiteral("2021:07:04 10:30:00")}});
    EXPECT_TRUE(recorded->recheck().shouldRecheck(1));   // the TIFF date's bytes are missing
    recorded->record().setPicAttribute(exifStamp("2021:07:04 10:30:00"), Key::kTIFFDateTimeData);
    EXPECT_FALSE(recorded->recheck().shouldRecheck(1));
    MySinglePic* noHeader = addStill("noheader.png", DateSource::ExifOriginal, nullptr);
    noHeader->setExifDict(pic->exifDict());
    noHeader->setTiffHeaderStartOffset(MySinglePic::kNoTiffHeader);
    EXPECT_FALSE(noHeader->recheck().shouldRecheck(1));

    // Recorded dates alone change nothing; a date whose bytes are missing (here from XMP) needs a new import.
    const QVariantMap agreeing{{QStringLiteral("ExifDateTimeOriginal"), QVariantMap()},
                               {QStringLiteral("TIFFDateTime"), QVariantMap()}};
    EXPECT_FALSE(recorded->recheck().applyData(agreeing, 1));
    EXPECT_EQ(recorded->wouldBenefitFromReImport(), 0);
    EXPECT_EQ(recorded->verification().fileUnchangedState(), FileState::Unchanged);
    const QVariantMap withXmpDigitized{
        {Key::kXmpDateInfos, QVariantMap{{QStringLiteral("XmpCreateDate"), xmpRecord("2021-07-04T10:30:00", 3)}}}};
    EXPECT_FALSE(recorded->recheck().applyData(withXmpDigitized, 1));
    EXPECT_EQ(recorded->wouldBenefitFromReImport(), 1);
    EXPECT_EQ(recorded->verification().fileUnchangedState(), FileState::Outdated);
    EXPECT_FALSE(recorded->record().picAttributeForKey(Key::kExifDateTimeDigitizedData).isValid());
}

TEST_F(MySinglePicRecheckTest, CaseTwoAddsOnlyOffsetTimesThatLeaveTheDatesAsTheyAre) {
    struct Row {
        const char* name;
        int32_t type;
        const char* originalOffset;
        const char* digitizedOffset;
        const char* tiffOffset;
        bool added;
        int64_t reimportCase;
        std::vector<QString> stored;
    };
    const std::vector<Row> rows = {
        {"OriginalAgrees", 1, "+00:00", nullptr, nullptr, true, 0, {Key::kExifOffsetTimeOriginalData}},
        {"OriginalWouldMove", 1, "+02:00", nullptr, nullptr, false, 2, {}},
        // Type 1: the digitized offset time is taken without a test; its date is not the date source.
        {"DigitizedUntestedForType1",
         1,
         "+00:00",
         "+05:00",
         nullptr,
         true,
         0,
         {Key::kExifOffsetTimeOriginalData, Key::kExifOffsetTimeDigitizedData}},
        {"DigitizedWouldMoveType2", 2, nullptr, "+01:00", nullptr, false, 2, {}},
        // Type 3 never takes the original's offset time; its digitized one must agree as well.
        {"Type3SkipsOriginal",
         3,
         "+05:00",
         "+00:00",
         "+00:00",
         true,
         0,
         {Key::kExifOffsetTimeDigitizedData, Key::kTIFFOffsetTimeData}},
        {"Type3DigitizedWouldMove", 3, nullptr, "+05:00", "+00:00", false, 2, {}},
    };
    const QString allOffsets[] = {Key::kExifOffsetTimeOriginalData, Key::kExifOffsetTimeDigitizedData,
                                  Key::kTIFFOffsetTimeData};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MySinglePic* pic = addStill(row.name, dateSource::fromNumber(row.type), "2021:07:04 10:30:00",
                                    "2021:07:04 10:30:00", "2021:07:04 10:30:00");
        ASSERT_TRUE(pic->recheck().shouldRecheck(2));
        QVariantMap result;
        if (row.originalOffset) {
            result.insert(QStringLiteral("ExifOffsetTimeOriginal"), offsetRecord(row.originalOffset));
        }
        if (row.digitizedOffset) {
            result.insert(QStringLiteral("ExifOffsetTimeDigitized"), offsetRecord(row.digitizedOffset));
        }
        if (row.tiffOffset) {
            result.insert(QStringLiteral("ExifOffsetTIFFTime"), offsetRecord(row.tiffOffset));
        }
        EXPECT_EQ(pic->recheck().applyData(result, 2), row.added);
        EXPECT_EQ(pic->wouldBenefitFromReImport(), row.reimportCase);
        for (const QString& key : allOffsets) {
            const bool expected = std::find(row.stored.begin(), row.stored.end(), key) != row.stored.end();
            EXPECT_EQ(pic->record().picAttributeForKey(key).isValid(), expected) << key.toStdString();
        }
        EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), utcDate(2021, 7, 4, 10, 30));   // dates never change
    }

    // A lone GPS date stamp is recorded and dates the GPS instant with the time of the item date.
    MySinglePic* gps = addStill("gps.jpg", DateSource::ExifOriginal, "2021:07:04 10:30:00");
    gps->dates().setSpDateTimeOriginal(gps->dates().exifDateTimeOriginalOLD());
    const QVariantMap dateStamp{{QStringLiteral("dateData"), Bytes("2021:07:05") + '\0'},
                                {QStringLiteral("dateOffset"), QVariant::fromValue<quint32>(400)}};
    EXPECT_FALSE(gps->recheck().applyData({{Key::kGPSDateStamp, dateStamp}}, 2));
    EXPECT_EQ(gps->record().picAttributeForKey(Key::kGPSDateStamp).toMap(), dateStamp);
    EXPECT_EQ(gps->dates().spGpsUTCDate(), utcDate(2021, 7, 5, 10, 30));
}

TEST_F(MySinglePicRecheckTest, MarkingForReimportVerifiesAFileThatWasAlreadyInDoubt) {
    MySinglePic* clean = addStill("clean.jpg", DateSource::ExifOriginal, "2021:07:04 10:30:00");
    clean->recheck().markForReimport(2);
    EXPECT_EQ(clean->wouldBenefitFromReImport(), 2);
    EXPECT_EQ(clean->verification().fileUnchangedState(), FileState::Outdated);

    MySinglePic* doubtful =
        addStill("gone.jpg", DateSource::ExifOriginal, "2021:07:04 10:30:00");   // no such file in the folder
    doubtful->verification().setFileUnchangedState(FileState::SizeOrFileDatesChanged);
    doubtful->verification().setLastCheckedAt(platform::Date::now());
    doubtful->recheck().markForReimport(1);
    EXPECT_EQ(doubtful->verification().fileUnchangedState(), FileState::Missing);
}

// The movie case asks the file itself for a QuickTime metadata creation date; exiftool names the same item
// "Keys:CreationDate". The movie header's time (FFmpeg's "creation_time") does not count.
TEST_F(MySinglePicRecheckTest, CaseThreeFindsTheQuickTimeCreationDateOfRealMovies) {
    HV_REQUIRE_REAL_FIXTURES(root);
    const QStringList files = testing_support::realFixtureFiles("mov") + testing_support::realFixtureFiles("mp4");
    ASSERT_FALSE(files.isEmpty());
    std::optional<std::map<QString, QVariantMap>> oracle;
    if (testing_support::exiftoolAvailable()) {
        QStringList paths;
        for (const QString& relative : files) {
            paths.append(QDir(root).filePath(relative));
        }
        oracle = testing_support::exiftoolJsonForFiles(paths, {});
    }
    int withDate = 0;
    for (const QString& relative : files) {
        SCOPED_TRACE(relative.toStdString());
        const QString copy = testing_support::copyRealFixture(relative, m_dir.path());
        ASSERT_FALSE(copy.isEmpty());
        MySinglePic* movie =
            addItem(m_folder, QFileInfo(copy).fileName(), std::nullopt, DateSource::MovieHeaderCreation);
        const bool found = movie->recheck().shouldRecheck(3);
        withDate += found ? 1 : 0;
        if (oracle) {
            EXPECT_EQ(found, oracle->at(QDir(root).filePath(relative)).contains(QStringLiteral("Keys:CreationDate")));
        }
        const auto result = MySingleFolderDataReader::quicktimeHeaderDataForMovieFileAtPath(copy, true);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->contains(QStringLiteral("QtCreationdateData")), found);
    }
    EXPECT_GE(withDate, 1);

    const QString iphone =
        testing_support::copyRealFixture(QStringLiteral("mov/mei_with-gps_iPhone6.mov"), m_dir.path());
    const QVariantMap result = *MySingleFolderDataReader::quicktimeHeaderDataForMovieFileAtPath(iphone, true);
    MySinglePic* movie =
        addItem(m_folder, QFileInfo(iphone).fileName(), std::nullopt, DateSource::MovieHeaderModification);
    ASSERT_TRUE(movie->recheck().shouldRecheck(3));
    EXPECT_TRUE(movie->recheck().applyData(result, 3));
    EXPECT_EQ(movie->qTMetaDateString(), QStringLiteral("2019-07-24T11:25:40+0300"));
    EXPECT_EQ(movie->record().picAttributeForKey(Key::kQTMetaDateOffset),
              result.value(QStringLiteral("QtCreationdateOffset")));
    EXPECT_EQ(movie->spType(), DateSource::MovieHeaderModification);   // the date source stays
    EXPECT_FALSE(movie->recheck().shouldRecheck(3));
    EXPECT_FALSE(movie->recheck().applyData(result, 3));

    // A folder that dates movies by their metadata date: only an import can make it the date source.
    m_folder.setIsQuicktimeMDTADateEnabled(true);
    MySinglePic* dated = addItem(m_folder, QFileInfo(iphone).fileName(), std::nullopt, DateSource::MovieHeaderCreation);
    EXPECT_FALSE(dated->recheck().applyData(result, 3));
    EXPECT_EQ(dated->wouldBenefitFromReImport(), 3);
    EXPECT_EQ(dated->verification().fileUnchangedState(), FileState::Outdated);
    EXPECT_FALSE(dated->record().picAttributeForKey(Key::kQTMetaDateData).isValid());

    MySinglePic* metadataDated =
        addItem(m_folder, QFileInfo(iphone).fileName(), std::nullopt, DateSource::MovieMetadata);
    EXPECT_FALSE(metadataDated->recheck().shouldRecheck(3));   // already dated by it
}

}   // namespace
