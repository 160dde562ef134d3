// A save of +1 h under the registered default settings, judged by the instant (stamp + offset time) of every date
// the file holds before and after, in system zones with whole, half-hour and 45-minute offsets: each date moves by the
// shift or follows the harmonising rules, and an offset time is never written apart from its date. An offset time
// belongs to its own date only (OffsetTime to the modify date): a stamp without one is local, read and written in the
// computer's zone, so that the same file and shift give the same local stamps in every zone.

#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "folders/SingleItemSaveRun.h"
#include "media/item/MySinglePic.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/TimeZone.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/media/RiffBuilder.h"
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

still_testing::TiffBuilder tiffOf(const Fixture& f) {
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
    return tiff;
}

Bytes jpegOf(const Fixture& f) {
    const Bytes scanAndEnd = platform::bytesOf({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xFF,
                                                0xD9});
    return still_testing::JpegBuilder().exif(tiffOf(f).build()).append(scanAndEnd).build();
}

Bytes tiffFileOf(const Fixture& f) { return tiffOf(f).build(); }

Bytes webpOf(const Fixture& f) {
    RiffBuilder webp("WEBP");
    Bytes extended(10, '\0');
    extended[0] = 0x08;   // the file has EXIF metadata
    webp.chunk("VP8X", extended).chunk("VP8 ", Bytes(30, 'v')).chunk("EXIF", tiffOf(f).build());
    return webp.build();
}

// The containers the layouts are saved in.
struct Container {
    const char* name;
    Bytes (*bytesOf)(const Fixture&);
    FileFormat format;
};
constexpr Container kContainers[] = {{"photo.jpg", jpegOf, FileFormat::kJpeg},
                                     {"photo.tif", tiffFileOf, FileFormat::kTiff},
                                     {"photo.webp", webpOf, FileFormat::kWebP}};

// What the file holds of each date: its stamp and its own offset time (empty for none).
struct Stamp {
    Bytes stamp;
    Bytes offset;
};

std::map<std::string, Stamp> stampsOf(const QString& path, FileFormat format, uint32_t start) {
    const QVariantMap record =
        MySingleFolderDataReader::savereadDatesAtPath(path, format, start).value_or(QVariantMap());
    const std::pair<const char*, const char*> fields[] = {{"TIFFDateTime", "ExifOffsetTIFFTime"},
                                                          {"ExifDateTimeOriginal", "ExifOffsetTimeOriginal"},
                                                          {"ExifDateTimeDigitized", "ExifOffsetTimeDigitized"}};
    std::map<std::string, Stamp> stamps;
    for (const auto& [dateKey, offsetKey] : fields) {
        const QVariantMap date = record.value(QLatin1String(dateKey)).toMap();
        if (date.isEmpty()) {
            continue;
        }
        const QVariantMap offsetRecord = record.value(QLatin1String(offsetKey)).toMap();
        stamps.emplace(dateKey, Stamp{date.value(QStringLiteral("dateData")).toByteArray(),
                                      offsetRecord.value(QStringLiteral("offsetData")).toByteArray()});
    }
    return stamps;
}

// The instant of each date the file holds, read from its bytes: the stamp with its own offset time; a stamp without
// one in the system zone.
std::map<std::string, Date> instantsOf(const QString& path, FileFormat format, uint32_t start) {
    std::map<std::string, Date> instants;
    for (const auto& [key, field] : stampsOf(path, format, start)) {
        const OptionalDate instant =
            field.offset.isEmpty() ? TimestampCodecs::dateFromExifData(field.stamp, platform::TimeZone::system())
                                   : TimestampCodecs::dateFromExifData(field.stamp, field.offset);
        if (instant) {
            instants.emplace(key, *instant);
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
    // A phone that records the offset times of the modify and capture dates but none for the digitized date: that
    // stamp is local, and its rule compares it with the capture date in the computer's zone.
    {"DigitizedDateWithoutOffsetTime",
     {"2023:07:09 20:36:33", "+08:00"},
     {"2023:07:09 20:36:33", "+08:00"},
     {"2023:07:09 20:36:33", ""}},
    // A modify date without offset time is local too.
    {"ModifyDateWithoutOffsetTime", {"2023:07:09 20:36:33", ""}, {"2023:07:09 20:36:33", "+05:30"}, {}},
    // A file without offset times: its stamps are local in the system zone.
    {"NoOffsetTimes", {"2023:07:09 21:00:00", ""}, {"2023:07:09 20:36:33", ""}, {"2023:07:09 20:36:33", ""}},
    // A modify date whose offset time differs from the capture's while naming the same instant.
    {"SameInstantOtherOffset", {"2023:07:09 18:06:33", "+05:45"}, {"2023:07:09 20:36:33", "+08:00"}, {}},
    // Only the modify date has an offset time: the capture and digitized stamps are local.
    {"OnlyOffsetTime",
     {"2017:10:27 08:38:52", "+02:00"},
     {"2017:10:27 08:38:52", ""},
     {"2017:10:27 08:38:52", ""}},
    // Only the capture date has an offset time: the digitized and modify stamps are local.
    {"OnlyOffsetTimeOriginal",
     {"2017:10:27 08:38:52", ""},
     {"2017:10:27 08:38:52", "+02:00"},
     {"2017:10:27 08:38:52", ""}},
};

// The dates a save of +1 h gives under the registered defaults, from the instants before: the capture date moves by the
// shift; the digitized date that matched it (within 3 s) takes the new capture date, any other is kept unless it would
// lie before the new capture date, which it then takes; the modify date follows the digitized date (the capture date
// without one) in the same way, when that one changed.
std::map<std::string, Date> expectedAfterSave(const std::map<std::string, Date>& before) {
    const auto matched = [](Date a, Date b) { return std::abs(a.timeIntervalSince(b)) <= 3.0; };
    const Date original = before.at("ExifDateTimeOriginal");
    std::map<std::string, Date> after{{"ExifDateTimeOriginal", original.addingTimeInterval(kHour)}};
    const Date newOriginal = after.at("ExifDateTimeOriginal");
    Date oldReference = original;
    Date newReference = newOriginal;
    if (const auto digitized = before.find("ExifDateTimeDigitized"); digitized != before.end()) {
        const Date old = digitized->second;
        after.emplace(digitized->first, matched(old, original) ? newOriginal : std::max(old, newOriginal));
        oldReference = old;
        newReference = after.at(digitized->first);
    }
    const Date modify = before.at("TIFFDateTime");
    const bool follows = oldReference != newReference && matched(modify, oldReference);
    after.emplace("TIFFDateTime", follows ? newReference : std::max(modify, newReference));
    return after;
}

// The layouts saved in every container, not only as a JPEG.
bool isInEveryContainer(const Fixture& fixture) {
    return std::string_view(fixture.name).starts_with("OnlyOffsetTime");
}

// Where the EXIF data of a WebP starts (the readers of other containers find it themselves).
uint32_t exifStartOf(const QString& path) {
    QFile file(path);
    if (!path.endsWith(QLatin1String(".webp")) || !file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const qsizetype at = file.readAll().indexOf("EXIF");
    return at < 0 ? 0 : static_cast<uint32_t>(at);
}

constexpr const char* kZones[] = {"UTC", "Europe/Berlin", "America/St_Johns", "Asia/Kathmandu", "Australia/Lord_Howe"};

TEST(SaveDateInstants, EveryDateMovesByTheShiftOrFollowsTheKeepRuleInEveryZone) {
    // The local stamps saved of each layout and container, by zone: the same in every zone.
    std::map<std::string, std::map<std::string, Bytes>> localStampsByZone;
    for (const char* zoneName : kZones) {
        for (const Fixture& fixture : kFixtures) {
            for (const Container& container : kContainers) {
                if (container.bytesOf != jpegOf && !isInEveryContainer(fixture)) {
                    continue;
                }
                const std::string where = std::string(fixture.name) + " " + container.name;
                SCOPED_TRACE(std::string(zoneName) + " " + where);
                media_testing::ScopedSystemZone zone(zoneName);
                import_testing::SettingsHub hub;
                QTemporaryDir dir;
                ASSERT_TRUE(dir.isValid());
                const QString name = QLatin1StringView(container.name);
                const QString path = still_testing::writeFile(dir.path(), name, container.bytesOf(fixture));
                ASSERT_FALSE(path.isEmpty());
                const uint32_t start = exifStartOf(path);
                const std::map<std::string, Date> before = instantsOf(path, container.format, start);
                ASSERT_EQ(before.size(), fixture.digitized.stamp.empty() ? 2u : 3u);

                MySingleFolder folder(dir.path(), true);
                MySinglePic* pic = MediaFileImport::importFile(folder, name);
                ASSERT_NE(pic, nullptr);
                ASSERT_EQ(pic->spType(), DateSource::ExifOriginal);
                if (std::string_view(fixture.name) == "OnlyOffsetTimeOriginal") {
                    // A capture date whose offset time disagrees with the zone its file's local stamps are read in
                    // is a major date difference, shown to the user; in Berlin (+02:00 that day) they agree.
                    EXPECT_EQ(pic->hasMajorDateDifference(), std::string_view(zoneName) != "Europe/Berlin");
                }
                pic->updateSinglePicModificationBy(kHour);
                SingleItemSaveRun run(hub.defaults);
                const SingleItemSaveRun::Outcome outcome = run.saveItem(*pic);
                EXPECT_TRUE(outcome.errorIds.empty());
                EXPECT_TRUE(run.finish());

                const std::map<std::string, Date> after = instantsOf(path, container.format, start);
                ASSERT_EQ(after.size(), before.size());
                for (const auto& [key, expected] : expectedAfterSave(before)) {
                    EXPECT_EQ(after.at(key).secondsSince1970(), expected.secondsSince1970()) << key;
                }
                for (const auto& [key, field] : stampsOf(path, container.format, start)) {
                    if (field.offset.isEmpty()) {
                        localStampsByZone[where + " " + key][zoneName] = field.stamp;
                    }
                }
            }
        }
    }
    // Local stamps that matched the capture date moved by the shift on the wall clock, whatever the zone.
    for (const char* key : {"ExifDateTimeOriginal", "ExifDateTimeDigitized"}) {
        for (const Container& container : kContainers) {
            const std::string where = std::string("OnlyOffsetTime ") + container.name + " " + key;
            for (const char* zoneName : kZones) {
                EXPECT_EQ(localStampsByZone[where][zoneName], stampBytes("2017:10:27 09:38:52")) << where << " "
                                                                                                   << zoneName;
            }
        }
    }
    // Where the zone agrees with the capture date's offset time, the local stamps that matched it moved with it too.
    for (const char* key : {"ExifDateTimeDigitized", "TIFFDateTime"}) {
        const std::string where = std::string("OnlyOffsetTimeOriginal photo.jpg ") + key;
        EXPECT_EQ(localStampsByZone[where]["Europe/Berlin"], stampBytes("2017:10:27 09:38:52")) << where;
    }
    // The other local stamps follow their rules, which compare them with the capture date's instant; within a layout
    // and zone every container gives the same stamps.
    for (const auto& [where, byZone] : localStampsByZone) {
        const std::string jpeg = where.substr(0, where.find(' ')) + " photo.jpg" + where.substr(where.rfind(' '));
        EXPECT_EQ(byZone, localStampsByZone[jpeg]) << where;
    }
}

} // namespace
