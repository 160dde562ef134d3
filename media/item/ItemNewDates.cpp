// The NEW values of an item's five field dates under the date-change options, the bookkeeping of EXIF date-time
// tags still to be added, and the pre-save check of the calculated values.

#include "media/item/ItemNewDates.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemZones.h"

#include "media/AppHub.h"
#include "media/SaveContext.h"
#include "media/MediaFolder.h"
#include "media/item/RecordedFields.h"
#include "media/writing/SaveOptions.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;
using EncodeError = TimestampCodecs::EncodeError;
using Key = MySinglePic::AttributeKey;
using Field = ItemNewDates::NewDateField;
using ErrorKey = ItemNewDates::PreSaveErrorKey;

// A movie's header date this close after the 1904 epoch may fall before it once converted to local time.
constexpr double kPre1904Window = 3624.0;

OptionalDate shifted(OptionalDate date, double seconds) {
    return date ? OptionalDate(date->addingTimeInterval(seconds)) : date;
}

// The later of two dates; the one that is set when the other is not.
OptionalDate laterOf(OptionalDate a, OptionalDate b) {
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    return std::max(*a, *b);
}

// Seconds between two dates; none when either is missing.
std::optional<double> distance(OptionalDate a, OptionalDate b) {
    return a && b ? std::optional<double>(std::fabs(a->timeIntervalSince(*b))) : std::nullopt;
}

// An OLD value that is not there: never read, or the distant past of a tag still to be added.
bool isMissing(OptionalDate date) { return !date || date->isDistantPast(); }

bool before1970(OptionalDate date) { return date && date->secondsSince1970() < 0.0; }

uint64_t offsetOf(const QVariant& value) { return value.toULongLong(); }

// What one calculation works with. N is the new main date, M the old one, R the reference modification date.
struct Calculation {
    SaveOptions options;
    double threshold = 0.0;
    Date saveTime;
    OptionalDate newMain;
    OptionalDate oldMain;
    OptionalDate referenceModification;

    // At most the threshold apart; a missing date matches nothing.
    [[nodiscard]] bool matched(OptionalDate a, OptionalDate b) const {
        const std::optional<double> apart = distance(a, b);
        return apart && *apart <= threshold;
    }
    // A date after the save time stays; any other becomes the save time.
    [[nodiscard]] OptionalDate saveTimeRule(OptionalDate date) const {
        return date && *date > saveTime ? date : OptionalDate(saveTime);
    }
    [[nodiscard]] double mainShift() const { return newMain && oldMain ? newMain->timeIntervalSince(*oldMain) : 0.0; }
    // The old value moved as the main date moved, never before the bound.
    [[nodiscard]] OptionalDate shiftRule(OptionalDate old, OptionalDate bound) const {
        return laterOf(shifted(old, mainShift()), bound);
    }
};

Calculation calculationFor(const MySinglePic& pic, const SaveOptions* frozen) {
    const platform::UserDefaults& defaults = SaveContext::current(pic).userDefaults();
    Calculation c;
    c.options = frozen ? *frozen : SaveOptions::fromDefaults(defaults);
    c.threshold = static_cast<double>(SaveOptions::dateComparisonThreshold(defaults));
    // A live calculation does not know the moment of the save: the distant future stands for it.
    c.saveTime = c.options.nowDate.value_or(Date::distantFuture());
    c.newMain = pic.dates().spDateTimeNewMain();
    c.oldMain = pic.dates().spDateTimeOriginal();
    const bool modificationBeforeCreation =
        (pic.changeStates().normalizationType() & MySinglePic::Normalization::kFileModificationBeforeCreation) != 0;
    c.referenceModification =
        modificationBeforeCreation ? pic.dates().fileCreationDateOLD() : pic.dates().fileModificationDateOLD();
    return c;
}

// The file-system modification date that follows the other dates when they matched it (the "unchanged rule"): the
// one of the creation date and the main date pair (TIFF, else digitized, else main) that matched the reference
// modification date R moves with its new value.
OptionalDate unchangedRule(const MySinglePic& pic, const Calculation& c, int64_t unchangedOption) {
    const OptionalDate r = c.referenceModification;
    const OptionalDate creation = pic.dates().fileCreationDateOLD();
    const OptionalDate newCreation = pic.dates().fileCreationDateNEW();
    if (unchangedOption == 0) {
        return laterOf(r, newCreation);
    }
    OptionalDate pair = c.oldMain;
    OptionalDate newPair = c.newMain;
    if (pic.dates().tiffDateTimeOLD()) {
        pair = pic.dates().tiffDateTimeOLD();
        newPair = pic.dates().tiffDateTimeNEW();
    } else if (pic.dates().exifDateTimeDigitizedOLD()) {
        pair = pic.dates().exifDateTimeDigitizedOLD();
        newPair = pic.dates().exifDateTimeDigitizedNEW();
    }
    const bool creationMatched = c.matched(r, creation);
    const bool pairMatched = c.matched(r, pair);
    if (!creationMatched && !pairMatched) {
        return laterOf(r, newCreation);
    }
    const bool creationLeads = creationMatched && (!pairMatched || (newCreation && newPair && *newCreation > *newPair));
    if (creationLeads) {
        // A creation date that matched only roughly and does not move says nothing about the modification date.
        return distance(r, creation) > 0.0 && creation == newCreation ? laterOf(r, newCreation) : newCreation;
    }
    return distance(r, pair) > 0.0 && pair == newPair ? laterOf(r, newCreation) : newPair;
}

void calculateExifRoad(MySinglePic& pic, const Calculation& c) {
    const SaveOptions& o = c.options;
    const OptionalDate n = c.newMain;
    const OptionalDate originalOld = pic.dates().exifDateTimeOriginalOLD();
    const OptionalDate digitizedOld = pic.dates().exifDateTimeDigitizedOLD();
    const OptionalDate tiffOld = pic.dates().tiffDateTimeOLD();

    const OptionalDate originalNew = originalOld ? n : std::nullopt;
    pic.dates().setExifDateTimeOriginalNEW(originalNew);

    if (!digitizedOld) {
        pic.dates().setExifDateTimeDigitizedNEW(std::nullopt);
    } else if (!originalOld) {
        pic.dates().setExifDateTimeDigitizedNEW(n);
    } else {
        switch (o.dateChangeEXIFEXIFDigiDate) {
        case 0:
            pic.dates().setExifDateTimeDigitizedNEW(n);
            break;
        case 1:
            pic.dates().setExifDateTimeDigitizedNEW(o.dateChangeEXIFEXIFDigiDateUnchangedOption != 0 &&
                                                            c.matched(digitizedOld, c.oldMain)
                                                        ? n
                                                        : laterOf(digitizedOld, originalNew));
            break;
        case 3:
            pic.dates().setExifDateTimeDigitizedNEW(c.shiftRule(digitizedOld, originalNew));
            break;
        default:   // 2 (not recomputed) and values outside the range keep the NEW value
            break;
        }
    }
    const OptionalDate digitizedNew = pic.dates().exifDateTimeDigitizedNEW();

    if (!tiffOld) {
        pic.dates().setTiffDateTimeNEW(std::nullopt);
    } else if (!originalOld && !digitizedOld) {
        pic.dates().setTiffDateTimeNEW(n);
    } else {
        const OptionalDate exifNew = digitizedNew ? digitizedNew : originalNew;
        switch (o.dateChangeEXIFEXIFModDate) {
        case 0:
            pic.dates().setTiffDateTimeNEW(exifNew);
            break;
        case 1: {
            // The EXIF date the TIFF date went with, and where that date goes now.
            const OptionalDate exifOld = digitizedOld ? digitizedOld : originalOld;
            const OptionalDate exifMoved = digitizedOld ? digitizedNew : n;
            const bool follows =
                o.dateChangeEXIFEXIFModDateUnchangedOption != 0 && exifOld != exifMoved && c.matched(tiffOld, exifOld);
            pic.dates().setTiffDateTimeNEW(follows ? exifMoved : laterOf(tiffOld, exifNew));
            break;
        }
        case 2:
            pic.dates().setTiffDateTimeNEW(c.saveTimeRule(exifNew));
            break;
        case 3:
            pic.dates().setTiffDateTimeNEW(c.shiftRule(tiffOld, exifNew));
            break;
        default:
            break;
        }
    }
    const OptionalDate tiffNew = pic.dates().tiffDateTimeNEW();

    if (o.dateChangeEXIFChangeFinderWhenChangingEXIF == 0) {
        pic.dates().setFileCreationDateNEW(pic.dates().fileCreationDateOLD());
        pic.dates().setFileModificationDateNEW(c.referenceModification);
        return;
    }
    const OptionalDate digitizedOrMain = digitizedNew ? digitizedNew : n;
    switch (o.dateChangeEXIFFinderCreaDate2) {
    case 0:
        pic.dates().setFileCreationDateNEW(n);
        break;
    case 1:
        pic.dates().setFileCreationDateNEW(digitizedOrMain);
        break;
    default:
        pic.dates().setFileCreationDateNEW(tiffNew ? tiffNew : digitizedOrMain);
        break;
    }
    switch (o.dateChangeEXIFFinderModDate) {
    case 0:
        if (tiffNew) {
            pic.dates().setFileModificationDateNEW(tiffNew);
            break;
        }
        switch (o.dateChangeEXIFFinderModDateEXIFModDateOptions) {
        case 0:
            pic.dates().setFileModificationDateNEW(digitizedNew ? digitizedNew : originalNew);
            break;
        case 1:
            pic.dates().setFileModificationDateNEW(
                unchangedRule(pic, c, o.dateChangeEXIFFinderModDateEXIFModDateUnchangedOption));
            break;
        case 2:
            pic.dates().setFileModificationDateNEW(c.saveTimeRule(n));
            break;
        default:
            break;
        }
        break;
    case 1:
        pic.dates().setFileModificationDateNEW(unchangedRule(pic, c, o.dateChangeEXIFFinderModDateUnchangedOption));
        break;
    case 2:
        pic.dates().setFileModificationDateNEW(c.saveTimeRule(n));
        break;
    default:
        break;
    }
}

// Items dated by a file-system date (no EXIF date, or a movie's file date).
void calculateNoExifRoad(MySinglePic& pic, const Calculation& c) {
    const SaveOptions& o = c.options;
    const OptionalDate n = c.newMain;
    const OptionalDate r = c.referenceModification;
    pic.dates().setFileCreationDateNEW(n);
    switch (o.dateChangeNoEXIFFinderModDate) {
    case 0:
        pic.dates().setFileModificationDateNEW(n);
        break;
    case 1:
        pic.dates().setFileModificationDateNEW(c.saveTimeRule(n));
        break;
    case 2:
        pic.dates().setFileModificationDateNEW(
            o.dateChangeNoEXIFFinderModDateUnchangedOption != 0 && c.matched(r, c.oldMain) ? n : laterOf(r, n));
        break;
    case 3:
        pic.dates().setFileModificationDateNEW(c.shiftRule(r, n));
        break;
    default:
        break;
    }
}

// Items dated by the file creation date although they carry a later TIFF (or movie modification) date.
void calculateTiffOnlyRoad(MySinglePic& pic, const Calculation& c) {
    const SaveOptions& o = c.options;
    const OptionalDate n = c.newMain;
    const OptionalDate r = c.referenceModification;
    const OptionalDate tiffOld = pic.dates().tiffDateTimeOLD();
    pic.dates().setFileCreationDateNEW(n);
    switch (o.dateChangeNoEXIFButTIFFMetaModDate) {
    case 0:
        pic.dates().setTiffDateTimeNEW(ItemNewDates::cleanDate(n));
        break;
    case 1:
        pic.dates().setTiffDateTimeNEW(c.saveTimeRule(n));
        break;
    case 2:
        pic.dates().setTiffDateTimeNEW(laterOf(tiffOld, n));
        break;
    case 3:
        pic.dates().setTiffDateTimeNEW(shifted(tiffOld, c.mainShift()));
        break;
    default:
        break;
    }
    const OptionalDate tiffNew = pic.dates().tiffDateTimeNEW();
    switch (o.dateChangeNoEXIFButTIFFFinderModDate) {
    case 0:
        pic.dates().setFileModificationDateNEW(tiffNew);
        break;
    case 1:
        pic.dates().setFileModificationDateNEW(c.saveTimeRule(n));
        break;
    case 2: {
        const bool tiffMatched = c.matched(tiffOld, r);
        const bool mainMatched = c.matched(c.oldMain, r);
        if (o.dateChangeNoEXIFButTIFFFinderModDateUnchangedOption == 0 || (!tiffMatched && !mainMatched)) {
            pic.dates().setFileModificationDateNEW(laterOf(r, n));
        } else if (tiffMatched) {
            pic.dates().setFileModificationDateNEW(tiffNew == tiffOld ? laterOf(r, n) : tiffNew);
        } else {
            pic.dates().setFileModificationDateNEW(n);
        }
        break;
    }
    default:
        break;
    }
}

// The new date a live drag or keyboard move shows for the item; none while none is shown.
OptionalDate liveModificationDate(const MySinglePic& pic) {
    if (const MySinglePic* master = pic.bundleMasterImage()) {
        const ItemDates::DateInfo live = master->dates().tempTimeDuringLiveMod();
        const double move = master->dates().tempMoveDateByDuringLiveMod();
        if (live && *live && move != 0.0) {
            return shifted(pic.dates().spDateTimeModified(), move);
        }
    }
    const double move = pic.dates().tempMoveDateByDuringLiveMod();
    if (move == 0.0) {
        return std::nullopt;
    }
    const MySinglePic* dependent = pic.bundleDependentImage();
    MediaFolder* folder = pic.spSingleRealFolder();
    if (dependent && dependent->isMovie() && folder && folder->sortFolderLPsByMov()) {
        return shifted(pic.dates().spDateTimeModified(),
                       move);   // the live date is the movie's, which the pair sorts by
    }
    return pic.dates().tempTimeDuringLiveModSave();
}

// Nothing the save writes into the file's dates: no date change, and at most a location that goes to the sidecar.
bool isUnchangedForDates(const MySinglePic& pic) {
    if (pic.changeStates().isThisTimeUnsaved() || pic.changeStates().isThisHarmonizationChanged()) {
        return false;
    }
    return !pic.changeStates().hasLocationChangeIgnoringSpecialCases() || !pic.spXMPPath().isEmpty();
}

// The pair carries the same Live Photo identifier as far as the two items know it. The identifiers come from the
// files through the late completion of image values; a still whose identifier was not read counts as different,
// and two empty identifiers (neither file has one) as the same.
bool haveSameLivePhotoIdentifier(const MySinglePic& still, const MySinglePic& movie) {
    const QString stillId = still.UUID();
    const QString movieId = movie.UUID();
    if (stillId.isNull() || movieId.isNull()) {
        return false;
    }
    return stillId == movieId;
}

// A Live Photo's still and movie would be saved further apart than the grouping rule allows, compared as wall-clock
// times of the zone (the still's local stamp has no zone, the movie's mdta stamp is read without its offset).
bool isDriftingApartFromLivePhotoMovie(const MySinglePic& still, const TimeZone& zone) {
    const MySinglePic* movie = still.bundleDependentImage();
    if (!movie || movie->spType() != DateSource::MovieMetadata || !dateSource::hasStillDateTags(still.spType()) ||
        still.dates().isGroupHarmonized() || still.isLivePhotoUUIDValidated() ||
        !still.changeStates().sourceOffsetExifData().isEmpty()) {
        return false;
    }
    if (const XmpDateType xmpType = still.recheck().sourceXmpDateType();
        xmpDateType::isPresent(xmpType) && !xmpDateType::isLocal(xmpType)) {
        return false;
    }
    constexpr int kMovieStampLength = 24;
    const auto movieStamp =
        TimestampCodecs::mdtaDataOfLength(kMovieStampLength, movie->dates().exifDateTimeOriginalNEW(), zone);
    const auto stillStamp = TimestampCodecs::exifDataFromDate(still.dates().exifDateTimeOriginalNEW(), zone);
    if (!movieStamp || !stillStamp) {
        return false;
    }
    const OptionalDate movieTime =
        TimestampCodecs::dateIgnoringFromMDTATimeStamp(QString::fromLatin1(*movieStamp), TimeZone::gmt());
    const OptionalDate stillTime = TimestampCodecs::utcDateFromExifData(*stillStamp);
    if (!movieTime || !stillTime) {
        return false;
    }
    return !MediaFolder::isBundlingAllowedForUtcDates(*stillTime, *movieTime) &&
           !haveSameLivePhotoIdentifier(still, *movie);
}

// The field can take the encoded value: the encoder formed it with the field's length. No date at all is not a
// problem of the field: the save then has nothing to write there.
template <typename T, typename FormCheck>
bool canHold(const TimestampCodecs::Encoded<T>& encoded, FormCheck hasFieldForm) {
    return encoded ? hasFieldForm(*encoded) : encoded.error() == EncodeError::NoDate;
}

bool exifFieldCanHold(OptionalDate date, const TimeZone& zone, bool withOffsetTime) {
    if (withOffsetTime) {
        return canHold(TimestampCodecs::exifWithOffsetDatasFromDate(date, zone), [](const auto&) { return true; });
    }
    return canHold(TimestampCodecs::exifDataFromDate(date, zone),
                   [](const platform::Bytes& bytes) { return bytes.size() == RecordedFields::kExifDataLength; });
}

// An embedded XMP record rewritten in its own form (UTC, with its zone designator, or local) and subtype.
bool xmpRecordCanHold(const QVariantMap& record, OptionalDate date, const TimeZone& zone) {
    const int64_t form = record.value(QStringLiteral("type")).toLongLong();
    const int subtype = record.value(QStringLiteral("subtype")).toInt();
    const bool isLocal = form != 1 && form != 2;
    const TimeZone stampZone = form == 1 ? TimeZone::gmt() : zone;
    const qsizetype length = TimestampCodecs::xmpStampLength(isLocal, subtype);
    return canHold(TimestampCodecs::xmpTimeStampFromDate(date, stampZone, isLocal, subtype),
                   [length](const QString& stamp) { return stamp.size() >= length; });
}

// The GPS date the save writes: the old one moved by the shift, or the new main date.
OptionalDate newGpsDate(const MySinglePic& pic, const platform::UserDefaults& defaults) {
    if (!SaveOptions::syncGPSDataOnSaveType(defaults)) {
        return pic.dates().spDateTimeNewMain();
    }
    const MediaFolder* folder = pic.spSingleRealFolder();
    const double shift = folder && folder->sfEditMode() == EditMode::Folder ? folder->sfDateModificationsTimeInterval()
                                                                            : pic.dates().singlePicModification();
    return shifted(pic.dates().spGpsUTCDate(), shift);
}

uint64_t unwritableStillFields(const MySinglePic& pic, const RecordedAttributes& attributes, const TimeZone& zone) {
    const platform::UserDefaults& defaults = SaveContext::current(pic).userDefaults();
    uint64_t unwritable = 0;
    const auto mark = [&](uint64_t field, bool writable) {
        if (!writable) {
            unwritable |= field;
        }
    };

    for (const RecordedFields::ExifDate& row : RecordedFields::exifDates()) {
        if (offsetOf(attributes.value(row.dateOffsetKey)) != 0 && (pic.dates().*row.oldDate)() &&
            !(pic.dates().*row.isFromXmp)()) {
            mark(row.newDateField, exifFieldCanHold((pic.dates().*row.newDate)(), zone,
                                                    offsetOf(attributes.value(row.offsetTimeOffsetKey)) != 0));
        }
    }

    const OptionalDate oldGps = pic.dates().spGpsUTCDate();
    const bool syncsGps = oldGps && SaveOptions::syncGPSDataOnSave(defaults);
    if (syncsGps && !pic.dates().isGpsXmp()) {
        const OptionalDate gps = newGpsDate(pic, defaults);
        const auto& stamps = RecordedFields::gpsStamps();
        const bool hasGpsField = std::any_of(stamps.cbegin(), stamps.cend(), [&](const RecordedFields::GpsStamp& gps) {
            return offsetOf(attributes.value(gps.key).toMap().value(RecordedFields::kGpsStampOffsetKey)) != 0;
        });
        if (gps != oldGps && hasGpsField) {
            mark(Field::kGpsStamps, canHold(TimestampCodecs::gpsTimeStampFromDate(gps), [](const QString& stamp) {
                     return stamp.size() == RecordedFields::kGpsStampTextLength;
                 }));
        }
    }

    const QVariantMap records = attributes.value(Key::kXmpDateInfos).toMap();
    if (records.isEmpty()) {
        return unwritable;
    }
    const bool syncsXmpCopies = SaveOptions::syncXMPDataOnSave(defaults);
    // The date's own XMP property, and its copy when the settings want it or there is no own property.
    const auto markXmpKind = [&](uint64_t field, bool written, const char* own, const char* copy, OptionalDate date) {
        if (!written) {
            return;
        }
        const QString ownKey = QLatin1String(own);
        const QString copyKey = QLatin1String(copy);
        if (records.contains(ownKey)) {
            mark(field, xmpRecordCanHold(records.value(ownKey).toMap(), date, zone));
        }
        if ((syncsXmpCopies || !records.contains(ownKey)) && records.contains(copyKey)) {
            mark(field, xmpRecordCanHold(records.value(copyKey).toMap(), date, zone));
        }
    };
    markXmpKind(Field::kXmpCreaDate, pic.dates().isCreaXmp(), "PhotoshopDateCreated", "ExifDateTimeOriginal",
                pic.dates().exifDateTimeOriginalNEW());
    markXmpKind(Field::kXmpDigiDate, pic.dates().isDigiXmp(), "XmpCreateDate", "ExifDateTimeDigitized",
                pic.dates().exifDateTimeDigitizedNEW());
    markXmpKind(Field::kXmpModDate, pic.dates().isModiXmp() || pic.dates().hasModiXmp(), "XmpModifyDate",
                "TiffDateTime", pic.dates().tiffDateTimeNEW());
    const QString gpsKey = QStringLiteral("GPSTimeStamp");
    if (syncsGps && pic.dates().isGpsXmp() && records.contains(gpsKey)) {
        mark(Field::kXmpGpsDate, xmpRecordCanHold(records.value(gpsKey).toMap(), newGpsDate(pic, defaults), zone));
    }
    return unwritable;
}

uint64_t unwritableMovieFields(const MySinglePic& pic, const RecordedAttributes& attributes, const TimeZone& zone) {
    const DateSource type = pic.spType();
    const MediaFolder* folder = pic.spSingleRealFolder();
    const bool correction = folder && folder->isQuicktimeMVHDTimezoneCorrectionEnabled();
    uint64_t unwritable = 0;
    for (const RecordedFields::MovieStamp& stamp : RecordedFields::movieStamps()) {
        if (!stamp.isWrittenFor(type) || !(pic.dates().*stamp.oldDate)() ||
            offsetOf(attributes.value(stamp.offsetKey)) == 0) {
            continue;
        }
        const qsizetype length = RecordedFields::lengthOf(stamp, attributes);
        const auto value =
            RecordedFields::movieStampValue(stamp, (pic.dates().*stamp.newDate)(), length, type, correction, zone);
        const auto hasLength = [length](const RecordedFields::MovieStampValue& held) {
            return held.data.size() == length;
        };
        if (!canHold(value, hasLength)) {
            unwritable |= stamp.newDateField;
        }
    }
    return unwritable;
}

}   // namespace

// --- Calculation ------------------------------------------------------------------------------------------

void ItemNewDates::calculateNewDatesWithCachedPrefSettings(const SaveOptions* options) {
    AppHub& hub = m_pic.appHub();
    if (!options && hub.isSavingInProgress()) {
        return;   // a save works on the values its frozen options gave
    }
    bool forced =
        !options && hub.isAltSaveButtonEnabled() && (hub.selectedFolder() && hub.selectedFolder()->holdsPic(&m_pic));
    DateSource type = m_pic.spType();
    if (m_pic.changeStates().shouldAddExifDateTimeTags()) {
        forced = true;
        if (prepareExifDateTimeAddition()) {
            m_pic.dates().setSpDateTimeOriginal(m_pic.dates().exifDateTimeOriginalOLD());
            type = DateSource::ExifOriginal;
        }
    }
    m_pic.dates().setSpDateTimeNewMain(m_pic.dates().spDateTimeModified());
    if (hub.hasPreviewsTempSource()) {
        if (const OptionalDate live = liveModificationDate(m_pic)) {
            m_pic.dates().setSpDateTimeNewMain(live);
            forced = true;
        }
    }

    MySinglePic* dependent = m_pic.bundleDependentImage();
    const bool savesAnyway = options && (options->isSavingPhotosWithoutDateChangesEnabled ||
                                         m_pic.changeStates().shouldAddExifDateTimeTags());
    if (!forced && !savesAnyway && isUnchangedForDates(m_pic)) {
        afterCalculationSetNewToOldWith(options);
        if (options && dependent) {
            dependent->newDates().calculateNewDatesWithCachedPrefSettings(options);
        }
        return;
    }
    if (options) {
        m_pic.changeStates().setIsAffectedBySave(true);
    }

    const Calculation calculation = calculationFor(m_pic, options);
    if (dateSource::isPreferringFileDate(type)) {
        calculateTiffOnlyRoad(m_pic, calculation);
    } else if (dateSource::isDatedWithoutMetadata(type)) {
        if (options && dependent && type != DateSource::MovieFileDate) {
            dependent->newDates().calculateNewDatesWithCachedPrefSettings(options);
        }
        calculateNoExifRoad(m_pic, calculation);
    } else {
        if (options && dependent) {
            dependent->newDates().calculateNewDatesWithCachedPrefSettings(options);
        }
        calculateExifRoad(m_pic, calculation);
    }
    cleanupExifDateTimeAddition();
}

void ItemNewDates::afterCalculationSetNewToOldWith(const SaveOptions* options) {
    m_pic.dates().setExifDateTimeOriginalNEW(m_pic.dates().exifDateTimeOriginalOLD());
    m_pic.dates().setExifDateTimeDigitizedNEW(m_pic.dates().exifDateTimeDigitizedOLD());
    m_pic.dates().setTiffDateTimeNEW(m_pic.dates().tiffDateTimeOLD());
    m_pic.dates().setFileCreationDateNEW(m_pic.dates().fileCreationDateOLD());
    m_pic.dates().setFileModificationDateNEW(m_pic.dates().fileModificationDateOLD());
    if (options) {
        m_pic.changeStates().setIsAffectedBySave(false);
    }
}

platform::OptionalDate ItemNewDates::cleanDate(OptionalDate date) {
    return date ? OptionalDate(Date::fromSecondsSince1970(std::floor(date->secondsSince1970()))) : date;
}

// --- Tag additions ----------------------------------------------------------------------------------------

bool ItemNewDates::prepareExifDateTimeAddition() {
    if (!m_pic.changeStates().shouldAddExifDateTimeTags()) {
        return false;
    }
    if (m_pic.changeStates().tagAddType().none()) {
        const TagAdds missing = TagAdds()
                                    .with(TagAdd::DateTimeOriginal, isMissing(m_pic.dates().exifDateTimeOriginalOLD()))
                                    .with(TagAdd::CreateDate, isMissing(m_pic.dates().exifDateTimeDigitizedOLD()))
                                    .with(TagAdd::ModifyDate, isMissing(m_pic.dates().tiffDateTimeOLD()));
        if (missing.any()) {
            m_pic.changeStates().setTagAddType(missing);
        }
    }

    // A base for the calculation: each missing OLD value from the date the item has instead.
    OptionalDate original = m_pic.dates().exifDateTimeOriginalOLD();
    OptionalDate digitized = m_pic.dates().exifDateTimeDigitizedOLD();
    OptionalDate tiff = m_pic.dates().tiffDateTimeOLD();
    const bool originalMissing = isMissing(original);
    const bool digitizedMissing = isMissing(digitized);
    const bool tiffMissing = isMissing(tiff);
    switch (m_pic.spType()) {
    case DateSource::StillFileDate:
        original = originalMissing ? cleanDate(m_pic.dates().fileCreationDateOLD()) : original;
        digitized = digitizedMissing ? cleanDate(m_pic.dates().fileCreationDateOLD()) : digitized;
        tiff = tiffMissing ? cleanDate(m_pic.dates().fileModificationDateOLD()) : tiff;
        break;
    case DateSource::TiffPreferringFileDate:
        original = originalMissing ? cleanDate(m_pic.dates().fileCreationDateOLD()) : original;
        digitized = digitizedMissing ? cleanDate(m_pic.dates().fileCreationDateOLD()) : digitized;
        break;
    case DateSource::TiffModify:
        original = originalMissing ? tiff : original;
        digitized = digitizedMissing ? tiff : digitized;
        break;
    default:
        if (originalMissing && !digitizedMissing) {
            original = digitized;
        } else if (digitizedMissing && !originalMissing) {
            digitized = original;
        }
        tiff = tiffMissing ? cleanDate(m_pic.dates().fileModificationDateOLD()) : tiff;
        break;
    }
    m_pic.dates().setExifDateTimeOriginalOLD(original);
    m_pic.dates().setExifDateTimeDigitizedOLD(digitized);
    m_pic.dates().setTiffDateTimeOLD(tiff);
    return true;
}

void ItemNewDates::cleanupExifDateTimeAddition() {
    if (!m_pic.changeStates().shouldAddExifDateTimeTags()) {
        return;
    }
    const TagAdds tags = m_pic.changeStates().tagAddType();
    if (tags.has(TagAdd::DateTimeOriginal)) {
        m_pic.dates().setExifDateTimeOriginalOLD(Date::distantPast());
    }
    if (tags.has(TagAdd::CreateDate)) {
        m_pic.dates().setExifDateTimeDigitizedOLD(Date::distantPast());
    }
    if (tags.has(TagAdd::ModifyDate)) {
        m_pic.dates().setTiffDateTimeOLD(Date::distantPast());
    }
}

void ItemNewDates::removeExifDateTimeAddition() {
    m_pic.changeStates().setShouldAddExifDateTimeTags(false);
    const TagAdds tags = m_pic.changeStates().tagAddType();
    if (tags.has(TagAdd::DateTimeOriginal)) {
        m_pic.dates().setExifDateTimeOriginalOLD(std::nullopt);
        m_pic.dates().setExifDateTimeOriginalNEW(std::nullopt);
    }
    if (tags.has(TagAdd::CreateDate)) {
        m_pic.dates().setExifDateTimeDigitizedOLD(std::nullopt);
        m_pic.dates().setExifDateTimeDigitizedNEW(std::nullopt);
    }
    if (tags.has(TagAdd::ModifyDate)) {
        m_pic.dates().setTiffDateTimeOLD(std::nullopt);
        m_pic.dates().setTiffDateTimeNEW(std::nullopt);
    }
    m_pic.changeStates().setTagAddType({});
}

// --- Pre-save check ---------------------------------------------------------------------------------------

QSet<QString> ItemNewDates::checkCalculatedValuesForSaveErrors() const {
    QSet<QString> errors;
    const TimeZone zone = m_pic.intake().stampWritingZone();
    const DateSource type = m_pic.spType();

    // The mvhd field cannot hold a time before its 1904 epoch; the save would write its first second instead.
    bool originalPre1904 = false;
    bool tiffPre1904 = false;
    if (dateSource::isQtMovie(type)) {
        const MediaFolder* folder = m_pic.spSingleRealFolder();
        const bool correction =
            folder && folder->isQuicktimeMVHDTimezoneCorrectionEnabled() && !dateSource::hasMdtaDate(type);
        const Date epoch = TimestampCodecs::mvhdEpoch();
        const auto candidate = [&](OptionalDate date) -> OptionalDate {
            if (!date || !(*date < epoch.addingTimeInterval(kPre1904Window))) {
                return std::nullopt;
            }
            return correction ? TimestampCodecs::mvhdDateFromCorrectedDate(date, zone) : date;
        };
        const OptionalDate original = candidate(m_pic.dates().exifDateTimeOriginalNEW());
        const OptionalDate tiff = !correction && original ? std::nullopt : candidate(m_pic.dates().tiffDateTimeNEW());
        const Date firstSecond = epoch.addingTimeInterval(1.0);
        originalPre1904 = original && *original < firstSecond;
        tiffPre1904 = tiff && *tiff < firstSecond;
        if (originalPre1904 || tiffPre1904) {
            errors.insert(ErrorKey::kPre1904);
        }
    }

    if (before1970(m_pic.dates().fileCreationDateNEW()) || before1970(m_pic.dates().fileModificationDateNEW())) {
        errors.insert(ErrorKey::kPre1970);
    }

    if ((!originalPre1904 &&
         m_pic.zones().hasDSTAmbiguityForDate(m_pic.dates().exifDateTimeOriginalNEW(), 1, zone, false)) ||
        m_pic.zones().hasDSTAmbiguityForDate(m_pic.dates().exifDateTimeDigitizedNEW(), 2, zone, false) ||
        (!tiffPre1904 && m_pic.zones().hasDSTAmbiguityForDate(m_pic.dates().tiffDateTimeNEW(), 3, zone, false))) {
        errors.insert(ErrorKey::kAmbiguousStamp);
    }

    if (isDriftingApartFromLivePhotoMovie(m_pic, zone)) {
        errors.insert(ErrorKey::kLivePhotoDriftingApart);
    }

    if (unwritableNewDateFields() != 0) {
        errors.insert(ErrorKey::kOutOfRange);
    }
    return errors;
}

uint64_t ItemNewDates::unwritableNewDateFields() const {
    const TimeZone zone = m_pic.intake().stampWritingZone();
    const RecordedAttributes attributes = m_pic.record().attributes();
    const DateSource type = m_pic.spType();
    uint64_t unwritable = 0;
    if (dateSource::hasStillDateTags(type)) {
        unwritable |= unwritableStillFields(m_pic, attributes, zone);
    } else if (dateSource::isMovieWithDateFields(type)) {
        unwritable |= unwritableMovieFields(m_pic, attributes, zone);
    }

    // Tags to add are written by ExifTool as EXIF stamps with their offset times, whatever the item's type.
    if (m_pic.changeStates().shouldAddExifDateTimeTags()) {
        const TagAdds tags = m_pic.changeStates().tagAddType();
        const struct {
            TagAdd tag;
            uint64_t field;
            OptionalDate date;
        } additions[] = {
            {TagAdd::DateTimeOriginal, Field::kExifDateTimeOriginal, m_pic.dates().exifDateTimeOriginalNEW()},
            {TagAdd::CreateDate, Field::kExifDateTimeDigitized, m_pic.dates().exifDateTimeDigitizedNEW()},
            {TagAdd::ModifyDate, Field::kTiffDateTime, m_pic.dates().tiffDateTimeNEW()},
        };
        for (const auto& addition : additions) {
            if (tags.has(addition.tag) && !exifFieldCanHold(addition.date, zone, true)) {
                unwritable |= addition.field;
            }
        }
    }
    return unwritable;
}
