#pragma once

#include "media/MyThumbLayerCache.h"
#include "platform/AtomicValue.h"
#include "platform/Bytes.h"
#include "platform/Date.h"
#include "platform/MediaTime.h"

#include <QtCore/QMap>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtGui/QImage>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

class MediaFolder;
class MyShelfUndoTarget;
class QImageReader;

// Generated accessors of MySinglePic. Each declares the member m_<name> (initialised with the optional
// last arguments), the getter name() and the setter Setter(value):
//   HV_PIC_ATOMIC(Type, name, Setter)  a scalar in std::atomic, relaxed: views read it while import,
//                                      save and render threads write it, and no other value is published
//                                      through it.
//   HV_PIC_LINK(Type, name, Setter)    a non-owning pointer, published with release and read with acquire.
//   HV_PIC_VALUE(Type, name, Setter)   an object in platform::AtomicValue: a reader always gets a whole copy.
//   HV_PIC_DATE(name, Setter)          a nullable date in platform::AtomicDate.
#define HV_PIC_ATOMIC(Type, name, Setter, ...)                                                   \
public:                                                                                          \
    [[nodiscard]] Type name() const { return m_##name.load(std::memory_order_relaxed); }         \
    void Setter(Type value) { m_##name.store(value, std::memory_order_relaxed); }                \
                                                                                                 \
private:                                                                                         \
    std::atomic<Type> m_##name { __VA_ARGS__ }

#define HV_PIC_LINK(Type, name, Setter)                                                          \
public:                                                                                          \
    [[nodiscard]] Type* name() const { return m_##name.load(std::memory_order_acquire); }        \
    void Setter(Type* value) { m_##name.store(value, std::memory_order_release); }               \
                                                                                                 \
private:                                                                                         \
    std::atomic<Type*> m_##name { nullptr }

#define HV_PIC_VALUE(Type, name, Setter, ...)                                                    \
public:                                                                                          \
    [[nodiscard]] Type name() const { return m_##name.load(); }                                  \
    void Setter(Type value) { m_##name.store(std::move(value)); }                                \
                                                                                                 \
private:                                                                                         \
    platform::AtomicValue<Type> m_##name { __VA_ARGS__ }

#define HV_PIC_DATE(name, Setter)                                                                \
public:                                                                                          \
    [[nodiscard]] platform::OptionalDate name() const { return m_##name.load(); }                \
    void Setter(platform::OptionalDate value) { m_##name.store(value); }                         \
                                                                                                 \
private:                                                                                         \
    platform::AtomicDate m_##name

// Integer and fraction digit counts of a movie's latitude and longitude, to which the map rounds the
// movie's position.
struct QTMovLocDataMeasure2 {
    int64_t int1 = 0;
    int64_t int2 = 0;
    int64_t frac1 = std::numeric_limits<int64_t>::max();   // the largest value: no rounding
    int64_t frac2 = std::numeric_limits<int64_t>::max();
    bool operator==(const QTMovLocDataMeasure2&) const = default;
};

// One media item: a photo, RAW file or movie, or one member of a RAW+JPEG or Live Photo pair. It knows
// its file, which field gave its date (spType), the old and new value of every date it can write, its
// shift, location, rating, group partner, change and error states, movie positions and thumbnails.
//
// The folder owns its items, both members of a group included; the folder, group and neighbour links
// here never own. Destroying one member of a group clears its partner's link to it.
class MySinglePic {
public:
    // Bits of saveErrorType: what the last save failed to write.
    struct SaveError {
        static constexpr uint64_t kLocation = 1;
        static constexpr uint64_t kTagAddition = 2;   // through ExifTool
        static constexpr uint64_t kDateTime = 4;
    };
    // Bits of activeChangeType: changes in force.
    struct ActiveChange {
        static constexpr uint64_t kOwnShift = 1;        // own shift in single-item mode
        static constexpr uint64_t kTagsToAdd = 2;       // date-time tags to add
        static constexpr uint64_t kLocationMoved = 4;
    };
    // Bits of tagAddType: the EXIF date-time tags ExifTool is to add, each with its offset time.
    struct TagAdd {
        static constexpr uint64_t kDateTimeOriginal = 1;
        static constexpr uint64_t kCreateDate = 2;
        static constexpr uint64_t kModifyDate = 4;
    };
    // Bits of normalizationType: date-order problems.
    struct Normalization {
        static constexpr uint64_t kMetadataDateEarlier = 1;            // earlier than the date it follows
        static constexpr uint64_t kFileModificationBeforeCreation = 4;
    };
    // Bits of majorDateDifferenceType.
    struct MajorDateDifference {
        static constexpr uint64_t kEmbeddedZoneDisagrees = 1;   // an offset or UTC stamp vs the source zone
        static constexpr uint64_t kGroupMembersApart = 2;       // 301 s or more with one local date source
        static constexpr uint64_t kGroupDivergence = 4;
    };
    // Date-kind bits of dstDivergenceState, dstAmbiguityAtImportState and dstAmbiguityAtExportState.
    struct DateKind {
        static constexpr uint64_t kOriginal = 1;
        static constexpr uint64_t kDigitized = 2;
        static constexpr uint64_t kModify = 4;
    };
    // Values of fileUnchangedState.
    struct FileState {
        static constexpr int64_t kUnchanged = 0;
        static constexpr int64_t kMissing = 1;
        static constexpr int64_t kCannotOpen = 2;
        static constexpr int64_t kSizeOrFileDatesChanged = 3;
        static constexpr int64_t kContentChanged = 4;   // a recorded byte, an XMP date record or a sidecar
        static constexpr int64_t kOutdated = 5;         // older state version, or a re-import would add values
    };
    // Values of importedState.
    struct ImportedState {
        static constexpr int64_t kNeverSet = 0;
        static constexpr int64_t kToRecheck = 1;
        static constexpr int64_t kWouldBenefitFromReImport = 2;
        static constexpr int64_t kRecheckAddedOffsetTimes = 3;
        static constexpr int64_t kRecheckAddedMovieMetadataDate = 4;
        static constexpr int64_t kNothingToAdd = 5;
        static constexpr int64_t kLateLoaded = 9;
    };
    // Values of fileFormatType.
    struct FileFormat {
        static constexpr int64_t kUnsupported = 0;
        static constexpr int64_t kJpeg = 1;
        static constexpr int64_t kHeif = 2;
        static constexpr int64_t kRaw = 3;
        static constexpr int64_t kTiff = 4;
        static constexpr int64_t kWebP = 5;
        static constexpr int64_t kPict = 6;
        static constexpr int64_t kGif = 7;
        static constexpr int64_t kPng = 8;
        static constexpr int64_t kAvif = 9;
        static constexpr int64_t kQuickTimeMovie = 20;
        static constexpr int64_t kMpeg4Movie = 21;
        static constexpr int64_t kOtherMovie = 50;
    };

    // tiffHeaderStartOffset of a file without TIFF header.
    static constexpr uint32_t kNoTiffHeader = 0xFFFFFFFF;
    // newLocationHAccuracy when no accuracy was given.
    static constexpr double kNoAccuracy = std::numeric_limits<double>::max();
    // gpsLatOld and gpsLongOld of an item that had no location before its unsaved change.
    static constexpr double kNoLocationBeforeChange = 9223372036854775807.0;
    // The sidecar list of a dependent whose XMP sidecar belongs to the whole group.
    static inline const QString kXmpMasterMarker = QStringLiteral("isXmpMaster");
    // One record per view that draws the item: timelines 0 to 2, main grid 3, second grid 4.
    static constexpr std::size_t kThumbLayerCacheCount = 5;

    using DateInfo = std::optional<platform::OptionalDate>;   // none: unset; an empty date: the null marker
    using MovPositionThumbs = QMap<QString, QByteArray>;
    using ThumbLayerCaches = std::array<std::unique_ptr<MyThumbLayerCache>, kThumbLayerCacheCount>;
    // Calendar fields of the new main date, cached for the quick selections.
    struct DateComps {
        int era = 1;
        int year = 1970;
        int month = 1;
        int day = 1;
        int weekday = 1;
        bool operator==(const DateComps&) const = default;
    };

    // Draws the next session id; the folder, the item's spType and date come from the import.
    MySinglePic(const QString& name, MediaFolder* folder, int32_t type, platform::OptionalDate date,
                const QImage& thumb = {});
    ~MySinglePic();
    MySinglePic(const MySinglePic&) = delete;
    MySinglePic& operator=(const MySinglePic&) = delete;

    // The process-wide session counter (starting at 1), for the constructor and the state restore.
    static uint32_t nextSessionUniqueId();

    // Replaces the five per-view layer records with new ones.
    void setupThumbCaches();
    [[nodiscard]] MyThumbLayerCache& thumbLayerCache(std::size_t viewIndex) {
        return *m_thumbLayerCaches.at(viewIndex);
    }
    [[nodiscard]] const ThumbLayerCaches& thumbLayerCaches() const { return m_thumbLayerCaches; }

    // Identity.
    [[nodiscard]] QString uniqueString() const;
    // The cache key of one rendering variant; an add-on of 0 stands for speccedPreviewType().
    [[nodiscard]] QString uniqueStringWithAddon(int64_t addon) const;
    [[nodiscard]] QString description() const;

    // Names and paths.
    [[nodiscard]] QString spName() const { return m_spName.load(); }
    // The master of a group renames its dependent along: the new base name with the dependent's extension.
    void setSpName(const QString& name);
    [[nodiscard]] QString spBaseName() const;
    [[nodiscard]] QString spPath() const;
    [[nodiscard]] QString spDisplayName() const;
    [[nodiscard]] bool hasCachedTargetName() const { return !cachedTargetName().isNull(); }
    [[nodiscard]] QString cleanCachedTargetName() const;
    [[nodiscard]] QString spTargetName() const;
    [[nodiscard]] QString spSortNameCachedErrorOrReal() const;
    [[nodiscard]] bool isSearchResult() const;

    // Sidecars and group partner files.
    void addSidecarExtension(const QString& extension);
    void removeXmpSidecarExtension();
    // The path of the group's XMP sidecar as this item answers for it; null when it answers for none.
    [[nodiscard]] QString spXMPPath() const;
    [[nodiscard]] QStringList spSidecarPaths() const;
    [[nodiscard]] QStringList spSidecarFiles() const;
    [[nodiscard]] int64_t filesCount() const { return spSidecarExtensions().size() + 1; }

    // Folder.
    [[nodiscard]] MediaFolder* spSingleRealFolder() const { return m_spSingleFolder.load(std::memory_order_acquire); }
    // The selected compound folder while it holds the item's folder, else the item's own folder.
    [[nodiscard]] MediaFolder* spSingleFolder() const;
    void setSpSingleFolder(MediaFolder* folder) { m_spSingleFolder.store(folder, std::memory_order_release); }
    [[nodiscard]] int64_t spCategory() const;

    // Kinds, from the date source type.
    [[nodiscard]] bool isMovie() const;
    [[nodiscard]] bool isQtMovie() const;
    [[nodiscard]] bool isNullerFile() const;
    [[nodiscard]] bool hasImportOptionChanges() const;
    [[nodiscard]] bool isPreferringFileDate() const;
    [[nodiscard]] bool isMetadataIgnored() const;
    [[nodiscard]] bool isRaw() const { return fileFormatType() == FileFormat::kRaw; }

    // Movies.
    [[nodiscard]] bool hasUnsavedMovieChapter() const;
    [[nodiscard]] QTMovLocDataMeasure2 needsLocRounding() const;
    [[nodiscard]] platform::Bytes qTMetaDateData() const;
    // The movie's metadata creation stamp; null without one.
    [[nodiscard]] QString qTMetaDateString() const;
    // Dates the movie half of a Live Photo pair by its metadata creation stamp.
    void transformToLivePhotoMovie();

    // Rating and tracks.
    [[nodiscard]] bool isNeutral() const { return !isKeeper() && !isRejected(); }
    [[nodiscard]] bool isLinkedToFolderTracks() const { return linkedToFolderTracksType() > 0; }

    // Change bits; a change of value makes the sidebar refresh its unsaved state.
    [[nodiscard]] uint64_t activeChangeType() const { return m_activeChangeType.load(std::memory_order_relaxed); }
    void setActiveChangeType(uint64_t type);

    // Sets typeString to the MIME type of the file once; a missing file leaves it null.
    void fillTypeString();
    [[nodiscard]] int64_t speccedPreviewType() const;
    void updateIndicesInFolder();
    void updateIndexInFolder_filtered();

    // "-" when the file names no make or model.
    [[nodiscard]] QString pivMakeModel() const;
    void setPivMakeModel(QString makeModel) { m_pivMakeModel.store(std::move(makeModel)); }

    // Field bytes, offsets, size and file-system dates read from the file.
    [[nodiscard]] QVariantMap singlePicAttributes() const;
    void setSinglePicAttributes(QVariantMap attributes);
    [[nodiscard]] QVariant picAttributeForKey(const QString& key) const;
    void setPicAttribute(const QVariant& value, const QString& key);
    void removePicAttributeForKey(const QString& key);

    // Identity and file.
    HV_PIC_ATOMIC(uint32_t, sessionUniqueId, setSessionUniqueId, nextSessionUniqueId());
    HV_PIC_VALUE(QString, UUID, setUUID);
    HV_PIC_VALUE(QString, spNameAtImport, setSpNameAtImport);
    HV_PIC_VALUE(QStringList, spSidecarExtensions, setSpSidecarExtensions);
    HV_PIC_ATOMIC(bool, isExtensionHidden, setIsExtensionHidden);
    HV_PIC_ATOMIC(int64_t, fileFormatType, setFileFormatType);
    HV_PIC_ATOMIC(int32_t, spType, setSpType);
    HV_PIC_VALUE(QString, typeString, setTypeString);
    HV_PIC_ATOMIC(uint32_t, tiffHeaderStartOffset, setTiffHeaderStartOffset);
    HV_PIC_ATOMIC(bool, tiffHeaderType, setTiffHeaderType);
    HV_PIC_ATOMIC(uint32_t, previewSoiOffset, setPreviewSoiOffset);
    HV_PIC_ATOMIC(uint32_t, previewEoiOffset, setPreviewEoiOffset);
    HV_PIC_ATOMIC(int64_t, fileUnchangedState, setFileUnchangedState);
    HV_PIC_DATE(lastCheckedAt, setLastCheckedAt);
    HV_PIC_ATOMIC(bool, isInvalidDueToChangesAfterImport, setIsInvalidDueToChangesAfterImport);
    HV_PIC_ATOMIC(bool, isVerifiedDuringSave, setIsVerifiedDuringSave);
    HV_PIC_ATOMIC(bool, isWriteUnnecessaryDuringActiveSave, setIsWriteUnnecessaryDuringActiveSave);
    HV_PIC_ATOMIC(bool, didRefreshTimesAfterSave, setDidRefreshTimesAfterSave);
    HV_PIC_ATOMIC(bool, isMovedToTrash, setIsMovedToTrash);

    // Dates.
    HV_PIC_DATE(spDateTimeOriginal, setSpDateTimeOriginal);
    HV_PIC_DATE(exifDateTimeOriginalOLD, setExifDateTimeOriginalOLD);
    HV_PIC_DATE(exifDateTimeOriginalNEW, setExifDateTimeOriginalNEW);
    HV_PIC_DATE(exifDateTimeDigitizedOLD, setExifDateTimeDigitizedOLD);
    HV_PIC_DATE(exifDateTimeDigitizedNEW, setExifDateTimeDigitizedNEW);
    HV_PIC_DATE(tiffDateTimeOLD, setTiffDateTimeOLD);
    HV_PIC_DATE(tiffDateTimeNEW, setTiffDateTimeNEW);
    HV_PIC_DATE(fileCreationDateOLD, setFileCreationDateOLD);
    HV_PIC_DATE(fileCreationDateNEW, setFileCreationDateNEW);
    HV_PIC_DATE(fileModificationDateOLD, setFileModificationDateOLD);
    HV_PIC_DATE(fileModificationDateNEW, setFileModificationDateNEW);
    HV_PIC_DATE(spGpsUTCDate, setSpGpsUTCDate);
    HV_PIC_ATOMIC(double, singlePicModification, setSinglePicModification, 0.0);
    HV_PIC_ATOMIC(double, singlePicModification_backup, setSinglePicModification_backup, 0.0);
    HV_PIC_DATE(spDateTimeModified_tempFIX, setSpDateTimeModified_tempFIX);
    HV_PIC_VALUE(DateInfo, tempTimeDuringLiveMod, setTempTimeDuringLiveMod);
    HV_PIC_ATOMIC(double, tempMoveDateByDuringLiveMod, setTempMoveDateByDuringLiveMod, 0.0);
    HV_PIC_ATOMIC(int64_t, tempIdxFullDuringLiveMod, setTempIdxFullDuringLiveMod);
    HV_PIC_VALUE(std::optional<DateComps>, cachedModifiedDateComps, setCachedModifiedDateComps);
    HV_PIC_ATOMIC(bool, isCreaXmp, setIsCreaXmp);
    HV_PIC_ATOMIC(bool, isDigiXmp, setIsDigiXmp);
    HV_PIC_ATOMIC(bool, isModiXmp, setIsModiXmp);
    HV_PIC_ATOMIC(bool, hasModiXmp, setHasModiXmp);
    HV_PIC_ATOMIC(bool, isGpsXmp, setIsGpsXmp);
    HV_PIC_DATE(livePhotoExactTimeCached, setLivePhotoExactTimeCached);
    HV_PIC_ATOMIC(int64_t, usesSimplerLPExactTime_cached, setUsesSimplerLPExactTime_cached);
    HV_PIC_DATE(slideshowMovCreationDateJustForLPComps, setSlideshowMovCreationDateJustForLPComps);

    // Changes, errors and warnings.
    HV_PIC_ATOMIC(uint64_t, saveErrorType, setSaveErrorType);
    HV_PIC_ATOMIC(uint64_t, tagAddType, setTagAddType);
    HV_PIC_ATOMIC(uint64_t, normalizationType, setNormalizationType);
    HV_PIC_ATOMIC(uint64_t, majorDateDifferenceType, setMajorDateDifferenceType);
    HV_PIC_ATOMIC(bool, hasMinorDateDifference, setHasMinorDateDifference);
    HV_PIC_ATOMIC(uint64_t, dstDivergenceState, setDstDivergenceState);
    HV_PIC_ATOMIC(uint64_t, dstAmbiguityAtImportState, setDstAmbiguityAtImportState);
    HV_PIC_ATOMIC(uint64_t, dstAmbiguityAtExportState, setDstAmbiguityAtExportState);
    HV_PIC_ATOMIC(int64_t, usesAltTimeAtAmbiguityReason, setUsesAltTimeAtAmbiguityReason);
    HV_PIC_ATOMIC(int64_t, dstOffsetState, setDstOffsetState);
    HV_PIC_ATOMIC(bool, isUnsavedDueToTZC, setIsUnsavedDueToTZC);
    HV_PIC_ATOMIC(int32_t, hasRenameError, setHasRenameError);
    HV_PIC_ATOMIC(bool, shouldAddExifDateTimeTags, setShouldAddExifDateTimeTags);
    HV_PIC_ATOMIC(bool, didAddExifDateTimeTags, setDidAddExifDateTimeTags);
    HV_PIC_ATOMIC(bool, isAffectedBySave, setIsAffectedBySave);
    HV_PIC_ATOMIC(int64_t, importedState, setImportedState);
    HV_PIC_ATOMIC(int64_t, importStateRefreshId, setImportStateRefreshId);
    HV_PIC_ATOMIC(int64_t, wouldBenefitFromReImport, setWouldBenefitFromReImport);
    HV_PIC_ATOMIC(int64_t, reimportId, setReimportId);
    HV_PIC_VALUE(QVariantMap, tempDataAtReimport, setTempDataAtReimport);
    HV_PIC_ATOMIC(int64_t, metaDataIncludedState, setMetaDataIncludedState);
    HV_PIC_VALUE(QList<int>, metasReadOnSystem, setMetasReadOnSystem);

    // Location: decimal degrees, north and east positive; none = no location.
    HV_PIC_VALUE(std::optional<double>, gpsLat, setGpsLat);
    HV_PIC_VALUE(std::optional<double>, gpsLong, setGpsLong);
    // Before the first unsaved change; none = no unsaved change, kNoLocationBeforeChange = had none.
    HV_PIC_VALUE(std::optional<double>, gpsLatOld, setGpsLatOld);
    HV_PIC_VALUE(std::optional<double>, gpsLongOld, setGpsLongOld);
    HV_PIC_VALUE(std::optional<double>, gpsLatTemp, setGpsLatTemp);
    HV_PIC_VALUE(std::optional<double>, gpsLongTemp, setGpsLongTemp);
    HV_PIC_ATOMIC(double, newLocationHAccuracy, setNewLocationHAccuracy, kNoAccuracy);
    HV_PIC_ATOMIC(int64_t, hasAddedLocation, setHasAddedLocation);
    HV_PIC_VALUE(QString, locAddedByTrackKey, setLocAddedByTrackKey);
    HV_PIC_VALUE(QString, lastSave_locAddedByTrackKey, setLastSave_locAddedByTrackKey);
    HV_PIC_ATOMIC(double, lastSave_trackTimeCorrection, setLastSave_trackTimeCorrection, 0.0);
    HV_PIC_ATOMIC(int64_t, linkedToFolderTracksType, setLinkedToFolderTracksType);
    HV_PIC_ATOMIC(bool, isTrackLinkingPrevented, setIsTrackLinkingPrevented);
    HV_PIC_ATOMIC(bool, needsTrackLocationRefresh, setNeedsTrackLocationRefresh);
    HV_PIC_ATOMIC(bool, shouldReSaveLoc, setShouldReSaveLoc);
    HV_PIC_ATOMIC(bool, wasLocationDataSearched, setWasLocationDataSearched);
    HV_PIC_ATOMIC(bool, needsInternalDataRefresh, setNeedsInternalDataRefresh);
    HV_PIC_VALUE(QVariantMap, relevantSidecarInfos, setRelevantSidecarInfos);
    HV_PIC_ATOMIC(double, tempGpsDistance, setTempGpsDistance, 0.0);

    // Rating and jump marker (1 to 5, 0 none).
    HV_PIC_ATOMIC(bool, isKeeper, setIsKeeper);
    HV_PIC_ATOMIC(bool, isRejected, setIsRejected);
    HV_PIC_ATOMIC(int64_t, marker, setMarker, 0);

    // Group links.
    HV_PIC_LINK(MySinglePic, bundleDependentImage, setBundleDependentImage);
    HV_PIC_LINK(MySinglePic, bundleMasterImage, setBundleMasterImage);
    HV_PIC_ATOMIC(bool, isBundleDependentImage, setIsBundleDependentImage);
    HV_PIC_VALUE(std::optional<bool>, isPossibleBundlePic, setIsPossibleBundlePic);   // none: not yet known
    HV_PIC_VALUE(std::optional<bool>, isPossibleBundlePicTemp, setIsPossibleBundlePicTemp);
    HV_PIC_LINK(MySinglePic, compoundLivePhotoPrev, setCompoundLivePhotoPrev);
    HV_PIC_LINK(MySinglePic, compoundLivePhotoNext, setCompoundLivePhotoNext);
    HV_PIC_ATOMIC(int64_t, forceGroupInView, setForceGroupInView);
    HV_PIC_ATOMIC(int64_t, livePhotoPreviewDisplayWAType, setLivePhotoPreviewDisplayWAType);
    HV_PIC_ATOMIC(int64_t, seemsRealLivePhotoType, setSeemsRealLivePhotoType);

    // Image description.
    HV_PIC_ATOMIC(int32_t, pivImageWidth, setPivImageWidth);
    HV_PIC_ATOMIC(int32_t, pivImageHeight, setPivImageHeight);
    HV_PIC_ATOMIC(int32_t, pivExifWidth, setPivExifWidth);
    HV_PIC_ATOMIC(int32_t, pivExifHeight, setPivExifHeight);
    HV_PIC_VALUE(QSizeF, pivMaxDisplaySize, setPivMaxDisplaySize);
    HV_PIC_VALUE(QSizeF, pivInternalPreviewSize_specialCase, setPivInternalPreviewSize_specialCase);
    HV_PIC_VALUE(QSizeF, largestThumbSize, setLargestThumbSize);
    HV_PIC_ATOMIC(int32_t, sizeVerificationLevel, setSizeVerificationLevel, 0);
    HV_PIC_ATOMIC(int64_t, recheckImageSizeType, setRecheckImageSizeType);
    HV_PIC_ATOMIC(bool, isSpecDone, setIsSpecDone);
    HV_PIC_ATOMIC(bool, didTryLateComplete, setDidTryLateComplete);
    HV_PIC_ATOMIC(bool, didLateLoadThisSession, setDidLateLoadThisSession);
    HV_PIC_ATOMIC(bool, isUnsupportedRaw, setIsUnsupportedRaw);
    HV_PIC_ATOMIC(uint8_t, forcedPreviewMode, setForcedPreviewMode, 0);
    HV_PIC_VALUE(QVariantMap, exifDict, setExifDict);
    HV_PIC_VALUE(QVariantMap, exifAuxDict, setExifAuxDict);
    HV_PIC_VALUE(QVariantMap, tiffDict, setTiffDict);
    HV_PIC_VALUE(QVariantMap, customDict, setCustomDict);
    HV_PIC_VALUE(std::optional<QVariantMap>, makeModelSnLensDictCached, setMakeModelSnLensDictCached);
    HV_PIC_VALUE(QString, infoString2Cache, setInfoString2Cache);
    HV_PIC_ATOMIC(bool, isMoved, setIsMoved);

    // Thumbnails.
    HV_PIC_VALUE(QImage, spThumb, setSpThumb);
    HV_PIC_ATOMIC(bool, isThumbSuppressed, setIsThumbSuppressed);
    HV_PIC_ATOMIC(bool, didEXIFThumbFail, setDidEXIFThumbFail, false);
    HV_PIC_ATOMIC(bool, didBuildThumbFail, setDidBuildThumbFail);
    HV_PIC_ATOMIC(bool, isLegalCacheEviction, setIsLegalCacheEviction);
    HV_PIC_ATOMIC(bool, lastPreviewWasError, setLastPreviewWasError);
    HV_PIC_ATOMIC(bool, wasVisisbleInPreviewsWithoutThumb, setWasVisisbleInPreviewsWithoutThumb);
    HV_PIC_VALUE(std::shared_ptr<QImageReader>, tempImageSource, setTempImageSource);
    HV_PIC_ATOMIC(int64_t, tempMaxSide, setTempMaxSide);
    HV_PIC_VALUE(QVariantMap, tempCache, setTempCache);

    // Movies: seconds, -1 for stills.
    HV_PIC_ATOMIC(double, movDuration, setMovDuration, -1.0);
    HV_PIC_VALUE(platform::MediaTime, movCurrentTime, setMovCurrentTime, platform::MediaTime::zero());
    HV_PIC_VALUE(platform::MediaTime, movChapterTime, setMovChapterTime, platform::MediaTime::zero());
    HV_PIC_VALUE(platform::MediaTime, livePhotoStillImageTime, setLivePhotoStillImageTime,
                 platform::MediaTime::invalid());
    // Marked positions keyed by seconds as text; each a map holding among others "isSaved".
    HV_PIC_VALUE(QVariantMap, movPositions, setMovPositions);
    HV_PIC_VALUE(MovPositionThumbs, movPositionThumbs, setMovPositionThumbs);
    HV_PIC_VALUE(QString, currentMovPosKey, setCurrentMovPosKey);
    HV_PIC_VALUE(QString, chapterMovPosKey, setChapterMovPosKey);
    HV_PIC_ATOMIC(bool, didMoviePositionChange, setDidMoviePositionChange);
    HV_PIC_ATOMIC(bool, didTryToLoadChapters, setDidTryToLoadChapters);
    // The header record kept while a QuickTime movie was dated quickly during the load.
    HV_PIC_VALUE(std::optional<QVariantMap>, qTMovieLateReadingInfo, setQTMovieLateReadingInfo);

    // Views, selection and renaming; indices are -1 while the item is in no source.
    HV_PIC_ATOMIC(int64_t, indexInSource_full, setIndexInSource_full, -1);
    HV_PIC_ATOMIC(int64_t, indexInSource_filtered, setIndexInSource_filtered, -1);
    HV_PIC_ATOMIC(int64_t, indexInFolder_full, setIndexInFolder_full);
    HV_PIC_ATOMIC(int64_t, indexInFolder_filtered, setIndexInFolder_filtered);
    HV_PIC_ATOMIC(bool, tempIsInFilterGroup, setTempIsInFilterGroup);
    HV_PIC_VALUE(std::shared_ptr<MyShelfUndoTarget>, WA_shelfUndoTarget, setWA_shelfUndoTarget);
    HV_PIC_ATOMIC(bool, isFirstMoveChange, setIsFirstMoveChange);
    // The name the rename computed, kept when the rename failed.
    HV_PIC_VALUE(QString, cachedTargetName, setCachedTargetName);
    // cachedTargetName ends in a 6-character counter add-on.
    HV_PIC_ATOMIC(bool, hasCTNAddonCounter, setHasCTNAddonCounter);
    HV_PIC_VALUE(QString, theNewTargetBaseNameDuringRenameOnly, setTheNewTargetBaseNameDuringRenameOnly);
    HV_PIC_VALUE(QVariantMap, lastRenameAddOns, setLastRenameAddOns);

private:
    platform::AtomicValue<QString> m_spName;
    std::atomic<MediaFolder*> m_spSingleFolder{nullptr};
    std::atomic<uint64_t> m_activeChangeType{0};
    platform::AtomicValue<QString> m_pivMakeModel;
    mutable std::mutex m_attributesMutex;
    QVariantMap m_singlePicAttributes;
    ThumbLayerCaches m_thumbLayerCaches;
};
