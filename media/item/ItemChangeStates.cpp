// Change states, warnings and filter values of a media item: what the views, the save run, the pre-save check, the
// quick selections and the filters ask of it. Everything here reads the item, its group partner and its folder; only
// the lens record and the daylight-saving offset state are cached on the item.

#include "media/item/ItemChangeStates.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/item/ItemThumbs.h"

#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <initializer_list>

namespace {

using platform::Bytes;
using platform::OptionalDate;
using Key = MySinglePic::AttributeKey;
using SaveError = MySinglePic::SaveError;
using MajorDateDifference = MySinglePic::MajorDateDifference;
using FileState = MySinglePic::FileState;

// The warning's highlight setting (a user default).
bool highlights(const MySinglePic& pic, const char* setting) {
    return pic.appHub().userDefaults().boolForKey(QLatin1String(setting));
}

// The query holds for the item or for its dependent; a missing dependent answers no.
template <typename Query>
bool itemOrDependent(const MySinglePic& pic, Query query) {
    const MySinglePic* dependent = pic.bundleDependentImage();
    return query(pic) || (dependent && query(*dependent));
}

Bytes attributeBytes(const MySinglePic& pic, const QString& key) {
    return pic.record().picAttributeForKey(key).toByteArray();
}

// The recorded EXIF or TIFF field of a date source: its stamp and its offset time.
struct ExifSourceField {
    const QString& date;
    const QString& offsetTime;
};

// The recorded field of a still dated by its EXIF original, digitized or TIFF date; null for other sources.
const ExifSourceField* exifSourceFieldOf(DateSource type) {
    static const ExifSourceField kFields[] = {
        {Key::kExifDateTimeOriginalData, Key::kExifOffsetTimeOriginalData},
        {Key::kExifDateTimeDigitizedData, Key::kExifOffsetTimeDigitizedData},
        {Key::kTIFFDateTimeData, Key::kTIFFOffsetTimeData},
    };
    switch (type) {
    case DateSource::ExifOriginal:
        return &kFields[0];
    case DateSource::ExifDigitized:
        return &kFields[1];
    case DateSource::TiffModify:
    case DateSource::TiffPreferringFileDate:
        return &kFields[2];
    default:
        return nullptr;
    }
}

// A date shift in force: the item's own shift in single-item mode, the folder-wide shift in folder mode.
bool hasDateShiftInForce(const MySinglePic& pic) {
    const MediaFolder* folder = pic.spSingleRealFolder();
    if (!folder) {
        return false;
    }
    switch (folder->sfEditMode()) {
    case EditMode::Folder:
        return folder->sfDateModificationsTimeInterval() != 0.0;
    case EditMode::SingleItem:
        return pic.dates().singlePicModification() != 0.0;
    case EditMode::None:
        return false;
    }
    return false;
}

// EXIF date-time tags are to be added to the dependent, the master or the item.
bool groupShouldAddExifDateTimeTags(const MySinglePic& pic) {
    const MySinglePic* dependent = pic.bundleDependentImage();
    const MySinglePic* master = pic.bundleMasterImage();
    return (dependent && dependent->changeStates().shouldAddExifDateTimeTags()) ||
           (master && master->changeStates().shouldAddExifDateTimeTags()) ||
           pic.changeStates().shouldAddExifDateTimeTags();
}

}   // namespace

// --- Stored field bytes -----------------------------------------------------------------------------------

Bytes ItemChangeStates::sourceDateExifData() const {
    const ExifSourceField* field = exifSourceFieldOf(m_pic.spType());
    return field ? attributeBytes(m_pic, field->date) : Bytes();
}

Bytes ItemChangeStates::sourceOffsetExifData() const {
    const ExifSourceField* field = exifSourceFieldOf(m_pic.spType());
    return field ? m_pic.intake().offsetTimeDataForStamp(field->offsetTime) : Bytes();
}

MySinglePic::RecordedStamp ItemChangeStates::sourceExifStamp() const {
    const ExifSourceField* field = exifSourceFieldOf(m_pic.spType());
    return field ? m_pic.record().recordedStamp(field->date, field->offsetTime) : RecordedStamp();
}

MySinglePic::RecordedStamp ItemChangeStates::modExifStamp() const {
    return m_pic.record().recordedStamp(Key::kTIFFDateTimeData, Key::kTIFFOffsetTimeData);
}

Bytes ItemChangeStates::digiDateExifData() const { return attributeBytes(m_pic, Key::kExifDateTimeDigitizedData); }

Bytes ItemChangeStates::modDateExifData() const { return attributeBytes(m_pic, Key::kTIFFDateTimeData); }

Bytes ItemChangeStates::digiOffsetExifData() const {
    return m_pic.intake().offsetTimeDataForStamp(Key::kExifOffsetTimeDigitizedData);
}

Bytes ItemChangeStates::modOffsetExifData() const {
    return m_pic.intake().offsetTimeDataForStamp(Key::kTIFFOffsetTimeData);
}

Bytes ItemChangeStates::sourceDateMvhdData() const {
    switch (m_pic.spType()) {
    case DateSource::MovieHeaderCreation:
        return attributeBytes(m_pic, Key::kQTMvhdCreaDateData);
    case DateSource::MovieHeaderModification:
    case DateSource::MoviePreferringFileDate:
        return attributeBytes(m_pic, Key::kQTMvhdModDateData);
    default:
        return {};
    }
}

Bytes ItemChangeStates::creaDateMvhdData() const { return attributeBytes(m_pic, Key::kQTMvhdCreaDateData); }

Bytes ItemChangeStates::modDateMvhdData() const { return attributeBytes(m_pic, Key::kQTMvhdModDateData); }

bool ItemChangeStates::isMdtaUtc() const {
    constexpr qsizetype kUtcStampLength = 20;   // "yyyy-MM-ddTHH:mm:ssZ"
    return attributeBytes(m_pic, Key::kQTMetaDateData).size() == kUtcStampLength;
}

// --- Unsaved changes --------------------------------------------------------------------------------------

bool ItemChangeStates::isThisUnsaved(bool ignoreSaveErrors, bool ignoreImportOptions) const {
    if (!ignoreSaveErrors && hasSaveError()) {
        return true;
    }
    if (m_pic.zones().isUnsavedDueToTZC()) {
        return true;
    }
    if (!ignoreImportOptions && m_pic.hasImportOptionChanges()) {
        return true;
    }
    if (hasDateShiftInForce(m_pic) || hasLocationChange()) {
        return true;
    }
    return shouldAddExifDateTimeTags();
}

bool ItemChangeStates::isUnsavedIgnoringSaveError(bool ignoreSaveErrors, bool ignoreImportOptions) const {
    const auto unsaved = [=](const MySinglePic* pic) {
        return pic && pic->changeStates().isThisUnsaved(ignoreSaveErrors, ignoreImportOptions);
    };
    return unsaved(&m_pic) || unsaved(m_pic.bundleDependentImage()) || unsaved(m_pic.bundleMasterImage());
}

bool ItemChangeStates::isUnsaved() const { return isUnsavedIgnoringSaveError(false, false); }

bool ItemChangeStates::isUnsavedIgnoringSaveError() const { return isUnsavedIgnoringSaveError(true, false); }

bool ItemChangeStates::isUnsavedOrHarmonizedIgnoringImportOptionChanges() const {
    return isUnsavedIgnoringSaveError(false, true) || m_pic.dates().isGroupHarmonized();
}

bool ItemChangeStates::isUnsavedOrGroupHarmonized() const { return isUnsaved() || m_pic.dates().isGroupHarmonized(); }

bool ItemChangeStates::isThisTimeUnsaved() const {
    return hasSaveErrorTime() || m_pic.zones().isUnsavedDueToTZC() || m_pic.hasImportOptionChanges() ||
           hasDateShiftInForce(m_pic) || isThisHarmonizationChanged() || shouldAddExifDateTimeTags() ||
           didAddExifDateTimeTags();
}

bool ItemChangeStates::isThisPureTimeUnsaved() const {
    return m_pic.zones().isUnsavedDueToTZC() || m_pic.hasImportOptionChanges() || hasDateShiftInForce(m_pic) ||
           isThisHarmonizationChanged();
}

bool ItemChangeStates::isUnsavedQS() const {
    if (m_pic.dates().isGroupHarmonized() || groupShouldAddExifDateTimeTags(m_pic)) {
        return true;
    }
    const MediaFolder* folder = m_pic.spSingleRealFolder();
    if (folder && folder->sfEditMode() == EditMode::SingleItem && m_pic.dates().singlePicModification() != 0.0) {
        return false;
    }
    if (m_pic.zones().isUnsavedDueToTZC() || m_pic.hasImportOptionChanges()) {
        return true;
    }
    const MySinglePic* master = m_pic.bundleMasterImage();
    return master && master->changeStates().isUnsavedQS();
}

bool ItemChangeStates::isThisHarmonizationChanged() const {
    const MySinglePic* master = m_pic.bundleMasterImage();
    return master && master->dates().isGroupHarmonized();
}

// --- Location changes -------------------------------------------------------------------------------------

bool ItemChangeStates::hasLocationChange() const {
    if (m_pic.shouldReSaveLoc()) {
        return true;
    }
    const MySinglePic* master = m_pic.bundleMasterImage();
    if (!m_pic.location().gpsLatOld()) {
        // Unchanged by the user: only a master's change that the item follows, or a new accuracy, counts.
        const bool followsMaster =
            master && master->location().gpsLatOld() &&
            (m_pic.location().gpsLat() || addedLocation::isAdded(m_pic.location().hasAddedLocation()));
        if (!followsMaster) {
            return m_pic.location().newLocationHAccuracy() != MySinglePic::kNoAccuracy;
        }
    }
    const MySinglePic& owner = master ? *master : m_pic;
    const QString trackKey = owner.locAddedByTrackKey();
    if (!trackKey.isEmpty() && trackKey == owner.lastSave_locAddedByTrackKey() &&
        m_pic.appHub().timeCorrectionForTrackKey(trackKey) == owner.lastSave_trackTimeCorrection()) {
        return isThisPureTimeUnsaved();   // a saved track position moves only when the item's time does
    }
    return true;
}

void ItemChangeStates::prefetchPartLinks(const MySinglePic& pic) {
    __builtin_prefetch(&pic.m_changeStates);
    __builtin_prefetch(&pic.m_zones);
    __builtin_prefetch(&pic.m_dates);
}

void ItemChangeStates::prefetchChangeStates(const MySinglePic& pic) {
    __builtin_prefetch(&pic.m_bundleDependentImage);
    __builtin_prefetch(&pic.m_bundleMasterImage);
    __builtin_prefetch(&pic.m_spType);
    __builtin_prefetch(&pic.m_spSingleFolder);
    __builtin_prefetch(&pic.m_shouldReSaveLoc);
    __builtin_prefetch(&pic.m_location.m_locationBeforeChange);
    __builtin_prefetch(&pic.m_location.m_location);
    const ItemChangeStates& states = *pic.m_changeStates;
    __builtin_prefetch(&states.m_saveErrorType);
    __builtin_prefetch(&states.m_shouldAddExifDateTimeTags);
    __builtin_prefetch(&states.m_didAddExifDateTimeTags);
    __builtin_prefetch(&pic.m_zones->m_isUnsavedDueToTZC);
}

void ItemChangeStates::prefetchFilingValues(const MySinglePic& pic) {
    __builtin_prefetch(&pic.m_isKeeper);
    __builtin_prefetch(&pic.m_isRejected);
    __builtin_prefetch(&pic.m_bundleDependentImage);
    __builtin_prefetch(&pic.m_bundleMasterImage);
    __builtin_prefetch(&pic.m_fileFormatType);
    __builtin_prefetch(&pic.m_spType);
    __builtin_prefetch(&pic.m_spSingleFolder);
    __builtin_prefetch(&pic.m_spSidecarExtensions);
    __builtin_prefetch(&pic.m_pivMakeModel);
    __builtin_prefetch(&pic.m_exifDict);
    __builtin_prefetch(&pic.m_exifAuxDict);
    __builtin_prefetch(&pic.m_makeModelSnLensDictCached);
    __builtin_prefetch(pic.m_changeStates.get());   // lensInfos() reaches the item through its part
    __builtin_prefetch(&pic.m_dates->m_spDateTimeOriginal);
    __builtin_prefetch(&pic.m_dates->m_cachedModifiedDateComps);
}

bool ItemChangeStates::hasLocationChangeIgnoringSpecialCases() const {
    if (!hasLocationChange()) {
        return false;
    }
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    if (!m_pic.locAddedByTrackKey().isEmpty() && dependent && dependent->location().GPSTrackLocationLat() &&
        !m_pic.location().GPSTrackLocationLat()) {
        return false;
    }
    return !(m_pic.isRaw() && addedLocation::isAdded(m_pic.location().hasAddedLocation()) &&
             m_pic.appHub().addRawLocationsOnlyInSidecars());
}

bool ItemChangeStates::hasGroupLocationChange() const {
    const MySinglePic* master = m_pic.bundleMasterImage();
    const MySinglePic& owner = master ? *master : m_pic;
    const MySinglePic* dependent = owner.bundleDependentImage();
    return owner.changeStates().hasLocationChange() || (dependent && dependent->changeStates().hasLocationChange());
}

bool ItemChangeStates::hasGroupLocationChangeExcludingTrackLink() const {
    return !m_pic.isLinkedToFolderTracks() && hasGroupLocationChange();
}

// --- Errors and warnings ----------------------------------------------------------------------------------

bool ItemChangeStates::hasSaveErrorLocation() const {
    return (saveErrorType() & MySinglePic::SaveError::kLocation) != 0;
}

bool ItemChangeStates::hasSaveErrorTagAdd() const {
    return (saveErrorType() & MySinglePic::SaveError::kTagAddition) != 0;
}

bool ItemChangeStates::hasSaveErrorTime() const {
    return (saveErrorType() & MySinglePic::SaveError::kDateTime) != 0 || hasSaveErrorTagAdd();
}

bool ItemChangeStates::hasSaveError() const { return hasSaveErrorTime() || hasSaveErrorLocation(); }

bool ItemChangeStates::hasBundleSaveError() const {
    return itemOrDependent(m_pic, [](const MySinglePic& pic) { return pic.changeStates().hasSaveError(); });
}

bool ItemChangeStates::hasMajorDateDifference() const {
    return majorDateDifference::warns(m_pic.zones().majorDateDifferenceType());
}

bool ItemChangeStates::hasGroupDivergence() const {
    return m_pic.zones().majorDateDifferenceType().has(MajorDateDifference::GroupDivergence);
}

bool ItemChangeStates::hasBundleMajorDateDifference() const {
    return itemOrDependent(m_pic, [](const MySinglePic& pic) { return pic.changeStates().hasMajorDateDifference(); });
}

bool ItemChangeStates::hasBundleDiffTimezone() const {
    return itemOrDependent(m_pic, [](const MySinglePic& pic) {
        return pic.zones().majorDateDifferenceType().has(MajorDateDifference::EmbeddedZoneDisagrees);
    });
}

bool ItemChangeStates::hasBundlePossWrongTZ() const {
    return itemOrDependent(m_pic, [](const MySinglePic& pic) {
        return pic.zones().majorDateDifferenceType().has(MajorDateDifference::GroupMembersApart);
    });
}

bool ItemChangeStates::hasBundleMinorDateDifference() const {
    return itemOrDependent(m_pic, [](const MySinglePic& pic) { return pic.zones().hasMinorDateDifference(); });
}

bool ItemChangeStates::hasBundleDstDivergence() const {
    return itemOrDependent(m_pic, [](const MySinglePic& pic) { return pic.zones().dstDivergenceState().any(); });
}

bool ItemChangeStates::hasBundleDstAmbiguityAtExport() const {
    return itemOrDependent(m_pic, [](const MySinglePic& pic) { return pic.zones().dstAmbiguityAtExportState().any(); });
}

bool ItemChangeStates::hasBundleDstAmbiguityAtImport() const {
    return itemOrDependent(m_pic, [](const MySinglePic& pic) { return pic.zones().dstAmbiguityAtImportState().any(); });
}

bool ItemChangeStates::hasEmptyMetaTags() const {
    return m_pic.isNullerFile() && highlights(m_pic, "highlightEmptyMetaTags");
}

bool ItemChangeStates::hasEmptyMetaTagsAndThatsImportant() const {
    return itemOrDependent(m_pic, [](const MySinglePic& pic) { return pic.changeStates().hasEmptyMetaTags(); }) &&
           highlights(m_pic, "highlightEmptyMetaTags");
}

bool ItemChangeStates::hasBundleMinorDateDifferencesAndThatsImportant() const {
    return hasBundleMinorDateDifference() && !hasBundleMajorDateDifference() &&
           highlights(m_pic, "highlightMinorDateDifferences");
}

bool ItemChangeStates::hasIgnoredEmbeddedMetas() const {
    return dateSource::isDatedWithoutMetadata(m_pic.spType()) && !shouldAddExifDateTimeTags();
}

bool ItemChangeStates::hasIgnoredEmbeddedMetasAndThatsImportant() const {
    return itemOrDependent(m_pic,
                           [](const MySinglePic& pic) { return pic.changeStates().hasIgnoredEmbeddedMetas(); }) &&
           highlights(m_pic, "highlightMediaWithoutEmbeddedMetas");
}

bool ItemChangeStates::isPreferringFileDateAndThatsImportant() const {
    return itemOrDependent(m_pic, [](const MySinglePic& pic) { return pic.isPreferringFileDate(); }) &&
           highlights(m_pic, "highlightMediaPreferringFileDate");
}

bool ItemChangeStates::hasGroupDivergenceAndThatsImportant() const {
    return hasGroupDivergence() && highlights(m_pic, "highlightGroupDivergence");
}

bool ItemChangeStates::isMetaLessWith70Problem() const {
    if (dateSource::isFileDated(m_pic.spType())) {
        if (const OptionalDate modified = m_pic.dates().spDateTimeModified();
            modified && modified->secondsSince1970() < 0.0) {
            return true;
        }
    }
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    return dependent && dependent->changeStates().isMetaLessWith70Problem();
}

// --- Filter values ----------------------------------------------------------------------------------------

int64_t ItemChangeStates::filter_rating() const {
    if (m_pic.isRejected()) {
        return -1;
    }
    return m_pic.isKeeper() ? 1 : 0;
}

int64_t ItemChangeStates::filter_mediaType() const {
    if (const MySinglePic* dependent = m_pic.bundleDependentImage()) {
        return dependent->isMovie() ? 2 : 3;   // a Live Photo pair, a RAW+JPEG pair
    }
    return m_pic.isMovie() ? 1 : 0;
}

int64_t ItemChangeStates::filter_mediaType_2() const {
    return m_pic.compoundLivePhotoPrev() || m_pic.compoundLivePhotoNext() ? 1 : 0;
}

int64_t ItemChangeStates::filter_dataSource() const {
    const MySinglePic& pic = m_pic.dates().sortPic();
    switch (pic.spType()) {
    case DateSource::ExifOriginal:
        return pic.dates().isCreaXmp() ? 8 : 0;
    case DateSource::ExifDigitized:
        return pic.dates().isDigiXmp() ? 8 : 0;
    case DateSource::TiffModify:
        return pic.dates().isModiXmp() ? 8 : 1;
    case DateSource::MovieHeaderCreation:
    case DateSource::MovieHeaderModification:
        return 2;
    case DateSource::MovieMetadata:
        return 3;
    case DateSource::AviDate:
        return 4;
    case DateSource::StillFileDate:
        return 5;
    case DateSource::StillMetadataIgnored:
    case DateSource::MovieMetadataIgnored:
        return 6;
    default:
        return 7;   // a file date or an import option
    }
}

bool ItemChangeStates::filter_miscState_0() const { return isUnsavedOrGroupHarmonized(); }

bool ItemChangeStates::filter_miscState_1() const { return m_pic.location().hasBundleLocation(); }

bool ItemChangeStates::filter_miscState_2() const {
    const MediaFolder* folder = m_pic.spSingleRealFolder();
    return folder && folder->hasAnyTimeZoneChangeForPic(m_pic);
}

bool ItemChangeStates::filter_miscState_3() const { return hasBundleSaveError() || m_pic.hasRenameError() != 0; }

bool ItemChangeStates::filter_miscState_4() const {
    return fileState::isChangedOnDisk(m_pic.verification().bundleUnchangedState());
}

bool ItemChangeStates::filter_miscState_5() const {
    return m_pic.verification().bundleUnchangedState() == FileState::Missing;
}

bool ItemChangeStates::filter_miscState_6() const {
    return hasBundleSaveError() || m_pic.hasRenameError() != 0 ||
           m_pic.verification().bundleUnchangedState() != FileState::Unchanged || isMetaLessWith70Problem() ||
           hasEmptyMetaTagsAndThatsImportant() || hasBundleMinorDateDifferencesAndThatsImportant() ||
           hasBundleMajorDateDifference() || hasIgnoredEmbeddedMetasAndThatsImportant() ||
           isPreferringFileDateAndThatsImportant() || hasGroupDivergenceAndThatsImportant() ||
           hasBundleDstDivergence() || hasBundleDstAmbiguityAtExport() || hasBundleDstAmbiguityAtImport();
}

bool ItemChangeStates::filter_miscState_7() const {
    return m_pic.verification().bundleUnchangedState() == FileState::Outdated;
}

OptionalDate ItemChangeStates::filter_dateTimeModified() const {
    const MySinglePic& pic = m_pic.dates().sortPic();
    return pic.isMetadataIgnored() ? std::nullopt : pic.dates().spDateTimeModified();
}

QString ItemChangeStates::filter_pivMakeModel() const {
    const QString makeModel = pivMakeModelWithSn();
    return makeModel.size() < 2 ? QString() : makeModel;
}

QString ItemChangeStates::filter_pivMakeModelLens() const {
    const QString lens = pivMakeModelLensWithSn();
    return lens.isEmpty() ? QString() : lens;
}

// --- Camera and lens texts --------------------------------------------------------------------------------

std::optional<LensRecord> ItemChangeStates::lensInfos() const {
    if (std::optional<LensRecord> cached = m_pic.makeModelSnLensDictCached()) {
        return cached;
    }
    const QVariantMap exif = m_pic.exifDict();
    const QVariantMap aux = m_pic.exifAuxDict();
    if (exif.isEmpty() && aux.isEmpty()) {
        return std::nullopt;
    }
    // The auxiliary dictionary stands in for each value the EXIF dictionary leaves empty.
    const auto field = [&exif, &aux](const QString& key) {
        const QString own = exif.value(key).toString().trimmed();
        return own.isEmpty() ? aux.value(key).toString().trimmed() : own;
    };
    LensRecord record;
    record.make = field(QStringLiteral("LensMake"));
    record.model = field(QStringLiteral("LensModel"));
    // Lenses without a serial number report zeros, which would tell no lens apart.
    const QString serial = field(QStringLiteral("LensSerialNumber"));
    if (std::any_of(serial.cbegin(), serial.cend(), [](QChar c) { return c != u'0'; })) {
        record.sn = serial;
    }
    // The cache is the one value a query writes; items are never const objects.
    const_cast<MySinglePic*>(&m_pic)->setMakeModelSnLensDictCached(record);
    return record;
}

QString ItemChangeStates::pivMakeModelLens() const { return lensInfos().value_or(LensRecord{}).makeModel(); }

QString ItemChangeStates::pivMakeModelLensWithSn() const {
    const QString lens = pivMakeModelLens();
    const QString serial = lensInfos().value_or(LensRecord{}).sn;
    if (!serial.isEmpty() && m_pic.appHub().shouldDiffLensesBySerialNumber()) {
        return QStringLiteral("%1  [%2]").arg(lens, serial);
    }
    return lens;
}

QString ItemChangeStates::pivBodySn() const { return bodySnIn(m_pic.exifDict(), m_pic.exifAuxDict()); }

QString ItemChangeStates::bodySnIn(const QVariantMap& exif, const QVariantMap& aux) {
    // The keys made once: a lookup by a Latin-1 text would build a string for every item and key.
    static const QString kBodySerial = QStringLiteral("BodySerialNumber"), kSerial = QStringLiteral("SerialNumber");
    for (const auto& [dictionary, key] : {std::pair{&exif, &kBodySerial}, std::pair{&exif, &kSerial},
                                          std::pair{&aux, &kBodySerial}, std::pair{&aux, &kSerial}}) {
        const auto it = dictionary->constFind(*key);
        if (it == dictionary->constEnd()) {
            continue;
        }
        if (const QString serial = it->toString(); !serial.isEmpty()) {
            return serial.trimmed();
        }
    }
    return {};
}

QString ItemChangeStates::pivMakeModelWithSn() const {
    const QString makeModel = m_pic.pivMakeModel();
    const QString serial = pivBodySn();
    if (m_pic.appHub().shouldDiffCamerasBySerialNumber() && !serial.isEmpty() && makeModel.size() > 1) {
        return QStringLiteral("%1  [%2]").arg(makeModel, serial);
    }
    return makeModel;
}

// --- Other values -----------------------------------------------------------------------------------------

int64_t ItemChangeStates::thumbOrientationType() const {
    const QSize thumb = m_pic.thumbs().spThumbSize();
    if (m_pic.thumbs().isThumbSuppressed() || thumb.isEmpty()) {
        return 0;
    }
    const double width = thumb.width();
    const double height = thumb.height();
    const double larger = std::max(width, height);
    const double smaller = std::min(width, height);
    // Sides less than 10 % apart count as square.
    constexpr double kSquareRatio = 1.1;
    if (larger == smaller || (smaller >= 1.0 && larger / smaller < kSquareRatio)) {
        return 3;
    }
    return width > height ? 1 : 2;
}

bool ItemChangeStates::isDataMissingAndCanBeLoaded() const {
    if (!m_pic.wasLocationDataSearched()) {
        return m_pic.verification().fileUnchangedState() != FileState::Missing;
    }
    return importedState::isLoadable(m_pic.importedState()) && !m_pic.didLateLoadThisSession() &&
           m_pic.location().gpsLat().has_value();
}

int64_t ItemChangeStates::validatedDSTOffsetStateWithNext(const MySinglePic& next) {
    if (const int64_t state = m_pic.zones().dstOffsetState(); state != 0) {
        return state;
    }
    const platform::TimeZone zone = platform::TimeZone::system();
    // An item without a date has no daylight-saving offset to compare.
    const auto offsetAt = [&zone](OptionalDate date) { return date ? zone.daylightSavingTimeOffset(*date) : 0.0; };
    const double own = offsetAt(m_pic.dates().spDateTimeModified_sort());
    const double following = offsetAt(next.dates().spDateTimeModified_sort());
    const int64_t state = own == following ? -1 : (own > following ? 2 : 1);
    m_pic.zones().setDstOffsetState(state);
    return state;
}
