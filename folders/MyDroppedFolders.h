#pragma once

#include "folders/DroppedItem.h"
#include "folders/import/FolderImportEntry.h"
#include "folders/import/ImportOptions.h"
#include "media/MyFullScreenSimpleCache.h"
#include "platform/NotificationCenter.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtGui/QIcon>
#include <QtGui/QImage>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <map>
#include <set>
#include <thread>
#include <variant>
#include <vector>

class AppHub;
class FileBrowser;
class FolderGrids;
class FolderSelectionList;
class FolderSidebar;
class FolderTimelines;
class FolderTimeZonePicker;
class FolderWatching;
class ImportDelayer;
class ImportHub;
class MediaFolder;
class MySinglePic;
class MySingleFolder;
class OpenFoldersHub;

namespace platform {
class MainThreadCalls;
class UserDefaults;
}   // namespace platform

// The one collection of open folders of the process (the application controller's theDataSource): it owns the
// folder records in the order the sidebar shows them, numbers and colours new folders, closes one, several, all
// or the empty folders, replaces the list at a state restore, freezes it for save and rename runs, sorts it, and
// answers the sidebar's row texts. It hands out the folder palette's colours, knows which kinds of media are open,
// shows folders and files in the file browser, and finds and repairs folders by path.
//
// Views and controllers it drives (sidebar, timelines, grids, folder watcher, application controller) are reached
// through small interfaces (Peers), every one given at construction. It posts, on the default
// notification centre: "addedFolder" (a folder joined the list), "deletedFolders" (object: a
// std::vector<MySingleFolder*> of the closed folders, valid while the handlers run), "reloadThumbs",
// "manualSelectionChanged", "resetFolderSelectionUI", "expertRelevantChangeWasMade" (folders closed), "disableFilters" (no folder open any more), "minimizePreviewCache" ("value" 0: the full source is
// empty) and "prefsChanged" (colours redistributed). It observes "folderDataChanged",
// "folderMediaTypesStateChanged" and "addFolderToFolderSelectionIfPossible".
//
// Ownership and threads: the list holds shared pointers because restored folders arrive from the keyed unarchiver
// that way; the collection is their one owner. The import thread may keep a folder it is loading alive with a
// shared pointer of its own; nothing else owns a folder. The list and everything here are used on the main thread
// only. A closed folder is destroyed in a later pass of the main event loop, so that the views, which learn of the
// closing by notification, never hold a pointer to a destroyed folder while they handle it.
class MyDroppedFolders {
public:
    // A folder without a colour of the palette.
    static constexpr uint16_t kNoColor = 65535;

    // The views and controllers the collection drives; they outlive it. Without a file browser the desktop's is
    // used.
    struct Peers {
        OpenFoldersHub& hub;
        FolderSidebar& sidebar;
        FolderTimelines& timelines;
        FolderGrids& grids;
        FolderWatching& watcher;
        FileBrowser& fileBrowser;
    };
    using TimeZonePickerFactory = std::function<std::unique_ptr<FolderTimeZonePicker>()>;
    using SelectionListFactory = std::function<std::unique_ptr<FolderSelectionList>(MyDroppedFolders&)>;

    // Sort keys of the folder list (manual sorting), each with its direction.
    enum class SortKey { Name, FirstDate, MediaCount, FromIndexInSource, TillIndexInSource };
    struct SortDescriptor {
        SortKey key;
        bool ascending = true;
    };

    // A text of a folder row with the colours the sidebar draws it in.
    struct RowText {
        enum class Colour { Label, Grey, SecondaryLabel };
        QString text;
        Colour colour = Colour::Label;
        // Characters drawn invisibly (the leading zeros that line the numbers of all rows up); none when 0 long.
        qsizetype clearFrom = 0;
        qsizetype clearLength = 0;
        bool operator==(const RowText&) const = default;
    };

    // The application's hub (the selected folder, the settings, the thumbnail service) and the import's hub, which
    // answers the drops and loads the collection runs; both outlive the collection.
    MyDroppedFolders(AppHub& app, ImportHub& imports, Peers peers);
    // The hub the collection gives to the folders it makes.
    [[nodiscard]] AppHub& appHub() const { return m_app; }
    [[nodiscard]] ImportHub& importHub() const { return m_imports; }
    ~MyDroppedFolders();
    MyDroppedFolders(const MyDroppedFolders&) = delete;
    MyDroppedFolders& operator=(const MyDroppedFolders&) = delete;

    // How the time-zone sheet and the selection list are made when first needed; none: never made.
    void setTimeZonePickerFactory(TimeZonePickerFactory factory) { m_timeZonePickerFactory = std::move(factory); }
    void setSelectionListFactory(SelectionListFactory factory) { m_selectionListFactory = std::move(factory); }

    // --- The list ---------------------------------------------------------------------------------------------

    // The open folders in sidebar order (non-owning).
    [[nodiscard]] std::vector<MySingleFolder*> droppedFolders() const;
    [[nodiscard]] int64_t count() const { return static_cast<int64_t>(m_folders.size()); }
    // The open folder that is this one (compared by identity: a single folder, or a member of a compound); null
    // for any other.
    [[nodiscard]] MySingleFolder* openFolder(const void* folder) const;
    // The open folders with unsaved work, in list order.
    [[nodiscard]] std::vector<MySingleFolder*> unsavedFolders() const;

    // --- Opening (the import's road and the state restore) ----------------------------------------------------

    // A new record for the folder at the path, numbered by the folder order counter (folderSortGeneral) and
    // given the next free colour. It is not in the list yet.
    [[nodiscard]] std::shared_ptr<MySingleFolder> newFolderRecord(const QString& path, bool singleMode);
    // The number the next new folder gets.
    [[nodiscard]] int32_t folderOrderCounter() const { return m_folderOrderCounter; }
    // A new top-level folder joins the end of the list; "addedFolder" is posted.
    MySingleFolder* appendFolder(std::shared_ptr<MySingleFolder> folder);
    // Subfolders found by an import join directly after their parent, in their order (at the end when the parent
    // is not open); after a parent, every folder is renumbered in list order so that a resort keeps them there.
    void insertFoldersAfter(const MySingleFolder* parent, std::vector<std::shared_ptr<MySingleFolder>> folders);
    // A state restore replaces the list: each folder keeps its colour, which leaves the free colours; "addedFolder"
    // is posted. The folders are renumbered in list order.
    void setDroppedFolders(std::vector<std::shared_ptr<MySingleFolder>> folders);

    // --- Importing (folders/MyDroppedFoldersImport.cpp) -----------------------------------------------------------
    // A drop (or the open panel, or the command line) becomes drop items; the triage sends GPX tracks and state
    // packages their way and asks about single files; the expansion builds the import request and one entry per
    // folder; the entries become folder records queued for the one analysis thread, which loads them in order. All on
    // the main thread, except the thread's own body and reimportMovedFiles().
    //
    // The analysis lock guards the queue, the running flag, the folder under import and its abortability, and the
    // insertion of queued subfolders into the list. Nobody waits for the main thread while holding it: the values for
    // the progress display are read under the lock and handed over after it is released.

    // The drop item of a path: a folder (with its reference), a GPX file, a state package ("vaneing"), a plain file;
    // none for another package, or a folder or GPX file that cannot be referenced.
    [[nodiscard]] static std::optional<DroppedItem> pathAndBookmarkFromAccessable(const QString& path);
    // Leaves the full-screen views, then takes the drop in (to the shelf while the preview timeline is the shelf).
    void processDroppedFolders(const std::vector<DroppedItem>& items);
    void processDroppedFoldersAddingToShelf(const std::vector<DroppedItem>& items, bool addingToShelf);
    // The triage: refused while blocked, tracks and state packages apart, the single-file alert when needed.
    void processFolders(const std::vector<DroppedItem>& items);
    // An item is a single file: neither a folder nor a GPX track.
    [[nodiscard]] static bool hasNONFolderTypeInFilesAndBookmarks(const std::vector<DroppedItem>& items);
    // Single files may be imported: the setting "isAdvanced" and granted folders.
    [[nodiscard]] bool isSingleImportOptionEnabled() const;
    // The expansion: with the request given (a subfolder's inherited one when a parent is given without), entries
    // for folders not open yet, for files of open folders opened from single files, and for single files by folder.
    void processDroppedFolders(const std::vector<DroppedItem>& items, MySingleFolder* parent,
                               std::optional<int64_t> depth, std::optional<QVariantMap> keyStates);
    // Creates and queues the folder records of the entries (all of one drop, sharing its request and parent).
    void newFoldersDropped(std::vector<FolderImportEntry> entries);
    // The names minus every name the folder holds, and its items' sidecars.
    [[nodiscard]] static QStringList doublesRemovedFrom(const QStringList& names, const MySingleFolder& folder);
    [[nodiscard]] static bool isPathPartOfPhotosLibrary(const QString& path);

    // Queues a folder whose moved files wait in its import list (any thread).
    void reimportMovedFiles(MySingleFolder& folder);
    // Empties the queue; folders never loaded are closed; the folder under import stops cheaply.
    void cancelImports();
    // Quitting: the queue is emptied, the folder under import leaves its loop, the analysis thread's waits for the
    // main thread are given up (what it queued there never runs) and import sheets are cancelled, and the call returns
    // once the thread has ended. No event loop runs meanwhile. Main thread.
    void shutDownImports();

    // The drop's date sequence: held by each of its folders, finished by the last one to complete.
    void addDelayer(const std::shared_ptr<ImportDelayer>& delayer, MySingleFolder& folder);
    void removeDelayer(const std::shared_ptr<ImportDelayer>& delayer, MySingleFolder& folder);
    // Dates the held items in one sequence (by folder path, then name) and lists them in their folders.
    void finishDelayedImport(const std::shared_ptr<ImportDelayer>& delayer);

    [[nodiscard]] bool analyseThreadIsRunning() const;
    [[nodiscard]] MySingleFolder* currentlyImportingFolder() const { return m_currentlyImportingFolder.load(); }
    [[nodiscard]] bool canCurrentlyImportingFolderBeAborted() const {
        return m_canCurrentlyImportingFolderBeAborted.load();
    }
    // The folders waiting for the analysis thread.
    [[nodiscard]] std::vector<MySingleFolder*> dropQueue() const;
    // A drop waits behind an alert: the single-file alert, or the unreachable-files alert.
    [[nodiscard]] bool needsSingleImportAlert() const { return m_needsSingleImportAlert; }
    [[nodiscard]] bool isDropWaiting() const { return !std::holds_alternative<std::monostate>(m_tempFilesDuringAlert); }
    // 0 not determined, 1 only folders and tracks, 2 single media files.
    [[nodiscard]] int64_t tioHasCurrentImportPartialsState() const { return m_tioHasCurrentImportPartialsState; }
    [[nodiscard]] bool tioAddToShelf() const { return m_tioAddToShelf; }

    // The import options sheet (shown by the import's screen when it has one). Its options are kept between drops;
    // they take their first values at the first drop that needs the sheet.
    [[nodiscard]] ImportOptions& tempImportOptions() { return m_tempImportOptions; }
    [[nodiscard]] bool isTempImportOptionsLoaded() const { return m_tempImportOptionsLoaded; }
    [[nodiscard]] bool needsTempImportOptions() const { return m_needsTempImportOptions; }
    // Shows the sheet for the waiting drop.
    void showTempImportOptions();
    // The sheet's warnings for its options and the waiting drop (which fixes the partials state once asked).
    [[nodiscard]] ImportOptionsWarnings tempImportOptionsWarnings();
    // The sheet was confirmed: the waiting drop is expanded with the request of the options.
    void closeTemporaryImportOptions();
    // The waiting drop is given up (the sheet ended without confirming, as when the application quits).
    void giveUpWaitingDrop() { leaveWaitingDrop(); }
    // The first-date sheet's choices for files with empty date tags (kept here for that sheet).
    [[nodiscard]] const EmptyTagImportOptions& emptyTagImportOptions() const { return m_emptyTagImportOptions; }
    void updateWithEmptyExifFixDate(int64_t tag);
    void updateEmptyTagImportOptions();

    // --- Closing ----------------------------------------------------------------------------------------------

    // Closes one folder and selects its neighbour (neighbourToSelectAfterClosing) in the sidebar, or no row.
    void deleteFolder(MySingleFolder& folder);
    // Closes several folders without choosing a neighbour; quick (a state discarded as a whole) skips the
    // sidebar's recount, the change notice and the resumption of the imports.
    void deleteFolders(const std::vector<MySingleFolder*>& folders, bool quick);
    void quickDeleteFolders(const std::vector<MySingleFolder*>& folders) { deleteFolders(folders, true); }
    // Closes the members of the selected compound folder.
    void deleteAllFromCompoundFolder();
    // Closes every folder; with a search open, in a later pass of the event loop (after the search closed).
    void deleteAllRows();
    void continueDeleteAllRows();
    // Closes the folders that were loaded and hold no media (sfPics 0; a folder still loading, -1, stays).
    void deleteAllEmptyRows();
    // The position of the folder to select after the one at `index` of `folders` closes: the next one when it
    // shows in the same sidebar group (folderSortMode); else the previous one when it does, or when there is no
    // next one; else the next one; none for the only folder.
    [[nodiscard]] static std::optional<size_t> neighbourToSelectAfterClosing(
        const std::vector<MySingleFolder*>& folders, size_t index);
    // After folders closed: an empty full source clears the timelines' pre-filter states ("minimizePreviewCache");
    // no open folder posts "disableFilters".
    void checkClearStates();

    // --- Save and rename runs ----------------------------------------------------------------------------------

    // Freezes the folder lists for a run (renamesEveryFolder: a save limited to the selected compound still renames
    // every open folder).
    void startSaveRename(bool renamesEveryFolder = false);
    // A rename of the unsaved folders only.
    void startSpecialRename();
    [[nodiscard]] std::vector<MySingleFolder*> droppedFoldersTempFix() const;
    [[nodiscard]] std::vector<MySingleFolder*> droppedFoldersTempFixJustRename() const;
    // The list the rename step works on: the rename list when there is one, else the run's.
    [[nodiscard]] std::vector<MySingleFolder*> droppedFoldersTempFixRename() const;
    // The frozen folders' alerts are validated again and the lists are dropped.
    void endSaveRename();

    // --- Rows of the sidebar ------------------------------------------------------------------------------------

    // The first and last date of a folder's row: its position in the full source for a folder that ignores
    // metadata; otherwise fromObjectFor / tillObjectFor.
    [[nodiscard]] RowText fromStringFor(const MySingleFolder& folder) const;
    [[nodiscard]] RowText tillStringFor(const MySingleFolder& folder) const;
    // The date in the user's format ("<date> *" when a zone correction, the movie-header zone correction or the
    // folder's Live Photo sort applies); the full-source position for the distant past; empty without a date.
    [[nodiscard]] RowText fromObjectFor(MySingleFolder& folder) const;
    [[nodiscard]] RowText tillObjectFor(MySingleFolder& folder) const;
    // "( # n )" for the position i (n = i + 1), grey and unpadded while exactly one open folder ignores metadata;
    // otherwise padded with invisible zeros to the digits of the full source's count. Two leading spaces when the
    // last item of the full source is in a folder that ignores metadata. None for a negative position.
    [[nodiscard]] std::optional<RowText> numberInSourceStringForIndex(int64_t index) const;
    [[nodiscard]] QString simpleNumberInSourceStringForIndex(int64_t index) const;
    // A row can be selected once its folder was loaded (sfPics >= 0); the selection may not change while the
    // application is blocked.
    [[nodiscard]] bool shouldSelectRow(int64_t row) const;
    [[nodiscard]] bool selectionShouldChange() const;
    void addFolderToFolderSelection(MySingleFolder& folder);
    // The status message that a folder could not join the multi-selection.
    void showDelayedDidPreventAtLeastARowMessage();

    // --- Sorting ------------------------------------------------------------------------------------------------

    // The sort menu: tag 0 by name, 1 by media count, 2 by first and 3 by last position in the full source
    // (alternate: descending); other tags do nothing.
    void resortTableView(int64_t tag, bool alternate);
    // Sorts the list, renumbers folderSortGeneral from 0 in the new order (the next new folder follows), and lets
    // the sidebar show it.
    void manualSortWithSortDescriptors(const std::vector<SortDescriptor>& descriptors);
    // The sidebar's order: by folderSortMode (edit mode, metadata ignored), then by folderSortGeneral.
    void resortFolders();
    // Unless a state is being restored, resorts; the sidebar rebuilds its rows; "resetFolderSelectionUI".
    void refreshFolderSelectionUI();
    // The application's own writes into the folders, bracketed for the folder watcher (FolderWatching).
    void willModifyFolders(const std::vector<MySingleFolder*>& folders);
    void didModifyFolders(const std::vector<MySingleFolder*>& folders);
    void refreshFolderSelectionUIOptimizeOnlyDatesChanged();

    // --- Colours (folders/MyDroppedFoldersColors.cpp) ---------------------------------------------------------------

    [[nodiscard]] int64_t maxColorIndex() const { return m_maxColorIndex; }
    // The palette positions no open folder holds; none until first needed.
    [[nodiscard]] const std::optional<std::set<uint16_t>>& availableColorIndexes() const {
        return m_availableColorIndexes;
    }
    [[nodiscard]] int64_t newMaxColorIndex() const;
    void setColorIndexes();
    void resetColorIndexes();
    // The lowest free position, which is taken; kNoColor when every position is held.
    uint16_t indexOfNextColor();
    // The colour of a folder that is closing (still in the list): back to the free positions, or, while more
    // folders are open than the palette has colours, straight to the first open folder without a colour.
    void recycleColorIndexFromFolder(const MySingleFolder& folder);
    // The colours of folders already removed come back; open folders without a colour take them in list order.
    void recycleColorIndexFromDeletedFolders(const std::vector<MySingleFolder*>& folders);
    // The palette may have changed size: new positions go to folders without a colour; folders beyond a smaller
    // palette lose theirs. The folder icons are drawn anew.
    void prefsChanged();
    // After a state restore: prefsChanged, then folders without a colour take free ones.
    void possiblyUseNewlyAddedColors();
    // Some folder's colour is not its list position (within the palette); reDistributeColors gives 0, 1, 2 ...
    // in list order and posts "prefsChanged".
    [[nodiscard]] bool canReDistributeColors() const;
    void reDistributeColors();
    // Folder icons shown while files are moved (80 at most).
    [[nodiscard]] MyFullScreenSimpleCache<QIcon>& moveFolderIconCache() { return m_moveFolderIconCache; }

    // --- Kinds of media open ------------------------------------------------------------------------------------

    // 0 none, 1 photos only, 2 movies only, 3 both, over the folders' mediaTypesState.
    [[nodiscard]] static int64_t mediaStateForFolders(const std::vector<MySingleFolder*>& folders);
    [[nodiscard]] int64_t globalMediaState() const { return m_globalMediaState; }
    // A folder's kinds changed (the notification's folder or none): the combined state is recomputed; the search
    // categories follow a change, the single-item display a change of the selected single-item folder.
    void folderMediaTypesStateChanged(const MediaFolder* folder);
    void updateFolderWidthUILimit() { folderMediaTypesStateChanged(nullptr); }
    // The localized names of the kinds: "importedMedia_type1" ... ("#" for another state), and their singulars.
    [[nodiscard]] static QString titleForMediaState(int64_t state);
    [[nodiscard]] static QString title_singleForMediaState(int64_t state);
    // The name of the folders' combined kind: singular for exactly one medium.
    [[nodiscard]] static QString mediaStringForFolders(const std::vector<MySingleFolder*>& folders);
    // The open kinds' name (photos and movies while none is open); the singular (empty while none is open); both
    // in lower case inside English sentences.
    [[nodiscard]] QString globalMediaTypeString() const;
    [[nodiscard]] QString globalMediaTypeStringSingular() const;
    [[nodiscard]] QString globalMediaTypeStringRunningText() const;
    [[nodiscard]] QString globalMediaTypeStringSingularRunningText() const;

    // --- File browser -------------------------------------------------------------------------------------------

    // The folder (the given one, else the selected one; a compound shows all its members), paths or file URLs
    // shown selected in the file browser; nothing for none.
    void revealFolder(MediaFolder* folder);
    void revealPaths(const QStringList& paths);
    void revealURLs(const QList<QUrl>& urls);
    // The targeted or selected item's file with its sidecars.
    void revealFiles();

    // --- Folders of menu items --------------------------------------------------------------------------------

    // The folder at a menu item's represented list position; none without one or outside the list.
    [[nodiscard]] MySingleFolder* unselectedFolderRepresendedBy(std::optional<int64_t> representedPosition) const;
    void selectFolder(std::optional<int64_t> representedPosition);
    void addFolderToSelection(std::optional<int64_t> representedPosition);

    // --- Time-zone sheet and selection list ---------------------------------------------------------------------

    // None before first use.
    [[nodiscard]] FolderTimeZonePicker* folderTimeZonePicker() const { return m_folderTimeZonePicker.get(); }
    // The first call makes the sheet's controller and opens it a moment later (0.01 s); later calls open it for
    // the selected folder.
    void openFolderTimezonePicker();
    void specialWAEscDown();
    void localeDidChange();

    [[nodiscard]] FolderSelectionList* selectionListController() const { return m_selectionList.get(); }
    void preloadListController();
    // Shows or hides the list in the main window (sender: the state tray leaves a visible list alone); the first
    // time, the list takes the preferences kept for it ("unusedSelectionListPrefs"), else refreshes its settings.
    void showSelectionList(bool fromStateTray);
    [[nodiscard]] QVariant unusedSelectionListPrefs() const;
    void setUnusedSelectionListPrefs(const QVariant& prefs);

    // --- Finding and repairing folders ----------------------------------------------------------------------------

    [[nodiscard]] MySingleFolder* folderWithPath(const QString& path) const;
    [[nodiscard]] MySingleFolder* connectedFolderWithPath(const QString& path, const MySingleFolder* ignoring) const;
    // A disconnected folder can be reached at the path again. When another connected, reachable open folder
    // already has that path, this one is lost for good: its reference goes, its last known path is marked
    // " (!)", and it is processed as deleted. Otherwise it is reconnected once: renamed and verified anew.
    void repairFolder(MySingleFolder& folder, const QString& path);

private:
    // Takes the folders out of the list; they are destroyed in a later pass of the event loop.
    void removeFromList(const std::vector<MySingleFolder*>& folders);
    // The folders go in the next pass of the event loop, or with the collection when it ends first.
    void releaseInNextPass(std::vector<std::shared_ptr<MySingleFolder>> folders);
    void stopWatching(MySingleFolder& folder);
    void postDeletedFolders(const std::vector<MySingleFolder*>& folders);
    void postFoldersClosedChange();
    RowText dateRowText(MySingleFolder& folder, bool first) const;
    [[nodiscard]] std::optional<size_t> positionOf(const MySingleFolder* folder) const;

    [[nodiscard]] platform::UserDefaults& defaults() const;

    AppHub& m_app;
    ImportHub& m_imports;
    Peers m_peers;
    FileBrowser& m_fileBrowser;
    std::vector<std::shared_ptr<MySingleFolder>> m_folders;
    int32_t m_folderOrderCounter = 0;
    std::vector<std::shared_ptr<MySingleFolder>> m_tempFix;
    std::optional<std::vector<std::shared_ptr<MySingleFolder>>> m_tempFixJustRename;

    std::optional<std::set<uint16_t>> m_availableColorIndexes;
    int64_t m_maxColorIndex = -1;
    int64_t m_globalMediaState = 0;
    MyFullScreenSimpleCache<QIcon> m_moveFolderIconCache{80};

    TimeZonePickerFactory m_timeZonePickerFactory;
    SelectionListFactory m_selectionListFactory;
    std::unique_ptr<FolderTimeZonePicker> m_folderTimeZonePicker;
    std::unique_ptr<FolderSelectionList> m_selectionList;
    bool m_selectionListPrefsApplied = false;

    // Importing.
    struct AnalyseThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
        // The thread's waits for the main thread, ended when imports shut down.
        std::shared_ptr<platform::MainThreadCalls> calls;
        // The run's start was told on the main thread (so its end is told too).
        std::shared_ptr<std::atomic<bool>> started;
    };
    // A drop waiting behind an alert: its items, or the failed entries with the grants as they stood.
    struct FailedEntries {
        std::vector<FolderImportEntry> entries;
        QVariant grantsBefore;
    };
    void queueFolders(std::vector<std::shared_ptr<MySingleFolder>> top,
                      std::vector<std::shared_ptr<MySingleFolder>> sub, const MySingleFolder* parent);
    void startAnalyseThread();
    void continueAnalyseThread();
    void joinEndedThreads();
    void showSingleImportAlert();
    void singleImportAlertOptionDisabledAlertDidEnd(int returnCode);
    void showUnreachableFilesAlert(int64_t errorCount);
    void verifyingSingleImportAlertDidEnd(int returnCode);
    void leaveWaitingDrop();
    void newSubfoldersAdded(const platform::Notification& notification);

    mutable std::mutex m_analyseLock;
    std::deque<std::shared_ptr<MySingleFolder>> m_dropQueue;
    bool m_analyseThreadIsRunning = false;
    std::atomic<MySingleFolder*> m_currentlyImportingFolder{nullptr};
    std::atomic<bool> m_canCurrentlyImportingFolderBeAborted{false};
    std::vector<AnalyseThread> m_analyseThreads;   // main thread
    std::map<ImportDelayer*, int64_t> m_delayedImports;
    std::variant<std::monostate, std::vector<DroppedItem>, FailedEntries> m_tempFilesDuringAlert;
    bool m_needsSingleImportAlert = false;
    bool m_needsTempImportOptions = false;
    int64_t m_tioHasCurrentImportPartialsState = 0;
    bool m_tioAddToShelf = false;
    ImportOptions m_tempImportOptions;
    bool m_tempImportOptionsLoaded = false;
    QString m_tioZoneNameAtOpen;   // the host's zone when the options sheet was shown
    EmptyTagImportOptions m_emptyTagImportOptions;

    std::vector<platform::ObserverToken> m_observers;
    // Closed or replaced folders, each batch released in the pass after its closing (releaseInNextPass).
    std::list<std::vector<std::shared_ptr<MySingleFolder>>> m_releasing;
    // Expires with the collection: work queued for a later pass checks it first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
