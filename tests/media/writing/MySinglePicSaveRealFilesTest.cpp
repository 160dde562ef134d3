// The in-place save on copies of real camera and phone files, with exiftool as the judge: a shift of one hour changes
// only the date bytes the item records (and the checksum of a PNG chunk holding them), every date exiftool reads that
// changed moved by exactly one hour as an instant, and every other tag reads as before.

#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "tests/folders/InPlaceSaveTestSupport.h"
#include "tests/media/MediaTestDoubles.h"

#include "platform/FileTimes.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <zlib.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

namespace {

using namespace save_testing;
using Ranges = std::vector<std::pair<qsizetype, qsizetype>>;

// The folders of the formats the save writes in place.
const char* const kFolders[] = {"jpeg", "tiff", "raw", "cr3", "heic", "avif", "png", "webp", "mov", "mp4", "avi"};

// One copy saved by the test, with what was recorded before its save.
struct SavedCopy {
    QString fixture;
    MySinglePic* pic = nullptr;
    QByteArray before;
    Ranges ranges;
    platform::Date mainDate;
    SingleItemSaveRun::Outcome outcome;
};

// The first offset at which the two differ; -1 when they are equal.
qsizetype firstDifference(const QByteArray& a, const QByteArray& b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            return i;
        }
    }
    return a.size() == b.size() ? -1 : common;
}

uint32_t bigEndianU32(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The PNG chunks that hold one of the ranges, each as [type, end of data): its CRC is the 4 bytes after the data.
std::vector<std::pair<qsizetype, qsizetype>> pngChunksHolding(const QByteArray& png, const Ranges& ranges) {
    std::vector<std::pair<qsizetype, qsizetype>> chunks;
    if (!png.startsWith("\x89PNG\r\n\x1a\n")) {
        return chunks;
    }
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype dataStart = at + 8;
        const qsizetype dataEnd = dataStart + bigEndianU32(png, at);
        if (dataEnd + 4 > png.size()) {
            break;
        }
        for (const auto& [offset, length] : ranges) {
            if (offset >= dataStart && offset + length <= dataEnd) {
                chunks.emplace_back(at + 4, dataEnd);
                break;
            }
        }
        at = dataEnd + 4;
    }
    return chunks;
}

bool pngChunkCrcIsRight(const QByteArray& png, qsizetype typeAt, qsizetype dataEnd) {
    const auto* data = reinterpret_cast<const Bytef*>(png.constData() + typeAt);
    return crc32(0, data, static_cast<uInt>(dataEnd - typeAt)) == bigEndianU32(png, dataEnd);
}

// exiftool's key "Group1:Category:Document[:CopyN]:Tag" in its parts.
struct TagKey {
    QString group;
    QString category;
    QString document;
    QString name;
};

TagKey tagKey(const QString& key) {
    const QStringList parts = key.split(u':');
    return {parts.first(), parts.value(1), parts.value(2), parts.last()};
}

// File-system facts and exiftool's values derived from other tags are not the file's content.
bool isOwnTag(const QString& key) {
    const QString group = tagKey(key).group;
    return key != QLatin1String("SourceFile") && group != QLatin1String("System") && group != QLatin1String("File") &&
           group != QLatin1String("Composite");
}

bool isDateTag(const QString& key) {
    return isOwnTag(key) && tagKey(key).category == QLatin1String("Time") &&
           !tagKey(key).name.startsWith(QLatin1String("OffsetTime"));
}

std::optional<int> zoneSeconds(const QString& zone) {
    static const QRegularExpression pattern(QStringLiteral(R"(^([+-])(\d\d):(\d\d)$)"));
    if (zone == QLatin1String("Z")) {
        return 0;
    }
    const QRegularExpressionMatch m = pattern.match(zone);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const int seconds = m.captured(2).toInt() * 3600 + m.captured(3).toInt() * 60;
    return m.captured(1) == QLatin1String("-") ? -seconds : seconds;
}

// A stamp as exiftool prints it, in seconds: since 1970 when it has a date, within the day for a time alone. Its
// own zone suffix counts, else `zone`, else it is read as local time.
struct Instant {
    double seconds = 0;
    bool timeOnly = false;
};

std::optional<Instant> instantOf(const QString& stamp, const QString& zone) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:(\d{4}):(\d\d):(\d\d))?\s*(?:(\d\d):(\d\d)(?::(\d\d(?:\.\d+)?))?)?\s*(Z|[+-]\d\d:\d\d)?$)"));
    const QRegularExpressionMatch m = pattern.match(stamp.trimmed());
    const bool hasDate = m.hasMatch() && !m.captured(1).isEmpty();
    const bool hasTime = m.hasMatch() && !m.captured(4).isEmpty();
    if (!hasDate && !hasTime) {
        return std::nullopt;
    }
    const std::optional<int> offset = zoneSeconds(m.captured(7).isEmpty() ? zone : m.captured(7));
    Instant instant{
        hasTime ? m.captured(4).toInt() * 3600.0 + m.captured(5).toInt() * 60.0 + m.captured(6).toDouble() : 0.0,
        !hasDate};
    if (hasDate) {
        const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!day.isValid()) {
            return std::nullopt;
        }
        instant.seconds += static_cast<double>(day.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400.0;
    }
    instant.seconds -= offset.value_or(0);
    return instant;
}

// The EXIF offset time that says in which zone an EXIF stamp was taken: the one in the stamp's own IFD, for IFD0's
// ModifyDate the Exif IFD's OffsetTime, where the standard puts it. A stray DateTimeOriginal in IFD0 has none.
QString exifZoneOf(const QVariantMap& tags, const QString& key) {
    static const QRegularExpression exifGroup(QStringLiteral(R"(^(IFD\d+|ExifIFD|SubIFD\d*)$)"));
    static const std::pair<const char*, const char*> offsetTags[] = {{"DateTimeOriginal", "OffsetTimeOriginal"},
                                                                     {"CreateDate", "OffsetTimeDigitized"},
                                                                     {"ModifyDate", "OffsetTime"}};
    const TagKey stamp = tagKey(key);
    if (!exifGroup.match(stamp.group).hasMatch()) {
        return {};
    }
    const QString offsetGroup = stamp.group == QLatin1String("IFD0") && stamp.name == QLatin1String("ModifyDate")
                                    ? QStringLiteral("ExifIFD")
                                    : stamp.group;
    for (const auto& [stampName, offsetName] : offsetTags) {
        if (stamp.name != QLatin1String(stampName)) {
            continue;
        }
        for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
            const TagKey offset = tagKey(it.key());
            if (offset.group == offsetGroup && offset.document == stamp.document &&
                offset.name == QLatin1String(offsetName)) {
                return it.value().toString();
            }
        }
    }
    return {};
}

// A GPS time stamp is read with the GPS date stamp beside it, which it then stands for.
QString siblingKey(const QString& key, const char* name) {
    return key.left(key.lastIndexOf(u':') + 1) + QLatin1String(name);
}
bool isGpsTag(const QString& key, const char* name) {
    return tagKey(key).group == QLatin1String("GPS") && tagKey(key).name == QLatin1String(name);
}
bool isGpsTimeStamp(const QString& key) { return isGpsTag(key, "GPSTimeStamp"); }

struct ReadStamp {
    QString stamp;
    QString zone;
};

ReadStamp readStamp(const QVariantMap& tags, const QString& key) {
    const QString value = tags.value(key).toString();
    const QString gpsDate = siblingKey(key, "GPSDateStamp");
    if (isGpsTimeStamp(key) && tags.contains(gpsDate)) {
        return {tags.value(gpsDate).toString() + u' ' + value, QStringLiteral("Z")};
    }
    return {value, isGpsTimeStamp(key) ? QStringLiteral("Z") : exifZoneOf(tags, key)};
}

// Every date that changed moved by one hour as an instant, and at least one did. A movie's metadata creation date
// (Keys) is not moved from its own value: the save writes the item's new date there, in the item's zone, so a key
// that was some seconds off the movie header (or in another zone) must read as `newDate`.
void expectDatesMovedByAnHour(const QVariantMap& before, const QVariantMap& after, platform::Date newDate) {
    QStringList beforeKeys;
    for (const QString& key : before.keys()) {
        if (isDateTag(key)) {
            beforeKeys.append(key);
        }
    }
    QStringList afterKeys;
    for (const QString& key : after.keys()) {
        if (isDateTag(key)) {
            afterKeys.append(key);
        }
    }
    EXPECT_EQ(beforeKeys.join(u' ').toStdString(), afterKeys.join(u' ').toStdString());
    int moved = 0;
    for (const QString& key : beforeKeys) {
        if (isGpsTag(key, "GPSDateStamp") && before.contains(siblingKey(key, "GPSTimeStamp"))) {
            continue;
        }
        const ReadStamp old = readStamp(before, key);
        const ReadStamp now = readStamp(after, key);
        if (old.stamp == now.stamp && old.zone == now.zone) {
            continue;
        }
        ++moved;
        const std::optional<Instant> oldInstant = instantOf(old.stamp, old.zone);
        const std::optional<Instant> newInstant = instantOf(now.stamp, now.zone);
        if (!oldInstant || !newInstant) {
            ADD_FAILURE() << key.toStdString() << " changed from " << old.stamp.toStdString() << " to "
                          << now.stamp.toStdString() << ", which is not a date and time";
            continue;
        }
        double moveBy = newInstant->seconds - oldInstant->seconds;
        if (oldInstant->timeOnly) {
            moveBy = std::fmod(moveBy + 86400.0, 86400.0);
        }
        const std::string what = key.toStdString() + " " + (old.stamp + u' ' + old.zone).toStdString() + " -> " +
                                 (now.stamp + u' ' + now.zone).toStdString();
        if (isGpsTimeStamp(key)) {
            // Intended: GPS times are written in whole seconds, so a stamp with fractions (17:17:58.65) loses them.
            EXPECT_TRUE(moveBy >= 3599.0 && moveBy < 3601.0) << what;
        } else if (tagKey(key).group == QLatin1String("Keys") && tagKey(key).name == QLatin1String("CreationDate")) {
            EXPECT_NEAR(newInstant->seconds, newDate.secondsSince1970(), 1e-6) << what;
        } else {
            EXPECT_NEAR(moveBy, kHour, 1e-6) << what;
        }
    }
    EXPECT_GT(moved, 0) << "no date exiftool reads moved";
}

// The tags other than dates that read differently, "key: before -> after".
QStringList otherTagsThatDiffer(const QVariantMap& before, const QVariantMap& after) {
    QSet<QString> keys;
    for (const QVariantMap* tags : {&before, &after}) {
        for (const QString& key : tags->keys()) {
            if (isOwnTag(key) && tagKey(key).category != QLatin1String("Time")) {
                keys.insert(key);
            }
        }
    }
    QStringList differ;
    for (const QString& key : keys) {
        if (before.value(key) != after.value(key)) {
            differ.append(key + QStringLiteral(": ") + before.value(key).toString() + QStringLiteral(" -> ") +
                          after.value(key).toString());
        }
    }
    return differ;
}

// The OLD date of the field that dates the item: DateTimeOriginal (also a movie's), else the digitized, else the
// TIFF date.
platform::OptionalDate mainDateOf(const MySinglePic& pic) {
    for (const platform::OptionalDate& date : {pic.dates().exifDateTimeOriginalOLD(),
                                               pic.dates().exifDateTimeDigitizedOLD(), pic.dates().tiffDateTimeOLD()}) {
        if (date) {
            return date;
        }
    }
    return std::nullopt;
}

class InPlaceSaveRealFiles : public SaveFixture {};

// Each real file of a writable format, shifted by one hour and saved in place.
TEST_F(InPlaceSaveRealFiles, ShiftOfAnHourMovesTheDatesAndNothingElse) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    std::vector<SavedCopy> copies;
    QStringList notes;
    for (const char* folder : kFolders) {
        for (const QString& fixture : testing_support::realFixtureFiles(QLatin1String(folder))) {
            SavedCopy copy;
            copy.fixture = fixture;
            copy.pic = importRealCopy(fixture);
            if (!copy.pic) {
                notes.append(fixture + QStringLiteral(": not taken as a media item"));
                continue;
            }
            copy.ranges = recordedDateRanges(*copy.pic);
            const platform::OptionalDate mainDate = mainDateOf(*copy.pic);
            if (!mainDate || copy.ranges.empty()) {
                notes.append(fixture + QStringLiteral(": no date to move"));
                continue;
            }
            if (mainDate->isDistantPast()) {
                notes.append(fixture + QStringLiteral(": its date fields are empty"));
                continue;
            }
            copy.mainDate = *mainDate;
            copy.before = readAll(copy.pic->spPath());
            copies.push_back(std::move(copy));
        }
    }
    ASSERT_FALSE(copies.empty()) << "no real file to save in " << root.toStdString();
    QStringList paths;
    for (const SavedCopy& copy : copies) {
        paths.append(copy.pic->spPath());
    }
    // One exiftool run for all files before and one after: a run per file would take most of a minute.
    const auto tagsBefore = testing_support::exiftoolGroupedTagsForFiles(paths);
    ASSERT_TRUE(tagsBefore);
    for (SavedCopy& copy : copies) {
        copy.outcome = shiftAndSave(*copy.pic);
    }
    const auto tagsAfter = testing_support::exiftoolGroupedTagsForFiles(paths);
    ASSERT_TRUE(tagsAfter);

    for (const SavedCopy& copy : copies) {
        SCOPED_TRACE(copy.fixture.toStdString());
        MySinglePic& pic = *copy.pic;
        EXPECT_TRUE(copy.outcome.saved) << QStringList(copy.outcome.preSaveErrors.values()).join(u' ').toStdString();
        EXPECT_EQ(copy.outcome.errorIds, std::vector<int64_t>{});
        EXPECT_EQ(pic.changeStates().saveErrorType(), 0u);
        EXPECT_EQ(verify(pic), FileState::Unchanged);
        const platform::Date newDate = copy.mainDate.addingTimeInterval(kHour);
        EXPECT_EQ(mainDateOf(pic), newDate);

        const QByteArray after = readAll(pic.spPath());
        if (after.size() != copy.before.size()) {
            ADD_FAILURE() << "the size changed from " << copy.before.size() << " to " << after.size();
            continue;
        }
        Ranges masked = copy.ranges;
        for (const auto& [typeAt, dataEnd] : pngChunksHolding(copy.before, copy.ranges)) {
            EXPECT_TRUE(pngChunkCrcIsRight(after, typeAt, dataEnd)) << "chunk " << after.mid(typeAt, 4).toStdString();
            masked.emplace_back(dataEnd, 4);
        }
        EXPECT_EQ(firstDifference(maskedWith(after, copy.before, masked), copy.before), -1)
            << "a byte outside the recorded date fields changed";

        const auto before = tagsBefore->find(pic.spPath());
        const auto now = tagsAfter->find(pic.spPath());
        if (before == tagsBefore->end() || now == tagsAfter->end()) {
            ADD_FAILURE() << "exiftool did not read the file";
            continue;
        }
        expectDatesMovedByAnHour(before->second, now->second, newDate);
        const QStringList differ = otherTagsThatDiffer(before->second, now->second);
        EXPECT_TRUE(differ.isEmpty()) << differ.join(QStringLiteral("\n")).toStdString();
    }
    // The save dated the files back, before the birth time the copies got today: an order no save can repair on
    // Linux, which the next import does not hold against them.
    MySingleFolder again(media_testing::neutralHub(), m_dir.path(), true);
    int bornAfterTheirModification = 0;
    for (const SavedCopy& copy : copies) {
        SCOPED_TRACE(copy.fixture.toStdString());
        const std::optional<platform::FileTimes> times = platform::FileTimes::atPath(copy.pic->spPath());
        ASSERT_TRUE(times);
        bornAfterTheirModification += times->creation && times->modification < *times->creation ? 1 : 0;
        MySinglePic* reread = importFile(QFileInfo(copy.pic->spPath()).fileName(), &again);
        ASSERT_NE(reread, nullptr);
        EXPECT_FALSE(reread->dates().needsBundleNormalization());
    }
    if (platform::FileTimes::atPath(copies.front().pic->spPath())->creation) {
        EXPECT_GT(bornAfterTheirModification, 0);
    }
    for (const QString& note : notes) {
        std::cout << "[   NOTE   ] skipped " << note.toStdString() << '\n';
    }
}

struct MetadataDatedCase {
    const char* name;
    bool headerCorrection;   // the folder's zone correction of header times, which this movie's date does not follow
    double shift;
};

// A movie dated by its metadata creation stamp: the stamp takes the new date, the header creation time the same
// instant and the header modification time moves by the shift, both header times as UTC; no other byte changes.
TEST_F(InPlaceSaveRealFiles, MovieDatedByItsMetadataStampWritesItsHeaderTimesInUtc) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    const QString fixture = QStringLiteral("mov/mei_with-gps_iPhone6.mov");
    const MetadataDatedCase cases[] = {{"HourLater", false, kHour},
                                       {"TwoHoursEarlierWithCorrection", true, -2 * kHour}};
    std::vector<std::unique_ptr<MySingleFolder>> folders;
    std::vector<SavedCopy> copies;
    for (const MetadataDatedCase& c : cases) {
        const QString dir = m_dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(QDir().mkpath(dir));
        auto& folder = folders.emplace_back(std::make_unique<MySingleFolder>(media_testing::neutralHub(), dir, true));
        folder->setIsMovieImportSheetDone(true);
        folder->setIsQuicktimeMDTADateEnabled(true);
        folder->setIsQuicktimeMVHDTimezoneCorrectionEnabled(c.headerCorrection);
        const QString copy = testing_support::copyRealFixture(fixture, dir);
        ASSERT_FALSE(copy.isEmpty()) << fixture.toStdString() << " missing in " << root.toStdString();
        SavedCopy& saved = copies.emplace_back();
        saved.fixture = fixture;
        saved.pic = importFile(QFileInfo(copy).fileName(), folder.get());
        ASSERT_NE(saved.pic, nullptr);
        ASSERT_EQ(saved.pic->spType(), DateSource::MovieMetadata) << c.name;
        saved.ranges = recordedDateRanges(*saved.pic);
        saved.before = readAll(copy);
    }
    QStringList paths;
    for (const SavedCopy& copy : copies) {
        paths.append(copy.pic->spPath());
    }
    const auto tagsBefore = testing_support::exiftoolJsonForFiles(paths, {});
    ASSERT_TRUE(tagsBefore);
    for (size_t i = 0; i < copies.size(); ++i) {
        copies[i].outcome = shiftAndSave(*copies[i].pic, cases[i].shift);
    }
    m_run->finish();   // the run ends before the folders holding its items
    const auto tagsAfter = testing_support::exiftoolJsonForFiles(paths, {});
    ASSERT_TRUE(tagsAfter);

    // exiftool -n prints the header times as stored, here UTC, and the metadata stamp with its own offset; all in
    // whole seconds.
    const auto seconds = [](const QVariantMap& tags, const char* key) -> int64_t {
        const QString value = tags.value(QLatin1String(key)).toString();
        const std::optional<Instant> instant = instantOf(value, QStringLiteral("Z"));
        EXPECT_TRUE(instant) << key << " reads " << value.toStdString();
        return instant ? std::llround(instant->seconds) : 0;
    };
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const SavedCopy& copy = copies[i];
        EXPECT_TRUE(copy.outcome.saved);
        EXPECT_EQ(copy.outcome.errorIds, std::vector<int64_t>{});
        EXPECT_EQ(verify(*copy.pic), FileState::Unchanged);
        const QString path = copy.pic->spPath();
        EXPECT_EQ(firstDifference(maskedWith(readAll(path), copy.before, copy.ranges), copy.before), -1)
            << "a byte outside the recorded date fields changed";
        const QVariantMap& before = tagsBefore->at(path);
        const QVariantMap& after = tagsAfter->at(path);
        const int64_t shift = std::llround(cases[i].shift);
        const int64_t metadataDate = seconds(before, "Keys:CreationDate") + shift;
        EXPECT_EQ(seconds(after, "Keys:CreationDate"), metadataDate);
        EXPECT_EQ(seconds(after, "QuickTime:CreateDate"), metadataDate);
        EXPECT_EQ(seconds(after, "QuickTime:ModifyDate"), seconds(before, "QuickTime:ModifyDate") + shift);
        EXPECT_EQ(copy.pic->dates().exifDateTimeOriginalOLD(),
                  platform::Date::fromSecondsSince1970(static_cast<double>(metadataDate)));
    }
}

}   // namespace
