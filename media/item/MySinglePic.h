#pragma once

#include "media/SaveErrorId.h"
#include "media/item/AddedLocation.h"
#include "media/item/LensRecord.h"
#include "media/item/DateSource.h"
#include "media/item/DstChecks.h"
#include "media/item/FileFormat.h"
#include "media/item/FileState.h"
#include "media/item/ForcedPreview.h"
#include "media/item/ImportedState.h"
#include "media/item/LivePhotoMovieType.h"
#include "media/item/MetadataIncludedState.h"
#include "media/item/PicLocation.h"
#include "media/item/RecordedAttributeKeys.h"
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
class ItemDisplayStrings;
class ItemImageValues;
class ItemRenameState;
class ItemThumbs;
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
    // Bits of tagAddType: the EXIF date-time tags ExifTool is to add, each with its offset time.
    struct TagAdd {
        static constexpr uint64_t kDateTimeOriginal = 1;
        static constexpr uint64_t kCreateDate = 2;
        static constexpr uint64_t kModifyDate = 4;
    };
    // Bits of normalizationType: date-order problems.
    struct Normalization {
        static constexpr uint64_t kMetadataDateEarlier = 1;   // earlier than the date it follows
        static constexpr uint64_t kFileModificationBeforeCreation = 4;
    };
    // Bits of majorDateDifferenceType.
    struct MajorDateDifference {
        static constexpr uint64_t kEmbeddedZoneDisagrees = 1;   // an offset or UTC stamp vs the source zone
        static constexpr uint64_t kGroupMembersApart = 2;   // 301 s or more with one local date source
        static constexpr uint64_t kGroupDivergence = 4;
    };
    // Date-kind bits of dstDivergenceState, dstAmbiguityAtImportState and dstAmbiguityAtExportState.
    struct DateKind {
        static constexpr uint64_t kOriginal = 1;
        static constexpr uint64_t kDigitized = 2;
        static constexpr uint64_t kModify = 4;
    };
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
    // The sidecar list of a dependent whose XMP sidecar belongs to the whole group.
    static inline const QString kXmpMasterMarker = QStringLiteral("isXmpMaster");

    using DateInfo = std::optional<platform::OptionalDate>;   // none: unset; an empty date: the null marker
    using MovPositionThumbs = QMap<QString, QByteArray>;
    // Calendar fields of the new main date, cached for the quick selections.
    struct DateComps {
        int era = 1;
        int year = 1970;
        int month = 1;
        int day = 1;
        int weekday = 1;
        bool operator==(const DateComps&) const = default;
    };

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

    // ======== Thumbnails ========
    // The item's thumbnails and the records of the views that draw it (media/item/ItemThumbs.h).
    [[nodiscard]] ItemThumbs& thumbs() { return *m_thumbs; }
    [[nodiscard]] const ItemThumbs& thumbs() const { return *m_thumbs; }

    // The file size among the file attributes ("NSFileSize"); 0 when none is known.
    [[nodiscard]] uint64_t fileSize() const;

private:
    std::unique_ptr<ItemThumbs> m_thumbs;

public:
    // ======== End of thumbnails ========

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
    // Fields that belong together (a stamp with its offset time, a GPS time with its date) set in one step: a
    // reader sees all of them or none. The keys in `removed` go in the same step.
    void setPicAttributes(const QVariantMap& values, const QStringList& removed = {});
    // A recorded EXIF or TIFF stamp with the offset time it is read with (`offsetTimeDataForStamp`), read in one
    // step; null where not recorded.
    struct RecordedStamp {
        platform::Bytes date;
        platform::Bytes offsetTime;
    };
    [[nodiscard]] RecordedStamp recordedStamp(const QString& dateDataKey, const QString& offsetTimeDataKey) const;

    // ======== Date model ========
    // The new main date that the views show, the sorting uses and the save writes: the item date moved by the
    // folder-wide shift (edit mode 1) or by the item's own shift (edit mode 2), or a harmonised group master's.
    // A shift is a plain number of seconds added to the instant. The own shift of an item whose metadata is
    // ignored (spType 13, 22) never applies.

    // The item date plus the own shift; none while the own shift is 0.
    [[nodiscard]] platform::OptionalDate singlePicModeDate() const;
    [[nodiscard]] platform::OptionalDate spDateTimeModified() const;
    // Asked of a group master: its RAW+JPEG dependent takes the master's new date once the two item dates lie
    // further apart than the folder's harmonisation allows (option 1: 300 s, option 2: 1 s; 0: never).
    [[nodiscard]] bool isGroupHarmonized() const;
    // The item that stands for this one in date sorting: a Live Photo's movie while the folder sorts by it.
    [[nodiscard]] const MySinglePic& sortPic() const;
    // The dates of sortPic(); the grid, the timelines and the lists sort by spDateTimeModified_sort().
    [[nodiscard]] platform::OptionalDate spDateTimeOriginal_sort() const;
    [[nodiscard]] platform::OptionalDate spDateTimeModified_sort() const;

    // Adds the seconds to the own shift of the item and of its dependent (which takes the item's new value).
    // The folder counts the item while its own shift is not 0. Also called on the import thread.
    void updateSinglePicModificationBy(double seconds);
    // The same as an undo step on the application's undo manager, applied to the group master of a dependent;
    // undoing applies the opposite seconds and registers the redo the same way.
    void undoRedoUpdateSinglePicModeDate(double seconds, bool isSelection, int64_t mirrorFirstRespState);
    // A track-linked item is placed again by the tracks list (not while a state is restored).
    void requestTrackLocationRefresh();

    // The daylight-saving ambiguity at export of the item and its dependent, in the item's target zone.
    void validateDSTAmbiguityAtExportForBundle();
    // dstAmbiguityAtExportState: 0, or the date-kind bit of the date source (original for spType 1, 15 and 16,
    // digitized for 2, modify for every other type).
    void setDSTAmbiguityAtExportForDateSourceTo(bool ambiguous);
    // Whether the new date written as local time in the target zone (none: the folder's for the item) would be
    // read back as another instant; false while no shift is pending (media/MySinglePicTimeZones.cpp).
    [[nodiscard]] bool hasDSTAmbiguityAtExportDatesourceUsingTARGETZone(
        const std::optional<platform::TimeZone>& targetZone,
        const std::optional<platform::TimeZone>& knownSourceZone) const;

    // Live dates while a drag or a keyboard move shifts items before the change is made. tempTimeDuringLiveMod
    // is unset, a date, or the null marker (an empty date).
    // The live date when one is set, else spDateTimeModified_sort(): where the tracks list and the map place it.
    [[nodiscard]] platform::OptionalDate tempTimeDuringLiveModCompleted() const;
    // The live date; none when unset or the null marker.
    [[nodiscard]] platform::OptionalDate tempTimeDuringLiveModSave() const;
    // The live date becomes the sort date (a timeline starts a keyboard move), with no move yet.
    void cacheCurrentModDate();
    void clearModDateCache();

    // An ambiguous local time (the interval repeated when daylight-saving time ends) is read as the later instant;
    // with a reason other than 0 the item uses the alternative, the earlier instant of the same wall-clock time in
    // its source zone. Turning the alternative on moves each ambiguous OLD date back by its zone's step at that date
    // (repeatedLocalTimeInterval: 3600 s in most zones, 1800 s on Lord Howe Island; 3600 s where the time no longer
    // repeats), turning it off moves them forward again.
    void changeAmbiguityCorrectionStateTo(int64_t reason);
    // After the OLD dates were read again in the zone (none: the source zone): the alternative applies once more
    // while a reason is set.
    void reapplyAmbiguityCorrection(const std::optional<platform::TimeZone>& zone = std::nullopt);
    // Moves the OLD dates of the kinds in dstAmbiguityAtImportState and takes the item date (and the GPS
    // instant) from them again.
    void correctAmbiguousDatesBy(double seconds);
    // The undoable forms: the user's choice of the alternative time, and the time-zone correction sheet's.
    void changeAmbiguityCorrectionStateTo(int64_t reason, bool isSelection);
    void changeAmbiguityCorrectionStateFromTZCTo(int64_t reason);
    // True when the major or minor date-difference warning changed: validateDateDifferencesUsingTimeZone() with
    // the folder's source zone for the item (media/MySinglePicTimeZones.cpp).
    bool validateDateDifferences();

    // Undoable link and unlink of the item to its folder's GPS tracks. multi: the items the tracks list changed
    // along (none for a single item), restored as the multi-selection after undo or redo.
    void changeTrackStateLinkIsSelection(bool isSelection, const std::optional<QSet<MySinglePic*>>& multi);
    void changeTrackStateUnlinkIsSelection(bool isSelection, const std::optional<QSet<MySinglePic*>>& multi);

    // Date order, bits of normalizationType: the metadata dates out of order (only ever added). The file
    // modification date before the file's birth time is no order here: Linux has no call that sets a birth time, so
    // no save could put them in order (a copy keeps its modification date and is born anew, and a save that dates a
    // file back makes the same order itself); the file-system check clears that bit wherever it finds it.
    void validateMetaNormalization();
    void validateFilesystemNormalization();
    [[nodiscard]] bool needsNormalization() const;
    // The item or its dependent.
    [[nodiscard]] bool needsBundleNormalization() const;
    // ======== End of date model ========

    // ======== Intake of reader results ========
    // The readers' result maps taken into the item (media/MySinglePicIntake.cpp): the bytes and absolute
    // offsets of every date, offset-time and GPS field go into singlePicAttributes under the AttributeKey keys, the
    // dates as found become the OLD dates, the GPS fields give the GPS instant and the location, the file's
    // size and file-system dates are recorded, and spType is corrected where the file's own dates contradict
    // each other. singlePicAttributes is the one record of what the file looked like when it was read: the
    // verification compares against it, the save writes at its offsets, and the archive stores it whole, so
    // its keys and value forms never change. Runs on the import, save or restoring thread, one thread per item.

    // Keys of singlePicAttributes (media/item/RecordedAttributeKeys.h).
    using AttributeKey = RecordedFields::AttributeKey;
    // How much later than the file creation date a metadata modify date may be before it is no longer taken
    // as the capture date: the setting "dateComparisonThresold" (seconds), this when it is not registered.
    static constexpr int64_t kDefaultDateComparisonThreshold = 3;

    // Still reader results (MySingleFolderDataReader::savereadDates; with "xmpDateInfos" when the import read
    // the XMP dates): XMP, EXIF and TIFF dates, the XMP packet start, then the GPS fields.
    void setImageAttributesFromTheDatesData(const QVariantMap& datesData);
    // The offset time a recorded EXIF or TIFF stamp is read with: its own (recorded under `offsetTimeDataKey`;
    // OffsetTime belongs to the TIFF modify date), else the camera clock's (`cameraClockOffsetTime`): a camera writes
    // all its stamps on one clock, so a stamp without an offset time of its own, in a file that states one for
    // another stamp, stands on that clock. Null only in a file that states no offset time at all: its stamps are
    // local and read in the source zone.
    [[nodiscard]] platform::Bytes offsetTimeDataForStamp(const QString& offsetTimeDataKey) const;
    // The offset time of the camera's clock: the capture date's (OffsetTimeOriginal), else the digitized date's,
    // else the modify date's; null when the file states none.
    [[nodiscard]] platform::Bytes cameraClockOffsetTime() const;
    // The zone the save writes the item's EXIF stamps and embedded XMP stamps in: the target zone when the folder's
    // zones convert the item, else the camera clock of a file that states an offset time (so the same file and shift
    // give the same bytes on every computer), else the target zone.
    [[nodiscard]] platform::TimeZone stampWritingZone() const;
    // The OLD dates and the GPS instant from the XMP date records, local stamps read in the source zone.
    void setImageAttributesFromXmpDatesData(const QVariantMap& xmpDateInfos);
    // GPS time, date and location fields of a still reader result.
    void setGPXAttributesFromTheDatesData(const QVariantMap& datesData);
    // Movie reader results: header and metadata dates by spType (16, 17, 21), then the locations. A type-21
    // movie whose metadata date is already recorded is left alone.
    void setMovieAttributesFromMVHDData(const QVariantMap& movieData);
    // "qtLocations" anew from the three location sources of a movie result; nothing without any.
    void setMovieLocationAttributesFromMVHDData(const QVariantMap& movieData);
    // The AVI date (spType 15).
    void setMovieAttributesFromRIFFData(const QVariantMap& riffData);
    // The file's size and file-system dates (as statx reports them at spPath()); a metadata modify date later
    // than the file creation date by more than the threshold gives way to that date (spType 3 to 4, 17 to 18).
    void setImageAttributesFromFileAttributes();
    // The same with attributes already read; none leaves the recorded ones as they are.
    void setImageAttributesFromFileAttributes(const std::optional<platform::FileTimes>& attributes);
    // spType 5 and 6 with a TIFF date field, and 19 with a movie modification field: the field's OLD date is
    // the file modification date (the empty field will be written with the item's dates).
    void lateSetEmptyMetaModDateFromFileModDate();
    // Forgets the still-image fields and XMP flags before they are read again after ExifTool changed the file.
    void cleanupBeforeRefreshInternalData();
    // The single movie location of an archive before state version 82 becomes one "qtLocations" record.
    void convertPre82MovLoc();

    // GPS instant: spGpsUTCDate from the recorded GPS time and date stamps; a time stamp alone takes its day
    // from the creation date (the day within 12 hours of it), a date stamp alone its time.
    void updateGpsDateWithCreationDate(platform::OptionalDate creationDate);
    [[nodiscard]] platform::OptionalDate updatedGpsDateWithCreationDate(platform::OptionalDate creationDate) const;
    // The 24 bytes of the time of a "yyyy:MM:dd HH:mm:ss" stamp in the byte order of the recorded GPS time.
    [[nodiscard]] platform::Bytes gpsTimeDataFromTimeStamp(const QString& stamp) const;
    // Exactly the GPS time record, or exactly the GPS date record, is recorded.
    [[nodiscard]] bool hasOnlyGpsTimeStamp() const;
    [[nodiscard]] bool hasOnlyGpsDateStamp() const;

    // gpsLat and gpsLong from the recorded GPS fields; nothing for no fields, 0/0, a value out of range, or a
    // rational with a zero denominator.
    void setLocationFromData();
    // Fills a "qtLocations" record's digit counts and "edit", and takes its position when the item has none.
    void setQTLocationFromLocDic(QVariantMap& record);
    // The accuracy the file records, in metres: a movie's first location's accuracy text, a still's GPS
    // positioning error, else the XMP one; 0 when none is known.
    [[nodiscard]] double fileLocationHAccuracy() const;

    [[nodiscard]] bool hasImportAmbiguityForMainDate() const { return dstAmbiguityAtImportState() != 0; }
    // spType 3, 4, 17 or 18, and the date later than the file creation date by more than the threshold.
    [[nodiscard]] bool isSourceMetaModAndYoungerThanFileCrea(platform::OptionalDate date) const;

    // ---- Unchanged-file verification (media/MySinglePicVerification.cpp) ----
    // Proves that the file is still exactly as it was read, before anything is written at a recorded offset:
    // existence, sidecars, size and file-system dates, the XMP date records and every recorded field's bytes.
    // Answers a FileState value (0 to 5). Runs on any thread, never while the same item is being saved.

    // Verifies the item's file and answers the state without storing it; stamps lastCheckedAt. Answers the
    // stored state unread while lastCheckedAt is not earlier than the folder's lastLocalChange (or the folder
    // has none yet); a stored kOutdated stays kOutdated.
    FileState updatedUnchangedFileState();
    // Stores the fresh state of the item and of its dependent, and answers bundleUnchangedState().
    FileState updatedBundleUnchangedState();
    // The stored states of the item and its dependent combined: both 0 gives 0, both missing 1, both outdated
    // or one outdated and one unchanged 5, anything else kContentChanged.
    [[nodiscard]] FileState bundleUnchangedState() const;
    // The tests on a file already open (the save calls it on the handle it will write through): a missing
    // sidecar and changed recorded bytes give kContentChanged, changed size or file dates
    // kSizeOrFileDatesChanged, else kUnchanged.
    [[nodiscard]] FileState fileUnchangedStateAtHandle(const platform::PositionedReader& file) const;
    // The bytes of the file its recorded fields lie in, from the first to the end of the last: what the verification
    // compares and the save writes, so all either reads of the file when it opens it. Empty without recorded fields.
    [[nodiscard]] platform::PositionedReader::Span recordedFieldsSpan() const;
    // Same size, and file-system dates strictly less than 1 s apart (a date unknown on either side is not
    // compared); dates before 1970 clamped to the epoch by the volume count as unchanged. False for none.
    [[nodiscard]] bool areTheFileAttributesUnchanged(const std::optional<platform::FileTimes>& current) const;
    [[nodiscard]] bool areXmpInfosUnchangedAtHandle(const platform::PositionedReader& file) const;
    // The recorded date, offset-time, GPS and movie fields of the item's spType.
    [[nodiscard]] bool areRecordedFieldsUnchangedAtHandle(const platform::PositionedReader& file) const;
    // The pre-save error key of the stored state ("error_05_notFound" ... "error_11_oldVersion_group"); empty
    // for a clean item.
    [[nodiscard]] QSet<QString> checkFileUnchangedStateForSaveRenameErrors() const;
    // The text for the pre-save alert and the media information; null for state 0.
    [[nodiscard]] QString bundleUnchangedStateDescription() const;
    // "File name : <target name>" for the rename sheet.
    [[nodiscard]] QString renameErrorDescription() const;
    [[nodiscard]] bool isFileUnmoved() const;
    // ======== End of intake of reader results ========

    // ======== Change states, warnings and filter values ========
    // What the views, the save run, the pre-save check, the quick selections and the filters ask of an item
    // (media/MySinglePicChangeStates.cpp). The name tells the strength: with This or without a group word the item
    // alone; with Bundle or Group the item or its dependent (a missing partner answers no); ending in
    // AndThatsImportant only while the warning's highlight setting is on. The queries read the item, its partner
    // and its folder and change nothing but two caches (makeModelSnLensDictCached, dstOffsetState). The save
    // thread asks isUnsaved(), isThisTimeUnsaved(), hasLocationChange() and the stored-bytes accessors.

    // Stored field bytes (singlePicAttributes); null where the date source type has no such field. The source's
    // are those of spType 1 to 4 (EXIF original, digitized, TIFF date twice) and 16 to 18 (movie header).
    [[nodiscard]] platform::Bytes sourceDateExifData() const;
    [[nodiscard]] platform::Bytes sourceOffsetExifData() const;
    // The source's stamp with its offset time, and the TIFF date's, each read in one step.
    [[nodiscard]] RecordedStamp sourceExifStamp() const;
    [[nodiscard]] RecordedStamp modExifStamp() const;
    [[nodiscard]] platform::Bytes digiDateExifData() const;
    [[nodiscard]] platform::Bytes modDateExifData() const;
    // The offset times the digitized and modify stamps are read with (`offsetTimeDataForStamp`), as is the source's.
    [[nodiscard]] platform::Bytes digiOffsetExifData() const;
    [[nodiscard]] platform::Bytes modOffsetExifData() const;
    [[nodiscard]] platform::Bytes sourceDateMvhdData() const;
    [[nodiscard]] platform::Bytes creaDateMvhdData() const;
    [[nodiscard]] platform::Bytes modDateMvhdData() const;
    // The QuickTime metadata date is the 20-byte UTC form ending in "Z".
    [[nodiscard]] bool isMdtaUtc() const;

    // Unsaved changes. isThisUnsaved, first rule that answers: a save error (unless ignored), a time-zone change,
    // an import-option date (unless ignored), a shift in force (the own one in edit mode 2, the folder's in edit
    // mode 1), a location change, EXIF date-time tags to add.
    [[nodiscard]] bool isThisUnsaved(bool ignoreSaveErrors, bool ignoreImportOptions) const;
    // isThisUnsaved of the item, its dependent or its master.
    [[nodiscard]] bool isUnsavedIgnoringSaveError(bool ignoreSaveErrors, bool ignoreImportOptions) const;
    [[nodiscard]] bool isUnsaved() const;
    [[nodiscard]] bool isUnsavedIgnoringSaveError() const;
    [[nodiscard]] bool isUnsavedOrHarmonizedIgnoringImportOptionChanges() const;
    [[nodiscard]] bool isUnsavedOrGroupHarmonized() const;
    // Date changes of this item: a date or tag-addition save error, a zone change, an import-option date, a
    // shift in force, a harmonised dependent, tags to add or added by the last save.
    [[nodiscard]] bool isThisTimeUnsaved() const;
    // The same without errors and tags.
    [[nodiscard]] bool isThisPureTimeUnsaved() const;
    // The quick selection of unsaved media; an item with an own shift in edit mode 2 belongs to the quick
    // selection of changed dates instead.
    [[nodiscard]] bool isUnsavedQS() const;
    // A harmonised dependent: its master is group-harmonised.
    [[nodiscard]] bool isThisHarmonizationChanged() const;
    [[nodiscard]] bool isBundleMasterAffectedByHarmonization() const { return false; }

    // Location changes: a location to write again, an old position, a new accuracy alone, or a master's change
    // that the item follows; a track position saved with the same track and correction changes only with the
    // item's time.
    [[nodiscard]] bool hasLocationChange() const;
    // Except a track position that the dependent holds the backup of, and a RAW file's added location, which
    // goes into its sidecar alone.
    [[nodiscard]] bool hasLocationChangeIgnoringSpecialCases() const;
    // Asks the processor to fetch what isThisTimeUnsaved() and hasLocationChange() read of this item, ahead of a
    // walk over many items that asks them (no effect on any value).
    void prefetchChangeStates() const;
    // The same for what the quick selections file an item by (rating, type, camera and lens, settings, date).
    void prefetchFilingValues() const;
    // The master (or the item) or its dependent.
    [[nodiscard]] bool hasGroupLocationChange() const;
    [[nodiscard]] bool hasGroupLocationChangeExcludingTrackLink() const;

    // Errors and warnings. A tag-addition error counts as a date error.
    [[nodiscard]] bool hasSaveErrorLocation() const;
    [[nodiscard]] bool hasSaveErrorTagAdd() const;
    [[nodiscard]] bool hasSaveErrorTime() const;
    [[nodiscard]] bool hasSaveError() const;
    [[nodiscard]] bool hasBundleSaveError() const;
    // Bits 1 or 2 of majorDateDifferenceType; bit 4.
    [[nodiscard]] bool hasMajorDateDifference() const;
    [[nodiscard]] bool hasGroupDivergence() const;
    [[nodiscard]] bool hasBundleMajorDateDifference() const;
    [[nodiscard]] bool hasBundleDiffTimezone() const;
    [[nodiscard]] bool hasBundlePossWrongTZ() const;
    [[nodiscard]] bool hasBundleMinorDateDifference() const;
    [[nodiscard]] bool hasBundleDstDivergence() const;
    [[nodiscard]] bool hasBundleDstAmbiguityAtExport() const;
    [[nodiscard]] bool hasBundleDstAmbiguityAtImport() const;
    // Empty date tags (spType 5 to 10, 19, 20) while "highlightEmptyMetaTags" is on.
    [[nodiscard]] bool hasEmptyMetaTags() const;
    [[nodiscard]] bool hasEmptyMetaTagsAndThatsImportant() const;
    // "highlightMinorDateDifferences", and no major difference in the group.
    [[nodiscard]] bool hasBundleMinorDateDifferencesAndThatsImportant() const;
    // Dated without embedded metadata (spType 11, 12, 14) and no tags to add.
    [[nodiscard]] bool hasIgnoredEmbeddedMetas() const;
    [[nodiscard]] bool hasIgnoredEmbeddedMetasAndThatsImportant() const;   // "highlightMediaWithoutEmbeddedMetas"
    [[nodiscard]] bool isPreferringFileDateAndThatsImportant() const;   // "highlightMediaPreferringFileDate"
    [[nodiscard]] bool hasGroupDivergenceAndThatsImportant() const;   // "highlightGroupDivergence"
    // A file-dated item (spType 4, 11, 12, 14, 18) whose new date lies before 1970; else the dependent's answer.
    [[nodiscard]] bool isMetaLessWith70Problem() const;

    // Filter values, read by the filter predicates and the quick selections.
    // -1 rejected, 1 keeper, 0 neutral.
    [[nodiscard]] int64_t filter_rating() const;
    // With a dependent 2 (Live Photo pair) or 3 (RAW+JPEG pair); alone 1 movie, 0 still.
    [[nodiscard]] int64_t filter_mediaType() const;
    // 1 when the Live Photo movie overlaps a neighbour's.
    [[nodiscard]] int64_t filter_mediaType_2() const;
    // The date source of sortPic(): 0 EXIF, 1 TIFF, 2 movie header, 3 QuickTime metadata, 4 AVI, 5 no metadata
    // date (spType 11), 6 metadata ignored, 7 file date or import option, 8 an EXIF or TIFF source read from XMP.
    [[nodiscard]] int64_t filter_dataSource() const;
    // Unsaved or harmonised; a location in the group; a zone change; a save or rename error; a file changed
    // (bundleUnchangedState 2 to 4); missing (1); any warning; outdated (5).
    [[nodiscard]] bool filter_miscState_0() const;
    [[nodiscard]] bool filter_miscState_1() const;
    [[nodiscard]] bool filter_miscState_2() const;
    [[nodiscard]] bool filter_miscState_3() const;
    [[nodiscard]] bool filter_miscState_4() const;
    [[nodiscard]] bool filter_miscState_5() const;
    [[nodiscard]] bool filter_miscState_6() const;
    [[nodiscard]] bool filter_miscState_7() const;
    // sortPic()'s new date; none when its metadata is ignored.
    [[nodiscard]] platform::OptionalDate filter_dateTimeModified() const;
    // pivMakeModelWithSn(), null when shorter than 2 characters; pivMakeModelLensWithSn(), null when empty.
    [[nodiscard]] QString filter_pivMakeModel() const;
    [[nodiscard]] QString filter_pivMakeModelLens() const;

    // Camera and lens texts. The lens record from exifDict, each empty value taken from exifAuxDict. Computed
    // once and cached in makeModelSnLensDictCached; none while neither dictionary holds anything.
    [[nodiscard]] std::optional<LensRecord> lensInfos() const;
    // "make model", the one that exists, or empty.
    [[nodiscard]] QString pivMakeModelLens() const;
    // "<lens>  [<serial>]" (two spaces) while lenses are told apart by serial number.
    [[nodiscard]] QString pivMakeModelLensWithSn() const;
    // The body serial number: "BodySerialNumber", else "SerialNumber", of exifDict, then of exifAuxDict; trimmed.
    [[nodiscard]] QString pivBodySn() const;
    // pivBodySn() from an item's exifDict and exifAuxDict, for a caller that holds them already.
    [[nodiscard]] static QString bodySnIn(const QVariantMap& exif, const QVariantMap& aux);
    // "<make model>  [<serial>]" while cameras are told apart by serial number and the make and model say more
    // than "-"; else pivMakeModel().
    [[nodiscard]] QString pivMakeModelWithSn() const;

    // The thumbnail's shape: 0 none (or suppressed), 1 landscape, 2 portrait, 3 square (sides less than 10 %
    // apart).
    [[nodiscard]] int64_t thumbOrientationType() const;
    // Values a late load would complete: the location was not searched yet (and the file is there), or it was
    // searched on an item imported for a re-check (importedState 1 to 7) with a location, not loaded this run.
    [[nodiscard]] bool isDataMissingAndCanBeLoaded() const;
    // dstOffsetState against the next item in date order: -1 the same daylight-saving offset of the system zone
    // at both new sort dates, 2 this one's larger, 1 smaller. Computed once until the shown source is rebuilt
    // (which resets the state to 0).
    int64_t validatedDSTOffsetStateWithNext(const MySinglePic& next);
    // ======== End of change states, warnings and filter values ========

    // ======== Location model ========
    // One GPS position with the position before the first unsaved change and the accuracy that goes with it
    // (media/MySinglePicLocation.cpp). It comes from the file, from a GPS track linked to the folder, or from
    // the user on the map. Main thread, except that the save thread reads it and the intake sets it.
    //
    // The position and the new accuracy that came with it are one value (Location): a reader gets them as one
    // writer set them, never one part of an old position with one of a new one, nor a position with the accuracy
    // of another. Code that sets a position sets it whole, with its accuracy where it has one (setLocation,
    // setPosition, setLocationBeforeChange); the one-part setters are for readers of stored parts (the archive) and
    // tests. The file's own altitude and accuracy stay in the recorded GPS record ("GPSLocation", "qtLocations"),
    // one value with the file's position; a track's altitude is the track's at the time the item was placed by.

    // The location's values (media/item/PicLocation.h).
    using Coordinate = picLocation::Coordinate;
    using LocationParts = picLocation::Parts;
    using Location = picLocation::Location;
    // The accuracy written when a file's accuracy gives way to none (metres).
    static constexpr double kDefaultMinLocationHAccuracy = 0.0;
    [[nodiscard]] static constexpr double defaultMinLocationHAccuracy() { return kDefaultMinLocationHAccuracy; }

    // The current position: both parts, or none (no location, or only one part of one; hasLocation() and
    // coordinate() still take a latitude alone as a location on the prime meridian, as before). While
    // needsTrackLocationRefresh is set, a read clears it and has the tracks list place the item first.
    [[nodiscard]] std::optional<Coordinate> position() const;
    [[nodiscard]] LocationParts locationParts() const { return location().position; }
    [[nodiscard]] Location location() const;
    [[nodiscard]] std::optional<double> gpsLat() const { return locationParts().latitude; }
    [[nodiscard]] std::optional<double> gpsLong() const { return locationParts().longitude; }
    // A change between no location and a location redraws the location icons.
    void setLocation(const Location& location);
    // Moves the position; with an accuracy the accuracy changes with it, else the item keeps its accuracy.
    void setPosition(const std::optional<Coordinate>& position, std::optional<double> newHAccuracy = std::nullopt);
    void setLocationParts(const LocationParts& parts);
    // The new accuracy alone (no refresh by the tracks list).
    [[nodiscard]] double newLocationHAccuracy() const { return m_location.load().newHAccuracy; }
    void setNewLocationHAccuracy(double metres);
    void setGpsLat(std::optional<double> latitude);
    void setGpsLong(std::optional<double> longitude);
    // Before the first unsaved change; none = no unsaved change, kNoLocationBeforeChange in both parts = had none.
    // A change between none and a value tells the application that a location changed (from whatever thread sets
    // it).
    [[nodiscard]] LocationParts locationBeforeChange() const { return m_locationBeforeChange.load(); }
    [[nodiscard]] std::optional<double> gpsLatOld() const { return locationBeforeChange().latitude; }
    [[nodiscard]] std::optional<double> gpsLongOld() const { return locationBeforeChange().longitude; }
    void setLocationBeforeChange(const LocationParts& parts);
    void setGpsLatOld(std::optional<double> latitude);
    void setGpsLongOld(std::optional<double> longitude);
    // A change between the file's own location and an added one tells the application that a location changed.
    [[nodiscard]] AddedLocation hasAddedLocation() const { return m_hasAddedLocation.load(std::memory_order_relaxed); }
    void setHasAddedLocation(AddedLocation added);
    [[nodiscard]] bool needsTrackLocationRefresh() const {
        return m_needsTrackLocationRefresh.load(std::memory_order_relaxed);
    }
    void setNeedsTrackLocationRefresh(bool on) { m_needsTrackLocationRefresh.store(on, std::memory_order_relaxed); }
    // The views redraw the location icons (when they show them).
    void clearTypeIconCaches();
    // The position is a track's: a track key is set, or hasAddedLocation is ByTrack (a group partner of a placed item).
    [[nodiscard]] bool isLocationFromTrack() const;

    [[nodiscard]] bool hasLocation() const;
    // The item or its dependent; the item, its dependent or its master.
    [[nodiscard]] bool hasBundleLocation() const;
    [[nodiscard]] bool hasBundleLocationXtra() const;
    // The dependent, else the master.
    [[nodiscard]] MySinglePic* bundleGroupedImage() const;
    // The item or its dependent has an unsaved date change or a location change; the views mark it.
    [[nodiscard]] bool hasUiRelevantChange() const;
    // The item's position, else its dependent's; none without either.
    [[nodiscard]] std::optional<Coordinate> coordinate() const;
    // An added location for a file that has none yet: its tags are to be created rather than updated.
    [[nodiscard]] bool willAddNewLocation() const;
    // Sidecar values, any still image, or a movie whose location texts can all be rewritten in place.
    [[nodiscard]] bool hasLocationEditableData() const;
    // A group member, or a format with GPS fields (JPEG, HEIF, RAW, TIFF, WebP, PNG, AVIF).
    [[nodiscard]] bool isBundleLocationAddable() const;
    // The group's location may be moved: editable data on each member with a location and no track position;
    // without any location, whether one may be added.
    [[nodiscard]] bool isBundleLocationEditable() const;
    // The accuracy in metres, first that applies: the master's new accuracy, the own new accuracy (negative as
    // 0), the dependent's for an item without location, the file's (fileLocationHAccuracy); 0 when none is known.
    [[nodiscard]] double locationHAccuracy() const;
    // "setPositioningErrorsToZeroOnChange" is on or a new accuracy is set.
    [[nodiscard]] bool shouldChangeLocationHAccuracy() const;
    // The location backed up before a track placed the item ("GPSTrackLocation"), and its "lat" and "lon".
    [[nodiscard]] std::optional<QVariantMap> GPSTrackLocation() const;
    [[nodiscard]] std::optional<double> GPSTrackLocationLat() const;
    [[nodiscard]] std::optional<double> GPSTrackLocationLon() const;
    // The EXIF byte forms of a position in the byte order of the recorded GPS fields: latitude reference ("N" or
    // "S" and a zero byte), latitude, longitude reference, longitude; for a file with an accuracy field a fifth,
    // the accuracy: locationHAccuracy() while a new one is set, else 0 when the file's is above 0.
    [[nodiscard]] QList<platform::Bytes> locationDataFromCoordinateFromLat(double latitude, double longitude) const;

    // Undoable move of the group's location (the dependent's when only it has one, else the master's when it has
    // one, else the item's own) to the coordinate; none removes it. isFirst marks the item's first change: its
    // undo goes back to the position before it (an added location goes again and the item returns to its
    // folder's tracks), its redo records that position again. multi: the items restored as the multi-selection.
    void updateCoord(const std::optional<Coordinate>& coordinate, bool isMain, bool isFirst,
                     const std::optional<QSet<MySinglePic*>>& multi);
    // Undoable removal of the group's unsaved location change: none goes back to the position before the first
    // change (nothing happens without one); a position makes the change again (the redo).
    void removeLocationChange(const std::optional<Coordinate>& position, bool isMain);

    // Around a track link: the own location, its old position and accuracy are backed up ("GPSTrackLocation",
    // "GPSTrackLocationOLD", "GPSTrackHAcc") once, before the first track position, and come back when the
    // track position goes; on the item and its dependent.
    void backupLocationBeforeTrackLinking();
    void restoreLocationAfterTrackLinking();
    // The backed-up position and accuracy, for the map's overlays; no position while a new accuracy above the
    // map's threshold is set.
    [[nodiscard]] std::optional<Coordinate> backupedLocationDuringLinking() const;
    [[nodiscard]] double backedLocationHAccuracyDuringLinking() const;
    // The location field records a late-loaded item lacks, read again from its file through its folder.
    void lateLoadEditableLocationData();

private:
    void refreshTrackLocationIfNeeded() const;

    platform::AtomicValue<Location> m_location;
    platform::AtomicValue<LocationParts> m_locationBeforeChange;
    std::atomic<AddedLocation> m_hasAddedLocation{AddedLocation::Own};
    // Cleared by the first position read after it was set, which is a const query.
    mutable std::atomic<bool> m_needsTrackLocationRefresh{false};

public:
    // ======== End of location model ========

    // ======== Location save ========
    // The location step of the item's save (media/MySinglePicLocationSave.cpp). A changed position, or a new
    // accuracy alone, is written over the GPS fields or the movie's ISO 6709 texts at their recorded offsets with
    // their recorded lengths; a file without such fields gets it through ExifTool, a RAW file or an item with an
    // XMP sidecar in the sidecar. The records then hold exactly what the file holds: a field whose write did not
    // happen keeps its recorded bytes, and the change stays pending with the location bit of saveErrorType set.
    // Runs on the save thread, inside the item's save; a dependent inside its master's.

    // Writes bytes at an absolute offset of the open file; true when every byte was written. The step writes
    // through PositionedWriter::writeAt unless it is given another writer (a failing one in tests).
    using LocationFieldWriter =
        std::function<bool(const platform::PositionedWriter& file, uint64_t offset, platform::ByteView bytes)>;

    // The step. `file` is the media file as the save opened it for updating (none when it could not be opened);
    // it is closed on every path. With isWithoutError false nothing is written and ExifTool is not started.
    // isFileChanged is set when the media file changed. True when writing was allowed and everything to write
    // was written: position, accuracy, track altitude and the date tags to add. A field write that fails or
    // stops short ends the writes into the file and reports error id 2 (invalidPicErrorID); an ExifTool command
    // that failed or timed out without changing the file counts as not written.
    bool saveLocationChange(std::optional<platform::PositionedWriter>& file, bool isWithoutError, bool& isFileChanged,
                            const LocationFieldWriter& writer = {});
    // After the position of `source` (the item itself, or its group master whose position it takes) was written:
    // a track position is recorded as saved ("GPSTrackLocation" = {"lat", "lon"}, lastSave_locAddedByTrackKey and
    // the track's correction), any other is the file's own (hasAddedLocation 0); then the item's Old values are
    // cleared, or it takes the source's position.
    void cleanupAfterSavingLocationWithDataSource(const MySinglePic& source);
    // Asked of a group master after its dependent wrote the master's position: a track position not yet recorded
    // as saved is recorded (its Old values cleared); the location bit of saveErrorType is cleared then, or when
    // the master has no location.
    void cleanupSpecialCasedMaster();
    // The movie text forms of the item's position: the ISO 6709 text in the digit layout of a stored text (see
    // LocationCodecs::iso6709DataFrom; null without a position or when it does not fit the layout), and an
    // accuracy text of a stored text's length (LocationCodecs::accuracyTextDataFrom).
    [[nodiscard]] platform::Bytes locationDataISO6709WIth(const QTMovLocDataMeasure2& measure) const;
    [[nodiscard]] static platform::Bytes locationHAccuracyData(double metres, qsizetype length);
    // ======== End of location save ========

    // ======== Time zones and daylight saving ========
    // Most date fields hold a local wall-clock time without a zone; the instant it stands for depends on the zone
    // the photo was taken in (the source zone). When that zone changes the item reads its local fields again
    // (media/MySinglePicTimeZones.cpp) and re-validates the checks that mark doubtful dates: an embedded offset,
    // zoned XMP or metadata stamp that disagrees with the source zone, group members apart, a GPS time apart, a
    // stored stamp that does not come back when written again in its zone, and a local time that occurs twice in a
    // zone (at import: the later instant was taken; at export: the new date would be read back as another one).
    // Runs on the main, import, restoring and save threads, one thread per item; a dependent is updated from within
    // its master's update. Zones come only through the folder's accessors, which read its maps under their lock.

    // The daylight-saving checks' results (media/item/DstChecks.h).
    using DstSpecialCase = ::DstSpecialCase;
    using DstCheck = ::DstCheck;

    // Reads the local fields again in the folder's source zone for the item, with the folder's own zone maps.
    bool updateAllDatesAfterUpdatingTimezone();
    // Reads the local fields again in the zone (EXIF and TIFF stamps without offset time, local XMP stamps,
    // corrected movie header times, the AVI date), takes the item date and date source from them, updates the
    // dependent, the GPS instant and (with the provider's maps, the folder's own for none) the unsaved-by-zone
    // flag, and validates the date differences; an alternative-time choice is applied again while the date stays
    // ambiguous. True when a date may have changed or a difference warning changed.
    bool updateAllDatesAfterUpdatingTimezoneUsingTimeZone(const platform::TimeZone& zone,
                                                          const ZoneProvider* provider = nullptr);
    // The difference checks in the zone: bit 1 of majorDateDifferenceType (embedded zone), bits 2 and 4 (group),
    // hasMinorDateDifference (GPS), the divergence and import ambiguity, the export ambiguity. True when the major
    // or the minor warning changed. validateDateDifferences() uses the folder's source zone for the item.
    bool validateDateDifferencesUsingTimeZone(const platform::TimeZone& zone);
    // Bit 4 of majorDateDifferenceType: the item and its dependent 301 s or more apart, or RAW+JPEG harmonisation
    // in force. True (bit 2) when they are that far apart and exactly one of them has a local date source.
    bool validateGroupDeviations();
    // The date source holds local time: a movie header read with the folder's correction (types 16, 17, 19, 20);
    // for stills (not type 4) the first OLD date decides: a local XMP stamp, or an EXIF field without offset time.
    [[nodiscard]] bool isDataSourceLocal() const;
    // Types 16 to 20 in a folder that reads movie header times as local time.
    [[nodiscard]] bool isAffectedByQtTimezoneCorrection() const;
    // The GPS instant minus the date, when the date source holds local time and they are 1800 s or more apart;
    // else 0 (also without either date). The ...ToDate form takes spGpsUTCDate.
    [[nodiscard]] double differenceFromGPSDate(platform::OptionalDate gpsDate, platform::OptionalDate date) const;
    [[nodiscard]] double differenceFromGPSDateToDate(platform::OptionalDate date) const;

    // dstDivergenceState and, unless an alternative-time reason is set, dstAmbiguityAtImportState from the OLD
    // dates in the zone (none: the system zone).
    void checkImportDivergencyAndAmbiguityUsingZone(const std::optional<platform::TimeZone>& zone);
    // The check with the OLD dates, and with given dates (the time-zone sheet's): per date kind whose stamp can be
    // tested (a local XMP stamp, an EXIF field without offset time, a corrected movie header time, the AVI date).
    [[nodiscard]] DstCheck checkDSTDivergence(const std::optional<platform::TimeZone>& zone) const;
    [[nodiscard]] DstCheck checkDSTDivergence(const std::optional<platform::TimeZone>& zone,
                                              platform::OptionalDate creaDate, platform::OptionalDate digiDate,
                                              platform::OptionalDate modeDate) const;
    // The import ambiguity bit of the first OLD date that is set.
    [[nodiscard]] bool isDateSourceAmbiguousAtImport() const;
    // The date is the later instant of a repeated local time in the zone (none: the system zone), for a date source
    // that holds local time; false without a date.
    [[nodiscard]] bool hasImportAmbiguityForDate(platform::OptionalDate date,
                                                 const std::optional<platform::TimeZone>& zone) const;
    // At a movie's import: bit 1 when its metadata date disagrees with the source zone, then the divergence check.
    void validateMovieDatesOnImport();

    // The embedded zone minus the source zone, in seconds, for the QuickTime metadata date, the EXIF offset time
    // (or a zoned XMP date source) and a zoned XMP date source; 0 without such a stamp. A difference that is only
    // the daylight-saving step answers 0 and reports the special case through specialCase.
    [[nodiscard]] double checkMDTADateWithTimeZone(const platform::TimeZone& zone,
                                                   DstSpecialCase* specialCase = nullptr) const;
    [[nodiscard]] double checkEXOFTimeWithTimeZone(const platform::TimeZone& zone,
                                                   DstSpecialCase* specialCase = nullptr) const;
    [[nodiscard]] double checkXmpTZTimeWithTimeZone(const platform::TimeZone& zone,
                                                    DstSpecialCase* specialCase = nullptr) const;
    // The stored local XMP stamp of each kind without zone (16 or 19 characters); null when the kind's record is
    // missing or not local. The ...Subtype forms give the record's subtype as well.
    [[nodiscard]] QString xmpCreaStampIfLocal() const;
    [[nodiscard]] QString xmpDigiStampIfLocal() const;
    [[nodiscard]] QString xmpModStampIfLocal() const;
    [[nodiscard]] QString xmpCreaStampIfLocalSubtype(int64_t& subtype) const;
    [[nodiscard]] QString xmpDigiStampIfLocalSubtype(int64_t& subtype) const;
    [[nodiscard]] QString xmpModStampIfLocalSubtype(int64_t& subtype) const;
    [[nodiscard]] static QString xmpStampIfLocalFrom(const std::optional<QVariantMap>& record);

    // The seconds between the two instants of the date's wall-clock time in the zone: the zone's daylight-saving step
    // where the clocks go back (3600, or 1800 on Lord Howe Island); 0 where the time occurs once.
    [[nodiscard]] static double repeatedLocalTimeInterval(platform::Date date, const platform::TimeZone& zone);
    // A daylight-saving transition of the zone lies within two hours before or after the date.
    [[nodiscard]] static bool isDSTAmbiguityAtExportPossibleForDate(platform::Date date,
                                                                    const platform::TimeZone& zone);
    // The date written as local time in the zone into the field of the kind (0 the date source, 1 original,
    // 2 digitized, other: modify) would be read back more than 10 s away. preFilter: only near a transition.
    [[nodiscard]] bool hasDSTAmbiguityForDate(platform::OptionalDate date, int64_t kind, const platform::TimeZone& zone,
                                              bool preFilter = true) const;
    // ======== End of time zones and daylight saving ========

    // ======== Re-check after import and XMP information ========
    // Items restored from an older working state were read by older parsers (media/MySinglePicRecheck.cpp). The
    // folder's re-check asks the cases in order and applies the first that answers true: 1 EXIF or TIFF dates whose
    // bytes were never recorded, 2 offset times that may be missing, 3 a movie's missing QuickTime metadata date.
    // Data that agrees with the recorded dates is added; data that would change them (or a date source only an
    // import can set) marks the item for a new import instead. Also where and how the item's dates came from XMP,
    // and a location taken from XMP values. Runs on the thread of the folder's re-check or of the late loading.

    // Record of singlePicAttributes: the embedded XMP location values that gave the item its location.
    static inline const QString kRelevantXmpInfosKey = QStringLiteral("relevantXmpInfos");
    // Where XMP location values come from.
    enum class XmpInfos : uint8_t { FromSidecar, Embedded };

    // Case 1, 2, or (any other value) 3.
    [[nodiscard]] bool shouldRecheck(int64_t recheckCase) const;
    [[nodiscard]] bool shouldRecheckCaseOne() const;
    [[nodiscard]] bool shouldRecheckCaseTwo() const;
    // Opens the movie file with FFmpeg's QuickTime demuxer and looks for "com.apple.quicktime.creationdate".
    [[nodiscard]] bool shouldRecheckCaseThree() const;
    // The reader's result for the case (still reader for 1 and 2, movie reader for 3); true when data was added.
    bool applyData(const QVariantMap& data, int64_t recheckCase);
    // Marks the item for a new import when the result holds dates whose bytes are not recorded; always false.
    bool applyDataForCaseOne(const QVariantMap& data);
    // Adds the offset times that agree with the OLD dates, then a lone GPS date stamp.
    bool applyDataForCaseTwo(const QVariantMap& data);
    // Adds the movie's metadata date unless the folder dates movies by it (then only an import can).
    bool applyDataForCaseThree(const QVariantMap& data);
    // wouldBenefitFromReImport = the case; the file state is verified anew, or becomes kOutdated from kUnchanged.
    void markForReimport(int64_t recheckCase);
    // A result with a GPS date stamp and no GPS time stamp: the stamp is recorded and the GPS instant updated.
    void verifyGPSDataIn(const QVariantMap& data);

    // The date source value came from XMP (isCreaXmp and type 1, isDigiXmp and type 2, isModiXmp and type 3 or 4).
    [[nodiscard]] bool isDataSourceXmp() const;
    // The XMP date record of the date source, and its "type" (1 UTC, 2 with zone, 3 local; 0 without a record).
    [[nodiscard]] std::optional<QVariantMap> sourceXmpDateInfos() const;
    [[nodiscard]] XmpDateType sourceXmpDateType() const;
    [[nodiscard]] bool isSourceDateXmpOfType(XmpDateType type) const;
    [[nodiscard]] bool isDigiDateXmpOfType(XmpDateType type) const;
    [[nodiscard]] bool isModDateXmpOfType(XmpDateType type) const;
    [[nodiscard]] bool isGpsDateXmpOfType(XmpDateType type) const;
    [[nodiscard]] bool isSourceDateXmpUTC() const { return isSourceDateXmpOfType(XmpDateType::Utc); }
    [[nodiscard]] bool isDigiDateXmpUTC() const { return isDigiDateXmpOfType(XmpDateType::Utc); }
    [[nodiscard]] bool isModDateXmpUTC() const { return isModDateXmpOfType(XmpDateType::Utc); }
    [[nodiscard]] bool isGpsDateXmpUTC() const { return isGpsDateXmpOfType(XmpDateType::Utc); }
    [[nodiscard]] bool isSourceDateXmpTZ() const { return isSourceDateXmpOfType(XmpDateType::WithZone); }
    [[nodiscard]] bool isDigiDateXmpTZ() const { return isDigiDateXmpOfType(XmpDateType::WithZone); }
    [[nodiscard]] bool isModDateXmpTZ() const { return isModDateXmpOfType(XmpDateType::WithZone); }
    [[nodiscard]] bool isGpsDateXmpTZ() const { return isGpsDateXmpOfType(XmpDateType::WithZone); }
    [[nodiscard]] bool isSourceDateXmpLocal() const { return isSourceDateXmpOfType(XmpDateType::Local); }
    [[nodiscard]] bool isDigiDateXmpLocal() const { return isDigiDateXmpOfType(XmpDateType::Local); }
    [[nodiscard]] bool isModDateXmpLocal() const { return isModDateXmpOfType(XmpDateType::Local); }
    [[nodiscard]] bool isGpsDateXmpLocal() const { return isGpsDateXmpOfType(XmpDateType::Local); }
    // Dates of the XMP records in the zone; none without the record (or its flag).
    [[nodiscard]] platform::OptionalDate sourceXmpDateUsingTimeZone(const platform::TimeZone& zone) const;
    [[nodiscard]] platform::OptionalDate sourceXmpLocalDateUsingTimeZone(const platform::TimeZone& zone) const;
    [[nodiscard]] platform::OptionalDate xmpDigiDateUsingTimeZone(const platform::TimeZone& zone) const;
    [[nodiscard]] platform::OptionalDate xmpModDateUsingTimeZone(const platform::TimeZone& zone) const;

    // XMP location values ("gpsLat", "gpsLon", "gpsLatRef", "gpsLonRef", "gpsPosError") of the item's sidecar
    // (kind 1) or of the XMP in its file (kind 2). The location is taken only when both coordinates read and lie in
    // range, and not both are 0; the values are then kept (relevantSidecarInfos, or "relevantXmpInfos") and an
    // accuracy "n" or "n/d" is recorded under "GPSLocationXmp".
    void addRelevantSidecarInfos(QVariantMap values);
    void addRelevantXmpInfos(QVariantMap values);
    void addRelevantInfos(QVariantMap values, XmpInfos kind);
    // ======== End of re-check after import and XMP information ========

    // ======== New dates and pre-save checks ========
    // The user changes only an item's main date; the NEW values of its five field dates (EXIF DateTimeOriginal and
    // DateTimeDigitized, TIFF DateTime, file-system creation and modification dates) follow from the new main date
    // under the date-change options (media/MySinglePicNewDates.cpp, options in media/SaveOptions.h). A save run
    // calculates them with the options frozen at its start and then asks the pre-save check what the values would
    // do wrong; displays that show what a save would write calculate them live. Runs on the save run's pre-save
    // thread or on the main thread; a live calculation never runs while a save is in progress.

    // Problems of the calculated values that the pre-save check reports.
    struct PreSaveErrorKey {
        static inline const QString kAmbiguousStamp = QStringLiteral("error_01_ambiguousStamp");
        static inline const QString kPre1904 = QStringLiteral("error_02_pre1904");
        static inline const QString kPre1970 = QStringLiteral("error_03_pre1970");
        static inline const QString kLivePhotoDriftingApart = QStringLiteral("error_04_livePhotoDriftingApart");
        // A field the save would write cannot hold its NEW value (unwritableNewDateFields()).
        static inline const QString kOutOfRange = QStringLiteral("error_12_outOfRange");
    };
    // Bits of unwritableNewDateFields(): the date fields a save writes.
    struct NewDateField {
        static constexpr uint64_t kExifDateTimeOriginal = 1;   // in place, or added through ExifTool
        static constexpr uint64_t kExifDateTimeDigitized = 2;
        static constexpr uint64_t kTiffDateTime = 4;
        static constexpr uint64_t kGpsStamps = 8;   // the EXIF GPS time and date stamps
        static constexpr uint64_t kRiffCreaDate = 16;
        static constexpr uint64_t kQtMetaDate = 32;
        static constexpr uint64_t kMvhdCreaDate = 64;
        static constexpr uint64_t kMvhdModDate = 128;
        static constexpr uint64_t kXmpCreaDate = 256;   // records of the XMP packet embedded in the file
        static constexpr uint64_t kXmpDigiDate = 512;
        static constexpr uint64_t kXmpModDate = 1024;
        static constexpr uint64_t kXmpGpsDate = 2048;
    };

    // Sets the NEW values, spDateTimeNewMain and, with options, isAffectedBySave (set for an item the save
    // will write, cleared for an unchanged one); with options it calculates the dependent as well. Null options: a
    // live calculation with the options read from the user defaults, which does nothing while a save is in progress.
    void calculateNewDatesWithCachedPrefSettings(const SaveOptions* options);
    // The PreSaveErrorKey values of the calculated NEW values; empty when there is none.
    [[nodiscard]] QSet<QString> checkCalculatedValuesForSaveErrors() const;
    // Each NEW value takes its OLD value; with options isAffectedBySave is cleared.
    void afterCalculationSetNewToOldWith(const SaveOptions* options);
    // NewDateField bits of the fields the save would write whose NEW value the field's form cannot hold: a year
    // outside 1000-9999, an mvhd time after 2040-02-06 06:28:15 UTC, a text that would not have the field's length.
    // The save leaves such a field as it is, so it must count it as a date error and keep the field's OLD value.
    [[nodiscard]] uint64_t unwritableNewDateFields() const;

    // Tag additions: an item marked with shouldAddExifDateTimeTags gets its missing EXIF date-time tags from the
    // ExifTool driver. Fills tagAddType once (when 0) and the missing OLD values as a base for the calculation;
    // false for an unmarked item.
    bool prepareExifDateTimeAddition();
    // After a calculation of a marked item: the OLD value of each tag to add is the distant past again, so the item
    // keeps showing the tag as missing until it is added.
    void cleanupExifDateTimeAddition();
    // The tags were added or the addition was abandoned: the mark, the tags' OLD and NEW values and tagAddType go.
    void removeExifDateTimeAddition();
    // The date with its fraction of a second cut off (toward the past).
    [[nodiscard]] static platform::OptionalDate cleanDate(platform::OptionalDate date);
    // ======== End of new dates and pre-save checks ========

    // ======== XMP date writing and synchronisation ========
    // XMP dates are text stamps inside a packet, embedded in the media file or in its XMP sidecar; the reader records
    // each stamp's bytes, absolute offset, form ("type": 1 UTC, 2 with an offset, 3 local) and variant ("subtype": 1
    // offset without colon, 2 no seconds). A stamp is rewritten in place (media/MySinglePicXmpWriting.cpp): the new
    // date in the stamp's own form overwrites the date part at the field's start (19 characters, 16 without seconds)
    // and, for form 2, the offset at the field's end (6 characters, 5 without colon); what lies between (a fraction)
    // and a "Z" stay, and the field never changes its length. Covers the save's XMP step, the support stamps that
    // short stamps need from ExifTool, the synchronisation of saved EXIF dates into the XMP copies, and the PNG chunk
    // checksum after an in-place change. Runs on the save thread or the synchronisation thread, one item at a time.

    // tempCache entry of one save: XMP record key to the whole new stamp of a short stamp (ExifTool writes it).
    static inline const QString kSupportStampsKey = QStringLiteral("supportStamps");

    // The GPS date a save writes: the old one moved by the shift in force, or the new main date.
    [[nodiscard]] platform::OptionalDate newGpsDateForSave(const platform::UserDefaults& defaults) const;

    // Writes the date into the record's stamp through the open file: a UTC stamp in UTC, the others in the zone.
    // 1 when written; 0 for an empty record, a date the stamp's form cannot hold, a field shorter than its form, or
    // a write that failed.
    static int64_t modifyXmpDateAtHandle(const platform::PositionedWriter& file, const QVariantMap& record,
                                         platform::OptionalDate date, const platform::TimeZone& zone);
    // The shape of a formed stamp: "-" at 4 and 7, "T" at 10, ":" at 13, at least 16 characters without seconds
    // (subtype bit 2), else at least 19 with ":" at 16.
    [[nodiscard]] static bool seemsValidXMPString(const QString& stamp, int64_t subtype);
    // The save's XMP step on the media file's handle, in the target zone; nothing without "xmpDateInfos". Writes each
    // XMP-sourced NEW date into its preferred record ("PhotoshopDateCreated", "XmpCreateDate", "XmpModifyDate") and,
    // with "syncXMPDataOnSave" or without that record, into its copy ("ExifDateTimeOriginal", ...); the OLD value takes
    // the NEW one once its stamps are written (the TIFF date only for isModiXmp); a date whose stamp could not be
    // written keeps its OLD value, so its change stays pending. The XMP GPS stamp follows with "syncGPSDataOnSave".
    // After a write the records are read again and a PNG's XMP chunk checksum renewed. False when a stamp to write
    // was not written (a date its form cannot hold, a failed write): the save counts a date error.
    bool writeXmpNewDatesAtHandle(const platform::PositionedWriter& file, const platform::TimeZone& zone);
    // Each recorded XMP date record but "XmpMetadataDate" (never written) with its data read again from the file.
    void refreshXmpDateInfosDataAtHandle(const platform::PositionedReader& file);
    // A copy of the record whose "data" is read again at its offset with its length; the old data when unreadable.
    [[nodiscard]] static QVariantMap updatedXmpInfoDict(const QVariantMap& record,
                                                        const platform::PositionedReader& file);
    // A stamp without seconds cannot take new seconds in place; ExifTool writes a whole new stamp instead. True when
    // an XMP-sourced date of an item with unsaved date changes needs such a support stamp; computed once per save
    // into tempCache "supportStamps" (the save removes it).
    bool needsXmpSaveSupport();
    // For one record: true, and its support stamp stored under keyForXmpInfos(), when the record has no seconds and
    // the date in the record's form (target zone; UTC for form 1) has seconds other than "00".
    bool needsXmpSaveSupport(const QVariantMap& record, platform::OptionalDate date);
    // The key under which this very record is stored in "xmpDateInfos"; the empty text when it is not there.
    [[nodiscard]] QString keyForXmpInfos(const QVariantMap& record) const;
    [[nodiscard]] static bool shouldSupportXmpSave() { return true; }
    // The XMP date records as the item's sidecar (spXMPPath) or, without one, the packet in its media file holds them
    // now; none without records. Reports error 15 for a missing sidecar, 7 for one that cannot be read, 6 for a media
    // file that cannot be read.
    std::optional<QVariantMap> xmpDataDictForSync();
    // After a save, for stills that took no date from XMP: the saved (OLD) EXIF, TIFF and GPS dates are written into
    // the XMP copies of the same fields in the sidecar, else in the media file, in the source zone. A media file keeps
    // its modification date, its recorded XMP date records follow the write, and a PNG's XMP chunk checksum is
    // renewed. Error 7 (sidecar) or 6 (media file) when it cannot be opened for updating.
    void syncXMPDates();
    // PNG only: renews the checksum of the eXIf chunk (1) or of the XMP chunk (2) after bytes inside it were written,
    // through the handle they were written through (and through `writer` when one is given). True when renewed, or
    // not a PNG; false is the caller's error to report.
    [[nodiscard]] bool fixPngOfType(PngChunk type, const platform::PositionedWriter& file,
                                    const LocationFieldWriter& writer = {});
    // ======== End of XMP date writing and synchronisation ========

    // ======== After-save refresh and file-system dates ========
    // After a save the item describes its file again as it now is (media/MySinglePicAfterSave.cpp): the recorded field
    // records, size and file-system dates that the verification compares, the sidecar information, the file format,
    // and its times after a save with a zone change. Called on the save thread by the in-place save, the location
    // step and the ExifTool steps, and by the late loading of missing values.
    // Linux sets a file's modification time (utimensat, nanoseconds) but has no call that sets its creation (birth)
    // time: wherever the dates are set, the creation date recorded is the one the file reports afterwards (statx), or
    // none, never a requested date that was not set.

    // Sets the file's modification date to fileModificationDateNEW and records the file's dates as they are then:
    // "NSFileModificationDate" and fileModificationDateOLD, and "NSFileCreationDate" and fileCreationDateOLD. Without
    // a NEW modification date nothing is set and the modification date is no longer recorded. On failure nothing is
    // recorded, error 0 is reported (invalidPicErrorID) and the answer is false.
    bool updateFinderDates();
    // After ExifTool rewrote the file: the recorded modification date goes back on the file (the recorded creation
    // date instead while normalizationType has kFileModificationBeforeCreation, recorded as the modification date
    // too), and the creation date the rewritten file reports is recorded. Failures are ignored.
    void resetFinderDates();
    // Has no effect.
    void fixFinderDateOnImport() {}
    // Reads the item's field records again from the file through its folder, records the file's size, and searches
    // the embedded XMP location again when one was taken from it.
    void refreshInternalData();
    // True when no refresh is pending; otherwise clears needsInternalDataRefresh and lastCheckedAt and answers
    // whether a fresh verification finds the file unchanged.
    bool isWithoutErrorAfterRefreshingInternalData();
    // relevantSidecarInfos anew from the XMP sidecar, without its "extensions" entry.
    void refreshRelevantSidecarInfos();
    // The location of the XMP packet in the media file, searched again (addRelevantXmpInfos).
    void refreshRelevantXmpInfos();
    // Reading the file again would give dates: the still reader's result for it has "ExifDateTimeOriginal",
    // "ExifDateTimeDigitized", "TIFFDateTime" or "xmpDateInfos". Refreshes the file format first.
    bool wouldBenefitFromNullerRefresh();
    // Opens an image reader on the file and takes its format when it can read the file; nothing otherwise.
    void refreshFileFormatType();
    // With a reader that recognises the file: typeString (the MIME type) and fileFormatType of the format it names;
    // a camera RAW file that the reader takes for a TIFF image stays RAW.
    void refreshFileFormatTypeWithImageSource(QImageReader& source);
    // After a save with the zones it used; sets didRefreshTimesAfterSave and clears isUnsavedDueToTZC. With a target
    // zone the folder moves the item's target zone into its source zone; the dates are then read again in the target
    // zone with needsFullUpdate, or when the move happened and the target is not the system zone, else only validated
    // there. Without a target zone the same by needsFullUpdate alone, in the system zone.
    void refreshAfterSaveWithSource(const platform::TimeZone& sourceZone,
                                    const std::optional<platform::TimeZone>& targetZone, bool needsFullUpdate);
    // Marks the item invalid (unless it has a group master) and hands the error id to the hub; always false. The
    // second form takes an id of the run's error lists (ActionErrorId) as a run passes it in.
    bool invalidPicErrorID(SaveErrorId errorId, bool whileSaving);
    bool invalidPicErrorID(int64_t errorId, bool whileSaving);
    // ======== End of after-save refresh and file-system dates ========

    // ======== In-place save ========
    // The item writes its pending changes into its file (media/MySinglePicSave.cpp): it verifies the file again on the
    // handle it writes through (fileUnchangedStateAtHandle), saves its group partner first, hands location changes to
    // the location step and what cannot be written in place to ExifTool, overwrites each changed date field at its
    // recorded offset with bytes of the field's own length, then sets the file-system dates and refreshes itself.
    // With saving off the same road only verifies (the check before a rename). Runs on the save thread, one item at a
    // time; a dependent inside its master's save.
    //
    // The records always describe the file as it is. The date fields are written all or none: a value a field cannot
    // hold, or a field too short for its bytes that ExifTool could not rewrite, stops the date writes before the
    // first. A write that fails or stops short ends the writes and closes the file; that field then records what the
    // file holds. After any failure the file keeps the modification date it was verified with, and the OLD values of
    // unwritten fields, spDateTimeOriginal and the pending changes stay, so that the next save can succeed.

    // Values of the save's type (onlySaveFilesOfType).
    enum class SaveFilesOfType : uint8_t {
        ItemAndDependent,
        ItemOnly,   // the dependent is neither written nor verified
        DependentAlone,   // called on a dependent; its master gets the after-save refresh
    };
    // In-place writes take ASCII fields of at least these counts: a stamp and its zero byte, an offset time.
    static constexpr int64_t kMinInPlaceDateFieldCount = 20;
    static constexpr int64_t kMinInPlaceOffsetTimeFieldCount = 7;

    // Saves (saving true) or only verifies (false) the item and, by type, its dependent; true when the item ended
    // without error. With isWithoutError false nothing is opened or written, a missing file and outdated data are still
    // reported, and the answer is false. Every field write goes through `writer` when one is given (tests).
    bool verifyFileAndSaveChanges(bool saving, SaveFilesOfType type = SaveFilesOfType::ItemAndDependent,
                                  bool isWithoutError = true, const LocationFieldWriter& writer = {});
    // "riffCreaDateString" of singlePicAttributes; null without it.
    [[nodiscard]] QString riffDateString() const;

    // EXIF date-time tags a file lacks, added through ExifTool (the item's side of the driver).
    // Not requested yet, spType 1 to 12, one of the three OLD dates missing, no XMP creation or digitized date (an XMP
    // modification date only from spType 3 on), the group's location addable, and no RAW file.
    [[nodiscard]] bool areExifDateTimeTagsAddable() const;
    // The dependent, the master or the item answers yes.
    [[nodiscard]] bool areBundleExifDateTimeTagsAddable() const;
    [[nodiscard]] bool shouldBundleAddExifDateTimeTags() const;
    // Undoable request (add) or withdrawal of the addition, on the item and its dependent; isMain: the item becomes the
    // selection after undo or redo.
    void completeExifDateTimeTags(bool add, bool isMain);
    // The requested tags through the driver; true when none was requested or the file changed. After a change
    // isFileChanged is set, the request goes, and the records are read again from the rewritten file.
    bool addExifDateTimeTags(bool& isFileChanged);
    // The prepared full stamps of short XMP dates through the driver; true when the file changed (then as above).
    bool extendShortXmpDateTagsisFileChanged(bool& isFileChanged);
    // TagAdd bits of the EXIF and TIFF date fields the save is to write that cannot take their bytes in place: not an
    // ASCII field of kMinInPlaceDateFieldCount bytes or more, or with an offset time that is not an ASCII field of
    // kMinInPlaceOffsetTimeFieldCount or more. A layout that is not recorded (an item of an older archive) is read
    // again from the file and recorded; one that cannot be found counts as too short.
    uint64_t exifDateFieldsForExifTool();

private:
    // The verification and the writes, for the entry above.
    bool realValidatePicWithSavingChanges(bool saving, SaveFilesOfType type, bool isWithoutError,
                                          const LocationFieldWriter& writer);

public:
    // ======== End of in-place save ========

    // ======== Live Photo times ========
    // When the still of a Live Photo pair was taken, to the millisecond, and when its movie starts
    // (media/MySinglePicLivePhotoTimes.cpp); the folder links consecutive Live Photos whose movies overlap by them. The
    // item is the still, its dependent the movie. Asked on the main thread and on the thread restoring a folder.

    // The EXIF "CustomRendered" value (exifDict); 0 without one.
    [[nodiscard]] int64_t customRendered() const;
    // exifDict holds the capture date's sub-seconds ("SubsecTimeOriginal"), and in a folder that ignores metadata
    // "DateTimeOriginal" as well.
    [[nodiscard]] bool hasSubSeconds() const;
    // The sub-seconds as the decimal fraction their digits write ("5" 0.5 s, "05" 0.05 s); 0 without them.
    [[nodiscard]] double subSeconds() const;
    // While the folder sorts Live Photos by their movies: an iPhone 13 or later (the second word of the TIFF model)
    // is dated by its movie. Cached in usesSimplerLPExactTime_cached once the still's TIFF values are known.
    [[nodiscard]] bool usesSimplerLPExactTime();
    // The still's capture instant plus its sub-seconds: the first recorded EXIF original, digitized or (unless the
    // item is dated by its file, type 4) TIFF date field with its offset time, else read as UTC; the item date
    // without any. A folder that ignores metadata reads the EXIF or TIFF texts as UTC (none without them). Cached in
    // livePhotoExactTimeCached. Under the simpler rule the movie's creation date or item date, not cached.
    [[nodiscard]] platform::OptionalDate livePhotoExactTime();
    // When the movie starts: the exact time minus the still's position in the movie (not under the simpler rule).
    [[nodiscard]] platform::OptionalDate livePhotoStartTime();
    // ======== End of Live Photo times ========

    // ======== Display names and information strings ========
    // The names an item is shown under and its information lines (media/item/ItemDisplayStrings.h).
    [[nodiscard]] ItemDisplayStrings& displayStrings() { return *m_displayStrings; }
    [[nodiscard]] const ItemDisplayStrings& displayStrings() const { return *m_displayStrings; }

private:
    std::unique_ptr<ItemDisplayStrings> m_displayStrings;

public:
    // ======== End of display names and information strings ========

    // ======== Movie metadata, frames and chapters ========
    // What a movie's container tells beyond the byte-level reader (media/images/MySinglePicMovie.cpp): duration and
    // display size, a few metadata values, the chapter list, and frames at a time for thumbnails, previews and
    // still export. Each operation opens its own asset; any thread.

    // The frame shown at the time, turned by the track's display matrix (zero tolerance); none when the file cannot
    // be opened as a movie. A frame that cannot be decoded gives a black image of the movie's display size when one
    // is known. The first call also records duration and display size (isSpecDone), reads the metadata and loads
    // the chapters. needsLpFromLpWA asks for the encoded pixels, which every frame here is.
    QImage newMovieImageAtTime(platform::MediaTime time, bool needsLpFromLpWA);
    QImage newMovieImageAtTime(platform::MediaTime time) { return newMovieImageAtTime(time, false); }
    // At movChapterTime while chapterMovPosKey is set, else at movCurrentTime.
    QImage newMovieImageAtCurrentTime();
    // With the folder reached first; none when it cannot be.
    QImage newMovieImageAtTimeWithOpeningSecUrl(platform::MediaTime time);
    // The chapter list, read once (didTryToLoadChapters) for movies.
    void loadChapters();
    // Each chapter start becomes a saved movie position keyed by movPositionKey(); a list without chapters
    // leaves movPositions as it is.
    void loadChaptersForAsset(const MovieAsset& asset);
    // The file's chapter starts as positions, only into a movie without positions: positions the user saved (and
    // the keys of the chapter and the current position that name them) are never replaced.
    void applyFileChapters(const std::vector<platform::MediaTime>& starts);
    // The metadata reader, once (wasLocationDataSearched), with the folder held open by the caller.
    void readMovieMetaDataSecIsOpen();
    // Title, ISO 6709 location, make, model, Live Photo identifier and (for folders that ignore metadata) creation
    // date, then duration and display size; without an asset the duration is not a number and the size 0 by 0.
    void readMovieMetaDataForAsset(const MovieAsset* asset);
    // The key of a movie position: seconds with three decimals ("12.346").
    [[nodiscard]] static QString movPositionKey(double seconds);
    // ======== End of movie metadata, frames and chapters ========

    // ======== Image values ========
    // The completion of what views show about a still from its file (media/item/ItemImageValues.h).
    [[nodiscard]] ItemImageValues& imageValues() { return *m_imageValues; }
    // Asked of a Live Photo's still: it and its movie (the dependent) carry the same non-empty identifier.
    [[nodiscard]] bool isLivePhotoUUIDValidated() const;

private:
    friend class ItemImageValues;
    std::unique_ptr<ItemImageValues> m_imageValues;

public:
    // ======== End of image values ========

    // ======== Current image and image size ========
    // The item renders an image of its current file at a side for the previews bar, the full-screen view, movie
    // thumbnails and placeholders (media/images/MySinglePicCurrentImage.cpp), choosing the embedded image, the
    // full image or the cached-size thumbnail by its preview type, and keeps its stored pixel size in step with
    // what the decoded images show. Runs on the caller's thread, which should not be the main thread; one render
    // per item at a time (tempImageSource and tempMaxSide belong to the render in progress).

    // How the caller holds the item's folder.
    enum class OpenState : uint8_t {
        OpenHere,   // the render reaches the folder itself
        HeldOpen,   // the caller did
        HeldOpenWithoutIcon,   // the caller did, and wants no icon for a missing frame
    };
    // Levels of sizeVerificationLevel: what confirmed the stored pixel size.
    struct SizeLevel {
        static constexpr int32_t kNone = 0;
        static constexpr int32_t kThumbnail = 1;
        static constexpr int32_t kRawDecode = 2;
        static constexpr int32_t kFullImage = 3;
    };
    // An embedded preview longer than this is not read: no camera writes one, and the recorded offsets may come
    // from an archive.
    static constexpr uint64_t kMaxInternalPreviewLength = 64 * 1024 * 1024;

    // The image at the side (0: as decoded) for the target's window (the main window's scale without one), or
    // none. The source, when given, is used instead of opening the file.
    QImage newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source, OpenState openState,
                                         const QWindow* target);
    QImage newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source, OpenState openState,
                                         ForcedPreview forcedPreview, const QWindow* target);
    // The render itself at a scale factor (device pixels per point): a side above 0 is doubled for a factor
    // above 1; a HEIF file's odd side is raised by one.
    QImage newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source, OpenState openState,
                                         ForcedPreview forcedPreview, double scaleFactor);
    // The side an image gets in a square space: 93 % of it for a nearly square image (edges less than 10 %
    // apart), the whole side otherwise. isErrorPic changes nothing.
    [[nodiscard]] int64_t imageMaxForSpaceMax(int64_t side, bool isErrorPic) const;
    // Images from tempImageSource for the render in progress: the cached-size thumbnail (embedded when it is
    // large enough, else made from the full image), the embedded image at tempMaxSide, the full image at
    // tempMaxSide (the embedded image standing in when the full image cannot be decoded).
    QImage newThumbUsingImageSource();
    QImage newExifImageUsingImageSource();
    QImage newFullImageUsingImageSource();
    // A RAW file whose full image cannot be decoded: marked isUnsupportedRaw, with its embedded image's size as
    // pivInternalPreviewSize_specialCase.
    void updateIsUnsupportedRawUsingImageSource(const ImageSource& source);
    // The embedded JPEG preview of a RAW file at the recorded offsets, as an image (which marks the item
    // isUnsupportedRaw and records the preview's size) or as its bytes. None without recorded offsets, or when
    // the offsets do not lie in order inside the file, the preview is longer than kMaxInternalPreviewLength, or
    // it does not decode.
    QImage internalPreview();
    platform::Bytes internalPreviewData();
    // The image source a thumbnail or the current image is made from: the group partner's file when the partner
    // is not a movie and the folder shows RAW+JPEG pairs by their JPEG, else the item's own file. None when it
    // cannot be opened.
    [[nodiscard]] std::shared_ptr<ImageSource> newImageSourceForThumb() const;
    // Placeholders: the embedded preview or a generic picture of a file (none, and isMoved set, when the file is
    // gone); the same fitted to the cached side with alpha, and fitted to 1024 pixels.
    QImage tempImage();
    QImage unsupportedIconImage();
    QImage newUnsupportedIconRef();
    // Confirms the stored pixel size with an image's size at a level: only while sizeVerificationLevel is at most
    // 1 (it then takes the new level); when the two sizes disagree in orientation, width and height are exchanged.
    void verifySizeWithImageSize(QSize size, int32_t level) { verifySizeWithImageSize(size, level, false); }
    void verifySizeWithImageSize(QSize size, int32_t level, bool isImport);
    // The sizes views lay the item out with: a Live Photo movie takes its still's; the embedded preview's size
    // of an unsupported RAW file stands in for display.
    [[nodiscard]] int32_t groupImageWidth() const;
    [[nodiscard]] int32_t groupImageHeight() const;
    [[nodiscard]] int32_t displayImageWidth() const;
    [[nodiscard]] int32_t displayImageHeight() const;

private:
    // Where the recorded largest embedded preview lies: empty unless its start comes before its end and it is
    // not longer than kMaxInternalPreviewLength (whether it lies in the file is checked when it is read).
    [[nodiscard]] ImageProperties::Span recordedPreviewSpan() const;
    // The preview's bytes at the recorded offsets, when they pass the checks of internalPreview().
    [[nodiscard]] std::optional<platform::Bytes> boundedInternalPreviewBytes() const;
    // The image scaled as step 6 of the render draws it; unchanged when no scaling is due.
    [[nodiscard]] QImage scaledCurrentImage(const QImage& image, int64_t side) const;

public:
    // ======== End of current image and image size ========

    // ======== Archive ========
    // The item writes itself into its folder's keyed archive and reads itself back (media/MySinglePicArchive.cpp):
    // state version 91, items of older versions upgraded while they are read, spType stored under a fixed code
    // of its own. Its folder is stored as a reference to the folder object that holds it.

    static constexpr int64_t kStateVersion = 91;

    // What the archive asks of the folder that holds the item; folder records answer it. Without it an item
    // stores no group position and keeps a stored file format of 0.
    class ArchivingFolder {
    public:
        virtual ~ArchivingFolder() = default;
        // The dependent's position in the folder's RAW+JPEG or Live Photo dependents; none when not listed.
        [[nodiscard]] virtual std::optional<int64_t> archivedPositionOfDependent(const MySinglePic& dependent,
                                                                                 bool livePhotos) const = 0;
        // The file format code (FileFormat) of a file by its name.
        [[nodiscard]] virtual FileFormat archivedFileFormatForPath(const QString& path) const = 0;
    };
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
    HV_PIC_ATOMIC(FileState, fileUnchangedState, setFileUnchangedState);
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
    HV_PIC_DATE(spDateTimeNewMain, setSpDateTimeNewMain);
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
    HV_PIC_ATOMIC(ImportedState, importedState, setImportedState);
    HV_PIC_ATOMIC(int64_t, importStateRefreshId, setImportStateRefreshId);
    HV_PIC_ATOMIC(int64_t, wouldBenefitFromReImport, setWouldBenefitFromReImport);
    HV_PIC_ATOMIC(int64_t, reimportId, setReimportId);
    HV_PIC_VALUE(QVariantMap, tempDataAtReimport, setTempDataAtReimport);
    HV_PIC_ATOMIC(MetadataIncludedState, metaDataIncludedState, setMetaDataIncludedState);
    HV_PIC_VALUE(QList<int>, metasReadOnSystem, setMetasReadOnSystem);

    // Location (rules in the location model above, which declares the position with its new accuracy, the position
    // before the change, hasAddedLocation and needsTrackLocationRefresh).
    HV_PIC_VALUE(QString, locAddedByTrackKey, setLocAddedByTrackKey);
    HV_PIC_VALUE(QString, lastSave_locAddedByTrackKey, setLastSave_locAddedByTrackKey);
    HV_PIC_ATOMIC(double, lastSave_trackTimeCorrection, setLastSave_trackTimeCorrection, 0.0);
    HV_PIC_ATOMIC(int64_t, linkedToFolderTracksType, setLinkedToFolderTracksType);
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
    HV_PIC_ATOMIC(int64_t, recheckImageSizeType, setRecheckImageSizeType);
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

public:
    // What the rename keeps of the item (media/item/ItemRenameState.h).
    [[nodiscard]] ItemRenameState& renameState() { return *m_renameState; }
    [[nodiscard]] const ItemRenameState& renameState() const { return *m_renameState; }

private:
    std::unique_ptr<ItemRenameState> m_renameState;

    AppHub& m_hub;
    platform::AtomicValue<QString> m_spName;
    std::atomic<MediaFolder*> m_spSingleFolder{nullptr};
    std::atomic<uint64_t> m_activeChangeType{0};
    platform::AtomicValue<QString> m_pivMakeModel;
    mutable std::mutex m_attributesMutex;
    QVariantMap m_singlePicAttributes;
    // `offsetTimeDataForStamp` with the attributes' lock held; a null key asks for the camera clock alone.
    [[nodiscard]] platform::Bytes clockOffsetTimeLocked(const QString& ownOffsetTimeDataKey) const;
};
