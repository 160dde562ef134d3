// Time-zone update and daylight-saving checks of a media item: its local fields read again in a new source zone,
// the embedded-zone, group and GPS differences, and the ambiguity of local times at import and at export.

#include "media/item/ItemZones.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemRecheck.h"

#include "media/MediaFolder.h"
#include "media/readers/TimestampCodecs.h"
#include "media/readers/XmpDateRecords.h"

#include <cmath>
#include <cstdlib>

namespace {

using Key = MySinglePic::AttributeKey;
using SpecialCase = ItemZones::DstSpecialCase;
using platform::Bytes;
using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;

// The step of most daylight-saving transitions: an embedded-zone difference of this size is looked at closer.
constexpr double kDstHour = 3600.0;
// A local stamp written and read back at most this far from the date stands for the same instant.
constexpr double kRoundTripTolerance = 10.0;
// Group members this many seconds apart or more diverge.
constexpr double kGroupDeviation = 301.0;
// A GPS time this far or more from a local date is a minor difference; closer counts as the clocks' drift.
constexpr double kGpsDifference = 1800.0;
// An export can be ambiguous only within two hours of a transition on either side.
constexpr double kExportWindowHalf = 7200.0;
// Beyond this many seconds from 1970 an instant has no wall-clock time (the calendar counts seconds in 64 bits).
constexpr double kLargestWallClockSeconds = 9.0e18;

const QString kXmpType = QStringLiteral("type");
const QString kXmpSubtype = QStringLiteral("subtype");
const QString kXmpData = QStringLiteral("data");

// A date that stands for an instant: set, and not the marker of a present but empty stamp.
bool isUsable(OptionalDate date) { return date && !date->isDistantPast() && std::isfinite(date->secondsSince1970()); }

bool isRecorded(const MySinglePic& pic, const QString& key) { return pic.record().picAttributeForKey(key).isValid(); }

// The recorded bytes under the key; null when not recorded.
Bytes recordedBytes(const MySinglePic& pic, const QString& key) {
    const QVariant value = pic.record().picAttributeForKey(key);
    return value.isValid() ? value.toByteArray() : Bytes();
}

QVariantMap xmpRecordsOf(const MySinglePic& pic) { return pic.record().picAttributeForKey(Key::kXmpDateInfos).toMap(); }

TimeZone zoneOrSystem(const std::optional<TimeZone>& zone) { return zone ? *zone : TimeZone::system(); }

bool isQtCorrectionEnabled(const MySinglePic& pic) {
    const MediaFolder* folder = pic.spSingleRealFolder();
    return folder && folder->isQuicktimeMVHDTimezoneCorrectionEnabled();
}

void setMajorBit(MySinglePic& pic, MajorDateDifference bit, bool on) {
    pic.zones().setMajorDateDifferenceType(pic.zones().majorDateDifferenceType().with(bit, on));
}

bool hasMovieHeaderData(const MySinglePic& pic) {
    return isRecorded(pic, Key::kQTMvhdCreaDateData) || isRecorded(pic, Key::kQTMvhdModDateData);
}

bool hasMajorDifference(const MySinglePic& pic) {
    return majorDateDifference::warns(pic.zones().majorDateDifferenceType());
}

// The recorded stamp and offset-time keys of the EXIF or TIFF field of a date source (types 1 to 4).
struct ExifFieldKeys {
    const QString* date = nullptr;
    const QString* offset = nullptr;
};

std::optional<ExifFieldKeys> exifSourceKeys(DateSource type) {
    switch (type) {
    case DateSource::ExifOriginal:
        return ExifFieldKeys{&Key::kExifDateTimeOriginalData, &Key::kExifOffsetTimeOriginalData};
    case DateSource::ExifDigitized:
        return ExifFieldKeys{&Key::kExifDateTimeDigitizedData, &Key::kExifOffsetTimeDigitizedData};
    case DateSource::TiffModify:
    case DateSource::TiffPreferringFileDate:
        return ExifFieldKeys{&Key::kTIFFDateTimeData, &Key::kTIFFOffsetTimeData};
    default:
        return std::nullopt;
    }
}

// The date's local XMP stamp in the zone (19 characters, 16 with the no-seconds subtype); null when the date
// cannot be written.
QString localStamp(OptionalDate date, const TimeZone& zone, int subtype = 0) {
    const auto stamp = TimestampCodecs::xmpTimeStampFromDate(date, zone, true, subtype);
    return stamp ? *stamp : QString();
}

bool haveSameLocalStamp(OptionalDate a, OptionalDate b, const TimeZone& zone, int subtype) {
    const QString first = localStamp(a, zone, subtype);
    return !first.isNull() && first == localStamp(b, zone, subtype);
}

// The date is the later of two instants that share their wall-clock time in the zone (the time repeated when
// daylight-saving time ends): a local stamp is read as this instant, and its alternative lies one step before it. The
// zone's own repeated interval decides, so a half-hour step (Lord Howe Island) counts like the usual hour.
bool isLaterOfRepeatedTime(OptionalDate date, const TimeZone& zone) {
    if (!isUsable(date)) {
        return false;
    }
    const double interval = ItemZones::repeatedLocalTimeInterval(*date, zone);
    return interval > 0.0 && zone.localFromDate(date->addingTimeInterval(-interval)) == zone.localFromDate(*date);
}

// A difference that is the zone's daylight-saving step between the two instants: an hour, or the zone's own
// offset change between them where the clocks move by another amount.
bool isDstStep(double difference, Date a, Date b, const TimeZone& zone) {
    if (std::fabs(difference) == kDstHour) {
        return true;
    }
    const int step = zone.secondsFromGMT(a) - zone.secondsFromGMT(b);
    return difference != 0.0 && std::fabs(difference) == std::abs(step);
}

// withZone minus asLocal: a stamp read with its own zone and its local part read in the zone. A daylight-saving
// step is no disagreement when the two instants are the two occurrences of one repeated local time, nor when the
// stamp's local part does not come back written in the zone: both answer 0 and name their special case.
double embeddedZoneDifference(OptionalDate withZone, OptionalDate asLocal, const TimeZone& zone, int subtype,
                              bool stampComesBack, SpecialCase* specialCase) {
    if (!withZone || !asLocal) {
        return 0.0;
    }
    const double difference = withZone->timeIntervalSince(*asLocal);
    if (!isDstStep(difference, *withZone, *asLocal, zone)) {
        return difference;
    }
    if (haveSameLocalStamp(withZone, asLocal, zone, subtype)) {
        if (specialCase) {
            *specialCase = SpecialCase::RepeatedTime;
        }
        return 0.0;
    }
    if (stampComesBack) {
        return difference;
    }
    if (specialCase) {
        *specialCase = SpecialCase::NotReproduced;
    }
    return 0.0;
}

// NSString's capitalizedString: the first letter of each white-space separated word upper case, the rest lower.
QString capitalizedWords(const QString& text) {
    QString result = text;
    bool wordStart = true;
    for (QChar& c : result) {
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = c.isSpace();
    }
    return result;
}

// One EXIF or TIFF date kind of a still: its recorded keys, OLD date, XMP flag and the date source it stands for.
struct StillKind {
    DateKind bit;
    const QString& dateKey;
    const QString& offsetKey;
    OptionalDate (ItemDates::*old)() const;
    void (ItemDates::*setOld)(OptionalDate);
    bool (ItemDates::*isXmp)() const;
    std::optional<QVariantMap> (*xmpRecord)(const QVariantMap&);
    DateSource sourceType;
};

const StillKind& stillKind(size_t i) {
    static const StillKind kKinds[] = {
        // bit  recorded stamp, offset time  OLD date and setter  XMP flag  its record  source type
        {DateKind::Original, Key::kExifDateTimeOriginalData, Key::kExifOffsetTimeOriginalData,
         &ItemDates::exifDateTimeOriginalOLD, &ItemDates::setExifDateTimeOriginalOLD, &ItemDates::isCreaXmp,
         &XmpDateRecords::xmpCreaDictFrom, DateSource::ExifOriginal},
        {DateKind::Digitized, Key::kExifDateTimeDigitizedData, Key::kExifOffsetTimeDigitizedData,
         &ItemDates::exifDateTimeDigitizedOLD, &ItemDates::setExifDateTimeDigitizedOLD, &ItemDates::isDigiXmp,
         &XmpDateRecords::xmpDigiDictFrom, DateSource::ExifDigitized},
        {DateKind::Modify, Key::kTIFFDateTimeData, Key::kTIFFOffsetTimeData, &ItemDates::tiffDateTimeOLD,
         &ItemDates::setTiffDateTimeOLD, &ItemDates::isModiXmp, &XmpDateRecords::xmpModDictFrom,
         DateSource::TiffModify},
    };
    return kKinds[i];
}
constexpr size_t kStillKindCount = 3;

}   // namespace

// --- Time-zone update ------------------------------------------------------------------------------------------

bool ItemZones::updateAllDatesAfterUpdatingTimezone() {
    return updateAllDatesAfterUpdatingTimezoneUsingTimeZone(m_pic.sourceTimeZone(), nullptr);
}

bool ItemZones::updateAllDatesAfterUpdatingTimezoneUsingTimeZone(const TimeZone& zone, const ZoneProvider* provider) {
    bool changed = false;
    const DateSource type = m_pic.spType();
    if (dateSource::isStillTagDated(type)) {
        const QVariantMap records = xmpRecordsOf(m_pic);
        for (size_t i = 0; i < kStillKindCount; ++i) {
            const StillKind& kind = stillKind(i);
            if ((m_pic.dates().*kind.isXmp)()) {
                const OptionalDate date = XmpDateRecords::xmpDateFromStampInfos(kind.xmpRecord(records), zone);
                (m_pic.dates().*kind.setOld)(date);
                if (type == kind.sourceType) {
                    m_pic.dates().setSpDateTimeOriginal(date);
                }
            }
        }
        for (size_t i = 0; i < kStillKindCount; ++i) {
            const StillKind& kind = stillKind(i);
            const OptionalDate old = (m_pic.dates().*kind.old)();
            if (!isRecorded(m_pic, kind.dateKey) || !old || old->isDistantPast()) {
                continue;
            }
            // A stamp with an offset m_pic.time (its own or the camera clock's) names its instant; only a local stamp
            // moves with the zone.
            const RecordedStamp stamp = m_pic.record().recordedStamp(kind.dateKey, kind.offsetKey);
            const OptionalDate date = stamp.offsetTime.isNull()
                                          ? TimestampCodecs::dateFromExifData(stamp.date, zone)
                                          : TimestampCodecs::dateFromExifData(stamp.date, stamp.offsetTime);
            (m_pic.dates().*kind.setOld)(date);
            if (type == kind.sourceType) {
                m_pic.dates().setSpDateTimeOriginal(date);
            }
        }
        if (type == DateSource::TiffPreferringFileDate &&
            !m_pic.intake().isSourceMetaModAndYoungerThanFileCrea(m_pic.dates().tiffDateTimeOLD())) {
            m_pic.setSpType(DateSource::TiffModify);
            m_pic.dates().setSpDateTimeOriginal(m_pic.dates().tiffDateTimeOLD());
        } else if (type == DateSource::TiffModify &&
                   m_pic.intake().isSourceMetaModAndYoungerThanFileCrea(m_pic.dates().tiffDateTimeOLD())) {
            m_pic.setSpType(DateSource::TiffPreferringFileDate);
            m_pic.dates().setSpDateTimeOriginal(m_pic.dates().fileCreationDateOLD());
        }
        changed = true;
    } else if (dateSource::isMovieHeaderDated(type)) {
        const bool correction = isQtCorrectionEnabled(m_pic);
        if (isRecorded(m_pic, Key::kQTMvhdCreaDateData)) {
            const OptionalDate created = TimestampCodecs::finalDateFromMVHDData(
                recordedBytes(m_pic, Key::kQTMvhdCreaDateData), correction, zone);
            m_pic.dates().setExifDateTimeOriginalOLD(created);
            m_pic.dates().setSpDateTimeOriginal(created);
        }
        if (isRecorded(m_pic, Key::kQTMvhdModDateData)) {
            const OptionalDate modified =
                TimestampCodecs::finalDateFromMVHDData(recordedBytes(m_pic, Key::kQTMvhdModDateData), correction, zone);
            m_pic.dates().setTiffDateTimeOLD(modified);
            if (type == DateSource::MovieHeaderModification) {
                m_pic.dates().setSpDateTimeOriginal(modified);
            }
            if (type == DateSource::MoviePreferringFileDate &&
                !m_pic.intake().isSourceMetaModAndYoungerThanFileCrea(modified)) {
                m_pic.setSpType(DateSource::MovieHeaderModification);
                m_pic.dates().setSpDateTimeOriginal(modified);
            } else if (type == DateSource::MovieHeaderModification &&
                       m_pic.intake().isSourceMetaModAndYoungerThanFileCrea(modified)) {
                m_pic.setSpType(DateSource::MoviePreferringFileDate);
                m_pic.dates().setSpDateTimeOriginal(m_pic.dates().fileCreationDateOLD());
            }
        }
        changed = true;
    } else if (type == DateSource::AviDate) {
        // An item without its recorded stamp keeps its date: there is nothing to read again.
        if (const QVariant stamp = m_pic.record().picAttributeForKey(Key::kRiffCreaDateString); stamp.isValid()) {
            const OptionalDate created = TimestampCodecs::dateFromRIFFTimeStamp(stamp.toString(), zone);
            m_pic.dates().setExifDateTimeOriginalOLD(created);
            m_pic.dates().setSpDateTimeOriginal(created);
        }
        changed = true;
    }

    if (MySinglePic* dependent = m_pic.bundleDependentImage()) {
        changed = dependent->zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(zone) || changed;
    }
    if (m_pic.dates().spGpsUTCDate()) {
        m_pic.intake().updateGpsDateWithCreationDate(m_pic.dates().spDateTimeOriginal());
    }
    if (!m_pic.bundleMasterImage()) {
        if (const MediaFolder* folder = m_pic.spSingleRealFolder()) {
            folder->validateTZCUnsavedForPic(m_pic, provider);
        }
    }

    // With the reason at 0 the import ambiguity is computed anew; a chosen alternative applies again only while
    // the date source stays ambiguous in the new zone.
    const int64_t reason = usesAltTimeAtAmbiguityReason();
    setUsesAltTimeAtAmbiguityReason(0);
    const bool validated = validateDateDifferencesUsingTimeZone(zone);
    setUsesAltTimeAtAmbiguityReason(reason);
    if (reason != 0 && isDateSourceAmbiguousAtImport()) {
        m_pic.dates().reapplyAmbiguityCorrection(zone);
        (void)validateDateDifferencesUsingTimeZone(zone);
    }
    return changed || validated;
}

// --- Date differences ------------------------------------------------------------------------------------------

bool ItemZones::validateDateDifferences() { return validateDateDifferencesUsingTimeZone(m_pic.sourceTimeZone()); }

bool ItemZones::validateDateDifferencesUsingTimeZone(const TimeZone& zone) {
    const bool hadMajor = hasMajorDifference(m_pic);
    const bool hadMinor = hasMinorDateDifference();

    setMajorBit(m_pic, MajorDateDifference::EmbeddedZoneDisagrees,
                checkMDTADateWithTimeZone(zone) != 0.0 || checkEXOFTimeWithTimeZone(zone) != 0.0);
    const bool groupApart = validateGroupDeviations();   // maintains the divergence bit itself
    setMajorBit(m_pic, MajorDateDifference::GroupMembersApart, groupApart);
    setHasMinorDateDifference(differenceFromGPSDateToDate(m_pic.dates().spDateTimeOriginal()) != 0.0 &&
                              isDataSourceLocal());
    checkImportDivergencyAndAmbiguityUsingZone(zone);
    m_pic.dates().setDSTAmbiguityAtExportForDateSourceTo(
        hasDSTAmbiguityAtExportDatesourceUsingTARGETZone(std::nullopt, zone));

    return hadMajor != hasMajorDifference(m_pic) || hadMinor != hasMinorDateDifference();
}

bool ItemZones::validateGroupDeviations() {
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    if (!dependent) {
        return false;
    }
    if (!dependent->isMovie()) {
        MediaFolder* folder = m_pic.spSingleRealFolder();
        if (folder && rawJpgHarmonizing::isOn(folder->rawJpgHarmonizing())) {
            setMajorBit(m_pic, MajorDateDifference::GroupDivergence, true);
            if (m_pic.dates().isGroupHarmonized()) {
                return false;
            }
        }
    }
    const OptionalDate own = m_pic.dates().spDateTimeOriginal();
    const OptionalDate partner = dependent->dates().spDateTimeOriginal();
    if (own && partner && std::fabs(std::trunc(own->timeIntervalSince(*partner))) >= kGroupDeviation) {
        setMajorBit(m_pic, MajorDateDifference::GroupDivergence, true);
        return isDataSourceLocal() != dependent->zones().isDataSourceLocal();
    }
    setMajorBit(m_pic, MajorDateDifference::GroupDivergence, false);
    return false;
}

bool ItemZones::isDataSourceLocal() const {
    const DateSource type = m_pic.spType();
    if (m_pic.isMovie()) {
        return (dateSource::isMovieHeader(type) && type != DateSource::MoviePreferringFileDate) &&
               isQtCorrectionEnabled(m_pic);
    }
    if (type == DateSource::TiffPreferringFileDate) {
        return false;   // the file creation date names its instant
    }
    if (m_pic.dates().exifDateTimeOriginalOLD()) {
        return m_pic.dates().isCreaXmp()
                   ? m_pic.recheck().isSourceDateXmpLocal()
                   : m_pic.intake().offsetTimeDataForStamp(Key::kExifOffsetTimeOriginalData).isNull();
    }
    if (m_pic.dates().exifDateTimeDigitizedOLD()) {
        return m_pic.dates().isDigiXmp()
                   ? m_pic.recheck().isDigiDateXmpLocal()
                   : m_pic.intake().offsetTimeDataForStamp(Key::kExifOffsetTimeDigitizedData).isNull();
    }
    if (m_pic.dates().tiffDateTimeOLD()) {
        return m_pic.dates().isModiXmp() ? m_pic.recheck().isModDateXmpLocal()
                                         : m_pic.intake().offsetTimeDataForStamp(Key::kTIFFOffsetTimeData).isNull();
    }
    return false;
}

bool ItemZones::isAffectedByQtTimezoneCorrection() const {
    return dateSource::isMovieHeader(m_pic.spType()) && isQtCorrectionEnabled(m_pic);
}

double ItemZones::differenceFromGPSDate(OptionalDate gpsDate, OptionalDate date) const {
    if (!gpsDate || !date || !isDataSourceLocal()) {
        return 0.0;
    }
    const double difference = gpsDate->timeIntervalSince(*date);
    return std::fabs(difference) >= kGpsDifference ? difference : 0.0;
}

double ItemZones::differenceFromGPSDateToDate(OptionalDate date) const {
    const OptionalDate gps = m_pic.dates().spGpsUTCDate();
    return gps ? differenceFromGPSDate(gps, date) : 0.0;
}

// --- Divergence and ambiguity at import --------------------------------------------------------------------------

void ItemZones::checkImportDivergencyAndAmbiguityUsingZone(const std::optional<TimeZone>& zone) {
    const DstCheck check = checkDSTDivergence(zone);
    setDstDivergenceState(check.divergence);
    // While the alternative time is used, the state it was chosen under stays.
    if (usesAltTimeAtAmbiguityReason() == 0) {
        setDstAmbiguityAtImportState(check.ambiguity);
    }
}

ItemZones::DstCheck ItemZones::checkDSTDivergence(const std::optional<TimeZone>& zone) const {
    return checkDSTDivergence(zone, m_pic.dates().exifDateTimeOriginalOLD(), m_pic.dates().exifDateTimeDigitizedOLD(),
                              m_pic.dates().tiffDateTimeOLD());
}

ItemZones::DstCheck ItemZones::checkDSTDivergence(const std::optional<TimeZone>& zoneOrNone, OptionalDate creaDate,
                                                  OptionalDate digiDate, OptionalDate modeDate) const {
    const TimeZone zone = zoneOrSystem(zoneOrNone);
    const DateSource type = m_pic.spType();
    DstCheck result;

    if (dateSource::isStillTagDated(type)) {
        const QVariantMap records = xmpRecordsOf(m_pic);
        const OptionalDate dates[kStillKindCount] = {creaDate, digiDate, modeDate};
        bool checked[kStillKindCount] = {};
        for (size_t i = 0; i < kStillKindCount; ++i) {
            const StillKind& kind = stillKind(i);
            const OptionalDate date = dates[i];
            if (!isUsable(date)) {
                continue;   // a missing date is never divergent or ambiguous
            }
            bool divergent = false;
            if ((m_pic.dates().*kind.isXmp)()) {
                const std::optional<QVariantMap> record = kind.xmpRecord(records);
                const QString stored = xmpStampIfLocalFrom(record);
                if (stored.isNull()) {
                    continue;   // a UTC or zoned XMP stamp names its instant
                }
                divergent = stored != localStamp(date, zone, record->value(kXmpSubtype).toInt());
            } else {
                if (!m_pic.intake().offsetTimeDataForStamp(kind.offsetKey).isNull()) {
                    continue;   // a stamp with an offset time, its own or the clock's, names its instant
                }
                const Bytes stored = recordedBytes(m_pic, kind.dateKey);
                const auto written = TimestampCodecs::exifDataFromDate(date, zone);
                divergent = !stored.isNull() && !(written && *written == stored);
            }
            checked[i] = true;
            // An equal date copies the bits of the kind before it: the same stamp, checked once.
            if (i > 0 && checked[i - 1] && date == dates[i - 1]) {
                const DateKind before = stillKind(i - 1).bit;
                if (result.divergence.has(before)) {
                    result.divergence |= kind.bit;
                }
                if (result.ambiguity.has(before)) {
                    result.ambiguity |= kind.bit;
                }
                continue;
            }
            if (divergent) {
                result.divergence |= kind.bit;
            }
            if (isLaterOfRepeatedTime(date, zone)) {
                result.ambiguity |= kind.bit;
            }
        }
        return result;
    }

    const bool hasMovieHeader = hasMovieHeaderData(m_pic);
    if (hasMovieHeader && !m_pic.isNullerFile()) {
        if (!isQtCorrectionEnabled(m_pic) || type == DateSource::MovieMetadata) {
            return result;   // header times in UTC name their instants
        }
        const auto diverges = [&](OptionalDate date, const QString& key) {
            const Bytes stored = recordedBytes(m_pic, key);
            const auto written = TimestampCodecs::mvhdDataFromDate(date, true, zone);
            return !stored.isNull() && !(written && *written == stored);
        };
        if (isUsable(creaDate)) {
            if (diverges(creaDate, Key::kQTMvhdCreaDateData)) {
                result.divergence |= DateKind::Original;
            }
            if (isLaterOfRepeatedTime(creaDate, zone)) {
                result.ambiguity |= DateKind::Original;
            }
        }
        if (!isUsable(modeDate)) {
            return result;
        }
        if (modeDate == creaDate) {
            if (result.divergence.any()) {
                result.divergence |= DateKind::Modify;
            }
            if (result.ambiguity.any()) {
                result.ambiguity |= DateKind::Modify;
            }
            return result;
        }
        if (diverges(modeDate, Key::kQTMvhdModDateData)) {
            result.divergence |= DateKind::Modify;
        }
        if (isLaterOfRepeatedTime(modeDate, zone)) {
            result.ambiguity |= DateKind::Modify;
        }
        return result;
    }

    if (type == DateSource::AviDate && isUsable(creaDate)) {
        const QVariant stored = m_pic.record().picAttributeForKey(Key::kRiffCreaDateString);
        const auto written = TimestampCodecs::riffTimeStampFromDate(creaDate, zone);
        if (stored.isValid() && !(written && *written == capitalizedWords(stored.toString()))) {
            result.divergence |= DateKind::Original;
        }
        if (isLaterOfRepeatedTime(creaDate, zone)) {
            result.ambiguity |= DateKind::Original;
        }
    }
    return result;
}

bool ItemZones::isDateSourceAmbiguousAtImport() const {
    const DateKinds state = dstAmbiguityAtImportState();
    if (state.none()) {
        return false;
    }
    if (m_pic.dates().exifDateTimeOriginalOLD()) {
        return state.has(DateKind::Original);
    }
    if (m_pic.dates().exifDateTimeDigitizedOLD()) {
        return state.has(DateKind::Digitized);
    }
    if (m_pic.dates().tiffDateTimeOLD()) {
        return state.has(DateKind::Modify);
    }
    return false;
}

bool ItemZones::hasImportAmbiguityForDate(OptionalDate date, const std::optional<TimeZone>& zone) const {
    if (!date) {
        return false;
    }
    const DateSource type = m_pic.spType();
    const bool hasMovieHeader = hasMovieHeaderData(m_pic);
    const bool holdsLocalTime =
        dateSource::isStillTagDated(type) || type == DateSource::AviDate ||
        (hasMovieHeader && isQtCorrectionEnabled(m_pic) && !dateSource::hasMdtaDate(type) && !m_pic.isNullerFile());
    return holdsLocalTime && isLaterOfRepeatedTime(date, zoneOrSystem(zone));
}

void ItemZones::validateMovieDatesOnImport() {
    const TimeZone zone = m_pic.sourceTimeZone();
    if (checkMDTADateWithTimeZone(zone) != 0.0) {
        setMajorBit(m_pic, MajorDateDifference::EmbeddedZoneDisagrees, true);
    }
    checkImportDivergencyAndAmbiguityUsingZone(zone);
}

// --- Embedded zones --------------------------------------------------------------------------------------------

double ItemZones::checkMDTADateWithTimeZone(const TimeZone& zone, SpecialCase* specialCase) const {
    if (specialCase) {
        *specialCase = SpecialCase::None;
    }
    const QString stamp = m_pic.qTMetaDateString();
    // The 20-byte form ends in "Z": a UTC stamp has no local part to disagree with.
    if (stamp.isNull() || m_pic.qTMetaDateData().size() == 20) {
        return 0.0;
    }
    const OptionalDate withZone = TimestampCodecs::dateFromMDTATimeStamp(stamp, zone);
    const OptionalDate asLocal = TimestampCodecs::dateIgnoringFromMDTATimeStamp(stamp, zone);
    const QString written = localStamp(asLocal, zone);
    return embeddedZoneDifference(withZone, asLocal, zone, 0, !written.isNull() && stamp.left(19) == written,
                                  specialCase);
}

double ItemZones::checkEXOFTimeWithTimeZone(const TimeZone& zone, SpecialCase* specialCase) const {
    if (specialCase) {
        *specialCase = SpecialCase::None;
    }
    if (m_pic.recheck().isDataSourceXmp()) {
        return xmpDateType::hasZone(m_pic.recheck().sourceXmpDateType()) ? checkXmpTZTimeWithTimeZone(zone, specialCase)
                                                                         : 0.0;
    }
    const std::optional<ExifFieldKeys> keys = exifSourceKeys(m_pic.spType());
    if (!keys) {
        return 0.0;
    }
    const RecordedStamp stamp = m_pic.record().recordedStamp(*keys->date, *keys->offset);
    if (stamp.offsetTime.isNull() || stamp.date.isNull()) {
        return 0.0;
    }
    const Bytes& data = stamp.date;
    const OptionalDate withZone = TimestampCodecs::dateFromExifData(data, stamp.offsetTime);
    const OptionalDate asLocal = TimestampCodecs::dateFromExifData(data, zone);
    const auto written = TimestampCodecs::exifDataFromDate(asLocal, zone);
    return embeddedZoneDifference(withZone, asLocal, zone, 0, written && *written == data, specialCase);
}

double ItemZones::checkXmpTZTimeWithTimeZone(const TimeZone& zone, SpecialCase* specialCase) const {
    if (specialCase) {
        *specialCase = SpecialCase::None;
    }
    const std::optional<QVariantMap> record = m_pic.recheck().sourceXmpDateInfos();
    if (!record) {
        return 0.0;
    }
    const int subtype = record->value(kXmpSubtype).toInt();
    const OptionalDate withZone = XmpDateRecords::xmpDateFromStampInfos(record, zone);
    const OptionalDate asLocal = XmpDateRecords::xmpLocalDateFromStampInfos(record, zone);
    const QString written = localStamp(asLocal, zone, subtype);
    const bool comesBack = !written.isNull() && XmpDateRecords::xmpLocalStampFromStampInfos(record) == written;
    return embeddedZoneDifference(withZone, asLocal, zone, subtype, comesBack, specialCase);
}

QString ItemZones::xmpStampIfLocalFrom(const std::optional<QVariantMap>& record) {
    if (!record || !xmpDateType::isLocal(xmpDateType::fromNumber(record->value(kXmpType).toLongLong()))) {
        return {};
    }
    const bool noSeconds = (record->value(kXmpSubtype).toLongLong() & TimestampCodecs::kXmpSubtypeNoSeconds) != 0;
    return QString::fromLatin1(record->value(kXmpData).toByteArray().left(noSeconds ? 16 : 19));
}

QString ItemZones::xmpCreaStampIfLocal() const {
    return xmpStampIfLocalFrom(XmpDateRecords::xmpCreaDictFrom(xmpRecordsOf(m_pic)));
}

QString ItemZones::xmpDigiStampIfLocal() const {
    return xmpStampIfLocalFrom(XmpDateRecords::xmpDigiDictFrom(xmpRecordsOf(m_pic)));
}

QString ItemZones::xmpModStampIfLocal() const {
    return xmpStampIfLocalFrom(XmpDateRecords::xmpModDictFrom(xmpRecordsOf(m_pic)));
}

namespace {

QString stampIfLocalWithSubtype(const std::optional<QVariantMap>& record, int64_t& subtype) {
    if (record) {
        subtype = record->value(kXmpSubtype).toLongLong();
    }
    return ItemZones::xmpStampIfLocalFrom(record);
}

}   // namespace

QString ItemZones::xmpCreaStampIfLocalSubtype(int64_t& subtype) const {
    return stampIfLocalWithSubtype(XmpDateRecords::xmpCreaDictFrom(xmpRecordsOf(m_pic)), subtype);
}

QString ItemZones::xmpDigiStampIfLocalSubtype(int64_t& subtype) const {
    return stampIfLocalWithSubtype(XmpDateRecords::xmpDigiDictFrom(xmpRecordsOf(m_pic)), subtype);
}

QString ItemZones::xmpModStampIfLocalSubtype(int64_t& subtype) const {
    return stampIfLocalWithSubtype(XmpDateRecords::xmpModDictFrom(xmpRecordsOf(m_pic)), subtype);
}

// --- Ambiguity at export ---------------------------------------------------------------------------------------

bool ItemZones::hasDSTAmbiguityAtExportDatesourceUsingTARGETZone(const std::optional<TimeZone>& targetZone,
                                                                 const std::optional<TimeZone>& knownSourceZone) const {
    const MediaFolder* folder = m_pic.spSingleRealFolder();
    const double folderShift = folder ? folder->sfDateModificationsTimeInterval() : 0.0;
    if (folderShift == 0.0 && m_pic.dates().singlePicModification() == 0.0 && !m_pic.isNullerFile()) {
        return false;   // nothing will be written
    }
    TimeZone zone = TimeZone::system();
    if (targetZone) {
        zone = *targetZone;
    } else if (folder) {
        zone = folder->targetTimeZoneForPic(m_pic, knownSourceZone);
    }
    return hasDSTAmbiguityForDate(m_pic.dates().spDateTimeModified(), 0, zone);
}

double ItemZones::repeatedLocalTimeInterval(Date date, const TimeZone& zone) {
    // Wall-clock fields exist only for instants whose seconds fit 64 bits (a damaged archive may hold any number).
    if (!(std::fabs(date.secondsSince1970()) < kLargestWallClockSeconds)) {
        return 0.0;
    }
    const auto [earlier, later] = zone.datesFromLocal(zone.localFromDate(date));
    return later.timeIntervalSince(earlier);
}

bool ItemZones::isDSTAmbiguityAtExportPossibleForDate(Date date, const TimeZone& zone) {
    const Date from = date.addingTimeInterval(-kExportWindowHalf);
    const std::optional<Date> transition = zone.nextDaylightSavingTimeTransition(from);
    return transition && transition->timeIntervalSince(from) < 2 * kExportWindowHalf;
}

bool ItemZones::hasDSTAmbiguityForDate(OptionalDate date, int64_t kind, const TimeZone& zone, bool preFilter) const {
    if (!isUsable(date)) {
        return false;
    }
    const auto nearTransition = [&] { return !preFilter || isDSTAmbiguityAtExportPossibleForDate(*date, zone); };
    const DateSource type = m_pic.spType();
    OptionalDate readBack;
    if (dateSource::hasStillDateTags(type)) {
        if (!nearTransition()) {
            return false;
        }
        DateKind field = DateKind::Modify;
        if (kind == 1 || (kind == 0 && dateSource::namesOriginalTag(type))) {
            field = DateKind::Original;
        } else if (kind == 2 || (kind == 0 && dateSource::namesDigitizedTag(type))) {
            field = DateKind::Digitized;
        }
        // A zoned or UTC stamp is written with its zone and always reads back as the same instant.
        bool writesLocalTime = false;
        if (field == DateKind::Original) {
            writesLocalTime = m_pic.dates().isCreaXmp()
                                  ? m_pic.recheck().isSourceDateXmpLocal()
                                  : m_pic.intake().offsetTimeDataForStamp(Key::kExifOffsetTimeOriginalData).isNull();
        } else if (field == DateKind::Digitized) {
            writesLocalTime = m_pic.dates().isDigiXmp()
                                  ? m_pic.recheck().isDigiDateXmpLocal()
                                  : m_pic.intake().offsetTimeDataForStamp(Key::kExifOffsetTimeDigitizedData).isNull();
        } else {
            writesLocalTime = m_pic.dates().isModiXmp()
                                  ? m_pic.recheck().isModDateXmpLocal()
                                  : m_pic.intake().offsetTimeDataForStamp(Key::kTIFFOffsetTimeData).isNull();
        }
        if (!writesLocalTime) {
            return false;
        }
        const auto written = TimestampCodecs::exifDataFromDate(date, zone);
        readBack = written ? TimestampCodecs::dateFromExifData(*written, zone) : std::nullopt;
    } else if (type == DateSource::AviDate) {
        if (!nearTransition()) {
            return false;
        }
        const auto written = TimestampCodecs::riffTimeStampFromDate(date, zone);
        readBack = written ? TimestampCodecs::dateFromRIFFTimeStamp(*written, zone) : std::nullopt;
    } else if (dateSource::isMovieHeader(type)) {
        if (!isQtCorrectionEnabled(m_pic) || !nearTransition()) {
            return false;
        }
        const auto written = TimestampCodecs::mvhdDataFromDate(date, true, zone);
        readBack = written ? TimestampCodecs::correctedDateFromMVHDData(*written, zone) : std::nullopt;
    } else {
        return false;
    }
    return readBack && std::fabs(readBack->timeIntervalSince(*date)) > kRoundTripTolerance;
}
