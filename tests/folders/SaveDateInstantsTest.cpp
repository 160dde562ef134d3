// A save of +1 h under the registered default settings, judged by the instant (stamp + offset time) of every date
// the file holds before and after, in system zones with whole, half-hour and 45-minute offsets: each date moves by the
// shift or follows the harmonising rules, and an offset time is never written apart from its date.

#include "folders/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "folders/SingleItemSaveRun.h"
#include "media/item/MySinglePic.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/TimeZone.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/media/StillFileBuilders.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using platform::ByteOrder;
using platform::Bytes;
using platform::Date;
using platform::OptionalDate;
using still_testing::text;

constexpr double kHour = 3600.0;

// One date field of the fixture: its stamp and, when it has one, its offset time ("" for none).
struct DateField {
    std::string_view stamp;
    std::string_view offset;
};

struct Fixture {
    const char* name;
    DateField modify;      // IFD0 DateTime with ExifIFD OffsetTime
    DateField original;    // ExifIFD DateTimeOriginal with OffsetTimeOriginal
    DateField digitized;   // ExifIFD DateTimeDigitized with OffsetTimeDigitized; no stamp: no field
};

Bytes stampBytes(std::string_view stamp) { return text(stamp) + '\0'; }
Bytes offsetBytes(std::string_view offset) { return text(offset) + '\0'; }

Bytes jpegOf(const Fixture& f) {
    still_testing::TiffBuilder tiff(ByteOrder::Little);
    const int exif = tiff.addIfd();
    tiff.ascii(0, 0x0132, stampBytes(f.modify.stamp)).pointer(0, 0x8769, exif);
    tiff.ascii(exif, 0x9003, stampBytes(f.original.stamp));
    if (!f.digitized.stamp.empty()) {
        tiff.ascii(exif, 0x9004, stampBytes(f.digitized.stamp));
    }
    if (!f.modify.offset.empty()) {
        tiff.ascii(exif, 0x9010, offsetBytes(f.modify.offset));
    }
    if (!f.original.offset.empty()) {
        tiff.ascii(exif, 0x9011, offsetBytes(f.original.offset));
    }
    if (!f.digitized.offset.empty()) {
        tiff.ascii(exif, 0x9012, offsetBytes(f.digitized.offset));
    }
    const Bytes scanAndEnd = platform::bytesOf({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xFF,
                                                0xD9});
    return still_testing::JpegBuilder().exif(tiff.build()).append(scanAndEnd).build();
}

// The instant of each date the file holds, read from its bytes: the stamp with its offset time; a stamp without one
// on the clock of the file's other dates (the offset time of the first of original, digitized and TIFF date that has
// one); a file without offset times in the system zone.
std::map<std::string, Date> instantsOf(const QString& path) {
    const QVariantMap record = MySingleFolderDataReader::savereadDatesAtPath(path, 1, 0).value_or(QVariantMap());
    const std::pair<const char*, const char*> fields[] = {{"TIFFDateTime", "ExifOffsetTIFFTime"},
                                                          {"ExifDateTimeOriginal", "ExifOffsetTimeOriginal"},
                                                          {"ExifDateTimeDigitized", "ExifOffsetTimeDigitized"}};
    Bytes clock;
    for (const char* offsetKey : {"ExifOffsetTimeOriginal", "ExifOffsetTimeDigitized", "ExifOffsetTIFFTime"}) {
        const QVariantMap offsetRecord = record.value(QLatin1String(offsetKey)).toMap();
        if (clock.isEmpty()) {
            clock = offsetRecord.value(QStringLiteral("offsetData")).toByteArray();
        }
    }
    std::map<std::string, Date> instants;
    for (const auto& [dateKey, offsetKey] : fields) {
        const QVariantMap date = record.value(QLatin1String(dateKey)).toMap();
        if (date.isEmpty()) {
            continue;
        }
        const Bytes stamp = date.value(QStringLiteral("dateData")).toByteArray();
        const QVariantMap offsetRecord = record.value(QLatin1String(offsetKey)).toMap();
        const Bytes offset = offsetRecord.value(QStringLiteral("offsetData")).toByteArray();
        const Bytes used = offset.isEmpty() ? clock : offset;
        const OptionalDate instant = used.isEmpty()
                                         ? TimestampCodecs::dateFromExifData(stamp, platform::TimeZone::system())
                                         : TimestampCodecs::dateFromExifData(stamp, used);
        if (instant) {
            instants.emplace(dateKey, *instant);
        }
    }
    return instants;
}

constexpr Fixture kFixtures[] = {
    // ModifyDate and DateTimeOriginal at one instant, both with an offset time far from the zones tried.
    {"ModifyAndOriginalWithOffsets", {"2023:07:09 20:36:33", "+08:00"}, {"2023:07:09 20:36:33", "+08:00"}, {}},
    // All three with offset times, one of them with half an hour.
    {"ThreeDatesWithOffsets",
     {"2023:07:09 20:36:33", "+05:30"},
     {"2023:07:09 20:36:33", "+05:30"},
     {"2023:07:09 20:36:33", "+05:30"}},
    // A modify date a day later than the capture: the keep rule leaves it where it is.
    {"LaterModifyDateIsKept", {"2023:07:10 20:36:33", "+08:00"}, {"2023:07:09 20:36:33", "+08:00"}, {}},
    // A phone that records the offset times of the modify and capture dates but none for the digitized date: all three
    // stamps are on its clock, so all three move with the capture date in every zone.
    {"DigitizedDateWithoutOffsetTime",
     {"2023:07:09 20:36:33", "+08:00"},
     {"2023:07:09 20:36:33", "+08:00"},
     {"2023:07:09 20:36:33", ""}},
    // A modify date without offset time, on the clock of the capture date.
    {"ModifyDateWithoutOffsetTime", {"2023:07:09 20:36:33", ""}, {"2023:07:09 20:36:33", "+05:30"}, {}},
    // A file without offset times: its stamps are local in the system zone.
    {"NoOffsetTimes", {"2023:07:09 21:00:00", ""}, {"2023:07:09 20:36:33", ""}, {"2023:07:09 20:36:33", ""}},
    // A modify date whose offset time differs from the capture's while naming the same instant.
    {"SameInstantOtherOffset", {"2023:07:09 18:06:33", "+05:45"}, {"2023:07:09 20:36:33", "+08:00"}, {}},
};

constexpr const char* kZones[] = {"UTC", "Europe/Berlin", "America/St_Johns", "Asia/Kathmandu", "Australia/Lord_Howe"};

TEST(SaveDateInstants, EveryDateMovesByTheShiftOrFollowsTheKeepRuleInEveryZone) {
    for (const char* zoneName : kZones) {
        for (const Fixture& fixture : kFixtures) {
            SCOPED_TRACE(std::string(zoneName) + " " + fixture.name);
            media_testing::ScopedSystemZone zone(zoneName);
            import_testing::SettingsHub hub;
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString path = still_testing::writeFile(dir.path(), QStringLiteral("photo.jpg"), jpegOf(fixture));
            ASSERT_FALSE(path.isEmpty());
            const std::map<std::string, Date> before = instantsOf(path);
            ASSERT_EQ(before.size(), fixture.digitized.stamp.empty() ? 2u : 3u);

            MySingleFolder folder(dir.path(), true);
            MySinglePic* pic = MediaFileImport::importFile(folder, QStringLiteral("photo.jpg"));
            ASSERT_NE(pic, nullptr);
            ASSERT_EQ(pic->spType(), 1);
            const Date original = before.at("ExifDateTimeOriginal");
            const Date newMain = original.addingTimeInterval(kHour);
            pic->updateSinglePicModificationBy(kHour);
            SingleItemSaveRun run(hub.defaults);
            const SingleItemSaveRun::Outcome outcome = run.saveItem(*pic);
            EXPECT_TRUE(outcome.errorIds.empty());
            EXPECT_TRUE(run.finish());

            const std::map<std::string, Date> after = instantsOf(path);
            ASSERT_EQ(after.size(), before.size());
            for (const auto& [key, old] : before) {
                // Under the registered defaults a date that matched the capture date moves with it; any other is kept
                // unless it would lie before the new capture date, which it then takes.
                const bool matched = std::abs(old.timeIntervalSince(original)) <= 3.0;
                const Date expected = matched ? old.addingTimeInterval(kHour) : std::max(old, newMain);
                EXPECT_EQ(after.at(key).secondsSince1970(), expected.secondsSince1970()) << key;
            }
        }
    }
}

} // namespace
