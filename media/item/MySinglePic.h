#pragma once

#include "media/SaveErrorId.h"
#include "media/item/AddedLocation.h"
#include "media/item/LensRecord.h"
#include "media/item/DateSource.h"
#include "media/item/DstChecks.h"
#include "media/item/FileFormat.h"
#include "media/item/FileState.h"
#include "media/item/ItemArchivingFolder.h"
#include "media/item/ForcedPreview.h"
#include "media/item/ImportedState.h"
#include "media/item/LivePhotoMovieType.h"
#include "media/item/MetadataIncludedState.h"
#include "media/item/PicLocation.h"
#include "media/item/RecordedStamp.h"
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

    // The record of what the file looked like when it was read, singlePicAttributes (media/item/ItemRecord.h).
    [[nodiscard]] ItemRecord& record() { return *m_record; }
    [[nodiscard]] const ItemRecord& record() const { return *m_record; }
    using RecordedStamp = ::RecordedStamp;
    // Keys of singlePicAttributes (media/item/RecordedAttributeKeys.h).
    using AttributeKey = RecordedFields::AttributeKey;

    // ======== Date model ========
    // The item date, the new main date with the shifts, the OLD and NEW field dates (media/item/ItemDates.h).
    [[nodiscard]] ItemDates& dates() { return *m_dates; }
    [[nodiscard]] const ItemDates& dates() const { return *m_dates; }

private:
    std::unique_ptr<ItemDates> m_dates;

public:
    // ======== End of date model ========

    // ======== Intake of reader results ========
    // The readers' results taken into the item (media/item/ItemIntake.h).
    [[nodiscard]] ItemIntake& intake() { return *m_intake; }
    [[nodiscard]] const ItemIntake& intake() const { return *m_intake; }

private:
    std::unique_ptr<ItemIntake> m_intake;

public:
    // ---- Unchanged-file verification ----
    // The proof that the file is still as it was read (media/item/ItemVerification.h).
    [[nodiscard]] ItemVerification& verification() { return *m_verification; }
    [[nodiscard]] const ItemVerification& verification() const { return *m_verification; }

private:
    std::unique_ptr<ItemVerification> m_verification;

public:
    // ======== End of intake of reader results ========

    // ======== Change states, warnings and filter values ========
    // What the views, the save run, the checks and the filters ask of the item (media/item/ItemChangeStates.h).
    [[nodiscard]] ItemChangeStates& changeStates() { return *m_changeStates; }
    [[nodiscard]] const ItemChangeStates& changeStates() const { return *m_changeStates; }

private:
    friend class ItemChangeStates;   // fetches the fields its queries read ahead of a walk over many items
    std::unique_ptr<ItemChangeStates> m_changeStates;

public:
    // ======== End of change states, warnings and filter values ========

    // ======== Location model ========
    // One GPS position with the position before the first unsaved change and the accuracy that goes with it
    // (media/item/MySinglePicLocation.cpp). It comes from the file, from a GPS track linked to the folder, or from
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
    // Whether m_location holds a latitude, set with it under its lock: hasLocation() reads it without the lock (the
    // filters ask it of every item, on several threads at once).
    std::atomic<bool> m_hasLatitude{false};
    platform::AtomicValue<LocationParts> m_locationBeforeChange;
    std::atomic<AddedLocation> m_hasAddedLocation{AddedLocation::Own};
    // Cleared by the first position read after it was set, which is a const query.
    mutable std::atomic<bool> m_needsTrackLocationRefresh{false};

public:
    // ======== End of location model ========

    // ======== Location save ========
    // The location step of the item's save (media/writing/MySinglePicLocationSave.cpp). A changed position, or a new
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
    // Local dates read in the source zone and the checks that mark doubtful dates (media/item/ItemZones.h).
    [[nodiscard]] ItemZones& zones() { return *m_zones; }
    [[nodiscard]] const ItemZones& zones() const { return *m_zones; }

private:
    std::unique_ptr<ItemZones> m_zones;

public:
    // ======== End of time zones and daylight saving ========

    // ======== Re-check after import and XMP information ========
    // The re-check of items read by older parsers, and the item's XMP dates and location (media/item/ItemRecheck.h).
    [[nodiscard]] ItemRecheck& recheck() { return *m_recheck; }
    [[nodiscard]] const ItemRecheck& recheck() const { return *m_recheck; }

private:
    std::unique_ptr<ItemRecheck> m_recheck;

public:
    // ======== End of re-check after import and XMP information ========

    // ======== New dates and pre-save checks ========
    // The user changes only an item's main date; the NEW values of its five field dates (EXIF DateTimeOriginal and
    // DateTimeDigitized, TIFF DateTime, file-system creation and modification dates) follow from the new main date
    // under the date-change options (media/writing/MySinglePicNewDates.cpp, options in media/SaveOptions.h). A save run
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
    // offset without colon, 2 no seconds). A stamp is rewritten in place (media/writing/MySinglePicXmpWriting.cpp): the new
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
    // After a save the item describes its file again as it now is (media/writing/MySinglePicAfterSave.cpp): the recorded field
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
    // At import, when the import was asked to set the files' dates from their metadata: the file's modification date
    // becomes the item's date (the creation date is the file system's own and cannot be set), and the file's dates
    // are recorded as they are then, as updateFinderDates records them. A file whose dates cannot be set keeps them
    // and its recorded dates; nothing is reported.
    void fixFinderDateOnImport();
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
    // The item writes its pending changes into its file (media/writing/MySinglePicSave.cpp): it verifies the file again on the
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
    // When the still of a Live Photo pair was taken and when its movie starts (media/item/ItemLivePhotoTimes.h).
    [[nodiscard]] ItemLivePhotoTimes& livePhotoTimes() { return *m_livePhotoTimes; }
    [[nodiscard]] const ItemLivePhotoTimes& livePhotoTimes() const { return *m_livePhotoTimes; }

private:
    std::unique_ptr<ItemLivePhotoTimes> m_livePhotoTimes;

public:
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
    std::unique_ptr<ItemRecord> m_record;
};
