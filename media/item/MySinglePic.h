#pragma once

#include "media/SaveErrorId.h"
#include "media/item/AddedLocation.h"
#include "media/item/LensRecord.h"
#include "media/item/LocationFieldWriter.h"
#include "media/item/DateSource.h"
#include "media/item/DstChecks.h"
#include "media/item/FileFormat.h"
#include "media/item/FileState.h"
#include "media/item/ItemArchivingFolder.h"
#include "media/item/ItemLocation.h"
#include "media/item/ForcedPreview.h"
#include "media/item/ImageSizeRecheck.h"
#include "media/item/ImportedState.h"
#include "media/item/LivePhotoMovieType.h"
#include "media/item/MajorDateDifference.h"
#include "media/item/MetadataIncludedState.h"
#include "media/item/PicLocation.h"
#include "media/item/QTMovLocDataMeasure2.h"
#include "media/item/RecordedStamp.h"
#include "media/item/RecordedAttributeKeys.h"
#include "media/item/TagAdd.h"
#include "media/item/TrackLink.h"
#include "media/item/XmpDateType.h"
#include "media/readers/ImageProperties.h"
#include "platform/ArchivedField.h"
#include "platform/AtomicValue.h"
#include "platform/Bytes.h"
#include "platform/Date.h"
#include "platform/FileTimes.h"
#include "platform/KeyedArchiver.h"
#include "platform/MediaTime.h"
#include "platform/PositionedReader.h"
#include "platform/TimeZone.h"

#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtGui/QImage>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

class AppHub;
class ImageSource;
class ItemIntake;
class ItemVerification;
class ItemChangeStates;
class ItemDates;
class ItemRecord;
class ItemRecheck;
class ItemZones;
class ItemLivePhotoTimes;
class ItemDisplayStrings;
class ItemImageValues;
class ItemRenameState;
class ItemThumbs;
class ItemMovie;
class ItemCurrentImage;
class ItemInPlaceSave;
class ItemLocationSave;
class ItemFileRefresh;
class ItemNewDates;
class ItemXmpWriting;
class MediaFolder;
class MovieAsset;
class MyShelfUndoTarget;
class ThumbsController;
struct ThumbCacheEntry;
class QImageReader;
class QWindow;
struct SaveOptions;
struct ZoneProvider;

namespace platform {
class KeyedUnarchiver;
class UserDefaults;
}   // namespace platform

// Generated accessors of MySinglePic. Each declares the member m_<name> (initialised with the optional
// last arguments), the getter name() and the setter Setter(value):
//   HV_PIC_ATOMIC(Type, name, Setter)  a scalar in std::atomic, relaxed: views read it while import,
//                                      save and render threads write it, and no other value is published
//                                      through it.
//   HV_PIC_LINK(Type, name, Setter)    a non-owning pointer, published with release and read with acquire.
//   HV_PIC_VALUE(Type, name, Setter)   an object in platform::AtomicValue: a reader always gets a whole copy.
//   HV_PIC_DATE(name, Setter)          a nullable date in platform::AtomicDate.
#define HV_PIC_ATOMIC(Type, name, Setter, ...)                                           \
public:                                                                                  \
    [[nodiscard]] Type name() const { return m_##name.load(std::memory_order_relaxed); } \
    void Setter(Type value) { m_##name.store(value, std::memory_order_relaxed); }        \
                                                                                         \
private:                                                                                 \
    std::atomic<Type> m_##name { __VA_ARGS__ }

#define HV_PIC_LINK(Type, name, Setter)                                                   \
public:                                                                                   \
    [[nodiscard]] Type* name() const { return m_##name.load(std::memory_order_acquire); } \
    void Setter(Type* value) { m_##name.store(value, std::memory_order_release); }        \
                                                                                          \
private:                                                                                  \
    std::atomic<Type*> m_##name { nullptr }

#define HV_PIC_VALUE(Type, name, Setter, ...)                     \
public:                                                           \
    [[nodiscard]] Type name() const { return m_##name.load(); }   \
    void Setter(Type value) { m_##name.store(std::move(value)); } \
                                                                  \
private:                                                          \
    platform::AtomicValue<Type> m_##name { __VA_ARGS__ }

#define HV_PIC_DATE(name, Setter)                                                 \
public:                                                                           \
    [[nodiscard]] platform::OptionalDate name() const { return m_##name.load(); } \
    void Setter(platform::OptionalDate value) { m_##name.store(value); }          \
                                                                                  \
private:                                                                          \
    platform::AtomicDate m_##name

// One media item: a photo, RAW file or movie, or one member of a RAW+JPEG or Live Photo pair. It knows
// its file, which field gave its date (spType), the old and new value of every date it can write, its
// shift, location, rating, group partner, change and error states, movie positions and thumbnails.
//
// The folder owns its items, both members of a group included; the folder, group and neighbour links
// here never own. Destroying one member of a group clears its partner's link to it. Background work that must
// outlive a moment (thumbnail building and rendering) holds an item through weak_from_this(), so an item that is not
// owned by a shared pointer gets no such work.
class MySinglePic : public platform::Archivable, public std::enable_shared_from_this<MySinglePic> {
public:
    // Bits of saveErrorType: what the last save failed to write.
    struct SaveError {
        static constexpr uint64_t kLocation = 1;
        static constexpr uint64_t kTagAddition = 2;   // through ExifTool
        static constexpr uint64_t kDateTime = 4;
    };
    // Bits of activeChangeType: changes in force.
    struct ActiveChange {
        static constexpr uint64_t kOwnShift = 1;   // own shift in single-item mode
        static constexpr uint64_t kTagsToAdd = 2;   // date-time tags to add
        static constexpr uint64_t kLocationMoved = 4;
    };
    // The EXIF date-time tags ExifTool is to add (tagAddType).
    using TagAdd = ::TagAdd;
    // Bits of normalizationType: date-order problems.
    struct Normalization {
        static constexpr uint64_t kMetadataDateEarlier = 1;   // earlier than the date it follows
        static constexpr uint64_t kFileModificationBeforeCreation = 4;
    };
    // The checks of majorDateDifferenceType.
    using MajorDateDifference = ::MajorDateDifference;
    // The date kinds of dstDivergenceState, dstAmbiguityAtImportState and dstAmbiguityAtExportState.
    using DateKind = ::DateKind;
    // Values of fileUnchangedState.
    using FileState = ::FileState;
    [[nodiscard]] static constexpr bool isChangedOnDisk(FileState state) { return fileState::isChangedOnDisk(state); }
    // Values of importedState.
    using ImportedState = ::ImportedState;
    // Values of fileFormatType.
    using FileFormat = ::FileFormat;

    // tiffHeaderStartOffset of a file without TIFF header.
    static constexpr uint32_t kNoTiffHeader = 0xFFFFFFFF;
    // newLocationHAccuracy when no accuracy was given.
    static constexpr double kNoAccuracy = picLocation::kNoAccuracy;
    // gpsLatOld and gpsLongOld of an item that had no location before its unsaved change.
    static constexpr double kNoLocationBeforeChange = picLocation::kNoLocationBeforeChange;

    using MovPositionThumbs = QMap<QString, QByteArray>;

    // Draws the next session id; the folder, the item's spType and date come from the import. The item asks the
    // application through its folder's hub.
    MySinglePic(const QString& name, MediaFolder& folder, DateSource type, platform::OptionalDate date,
                const QImage& thumb = {});
    // An item outside every folder (a sample, a movie still's metadata, an item read before its folder), asking the
    // application through this hub.
    MySinglePic(AppHub& hub, const QString& name, DateSource type, platform::OptionalDate date,
                const QImage& thumb = {});
    ~MySinglePic();
    MySinglePic(const MySinglePic&) = delete;
    MySinglePic& operator=(const MySinglePic&) = delete;

    // The process-wide session counter (starting at 1), for the constructor and the state restore.
    static uint32_t nextSessionUniqueId();

    // ======== Parts ========
    // The item's parts, each declared in media/item/<its class>.h. The parts that keep values of their own are owned
    // by the item and live as long as it does.
    // The file record as it was read, singlePicAttributes.
    [[nodiscard]] ItemRecord& record() { return *m_record; }
    [[nodiscard]] const ItemRecord& record() const { return *m_record; }
    // The thumbnails and the records of the views that draw the item.
    [[nodiscard]] ItemThumbs& thumbs() { return *m_thumbs; }
    [[nodiscard]] const ItemThumbs& thumbs() const { return *m_thumbs; }
    // The item date, the new main date with the shifts, the OLD and NEW field dates.
    [[nodiscard]] ItemDates& dates() { return *m_dates; }
    [[nodiscard]] const ItemDates& dates() const { return *m_dates; }
    // The proof that the file is still as it was read.
    [[nodiscard]] ItemVerification& verification() { return *m_verification; }
    [[nodiscard]] const ItemVerification& verification() const { return *m_verification; }
    // What the views, the save run, the checks and the filters ask of the item.
    [[nodiscard]] ItemChangeStates& changeStates() { return *m_changeStates; }
    [[nodiscard]] const ItemChangeStates& changeStates() const { return *m_changeStates; }
    // Local dates read in the source zone and the checks that mark doubtful dates.
    [[nodiscard]] ItemZones& zones() { return *m_zones; }
    [[nodiscard]] const ItemZones& zones() const { return *m_zones; }
    // When the still of a Live Photo pair was taken and when its movie starts.
    [[nodiscard]] ItemLivePhotoTimes& livePhotoTimes() { return *m_livePhotoTimes; }
    [[nodiscard]] const ItemLivePhotoTimes& livePhotoTimes() const { return *m_livePhotoTimes; }
    // The names an item is shown under and its information lines.
    [[nodiscard]] ItemDisplayStrings& displayStrings() { return *m_displayStrings; }
    [[nodiscard]] const ItemDisplayStrings& displayStrings() const { return *m_displayStrings; }
    // What the rename keeps of the item.
    [[nodiscard]] ItemRenameState& renameState() { return *m_renameState; }
    [[nodiscard]] const ItemRenameState& renameState() const { return *m_renameState; }
    // The position with its accuracy and the position before the change, the location's questions and moves.
    [[nodiscard]] ItemLocation& location() { return m_location; }
    [[nodiscard]] const ItemLocation& location() const { return m_location; }

    // The parts below keep nothing but the item: each call makes one, as cheap as a pointer (a const item gives a
    // const one). They are used in the expression that asks for them, never kept.
    // The readers' results taken into the item.
    [[nodiscard]] ItemIntake intake();
    [[nodiscard]] const ItemIntake intake() const;
    // The re-check of items read by older parsers, and the item's XMP dates and location.
    [[nodiscard]] ItemRecheck recheck();
    [[nodiscard]] const ItemRecheck recheck() const;
    // The completion of what views show about a still from its file.
    [[nodiscard]] ItemImageValues imageValues();
    // The NEW values of the field dates and the pre-save check.
    [[nodiscard]] ItemNewDates newDates();
    [[nodiscard]] const ItemNewDates newDates() const;
    // The XMP dates written in place and synchronised after a save.
    [[nodiscard]] ItemXmpWriting xmpWriting();
    [[nodiscard]] const ItemXmpWriting xmpWriting() const;
    // The item's records read again after a save, and the file's dates.
    [[nodiscard]] ItemFileRefresh fileRefresh();
    [[nodiscard]] const ItemFileRefresh fileRefresh() const;
    // The location step of the item's save.
    [[nodiscard]] ItemLocationSave locationSave();
    [[nodiscard]] const ItemLocationSave locationSave() const;
    // The item's pending changes written into its file.
    [[nodiscard]] ItemInPlaceSave inPlaceSave();
    [[nodiscard]] const ItemInPlaceSave inPlaceSave() const;
    // The item's current image rendered at a side, and its pixel size kept in step.
    [[nodiscard]] ItemCurrentImage currentImage();
    [[nodiscard]] const ItemCurrentImage currentImage() const;
    // What a movie's container tells: frames, metadata and chapters.
    [[nodiscard]] ItemMovie movie();
    [[nodiscard]] const ItemMovie movie() const;
    // ======== End of parts ========

    // The file size among the file attributes ("NSFileSize"); 0 when none is known.
    [[nodiscard]] uint64_t fileSize() const;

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

    // The application as the item sees it: the hub it was made with, its folder's.
    [[nodiscard]] AppHub& appHub() const { return m_hub; }

    // Folder.
    [[nodiscard]] MediaFolder* spSingleRealFolder() const { return m_spSingleFolder.load(std::memory_order_acquire); }
    // The selected compound folder while it holds the item's folder, else the item's own folder.
    [[nodiscard]] MediaFolder* spSingleFolder() const;
    void setSpSingleFolder(MediaFolder* folder) { m_spSingleFolder.store(folder, std::memory_order_release); }
    // The zones the item's folder reads (source) and writes (target) its local times in; the system zone outside a
    // folder.
    [[nodiscard]] platform::TimeZone sourceTimeZone() const;
    [[nodiscard]] platform::TimeZone targetTimeZone() const;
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
    [[nodiscard]] bool isLinkedToFolderTracks() const { return trackLink::isLinked(linkedToFolderTracksType()); }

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

    using RecordedStamp = ::RecordedStamp;
    // Keys of singlePicAttributes (media/item/RecordedAttributeKeys.h).
    using AttributeKey = RecordedFields::AttributeKey;

    // The location's values (media/item/PicLocation.h).
    using Coordinate = picLocation::Coordinate;
    using LocationParts = picLocation::Parts;
    using Location = picLocation::Location;
    // The dependent, else the master.
    [[nodiscard]] MySinglePic* bundleGroupedImage() const;
    // The item or its dependent has an unsaved date change or a location change; the views mark it.
    [[nodiscard]] bool hasUiRelevantChange() const;

    // Asked of a Live Photo's still: it and its movie (the dependent) carry the same non-empty identifier.
    [[nodiscard]] bool isLivePhotoUUIDValidated() const;

    // ======== Archive ========
    // The item writes itself into its folder's keyed archive and reads itself back (media/item/MySinglePicArchive.cpp):
    // state version 91, items of older versions upgraded while they are read, spType stored under a fixed code
    // of its own. Its folder is stored as a reference to the folder object that holds it.

    static constexpr int64_t kStateVersion = 91;

    // What the archive asks of the folder that holds the item (media/item/ItemArchivingFolder.h).
    using ArchivingFolder = ItemArchivingFolder;
    // A decoded master's dependent as the archive names it: a position in one of the folder's dependent lists.
    // The folder links the two once it has read its lists, and drops a position that names no dependent.
    struct ArchivedDependentPosition {
        bool isLivePhoto = false;
        int64_t index = -1;
        bool operator==(const ArchivedDependentPosition&) const = default;
    };

    [[nodiscard]] QString archivedClassName() const override { return QStringLiteral("MySinglePic"); }
    // Writes the keys in their fixed order; a still's importedState of 0 becomes 9 in the item first.
    void encode(platform::KeyedArchiver& archiver) const override;
    // Reads an item of any state version, asking the application through the hub; null when the archive's values do
    // not fit (the object fails).
    static std::shared_ptr<MySinglePic> decode(platform::KeyedUnarchiver& unarchiver, AppHub& hub);
    // Every key the item stores, in the order it writes them: encode() and decode() work from this table.
    [[nodiscard]] static std::span<const platform::ArchivedField<MySinglePic>> archivedFields();

    // spType and the code stored under "spType"; a value outside 1 to 22 stays as it is both ways.
    [[nodiscard]] static int32_t savedValueForActualValue(DateSource type);
    [[nodiscard]] static DateSource actualValueFromSavedValue(int32_t code);

    // Takes over what a moved or re-imported file's earlier item carried (the record built by the re-import);
    // true when the record has "wasOnShelf". The folder's counters and quick selection are the folder's part
    // (MySingleFolder::processMoveOptionsForPic). None changes nothing and answers false.
    bool processMoveOptions(const std::optional<QVariantMap>& options);
    // Upgrade of an item from a state file of format 4 or older, after it was decoded.
    void convertPre5stateInfos();
    // Keeps only the file-system entries of singlePicAttributes (a folder that ignores embedded metadata).
    void cleanInternalAttributesWhenChangingToSlideshowMode();

    // Set by decode() on a master; the folder takes it when it links its groups.
    HV_PIC_VALUE(std::optional<ArchivedDependentPosition>, archivedDependentPosition, setArchivedDependentPosition);

public:
    // ======== End of archive ========

    // Identity and file.
    HV_PIC_ATOMIC(uint32_t, sessionUniqueId, setSessionUniqueId, nextSessionUniqueId());
    HV_PIC_VALUE(QString, UUID, setUUID);
    HV_PIC_VALUE(QString, spNameAtImport, setSpNameAtImport);
    HV_PIC_VALUE(QStringList, spSidecarExtensions, setSpSidecarExtensions);
    HV_PIC_ATOMIC(bool, isExtensionHidden, setIsExtensionHidden);
    HV_PIC_ATOMIC(FileFormat, fileFormatType, setFileFormatType);
    HV_PIC_ATOMIC(DateSource, spType, setSpType);
    HV_PIC_VALUE(QString, typeString, setTypeString);
    HV_PIC_ATOMIC(uint32_t, tiffHeaderStartOffset, setTiffHeaderStartOffset);
    HV_PIC_ATOMIC(bool, tiffHeaderType, setTiffHeaderType);
    HV_PIC_ATOMIC(uint32_t, previewSoiOffset, setPreviewSoiOffset);
    HV_PIC_ATOMIC(uint32_t, previewEoiOffset, setPreviewEoiOffset);
    HV_PIC_ATOMIC(bool, isInvalidDueToChangesAfterImport, setIsInvalidDueToChangesAfterImport);
    HV_PIC_ATOMIC(bool, isVerifiedDuringSave, setIsVerifiedDuringSave);
    HV_PIC_ATOMIC(bool, isWriteUnnecessaryDuringActiveSave, setIsWriteUnnecessaryDuringActiveSave);
    HV_PIC_ATOMIC(bool, didRefreshTimesAfterSave, setDidRefreshTimesAfterSave);
    HV_PIC_ATOMIC(bool, isMovedToTrash, setIsMovedToTrash);

    HV_PIC_DATE(slideshowMovCreationDateJustForLPComps, setSlideshowMovCreationDateJustForLPComps);

    // Changes, errors and warnings.
    HV_PIC_ATOMIC(int32_t, hasRenameError, setHasRenameError);
    HV_PIC_ATOMIC(ImportedState, importedState, setImportedState);
    HV_PIC_ATOMIC(int64_t, importStateRefreshId, setImportStateRefreshId);
    HV_PIC_ATOMIC(int64_t, wouldBenefitFromReImport, setWouldBenefitFromReImport);
    HV_PIC_ATOMIC(int64_t, reimportId, setReimportId);
    HV_PIC_VALUE(QVariantMap, tempDataAtReimport, setTempDataAtReimport);
    HV_PIC_ATOMIC(MetadataIncludedState, metaDataIncludedState, setMetaDataIncludedState);
    HV_PIC_VALUE(QList<int>, metasReadOnSystem, setMetasReadOnSystem);

    // Location (the position itself, its accuracy, its position before the change and whether it was added are the
    // location part's, media/item/ItemLocation.h).
    HV_PIC_VALUE(QString, locAddedByTrackKey, setLocAddedByTrackKey);
    HV_PIC_VALUE(QString, lastSave_locAddedByTrackKey, setLastSave_locAddedByTrackKey);
    HV_PIC_ATOMIC(double, lastSave_trackTimeCorrection, setLastSave_trackTimeCorrection, 0.0);
    HV_PIC_ATOMIC(TrackLink, linkedToFolderTracksType, setLinkedToFolderTracksType, TrackLink::Unlinked);
    HV_PIC_ATOMIC(bool, isTrackLinkingPrevented, setIsTrackLinkingPrevented);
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
    HV_PIC_ATOMIC(LivePhotoMovieType, seemsRealLivePhotoType, setSeemsRealLivePhotoType);

    // Image description.
    HV_PIC_ATOMIC(int32_t, pivImageWidth, setPivImageWidth);
    HV_PIC_ATOMIC(int32_t, pivImageHeight, setPivImageHeight);
    HV_PIC_ATOMIC(int32_t, pivExifWidth, setPivExifWidth);
    HV_PIC_ATOMIC(int32_t, pivExifHeight, setPivExifHeight);
    HV_PIC_VALUE(QSizeF, pivMaxDisplaySize, setPivMaxDisplaySize);
    HV_PIC_VALUE(QSizeF, pivInternalPreviewSize_specialCase, setPivInternalPreviewSize_specialCase);
    HV_PIC_VALUE(QSizeF, largestThumbSize, setLargestThumbSize);
    HV_PIC_ATOMIC(int32_t, sizeVerificationLevel, setSizeVerificationLevel, 0);
    HV_PIC_ATOMIC(ImageSizeRecheck, recheckImageSizeType, setRecheckImageSizeType, ImageSizeRecheck::None);
    HV_PIC_ATOMIC(bool, isSpecDone, setIsSpecDone);
    HV_PIC_ATOMIC(bool, didTryLateComplete, setDidTryLateComplete);
    HV_PIC_ATOMIC(bool, didLateLoadThisSession, setDidLateLoadThisSession);
    HV_PIC_ATOMIC(bool, isUnsupportedRaw, setIsUnsupportedRaw);
    HV_PIC_ATOMIC(ForcedPreview, forcedPreviewMode, setForcedPreviewMode, ForcedPreview::None);
    HV_PIC_VALUE(QVariantMap, exifDict, setExifDict);
    HV_PIC_VALUE(QVariantMap, exifAuxDict, setExifAuxDict);
    HV_PIC_VALUE(QVariantMap, tiffDict, setTiffDict);
    HV_PIC_VALUE(QVariantMap, customDict, setCustomDict);
    HV_PIC_VALUE(std::optional<LensRecord>, makeModelSnLensDictCached, setMakeModelSnLensDictCached);
    HV_PIC_ATOMIC(bool, isMoved, setIsMoved);

    // The render in progress (the thumbnail flags are the thumbnails part's).
    HV_PIC_VALUE(std::shared_ptr<ImageSource>, tempImageSource, setTempImageSource);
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

private:
    friend class ItemChangeStates;   // fetches the fields its queries read ahead of a walk over many items

    AppHub& m_hub;
    platform::AtomicValue<QString> m_spName;
    std::atomic<MediaFolder*> m_spSingleFolder{nullptr};
    std::atomic<uint64_t> m_activeChangeType{0};
    platform::AtomicValue<QString> m_pivMakeModel;
    // The parts that keep values of their own.
    std::unique_ptr<ItemRecord> m_record;
    std::unique_ptr<ItemThumbs> m_thumbs;
    std::unique_ptr<ItemDates> m_dates;
    std::unique_ptr<ItemVerification> m_verification;
    std::unique_ptr<ItemChangeStates> m_changeStates;
    std::unique_ptr<ItemZones> m_zones;
    std::unique_ptr<ItemLivePhotoTimes> m_livePhotoTimes;
    std::unique_ptr<ItemDisplayStrings> m_displayStrings;
    std::unique_ptr<ItemRenameState> m_renameState;
    // Held in the item, not beside it: the filters ask every item whether it has a location.
    ItemLocation m_location{*this};
};
