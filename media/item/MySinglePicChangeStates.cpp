// Change states, warnings and filter values of a media item: what the views, the save run, the pre-save check, the
// quick selections and the filters ask of it. Everything here reads the item, its group partner and its folder; only
// the lens record and the daylight-saving offset state are cached on the item.

#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"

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

Bytes attributeBytes(const MySinglePic& pic, const QString& key) { return pic.picAttributeForKey(key).toByteArray(); }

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
        return pic.singlePicModification() != 0.0;
    case EditMode::None:
        return false;
    }
}

// EXIF date-time tags are to be added to the dependent, the master or the item.
bool groupShouldAddExifDateTimeTags(const MySinglePic& pic) {
    const MySinglePic* dependent = pic.bundleDependentImage();
    const MySinglePic* master = pic.bundleMasterImage();
    return (dependent && dependent->shouldAddExifDateTimeTags()) || (master && master->shouldAddExifDateTimeTags()) ||
           pic.shouldAddExifDateTimeTags();
}

}   // namespace

// --- Stored field bytes -----------------------------------------------------------------------------------

Bytes MySinglePic::sourceDateExifData() const {
    const ExifSourceField* field = exifSourceFieldOf(spType());
    return field ? attributeBytes(*this, field->date) : Bytes();
}

Bytes MySinglePic::sourceOffsetExifData() const {
    const ExifSourceField* field = exifSourceFieldOf(spType());
    return field ? offsetTimeDataForStamp(field->offsetTime) : Bytes();
}

MySinglePic::RecordedStamp MySinglePic::sourceExifStamp() const {
    const ExifSourceField* field = exifSourceFieldOf(spType());
    return field ? recordedStamp(field->date, field->offsetTime) : RecordedStamp();
}

MySinglePic::RecordedStamp MySinglePic::modExifStamp() const {
    return recordedStamp(Key::kTIFFDateTimeData, Key::kTIFFOffsetTimeData);
}

Bytes MySinglePic::digiDateExifData() const { return attributeBytes(*this, Key::kExifDateTimeDigitizedData); }

Bytes MySinglePic::modDateExifData() const { return attributeBytes(*this, Key::kTIFFDateTimeData); }

Bytes MySinglePic::digiOffsetExifData() const { return offsetTimeDataForStamp(Key::kExifOffsetTimeDigitizedData); }

Bytes MySinglePic::modOffsetExifData() const { return offsetTimeDataForStamp(Key::kTIFFOffsetTimeData); }

Bytes MySinglePic::sourceDateMvhdData() const {
    switch (spType()) {
    case DateSource::MovieHeaderCreation:
        return attributeBytes(*this, Key::kQTMvhdCreaDateData);
    case DateSource::MovieHeaderModification:
    case DateSource::MoviePreferringFileDate:
        return attributeBytes(*this, Key::kQTMvhdModDateData);
    default:
        return {};
    }
}

Bytes MySinglePic::creaDateMvhdData() const { return attributeBytes(*this, Key::kQTMvhdCreaDateData); }

Bytes MySinglePic::modDateMvhdData() const { return attributeBytes(*this, Key::kQTMvhdModDateData); }

bool MySinglePic::isMdtaUtc() const {
    constexpr qsizetype kUtcStampLength = 20;   // "yyyy-MM-ddTHH:mm:ssZ"
    return attributeBytes(*this, Key::kQTMetaDateData).size() == kUtcStampLength;
}

// --- Unsaved changes --------------------------------------------------------------------------------------

bool MySinglePic::isThisUnsaved(bool ignoreSaveErrors, bool ignoreImportOptions) const {
    if (!ignoreSaveErrors && hasSaveError()) {
        return true;
    }
    if (isUnsavedDueToTZC()) {
        return true;
    }
    if (!ignoreImportOptions && hasImportOptionChanges()) {
        return true;
    }
    if (hasDateShiftInForce(*this) || hasLocationChange()) {
        return true;
    }
    return shouldAddExifDateTimeTags();
}

bool MySinglePic::isUnsavedIgnoringSaveError(bool ignoreSaveErrors, bool ignoreImportOptions) const {
    const auto unsaved = [=](const MySinglePic* pic) {
        return pic && pic->isThisUnsaved(ignoreSaveErrors, ignoreImportOptions);
    };
    return unsaved(this) || unsaved(bundleDependentImage()) || unsaved(bundleMasterImage());
}

bool MySinglePic::isUnsaved() const { return isUnsavedIgnoringSaveError(false, false); }

bool MySinglePic::isUnsavedIgnoringSaveError() const { return isUnsavedIgnoringSaveError(true, false); }

bool MySinglePic::isUnsavedOrHarmonizedIgnoringImportOptionChanges() const {
    return isUnsavedIgnoringSaveError(false, true) || isGroupHarmonized();
}

bool MySinglePic::isUnsavedOrGroupHarmonized() const { return isUnsaved() || isGroupHarmonized(); }

bool MySinglePic::isThisTimeUnsaved() const {
    return hasSaveErrorTime() || isUnsavedDueToTZC() || hasImportOptionChanges() || hasDateShiftInForce(*this) ||
           isThisHarmonizationChanged() || shouldAddExifDateTimeTags() || didAddExifDateTimeTags();
}

bool MySinglePic::isThisPureTimeUnsaved() const {
    return isUnsavedDueToTZC() || hasImportOptionChanges() || hasDateShiftInForce(*this) ||
           isThisHarmonizationChanged();
}

bool MySinglePic::isUnsavedQS() const {
    if (isGroupHarmonized() || groupShouldAddExifDateTimeTags(*this)) {
        return true;
    }
    const MediaFolder* folder = spSingleRealFolder();
    if (folder && folder->sfEditMode() == EditMode::SingleItem && singlePicModification() != 0.0) {
        return false;
    }
    if (isUnsavedDueToTZC() || hasImportOptionChanges()) {
        return true;
    }
    const MySinglePic* master = bundleMasterImage();
    return master && master->isUnsavedQS();
}

bool MySinglePic::isThisHarmonizationChanged() const {
    const MySinglePic* master = bundleMasterImage();
    return master && master->isGroupHarmonized();
}

// --- Location changes -------------------------------------------------------------------------------------

bool MySinglePic::hasLocationChange() const {
    if (shouldReSaveLoc()) {
        return true;
    }
    const MySinglePic* master = bundleMasterImage();
    if (!gpsLatOld()) {
        // Unchanged by the user: only a master's change that the item follows, or a new accuracy, counts.
        const bool followsMaster =
            master && master->gpsLatOld() && (gpsLat() || addedLocation::isAdded(hasAddedLocation()));
        if (!followsMaster) {
            return newLocationHAccuracy() != kNoAccuracy;
        }
    }
    const MySinglePic& owner = master ? *master : *this;
    const QString trackKey = owner.locAddedByTrackKey();
    if (!trackKey.isEmpty() && trackKey == owner.lastSave_locAddedByTrackKey() &&
        appHub().timeCorrectionForTrackKey(trackKey) == owner.lastSave_trackTimeCorrection()) {
        return isThisPureTimeUnsaved();   // a saved track position moves only when the item's time does
    }
    return true;
}

void MySinglePic::prefetchChangeStates() const {
    __builtin_prefetch(&m_bundleDependentImage);
    __builtin_prefetch(&m_bundleMasterImage);
    __builtin_prefetch(&m_saveErrorType);
    __builtin_prefetch(&m_isUnsavedDueToTZC);
    __builtin_prefetch(&m_spType);
    __builtin_prefetch(&m_spSingleFolder);
    __builtin_prefetch(&m_shouldAddExifDateTimeTags);
    __builtin_prefetch(&m_didAddExifDateTimeTags);
    __builtin_prefetch(&m_shouldReSaveLoc);
    __builtin_prefetch(&m_locationBeforeChange);
    __builtin_prefetch(&m_location);
}

void MySinglePic::prefetchFilingValues() const {
    __builtin_prefetch(&m_isKeeper);
    __builtin_prefetch(&m_isRejected);
    __builtin_prefetch(&m_bundleDependentImage);
    __builtin_prefetch(&m_bundleMasterImage);
    __builtin_prefetch(&m_fileFormatType);
    __builtin_prefetch(&m_spType);
    __builtin_prefetch(&m_spSingleFolder);
    __builtin_prefetch(&m_spSidecarExtensions);
    __builtin_prefetch(&m_pivMakeModel);
    __builtin_prefetch(&m_exifDict);
    __builtin_prefetch(&m_exifAuxDict);
    __builtin_prefetch(&m_makeModelSnLensDictCached);
    __builtin_prefetch(&m_spDateTimeOriginal);
    __builtin_prefetch(&m_cachedModifiedDateComps);
}

bool MySinglePic::hasLocationChangeIgnoringSpecialCases() const {
    if (!hasLocationChange()) {
        return false;
    }
    const MySinglePic* dependent = bundleDependentImage();
    if (!locAddedByTrackKey().isEmpty() && dependent && dependent->GPSTrackLocationLat() && !GPSTrackLocationLat()) {
        return false;
    }
    return !(isRaw() && addedLocation::isAdded(hasAddedLocation()) && appHub().addRawLocationsOnlyInSidecars());
}

bool MySinglePic::hasGroupLocationChange() const {
    const MySinglePic* master = bundleMasterImage();
    const MySinglePic& owner = master ? *master : *this;
    const MySinglePic* dependent = owner.bundleDependentImage();
    return owner.hasLocationChange() || (dependent && dependent->hasLocationChange());
}

bool MySinglePic::hasGroupLocationChangeExcludingTrackLink() const {
    return !isLinkedToFolderTracks() && hasGroupLocationChange();
}

// --- Errors and warnings ----------------------------------------------------------------------------------

bool MySinglePic::hasSaveErrorLocation() const { return (saveErrorType() & SaveError::kLocation) != 0; }

bool MySinglePic::hasSaveErrorTagAdd() const { return (saveErrorType() & SaveError::kTagAddition) != 0; }

bool MySinglePic::hasSaveErrorTime() const {
    return (saveErrorType() & SaveError::kDateTime) != 0 || hasSaveErrorTagAdd();
}

bool MySinglePic::hasSaveError() const { return hasSaveErrorTime() || hasSaveErrorLocation(); }

bool MySinglePic::hasBundleSaveError() const {
    return itemOrDependent(*this, [](const MySinglePic& pic) { return pic.hasSaveError(); });
}

bool MySinglePic::hasMajorDateDifference() const {
    constexpr uint64_t kMajor = MajorDateDifference::kEmbeddedZoneDisagrees | MajorDateDifference::kGroupMembersApart;
    return (majorDateDifferenceType() & kMajor) != 0;
}

bool MySinglePic::hasGroupDivergence() const {
    return (majorDateDifferenceType() & MajorDateDifference::kGroupDivergence) != 0;
}

bool MySinglePic::hasBundleMajorDateDifference() const {
    return itemOrDependent(*this, [](const MySinglePic& pic) { return pic.hasMajorDateDifference(); });
}

bool MySinglePic::hasBundleDiffTimezone() const {
    return itemOrDependent(*this, [](const MySinglePic& pic) {
        return (pic.majorDateDifferenceType() & MajorDateDifference::kEmbeddedZoneDisagrees) != 0;
    });
}

bool MySinglePic::hasBundlePossWrongTZ() const {
    return itemOrDependent(*this, [](const MySinglePic& pic) {
        return (pic.majorDateDifferenceType() & MajorDateDifference::kGroupMembersApart) != 0;
    });
}

bool MySinglePic::hasBundleMinorDateDifference() const {
    return itemOrDependent(*this, [](const MySinglePic& pic) { return pic.hasMinorDateDifference(); });
}

bool MySinglePic::hasBundleDstDivergence() const {
    return itemOrDependent(*this, [](const MySinglePic& pic) { return pic.dstDivergenceState() != 0; });
}

bool MySinglePic::hasBundleDstAmbiguityAtExport() const {
    return itemOrDependent(*this, [](const MySinglePic& pic) { return pic.dstAmbiguityAtExportState() != 0; });
}

bool MySinglePic::hasBundleDstAmbiguityAtImport() const {
    return itemOrDependent(*this, [](const MySinglePic& pic) { return pic.dstAmbiguityAtImportState() != 0; });
}

bool MySinglePic::hasEmptyMetaTags() const { return isNullerFile() && highlights(*this, "highlightEmptyMetaTags"); }

bool MySinglePic::hasEmptyMetaTagsAndThatsImportant() const {
    return itemOrDependent(*this, [](const MySinglePic& pic) { return pic.hasEmptyMetaTags(); }) &&
           highlights(*this, "highlightEmptyMetaTags");
}

bool MySinglePic::hasBundleMinorDateDifferencesAndThatsImportant() const {
    return hasBundleMinorDateDifference() && !hasBundleMajorDateDifference() &&
           highlights(*this, "highlightMinorDateDifferences");
}

bool MySinglePic::hasIgnoredEmbeddedMetas() const {
    return dateSource::isDatedWithoutMetadata(spType()) && !shouldAddExifDateTimeTags();
}

bool MySinglePic::hasIgnoredEmbeddedMetasAndThatsImportant() const {
    return itemOrDependent(*this, [](const MySinglePic& pic) { return pic.hasIgnoredEmbeddedMetas(); }) &&
           highlights(*this, "highlightMediaWithoutEmbeddedMetas");
}

bool MySinglePic::isPreferringFileDateAndThatsImportant() const {
    return itemOrDependent(*this, [](const MySinglePic& pic) { return pic.isPreferringFileDate(); }) &&
           highlights(*this, "highlightMediaPreferringFileDate");
}

bool MySinglePic::hasGroupDivergenceAndThatsImportant() const {
    return hasGroupDivergence() && highlights(*this, "highlightGroupDivergence");
}

bool MySinglePic::isMetaLessWith70Problem() const {
    if (dateSource::isFileDated(spType())) {
        if (const OptionalDate modified = spDateTimeModified(); modified && modified->secondsSince1970() < 0.0) {
            return true;
        }
    }
    const MySinglePic* dependent = bundleDependentImage();
    return dependent && dependent->isMetaLessWith70Problem();
}

// --- Filter values ----------------------------------------------------------------------------------------

int64_t MySinglePic::filter_rating() const {
    if (isRejected()) {
        return -1;
    }
    return isKeeper() ? 1 : 0;
}

int64_t MySinglePic::filter_mediaType() const {
    if (const MySinglePic* dependent = bundleDependentImage()) {
        return dependent->isMovie() ? 2 : 3;   // a Live Photo pair, a RAW+JPEG pair
    }
    return isMovie() ? 1 : 0;
}

int64_t MySinglePic::filter_mediaType_2() const { return compoundLivePhotoPrev() || compoundLivePhotoNext() ? 1 : 0; }

int64_t MySinglePic::filter_dataSource() const {
    const MySinglePic& pic = sortPic();
    switch (pic.spType()) {
    case DateSource::ExifOriginal:
        return pic.isCreaXmp() ? 8 : 0;
    case DateSource::ExifDigitized:
        return pic.isDigiXmp() ? 8 : 0;
    case DateSource::TiffModify:
        return pic.isModiXmp() ? 8 : 1;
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

bool MySinglePic::filter_miscState_0() const { return isUnsavedOrGroupHarmonized(); }

bool MySinglePic::filter_miscState_1() const { return hasBundleLocation(); }

bool MySinglePic::filter_miscState_2() const {
    const MediaFolder* folder = spSingleRealFolder();
    return folder && folder->hasAnyTimeZoneChangeForPic(*this);
}

bool MySinglePic::filter_miscState_3() const { return hasBundleSaveError() || hasRenameError() != 0; }

bool MySinglePic::filter_miscState_4() const { return fileState::isChangedOnDisk(bundleUnchangedState()); }

bool MySinglePic::filter_miscState_5() const { return bundleUnchangedState() == FileState::Missing; }

bool MySinglePic::filter_miscState_6() const {
    return hasBundleSaveError() || hasRenameError() != 0 || bundleUnchangedState() != FileState::Unchanged ||
           isMetaLessWith70Problem() || hasEmptyMetaTagsAndThatsImportant() ||
           hasBundleMinorDateDifferencesAndThatsImportant() || hasBundleMajorDateDifference() ||
           hasIgnoredEmbeddedMetasAndThatsImportant() || isPreferringFileDateAndThatsImportant() ||
           hasGroupDivergenceAndThatsImportant() || hasBundleDstDivergence() || hasBundleDstAmbiguityAtExport() ||
           hasBundleDstAmbiguityAtImport();
}

bool MySinglePic::filter_miscState_7() const { return bundleUnchangedState() == FileState::Outdated; }

OptionalDate MySinglePic::filter_dateTimeModified() const {
    const MySinglePic& pic = sortPic();
    return pic.isMetadataIgnored() ? std::nullopt : pic.spDateTimeModified();
}

QString MySinglePic::filter_pivMakeModel() const {
    const QString makeModel = pivMakeModelWithSn();
    return makeModel.size() < 2 ? QString() : makeModel;
}

QString MySinglePic::filter_pivMakeModelLens() const {
    const QString lens = pivMakeModelLensWithSn();
    return lens.isEmpty() ? QString() : lens;
}

// --- Camera and lens texts --------------------------------------------------------------------------------

std::optional<LensRecord> MySinglePic::lensInfos() const {
    if (std::optional<LensRecord> cached = makeModelSnLensDictCached()) {
        return cached;
    }
    const QVariantMap exif = exifDict();
    const QVariantMap aux = exifAuxDict();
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
    const_cast<MySinglePic*>(this)->setMakeModelSnLensDictCached(record);
    return record;
}

QString MySinglePic::pivMakeModelLens() const { return lensInfos().value_or(LensRecord{}).makeModel(); }

QString MySinglePic::pivMakeModelLensWithSn() const {
    const QString lens = pivMakeModelLens();
    const QString serial = lensInfos().value_or(LensRecord{}).sn;
    if (!serial.isEmpty() && appHub().shouldDiffLensesBySerialNumber()) {
        return QStringLiteral("%1  [%2]").arg(lens, serial);
    }
    return lens;
}

QString MySinglePic::pivBodySn() const { return bodySnIn(exifDict(), exifAuxDict()); }

QString MySinglePic::bodySnIn(const QVariantMap& exif, const QVariantMap& aux) {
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

QString MySinglePic::pivMakeModelWithSn() const {
    const QString makeModel = pivMakeModel();
    const QString serial = pivBodySn();
    if (appHub().shouldDiffCamerasBySerialNumber() && !serial.isEmpty() && makeModel.size() > 1) {
        return QStringLiteral("%1  [%2]").arg(makeModel, serial);
    }
    return makeModel;
}

// --- Other values -----------------------------------------------------------------------------------------

int64_t MySinglePic::thumbOrientationType() const {
    const QSize thumb = thumbs().spThumbSize();
    if (thumbs().isThumbSuppressed() || thumb.isEmpty()) {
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

bool MySinglePic::isDataMissingAndCanBeLoaded() const {
    if (!wasLocationDataSearched()) {
        return fileUnchangedState() != FileState::Missing;
    }
    return importedState::isLoadable(importedState()) && !didLateLoadThisSession() && gpsLat().has_value();
}

int64_t MySinglePic::validatedDSTOffsetStateWithNext(const MySinglePic& next) {
    if (const int64_t state = dstOffsetState(); state != 0) {
        return state;
    }
    const platform::TimeZone zone = platform::TimeZone::system();
    // An item without a date has no daylight-saving offset to compare.
    const auto offsetAt = [&zone](OptionalDate date) { return date ? zone.daylightSavingTimeOffset(*date) : 0.0; };
    const double own = offsetAt(spDateTimeModified_sort());
    const double following = offsetAt(next.spDateTimeModified_sort());
    const int64_t state = own == following ? -1 : (own > following ? 2 : 1);
    setDstOffsetState(state);
    return state;
}
