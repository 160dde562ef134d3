// A save of +1 h under the registered default settings, judged by the instant (stamp + offset time) of every date
// the file holds before and after, in system zones with whole, half-hour and 45-minute offsets, with and without a
// target zone chosen for the folder: each date moves by the shift or follows the harmonising rules, dates equal in the
// file stay equal, a date that keeps its instant keeps its bytes, and an offset time is never written apart from its
// date. A stamp without an offset time of its own is on the camera's clock when the file states an offset time for
// another stamp (the capture date's first); only a file that states none is read in the computer's zone. So the same
// file, shift and zone choice give the same bytes in every computer zone.

#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "folders/SingleItemSaveRun.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/TimeZone.h"
#include "folders/FolderZoneMap.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/media/BoxBuilder.h"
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
    DateField modify;   // IFD0 DateTime with ExifIFD OffsetTime
    DateField original;   // ExifIFD DateTimeOriginal with OffsetTimeOriginal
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
    const Bytes scanAndEnd =
        platform::bytesOf({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xFF, 0xD9});
    return still_testing::JpegBuilder().exif(tiffOf(f).build()).append(scanAndEnd).build();
}

Bytes tiffFileOf(const Fixture& f) { return tiffOf(f).build(); }

Bytes pngOf(const Fixture& f) {
    return still_testing::PngBuilder().ihdr().idat().exif(tiffOf(f).build()).iend().build();
}

// A HEIF file whose one Exif item (the distance to its TIFF header, "Exif" and two zero bytes, then the header) lies
// in the media data after the meta box.
Bytes heicOf(const Fixture& f) {
    using box_testing::Box;
    const Bytes exif = Box("skip").u32(6).bytes().mid(8) + QByteArray("Exif\0\0", 6) + tiffOf(f).build();
    const auto metaWithDataAt = [&exif](uint32_t at) {
        Box iinf("iinf");
        iinf.fullBox(0).u16(2);
        iinf.add(Box("infe").fullBox(2).u16(1).u16(0).text("hvc1").u8(0));
        iinf.add(Box("infe").fullBox(2).u16(2).u16(0).text("Exif").u8(0));
        Box iloc("iloc");
        iloc.fullBox(0).u8(0x44).u8(0).u16(1).u16(2).u16(0).u16(1).u32(at).u32(static_cast<uint32_t>(exif.size()));
        Box meta("meta");
        meta.fullBox(0).add(Box("hdlr").fullBox(0).u32(0).text("pict").zeros(13)).add(Box("pitm").fullBox(0).u16(1));
        return meta.add(iinf).add(iloc);
    };
    const Box ftyp = Box("ftyp").text("heic").u32(0).text("mif1heic");
    // The item's offset is known once the boxes before the media data are laid out.
    const uint32_t at = static_cast<uint32_t>(ftyp.bytes().size() + metaWithDataAt(0).bytes().size() + 8);
    return ftyp.bytes() + metaWithDataAt(at).bytes() + Box("mdat").text(exif).bytes();
}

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
                                     {"photo.png", pngOf, FileFormat::kPng},
                                     {"photo.heic", heicOf, FileFormat::kHeif},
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

// The camera's clock: the first offset time of the capture, digitized and modify dates; empty when there is none.
Bytes clockOf(const std::map<std::string, Stamp>& stamps) {
    for (const char* key : {"ExifDateTimeOriginal", "ExifDateTimeDigitized", "TIFFDateTime"}) {
        if (const auto found = stamps.find(key); found != stamps.end() && !found->second.offset.isEmpty()) {
            return found->second.offset;
        }
    }
    return {};
}

// The instant of each date the file holds, read from its bytes: the stamp with its own offset time, else with the
// camera clock's; in a file without offset times in the zone the stamps were written in.
std::map<std::string, Date> instantsOf(const QString& path, FileFormat format, uint32_t start,
                                       const platform::TimeZone& localZone) {
    std::map<std::string, Date> instants;
    const std::map<std::string, Stamp> stamps = stampsOf(path, format, start);
    const Bytes clock = clockOf(stamps);
    for (const auto& [key, field] : stamps) {
        const Bytes offset = field.offset.isEmpty() ? clock : field.offset;
        const OptionalDate instant = offset.isEmpty() ? TimestampCodecs::dateFromExifData(field.stamp, localZone)
                                                      : TimestampCodecs::dateFromExifData(field.stamp, offset);
        if (instant) {
            instants.emplace(key, *instant);
        }
    }
    return instants;
}

constexpr Fixture kFixtures[] = {
    // All three dates with offset times, one of them with half an hour.
    {"AllThreeOffsetTimes",
     {"2023:07:09 20:36:33", "+05:30"},
     {"2023:07:09 20:36:33", "+05:30"},
     {"2023:07:09 20:36:33", "+05:30"}},
    // Phones that record the offset times of the modify and capture dates but none for the digitized date: that stamp
    // is on the same clock, and the three dates, equal in the file, stay equal.
    {"OffsetTimeAndOffsetTimeOriginal",
     {"2023:07:09 20:36:33", "+08:00"},
     {"2023:07:09 20:36:33", "+08:00"},
     {"2023:07:09 20:36:33", ""}},
    // Only the capture date has an offset time: the digitized and modify stamps are on its clock.
    {"OnlyOffsetTimeOriginal",
     {"2017:10:27 08:38:52", ""},
     {"2017:10:27 08:38:52", "+02:00"},
     {"2017:10:27 08:38:52", ""}},
    // Only the modify date has an offset time: the capture and digitized stamps are on its clock.
    {"OnlyOffsetTime", {"2017:10:27 08:38:52", "+02:00"}, {"2017:10:27 08:38:52", ""}, {"2017:10:27 08:38:52", ""}},
    // A file without offset times: its stamps are local in the system zone.
    {"NoOffsetTimes", {"2023:07:09 21:00:00", ""}, {"2023:07:09 20:36:33", ""}, {"2023:07:09 20:36:33", ""}},
    // The layouts below are saved as JPEG only.
    // ModifyDate and DateTimeOriginal at one instant, both with an offset time far from the zones tried.
    {"ModifyAndOriginalWithOffsets", {"2023:07:09 20:36:33", "+08:00"}, {"2023:07:09 20:36:33", "+08:00"}, {}},
    // A modify date a day later than the capture: the keep rule leaves it, stamp and offset time, where it is.
    {"LaterModifyDateIsKept", {"2023:07:10 20:36:33", "+08:00"}, {"2023:07:09 20:36:33", "+08:00"}, {}},
    // A modify date without offset time is on the capture date's clock.
    {"ModifyDateWithoutOffsetTime", {"2023:07:09 20:36:33", ""}, {"2023:07:09 20:36:33", "+05:30"}, {}},
    // A modify date whose offset time differs from the capture's while naming the same instant.
    {"SameInstantOtherOffset", {"2023:07:09 18:06:33", "+05:45"}, {"2023:07:09 20:36:33", "+08:00"}, {}},
};
constexpr size_t kLayoutsInEveryContainer = 5;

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

// Where the EXIF data of a WebP or HEIF file starts (the readers of other containers find it themselves).
uint32_t exifStartOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const Bytes bytes = file.readAll();
    if (path.endsWith(QLatin1String(".webp"))) {
        const qsizetype at = bytes.indexOf("EXIF");
        return at < 0 ? 0 : static_cast<uint32_t>(at);
    }
    if (path.endsWith(QLatin1String(".heic"))) {
        const qsizetype at = bytes.indexOf(QByteArray("Exif\0\0", 6));
        return at < 0 ? 0 : static_cast<uint32_t>(at + 6);
    }
    return 0;
}

constexpr const char* kZones[] = {"UTC", "Europe/Berlin", "America/St_Johns", "Asia/Kathmandu", "Australia/Lord_Howe"};

// A folder's zones as the time-zone sheet leaves them: none chosen, or every item converted to Tokyo.
enum class ZoneChoice { None, Tokyo };

struct Saved {
    std::map<std::string, Date> before;
    std::map<std::string, Stamp> stampsBefore;
    std::map<std::string, Date> after;
    std::map<std::string, Stamp> stampsAfter;
};

// Writes the layout in the container, imports it, shifts it by an hour, converts it as the choice says and saves it.
Saved saveShifted(const Fixture& fixture, const Container& container, ZoneChoice choice) {
    Saved saved;
    import_testing::SettingsHub hub;
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString name = QLatin1StringView(container.name);
    const QString path = still_testing::writeFile(dir.path(), name, container.bytesOf(fixture));
    EXPECT_FALSE(path.isEmpty());
    const uint32_t start = exifStartOf(path);
    saved.before = instantsOf(path, container.format, start, platform::TimeZone::system());
    saved.stampsBefore = stampsOf(path, container.format, start);
    EXPECT_EQ(saved.before.size(), fixture.digitized.stamp.empty() ? 2u : 3u);

    MySingleFolder folder(hub, dir.path(), true);
    MySinglePic* pic = MediaFileImport::importFile(folder, name);
    if (pic == nullptr) {
        ADD_FAILURE() << "not imported";
        return saved;
    }
    EXPECT_EQ(pic->spType(), DateSource::ExifOriginal);
    // The item's capture date is the instant the file names.
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), OptionalDate(saved.before.at("ExifDateTimeOriginal")));
    if (choice == ZoneChoice::Tokyo) {
        folder.setZoneMaps({std::nullopt, FolderZoneMap(QStringLiteral("Asia/Tokyo"))});
        folder.validateTZCUnsavedForPic(*pic, nullptr);
        EXPECT_EQ(pic->targetTimeZone().name(), QStringLiteral("Asia/Tokyo"));
    }
    pic->dates().updateSinglePicModificationBy(kHour);
    SingleItemSaveRun run(hub, hub.defaults);
    const SingleItemSaveRun::Outcome outcome = run.saveItem(*pic);
    EXPECT_TRUE(outcome.errorIds.empty());
    EXPECT_TRUE(run.finish());
    // A file without offset times converted to Tokyo holds Tokyo's wall-clock times.
    const std::optional<platform::TimeZone> tokyo = platform::TimeZone::named(QStringLiteral("Asia/Tokyo"));
    saved.after =
        instantsOf(path, container.format, start, choice == ZoneChoice::Tokyo ? *tokyo : platform::TimeZone::system());
    saved.stampsAfter = stampsOf(path, container.format, start);
    return saved;
}

TEST(SaveDateInstants, EveryDateMovesByTheShiftOrFollowsTheKeepRuleAndTheBytesAreTheSameInEveryZone) {
    // The bytes saved of each layout, container and zone choice, by computer zone.
    std::map<std::string, std::map<std::string, std::map<std::string, Stamp>>> stampsByZone;
    for (const char* zoneName : kZones) {
        media_testing::ScopedSystemZone zone(zoneName);
        for (size_t layout = 0; layout < std::size(kFixtures); ++layout) {
            const Fixture& fixture = kFixtures[layout];
            for (const Container& container : kContainers) {
                if (container.bytesOf != jpegOf && layout >= kLayoutsInEveryContainer) {
                    continue;
                }
                for (const ZoneChoice choice : {ZoneChoice::None, ZoneChoice::Tokyo}) {
                    const std::string where = std::string(fixture.name) + " " + container.name +
                                              (choice == ZoneChoice::Tokyo ? " Tokyo" : "");
                    SCOPED_TRACE(std::string(zoneName) + " " + where);
                    const Saved saved = saveShifted(fixture, container, choice);
                    ASSERT_EQ(saved.after.size(), saved.before.size());
                    const std::map<std::string, Date> expected = expectedAfterSave(saved.before);
                    for (const auto& [key, instant] : expected) {
                        EXPECT_EQ(saved.after.at(key).secondsSince1970(), instant.secondsSince1970()) << key;
                    }
                    // Dates equal in the file stay equal.
                    for (const auto& [key, instant] : saved.before) {
                        for (const auto& [other, otherInstant] : saved.before) {
                            if (instant == otherInstant) {
                                EXPECT_EQ(saved.after.at(key), saved.after.at(other)) << key << " " << other;
                            }
                        }
                    }
                    // A date with an offset time of its own that keeps its instant keeps its bytes, unless it sets
                    // the clock the file's other stamps are read with.
                    const Bytes clock = clockOf(saved.stampsBefore);
                    for (const auto& [key, stamp] : saved.stampsBefore) {
                        if (!stamp.offset.isEmpty() && stamp.offset != clock &&
                            saved.before.at(key) == saved.after.at(key)) {
                            EXPECT_EQ(saved.stampsAfter.at(key).stamp, stamp.stamp) << key;
                            EXPECT_EQ(saved.stampsAfter.at(key).offset, stamp.offset) << key;
                        }
                    }
                    stampsByZone[where][zoneName] = saved.stampsAfter;
                }
            }
        }
    }
    const auto bytesOf = [](const std::map<std::string, Stamp>& stamps) {
        std::map<std::string, std::pair<Bytes, Bytes>> bytes;
        for (const auto& [key, stamp] : stamps) {
            bytes.emplace(key, std::pair(stamp.stamp, stamp.offset));
        }
        return bytes;
    };
    for (const auto& [where, byZone] : stampsByZone) {
        // A file without offset times converted to another zone was read in each computer's own zone.
        if (where.starts_with("NoOffsetTimes") && where.ends_with("Tokyo")) {
            continue;
        }
        for (const char* zoneName : kZones) {
            EXPECT_EQ(bytesOf(byZone.at(zoneName)), bytesOf(byZone.at(kZones[0]))) << where << " " << zoneName;
        }
    }
    // Where nothing converts them, the stamps move by the shift on the camera's clock, offset times unchanged.
    const auto& onlyOriginal = stampsByZone.at("OnlyOffsetTimeOriginal photo.heic").at("Asia/Kathmandu");
    for (const char* key : {"ExifDateTimeOriginal", "ExifDateTimeDigitized", "TIFFDateTime"}) {
        EXPECT_EQ(onlyOriginal.at(key).stamp, stampBytes("2017:10:27 09:38:52")) << key;
    }
    EXPECT_EQ(onlyOriginal.at("ExifDateTimeOriginal").offset, offsetBytes("+02:00"));
    // Converted to Tokyo, the phone's three equal dates read 22:36:33 there, the capture and modify dates with +09:00.
    const auto& phone = stampsByZone.at("OffsetTimeAndOffsetTimeOriginal photo.jpg Tokyo").at("Europe/Berlin");
    for (const char* key : {"ExifDateTimeOriginal", "ExifDateTimeDigitized", "TIFFDateTime"}) {
        EXPECT_EQ(phone.at(key).stamp, stampBytes("2023:07:09 22:36:33")) << key;
    }
    EXPECT_EQ(phone.at("ExifDateTimeOriginal").offset, offsetBytes("+09:00"));
    EXPECT_EQ(phone.at("TIFFDateTime").offset, offsetBytes("+09:00"));
}

}   // namespace
