#pragma once

#include "platform/DstCrossing.h"
#include "media/ActionErrorId.h"
#include "folders/DroppedItem.h"
#include "folders/FolderReference.h"
#include "folders/FolderZoneMap.h"
#include "media/MediaFolder.h"
#include "media/item/FileFormat.h"
#include "media/item/FileState.h"
#include "media/item/ItemArchivingFolder.h"
#include "platform/ArchivedField.h"
#include "platform/AtomicValue.h"
#include "platform/Date.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/LifetimeGuard.h"
#include "platform/TimeZone.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class ImportDelayer;
class ImportHub;
class MySinglePic;

namespace platform {
class OperationQueue;
class UserDefaults;
}   // namespace platform

// The record of one open folder: where it is, the media it holds, the folder-wide date shift, its two
// time-zone maps, its counters and the options its import ran with.
//
// Ownership: the folder owns every item it was given, masters, single items and dependents alike, in one
// store, until the folder goes or the item is handed to another folder (takePic). The store holds shared
// pointers because the keyed unarchiver hands decoded items over that way; nothing else keeps an owning
// pointer to an item. sfPicDetails_fullArray (masters and single items, in folder order) and the two
// dependent lists are non-owning views of that store: an item changes lists when it is grouped or
// ungrouped and leaves them when it is trashed or removed, while views, selections and undo steps may still
// point at it, so leaving a list never destroys it. Items hold a non-owning pointer back to the folder; the
// folder sets it when it takes an item.
//
// Threads: items read the folder from the import, save and render threads. Scalars are atomic, texts and
// containers are read as whole copies, the media lists and the path each have a lock, and the zone maps
// are read as snapshots taken under their lock and written under it (import, save and main threads write
// them). Counters and list bookkeeping run on the main thread.
class MySingleFolder final : public MediaFolder, public platform::Archivable, public ItemArchivingFolder {
public:
    // Keys of the shift record sfDateModifications; every value is a text.
    static inline const QString kDmDirection = QStringLiteral("dmDirection");
    static inline const QString kDmDays = QStringLiteral("dmDays");
    static inline const QString kDmHours = QStringLiteral("dmHours");
    static inline const QString kDmMinutes = QStringLiteral("dmMinutes");
    static inline const QString kDmSeconds = QStringLiteral("dmSeconds");
    using DateModifications = QMap<QString, QString>;

    // The two kinds of group whose dependents the folder lists apart.
    enum class DependentKind { RawAndJpg, LivePhoto };

    // An item handed over to another folder, with its dependent when this folder owned one.
    struct TakenPic {
        std::shared_ptr<MySinglePic> pic;
        std::shared_ptr<MySinglePic> dependent;
    };

    // A new record for the folder at the path; singleMode: items are changed one by one (edit mode 2). The hub is
    // the application the folder and its items ask; it outlives the folder.
    MySingleFolder(AppHub& hub, const QString& path, bool singleMode);
    ~MySingleFolder() override;
    MySingleFolder(const MySingleFolder&) = delete;
    MySingleFolder& operator=(const MySingleFolder&) = delete;

    // --- Where the folder is -----------------------------------------------------------------------------

    // The referenced folder's path while the same directory (device and inode) is still there, else the last
    // known path, else the empty string. A folder renamed on disk is not followed: its last known path is
    // answered, and the record counts as unreachable until the folder is given a path again.
    [[nodiscard]] QString sfFolderPath() const override;
    [[nodiscard]] AppHub& appHub() const override { return m_hub; }
    // A null path changes nothing. Otherwise the reference is made anew (none when nothing exists there) and
    // a non-empty path becomes the last known path.
    void setSfFolderPath(const QString& path);
    [[nodiscard]] QString sfFolder() const override;
    void setSfFolder(const QString& displayName);
    [[nodiscard]] QString sfLastKnownFolderPath() const;
    void setSfLastKnownFolderPath(const QString& path);
    [[nodiscard]] std::optional<FolderReference> sfFolderReference() const;
    void setSfFolderReference(std::optional<FolderReference> reference);
    // When the reference resolves: the display name and the last known path follow it.
    void updateFolder();
    // Whether the application may write into the folder; with checkTrash, NO as well for a folder that lies in
    // a Trash directory (freedesktop.org layout). NO when the folder cannot be reached.
    [[nodiscard]] bool isWriteableCheckingTrashed(bool checkTrash) const;
    // The last path component (the root stays "/").
    [[nodiscard]] static QString displayNameOfPath(const QString& path);

    [[nodiscard]] bool isDisconnected() const override { return m_isDisconnected.load(); }
    void setIsDisconnected(bool on) { m_isDisconnected.store(on); }
    // A folder found again after it was lost is repaired once: set when its reconnection is under way.
    [[nodiscard]] bool isReconnectionHandled() const { return m_isReconnectionHandled.load(); }
    void setIsReconnectionHandled(bool on) { m_isReconnectionHandled.store(on); }
    [[nodiscard]] int64_t lastConnectedState() const { return m_lastConnectedState.load(); }
    void setLastConnectedState(int64_t version) { m_lastConnectedState.store(version); }
    [[nodiscard]] int32_t folderFileDescriptor() const { return m_folderFileDescriptor.load(); }
    void setFolderFileDescriptor(int32_t descriptor) { m_folderFileDescriptor.store(descriptor); }
    [[nodiscard]] platform::OptionalDate lastKnownModDateTime() const { return m_lastKnownModDateTime.load(); }
    void setLastKnownModDateTime(platform::OptionalDate date) { m_lastKnownModDateTime.store(date); }
    [[nodiscard]] platform::OptionalDate lastLocalChange() const override { return m_lastLocalChange.load(); }
    void setLastLocalChange(platform::OptionalDate date) { m_lastLocalChange.store(date); }
    [[nodiscard]] platform::OptionalDate lastFullCheckOn_TEMP() const { return m_lastFullCheckOn_TEMP.load(); }
    void setLastFullCheckOn_TEMP(platform::OptionalDate date) { m_lastFullCheckOn_TEMP.store(date); }

    // --- Compound ---------------------------------------------------------------------------------------

    [[nodiscard]] bool isCompound() const override { return false; }
    [[nodiscard]] MySingleFolder* asSingleFolder() override { return this; }
    [[nodiscard]] const MySingleFolder* asSingleFolder() const override { return this; }
    [[nodiscard]] MyCompoundFolder* asCompoundFolder() override { return nullptr; }
    [[nodiscard]] const MyCompoundFolder* asCompoundFolder() const override { return nullptr; }
    [[nodiscard]] int64_t compoundFoldersCount() const override { return 0; }
    [[nodiscard]] std::vector<MediaFolder*> folders() override { return {this}; }

    // --- Media -------------------------------------------------------------------------------------------

    // Takes ownership and appends the item to sfPicDetails_fullArray; the item's folder becomes this one.
    MySinglePic* addPic(std::shared_ptr<MySinglePic> pic);
    // Takes ownership of a dependent and lists it with the dependents of its kind.
    MySinglePic* addDependentPic(std::shared_ptr<MySinglePic> pic, DependentKind kind);
    // Hands an owned item over (with the dependent this folder owns): it leaves every list, the zone maps and
    // the quick selection. Null when the folder does not own the item.
    TakenPic takePic(MySinglePic* pic);
    [[nodiscard]] bool ownsPic(const MySinglePic* pic) const;

    // List changes of owned items (grouping, removal); an item the folder does not own is ignored.
    void appendToFullArray(MySinglePic* pic);
    void removeFromFullArray(MySinglePic* pic);
    void addToDependents(MySinglePic* pic, DependentKind kind);
    void removeFromDependents(MySinglePic* pic, DependentKind kind);

    [[nodiscard]] std::vector<MySinglePic*> sfPicDetails_fullArray() const;
    [[nodiscard]] std::vector<MySinglePic*> bundleDependentsRawAndJPG() const;
    [[nodiscard]] std::vector<MySinglePic*> bundleDependentsLivePhotos() const;
    // Number of items in sfPicDetails_fullArray.
    [[nodiscard]] int64_t count() const;
    // That number plus the dependents of both kinds.
    [[nodiscard]] int64_t fullMediaCount() const;
    // The item at the index of sfPicDetails_fullArray; null outside it.
    [[nodiscard]] MySinglePic* sfPicDetailsAtIndex(int64_t index) const;
    // The items sorted by indexInFolder_full.
    [[nodiscard]] std::vector<MySinglePic*> sortedSfPicDetails_Full() const;
    // indexInSource_full of the first and the last item in folder order; -1 for an empty folder.
    [[nodiscard]] int64_t sfFromIndexInSource() const;
    [[nodiscard]] int64_t sfTillIndexInSource() const;

    // The custom quick selection (non-owning); none until one is made.
    [[nodiscard]] std::optional<QSet<MySinglePic*>> quickSelection() const;
    void setQuickSelection(std::optional<QSet<MySinglePic*>> selection);

    // Hands the dependent's sidecar extensions and its own extension to the master; the dependent keeps only
    // the marker "isXmpMaster" when an XMP sidecar was among them.
    static void makeImage(MySinglePic& dependent, MySinglePic& master);

    // --- Counts and first and last new dates -------------------------------------------------------------

    // Number of items; -1 until the folder was counted once.
    [[nodiscard]] int64_t sfPics() const { return m_sfPics.load(); }
    // Earliest and latest new date of the items.
    [[nodiscard]] platform::OptionalDate sfFrom() const { return m_sfFrom.load(); }
    [[nodiscard]] platform::OptionalDate sfTill() const { return m_sfTill.load(); }
    // Recounts the items and their first and last new dates on the main thread (waits when called elsewhere).
    void sfUpdatePicsFromAndTill();
    void sfUpdatePicsFromAndTillMain();
    // The same count for a folder just decoded, which nothing else knows yet: on the caller's thread, told to
    // nobody.
    void countDecodedPics();

    // --- Folder-wide shift --------------------------------------------------------------------------------

    [[nodiscard]] double sfDateModificationsTimeInterval() const override { return m_timeInterval.load(); }
    // The shift as texts: "dmDirection" ("+" or "-"), "dmDays", "dmHours", "dmMinutes", "dmSeconds".
    [[nodiscard]] DateModifications sfDateModifications() const { return m_dateModifications.load(); }
    [[nodiscard]] bool hasChangedDirection() const { return m_hasChangedDirection.load(); }
    [[nodiscard]] bool tempHasChangedDirection() const { return m_tempHasChangedDirection.load(); }
    void setTempHasChangedDirection(bool on) { m_tempHasChangedDirection.store(on); }
    // Whether the shift carries some date across a daylight-saving transition of the computer's zone.
    [[nodiscard]] DstCrossing hasDSTJumperType() const { return m_hasDSTJumperType.load(); }
    void setHasDSTJumperType(DstCrossing type) { m_hasDSTJumperType.store(type); }

    // The shift from texts, kept exactly as given; only the days may carry a fraction. Texts whose total is not
    // finite ("1e400" days) give no shift.
    void setDirection(const QString& direction, const QString& days, const QString& hours, const QString& minutes,
                      const QString& seconds);
    // The shift from seconds; backwards gives the direction when the seconds are 0. Not a number and the
    // infinities are stored as 0, a magnitude beyond 64-bit whole seconds as the largest one, so that the texts
    // always describe the stored seconds (less their fraction).
    void setSfDateModificationsFromTimeInterval(double seconds, bool backwards);
    // Its part that touches the folder's shift and asks the items and the sidebar for their refreshes, without
    // the count and the announcement (a decoded folder counts itself).
    void applySfDateModificationsFromTimeInterval(double seconds, bool backwards);
    // One undo or redo step of the folder-wide shift; registers its opposite on the hub's undo manager.
    void undoRedoUpdateFolderModeDateModifications(double seconds, MySinglePic* selection, int64_t firstRespState,
                                                   bool direction);
    // The shift or its direction differs from a new folder's.
    [[nodiscard]] bool isTogetherDateUIModified() const;
    // The sidebar refreshes the unsaved state.
    void posDidChangeActiveChangeType();

    // --- Edit mode and import options --------------------------------------------------------------------

    [[nodiscard]] EditMode sfEditMode() const override { return m_sfEditMode.load(); }
    void setSfEditMode(EditMode mode) { m_sfEditMode.store(mode); }
    [[nodiscard]] bool isEXIFIgnored() const override { return m_isEXIFIgnored.load(); }
    void setIsEXIFIgnored(bool on) { m_isEXIFIgnored.store(on); }
    [[nodiscard]] bool isAdvanced() const { return m_isAdvanced.load(); }
    void setIsAdvanced(bool on) { m_isAdvanced.store(on); }
    [[nodiscard]] bool isAdvancedOver() const { return m_isAdvancedOver.load(); }
    void setIsAdvancedOver(bool on) { m_isAdvancedOver.store(on); }
    [[nodiscard]] bool isMovieImportSheetDone() const { return m_isMovieImportSheetDone.load(); }
    void setIsMovieImportSheetDone(bool on) { m_isMovieImportSheetDone.store(on); }
    [[nodiscard]] bool isQuicktimeMDTADateEnabled() const override { return m_isQuicktimeMDTADateEnabled.load(); }
    void setIsQuicktimeMDTADateEnabled(bool on) { m_isQuicktimeMDTADateEnabled.store(on); }
    [[nodiscard]] bool isQuicktimeMVHDTimezoneCorrectionEnabled() const override {
        return m_isQuicktimeMVHDTimezoneCorrectionEnabled.load();
    }
    void setIsQuicktimeMVHDTimezoneCorrectionEnabled(bool on) { m_isQuicktimeMVHDTimezoneCorrectionEnabled.store(on); }
    [[nodiscard]] int32_t modifyImportBecauseOfCommand() const override {
        return m_modifyImportBecauseOfCommand.load();
    }
    void setModifyImportBecauseOfCommand(int32_t modifier) { m_modifyImportBecauseOfCommand.store(modifier); }

    // The request of the drop that opened the folder.
    [[nodiscard]] QVariantMap keyStatesAtImport() const { return m_keyStatesAtImport.load(); }
    void setKeyStatesAtImport(QVariantMap states) { m_keyStatesAtImport.store(std::move(states)); }
    // Options for dating items without metadata dates, cached at the folder's first import.
    [[nodiscard]] QVariantMap perFolderImportOptions() const { return m_perFolderImportOptions.load(); }
    void setPerFolderImportOptions(QVariantMap options) { m_perFolderImportOptions.store(std::move(options)); }
    // One options snapshot (a map) per import run.
    [[nodiscard]] QVariantList perImportImportOptions() const { return m_perImportImportOptions.load(); }
    void setPerImportImportOptions(QVariantList options) { m_perImportImportOptions.store(std::move(options)); }
    void cachePerFolderImportOptions();
    void cachePerImportImportOptions();

    // Group options, held as their archived numbers; -1 = not decided. The getter decides on first use, from the user
    // default, but only once the folder has pairs of the kind; until then it answers 0 (the first option) and stores
    // nothing. A number that names no option (from an archive or a default) reads as the first.
    [[nodiscard]] RawJpgHarmonizing rawJpgHarmonizing() override;
    [[nodiscard]] int64_t sortLPsByMovModifier();
    [[nodiscard]] RawJpgDisplay rawJpgDisplay() override;
    void setRawJpgHarmonizing(RawJpgHarmonizing h) { m_harmonizingRawJpgsType.store(rawJpgHarmonizing::number(h)); }
    void setSortLPsByMovModifier(int64_t modifier) { m_sortLPsByMovModifier.store(modifier); }
    void setRawJpgDisplay(RawJpgDisplay d) { m_rawJpgDisplayType.store(rawJpgDisplay::number(d)); }
    // The archive's numbers as they are read (-1 leaves the option undecided).
    void setHarmonizingRawJpgsType(int64_t stored) { m_harmonizingRawJpgsType.store(stored); }
    void setRawJpgDisplayType(int64_t stored) { m_rawJpgDisplayType.store(stored); }
    // Live Photos sort by their movie: the folder's modifier (1 no, 2 yes) or, at 0, the application setting.
    [[nodiscard]] bool sortFolderLPsByMov() override;

    // --- Colour, order, tracks, renaming -----------------------------------------------------------------

    [[nodiscard]] uint16_t colorIndex() const { return m_colorIndex.load(); }
    void setColorIndex(uint16_t index) { m_colorIndex.store(index); }
    [[nodiscard]] int64_t cacheableColorIndex() const override;
    [[nodiscard]] int64_t folderSortGeneral() const override { return m_folderSortGeneral.load(); }
    void setFolderSortGeneral(int64_t order) { m_folderSortGeneral.store(order); }
    [[nodiscard]] QVariantMap lastRenameAddOns() const { return m_lastRenameAddOns.load(); }
    void setLastRenameAddOns(QVariantMap addOns) { m_lastRenameAddOns.store(std::move(addOns)); }
    // Keys of the GPS tracks linked to the folder; none until a track is linked.
    [[nodiscard]] std::optional<QSet<QString>> linkedTracksKeys() const { return m_linkedTracksKeys.load(); }
    void setLinkedTracksKeys(std::optional<QSet<QString>> keys) { m_linkedTracksKeys.store(std::move(keys)); }
    [[nodiscard]] bool hasLinkedTracks() const override;
    // The readers' results for an item's file (MediaFileImport), for the late loading of its location records.
    [[nodiscard]] QVariantMap datesDataForPic(MySinglePic& pic) const override;
    [[nodiscard]] QVariantMap movieDictForMov(const MySinglePic& pic) const override;
    // The target name of a dependent after its master's (see MediaFolder::adaptedTargetName).
    [[nodiscard]] QString adaptedTargetName(const QString& targetName, const MySinglePic& pic, bool hasCounter) const;

    // --- Counters ----------------------------------------------------------------------------------------

    [[nodiscard]] int64_t imageCounter() const override { return m_imageCounter.load(); }
    void setImageCounter(int64_t counter) override { m_imageCounter.store(counter); }
    void clearImageCounter() { m_imageCounter.store(0); }

    // Items counted as having their own shift. Adding sets bit 1 of the item's activeChangeType, removing
    // clears it; callers add an item when its shift turns from 0 and remove it when it returns to 0.
    void addSinglePicModeImage(MySinglePic& pic) override;
    void removeSinglePicModeImage(MySinglePic& pic) override;
    [[nodiscard]] int64_t singlePicModeImages() const { return m_singlePicModeImages.load(); }
    void setSinglePicModeImages(int64_t count) { m_singlePicModeImages.store(count); }
    // Items with a change bit (activeChangeType not 0), kept by every change-bit writer of the folder.
    [[nodiscard]] int64_t distinctChanges() const { return m_distinctChanges.load(); }
    // After a successful save of a single-item folder: ends the own shifts that were saved.
    void clearSinglePicModeImages();

    // Items (and group partners) that will get EXIF date-time tags; recounted by the pass below.
    [[nodiscard]] int64_t exifDateTimeAddedImages() const { return m_exifDateTimeAddedImages.load(); }
    void refreshExifDateTimeAddedImages();
    // Recounts the items whose group has a location change (bit 4 of their activeChangeType set, else cleared)
    // and, of those, the ones placed by a track (the item's or its master's track key).
    void refreshLocationMovedImages();
    [[nodiscard]] int64_t locationMovedImages() const { return m_locationMovedImages.load(); }
    void setLocationMovedImages(int64_t count) { m_locationMovedImages.store(count); }
    [[nodiscard]] int64_t ofWhichAddedByTrack() const { return m_ofWhichAddedByTrack.load(); }
    void setOfWhichAddedByTrack(int64_t count) { m_ofWhichAddedByTrack.store(count); }
    [[nodiscard]] int64_t locationManuallyChangedImages() const {
        return locationMovedImages() - ofWhichAddedByTrack();
    }

    [[nodiscard]] int32_t fixedDates() const { return m_fixedDates.load(); }
    void setFixedDates(int32_t count) { m_fixedDates.store(count); }
    [[nodiscard]] int32_t saveErrors() const { return m_saveErrors.load(); }
    void setSaveErrors(int32_t count) { m_saveErrors.store(count); }
    void addSaveError() { m_saveErrors.fetch_add(1); }
    [[nodiscard]] int32_t renameErrors() const { return m_renameErrors.load(); }
    void setRenameErrors(int32_t count) { m_renameErrors.store(count); }
    void addRenameError() override { m_renameErrors.fetch_add(1); }
    void removeRenameError() { m_renameErrors.fetch_sub(1); }
    [[nodiscard]] int32_t keepers() const { return m_keepers.load(); }
    void setKeepers(int32_t count) { m_keepers.store(count); }
    [[nodiscard]] int32_t rejects() const { return m_rejects.load(); }
    void setRejects(int32_t count) { m_rejects.store(count); }

    // Positions in the filtered shown source of the first and last changed item; -1 none, -2 not computed.
    [[nodiscard]] int64_t firstChangedPicIndex() const { return m_firstChangedPicIndex.load(); }
    void setFirstChangedPicIndex(int64_t index) { m_firstChangedPicIndex.store(index); }
    [[nodiscard]] int64_t lastChangedPicIndex() const { return m_lastChangedPicIndex.load(); }
    void setLastChangedPicIndex(int64_t index) { m_lastChangedPicIndex.store(index); }
    [[nodiscard]] bool hasUiRelevantChanges() const { return firstChangedPicIndex() >= 0; }
    // Items whose change the views mark (MySinglePic::hasUiRelevantChange).
    [[nodiscard]] int64_t uiRelevantChangesCount() const;
    // Folder mode with a shift: sfPics(); otherwise the items that are unsaved or group-harmonised.
    [[nodiscard]] int64_t unsavedImagesCount() const;

    // --- Items joining and leaving ------------------------------------------------------------------------

    // An item moved in from another open folder (with the dependent that came along): counted, stripped of its
    // metadata dates when this folder ignores metadata, appended, linked to the folder's tracks.
    MySinglePic* addMovedThumb(std::shared_ptr<MySinglePic> pic, std::shared_ptr<MySinglePic> dependent = nullptr);
    // An item about to move out into another open folder: uncounted, out of the views' selections, its and its
    // dependent's undo steps dropped. It stays in the lists until it is taken (takePic).
    void removeMovedThumb(MySinglePic& pic);
    // An item trashed or removed for good (its dependent along): uncounted, out of the views and the zone
    // maps, marked isMovedToTrash. It stays owned.
    void markThumbAsDeleted(MySinglePic& pic);
    // Items whose files are gone for good (removed, or re-imported as new items): out of the views, the quick
    // selection, the lists and their pairs; the counts follow (sfUpdatePicsFromAndTill). They stay owned.
    void movedFilesOutOfFolderAndDeletingThem(const std::vector<MySinglePic*>& pics);
    // An item leaving the folder is parted from its pair: a master's dependent leaves the dependents' list; a
    // dependent leaves its list, and its master takes back its own sidecar extensions, becomes a possible pair
    // member again (RAW+JPEG) or loses its Live Photo neighbours, rechecks its date differences and drops its type
    // badges. A Live Photo movie that stood for its still in date sorting, in a folder whose items change one by
    // one, leaves the still at the date the pair showed.
    void deletePossibleDependentForMaster(MySinglePic& pic);
    // The files of the item a move to the Trash would take that this user cannot open for writing (existing files
    // only): the item's own file, and for an item that is not a dependent its companion files too. Such an item is
    // not moved, and these paths are reported.
    [[nodiscard]] static QStringList verifyTrashRightsFor(const MySinglePic& pic);
    // The folder is being closed: the items leave the views and the lists; the shift record is emptied.
    void emptyFolder() { emptyFolderWithRefresh(true); }
    void emptyFolderWithoutRefresh() { emptyFolderWithRefresh(false); }
    void emptyFolderWithRefresh(bool refresh);

    // --- Time-zone maps ----------------------------------------------------------------------------------

    // Snapshots of the maps (none when the folder has no such map) and their replacement as a whole.
    [[nodiscard]] std::optional<FolderZoneMap> sourceTimeZones() const;
    [[nodiscard]] std::optional<FolderZoneMap> targetTimeZones() const;
    [[nodiscard]] ZoneProvider zoneMaps() const;
    void setSourceTimeZones(std::optional<FolderZoneMap> map);
    void setTargetTimeZones(std::optional<FolderZoneMap> map);
    void setZoneMaps(ZoneProvider maps);

    // The maps a resolution reads: the folder's own for a null provider; else the provider's, except that a
    // "_DEFAULT" of "_MULTIPLE" (a merged map of several folders) is replaced by this folder's own default.
    [[nodiscard]] std::optional<FolderZoneMap> sourceTimeZonesFromProvider(const ZoneProvider* provider) const;
    [[nodiscard]] std::optional<FolderZoneMap> targetTimeZonesFromProvider(const ZoneProvider* provider) const;

    // The item's source zone (a dependent's is its master's): the system zone without maps or without a
    // name; none for a name the zone database does not know.
    [[nodiscard]] std::optional<platform::TimeZone> sourceTimeZoneForPic(const MySinglePic& pic,
                                                                         const ZoneProvider* provider) const;
    // The item's target zone, by the target map, its markers and, where the item keeps its source zone, the
    // known source zone or the item's source zone.
    [[nodiscard]] std::optional<platform::TimeZone> targetTimeZoneForPic(
        const MySinglePic& pic, const ZoneProvider* provider,
        const std::optional<platform::TimeZone>& knownSourceZone) const;
    // The interface forms read the folder's own maps; a zone the database does not know is answered as the
    // process default zone (GMT), which is what dates get formatted in without a zone.
    [[nodiscard]] platform::TimeZone sourceTimeZoneForPic(const MySinglePic& pic) const override;
    [[nodiscard]] platform::TimeZone targetTimeZoneForPic(const MySinglePic& pic) const override;
    [[nodiscard]] platform::TimeZone targetTimeZoneForPic(
        const MySinglePic& pic, const std::optional<platform::TimeZone>& knownSourceZone) const override;

    // The item is unsaved because of the zones when its source and target names differ.
    void validateTZCUnsavedForPic(MySinglePic& pic) const override { validateTZCUnsavedForPic(pic, nullptr); }
    void validateTZCUnsavedForPic(MySinglePic& pic, const ZoneProvider* provider) const override;
    static void validateTZCUnsavedForPic(MySinglePic& pic, const QString& sourceName, const QString& targetName);
    // The folder's flag from its items' flags.
    void validateTZCUnsaved();
    [[nodiscard]] bool isUnsavedDueToTZC() const { return m_isUnsavedDueToTZC.load(); }

    // The "_DEFAULT" values; null without one.
    [[nodiscard]] QString changedSourceTimeZoneNameForAllPics() const;
    [[nodiscard]] QString changedTargetTimeZoneNameForAllPics() const;
    [[nodiscard]] std::optional<platform::TimeZone> changedSourceTimeZoneForAllPics() const override;
    // The defaults as zones: [source, target].
    [[nodiscard]] std::pair<platform::TimeZone, platform::TimeZone> changedTimeZoneDefaults() const;
    [[nodiscard]] bool hasAnyTimeZoneChangeForPic(const MySinglePic& pic) const override;
    [[nodiscard]] bool hasAnyTimeZoneChangeForPic(
        const MySinglePic& pic, const std::pair<platform::TimeZone, platform::TimeZone>& defaults) const;
    [[nodiscard]] bool isFolderAffectedByTZC() const;

    // The import's defaults, only while the folder has neither map; altMode keeps the media in the zone.
    void setTZDefaultsSource(const QString& zoneName, bool altMode);
    bool updateSourceTimeZoneFromTargetTimeZoneForPic(const MySinglePic& pic, const platform::TimeZone& sourceZone,
                                                      const platform::TimeZone& targetZone) override;
    // After a save run, in this order, then validateTZCUnsaved().
    void updateSelectionZonesForUnchangedFiles(const std::vector<MySinglePic*>& pics);
    void updateSelectionZonesForTimeErrorFiles(const std::vector<MySinglePic*>& pics);
    void cleanupTimeZones();
    // The item's file moved into the destination folder: its zone entries go along unless the destination's
    // defaults already give them.
    bool moveTimeZoneInfosForPic(const MySinglePic& pic, MySingleFolder& destination);
    // Grouping: the dependent's entries pass to the master, replacing the master's own (one set per item).
    bool moveTimeZoneInfosFromDependent(const MySinglePic& dependent, const MySinglePic& master);
    void removePicFromAllZones(const MySinglePic& pic);

    // --- The import (folders/MySingleFolderLoad.cpp, MySingleFolderMovies.cpp, MySingleFolderGrouping.cpp,
    // MySingleFolderImportCompletion.cpp) -------------------------------------------------------------------------
    // A load lists the folder (or takes a prepared list of names), classifies each file, reads its dates and builds
    // its item on the import analysis thread; thumbnails and the remaining values are completed by operations in
    // parallel; pairs are grouped, sidecars attached, and the main thread takes the new items into the folder at the
    // end. New items stay out of sfPicDetails_fullArray until then, so the views never see a half-loaded folder.

    // One file to import: its name, and for a moved or re-imported file the values its earlier item carried over.
    struct ImportEntry {
        QString name;
        std::optional<QVariantMap> moveInfo;
    };
    // A prepared list of files; a move import takes in files moved into the folder, some of which it may hold.
    struct ImportBatch {
        std::vector<ImportEntry> entries;
        bool isMoveImport = false;
    };
    // Sidecar files the load could not attach: error 16 (they match media but none could take them) and 17 (their
    // base name matches no medium), by path; error 1 has a list of its own.
    struct ImportErrors {
        QStringList errorOne;
        QStringList unattachedSidecars;
        QStringList unmatchedSidecars;
        [[nodiscard]] bool isEmpty() const {
            return errorOne.isEmpty() && unattachedSidecars.isEmpty() && unmatchedSidecars.isEmpty();
        }
    };
    // What a load hands to the main thread at its end.
    struct ImportHandOver {
        std::vector<DroppedItem> subfolders;
        bool isMoveImport = false;
        bool addToShelf = false;
    };
    // tempFullMediaCountBeforeImport of a folder record the import made.
    static constexpr int64_t kNewFolderMediaCount = -5;

    // Queues names to import; with a filter text only those the import filter passes (wasChangedFromImportFilter
    // when it dropped some). Any thread; the load takes one batch per run.
    void addImagesToImport(const QStringList& names, const QString& filter, int64_t filterType);
    void addImportBatch(ImportBatch batch);
    [[nodiscard]] bool hasImagesToImport() const;
    void clearImagesToImport();
    std::optional<ImportBatch> takeImagesToImport();
    // The import filter over names of the folder: the filter text names extensions (split at blanks, points and
    // commas); type 0 keeps the named kinds, XMP and AAE sidecars and directories, type 1 drops the named kinds
    // (never sidecars), any other type keeps nothing. The order stays.
    // A directory that is a document rather than a folder (a state package, an application bundle); not imported as
    // a subfolder.
    [[nodiscard]] static bool isFilePackage(const QString& path);
    [[nodiscard]] static QStringList filteredPaths(const QString& folderPath, const QStringList& names,
                                                   const QString& filter, int64_t filterType);

    // The folder's path while it can be reached (the directory referenced is there and readable); none otherwise.
    // The stand-in for opening a security scope: nothing needs to be closed afterwards.
    //
    // The first failure of a folder whose media list exists is handled once (didProcessUnlockError): the folder is
    // marked disconnected on the main thread (the caller waits, unless quiet) and, in a later pass, handed to the
    // hub's FolderUnlockEvents (the folder watcher marks its items missing); later failures answer none at once.
    // A directory that took the folder's last path (another device or inode) is adopted when a granted folder
    // covers the path (FolderUnlockEvents::grantedFolderCovering). The first success after a failure repairs the
    // folder: connected again, previews built anew, FolderUnlockEvents told in a later pass. The decision is taken
    // under the folder's lock; the main thread is waited for only after the lock was released.
    [[nodiscard]] std::optional<QString> unlockedSecUrl() const override;
    // The same; quiet leaves out the waiting main-thread steps (background verification, reconnection searches).
    [[nodiscard]] std::optional<QString> unlockedSecUrlOptimized(bool quiet) const;
    [[nodiscard]] bool didProcessUnlockError() const { return m_didProcessUnlockError.load(); }
    void setDidProcessUnlockError(bool on) { m_didProcessUnlockError.store(on); }
    // Remembers the directory's modification date (lastKnownModDateTime).
    void rememberModDateTimeIsOpen(bool isOpen);

    // Loads the folder (analysis thread): reads the queued batch or the whole folder, and hands the result to the
    // main thread (importCompletedWithSubfolders), waiting for it. A folder that cannot be reached ends at once
    // (importStoppedBeforeChanges). The import's hub answers the load's questions and hears of its end.
    void updatePicData(ImportHub& imports);
    // A new item of the running load: owned by the folder, and held in the drop's delayer when there is one, else in
    // the waiting list until the load completes (importedFile).
    MySinglePic* registerImportedPic(std::shared_ptr<MySinglePic> pic);
    void importedFile(MySinglePic* pic);
    // Every item of the folder: listed ones, those held for a date sequence, those waiting for the load's end.
    [[nodiscard]] std::vector<MySinglePic*> allImportRelevantFiles() const;
    [[nodiscard]] std::vector<MySinglePic*> picsImportedAndTempStoredUntilAllReady() const;
    // Subfolders are imported: the request's choice, else the L key of the drop, else the setting.
    [[nodiscard]] bool isSubfolderImportEnabledEvenTemp() const;
    // Records an import error (ImportFirstList, ImportSidecarAmbiguous or ImportSidecarOrphan) for the path; other
    // ids are ignored.
    void addErrorID(ActionErrorId errorId, const QString& path);
    [[nodiscard]] std::optional<ImportErrors> importErrors() const;
    void clearImportErrors();
    // Sets the item's file-system dates from its metadata date, for items whose dates and partner are clean.
    void possiblyFixFinderDateForPic(MySinglePic& pic);

    [[nodiscard]] bool isImportSheetDone() const { return m_isImportSheetDone.load(); }
    void setIsImportSheetDone(bool done) { m_isImportSheetDone.store(done); }
    // The user cancelled the import: the completion operations take the cheap path. Main thread writes, any reads.
    [[nodiscard]] bool shouldStopImport() const { return m_shouldStopImport.load(std::memory_order_relaxed); }
    void setShouldStopImport(bool stop) { m_shouldStopImport.store(stop, std::memory_order_relaxed); }
    // The application quits: the running load leaves its loop at the next entry.
    [[nodiscard]] bool isImportAbandoned() const { return m_isImportAbandoned.load(); }
    void setIsImportAbandoned(bool abandoned) { m_isImportAbandoned.store(abandoned); }
    [[nodiscard]] int64_t importDepth() const { return m_importDepth.load(); }
    void setImportDepth(int64_t depth) { m_importDepth.store(depth); }
    // kNewFolderMediaCount for a record the import made; the media count before an import that adds files (-1 for
    // none); 0 when nothing was noted.
    [[nodiscard]] int64_t tempFullMediaCountBeforeImport() const { return m_tempFullMediaCountBeforeImport.load(); }
    void setTempFullMediaCountBeforeImport(int64_t count) { m_tempFullMediaCountBeforeImport.store(count); }
    [[nodiscard]] bool wasChangedFromImportFilter() const { return m_wasChangedFromImportFilter.load(); }
    void setWasChangedFromImportFilter(bool changed) { m_wasChangedFromImportFilter.store(changed); }
    // GPX files found in the folder by the load.
    [[nodiscard]] QSet<QString> gpxAddedPaths() const { return m_gpxAddedPaths.load(); }
    void setGpxAddedPaths(QSet<QString> paths) { m_gpxAddedPaths.store(std::move(paths)); }
    // The drop's date sequence: new items are held there instead of the waiting list.
    [[nodiscard]] std::shared_ptr<ImportDelayer> picsDelayedAtImportDueToCombAction() const { return m_delayer.load(); }
    void setPicsDelayedAtImportDueToCombAction(std::shared_ptr<ImportDelayer> delayer) {
        m_delayer.store(std::move(delayer));
    }
    // The completion operations of the running load (analysis thread); none outside a load.
    [[nodiscard]] platform::OperationQueue* finishImportQueue() const { return m_finishImportQueue.get(); }

    // Progress of the load, posted on the main thread: "setupProgressBar" (userInfo "maximum"), "advanceProgressBar"
    // (userInfo "units": 2 a full step, 1 a half step; advances from any thread are added up until the main thread
    // posts them), "clearProgressBar" followed by "folderDataChanged". The folder is each one's object.
    void sendSetupProgressBarMessage(int64_t maximum);
    void sendAdvanceProgressBarMessage() { sendAdvanceProgressBarUnits(2); }
    void sendAdvanceProgressBarMessageHalf() { sendAdvanceProgressBarUnits(1); }
    void sendAdvanceProgressBarUnits(int64_t units);
    void sendClearProgressBarMessage();

    // --- Movies (folders/MySingleFolderMovies.cpp) ---

    // Creates (or, given one, re-dates) the movie item of the file: the AVI date (15), the movie header's creation or
    // modification date (16, 17) or its metadata creation date (21), zero header dates (19), the file's creation date
    // (14) without a usable header, the distant past (22) when the folder ignores metadata. The movie options are
    // decided once per folder, asking the user when the settings say so. unverifiedType: 1 QuickTime, 2 MPEG-4, 0
    // other (read as RIFF). The new item is registered with the running load.
    MySinglePic* addMovie(const QString& name, int unverifiedType, ImportHub& imports, MySinglePic* existing = nullptr);
    // Re-dates a QuickTime movie that was dated quickly during the load.
    void updateQTMovieImport(MySinglePic& pic, ImportHub& imports);
    // Completes a movie item on the load's operation queue: its metadata, or a preview frame as its thumbnail.
    void completeImportForMovie(MySinglePic& pic, bool shouldBuildPrev, ImportHub& imports);

    // --- Pairs (folders/MySingleFolderGrouping.cpp) ---

    // Groups RAW+JPEG pairs (the RAW file is the master) and Live Photos (the still is the master) among items of
    // the same base name, at least one of the two named in `names`. Analysis thread; each pair's shared state moves on
    // the main thread, which the thread waits for.
    void checkForPossibleBundles(const QSet<QString>& names, bool isMoveImport, ImportHub& imports);
    // The RAW file and the JPEG of one shot: on true the pair's shared state has moved to the RAW file.
    bool isRawRawToPic(MySinglePic& raw, MySinglePic& pic);
    // The still and movie of one Live Photo: on true the shared state has moved to the still.
    bool isMovieLiveMovieToPic(MySinglePic& movie, MySinglePic& still);
    // Links the dependent to the master, passes on its sidecars and, when it holds a moved location, its position.
    void makeImageTheDependentImageTo(MySinglePic& dependent, MySinglePic& master);
    // The zones after pairing: the dependent's zone entries pass to the master, whose dates are read again.
    void changeDAndM(MySinglePic& dependent, MySinglePic& master);
    // Main thread: the rating, marker, shift, fixed-date and rename state, layers and selections of the dependent
    // go to the master.
    void moveInfosFromDependentToMaster(MySinglePic& dependent, MySinglePic& master);

    // --- The end of a load (folders/MySingleFolderImportCompletion.cpp), main thread ---

    // Takes the new items in, announces subfolders, places items on the shelf, reports sidecar errors, announces the
    // change and tells the hub that the import ended.
    void importCompletedWithSubfolders(const ImportHandOver& handOver, ImportHub& imports);
    // The folder's own end when no sidecar errors are shown: counts, progress cleared, the hub's completion.
    void importCompletedSave(ImportHub& imports);
    // The end of a load that could not start (the folder was not reachable).
    void importStoppedBeforeChanges(ImportHub& imports);

    // --- Pure services -----------------------------------------------------------------------------------

    // The file format code (MySinglePic::FileFormat) of a file by its lower-case extension; 0 for others.
    [[nodiscard]] static FileFormat fileFormatTypeForMediumAtPath(const QString& path);
    // completeMakerModelString() is MediaFolder's: every folder answers it alike.
    // The type of the image in the file by its content (MediaTypeSniffer); a recognised type gives its format code.
    // None (and the code left as it is) for content that is no image this knows.
    [[nodiscard]] static std::optional<QString> typeStringForImageAtPath(const QString& path,
                                                                         FileFormat& newFileFormatType);

    // --- Unsaved state and relevance (the compound folder combines its members' answers) -------------------

    // Folder mode: the shift is not 0; single-item mode: some item has its own shift.
    [[nodiscard]] bool isDateModified() const;
    // Changes not yet saved: a date change, fixed dates, save errors, moved locations, tags to add or a zone
    // change; otherwise, while the folder harmonises pairs, a RAW+JPEG master that is group-harmonised.
    [[nodiscard]] bool isUnsavedFolder();
    // A date change, or more moved locations than tracks placed.
    [[nodiscard]] bool isUnsavedFolderIgnoringErrorsAndFixedDates() const;
    // An item, or instead its dependent when that is a movie, dated by a movie header (spType 16 to 20).
    [[nodiscard]] bool hasQTMvhd() const;
    [[nodiscard]] bool hasQTOptionRelevancy() const { return hasQTMvhd(); }
    [[nodiscard]] bool hasRawJpgs() const { return !bundleDependentsRawAndJPG().empty(); }
    [[nodiscard]] bool hasLivePhotos() const { return !bundleDependentsLivePhotos().empty(); }
    [[nodiscard]] bool hasGroupHarmonizationRelevancy() const { return hasRawJpgs(); }
    [[nodiscard]] bool hasMoviesWithUnsavedMovieChapter() const;
    // Fixed dates, save or rename errors, or own shifts in single-item mode.
    [[nodiscard]] bool hasSingleChangesOrErrors() const;
    // Some item (with its dependent) is missing, cannot be opened or changed on disk (bundleUnchangedState 1 to 4).
    [[nodiscard]] bool isInconsistent() const;
    // The folder has its own Live Photo sort (modifier not 0) that differs from the application setting, and has
    // Live Photos for it to matter.
    [[nodiscard]] bool isFolderAffectedByLPSortModifier();

    // --- Loading and file states (folders/MySingleFolderQueries.cpp) -----------------------------------------

    // 0 every item's metadata is loaded, 1 loaded but a movie has no usable duration, 2 metadata still missing.
    // Items missing on disk or loaded late in this run count only with checkMissings.
    [[nodiscard]] int64_t metasLoadedStateCheckMissings(bool checkMissings) const;
    [[nodiscard]] int64_t metasLoadedState() const { return metasLoadedStateCheckMissings(false); }
    [[nodiscard]] int64_t metasLoadedStateAll() const { return metasLoadedStateCheckMissings(true); }
    // The item's file state verified anew when it differs from the stored one, else -1 (also when the item was
    // checked after the application's own last write into the folder). The stored state does not change.
    [[nodiscard]] std::optional<FileState> unchangedFileStateIfModifiedFor(MySinglePic& pic) const;
    // Verifies every item and dependent, stores each one's state, and answers the items per changed state
    // (1 to 5); none when every file is unchanged. The folder must be reachable; re-verification thread.
    using PicsByFileState = std::map<FileState, std::vector<MySinglePic*>>;
    [[nodiscard]] std::optional<PicsByFileState> picsUnchangedFilesStatesNeedsOpen();

    // --- Undo forwarders: steps registered on the folder as their target --------------------------------------

    // A time-zone sheet step: the sheet puts the recorded maps back (through the hub).
    void undoRedoFullSettings(const ZoneProvider& record);
    // A step whose action another controller (the tracks list) keeps: runs it with this folder.
    void performUndoRedo(const std::function<void(MySingleFolder&)>& action) { action(*this); }

    // 0 no media, 1 stills only, 2 movies only, 3 both; kept by the import.
    [[nodiscard]] int64_t mediaTypesState() const { return m_mediaTypesState.load(); }
    void setMediaTypesState(int64_t state) { m_mediaTypesState.store(state); }
    // After media joined or left the folder (main thread): the unsaved-by-zone flag, mediaTypesState and the
    // moved-location and tags-to-add counts anew; with notify, "folderMediaTypesStateChanged" (the folder as object)
    // when the media types changed. The silent form is the compound folder's, which announces its own state.
    void updateFolderValuesOnPicMoveRefreshIfNeeded(bool notify);
    void updateFolderValuesOnPicMove() { updateFolderValuesOnPicMoveRefreshIfNeeded(true); }
    void updateFolderValuesOnPicMoveSilent() { updateFolderValuesOnPicMoveRefreshIfNeeded(false); }

    // --- Live Photo overlap (folders/MySingleFolderLivePhotos.cpp) ----------------------------------------------

    // The items sorted by livePhotoExactTime (none first), then by name in the order a file browser lists names.
    [[nodiscard]] std::vector<MySinglePic*> sfPicDetails_full_sortedByLivePhotoExactTime() const;
    // While overlapping Live Photos are shown (setting "highlightLivePhotoComps"): links each Live Photo to the next
    // one whose movie overlaps its own, trying past an HDR rendering of the same moment. Links already made stay:
    // whoever redoes them clears the items' links and cached exact times first. Main or restoring thread.
    void refreshCompoundLivePhotosStates() { refreshCompoundLivePhotosStates(false); }
    // The same whatever the setting when `visualiseOverlaps` is set (the full-screen preview marks overlaps on its
    // type icon); the setting itself is never changed for it.
    void refreshCompoundLivePhotosStates(bool visualiseOverlaps);
    // The same, with the given settings in place of the application's (a save run's own).
    void refreshCompoundLivePhotosStates(const platform::UserDefaults& settings);
    // The setting "highlightLivePhotoComps" was switched: on, the overlapping Live Photos are linked; off, every item
    // forgets its links (the strips draw a link whenever an item has one).
    void livePhotoOverlapsShownChanged();
    // The links around one item whose movie became known (main thread, same setting): it is tested against its
    // neighbours in time (past an HDR rendering); newly linked neighbours and the item are redrawn in a later pass.
    void refreshCompoundLivePhotosStatesFor(MySinglePic& pic);
    // The views redraw the items' compound Live Photo marks: "refreshVQS" while a preview window is opening (only
    // while the grid shows its selection), else "refreshTimelineView"; each item as object, {"type": "lpComp"}.
    static void noteLPCompStateChangedFor(const AppHub& hub, const std::vector<MySinglePic*>& pics);
    // Links a to the later b (a's compoundLivePhotoNext, b's compoundLivePhotoPrev) when both movies carry a still
    // time and both stills sub-seconds, b's movie starts within a's and does not end more than 0.5 s before it, and
    // the two come from one camera with the same sizes. Another rendering (an HDR of the same moment) sets
    // isHdrBreaker instead of linking; in a folder that ignores metadata also without an overlap.
    static void doesLP(MySinglePic& a, MySinglePic& b, bool& isHdrBreaker);
    // The date lies within the range, from 0.061 s before its start to 0.2 s after its end.
    [[nodiscard]] static bool isDate(platform::Date date, platform::Date start, platform::Date end);

    // For the compound folder's merged maps, under the maps' lock. The map of the kind (target or source) with
    // a missing "_DEFAULT" taken as "_SYSTEM", which the folder's own map then holds too; without a map, an
    // empty one with that default (not stored).
    [[nodiscard]] FolderZoneMap zoneMapWithDefault(bool target);
    // The item joins the set of the name; the map is made when missing.
    void addPicToTimeZones(bool target, const MySinglePic& pic, const QString& name);
    // The map's "_DEFAULT"; the map is made when missing.
    void setTimeZonesDefaultName(bool target, const QString& name);

    // --- Archive (folders/MySingleFolderArchive.cpp) ----------------------------------------------------------

    static constexpr int64_t kStateVersion = 90;

    [[nodiscard]] QString archivedClassName() const override { return QStringLiteral("MySingleFolder"); }
    // The record with its media in their order (items moved to the Trash left out), its dependents, its options,
    // counters and zone maps, the folder reference as its bookmarks, and the quick selection by position.
    void encode(platform::KeyedArchiver& archiver) const override;
    // A record of any version. Items that fail to decode are left out, and so are the positions that named them
    // (groups, zone maps, quick selection); a position that names no item is dropped. A folder that cannot be
    // reached reads as disconnected, its items marked missing.
    static std::shared_ptr<MySingleFolder> decode(platform::KeyedUnarchiver& unarchiver, AppHub& hub);
    // The classes a folder's archive admits: the folder record and its media items, made for the hub.
    [[nodiscard]] static platform::ArchiveClasses archiveClasses(AppHub& hub);
    // Every key the record stores: encode() and decode() work from this table.
    [[nodiscard]] static std::span<const platform::ArchivedField<MySingleFolder>> archivedFields();

    [[nodiscard]] std::optional<int64_t> archivedPositionOfDependent(const MySinglePic& dependent,
                                                                     bool livePhotos) const override;
    [[nodiscard]] FileFormat archivedFileFormatForPath(const QString& path) const override {
        return fileFormatTypeForMediumAtPath(path);
    }

    // The stored form of a zone map: "_DEFAULT" as it is, every other name with the index set of its media's
    // positions in `saved` (media not among them left out). An invalid QVariant (nil) for no map.
    [[nodiscard]] static QVariant saveableTimeZones(const std::optional<FolderZoneMap>& map,
                                                    const std::vector<MySinglePic*>& saved);
    // The map back over the media at the stored positions; a position outside `pics` or at a null entry, a
    // default that is not a text and a set that is not an index set are left out. None for nil.
    [[nodiscard]] static std::optional<FolderZoneMap> timeZonesFromSavedData(const QVariant& saved,
                                                                             const std::vector<MySinglePic*>& pics);

    // A moved or re-imported file's new item takes over its earlier item's options
    // (MySinglePic::processMoveOptions); the folder counts a keeper or a reject and keeps the item in its
    // quick selection when the earlier one was in a quick selection. True when the record has "wasOnShelf".
    bool processMoveOptionsForPic(MySinglePic& pic, const std::optional<QVariantMap>& options);
    // The state tray learns that the folder was converted from an older state: "expertRelevantChangeWasMade"
    // with the kind Converted, posted on the main thread.
    void markStateAsConverted();

private:
    // Counts the items and their first and last dates; answers the count before.
    int64_t recountPicsFromAndTill();
    // The folder lost its last item outside a re-import (given the count before).
    [[nodiscard]] bool wasEmptied(int64_t oldCount) const;
    // An emptied folder has no dates, and in folder mode no shift.
    void resetShiftOfEmptiedFolder();
    // posDidChangeActiveChangeType on the main thread, while the folder lives, without waiting.
    void announceActiveChangeType();
    // Sets or clears change bits of an item and keeps distinctChanges.
    void setActiveChangeBits(MySinglePic& pic, uint64_t bits, bool on);
    // The counters an item brings along (+1) or takes away (-1).
    void countPic(const MySinglePic& pic, int direction);
    void dropUndoActionsOf(MySinglePic& pic);
    // A group option decided on first use; the first kind of pair decides whether there is anything to decide.
    int64_t decidedGroupOption(std::atomic<int64_t>& option, bool hasPairs, const QString& defaultKey);
    // Under m_mediaMutex.
    MySinglePic* ownedPicLocked(const MySinglePic* pic) const;
    std::vector<MySinglePic*>& dependentsLocked(DependentKind kind);

    AppHub& m_hub;
    platform::LifetimeGuard::Watcher m_hubLifetime;   // the folder may be let go after the hub
    // Where the folder is.
    mutable std::mutex m_pathMutex;
    mutable std::mutex m_unlockMutex;   // one opening decision at a time; never held while waiting for the main thread
    mutable std::atomic<bool> m_didProcessUnlockError{false};
    std::optional<FolderReference> m_folderReference;
    QString m_lastKnownFolderPath;
    QString m_sfFolder;
    std::atomic<bool> m_isDisconnected{false};
    std::atomic<bool> m_isReconnectionHandled{false};
    std::atomic<int64_t> m_lastConnectedState{0};
    std::atomic<int32_t> m_folderFileDescriptor{-1};
    platform::AtomicDate m_lastKnownModDateTime;
    platform::AtomicDate m_lastLocalChange;
    platform::AtomicDate m_lastFullCheckOn_TEMP;

    // Media.
    mutable std::mutex m_mediaMutex;
    std::vector<std::shared_ptr<MySinglePic>> m_store;
    std::vector<MySinglePic*> m_fullArray;
    std::vector<MySinglePic*> m_dependentsRawAndJPG;
    std::vector<MySinglePic*> m_dependentsLivePhotos;
    std::optional<QSet<MySinglePic*>> m_quickSelection;
    std::atomic<int64_t> m_sfPics{-1};
    platform::AtomicDate m_sfFrom;
    platform::AtomicDate m_sfTill;

    // Shift.
    std::atomic<double> m_timeInterval{0.0};
    platform::AtomicValue<DateModifications> m_dateModifications;
    std::atomic<bool> m_hasChangedDirection{false};
    std::atomic<bool> m_tempHasChangedDirection{false};
    std::atomic<DstCrossing> m_hasDSTJumperType{DstCrossing::NotComputed};

    // Edit mode and import.
    std::atomic<EditMode> m_sfEditMode{EditMode::Folder};
    std::atomic<bool> m_isEXIFIgnored{false};
    std::atomic<bool> m_isAdvanced{false};
    std::atomic<bool> m_isAdvancedOver{false};
    std::atomic<bool> m_isMovieImportSheetDone{false};
    std::atomic<bool> m_isQuicktimeMDTADateEnabled{false};
    std::atomic<bool> m_isQuicktimeMVHDTimezoneCorrectionEnabled{false};
    std::atomic<int32_t> m_modifyImportBecauseOfCommand{0};
    platform::AtomicValue<QVariantMap> m_keyStatesAtImport;
    platform::AtomicValue<QVariantMap> m_perFolderImportOptions;
    platform::AtomicValue<QVariantList> m_perImportImportOptions;
    std::atomic<int64_t> m_harmonizingRawJpgsType{-1};
    std::atomic<int64_t> m_sortLPsByMovModifier{-1};
    std::atomic<int64_t> m_rawJpgDisplayType{-1};

    // Colour, order, tracks, renaming.
    std::atomic<uint16_t> m_colorIndex{0};
    std::atomic<int64_t> m_folderSortGeneral{0};
    platform::AtomicValue<QVariantMap> m_lastRenameAddOns;
    platform::AtomicValue<std::optional<QSet<QString>>> m_linkedTracksKeys;

    // Counters.
    std::atomic<int64_t> m_imageCounter{0};
    std::atomic<int64_t> m_singlePicModeImages{0};
    std::atomic<int64_t> m_distinctChanges{0};
    std::atomic<int64_t> m_exifDateTimeAddedImages{0};
    std::atomic<int64_t> m_locationMovedImages{0};
    std::atomic<int64_t> m_ofWhichAddedByTrack{0};
    std::atomic<int32_t> m_fixedDates{0};
    std::atomic<int32_t> m_saveErrors{0};
    std::atomic<int32_t> m_renameErrors{0};
    std::atomic<int32_t> m_keepers{0};
    std::atomic<int32_t> m_rejects{0};
    std::atomic<int64_t> m_firstChangedPicIndex{-1};
    std::atomic<int64_t> m_lastChangedPicIndex{-2};

    // Zone maps: snapshots are copied under the lock (cheap, implicitly shared) and resolved outside it.
    mutable std::mutex m_zonesMutex;
    std::optional<FolderZoneMap> m_sourceTimeZones;
    std::optional<FolderZoneMap> m_targetTimeZones;
    std::atomic<bool> m_isUnsavedDueToTZC{false};

    // Kinds of media.
    std::atomic<int64_t> m_mediaTypesState{0};

    // Import. The waiting list and the prepared batches have locks of their own; the operation queue belongs to the
    // analysis thread while a load runs.
    mutable std::mutex m_imagesToImportMutex;
    std::vector<ImportBatch> m_imagesToImport;
    std::optional<std::vector<MySinglePic*>> m_picsImportedAndTempStoredUntilAllReady;   // under m_mediaMutex
    mutable std::mutex m_importErrorsMutex;
    std::optional<ImportErrors> m_importErrors;
    platform::AtomicValue<std::shared_ptr<ImportDelayer>> m_delayer;
    platform::AtomicValue<QSet<QString>> m_gpxAddedPaths;
    std::unique_ptr<platform::OperationQueue> m_finishImportQueue;
    std::atomic<bool> m_isImportSheetDone{false};
    std::atomic<bool> m_shouldStopImport{false};
    std::atomic<bool> m_isImportAbandoned{false};
    std::atomic<int64_t> m_importDepth{0};
    std::atomic<int64_t> m_tempFullMediaCountBeforeImport{0};
    std::atomic<bool> m_wasChangedFromImportFilter{false};
    std::atomic<int64_t> m_pendingProgressUnits{0};

    friend class FolderLoad;

    // Ended first in the destructor: work queued on the main thread runs only while the folder lives.
    platform::LifetimeGuard m_lifetime;
};
