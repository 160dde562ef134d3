// Re-check of a media item restored from an older working state (dates whose bytes were never recorded, missing
// offset times, a movie's missing metadata date), the queries of its XMP dates, and a location from XMP values.

#include "media/item/ItemRecheck.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "media/item/RecordedFields.h"

#include "media/MediaFolder.h"
#include "media/readers/LocationCodecs.h"
#include "media/readers/TimestampCodecs.h"
#include "media/readers/XmpDateRecords.h"
#include "platform/FfmpegHandles.h"
#include "platform/FileNames.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>

namespace {

using Key = MySinglePic::AttributeKey;
using FileState = MySinglePic::FileState;
using platform::Bytes;
using platform::OptionalDate;
using platform::TimeZone;

// The re-check cases.
constexpr int64_t kCaseUnrecordedDates = 1;
constexpr int64_t kCaseOffsetTimes = 2;
constexpr int64_t kCaseMovieMetadataDate = 3;

// The QuickTime metadata key of the creation date. FFmpeg's QuickTime demuxer lists metadata items under their
// keys; its "creation_time" is the movie header's time, which nearly every movie has, so it does not count.
constexpr const char* kQuickTimeCreationDateKey = "com.apple.quicktime.creationdate";

const QString kXmpType = QStringLiteral("type");

bool isRecorded(const MySinglePic& pic, const QString& key) { return pic.record().picAttributeForKey(key).isValid(); }

// The value of a reader record's key, when the record has it.
std::optional<QVariant> entry(const QVariantMap& map, const QString& key) {
    const auto it = map.constFind(key);
    return it == map.cend() ? std::nullopt : std::optional<QVariant>(*it);
}

QVariantMap xmpRecordsOf(const MySinglePic& pic) { return pic.record().picAttributeForKey(Key::kXmpDateInfos).toMap(); }

XmpDateType xmpTypeOf(const std::optional<QVariantMap>& record) {
    return record ? xmpDateType::fromNumber(record->value(kXmpType).toLongLong()) : XmpDateType::None;
}

// The movie file holds a creation date under the QuickTime metadata key, in any key space.
bool hasQuickTimeCreationDate(const QString& path) {
    // The file protocol alone: a path is never taken for a network address or another protocol's name.
    const QByteArray url = "file:" + platform::encodeFileName(path);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* opened = nullptr;
    // Types 16 to 20 are QuickTime or ISO-BMFF movies: the QuickTime demuxer is named rather than probed for.
    const int status = avformat_open_input(&opened, url.constData(), av_find_input_format("mov"), &options);
    av_dict_free(&options);
    if (status < 0) {
        return false;   // the demuxer freed the context itself
    }
    const platform::FormatContextPtr context(opened);
    return av_dict_get(context->metadata, kQuickTimeCreationDateKey, nullptr, AV_DICT_MATCH_CASE) != nullptr;
}

}   // namespace

// --- Re-check cases --------------------------------------------------------------------------------------------

bool ItemRecheck::shouldRecheck(int64_t recheckCase) const {
    switch (recheckCase) {
    case kCaseUnrecordedDates:
        return shouldRecheckCaseOne();
    case kCaseOffsetTimes:
        return shouldRecheckCaseTwo();
    default:
        return shouldRecheckCaseThree();
    }
}

bool ItemRecheck::applyData(const QVariantMap& data, int64_t recheckCase) {
    switch (recheckCase) {
    case kCaseUnrecordedDates:
        return applyDataForCaseOne(data);
    case kCaseOffsetTimes:
        return applyDataForCaseTwo(data);
    default:
        return applyDataForCaseThree(data);
    }
}

bool ItemRecheck::shouldRecheckCaseOne() const {
    if (m_pic.isMovie() || m_pic.tiffHeaderStartOffset() == MySinglePic::kNoTiffHeader) {
        return false;
    }
    const QVariantMap exif = m_pic.exifDict();
    if ((!isRecorded(m_pic, Key::kExifDateTimeOriginalData) && exif.contains(QStringLiteral("DateTimeOriginal"))) ||
        (!isRecorded(m_pic, Key::kExifDateTimeDigitizedData) && exif.contains(QStringLiteral("DateTimeDigitized")))) {
        return true;
    }
    return !isRecorded(m_pic, Key::kTIFFDateTimeData) && m_pic.tiffDict().contains(QStringLiteral("DateTime"));
}

bool ItemRecheck::applyDataForCaseOne(const QVariantMap& data) {
    const bool noOriginal = !isRecorded(m_pic, Key::kExifDateTimeOriginalData);
    const bool noDigitized = !isRecorded(m_pic, Key::kExifDateTimeDigitizedData);
    const bool noModify = !isRecorded(m_pic, Key::kTIFFDateTimeData);
    const auto xmp = entry(data, Key::kXmpDateInfos);
    const QVariantMap records = xmp ? xmp->toMap() : QVariantMap();
    // The dates would change the item's date source or its dates, which only a new import decides.
    const bool unrecorded = (data.contains(QStringLiteral("ExifDateTimeOriginal")) && noOriginal) ||
                            (data.contains(QStringLiteral("ExifDateTimeDigitized")) && noDigitized) ||
                            (data.contains(QStringLiteral("TIFFDateTime")) && noModify) ||
                            (xmp && XmpDateRecords::hasXmpCrea(records) && noOriginal) ||
                            (xmp && XmpDateRecords::hasXmpDigi(records) && noDigitized) ||
                            (xmp && XmpDateRecords::hasXmpMod(records) && noModify);
    if (unrecorded) {
        markForReimport(kCaseUnrecordedDates);
    }
    return false;
}

bool ItemRecheck::shouldRecheckCaseTwo() const {
    return !m_pic.isMovie() &&
           (isRecorded(m_pic, Key::kExifDateTimeOriginalData) || isRecorded(m_pic, Key::kExifDateTimeDigitizedData) ||
            isRecorded(m_pic, Key::kTIFFDateTimeData));
}

bool ItemRecheck::applyDataForCaseTwo(const QVariantMap& data) {
    // Which kinds take a late offset time at all, and which must keep their OLD date with it, by source type;
    // in the order of the recorded m_pic.dates (original, digitized, TIFF).
    const DateSource type = m_pic.spType();
    const std::array<std::pair<bool, bool>, 3> takenAndTested = {
        {{type == DateSource::ExifOriginal, true},
         {true, type != DateSource::ExifOriginal},
         {true, type != DateSource::ExifOriginal && type != DateSource::ExifDigitized}}};
    bool added = false;
    for (size_t i = 0; i < RecordedFields::exifDates().size(); ++i) {
        const RecordedFields::ExifDate& kind = RecordedFields::exifDates()[i];
        const auto [taken, tested] = takenAndTested[i];
        const auto record = entry(data, kind.offsetTimeReaderKey);
        if (!record || !taken) {
            continue;
        }
        const QVariantMap offsetRecord = record->toMap();
        const auto offsetData = entry(offsetRecord, QStringLiteral("offsetData"));
        const auto offsetOffset = entry(offsetRecord, QStringLiteral("offsetOffset"));
        if (!offsetData || !offsetOffset) {
            continue;
        }
        if (tested) {
            const Bytes stamp = m_pic.record().picAttributeForKey(kind.dateDataKey).toByteArray();
            const OptionalDate date = TimestampCodecs::dateFromExifData(stamp, offsetData->toByteArray());
            const OptionalDate old = (m_pic.dates().*kind.oldDate)();
            // An empty stamp dates nothing for the EXIF and TIFF source types, as when the item was read.
            const bool datesNothing = !date || (dateSource::isStillFieldDated(type) && date->isDistantPast());
            const bool agrees = datesNothing ? !old : old && *old == *date;
            if (!agrees) {
                markForReimport(kCaseOffsetTimes);
                return false;
            }
        }
        m_pic.record().setPicAttributes(
            {{kind.offsetTimeOffsetKey, *offsetOffset}, {kind.offsetTimeDataKey, *offsetData}});
        added = true;
    }
    verifyGPSDataIn(data);
    return added;
}

bool ItemRecheck::shouldRecheckCaseThree() const {
    return dateSource::isMovieHeader(m_pic.spType()) && !isRecorded(m_pic, Key::kQTMetaDateData) &&
           hasQuickTimeCreationDate(m_pic.spPath());
}

bool ItemRecheck::applyDataForCaseThree(const QVariantMap& data) {
    const RecordedFields::MovieStamp& meta = RecordedFields::movieStamp(ItemNewDates::NewDateField::kQtMetaDate);
    const auto metaData = entry(data, meta.readerDataKey);
    const auto metaOffset = entry(data, meta.readerOffsetKey);
    if (!metaData || !metaOffset || isRecorded(m_pic, meta.dataKey)) {
        return false;
    }
    const MediaFolder* folder = m_pic.spSingleRealFolder();
    if (folder && folder->isQuicktimeMDTADateEnabled()) {
        markForReimport(kCaseMovieMetadataDate);   // the metadata date would become the date source
        return false;
    }
    m_pic.record().setPicAttributes({{meta.offsetKey, *metaOffset}, {meta.dataKey, *metaData}});
    return true;
}

void ItemRecheck::markForReimport(int64_t recheckCase) {
    m_pic.setWouldBenefitFromReImport(recheckCase);
    if (m_pic.verification().fileUnchangedState() != FileState::Unchanged) {
        m_pic.verification().setLastCheckedAt(std::nullopt);
        m_pic.verification().setFileUnchangedState(m_pic.verification().updatedUnchangedFileState());
    } else {
        m_pic.verification().setFileUnchangedState(FileState::Outdated);
    }
}

void ItemRecheck::verifyGPSDataIn(const QVariantMap& data) {
    const auto dateStamp = entry(data, Key::kGPSDateStamp);
    if (!dateStamp || data.contains(Key::kGPSTimeStamp)) {
        return;
    }
    m_pic.record().setPicAttribute(*dateStamp, Key::kGPSDateStamp);
    m_pic.intake().updateGpsDateWithCreationDate(m_pic.dates().spDateTimeOriginal());
}

// --- XMP dates -------------------------------------------------------------------------------------------------

bool ItemRecheck::isDataSourceXmp() const {
    const DateSource type = m_pic.spType();
    if (m_pic.dates().isCreaXmp()) {
        return type == DateSource::ExifOriginal;
    }
    if (m_pic.dates().isDigiXmp()) {
        return type == DateSource::ExifDigitized;
    }
    return m_pic.dates().isModiXmp() && dateSource::isTiffDated(type);
}

std::optional<QVariantMap> ItemRecheck::sourceXmpDateInfos() const {
    const DateSource type = m_pic.spType();
    const QVariantMap records = xmpRecordsOf(m_pic);
    std::optional<QVariantMap> record;
    if (m_pic.dates().isCreaXmp() && type == DateSource::ExifOriginal) {
        record = XmpDateRecords::xmpCreaDictFrom(records);
    }
    if (m_pic.dates().isDigiXmp() && type == DateSource::ExifDigitized) {
        record = XmpDateRecords::xmpDigiDictFrom(records);
    }
    if (m_pic.dates().isModiXmp() && dateSource::isTiffDated(type)) {
        record = XmpDateRecords::xmpModDictFrom(records);
    }
    return record;
}

XmpDateType ItemRecheck::sourceXmpDateType() const { return xmpTypeOf(sourceXmpDateInfos()); }

bool ItemRecheck::isSourceDateXmpOfType(XmpDateType type) const {
    return isDataSourceXmp() && sourceXmpDateType() == type;
}

bool ItemRecheck::isDigiDateXmpOfType(XmpDateType type) const {
    return m_pic.dates().isDigiXmp() && xmpTypeOf(XmpDateRecords::xmpDigiDictFrom(xmpRecordsOf(m_pic))) == type;
}

bool ItemRecheck::isModDateXmpOfType(XmpDateType type) const {
    return m_pic.dates().isModiXmp() && xmpTypeOf(XmpDateRecords::xmpModDictFrom(xmpRecordsOf(m_pic))) == type;
}

bool ItemRecheck::isGpsDateXmpOfType(XmpDateType type) const {
    return m_pic.dates().isGpsXmp() && xmpTypeOf(XmpDateRecords::xmpGpsDictFrom(xmpRecordsOf(m_pic))) == type;
}

OptionalDate ItemRecheck::sourceXmpDateUsingTimeZone(const TimeZone& zone) const {
    const DateSource type = m_pic.spType();
    if (m_pic.dates().isCreaXmp() && type == DateSource::ExifOriginal) {
        return XmpDateRecords::xmpCreaDateFrom(xmpRecordsOf(m_pic), zone);
    }
    if (m_pic.dates().isDigiXmp() && type == DateSource::ExifDigitized) {
        return XmpDateRecords::xmpDigiDateFrom(xmpRecordsOf(m_pic), zone);
    }
    if (m_pic.dates().isModiXmp() && dateSource::isTiffDated(type)) {
        return XmpDateRecords::xmpModDateFrom(xmpRecordsOf(m_pic), zone);
    }
    return std::nullopt;
}

OptionalDate ItemRecheck::sourceXmpLocalDateUsingTimeZone(const TimeZone& zone) const {
    return XmpDateRecords::xmpLocalDateFromStampInfos(sourceXmpDateInfos(), zone);
}

OptionalDate ItemRecheck::xmpDigiDateUsingTimeZone(const TimeZone& zone) const {
    return m_pic.dates().isDigiXmp() ? XmpDateRecords::xmpDigiDateFrom(xmpRecordsOf(m_pic), zone) : std::nullopt;
}

OptionalDate ItemRecheck::xmpModDateUsingTimeZone(const TimeZone& zone) const {
    return m_pic.dates().isModiXmp() ? XmpDateRecords::xmpModDateFrom(xmpRecordsOf(m_pic), zone) : std::nullopt;
}

// --- XMP location ----------------------------------------------------------------------------------------------

void ItemRecheck::addRelevantSidecarInfos(QVariantMap values) {
    addRelevantInfos(std::move(values), XmpInfos::FromSidecar);
}

void ItemRecheck::addRelevantXmpInfos(QVariantMap values) { addRelevantInfos(std::move(values), XmpInfos::Embedded); }

void ItemRecheck::addRelevantInfos(QVariantMap values, XmpInfos kind) {
    values.remove(QStringLiteral("extensions"));
    const auto latText = entry(values, QStringLiteral("gpsLat"));
    const auto lonText = entry(values, QStringLiteral("gpsLon"));
    if (!latText || !lonText) {
        return;
    }
    const std::optional<double> lat =
        LocationCodecs::xmpCoordinateFrom(latText->toString(), values.value(QStringLiteral("gpsLatRef")).toString());
    const std::optional<double> lon =
        LocationCodecs::xmpCoordinateFrom(lonText->toString(), values.value(QStringLiteral("gpsLonRef")).toString());
    // A coordinate that does not read would stand as 0.0 beside the other one: a place on the equator or the
    // prime meridian that the file never named.
    if (!lat || !lon) {
        return;
    }
    if (!(*lat >= -90.0 && *lat <= 90.0 && *lon >= -180.0 && *lon <= 180.0) || (*lat == 0.0 && *lon == 0.0)) {
        return;
    }
    m_pic.location().setPosition(MySinglePic::Coordinate{*lat, *lon});
    if (kind == XmpInfos::FromSidecar) {
        m_pic.setRelevantSidecarInfos(values);
    } else {
        m_pic.record().setPicAttribute(values, kRelevantXmpInfosKey);
    }

    const auto error = entry(values, QStringLiteral("gpsPosError"));
    if (!error) {
        return;
    }
    const QString kAccuracy = QStringLiteral("hPositioningError");
    const QStringList parts = error->toString().split(u'/');
    if (parts.size() == 1) {
        m_pic.record().setPicAttribute(QVariantMap{{kAccuracy, parts.first()}}, Key::kGPSLocationXmp);
    } else if (parts.size() == 2) {
        // A rational with a zero denominator names no accuracy; the recorded one stays.
        const double denominator = LocationCodecs::doubleValueOfText(parts[1]);
        if (denominator != 0.0) {
            m_pic.record().setPicAttribute(
                QVariantMap{{kAccuracy, LocationCodecs::doubleValueOfText(parts[0]) / denominator}},
                Key::kGPSLocationXmp);
        }
    }
}
