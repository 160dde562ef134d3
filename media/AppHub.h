#pragma once

#include "media/SaveContext.h"
#include "platform/LifetimeGuard.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

class FolderUnlockEvents;
class MediaFolder;
class MySinglePic;
class ThumbsController;
struct ZoneProvider;
class XtController;

namespace platform {
class UndoManager;
class UserDefaults;
}   // namespace platform

// A track point as the tracks list answers it: position in degrees, signed elevation in metres and horizontal
// accuracy in metres; kUnknown where the track does not know the value.
struct GPXPointInfos {
    static constexpr double kUnknown = std::numeric_limits<double>::max();
    double latitude = 0.0;
    double longitude = 0.0;
    double elevation = kUnknown;
    double hAcc = kUnknown;
};

// The application controller as the media code sees it: the few central objects and services that
// items and folders ask for. Each folder and item is given the hub at construction (folder-less items too); the
// application controller is the hub of the running program, tests and tools give their own. Every member is
// answered by the implementation: the hub itself answers nothing.
//
// Media items ask from the import, save and render threads as well as from the main thread, so every
// implementation must be callable from any thread. The hub is also the save context of a save that no run binds.
class AppHub : public SaveContext {
public:
    AppHub() = default;
    ~AppHub() override = default;
    AppHub(const AppHub&) = delete;
    AppHub& operator=(const AppHub&) = delete;

    // The folder selected in the sidebar (a single or a compound folder), or none.
    [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
    // The search bar's text for media; a null string while no search is active.
    [[nodiscard]] virtual QString activeSearchStringImages() const = 0;
    // The sidebar refreshes its unsaved-state display at its next idle pass.
    virtual void markForUnsavedStateRefresh() = 0;
    // Camera-specific preview records, each a map {"cam", "extension", "tag"}.
    [[nodiscard]] virtual QVariantList specValues() const = 0;
    // The settings the media code reads.
    [[nodiscard]] platform::UserDefaults& userDefaults() const override = 0;

    // --- What folder records ask of the application.

    // A working state is being restored (non-zero in the controller); a re-import is running.
    [[nodiscard]] virtual bool isRestoreInProgress() const = 0;
    [[nodiscard]] virtual bool isReImporting() const = 0;
    // The application setting: Live Photos sort by their movie (the user default "sortLPsByMov").
    [[nodiscard]] virtual bool sortLPsByMov() const = 0;
    // The number of colours of the folder palette: 1 with "useMonoFolderColors", else the size of the palette.
    [[nodiscard]] virtual int64_t folderColorsCount() const = 0;
    // The application's single undo manager; none while there is none.
    [[nodiscard]] virtual platform::UndoManager* uManager() const = 0;
    // The folder the map follows; none while no map is open.
    [[nodiscard]] virtual MediaFolder* locationActiveFolder() const = 0;

    // Media whose new dates changed with their folder's shift: the tracks list places a track-linked item
    // again, the item re-checks its daylight-saving ambiguity at export (with its group partner), and the
    // sidebar refreshes the items' places in its date tree.
    virtual void requestTrackLocationRefresh(MySinglePic& pic) = 0;
    virtual void validateDSTAmbiguityAtExportForBundle(MySinglePic& pic) = 0;
    virtual void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics) = 0;

    // A folder's recorded zone maps go back (an undo or redo step of the time-zone sheet registered on the folder,
    // also once the sheet has closed): its items read their dates again.
    virtual void undoRedoFullSettings(MediaFolder& folder, const ZoneProvider& record) = 0;
    // A preview window is opening; the grid shows its selection mode, or its full-screen mode is in front.
    [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;
    [[nodiscard]] virtual bool isGridShowingSelection() const = 0;

    // Undo bookkeeping of a folder's shift step: what the step touched, restored after undo or redo.
    virtual void setUndoRedoLastAffectedObject(MediaFolder* folder) = 0;
    virtual void setUndoRedoSelection(MySinglePic* pic) = 0;
    virtual void setUndoRedoFirstRespState(int64_t state) = 0;

    // --- What media items ask of the application for their date and track changes.

    // Undo bookkeeping of an item's step: the item (its folder counts as touched), the items added to the
    // multi-selection restored after undo or redo (a set once per step; none is ignored), and whether the
    // selection stays as it is after the step.
    virtual void setUndoRedoLastAffectedObject(MySinglePic* pic) = 0;
    virtual void undoRedoAddImageToMultiSelection(MySinglePic* pic) = 0;
    virtual void undoRedoAddMultiFromHashTable(const std::optional<QSet<MySinglePic*>>& pics) = 0;
    virtual void setPreventSelectionChangeAfterUndoRedo(bool prevent) = 0;
    // The tracks list: recompute the item's position from its linked track; a track key is used by one item
    // fewer (without refresh); the next track-state changes come from undo or redo.
    virtual void refreshPositionForPic(MySinglePic& pic) = 0;
    virtual void removedTrackFromUsageSilent(const QString& trackKey) = 0;
    virtual void setTracksListIsInUndoRedo(bool inUndoRedo) = 0;
    // The user default "shouldShowLocationIcons"; the jump-marker display is to be rebuilt (any thread).
    [[nodiscard]] virtual bool shouldShowLocationIcons() const = 0;
    virtual void setMarkersNeedUpdate(bool needsUpdate) = 0;

    // An item leaves the views (trashed, moved to another folder, or its folder closed).
    virtual void removePicFromGrids(MySinglePic& pic) = 0;
    virtual void removePicFromSubTLs(MySinglePic& pic) = 0;
    // The views drop the layers they draw the item with (its date layer and its thumbnail layers with their type
    // and rating badges): its folder is being closed.
    virtual void removePicLayers(MySinglePic& pic) = 0;
    // Out of the random-order source; the source is cleared when it becomes empty.
    virtual void removePicFromRandomSource(MySinglePic& pic) = 0;
    // Out of the register of items with a warning (the item left its folder or went to the Trash).
    virtual void removePicFromStaticAlerts(const MySinglePic& pic) = 0;
    // Out of the multi-selection of every visible timeline.
    virtual void multiSelectionRemove(MySinglePic& pic) = 0;
    // The item gives up its jump marker.
    virtual void clearMarkersFromImage(MySinglePic& pic) = 0;
    // The track that placed an item is used by one item fewer.
    virtual void removedTrackFromUsage(const QString& trackKey) = 0;
    // The quick-selection values of the items go (with a refresh of the quick selections, or without).
    virtual void removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh) = 0;

    // --- What the location model and the change states of media items ask of the application.

    // The location filters are to be refreshed: an item's old position or added-location state came or went.
    virtual void setHadLocationChange(bool changed) = 0;
    // A location step ran during undo or redo.
    virtual void setDidUndoRedoMapAction(bool did) = 0;
    // A location added to a camera RAW file goes into its XMP sidecar only; always true.
    [[nodiscard]] bool addRawLocationsOnlyInSidecars() const override = 0;
    // The tracks list: the track's time correction plus its temporary correction, in seconds.
    [[nodiscard]] double timeCorrectionForTrackKey(const QString& trackKey) const override = 0;
    // The map shows no backed-up location while a new accuracy above this is set (metres): 20.
    [[nodiscard]] virtual double showAccuracyThreshold() const = 0;
    // Cameras and lenses of one model are told apart by their serial numbers; always true.
    [[nodiscard]] virtual bool shouldDiffCamerasBySerialNumber() const = 0;
    [[nodiscard]] virtual bool shouldDiffLensesBySerialNumber() const = 0;

    // --- What the save asks of the application.

    // The ExifTool driver of the application, one for the hub's whole life.
    [[nodiscard]] XtController& xtController() const override = 0;
    // Collects the item under the save or file-operation error id (ActionErrorId 0 to 29) for the current run's
    // error alert; ids up to 12 count one save error on the item's folder.
    void addErrorID(int64_t errorId, MySinglePic& pic) override = 0;
    // The tracks list: the point of the track named by the locAddedByTrackKey of the item's master (or the
    // item) at the item's spDateTimeModified; none when that key names no track.
    [[nodiscard]] std::optional<GPXPointInfos> infosForPic(const MySinglePic& pic) const override = 0;

    // --- Application state the new-date calculation reads: plain flags that the shell sets; all off until it does.

    // From the start of a save run's threads until the run ends; live date calculations wait for the run's own.
    [[nodiscard]] bool isSavingInProgress() const { return m_isSavingInProgress.load(); }
    void setIsSavingInProgress(bool on) { m_isSavingInProgress.store(on); }
    // The main window shows the alternate save button: the live calculation treats the items of the selected
    // folder as changed.
    [[nodiscard]] bool isAltSaveButtonEnabled() const { return m_isAltSaveButtonEnabled.load(); }
    void setIsAltSaveButtonEnabled(bool on) { m_isAltSaveButtonEnabled.store(on); }
    // The previews bar shows a live date change (its temporary source is set).
    [[nodiscard]] bool hasPreviewsTempSource() const { return m_hasPreviewsTempSource.load(); }
    void setHasPreviewsTempSource(bool on) { m_hasPreviewsTempSource.store(on); }

    // --- What the in-place save reads of a run: each run answers for its own items (SaveContext); outside every run
    // there are no pre-save findings and no save without date changes.
    [[nodiscard]] bool isSavingPhotosWithoutDateChangesEnabled() const override = 0;
    [[nodiscard]] PreSaveErrors savingPreProcessErrors() const override = 0;
    // An EXIF date-tag request was undone or redone: the main window restores the selection it names.
    virtual void setDidUndoRedoAddExiDateTimeTags(bool did) = 0;

    // --- What the image values and the current image of media items ask of the application.

    // Main thread: the big image view refreshes its information when it shows the item with this session id (an
    // id, not the item, since the request may arrive after the item is gone).
    virtual void updateBivInfosIfVisibleFromPic(uint32_t sessionUniqueId) = 0;
    // The backing scale factor of the main window (device pixels per point); 1 while there is none.
    [[nodiscard]] virtual double mainWindowBackingScaleFactor() const = 0;

    // --- The thumbnail service: the thumbnail cache, the list of items without thumbnail and their building
    // (media/thumbs/ThumbsController.h), one for the hub's whole life.
    [[nodiscard]] virtual ThumbsController& thumbsController() const = 0;

    // --- What becomes of a folder record whose access fails or works again (folders/watch/FolderUnlockEvents.h),
    // asked by the folder records the hub was given to; one for the hub's whole life.
    [[nodiscard]] virtual FolderUnlockEvents& folderUnlockEvents() const = 0;

    // Watches the hub's life: what may outlive the hub (a closed folder let go in a later pass of the event loop)
    // asks it only through this.
    [[nodiscard]] platform::LifetimeGuard::Watcher lifetime() const { return m_lifetime.watcher(); }

private:
    platform::LifetimeGuard m_lifetime;
    std::atomic<bool> m_isSavingInProgress{false};
    std::atomic<bool> m_isAltSaveButtonEnabled{false};
    std::atomic<bool> m_hasPreviewsTempSource{false};
};
