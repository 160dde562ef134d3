// Taking reader results into a media item: the GPS instant, the EXIF, TIFF, XMP and movie OLD dates, the
// date-source corrections by the file creation date, and the location codecs.

#include "media/readers/LocationCodecs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/readers/XmpDateRecords.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

using Key = MySinglePic::AttributeKey;
using media_testing::FakeFolder;
using media_testing::FakeHub;
using platform::ByteOrder;
using platform::Bytes;
using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;
using still_testing::appendU32;
using still_testing::text;
using testing_support::utcDate;

Bytes words(std::initializer_list<uint32_t> values, ByteOrder order = ByteOrder::Little) {
    Bytes out;
    for (const uint32_t v : values) {
        appendU32(out, v, order);
    }
    return out;
}

Bytes stampData(std::string_view stamp) { return text(stamp) + Bytes(1, '\0'); }

Bytes reference(char hemisphere) { return Bytes(1, hemisphere) + Bytes(1, '\0'); }

QVariantMap dateRecord(std::string_view stamp, quint32 offset) {
    return {{"dateData", stampData(stamp)}, {"dateOffset", QVariant::fromValue(offset)}};
}

QVariantMap offsetTimeRecord(std::string_view offsetTime, quint32 offset) {
    return {{"offsetData", stampData(offsetTime)}, {"offsetOffset", QVariant::fromValue(offset)}};
}

// A local wall-clock time of the system zone, which the codecs use for stamps without an offset time.
Date systemLocal(int y, int mo, int d, int h, int mi, int s) {
    return TimeZone::system().dateFromLocal({y, mo, d, h, mi, s});
}

class IntakeTest : public testing::Test {
protected:
    std::unique_ptr<MySinglePic> pic(DateSource type, OptionalDate date = std::nullopt) {
        return std::make_unique<MySinglePic>(QStringLiteral("a.jpg"), m_folder, type, date);
    }

    FakeHub m_hub;
    FakeFolder m_folder{m_hub, "/photos", "photos"};
};

// --- GPS instant --------------------------------------------------------------------------------------------

struct GpsCase {
    const char* name;
    std::optional<Bytes> time;   // the 24 bytes of the GPS time record
    bool bigEndian;
    std::optional<std::string_view> date;   // the GPS date stamp
    OptionalDate itemDate;
    OptionalDate expected;
};

TEST_F(IntakeTest, GpsInstantFromTimeAndDateStamps) {
    const std::vector<GpsCase> cases = {
        {"MinutesCarryIntoTheHour", words({14, 1, 75, 1, 30, 1}), false, "2019:05:12", std::nullopt,
         utcDate(2019, 5, 12, 15, 15, 30)},
        {"SixtySecondsCarryToHour24GiveNone", words({23, 1, 59, 1, 60, 1}), false, "2019:05:12", std::nullopt,
         std::nullopt},
        {"SecondsCarryAcrossMinutesAndHours", words({10, 1, 0, 1, 3725, 1}), false, "2019:05:12", std::nullopt,
         utcDate(2019, 5, 12, 11, 2, 5)},
        {"BigEndianWords", words({14, 1, 15, 1, 30, 1}, ByteOrder::Big), true, "2019:05:12", std::nullopt,
         utcDate(2019, 5, 12, 14, 15, 30)},
        {"ZeroDenominatorCountsAsOne", words({14, 0, 15, 0, 30, 0}), false, "2019:05:12", std::nullopt,
         utcDate(2019, 5, 12, 14, 15, 30)},
        {"FractionOfASecondCut", words({17, 1, 17, 1, 5865, 100}), false, "2016:09:28", std::nullopt,
         utcDate(2016, 9, 28, 17, 17, 58)},
        {"HugeHourGivesNone", words({4000000000u, 1, 0, 1, 75, 1}), false, "2019:05:12", std::nullopt, std::nullopt},
        {"TimeAloneTakesTheDayBeforeTheItemDate", words({23, 1, 30, 1, 0, 1}), false, std::nullopt,
         utcDate(2019, 5, 12, 0, 10), utcDate(2019, 5, 11, 23, 30)},
        {"TimeAloneTakesTheDayAfterTheItemDate", words({0, 1, 5, 1, 0, 1}), false, std::nullopt,
         utcDate(2019, 5, 12, 23, 50), utcDate(2019, 5, 13, 0, 5)},
        {"TimeAloneWithinHalfADayKeepsTheDay", words({12, 1, 0, 1, 0, 1}), false, std::nullopt,
         utcDate(2019, 5, 12, 0, 10), utcDate(2019, 5, 12, 12, 0)},
        {"DateAloneTakesTheTimeOfTheItemDate", std::nullopt, false, "2019:05:12", utcDate(2019, 5, 20, 8, 9, 10),
         utcDate(2019, 5, 12, 8, 9, 10)},
        {"TimeAloneWithoutItemDateGivesNone", words({12, 1, 0, 1, 0, 1}), false, std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const GpsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = pic(DateSource::ExifOriginal, c.itemDate);
        QVariantMap datesData;
        if (c.time) {
            datesData.insert(Key::kGPSTimeStamp, QVariantMap{{"dateData", *c.time},
                                                             {"dateOffset", QVariant::fromValue<quint32>(500)},
                                                             {"needsConv", c.bigEndian}});
        }
        if (c.date) {
            datesData.insert(Key::kGPSDateStamp, dateRecord(*c.date, 530));
        }
        item->intake().setImageAttributesFromTheDatesData(datesData);
        EXPECT_EQ(item->dates().spGpsUTCDate(), c.expected);
        EXPECT_EQ(item->record().picAttributeForKey(Key::kGPSTimeStamp).isValid(), c.time.has_value());
        EXPECT_EQ(item->intake().hasOnlyGpsTimeStamp(), c.time && !c.date);
    }
}

// The XMP GPS instant gives way to EXIF stamps that name an instant, and comes back when they name none.
TEST_F(IntakeTest, ExifGpsStampsTakeThePlaceOfTheXmpOneOnlyWhenTheyGiveAnInstant) {
    const QVariantMap xmp{{"GPSTimeStamp", QVariantMap{{"data", text("2019-05-12T10:00:00Z")},
                                                       {"offset", QVariant::fromValue<quint32>(900)},
                                                       {"type", qint64(1)}}}};
    for (const auto& [time, expected] : {std::pair{words({14, 1, 15, 1, 30, 1}), utcDate(2019, 5, 12, 14, 15, 30)},
                                         std::pair{words({24, 1, 0, 1, 0, 1}), utcDate(2019, 5, 12, 10, 0, 0)}}) {
        const auto item = pic(DateSource::ExifOriginal, utcDate(2019, 5, 12, 9));
        item->intake().setImageAttributesFromXmpDatesData(xmp);
        ASSERT_TRUE(item->dates().isGpsXmp());
        item->intake().setGPXAttributesFromTheDatesData(
            {{Key::kGPSTimeStamp, QVariantMap{{"dateData", time}, {"dateOffset", QVariant::fromValue<quint32>(5)}}},
             {Key::kGPSDateStamp, dateRecord("2019:05:12", 40)}});
        EXPECT_EQ(item->dates().spGpsUTCDate(), expected);
        EXPECT_EQ(item->dates().isGpsXmp(), expected == utcDate(2019, 5, 12, 10, 0, 0));
    }
}

TEST_F(IntakeTest, GpsTimeDataFollowsTheRecordedByteOrder) {
    const auto item = pic(DateSource::ExifOriginal);
    item->record().setPicAttribute(QVariantMap{{"dateData", Bytes(24, '\0')}, {"needsConv", true}}, Key::kGPSTimeStamp);
    EXPECT_EQ(item->intake().gpsTimeDataFromTimeStamp(QStringLiteral("2019:05:12 07:08:09")),
              words({7, 1, 8, 1, 9, 1}, ByteOrder::Big));
}

// --- EXIF, TIFF and XMP dates -------------------------------------------------------------------------------

struct ExifCase {
    const char* name;
    int32_t type;
    const char* resultKey;
    std::string_view stamp;
    std::optional<std::pair<const char*, std::string_view>> offsetTime;
    OptionalDate expected;
    OptionalDate (ItemDates::*old)() const;
};

TEST_F(IntakeTest, ExifAndTiffStampsBecomeTheOldDates) {
    const std::vector<ExifCase> cases = {
        {"OffsetTimeNamesTheInstant", 1, "ExifDateTimeOriginal", "2021:07:04 10:30:00",
         std::pair{"ExifOffsetTimeOriginal", std::string_view("+02:00")}, utcDate(2021, 7, 4, 8, 30),
         &ItemDates::exifDateTimeOriginalOLD},
        {"WithoutOffsetTheSystemZone", 1, "ExifDateTimeOriginal", "2021:07:04 10:30:00", std::nullopt,
         systemLocal(2021, 7, 4, 10, 30, 0), &ItemDates::exifDateTimeOriginalOLD},
        {"ZeroDigitizedOfAnExifTypeDatesNothing", 1, "ExifDateTimeDigitized", "0000:00:00 00:00:00", std::nullopt,
         std::nullopt, &ItemDates::exifDateTimeDigitizedOLD},
        {"ZeroTiffOfAnEmptyTagTypeIsTheEmptyMarker", 5, "TIFFDateTime", "0000:00:00 00:00:00",
         std::pair{"ExifOffsetTIFFTime", std::string_view("-05:00")}, Date::distantPast(), &ItemDates::tiffDateTimeOLD},
        {"UnreadableStampDatesNothing", 2, "ExifDateTimeDigitized", "2021:13:45 10:30:00", std::nullopt, std::nullopt,
         &ItemDates::exifDateTimeDigitizedOLD},
    };
    for (const ExifCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = pic(dateSource::fromNumber(c.type));
        QVariantMap datesData{{QLatin1String(c.resultKey), dateRecord(c.stamp, 100)}};
        if (c.offsetTime) {
            datesData.insert(QLatin1String(c.offsetTime->first), offsetTimeRecord(c.offsetTime->second, 200));
        }
        item->intake().setImageAttributesFromTheDatesData(datesData);
        EXPECT_EQ(((*item).dates().*c.old)(), c.expected);
        // The field is recorded whatever it holds: the save overwrites it in place.
        const QString base = QLatin1String(c.resultKey);
        EXPECT_EQ(item->record().picAttributeForKey(base + QLatin1String("Offset")).toUInt(), 100u);
        EXPECT_EQ(item->record().picAttributeForKey(base + QLatin1String("Data")).toByteArray(), stampData(c.stamp));
    }
}

TEST_F(IntakeTest, OffsetTimeIsRecordedBesideItsDate) {
    const auto item = pic(DateSource::ExifOriginal);
    item->intake().setImageAttributesFromTheDatesData({{"ExifDateTimeOriginal", dateRecord("2021:07:04 10:30:00", 100)},
                                                       {"ExifOffsetTimeOriginal", offsetTimeRecord("+02:00", 140)},
                                                       {"TIFFDateTime", dateRecord("2021:07:04 10:30:00", 160)},
                                                       {"ExifOffsetTIFFTime", offsetTimeRecord("+02:00", 180)},
                                                       {"xmpHeaderStartOffset", QVariant::fromValue<quint32>(2000)},
                                                       {"cr3XmpOffset", QVariant::fromValue<quint32>(3000)}});
    const QVariantMap attributes = item->record().singlePicAttributes();
    EXPECT_EQ(attributes.value(Key::kExifOffsetTimeOriginalOffset).toUInt(), 140u);
    EXPECT_EQ(attributes.value(Key::kExifOffsetTimeOriginalData).toByteArray(), stampData("+02:00"));
    EXPECT_EQ(attributes.value(Key::kTIFFOffsetTimeOffset).toUInt(), 180u);
    EXPECT_EQ(attributes.value(Key::kXmpHeaderStartOffset).toUInt(), 2000u);
    EXPECT_FALSE(attributes.contains(Key::kCr3XmpOffset));   // only without the packet start
    EXPECT_FALSE(attributes.contains(Key::kExifDateTimeDigitizedOffset));
}

// A reader record with the TIFF type and count of its field.
QVariantMap withLayout(QVariantMap record, qint64 type, qint64 count) {
    record.insert("fieldType", type);
    record.insert("fieldCount", count);
    return record;
}

TEST_F(IntakeTest, EachReadingRecordsTheFieldLayoutItReportsAndDropsTheOneItDoesNot) {
    using Reading = QVariantMap;
    const auto item = pic(DateSource::ExifOriginal);
    const QString dateType = Key::fieldTypeKey(Key::kExifDateTimeOriginalOffset);
    const QString dateCount = Key::fieldCountKey(Key::kExifDateTimeOriginalOffset);
    const QString zoneType = Key::fieldTypeKey(Key::kExifOffsetTimeOriginalOffset);
    const QString zoneCount = Key::fieldCountKey(Key::kExifOffsetTimeOriginalOffset);
    struct Step {
        const char* name;
        Reading reading;
        std::optional<qint64> dateCount;   // none: not recorded
        std::optional<qint64> zoneCount;
        quint32 zoneOffset;   // recorded offset of the offset time, 0 for none
        OptionalDate old;
    };
    // One item read again and again, each step on what the one before left.
    const std::vector<Step> steps = {
        {"BothWithTheirLayout",
         {{"ExifDateTimeOriginal", withLayout(dateRecord("2021:07:04 10:30:00", 100), 2, 20)},
          {"ExifOffsetTimeOriginal", withLayout(offsetTimeRecord("+02:00", 140), 2, 7)}},
         20,
         7,
         140,
         utcDate(2021, 7, 4, 8, 30)},
        {"AReadingWithoutLayoutLeavesNone",
         {{"ExifDateTimeOriginal", dateRecord("2021:07:04 11:30:00", 100)},
          {"ExifOffsetTimeOriginal", offsetTimeRecord("+02:00", 150)}},
         std::nullopt,
         std::nullopt,
         150,
         utcDate(2021, 7, 4, 9, 30)},
        {"AnOffsetTimeWithoutItsOffsetKeepsTheRecordedOne",
         {{"ExifDateTimeOriginal", withLayout(dateRecord("2021:07:04 12:30:00", 100), 2, 19)},
          {"ExifOffsetTimeOriginal", QVariantMap{{"offsetData", stampData("+03:00")}}}},
         19,
         std::nullopt,
         150,
         utcDate(2021, 7, 4, 10, 30)},
        {"ADateWithoutItsOffsetChangesNothing",
         {{"ExifDateTimeOriginal", QVariantMap{{"dateData", stampData("2022:01:01 00:00:00")}}}},
         19,
         std::nullopt,
         150,
         utcDate(2021, 7, 4, 10, 30)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        item->intake().setImageAttributesFromTheDatesData(step.reading);
        const QVariantMap attributes = item->record().singlePicAttributes();
        EXPECT_EQ(attributes.contains(dateCount), step.dateCount.has_value());
        EXPECT_EQ(attributes.contains(dateType), step.dateCount.has_value());
        EXPECT_EQ(attributes.value(dateCount).toLongLong(), step.dateCount.value_or(0));
        EXPECT_EQ(attributes.contains(zoneCount), step.zoneCount.has_value());
        EXPECT_EQ(attributes.contains(zoneType), step.zoneCount.has_value());
        EXPECT_EQ(attributes.value(zoneCount).toLongLong(), step.zoneCount.value_or(0));
        EXPECT_EQ(attributes.value(Key::kExifOffsetTimeOriginalOffset).toUInt(), step.zoneOffset);
        EXPECT_EQ(item->dates().exifDateTimeOriginalOLD(), step.old);
    }
}

QVariantMap xmpRecord(std::string_view stamp, qint64 type, qint64 subtype = 0) {
    QVariantMap record{{"data", text(stamp)}, {"offset", QVariant::fromValue<quint32>(700)}, {"type", type}};
    if (subtype != 0) {
        record.insert("subtype", subtype);
    }
    return record;
}

// Without EXIF original and digitized dates, the XMP dates stand in; an EXIF TIFF date still wins.
TEST_F(IntakeTest, XmpDatesStandInForMissingExifDates) {
    const QVariantMap xmp{{"PhotoshopDateCreated", xmpRecord("2021-07-04T10:30:00+02:00", 2)},
                          {"ExifDateTimeOriginal", xmpRecord("2000-01-01T00:00:00Z", 1)},
                          {"XmpCreateDate", xmpRecord("2021-07-04T10:31", 3, 2)},
                          {"XmpModifyDate", xmpRecord("2021-07-05T09:00:00Z", 1)}};
    for (const bool withTiff : {true, false}) {
        SCOPED_TRACE(withTiff ? "with TIFF date" : "without TIFF date");
        m_folder.sourceZone = *TimeZone::named(QStringLiteral("Europe/Berlin"));
        const auto item = pic(DateSource::ExifOriginal);
        QVariantMap datesData{{Key::kXmpDateInfos, xmp}};
        if (withTiff) {
            datesData.insert("TIFFDateTime", dateRecord("2021:07:06 12:00:00", 100));
            datesData.insert("ExifOffsetTIFFTime", offsetTimeRecord("+00:00", 130));
        }
        item->intake().setImageAttributesFromTheDatesData(datesData);
        EXPECT_EQ(item->dates().exifDateTimeOriginalOLD(), utcDate(2021, 7, 4, 8, 30));
        EXPECT_EQ(item->dates().exifDateTimeDigitizedOLD(), utcDate(2021, 7, 4, 8, 31));   // local, in the source zone
        EXPECT_EQ(item->dates().tiffDateTimeOLD(), withTiff ? utcDate(2021, 7, 6, 12) : utcDate(2021, 7, 5, 9));
        EXPECT_TRUE(item->dates().isCreaXmp());
        EXPECT_TRUE(item->dates().isDigiXmp());
        EXPECT_EQ(item->dates().isModiXmp(), !withTiff);
        EXPECT_EQ(item->dates().hasModiXmp(), withTiff);
        EXPECT_EQ(item->record().picAttributeForKey(Key::kXmpDateInfos).toMap(), xmp);
    }
}

TEST_F(IntakeTest, RefreshForgetsTheStillFieldsAndXmpFlags) {
    const auto item = pic(DateSource::ExifOriginal);
    item->intake().setImageAttributesFromTheDatesData(
        {{"ExifDateTimeOriginal", dateRecord("2021:07:04 10:30:00", 100)},
         {Key::kXmpDateInfos, QVariantMap{{"XmpModifyDate", xmpRecord("2021-07-05T09:00:00Z", 1)}}},
         {Key::kGPSDateStamp, dateRecord("2021:07:04", 40)}});
    item->record().setPicAttribute(QVariant::fromValue<quint64>(1234), Key::kFileSize);
    ASSERT_TRUE(item->dates().isModiXmp());
    item->intake().cleanupBeforeRefreshInternalData();
    EXPECT_FALSE(item->dates().isModiXmp());
    EXPECT_EQ(item->record().singlePicAttributes().keys(), QStringList{Key::kFileSize});
}

// --- XMP records ----------------------------------------------------------------------------------------------

struct XmpCase {
    const char* name;
    std::string_view data;
    int64_t type;
    int64_t subtype;
    OptionalDate expected;
};

TEST(XmpDateRecordsTest, RecordDatesByTypeAndSubtype) {
    const TimeZone berlin = *TimeZone::named(QStringLiteral("Europe/Berlin"));
    const std::vector<XmpCase> cases = {
        {"OwnZoneWhateverTheZone", "2021-03-28T02:30:00+02:00", 2, 0, utcDate(2021, 3, 28, 0, 30)},
        {"CompactZoneWithFraction", "2021-03-28T02:30:00.25+0200", 2, 1, utcDate(2021, 3, 28, 0, 30)},
        {"UtcReadInUtc", "2021-03-28T02:30:00Z", 1, 0, utcDate(2021, 3, 28, 2, 30)},
        {"LocalReadInTheZone", "2021-07-04T10:30:00", 3, 0, utcDate(2021, 7, 4, 8, 30)},
        {"LocalWithoutSecondsFrom16Bytes", "2021-07-04T10:30", 3, 2, utcDate(2021, 7, 4, 8, 30)},
        {"NoSecondsWithZone", "2021-07-04T10:30+01:00", 2, 2, utcDate(2021, 7, 4, 9, 30)},
        {"NotAStamp", "yesterday", 3, 0, std::nullopt},
    };
    for (const XmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XmpDateRecords::xmpDateFromStampInfos(xmpRecord(c.data, c.type, c.subtype), berlin), c.expected);
    }
    EXPECT_EQ(XmpDateRecords::xmpDateFromStampInfos(std::nullopt, berlin), std::nullopt);
    EXPECT_EQ(XmpDateRecords::xmpLocalStampFromStampInfos(xmpRecord("2021-07-04T10:30:00+02:00", 2)),
              QStringLiteral("2021-07-04T10:30:00"));
    EXPECT_EQ(XmpDateRecords::xmpLocalDateFromStampInfos(xmpRecord("2021-07-04T10:30:00+05:00", 2), berlin),
              utcDate(2021, 7, 4, 8, 30));
}

TEST(XmpDateRecordsTest, PreferredPropertyOfEachKind) {
    const QVariantMap records{{"ExifDateTimeOriginal", xmpRecord("2001-01-01T00:00:00Z", 1)},
                              {"PhotoshopDateCreated", xmpRecord("2002-01-01T00:00:00Z", 1)},
                              {"ExifDateTimeDigitized", xmpRecord("2003-01-01T00:00:00Z", 1)},
                              {"XmpCreateDate", xmpRecord("2004-01-01T00:00:00Z", 1)},
                              {"TiffDateTime", xmpRecord("2005-01-01T00:00:00Z", 1)}};
    const TimeZone gmt = TimeZone::gmt();
    EXPECT_EQ(XmpDateRecords::xmpCreaDateFrom(records, gmt), utcDate(2002, 1, 1));
    EXPECT_EQ(XmpDateRecords::xmpDigiDateFrom(records, gmt), utcDate(2004, 1, 1));
    EXPECT_EQ(XmpDateRecords::xmpModDateFrom(records, gmt), utcDate(2005, 1, 1));
    EXPECT_EQ(XmpDateRecords::xmpGpsDateFrom(records, gmt), std::nullopt);
    EXPECT_TRUE(XmpDateRecords::hasXmpMod(records));
    EXPECT_FALSE(XmpDateRecords::hasXmpGps(records));
}

// --- File attributes and date-source corrections -----------------------------------------------------------

struct FileDateCase {
    const char* name;
    int32_t type;
    double itemDateAfterCreation;   // seconds
    bool creationKnown;
    int32_t expectedType;
    bool datedByCreation;
};

TEST_F(IntakeTest, ModifyDateYoungerThanTheFileGivesWayToTheCreationDate) {
    const Date created = utcDate(2021, 7, 4, 10);
    const std::vector<FileDateCase> cases = {
        {"TiffDate4sLater", 3, 4.0, true, 4, true},
        {"TiffDate3sLaterIsWithinTheThreshold", 3, 3.0, true, 3, false},
        {"AlreadyType4", 4, 60.0, true, 4, true},
        {"MovieModificationTime", 17, 4.0, true, 18, true},
        {"MovieCreationTimeIsBelieved", 16, 4000.0, true, 16, false},
        {"ExifOriginalIsBelieved", 1, 4000.0, true, 1, false},
        {"UnknownCreationDateCorrectsNothing", 3, 4000.0, false, 3, false},
    };
    for (const FileDateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Date itemDate = created.addingTimeInterval(c.itemDateAfterCreation);
        const auto item = pic(dateSource::fromNumber(c.type), itemDate);
        platform::FileTimes times;
        times.size = 4096;
        times.modification = created.addingTimeInterval(7200.5);
        times.creation = c.creationKnown ? OptionalDate(created) : std::nullopt;
        item->intake().setImageAttributesFromFileAttributes(times);
        EXPECT_EQ(item->spType(), dateSource::fromNumber(c.expectedType));
        EXPECT_EQ(item->dates().spDateTimeOriginal(), c.datedByCreation ? created : itemDate);
        EXPECT_EQ(item->record().picAttributeForKey(Key::kFileSize).toULongLong(), 4096u);
        EXPECT_EQ(item->dates().fileModificationDateOLD(), times.modification);
        EXPECT_EQ(item->record().picAttributeForKey(Key::kFileCreationDate).isValid(), c.creationKnown);
    }
}

TEST_F(IntakeTest, ThresholdComesFromTheSetting) {
    m_hub.defaults.setValue(QStringLiteral("dateComparisonThresold"), 10);
    const Date created = utcDate(2021, 7, 4, 10);
    const auto item = pic(DateSource::TiffModify, created.addingTimeInterval(9));
    item->intake().setImageAttributesFromFileAttributes(platform::FileTimes{10, created, created});
    EXPECT_EQ(item->spType(), DateSource::TiffModify);
}

TEST_F(IntakeTest, EmptyModifyFieldTakesTheFileModificationDate) {
    for (const auto& [type, key] : {std::pair{5, Key::kTIFFDateTimeOffset}, std::pair{19, Key::kQTMvhdModDateOffset},
                                    std::pair{1, Key::kTIFFDateTimeOffset}}) {
        SCOPED_TRACE(type);
        const auto item = pic(dateSource::fromNumber(type), utcDate(2020, 1, 1));
        item->record().setPicAttribute(QVariant::fromValue<quint32>(100), key);
        const Date modified = utcDate(2021, 7, 4, 10);
        item->intake().setImageAttributesFromFileAttributes(platform::FileTimes{10, modified, modified});
        EXPECT_EQ(item->dates().tiffDateTimeOLD(), type == 1 ? OptionalDate() : OptionalDate(modified));
    }
}

// --- Movies --------------------------------------------------------------------------------------------------

Bytes mvhdSeconds(Date date) {
    return words({static_cast<uint32_t>(date.secondsSince1970() + 2082844800.0)}, ByteOrder::Big);
}

TEST_F(IntakeTest, MovieHeaderAndMetadataDates) {
    const Date created = utcDate(2019, 7, 24, 8, 25, 57);
    const Date modified = utcDate(2019, 7, 24, 8, 26, 10);
    const QVariantMap movie{{"creaDateData", mvhdSeconds(created)},
                            {"creaDateDataOffset", QVariant::fromValue<quint64>(40)},
                            {"modDateData", mvhdSeconds(modified)},
                            {"modDateDataOffset", QVariant::fromValue<quint64>(44)},
                            {"QtCreationdateData", text("2019-07-24T11:25:40+0300")},
                            {"QtCreationdateOffset", QVariant::fromValue<quint64>(900)}};
    m_folder.sourceZone = *TimeZone::named(QStringLiteral("Asia/Jerusalem"));
    m_folder.mvhdCorrection = true;

    const auto header = pic(DateSource::MovieHeaderCreation, created);
    header->intake().setMovieAttributesFromMVHDData(movie);
    EXPECT_EQ(header->dates().exifDateTimeOriginalOLD(), created);
    // With the correction the header's UTC wall-clock time is local time of the source zone (UTC+3).
    EXPECT_EQ(header->dates().tiffDateTimeOLD(), modified.addingTimeInterval(-3 * 3600));
    EXPECT_EQ(header->record().picAttributeForKey(Key::kQTMvhdCreaDateOffset).toULongLong(), 40u);
    EXPECT_EQ(header->qTMetaDateString(), QStringLiteral("2019-07-24T11:25:40+0300"));

    const auto meta = pic(DateSource::MovieMetadata, utcDate(2019, 7, 24, 8, 25, 40));
    meta->intake().setMovieAttributesFromMVHDData(movie);
    EXPECT_EQ(meta->dates().exifDateTimeOriginalOLD(), utcDate(2019, 7, 24, 8, 25, 40));
    EXPECT_EQ(meta->dates().tiffDateTimeOLD(), modified);   // the metadata names its zone: the header is UTC
    // A type-21 movie whose metadata date is recorded takes nothing in again, not even locations.
    meta->dates().setTiffDateTimeOLD(std::nullopt);
    meta->intake().setMovieAttributesFromMVHDData({{"modDateData", mvhdSeconds(created)},
                                                   {"modDateDataOffset", QVariant::fromValue<quint64>(44)},
                                                   {"locationISO6709Data", text("+48.8584+002.2945/")},
                                                   {"locationISO6709Offset", QVariant::fromValue<quint64>(50)}});
    EXPECT_EQ(meta->dates().tiffDateTimeOLD(), std::nullopt);
    EXPECT_FALSE(meta->record().picAttributeForKey(Key::kQtLocations).isValid());
}

TEST_F(IntakeTest, AviDateIsRecordedWithItsText) {
    const auto item = pic(DateSource::AviDate, utcDate(2003, 3, 10, 15, 4, 43));
    item->intake().setMovieAttributesFromRIFFData(
        {{"creaDateData", text("Mon Mar 10 15:04:43 2003\n") + Bytes(1, '\0')},
         {"creaDateDataString", QStringLiteral("Mon Mar 10 15:04:43 2003\n")},
         {"creaDateDataOffset", QVariant::fromValue<quint64>(32)}});
    EXPECT_EQ(item->dates().exifDateTimeOriginalOLD(), utcDate(2003, 3, 10, 15, 4, 43));
    EXPECT_EQ(item->record().picAttributeForKey(Key::kRiffCreaDateOffset).toULongLong(), 32u);
    EXPECT_EQ(item->record().picAttributeForKey(Key::kRiffCreaDateData).toByteArray().size(), 26);
}

struct IsoCase {
    const char* text;
    LocationCodecs::ISO6709Measure measure;
    bool edit;
    std::array<int64_t, 4> digits;   // int1, int2, frac1, frac2
    double lat;
    double lon;
};

TEST_F(IntakeTest, MovieLocationsAreMeasuredAndTheFirstOneLocatesTheItem) {
    const std::vector<IsoCase> cases = {
        {"+48.8584+002.2945+035/", {8, 17, 3, 12}, true, {2, 3, 4, 4}, 48.8584, 2.2945},
        {"+48.85+2.29/", {6, 11, 3, 8}, false, {2, 1, 2, 2}, 48.85, 2.29},
        {"-33.8688+151.2093/", {8, 17, 3, 12}, true, {2, 3, 4, 4}, -33.8688, 151.2093},
        {"+40.6584-073.9933", {8, 17, 3, 12}, true, {2, 3, 4, 4}, 40.6584, -73.9933},
    };
    for (const IsoCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto item = pic(DateSource::MovieHeaderCreation);
        item->intake().setMovieLocationAttributesFromMVHDData(
            {{"locationISO6709Data_3", text("+01.0000+001.0000/")},
             {"locationISO6709Offset_3", QVariant::fromValue<quint64>(90)},
             {"locationISO6709Data", text(c.text)},
             {"locationISO6709Offset", QVariant::fromValue<quint64>(70)},
             {"locationHAccuracyData", text("65.000000")},
             {"locationHAccuracyOffset", QVariant::fromValue<quint64>(80)}});
        EXPECT_EQ(LocationCodecs::measureData(text(c.text)), c.measure);
        const QVariantList locations = item->record().picAttributeForKey(Key::kQtLocations).toList();
        ASSERT_EQ(locations.size(), 2);
        const QVariantMap first = locations.first().toMap();
        EXPECT_EQ(first.value("type").toLongLong(), 1);
        EXPECT_EQ(first.value("edit").toBool(), c.edit);
        EXPECT_EQ((std::array<int64_t, 4>{first.value("int1").toLongLong(), first.value("int2").toLongLong(),
                                          first.value("frac1").toLongLong(), first.value("frac2").toLongLong()}),
                  c.digits);
        EXPECT_EQ(first.value("HAccuracyOffset").toULongLong(), 80u);
        EXPECT_EQ(locations.last().toMap().value("type").toLongLong(), 3);
        EXPECT_FALSE(locations.last().toMap().contains("HAccuracyData"));
        EXPECT_DOUBLE_EQ(item->location().gpsLat().value_or(0), c.lat);
        EXPECT_DOUBLE_EQ(item->location().gpsLong().value_or(0), c.lon);
        EXPECT_DOUBLE_EQ(item->intake().fileLocationHAccuracy(), 65.0);
    }
}

TEST_F(IntakeTest, OldArchiveLocationBecomesOneRecord) {
    const auto item = pic(DateSource::MovieHeaderCreation);
    item->record().setPicAttribute(text("+48.8584+002.2945/"), Key::kLocationISO6709Data);
    item->record().setPicAttribute(QVariant::fromValue<quint64>(70), Key::kLocationISO6709Offset);
    item->record().setPicAttribute(text("5"), Key::kLocationHAccuracyData);
    item->record().setPicAttribute(QVariant::fromValue<quint64>(90), Key::kLocationHAccuracyOffset);
    item->intake().convertPre82MovLoc();
    const QVariantList locations = item->record().picAttributeForKey(Key::kQtLocations).toList();
    ASSERT_EQ(locations.size(), 1);
    const QVariantMap record = locations.first().toMap();
    EXPECT_TRUE(record.value("needsRefresh").toBool());
    EXPECT_TRUE(record.value("edit").toBool());
    EXPECT_EQ(record.value("HAccuracyOffset").toULongLong(), 90u);
    EXPECT_EQ(record.value("offset").toULongLong(), 70u);
    EXPECT_EQ(item->record().singlePicAttributes().keys(), QStringList{Key::kQtLocations});
}

// --- Still locations -------------------------------------------------------------------------------------------

struct LocationCase {
    const char* name;
    Bytes latitude;
    char latitudeRef;
    Bytes longitude;
    char longitudeRef;
    bool bigEndian;
    std::optional<std::pair<double, double>> expected;
};

TEST_F(IntakeTest, StillLocationFromTheGpsFields) {
    const Bytes paris = words({48, 1, 51, 1, 30240, 1000});
    const Bytes parisLon = words({2, 1, 17, 1, 40200, 1000});
    const std::vector<LocationCase> cases = {
        {"NorthEast", paris, 'N', parisLon, 'E', false, std::pair{48.8584, 2.2945}},
        {"SouthWest", paris, 'S', parisLon, 'W', false, std::pair{-48.8584, -2.2945}},
        {"BigEndian", words({48, 1, 51, 1, 30240, 1000}, ByteOrder::Big), 'N',
         words({2, 1, 17, 1, 40200, 1000}, ByteOrder::Big), 'E', true, std::pair{48.8584, 2.2945}},
        {"ZeroZeroIsNoLocation", words({0, 1, 0, 1, 0, 1}), 'N', words({0, 1, 0, 1, 0, 1}), 'E', false, std::nullopt},
        {"LatitudeOutOfRange", words({91, 1, 0, 1, 0, 1}), 'N', parisLon, 'E', false, std::nullopt},
        // A zero denominator divides to infinity (or NaN for 0/0), which the range test would let through.
        {"ZeroDenominatorInSeconds", paris, 'N', words({2, 1, 17, 1, 40200, 0}), 'E', false, std::nullopt},
        {"ZeroOverZeroMinutes", words({48, 1, 0, 0, 0, 1}), 'N', parisLon, 'E', false, std::nullopt},
        {"ShortData", paris.left(16), 'N', parisLon, 'E', false, std::nullopt},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = pic(DateSource::ExifOriginal);
        item->intake().setGPXAttributesFromTheDatesData(
            {{Key::kGPSLocation, QVariantMap{{"latitudeRef_Data", reference(c.latitudeRef)},
                                             {"latitude_Data", c.latitude},
                                             {"longitudeRef_Data", reference(c.longitudeRef)},
                                             {"longitude_Data", c.longitude},
                                             {"hPositioningError_Data", words({5, 0})},
                                             {"needsConv", c.bigEndian}}}});
        item->record().setPicAttribute(QVariantMap{{"hPositioningError", 30.0}}, Key::kGPSLocationXmp);
        item->intake().setLocationFromData();
        ASSERT_EQ(item->location().gpsLat().has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_NEAR(*item->location().gpsLat(), c.expected->first, 1e-9);
            EXPECT_NEAR(*item->location().gpsLong(), c.expected->second, 1e-9);
        }
        // An accuracy with a zero denominator is no accuracy.
        EXPECT_EQ(item->intake().fileLocationHAccuracy(), 0.0);
    }
}

// A stamp and its offset time are one value: while the intake takes results in on one thread, a reader on another
// sees each stamp with the offset time it was read with, never one result's stamp with another's offset time (which
// would name another instant).
TEST_F(IntakeTest, AStampIsReadWithItsOwnOffsetTime) {
    const auto item = pic(DateSource::ExifOriginal);
    const struct {
        const char* stamp;
        const char* offsetTime;
    } results[] = {{"2021:07:04 12:30:00", "+02:00"}, {"2021:07:04 11:30:00", "+01:00"}};
    std::vector<QVariantMap> datesData;
    for (const auto& result : results) {
        datesData.push_back({{"ExifDateTimeOriginal", dateRecord(result.stamp, 300)},
                             {"ExifOffsetTimeOriginal", offsetTimeRecord(result.offsetTime, 340)}});
    }
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            item->intake().setImageAttributesFromTheDatesData(datesData[static_cast<size_t>(i % 2)]);
        }
        writing = false;
    });
    int64_t reads = 0;
    int64_t torn = 0;
    while (writing || reads == 0) {
        const MySinglePic::RecordedStamp read = item->changeStates().sourceExifStamp();
        if (read.date.isNull() && read.offsetTime.isNull()) {
            continue;   // nothing recorded yet
        }
        ++reads;
        const bool whole = std::any_of(std::begin(results), std::end(results), [&read](const auto& result) {
            return read.date == stampData(result.stamp) && read.offsetTime == stampData(result.offsetTime);
        });
        torn += whole ? 0 : 1;
    }
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(item->dates().exifDateTimeOriginalOLD(), utcDate(2021, 7, 4, 10, 30));
}

TEST(LocationCodecsTest, CoordinateAndAccuracyBytes) {
    // 48.8584 degrees: 48 degrees, 51 minutes, 30.240 seconds.
    EXPECT_EQ(LocationCodecs::coordDataFrom(48.8584, true), words({48, 1, 51, 1, 30240, 1000}, ByteOrder::Big));
    EXPECT_EQ(LocationCodecs::coordDataFrom(2.2945, false), words({2, 1, 17, 1, 40200, 1000}));
    EXPECT_NEAR(*LocationCodecs::coordValueFromData(LocationCodecs::coordDataFrom(151.2093, true), true), 151.2093,
                1e-6);
    EXPECT_EQ(LocationCodecs::accuracyDataFrom(0.0, false), words({0, 1}));
    EXPECT_EQ(LocationCodecs::accuracyDataFrom(4.705, true), words({471, 100}, ByteOrder::Big));
    EXPECT_DOUBLE_EQ(LocationCodecs::accuracyValueFromData(words({471, 100}, ByteOrder::Big), true), 4.71);
    EXPECT_EQ(LocationCodecs::accuracyValueFromData(words({471, 0}), false), 0.0);
    EXPECT_EQ(LocationCodecs::gpsTimeDataFromTimeStamp(QStringLiteral("2019:05:12 07:08:09"), false),
              words({7, 1, 8, 1, 9, 1}));
    EXPECT_TRUE(LocationCodecs::gpsTimeDataFromTimeStamp(QStringLiteral("2019:05:12"), false).isNull());
}

}   // namespace
