// Taking the readers' results into a media item: recorded bytes and offsets, OLD dates, the GPS instant, the
// location, the file-system attributes and the date-source corrections.

#include "media/item/ItemIntake.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"

#include "media/AppHub.h"
#include "media/item/RecordedFields.h"
#include "media/readers/LocationCodecs.h"
#include "media/MediaFolder.h"
#include "media/readers/TimestampCodecs.h"
#include "media/readers/XmpDateRecords.h"
#include "platform/UserDefaults.h"

#include <QtCore/QVariantList>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using Key = MySinglePic::AttributeKey;
using platform::Bytes;
using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;

// Keys of the readers' result maps.
const QString kDateData = QStringLiteral("dateData");
const QString kDateOffset = QStringLiteral("dateOffset");
const QString kOffsetData = QStringLiteral("offsetData");
const QString kOffsetOffset = QStringLiteral("offsetOffset");
const QString kNeedsConv = QStringLiteral("needsConv");

// Keys of a "qtLocations" record.
const QString kType = QStringLiteral("type");
const QString kOffset = QStringLiteral("offset");
const QString kData = QStringLiteral("data");
const QString kHAccuracyOffset = QStringLiteral("HAccuracyOffset");
const QString kHAccuracyData = QStringLiteral("HAccuracyData");
const QString kEdit = QStringLiteral("edit");
const QString kNeedsRefresh = QStringLiteral("needsRefresh");

// Seconds of half a day: a GPS time stamp without its own date takes the day that puts it nearest the item date.
constexpr double kHalfDay = 43200.0;
constexpr double kDay = 86400.0;

// The value of a reader record's key, when the record has it.
std::optional<QVariant> entry(const QVariantMap& map, const QString& key) {
    const auto it = map.constFind(key);
    return it == map.cend() ? std::nullopt : std::optional<QVariant>(*it);
}

// One field of a recorded EXIF or TIFF stamp: the key it is recorded under and the reader's value for it. A field the
// reader gave no value goes from the record.
struct RecordedValue {
    const QString* key = nullptr;
    QVariant value;
};

// A stamp with its offset time as the still reader reported it: its offset and bytes, the TIFF type and count beside
// them, and the same four of its offset time when the reader found both its offset and bytes. The intake writes them
// into the item's record of its file in one step, so no reader sees a zoned stamp without its zone.
struct StampRecord {
    std::array<RecordedValue, 8> fields;
    size_t count = 0;
    void add(const QString& key, QVariant value) { fields[count++] = RecordedValue{&key, std::move(value)}; }
};

// The field's TIFF type and count as the reader found them, to be recorded beside its offset; a record without them
// leaves none behind.
void addFieldLayout(StampRecord& stamp, const QVariantMap& record, const QString& typeKey, const QString& countKey) {
    static const QString kFieldType = QStringLiteral("fieldType");
    static const QString kFieldCount = QStringLiteral("fieldCount");
    stamp.add(typeKey, entry(record, kFieldType).value_or(QVariant()));
    stamp.add(countKey, entry(record, kFieldCount).value_or(QVariant()));
}

// The still reader's key of each EXIF and TIFF date, and of its offset time, in the order of exifDates().
struct ReaderKeys {
    QString date;
    QString offsetTime;
};
const std::array<ReaderKeys, 3>& exifReaderKeys() {
    static const std::array<ReaderKeys, 3> kKeys = [] {
        std::array<ReaderKeys, 3> keys;
        for (size_t i = 0; i < keys.size(); ++i) {
            const RecordedFields::ExifDate& kind = RecordedFields::exifDates()[i];
            keys[i] = ReaderKeys{QString(kind.readerKey), QString(kind.offsetTimeReaderKey)};
        }
        return keys;
    }();
    return kKeys;
}

}   // namespace

Bytes ItemIntake::offsetTimeDataForStamp(const QString& offsetTimeDataKey) const {
    return m_pic.record().clockOffsetTime(offsetTimeDataKey);
}

Bytes ItemIntake::cameraClockOffsetTime() const { return m_pic.record().clockOffsetTime(QString()); }

// --- Stills --------------------------------------------------------------------------------------------------

void ItemIntake::setImageAttributesFromTheDatesData(const QVariantMap& datesData) {
    // XMP dates come first: the import adds them only when the file has neither EXIF original nor digitized
    // date, so the EXIF and TIFF dates below may still take the place of the XMP modify date.
    if (const auto xmp = entry(datesData, Key::kXmpDateInfos)) {
        const QVariantMap records = xmp->toMap();
        m_pic.record().setPicAttribute(records, Key::kXmpDateInfos);
        setImageAttributesFromXmpDatesData(records);
        if (m_pic.dates().exifDateTimeOriginalOLD()) {
            m_pic.dates().setIsCreaXmp(true);
        }
        if (m_pic.dates().exifDateTimeDigitizedOLD()) {
            m_pic.dates().setIsDigiXmp(true);
        }
        if (m_pic.dates().tiffDateTimeOLD()) {
            if (datesData.contains(QStringLiteral("TIFFDateTime"))) {
                if (XmpDateRecords::hasXmpMod(records)) {
                    m_pic.dates().setHasModiXmp(true);
                }
            } else {
                m_pic.dates().setIsModiXmp(true);
            }
        }
    }

    const bool nullsEmptyStamps = dateSource::isStillFieldDated(m_pic.spType());
    const auto& kinds = RecordedFields::exifDates();
    const auto& readerKeys = exifReaderKeys();
    // Each kind's stamp the reader reported with both its bytes and its offset.
    std::array<bool, 3> reported{};
    for (size_t i = 0; i < kinds.size(); ++i) {
        const RecordedFields::ExifDate& kind = kinds[i];
        const auto date = entry(datesData, readerKeys[i].date);
        if (!date) {
            continue;
        }
        const QVariantMap dateRecord = date->toMap();
        auto dateData = entry(dateRecord, kDateData);
        auto dateOffset = entry(dateRecord, kDateOffset);
        if (!dateData || !dateOffset) {
            continue;
        }
        reported[i] = true;
        StampRecord stamp;
        stamp.add(kind.dateOffsetKey, std::move(*dateOffset));
        stamp.add(kind.dateDataKey, std::move(*dateData));
        addFieldLayout(stamp, dateRecord, kind.dateTypeKey, kind.dateCountKey);
        if (const auto offsetTime = entry(datesData, readerKeys[i].offsetTime)) {
            const QVariantMap offsetRecord = offsetTime->toMap();
            auto data = entry(offsetRecord, kOffsetData);
            auto offset = entry(offsetRecord, kOffsetOffset);
            if (data && offset) {
                stamp.add(kind.offsetTimeOffsetKey, std::move(*offset));
                stamp.add(kind.offsetTimeDataKey, std::move(*data));
                addFieldLayout(stamp, offsetRecord, kind.offsetTimeTypeKey, kind.offsetTimeCountKey);
            }
        }
        m_pic.record().update([&stamp](RecordedAttributes& attributes) {
            for (size_t f = 0; f < stamp.count; ++f) {
                RecordedValue& field = stamp.fields[f];
                if (field.value.isValid()) {
                    attributes.insert(*field.key, std::move(field.value));
                } else {
                    attributes.remove(*field.key);
                }
            }
        });
    }
    // The OLD dates: a stamp with an offset time, its own or the camera clock's, names its instant; in a file that
    // states none a stamp is read in the source zone.
    for (size_t i = 0; i < kinds.size(); ++i) {
        const RecordedFields::ExifDate& kind = kinds[i];
        if (!reported[i]) {
            continue;
        }
        const std::optional<RecordedStamp> recorded =
            m_pic.record().read([&kind](const RecordedAttributes& attributes) -> std::optional<RecordedStamp> {
                const QVariant* found = attributes.find(kind.dateDataKey);
                if (found == nullptr || !found->isValid()) {
                    return std::nullopt;
                }
                return RecordedStamp{found->toByteArray(),
                                     ItemRecord::clockOffsetTimeIn(attributes, kind.offsetTimeDataKey)};
            });
        if (!recorded) {
            continue;
        }
        const RecordedStamp& stamp = *recorded;
        OptionalDate old = TimestampCodecs::dateFromExifData(stamp.date, stamp.offsetTime);
        // A stamp that is present but empty dates nothing for the EXIF and TIFF source types.
        if (nullsEmptyStamps && old && old->isDistantPast()) {
            old.reset();
        }
        (m_pic.dates().*kind.setOldDate)(old);
    }

    if (const auto start = entry(datesData, Key::kXmpHeaderStartOffset)) {
        m_pic.record().setPicAttribute(*start, Key::kXmpHeaderStartOffset);
    } else if (const auto cr3 = entry(datesData, Key::kCr3XmpOffset)) {
        m_pic.record().setPicAttribute(*cr3, Key::kCr3XmpOffset);
    }
    m_pic.dates().validateMetaNormalization();
    setGPXAttributesFromTheDatesData(datesData);
}

void ItemIntake::setImageAttributesFromXmpDatesData(const QVariantMap& xmpDateInfos) {
    const TimeZone zone = m_pic.sourceTimeZone();
    m_pic.dates().setExifDateTimeOriginalOLD(XmpDateRecords::xmpCreaDateFrom(xmpDateInfos, zone));
    m_pic.dates().setExifDateTimeDigitizedOLD(XmpDateRecords::xmpDigiDateFrom(xmpDateInfos, zone));
    m_pic.dates().setTiffDateTimeOLD(XmpDateRecords::xmpModDateFrom(xmpDateInfos, zone));
    m_pic.dates().validateMetaNormalization();
    if (const OptionalDate gps = XmpDateRecords::xmpGpsDateFrom(xmpDateInfos, zone)) {
        m_pic.dates().setSpGpsUTCDate(gps);
        m_pic.dates().setIsGpsXmp(true);
    }
}

void ItemIntake::setGPXAttributesFromTheDatesData(const QVariantMap& datesData) {
    // The reader reports each GPS stamp under the key the item records it with.
    std::vector<std::pair<const QString*, QVariant>> found;
    for (const RecordedFields::GpsStamp& gps : RecordedFields::gpsStamps()) {
        if (const auto record = entry(datesData, gps.key)) {
            found.emplace_back(&gps.key, *record);
        }
    }
    // The time and date stamps are taken in one step, so no reader sees the time with another reading's date.
    const auto recordFound = [&] {
        m_pic.record().update([&found](RecordedAttributes& attributes) {
            for (const auto& [key, record] : found) {
                if (record.isValid()) {
                    attributes.insert(*key, record);
                } else {
                    attributes.remove(*key);
                }
            }
        });
    };
    if (found.size() == RecordedFields::gpsStamps().size()) {
        // EXIF GPS stamps with both parts win over an XMP GPS instant; it is kept only when they give none.
        OptionalDate fromXmp;
        if (m_pic.dates().isGpsXmp()) {
            fromXmp = m_pic.dates().spGpsUTCDate();
            m_pic.dates().setSpGpsUTCDate(std::nullopt);
            m_pic.dates().setIsGpsXmp(false);
        }
        recordFound();
        updateGpsDateWithCreationDate(std::nullopt);
        if (fromXmp && !m_pic.dates().spGpsUTCDate()) {
            m_pic.dates().setSpGpsUTCDate(fromXmp);
            m_pic.dates().setIsGpsXmp(true);
        }
    } else if ((m_pic.spType() == DateSource::ExifOriginal || m_pic.spType() == DateSource::ExifDigitized) &&
               !m_pic.dates().isGpsXmp() && !found.empty()) {
        recordFound();
        updateGpsDateWithCreationDate(m_pic.dates().spDateTimeOriginal());
    }
    if (const auto location = entry(datesData, Key::kGPSLocation)) {
        m_pic.record().setPicAttribute(*location, Key::kGPSLocation);
        m_pic.record().removePicAttributeForKey(Key::kGPSLocationXmp);
    }
}

// --- Movies --------------------------------------------------------------------------------------------------

void ItemIntake::setMovieAttributesFromMVHDData(const QVariantMap& movieData) {
    using Field = ItemNewDates::NewDateField;
    const RecordedFields::MovieStamp& meta = RecordedFields::movieStamp(Field::kQtMetaDate);
    const RecordedFields::MovieStamp& creation = RecordedFields::movieStamp(Field::kMvhdCreaDate);
    const RecordedFields::MovieStamp& modification = RecordedFields::movieStamp(Field::kMvhdModDate);
    const DateSource type = m_pic.spType();
    if (type == DateSource::MovieMetadata && m_pic.record().picAttributeForKey(meta.offsetKey).isValid()) {
        return;
    }
    const auto complete = [&movieData](const RecordedFields::MovieStamp& stamp) {
        return movieData.contains(stamp.readerDataKey) && movieData.contains(stamp.readerOffsetKey);
    };

    const MediaFolder* folder = m_pic.spSingleRealFolder();
    const TimeZone zone = m_pic.sourceTimeZone();
    const auto modificationDate = [&](bool correction) {
        const Bytes data = movieData.value(modification.readerDataKey).toByteArray();
        return TimestampCodecs::finalDateFromMVHDData(data, correction, zone);
    };
    if (type == DateSource::MovieHeaderCreation || type == DateSource::MovieHeaderModification) {
        if (complete(creation)) {
            m_pic.dates().setExifDateTimeOriginalOLD(m_pic.dates().spDateTimeOriginal());
        }
        if (complete(modification)) {
            m_pic.dates().setTiffDateTimeOLD(
                modificationDate(folder && folder->isQuicktimeMVHDTimezoneCorrectionEnabled()));
        }
    } else if (type == DateSource::MovieMetadata) {
        if (complete(meta)) {
            m_pic.dates().setExifDateTimeOriginalOLD(m_pic.dates().spDateTimeOriginal());
        }
        // The date came from the metadata, which names its own zone: the header is read as UTC.
        if (complete(modification)) {
            m_pic.dates().setTiffDateTimeOLD(modificationDate(false));
        }
    }
    // Each stamp's position and bytes are taken in one step.
    QVariantMap stamps;
    for (const RecordedFields::MovieStamp& stamp : RecordedFields::movieStamps()) {
        if (RecordedFields::isQuickTime(stamp) && complete(stamp)) {
            stamps.insert(stamp.offsetKey, movieData.value(stamp.readerOffsetKey));
            stamps.insert(stamp.dataKey, movieData.value(stamp.readerDataKey));
        }
    }
    if (!stamps.isEmpty()) {
        m_pic.record().setPicAttributes(stamps);
    }
    setMovieLocationAttributesFromMVHDData(movieData);
}

void ItemIntake::setMovieLocationAttributesFromMVHDData(const QVariantMap& movieData) {
    static const QString kSuffixes[] = {QString(), QStringLiteral("_2"), QStringLiteral("_3")};
    const auto dataKey = [](const QString& suffix) { return Key::kLocationISO6709Data + suffix; };
    const auto offsetKey = [](const QString& suffix) { return Key::kLocationISO6709Offset + suffix; };
    if (std::none_of(std::begin(kSuffixes), std::end(kSuffixes),
                     [&](const QString& suffix) { return movieData.contains(dataKey(suffix)); })) {
        return;
    }
    QVariantList locations;
    for (qint64 source = 1; source <= 3; ++source) {
        const QString& suffix = kSuffixes[source - 1];
        const auto data = entry(movieData, dataKey(suffix));
        const auto offset = entry(movieData, offsetKey(suffix));
        if (!data || !offset) {
            continue;
        }
        QVariantMap record{{kType, source}, {kOffset, *offset}, {kData, *data}};
        setQTLocationFromLocDic(record);
        if (source == 1) {
            const auto accuracy = entry(movieData, Key::kLocationHAccuracyData);
            const auto accuracyOffset = entry(movieData, Key::kLocationHAccuracyOffset);
            if (accuracy && accuracyOffset) {
                record.insert(kHAccuracyData, *accuracy);
                record.insert(kHAccuracyOffset, *accuracyOffset);
            }
        }
        locations.append(record);
    }
    m_pic.record().setPicAttribute(locations, Key::kQtLocations);
}

void ItemIntake::setMovieAttributesFromRIFFData(const QVariantMap& riffData) {
    // Each part the reader found is taken, also without the others; the parts are taken in one step.
    QVariantMap parts;
    for (const RecordedFields::MovieStamp& stamp : RecordedFields::movieStamps()) {
        if (RecordedFields::isQuickTime(stamp)) {
            continue;
        }
        const std::pair<QLatin1StringView, const QString*> copies[] = {{stamp.readerOffsetKey, &stamp.offsetKey},
                                                                       {stamp.readerDataKey, &stamp.dataKey},
                                                                       {stamp.readerTextKey, stamp.textKey}};
        for (const auto& [from, to] : copies) {
            if (const auto value = to ? entry(riffData, from) : std::nullopt) {
                parts.insert(*to, *value);
            }
        }
    }
    if (!parts.isEmpty()) {
        m_pic.record().setPicAttributes(parts);
    }
    m_pic.dates().setExifDateTimeOriginalOLD(m_pic.dates().spDateTimeOriginal());
}

// --- File attributes -----------------------------------------------------------------------------------------

void ItemIntake::setImageAttributesFromFileAttributes() {
    setImageAttributesFromFileAttributes(platform::FileTimes::atPath(m_pic.spPath()));
}

void ItemIntake::setImageAttributesFromFileAttributes(const std::optional<platform::FileTimes>& attributes) {
    if (attributes) {
        // The file's dates and size are recorded in one step.
        m_pic.record().update([&attributes](RecordedAttributes& record) {
            record.insert(Key::kFileModificationDate, QVariant::fromValue(attributes->modification));
            record.insert(Key::kFileSize, QVariant::fromValue<quint64>(attributes->size));
            if (attributes->creation) {
                record.insert(Key::kFileCreationDate, QVariant::fromValue(*attributes->creation));
            }
        });
        if (attributes->creation) {
            m_pic.dates().setFileCreationDateOLD(attributes->creation);
        }
        m_pic.dates().setFileModificationDateOLD(attributes->modification);
    }
    m_pic.dates().validateFilesystemNormalization();
    // A modify date younger than the file itself is not taken as the capture date.
    if (isSourceMetaModAndYoungerThanFileCrea(m_pic.dates().spDateTimeOriginal())) {
        const DateSource type = m_pic.spType();
        m_pic.setSpType(dateSource::isStillTagDated(type) ? DateSource::TiffPreferringFileDate
                                                          : DateSource::MoviePreferringFileDate);
        m_pic.dates().setSpDateTimeOriginal(m_pic.dates().fileCreationDateOLD());
    }
    lateSetEmptyMetaModDateFromFileModDate();
}

void ItemIntake::lateSetEmptyMetaModDateFromFileModDate() {
    const QVariant modified = m_pic.record().picAttributeForKey(Key::kFileModificationDate);
    if (!modified.canConvert<Date>()) {
        return;
    }
    const DateSource type = m_pic.spType();
    const bool emptyStillField =
        (type == DateSource::EmptyOriginalFileDate || type == DateSource::EmptyDigitizedFileDate) &&
        m_pic.record().picAttributeForKey(Key::kTIFFDateTimeOffset).isValid();
    const bool emptyMovieField = type == DateSource::EmptyMovieHeaderFileDate &&
                                 m_pic.record().picAttributeForKey(Key::kQTMvhdModDateOffset).isValid();
    if (emptyStillField || emptyMovieField) {
        m_pic.dates().setTiffDateTimeOLD(modified.value<Date>());
    }
}

bool ItemIntake::isSourceMetaModAndYoungerThanFileCrea(OptionalDate date) const {
    const DateSource type = m_pic.spType();
    if (!dateSource::isModifyDated(type)) {
        return false;
    }
    const OptionalDate created = m_pic.dates().fileCreationDateOLD();
    if (!date || !created) {
        return false;
    }
    const QVariant threshold = m_pic.appHub().userDefaults().value(QStringLiteral("dateComparisonThresold"));
    const int64_t seconds = threshold.isValid() ? threshold.toLongLong() : kDefaultDateComparisonThreshold;
    return date->timeIntervalSince(*created) > static_cast<double>(seconds);
}

// --- Refresh and old archives --------------------------------------------------------------------------------

void ItemIntake::cleanupBeforeRefreshInternalData() {
    m_pic.dates().setIsCreaXmp(false);
    m_pic.dates().setIsDigiXmp(false);
    m_pic.dates().setIsModiXmp(false);
    m_pic.dates().setHasModiXmp(false);
    for (const RecordedFields::ExifDate& kind : RecordedFields::exifDates()) {
        for (const QString* key :
             {&kind.dateOffsetKey, &kind.dateDataKey, &kind.offsetTimeOffsetKey, &kind.offsetTimeDataKey,
              &kind.dateTypeKey, &kind.dateCountKey, &kind.offsetTimeTypeKey, &kind.offsetTimeCountKey}) {
            m_pic.record().removePicAttributeForKey(*key);
        }
    }
    for (const RecordedFields::GpsStamp& gps : RecordedFields::gpsStamps()) {
        m_pic.record().removePicAttributeForKey(gps.key);
    }
    for (const QString* key :
         {&Key::kXmpDateInfos, &Key::kXmpHeaderStartOffset, &Key::kCr3XmpOffset, &Key::kGPSLocation}) {
        m_pic.record().removePicAttributeForKey(*key);
    }
}

void ItemIntake::convertPre82MovLoc() {
    const QVariant data = m_pic.record().picAttributeForKey(Key::kLocationISO6709Data);
    const QVariant offset = m_pic.record().picAttributeForKey(Key::kLocationISO6709Offset);
    if (!data.isValid() && !offset.isValid()) {
        return;
    }
    // The old archives knew only editable locations of &m_pic form; the record is read again before a write.
    QVariantMap record{{kType, qint64(1)},
                       {kOffset, offset},
                       {kData, data},
                       {kEdit, true},
                       {kNeedsRefresh, true},
                       {QStringLiteral("int1"), qint64(2)},
                       {QStringLiteral("int2"), qint64(3)},
                       {QStringLiteral("frac1"), qint64(4)},
                       {QStringLiteral("frac2"), qint64(4)}};
    m_pic.record().removePicAttributeForKey(Key::kLocationISO6709Data);
    m_pic.record().removePicAttributeForKey(Key::kLocationISO6709Offset);
    const QVariant accuracy = m_pic.record().picAttributeForKey(Key::kLocationHAccuracyData);
    const QVariant accuracyOffset = m_pic.record().picAttributeForKey(Key::kLocationHAccuracyOffset);
    if (accuracy.isValid() && accuracyOffset.isValid()) {
        record.insert(kHAccuracyData, accuracy);
        record.insert(kHAccuracyOffset, accuracyOffset);
        m_pic.record().removePicAttributeForKey(Key::kLocationHAccuracyData);
        m_pic.record().removePicAttributeForKey(Key::kLocationHAccuracyOffset);
    }
    m_pic.record().setPicAttribute(QVariantList{record}, Key::kQtLocations);
}

// --- GPS time ------------------------------------------------------------------------------------------------

void ItemIntake::updateGpsDateWithCreationDate(OptionalDate creationDate) {
    m_pic.dates().setSpGpsUTCDate(updatedGpsDateWithCreationDate(creationDate));
}

OptionalDate ItemIntake::updatedGpsDateWithCreationDate(OptionalDate creationDate) const {
    const QVariant timeRecord = m_pic.record().picAttributeForKey(Key::kGPSTimeStamp);
    const QVariant dateRecord = m_pic.record().picAttributeForKey(Key::kGPSDateStamp);
    const bool hasTime = timeRecord.isValid();
    const bool hasDate = dateRecord.isValid();
    if (m_pic.dates().isGpsXmp() || (!hasTime && !hasDate) || (hasTime && hasDate && m_pic.dates().spGpsUTCDate())) {
        return m_pic.dates().spGpsUTCDate();
    }

    const auto creationStamp = [&creationDate]() -> QString {
        const auto stamp = TimestampCodecs::gpsTimeStampFromDate(creationDate);
        return stamp ? *stamp : QString();
    };
    QString datePart;
    const QVariantMap date = dateRecord.toMap();
    const bool dayFromDateStamp = date.contains(kDateData);
    if (dayFromDateStamp) {
        datePart = TimestampCodecs::stringFromUnterminatedStringData(date.value(kDateData).toByteArray());
        if (!hasTime) {
            // A date stamp alone takes the time of day of the creation date.
            const QString stamp = creationDate ? creationStamp() : QString();
            return stamp.isNull() ? OptionalDate() : TimestampCodecs::dateFromGpsTimeStamp(datePart + stamp.mid(10));
        }
    } else {
        const QString stamp = creationDate ? creationStamp() : QString();
        if (stamp.isNull() || !hasTime) {
            return std::nullopt;
        }
        datePart = stamp.left(10);
    }

    const QVariantMap time = timeRecord.toMap();
    const auto values =
        LocationCodecs::gpsTimeValuesFromData(time.value(kDateData).toByteArray(), time.value(kNeedsConv).toBool());
    if (!values) {
        return std::nullopt;
    }
    double h = (*values)[0];
    double m = (*values)[1];
    double s = (*values)[2];
    // Minutes or seconds of 60 or more carry into the next unit (14:75:30 is 15:15:30).
    if (m >= 60.0 || s >= 60.0) {
        const double a = std::floor(s / 3600.0);
        h += a;
        s -= 3600.0 * a;
        const double b = std::floor(s / 60.0);
        m += b;
        const double c = std::floor(m / 60.0);
        h += c;
        m -= 60.0 * c;
        s -= 60.0 * b;
    }
    h = std::trunc(h);
    m = std::trunc(m);
    s = std::trunc(s);
    if (!(h >= 0.0 && h <= 23.0 && m >= 0.0 && m <= 59.0 && s >= 0.0 && s <= 59.0)) {
        return std::nullopt;
    }
    const OptionalDate gps =
        TimestampCodecs::dateFromGpsTimeStamp(QStringLiteral("%1 %2:%3:%4")
                                                  .arg(datePart)
                                                  .arg(static_cast<int>(h), 2, 10, QLatin1Char('0'))
                                                  .arg(static_cast<int>(m), 2, 10, QLatin1Char('0'))
                                                  .arg(static_cast<int>(s), 2, 10, QLatin1Char('0')));
    if (dayFromDateStamp || !gps) {
        return gps;
    }
    // The day was borrowed from the creation date: a time of day more than half a day away from it belongs to the
    // neighbouring day (23:30 UTC for an item dated 00:10 UTC is the evening before).
    const double apart = gps->timeIntervalSince(*creationDate);
    if (apart > kHalfDay) {
        return gps->addingTimeInterval(-kDay);
    }
    if (apart < -kHalfDay) {
        return gps->addingTimeInterval(kDay);
    }
    return gps;
}

platform::Bytes ItemIntake::gpsTimeDataFromTimeStamp(const QString& stamp) const {
    const bool needsConv = m_pic.record().picAttributeForKey(Key::kGPSTimeStamp).toMap().value(kNeedsConv).toBool();
    return LocationCodecs::gpsTimeDataFromTimeStamp(stamp, needsConv);
}

bool ItemIntake::hasOnlyGpsTimeStamp() const {
    return m_pic.record().picAttributeForKey(Key::kGPSTimeStamp).isValid() &&
           !m_pic.record().picAttributeForKey(Key::kGPSDateStamp).isValid();
}

bool ItemIntake::hasOnlyGpsDateStamp() const {
    return !m_pic.record().picAttributeForKey(Key::kGPSTimeStamp).isValid() &&
           m_pic.record().picAttributeForKey(Key::kGPSDateStamp).isValid();
}

// --- Location ------------------------------------------------------------------------------------------------

void ItemIntake::setLocationFromData() {
    const QVariant recorded = m_pic.record().picAttributeForKey(Key::kGPSLocation);
    if (!recorded.isValid()) {
        return;
    }
    const QVariantMap location = recorded.toMap();
    const bool needsConv = location.value(kNeedsConv).toBool();
    const auto value = [&](const char* field) {
        return LocationCodecs::coordValueFromData(location.value(QLatin1String(field)).toByteArray(), needsConv);
    };
    const auto isRef = [&](const char* field, char hemisphere) {
        const Bytes ref = location.value(QLatin1String(field)).toByteArray();
        return !ref.isEmpty() && ref.front() == hemisphere;
    };
    std::optional<double> lat = value("latitude_Data");
    std::optional<double> lon = value("longitude_Data");
    // A zero denominator divides to an infinite or undefined number that the range test below would not catch.
    if (!lat || !lon) {
        return;
    }
    if (isRef("latitudeRef_Data", 'S')) {
        *lat = -*lat;
    }
    if (isRef("longitudeRef_Data", 'W')) {
        *lon = -*lon;
    }
    if ((*lat == 0.0 && *lon == 0.0) || *lat < -90.0 || *lat > 90.0 || *lon < -180.0 || *lon > 180.0) {
        return;
    }
    m_pic.location().setPosition(MySinglePic::Coordinate{*lat, *lon});
}

void ItemIntake::setQTLocationFromLocDic(QVariantMap& record) {
    const Bytes data = record.value(kData).toByteArray();
    const LocationCodecs::ISO6709Measure measure = LocationCodecs::measureData(data);
    const qsizetype l = measure.longitudeStart;
    const qsizetype e = measure.longitudeEnd;
    const qsizetype p1 = measure.latitudeDot;
    const qsizetype p2 = measure.longitudeDot;
    // Only a latitude of 2 and a longitude of 3 integer digits is rewritten in place by the location save.
    record.insert(kEdit, p1 == 3 && p2 == l + 4);
    record.insert(QStringLiteral("int1"), qint64(p1 - 1));
    record.insert(QStringLiteral("int2"), qint64(p2 - l - 1));
    record.insert(QStringLiteral("frac1"), qint64(l - p1 - 1));
    record.insert(QStringLiteral("frac2"), qint64(e - p2 - 1));
    if (!m_pic.location().gpsLat()) {
        const QString text = TimestampCodecs::stringFromUnterminatedStringData(data);
        m_pic.location().setLocationParts({LocationCodecs::doubleValueOfText(QStringView(text).mid(0, l)),
                                           LocationCodecs::doubleValueOfText(QStringView(text).mid(l, e - l))});
    }
}

double ItemIntake::fileLocationHAccuracy() const {
    if (m_pic.isMovie()) {
        const QVariantList locations = m_pic.record().picAttributeForKey(Key::kQtLocations).toList();
        if (locations.isEmpty()) {
            return 0.0;
        }
        const Bytes text = locations.first().toMap().value(kHAccuracyData).toByteArray();
        return LocationCodecs::doubleValueOfText(TimestampCodecs::stringFromUnterminatedStringData(text));
    }
    const QVariantMap location = m_pic.record().picAttributeForKey(Key::kGPSLocation).toMap();
    if (const auto error = entry(location, QStringLiteral("hPositioningError_Data"))) {
        return LocationCodecs::accuracyValueFromData(error->toByteArray(), location.value(kNeedsConv).toBool());
    }
    if (const auto xmp = entry(m_pic.record().picAttributeForKey(Key::kGPSLocationXmp).toMap(),
                               QStringLiteral("hPositioningError"))) {
        return xmp->toDouble();
    }
    return 0.0;
}

bool ItemIntake::hasImportAmbiguityForMainDate() const { return m_pic.zones().dstAmbiguityAtImportState().any(); }

platform::TimeZone ItemIntake::stampWritingZone() const {
    const MediaFolder* folder = m_pic.spSingleRealFolder();
    const platform::TimeZone target = folder ? folder->targetTimeZoneForPic(m_pic) : platform::TimeZone::system();
    if (m_pic.isMovie() || (folder && folder->hasAnyTimeZoneChangeForPic(m_pic))) {
        return target;
    }
    const std::optional<int> clock = TimestampCodecs::secondsFromOffsetData(cameraClockOffsetTime());
    return clock ? platform::TimeZone::forSecondsFromGMT(*clock) : target;
}
