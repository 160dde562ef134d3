// The time-zone update and daylight-saving checks of a media item in a real folder record: local fields read again
// in a new zone, the repeated local time at import and at export, embedded offsets, group and GPS differences, and
// the zone maps read while other threads write them.

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/readers/TimestampCodecs.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Readable failure messages for the check results.
static void PrintTo(const ItemZones::DstCheck& check, std::ostream* os) {
    *os << "{divergence " << check.divergence.number() << ", ambiguity " << check.ambiguity.number() << '}';
}

namespace {

using folder_testing::addDependent;
using folder_testing::addItem;
using platform::Bytes;
using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;
using testing_support::utcDate;
using Key = MySinglePic::AttributeKey;
using DateKind = MySinglePic::DateKind;
using Major = MySinglePic::MajorDateDifference;

TimeZone zoneNamed(const char* name) { return TimeZone::named(QString::fromLatin1(name)).value(); }

Bytes exifStamp(const char* stamp) { return Bytes(stamp) + '\0'; }
Bytes offsetTime(const char* offset) { return Bytes(offset) + '\0'; }

// Records an EXIF or TIFF date field as the intake does (read in the system zone of these tests, UTC, unless it
// has an offset time).
void recordField(MySinglePic& pic, const QString& dataKey, const QString& offsetKey,
                 void (ItemDates::*setOld)(OptionalDate), const char* stamp, const char* offset = nullptr) {
    pic.record().setPicAttribute(exifStamp(stamp), dataKey);
    if (offset) {
        pic.record().setPicAttribute(offsetTime(offset), offsetKey);
    }
    (pic.dates().*setOld)(TimestampCodecs::dateFromExifData(exifStamp(stamp), offset ? offsetTime(offset) : Bytes()));
}

void recordOriginal(MySinglePic& pic, const char* stamp, const char* offset = nullptr) {
    recordField(pic, Key::kExifDateTimeOriginalData, Key::kExifOffsetTimeOriginalData,
                &ItemDates::setExifDateTimeOriginalOLD, stamp, offset);
    pic.dates().setSpDateTimeOriginal(pic.dates().exifDateTimeOriginalOLD());
}

void recordDigitized(MySinglePic& pic, const char* stamp, const char* offset = nullptr) {
    recordField(pic, Key::kExifDateTimeDigitizedData, Key::kExifOffsetTimeDigitizedData,
                &ItemDates::setExifDateTimeDigitizedOLD, stamp, offset);
}

void recordModify(MySinglePic& pic, const char* stamp) {
    recordField(pic, Key::kTIFFDateTimeData, Key::kTIFFOffsetTimeData, &ItemDates::setTiffDateTimeOLD, stamp);
}

class TimeZoneTestBase : public testing::Test {
protected:
    MySinglePic* addStill(const char* name, DateSource type = DateSource::ExifOriginal) {
        return addItem(m_folder, QString::fromLatin1(name), std::nullopt, type);
    }

    folder_testing::RecordingHub m_hub;
    folder_testing::ScopedSystemZone m_system{"UTC"};
    QTemporaryDir m_dir;
    MySingleFolder m_folder{m_hub, m_dir.path(), false};
};

// One zone's daylight-saving end (a local time repeated) and start (a local time skipped), in 2021.
struct ZoneCase {
    const char* name;
    const char* zone;
    const char* repeatedStamp;   // occurs twice when daylight-saving time ends
    Date earlier;   // its two instants
    Date later;
    const char* earlierOffset;   // the offset that names the earlier instant
    Date dstEnd;   // the transition that repeats it
    const char* skippedStamp;   // does not occur when daylight-saving time begins
    const char* skippedOffset;   // the offset after the skip
    const char* summerStamp;   // a wall-clock time on a summer day
    const char* offsetAway;   // an offset one daylight-saving step from the zone's that day
    double awayDifference;   // the offset time's instant minus the stamp read in the zone
};

const ZoneCase kZones[] = {
    {"Berlin", "Europe/Berlin", "2021:10:31 02:30:00", utcDate(2021, 10, 31, 0, 30), utcDate(2021, 10, 31, 1, 30),
     "+02:00", utcDate(2021, 10, 31, 1, 0), "2021:03:28 02:30:00", "+02:00", "2021:07:04 10:30:00", "+01:00", 3600},
    // Southern hemisphere: summer time ends in April and begins in October.
    {"Sydney", "Australia/Sydney", "2021:04:04 02:30:00", utcDate(2021, 4, 3, 15, 30), utcDate(2021, 4, 3, 16, 30),
     "+11:00", utcDate(2021, 4, 3, 16, 0), "2021:10:03 02:30:00", "+11:00", "2021:01:10 10:30:00", "+10:00", 3600},
    // The clocks move by half an hour: 01:30 to 02:00 repeats, 02:00 to 02:30 is skipped.
    {"LordHowe", "Australia/Lord_Howe", "2021:04:04 01:45:00", utcDate(2021, 4, 3, 14, 45), utcDate(2021, 4, 3, 15, 15),
     "+11:00", utcDate(2021, 4, 3, 15, 0), "2021:10:03 02:15:00", "+11:00", "2021:01:10 10:30:00", "+10:30", 1800},
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class ZoneTable : public TimeZoneTestBase, public testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneTable, RepeatedLocalTimeIsReadAsTheLaterInstantAndMarkedAmbiguous) {
    const ZoneCase& c = GetParam();
    const TimeZone zone = zoneNamed(c.zone);

    MySinglePic* pic = addStill("repeated.jpg");
    recordOriginal(*pic, c.repeatedStamp);
    recordDigitized(*pic, c.repeatedStamp);   // equal to the original: its bits copy the original's
    recordModify(*pic, "2021:12:24 18:00:00");
    EXPECT_TRUE(pic->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(zone));
    EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), c.later);
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), c.later);
    EXPECT_EQ(pic->dates().exifDateTimeDigitizedOLD(), c.later);
    EXPECT_EQ(pic->zones().dstAmbiguityAtImportState(), DateKind::Original | DateKind::Digitized);
    EXPECT_TRUE(pic->zones().dstDivergenceState().none());
    EXPECT_TRUE(pic->zones().isDateSourceAmbiguousAtImport());
    EXPECT_TRUE(pic->zones().hasImportAmbiguityForDate(c.later, zone));
    EXPECT_FALSE(pic->zones().hasImportAmbiguityForDate(c.earlier, zone));

    // The earlier instant writes the same stamp but is not the one a reader takes: neither ambiguous nor divergent.
    EXPECT_EQ(pic->zones().checkDSTDivergence(zone, c.earlier, std::nullopt, std::nullopt), ItemZones::DstCheck{});
    // A date a day away does not give the stamp back: an equal digitized date copies the original's bits, an equal
    // modify date the digitized ones.
    const OptionalDate dayLater = c.later.addingTimeInterval(86400);
    EXPECT_EQ(pic->zones().checkDSTDivergence(zone, dayLater, dayLater, std::nullopt),
              (ItemZones::DstCheck{DateKind::Original | DateKind::Digitized, {}}));
    EXPECT_EQ(pic->zones().checkDSTDivergence(zone, dayLater, c.later, c.later),
              (ItemZones::DstCheck{DateKind::Original, DateKind::Digitized | DateKind::Modify}));
}

TEST_P(ZoneTable, EmbeddedOffsetOneStepAwayDiffersExceptAtTheTransitions) {
    const ZoneCase& c = GetParam();
    const TimeZone zone = zoneNamed(c.zone);
    struct Row {
        const char* name;
        const char* stamp;
        const char* offset;
        double difference;
        ItemZones::DstSpecialCase specialCase;
    };
    const Row rows[] = {
        {"SummerDay", c.summerStamp, c.offsetAway, c.awayDifference, ItemZones::DstSpecialCase::None},
        {"RepeatedTimeEarlierOffset", c.repeatedStamp, c.earlierOffset, 0, ItemZones::DstSpecialCase::RepeatedTime},
        {"SkippedTime", c.skippedStamp, c.skippedOffset, 0, ItemZones::DstSpecialCase::NotReproduced},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MySinglePic* pic = addStill(row.name);
        recordOriginal(*pic, row.stamp, row.offset);
        // A value the check has to overwrite.
        ItemZones::DstSpecialCase specialCase = row.specialCase == ItemZones::DstSpecialCase::None
                                                    ? ItemZones::DstSpecialCase::NotReproduced
                                                    : ItemZones::DstSpecialCase::None;
        EXPECT_EQ(pic->zones().checkEXOFTimeWithTimeZone(zone, &specialCase), row.difference);
        EXPECT_EQ(specialCase, row.specialCase);
        EXPECT_EQ(pic->zones().validateDateDifferencesUsingTimeZone(zone), row.difference != 0);
        EXPECT_EQ(pic->zones().majorDateDifferenceType().has(MajorDateDifference::EmbeddedZoneDisagrees),
                  row.difference != 0);
        // A stamp with its offset time names its instant: never ambiguous, never divergent.
        EXPECT_TRUE(pic->zones().dstAmbiguityAtImportState().none());
        EXPECT_TRUE(pic->zones().dstDivergenceState().none());
    }
}

TEST_P(ZoneTable, ExportIsAmbiguousOnlyForTheEarlierInstantNearATransition) {
    const ZoneCase& c = GetParam();
    const TimeZone zone = zoneNamed(c.zone);
    constexpr double kMinute = 60;
    EXPECT_TRUE(ItemZones::isDSTAmbiguityAtExportPossibleForDate(c.dstEnd.addingTimeInterval(119 * kMinute), zone));
    EXPECT_FALSE(ItemZones::isDSTAmbiguityAtExportPossibleForDate(c.dstEnd.addingTimeInterval(121 * kMinute), zone));
    EXPECT_TRUE(ItemZones::isDSTAmbiguityAtExportPossibleForDate(c.dstEnd.addingTimeInterval(-119 * kMinute), zone));
    EXPECT_FALSE(ItemZones::isDSTAmbiguityAtExportPossibleForDate(c.dstEnd.addingTimeInterval(-121 * kMinute), zone));

    // The folder writes in the zone it reads in; the shift moves the item onto one of the two instants.
    m_folder.setTZDefaultsSource(QString::fromLatin1(c.zone), true);
    MySinglePic* pic = addStill("export.jpg");
    recordOriginal(*pic, "2021:01:01 12:00:00");
    const Date itemDate = pic->dates().spDateTimeOriginal().value();
    struct Row {
        const char* name;
        OptionalDate newDate;
        DateKinds expected;
    };
    const Row rows[] = {
        {"EarlierInstant", c.earlier, DateKind::Original}, {"LaterInstant", c.later, {}}, {"NoShift", itemDate, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_folder.setSfDateModificationsFromTimeInterval(row.newDate->timeIntervalSince(itemDate), false);
        pic->zones().validateDateDifferencesUsingTimeZone(zone);
        EXPECT_EQ(pic->zones().dstAmbiguityAtExportState(), row.expected);
    }
    // With no shift pending nothing is written, so even the earlier instant is not ambiguous.
    pic->dates().setSpDateTimeOriginal(c.earlier);
    m_folder.setSfDateModificationsFromTimeInterval(0, false);
    EXPECT_FALSE(pic->zones().hasDSTAmbiguityAtExportDatesourceUsingTARGETZone(zone, std::nullopt));
    EXPECT_TRUE(pic->zones().hasDSTAmbiguityForDate(c.earlier, 0, zone));
}

// The alternative of a repeated time is its earlier instant, one step of the zone before: an hour in Berlin and
// Sydney, half an hour on Lord Howe Island (where a fixed hour would land outside the repeated interval).
TEST_P(ZoneTable, AlternativeTimeIsTheEarlierInstantOfTheRepeatedTime) {
    const ZoneCase& c = GetParam();
    const TimeZone zone = zoneNamed(c.zone);
    EXPECT_EQ(ItemZones::repeatedLocalTimeInterval(c.later, zone), c.later.timeIntervalSince(c.earlier));
    EXPECT_EQ(ItemZones::repeatedLocalTimeInterval(c.earlier, zone), c.later.timeIntervalSince(c.earlier));
    EXPECT_EQ(ItemZones::repeatedLocalTimeInterval(c.later.addingTimeInterval(86400), zone), 0.0);

    m_folder.setTZDefaultsSource(QString::fromLatin1(c.zone), true);   // the item's source zone
    MySinglePic* pic = addStill("alternative.jpg");
    recordOriginal(*pic, c.repeatedStamp);
    recordModify(*pic, c.repeatedStamp);
    pic->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(zone);
    ASSERT_EQ(pic->dates().spDateTimeOriginal(), c.later);
    ASSERT_EQ(pic->zones().dstAmbiguityAtImportState(), DateKind::Original | DateKind::Modify);

    pic->dates().changeAmbiguityCorrectionStateTo(1);
    EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), c.earlier);
    EXPECT_EQ(pic->dates().tiffDateTimeOLD(), c.earlier);
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), c.earlier);
    // Read again in the zone, the chosen alternative lands on the same instant.
    pic->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(zone);
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), c.earlier);
    EXPECT_EQ(pic->zones().usesAltTimeAtAmbiguityReason(), 1);

    pic->dates().changeAmbiguityCorrectionStateTo(0);
    EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), c.later);
    EXPECT_EQ(pic->dates().tiffDateTimeOLD(), c.later);
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), c.later);
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneTable, testing::ValuesIn(kZones),
                         [](const auto& info) { return std::string(info.param.name); });

class MySinglePicTimeZonesTest : public TimeZoneTestBase {};

TEST_F(MySinglePicTimeZonesTest, GroupMembersDivergeFrom301SecondsApart) {
    struct Row {
        const char* name;
        double apart;
        int64_t harmonizing;
        bool masterHasOffset;
        bool groupApart;   // bit 2: apart and exactly one local date source
        bool divergent;   // bit 4
    };
    const Row rows[] = {
        {"300Apart", 300, 0, false, false, false},
        {"301Apart", 301, 0, false, false, true},
        {"301BeforeOneLocal", -301, 0, true, true, true},
        {"300OneLocal", 300, 0, true, false, false},
        // Harmonisation in force: divergent, but the dependent takes the master's date, so no warning.
        {"Harmonized", 301, 1, true, false, true},
        {"HarmonizationOnButClose", 300, 1, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        MySingleFolder folder(m_hub, dir.path(), false);
        folder.setHarmonizingRawJpgsType(row.harmonizing);
        MySinglePic* master = addItem(folder, QStringLiteral("a.cr2"), std::nullopt, DateSource::ExifOriginal);
        recordOriginal(*master, "2021:07:04 10:30:00", row.masterHasOffset ? "+00:00" : nullptr);
        MySinglePic* dependent = addDependent(folder, *master, QStringLiteral("a.jpg"));
        recordOriginal(*dependent, "2021:07:04 10:30:00");
        dependent->dates().setSpDateTimeOriginal(master->dates().spDateTimeOriginal()->addingTimeInterval(-row.apart));
        EXPECT_EQ(master->zones().validateGroupDeviations(), row.groupApart);
        EXPECT_EQ(master->zones().majorDateDifferenceType().has(MajorDateDifference::GroupDivergence), row.divergent);
        master->zones().validateDateDifferencesUsingTimeZone(TimeZone::gmt());
        EXPECT_EQ(master->zones().majorDateDifferenceType().has(MajorDateDifference::GroupMembersApart),
                  row.groupApart);
    }
}

TEST_F(MySinglePicTimeZonesTest, GpsTimeHalfAnHourFromALocalDateIsAMinorDifference) {
    struct Row {
        const char* name;
        double gpsAhead;
        const char* offset;
        bool minor;
    };
    const Row rows[] = {{"1799", 1799, nullptr, false},
                        {"1800", 1800, nullptr, true},
                        {"1800Behind", -1800, nullptr, true},
                        {"OffsetTimeNamesTheInstant", 7200, "+00:00", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MySinglePic* pic = addStill(row.name);
        recordOriginal(*pic, "2021:07:04 10:30:00", row.offset);
        pic->dates().setSpGpsUTCDate(pic->dates().spDateTimeOriginal()->addingTimeInterval(row.gpsAhead));
        EXPECT_EQ(pic->zones().validateDateDifferencesUsingTimeZone(TimeZone::gmt()), row.minor);
        EXPECT_EQ(pic->zones().hasMinorDateDifference(), row.minor);
        EXPECT_EQ(pic->zones().differenceFromGPSDateToDate(pic->dates().spDateTimeOriginal()),
                  row.minor ? row.gpsAhead : 0.0);
    }
}

TEST_F(MySinglePicTimeZonesTest, UpdateReadsOnlyLocalFieldsAndAnswersWhetherDatesMayHaveChanged) {
    const TimeZone tokyo = zoneNamed("Asia/Tokyo");
    MySinglePic* local = addStill("local.jpg");
    recordOriginal(*local, "2021:07:04 10:30:00");
    MySinglePic* zoned = addStill("zoned.jpg");
    recordOriginal(*zoned, "2021:07:04 10:30:00", "+02:00");
    MySinglePic* fileDated = addStill("file.jpg", DateSource::StillFileDate);
    fileDated->dates().setSpDateTimeOriginal(utcDate(2021, 7, 4));

    EXPECT_TRUE(local->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(tokyo));
    EXPECT_EQ(local->dates().spDateTimeOriginal(), utcDate(2021, 7, 4, 1, 30));
    EXPECT_TRUE(zoned->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(tokyo));
    EXPECT_EQ(zoned->dates().spDateTimeOriginal(), utcDate(2021, 7, 4, 8, 30));
    // Nothing is read again for a date not taken from metadata; only a changed warning would answer true.
    EXPECT_FALSE(fileDated->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(tokyo));
    EXPECT_EQ(fileDated->dates().spDateTimeOriginal(), utcDate(2021, 7, 4));
}

TEST_F(MySinglePicTimeZonesTest, ModifyDateLaterThanTheFileByMoreThanTheThresholdGivesWayToTheFileCreation) {
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    const Date created = utcDate(2021, 7, 4, 8, 30, 0);   // 10:30:00 in Berlin
    struct Row {
        const char* stamp;
        int32_t type;
        OptionalDate itemDate;
    };
    const Row rows[] = {{"2021:07:04 10:30:03", 3, created.addingTimeInterval(3)}, {"2021:07:04 10:30:04", 4, created}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stamp);
        MySinglePic* pic = addStill(row.stamp, DateSource::TiffModify);
        recordModify(*pic, row.stamp);
        pic->dates().setFileCreationDateOLD(created);
        pic->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(berlin);
        EXPECT_EQ(pic->spType(), dateSource::fromNumber(row.type));
        EXPECT_EQ(pic->dates().spDateTimeOriginal(), row.itemDate);
    }
}

TEST_F(MySinglePicTimeZonesTest, ChosenAlternativeTimeIsAppliedAgainOnlyWhileTheDateStaysAmbiguous) {
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    MySinglePic* pic = addStill("alt.jpg");
    recordOriginal(*pic, "2021:10:31 02:30:00");
    pic->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(berlin);
    pic->dates().changeAmbiguityCorrectionStateTo(1);
    ASSERT_EQ(pic->dates().spDateTimeOriginal(), utcDate(2021, 10, 31, 0, 30));

    pic->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(berlin);
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), utcDate(2021, 10, 31, 0, 30));
    EXPECT_EQ(pic->zones().usesAltTimeAtAmbiguityReason(), 1);
    EXPECT_EQ(pic->zones().dstAmbiguityAtImportState(), DateKind::Original);

    // In a zone without the repeated hour the stamp has one instant; the choice stays for a later zone.
    pic->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(zoneNamed("Asia/Tokyo"));
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), utcDate(2021, 10, 30, 17, 30));
    EXPECT_EQ(pic->zones().usesAltTimeAtAmbiguityReason(), 1);
}

TEST_F(MySinglePicTimeZonesTest, MovieMetadataDateAgainstTheSourceZone) {
    struct Row {
        const char* stamp;
        const char* zone;
        double difference;
        ItemZones::DstSpecialCase specialCase;
    };
    const Row rows[] = {
        {"2019-07-24T11:25:40+0300", "Asia/Jerusalem", 0, ItemZones::DstSpecialCase::None},
        {"2019-07-24T11:25:40+0300", "Europe/Berlin", -3600, ItemZones::DstSpecialCase::None},
        {"2021-10-31T02:30:00+0200", "Europe/Berlin", 0, ItemZones::DstSpecialCase::RepeatedTime},
        {"2019-07-24T08:25:40Z", "Europe/Berlin", 0, ItemZones::DstSpecialCase::None},   // UTC: nothing local
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stamp) + " in " + row.zone);
        QTemporaryDir dir;
        MySingleFolder folder(m_hub, dir.path(), false);
        folder.setTZDefaultsSource(QString::fromLatin1(row.zone), true);
        MySinglePic* movie = addItem(folder, QStringLiteral("clip.mov"), std::nullopt, DateSource::MovieMetadata);
        movie->record().setPicAttribute(Bytes(row.stamp), Key::kQTMetaDateData);
        // A value the check has to overwrite.
        ItemZones::DstSpecialCase specialCase = row.specialCase == ItemZones::DstSpecialCase::None
                                                    ? ItemZones::DstSpecialCase::NotReproduced
                                                    : ItemZones::DstSpecialCase::None;
        EXPECT_EQ(movie->zones().checkMDTADateWithTimeZone(zoneNamed(row.zone), &specialCase), row.difference);
        EXPECT_EQ(specialCase, row.specialCase);
        movie->zones().validateMovieDatesOnImport();
        EXPECT_EQ(movie->zones().majorDateDifferenceType().has(MajorDateDifference::EmbeddedZoneDisagrees),
                  row.difference != 0);
    }
}

TEST_F(MySinglePicTimeZonesTest, MovieHeaderTimesAreLocalOnlyWithTheFoldersCorrection) {
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    const Date later = utcDate(2021, 10, 31, 1, 30);   // 02:30 the second time
    const Bytes header = *TimestampCodecs::mvhdDataFromDate(later, true, berlin);
    for (const bool correction : {true, false}) {
        SCOPED_TRACE(correction ? "Correction" : "NoCorrection");
        QTemporaryDir dir;
        MySingleFolder folder(m_hub, dir.path(), false);
        folder.setIsQuicktimeMVHDTimezoneCorrectionEnabled(correction);
        MySinglePic* movie = addItem(folder, QStringLiteral("clip.mov"), std::nullopt, DateSource::MovieHeaderCreation);
        movie->record().setPicAttribute(header, Key::kQTMvhdCreaDateData);
        movie->record().setPicAttribute(header, Key::kQTMvhdModDateData);
        EXPECT_TRUE(movie->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(berlin));
        // Without the correction the header holds UTC: the wall-clock digits stand for 02:30 UTC.
        EXPECT_EQ(movie->dates().spDateTimeOriginal(), correction ? later : utcDate(2021, 10, 31, 2, 30));
        EXPECT_EQ(movie->zones().isDataSourceLocal(), correction);
        EXPECT_EQ(movie->zones().dstAmbiguityAtImportState(),
                  correction ? DateKind::Original | DateKind::Modify : DateKinds());
        EXPECT_TRUE(movie->zones().dstDivergenceState().none());
    }
}

TEST_F(MySinglePicTimeZonesTest, TheProvidersMapsDecideTheUnsavedByZoneFlag) {
    MySinglePic* pic = addStill("a.jpg");
    recordOriginal(*pic, "2021:07:04 10:30:00");
    const ZoneProvider sheet{FolderZoneMap(QStringLiteral("Asia/Tokyo")), std::nullopt};
    pic->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(zoneNamed("Asia/Tokyo"), &sheet);
    EXPECT_TRUE(pic->zones().isUnsavedDueToTZC());
    pic->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(zoneNamed("Asia/Tokyo"));
    EXPECT_FALSE(pic->zones().isUnsavedDueToTZC());   // the folder's own maps are empty
}

// Pairing moves the dependent's zone entries to the master: the master must then stand only in the dependent's set
// (not also in its old one), and the update reads both members in that zone.
TEST_F(MySinglePicTimeZonesTest, PairedMasterStandsInOneSetAndIsReadInTheDependentsZone) {
    MySinglePic* master = addStill("b.cr2");
    recordOriginal(*master, "2021:07:04 10:30:00");
    m_folder.addPicToTimeZones(false, *master, QStringLiteral("Europe/Berlin"));
    MySinglePic* dependent = addDependent(m_folder, *master, QStringLiteral("b.jpg"));
    recordOriginal(*dependent, "2021:07:04 10:30:00");
    m_folder.addPicToTimeZones(false, *dependent, QStringLiteral("Asia/Tokyo"));

    ASSERT_TRUE(m_folder.moveTimeZoneInfosFromDependent(*dependent, *master));
    EXPECT_TRUE(master->zones().updateAllDatesAfterUpdatingTimezone());

    const FolderZoneMap source = m_folder.sourceTimeZones().value();
    EXPECT_EQ(source.zoneNames(), QStringList{QStringLiteral("Asia/Tokyo")});
    EXPECT_EQ(source.picsWithZoneName(QStringLiteral("Asia/Tokyo")), std::vector<const MySinglePic*>{master});
    EXPECT_EQ(master->dates().spDateTimeOriginal(), utcDate(2021, 7, 4, 1, 30));
    EXPECT_EQ(dependent->dates().spDateTimeOriginal(), utcDate(2021, 7, 4, 1, 30));
}

// Items read their zones on the import and save threads while the main thread replaces and edits the maps; every
// read goes through the folder's snapshot under its lock, so none sees a map half-written (this crashed unguarded).
TEST_F(MySinglePicTimeZonesTest, UpdatesOnSeveralThreadsWhileTheMapsAreWritten) {
    constexpr int kReaders = 4;
    std::vector<MySinglePic*> pics;
    for (int i = 0; i < kReaders; ++i) {
        MySinglePic* pic = addStill(QStringLiteral("t%1.jpg").arg(i).toLatin1().constData());
        recordOriginal(*pic, "2021:10:31 02:30:00");
        pics.push_back(pic);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread writer([&] {
        const QString names[] = {QStringLiteral("Europe/Berlin"), QStringLiteral("Asia/Tokyo"),
                                 QStringLiteral("America/New_York")};
        for (int round = 0; !stop.load(); round = rounds.fetch_add(1) + 1) {
            const QString& name = names[round % 3];
            m_folder.setSourceTimeZones(FolderZoneMap(name));
            for (MySinglePic* pic : pics) {
                m_folder.addPicToTimeZones(round % 2 == 0, *pic, names[(round + 1) % 3]);
            }
            m_folder.setTimeZonesDefaultName(true, FolderZoneMap::kUnchangedLeftFolder);
        }
    });
    std::vector<std::thread> readers;
    std::atomic<int> updates{0};
    for (MySinglePic* pic : pics) {
        readers.emplace_back([&, pic] {
            // Reads go on until the writer has replaced the maps many times meanwhile.
            const int until = rounds.load() + 500;
            for (int i = 0; i < 100 || rounds.load() < until; ++i) {
                pic->zones().updateAllDatesAfterUpdatingTimezone();
                pic->zones().validateDateDifferences();
                updates.fetch_add(1);
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    stop.store(true);
    writer.join();
    EXPECT_GE(updates.load(), kReaders * 100);
    // Whatever zone each read, the dates are the stamp in one of the three zones, or in UTC before the first map.
    const std::vector<OptionalDate> possible = {utcDate(2021, 10, 31, 1, 30), utcDate(2021, 10, 30, 17, 30),
                                                utcDate(2021, 10, 31, 6, 30), utcDate(2021, 10, 31, 2, 30)};
    for (MySinglePic* pic : pics) {
        EXPECT_NE(std::find(possible.begin(), possible.end(), pic->dates().spDateTimeOriginal()), possible.end());
    }
}

}   // namespace
