#pragma once

#include "shell/commands/CommandTable.h"
#include "shell/commands/DateCommands.h"
#include "shell/commands/EditCommands.h"
#include "shell/commands/FileCommands.h"
#include "shell/commands/FilterCommands.h"
#include "shell/filters/FilterWindow.h"
#include "shell/commands/FolderCommands.h"
#include "shell/commands/FullScreenCommands.h"
#include "shell/commands/MovieStillCommands.h"
#include "shell/commands/QuickSelectionCommands.h"
#include "shell/commands/ReimportCommands.h"
#include "shell/commands/SearchCommands.h"
#include "shell/commands/SourceOptionCommands.h"
#include "shell/commands/TimelineCommands.h"
#include "shell/commands/ViewCommands.h"
#include "shell/commands/WindowCommands.h"
#include "shell/window/dimming/ControlDimming.h"
#include "shell/sidebar/FolderImporter.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/navigation/SplitLayout.h"
#include "shell/map/MapPaneController.h"
#include "shell/menus/MenuItemValidation.h"
#include "shell/menus/ViewMenuCommands.h"
#include "shell/state/WorkingStateStore.h"

#include "timeline/controller/ThumbDateViewAnchor.h"

#include "folders/import/MediaReimport.h"
#include "saving/stills/MovieStillExportController.h"
#include "shell/info/InfoPopoverStates.h"
#include "datetime/UndoRestoration.h"
#include "media/AppHub.h"
#include "sidebar/FolderIcons.h"
#include "sidebar/FolderMenuCatalog.h"
#include "sidebar/SidebarDrop.h"
#include "platform/NotificationCenter.h"
#include "platform/ValueChangeGate.h"

#include <chrono>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

class CollectionFoldersInfo;
class LOTController;
class TracksListController;
struct DroppedItem;
class DragSessionOverlay;
class DraggingSession;
class CollectionStateStore;
class StateViews;
class ImportBookkeeping;
class ShellImportUi;
class MainWindow;
class LogController;
class UserGuideWindow;
class AppDateEngines;
class DateAligner;
class DateClipboard;
class DateEntryPeers;
class DatePasteboard;
class FolderShiftBarController;
class FolderSelectionControl;
class MySidebarController;
class DayClock;
class FileBrowser;
class FilterSourceController;
class StatusStrip;
class StaticAlerts;
class StatusTexts;
class QMenu;
class QScreen;
class QTimer;
class ThumbDateView;
class ThumbDateViewPlacing;
class MainWindowFullScreen;
class TracksUndoRestoring;
class ApplicationQuit;
class DroppedPathRouting;
class FolderClosing;
class MenuValidation;
class AppActivation;
class LaunchStateRestore;
class ShownSourceRebuilding;
class TimelineStripsPlace;
class GridPlace;
class AuxiliaryWindows;
class FolderOpening;
class FolderOutlinePlace;
class StateProgress;
class ShownViews;
class ImportFollowing;
class SettingsFollowing;
class ToolbarRefreshing;
class DragSessions;
class ExternalDragFocus;
class SystemZoneFollowing;
class MySingleFolder;
class MyCompoundFolder;
class QTreeView;
namespace sidebar {
class FolderOutlineModel;
}
class MyTimeline;
namespace strip_view_input {
struct ViewContext;
}
class MyTimelinesController;
class ThumbDragTrackPlacement;
class FolderOutlineSidebar;
class MyTimelineView;
class TimelineThumbsHost;
class ThumbsHost;
class FolderGrids;
class QSplitter;
class VQSController;
class MapPlaceController;
class SourceFilter;
class TimelinesHub;
class MainWindowController;
class FolderWatchController;
class MyDroppedFolders;
class AppEventFilter;
class AppFullScreenPreview;
class AppPreviewsBar;
class MoviePositionMenus;
class MenuCommandHost;
class AppLateLoading;
class AppPrefHub;
class MyPrefWindow;
class AppStateTray;
class MainMenus;
class QuickSelectCommands;
class QuickSelections;
class SelectionListPlace;
class ThumbsController;
class SheetFollowing;
class SheetManager;
class DimmProgress;
class MyHelpController;
class MyPicInfoController;
class SavingController;
class OpenFoldersInfo;
class SystemTimeZoneWatcher;
class TimeZoneChangeHandler;
class UserDateFormatter;

namespace strip_menu_presenter {
class Host;
}

namespace platform {
class UndoManager;
}

// The application's hub: created at start-up, alive for the whole process; owns the feature controllers and
// the main window and hands the central objects to every other part. It is the installed AppHub while it lives.
//
// Launch runs in three stages (construction, will-finish, did-finish, then complete); quitting asks the quit
// rules and saves the working state through the installed state store. Opening folders goes through the
// installed importer. Without an importer or a state store the application says that the feature is not
// available yet.
class AppController : public QObject,
                      public AppHub,
                      private FileCommands::Host,
                      private EditCommands::Host,
                      private WindowCommands::Host,
                      private TimelineCommands::Host,
                      private ViewCommands::Host,
                      private FolderCommands::Host,
                      private DateCommands::Host,
                      private ReimportCommands::Host,
                      private MovieStillCommands::Host,
                      private SourceOptionCommands::Host,
                      private FullScreenCommands::Host,
                      private QuickSelectionCommands::Host,
                      private FilterCommands::Host,
                      private FilterWindowHost,
                      private SearchCommands::Host {
    Q_OBJECT
public:
    // What the application reaches outside itself, given at construction: the clock of "today" and the desktop's
    // file browser. Tests give a clock that moves the day when told, or a file browser that records what it shows.
    struct Outside {
        std::unique_ptr<DayClock> dayClock;
        std::unique_ptr<FileBrowser> fileBrowser;
    };
    // The host's clock and the desktop's file browser.
    explicit AppController(QObject* parent = nullptr);
    explicit AppController(Outside outside, QObject* parent = nullptr);
    ~AppController() override;

    // --- Launch.
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void completeDidFinishLaunching();
    // Folders named on the command line: opened once launching (and a restore) has finished.
    void setFoldersToOpenAtLaunch(const QStringList& folders);
    [[nodiscard]] bool isLaunched() const { return m_isLaunched; }

    // --- Subsystems installed by their owners.
    void installFolderImporter(std::unique_ptr<FolderImporter> importer);
    void installStateStore(std::unique_ptr<WorkingStateStore> store);
    // The open-folders collection (not owned; it outlives the controller's use of it).
    void setOpenFolders(OpenFoldersInfo* folders);
    [[nodiscard]] FolderImporter* folderImporter() const override;
    // The open-folders collection (theDataSource) and the import's bookkeeping, made with the controller.
    [[nodiscard]] MyDroppedFolders& theDataSource() const override { return *m_dataSource; }
    [[nodiscard]] ImportBookkeeping& importBookkeeping() const { return *m_importBookkeeping; }
    // The register of the items that carry a warning, by warning type.
    [[nodiscard]] StaticAlerts& staticAlerts() const { return *m_staticAlerts; }
    // The import's screen (the import options sheet).
    [[nodiscard]] ShellImportUi* importUi() const { return m_importUi.get(); }
    [[nodiscard]] WorkingStateStore* stateStore() const { return m_stateStore.get(); }
    // The interface's side of a saved state (the views' data it records and restores); made at launch.
    [[nodiscard]] StateViews& stateViews() const { return *m_stateViews; }

    [[nodiscard]] MainWindow* mainWindow() const override;
    [[nodiscard]] MainWindowController* mainWindowController() const override { return m_mainWindowController.get(); }
    // Built before launching finishes (none before).
    [[nodiscard]] UserDateFormatter* userDateFormatter() const;
    [[nodiscard]] MainMenus* menus() const { return m_menus.get(); }
    // The sheets of the main window (none before launching).
    [[nodiscard]] SheetManager* sheetManager() const { return m_sheetManager.get(); }
    // The dimming overlay with progress content (a state saved or restored); none before the main window exists.
    [[nodiscard]] DimmProgress* dimmProgress() const;
    // The help popover of every help button, made on first use.
    [[nodiscard]] MyHelpController& helpController();
    // The media information popover, made on first use once the window exists; the existing one or none.
    [[nodiscard]] MyPicInfoController* picInfoController() override;
    [[nodiscard]] MyPicInfoController* existingPicInfoController() const override { return m_picInfoController.get(); }
    // The overlay while a state is saved (`saving`) or restored: its text, the spinner, and a cancel button that
    // cuts the thumbnails short when there are thumbnails to write or read. endStateProgress takes it away.
    void showStateProgress(bool saving, bool package);
    void endStateProgress();
    // The save, rename and trash runs and the save and rename sheet (none before launching).
    [[nodiscard]] SavingController* savingController() const override { return m_savingController.get(); }

    // --- The shown source (the timelines controller keeps the lists).
    [[nodiscard]] MyTimelinesController& timelinesController() const override { return *m_timelinesController; }
    // A rebuild request: "reloadThumbs", the end of a folder's import (the notification carries the folder) and
    // direct calls (none). While many express imports run, their requests wait (SourceRebuildGate).
    void buildNewSource(const platform::Notification* notification = nullptr) override;
    // The rebuild; `option` says how the timelines keep their selection across it.
    void buildNewSourceWithNewSelectionOption(int option, bool optimizedRefilterOnly);
    // How the shown source is rebuilt (shell/timeline/ShownSourceRebuilding).
    [[nodiscard]] ShownSourceRebuilding& shownSource() const { return *m_shownSource; }
    // A re-filter's predicate is tested in slices before its build; true while one is on its way.
    [[nodiscard]] bool isRefilterRunning() const;

    // --- AppHub.
    [[nodiscard]] platform::UndoManager* uManager() const override { return m_undoManager.get(); }
    // The user's stored settings.
    [[nodiscard]] platform::UserDefaults& userDefaults() const override;
    // The thumbnail service, made at its first use; the ExifTool driver, made with the controller.
    [[nodiscard]] ThumbsController& thumbsController() const override;
    [[nodiscard]] XtController& xtController() const override { return *m_xtController; }
    // What the folder records report of their access, handed on to the folder watching while it runs.
    [[nodiscard]] FolderUnlockEvents& folderUnlockEvents() const override;

    // --- What media items and folders ask of the views (shell/AppItemRequests.cpp).
    // An item leaving the views: the grids forget it as their selection target and hidden selection, the shelf
    // and the timelines' selections let it go, the random order drops it, strips and grids drop its layers.
    void removePicFromGrids(MySinglePic& pic) override;
    void removePicFromSubTLs(MySinglePic& pic) override;
    void removePicLayers(MySinglePic& pic) override;
    void removePicFromRandomSource(MySinglePic& pic) override;
    void removePicFromStaticAlerts(const MySinglePic& pic) override;
    void multiSelectionRemove(MySinglePic& pic) override;
    // The item's marker goes; the views that show markers follow.
    void clearMarkersFromImage(MySinglePic& pic) override;
    // Any thread: the views that show jump markers (strips, grids, map pins and the marker menus' pictures) are
    // brought up to date once in a later pass of the main event loop, however many requests came meanwhile.
    void setMarkersNeedUpdate(bool needsUpdate) override;
    [[nodiscard]] bool markersNeedUpdate() const { return m_markersNeedUpdate.load(); }
    [[nodiscard]] bool shouldShowLocationIcons() const override;
    // Any thread: an item's location state came or went; the location filters are refreshed once in a later pass
    // of the main event loop ("filterRelevantChangeWasMade" with "filter_miscState_1").
    void setHadLocationChange(bool changed) override;
    [[nodiscard]] bool hadLocationChange() const { return m_hadLocationChange.load(); }
    void requestTrackLocationRefresh(MySinglePic& pic) override;
    void validateDSTAmbiguityAtExportForBundle(MySinglePic& pic) override;
    // Undo and redo of a confirmed time-zone change, with or without the sheet open.
    void undoRedoFullSettings(MediaFolder& folder, const ZoneProvider& record) override;
    [[nodiscard]] bool isGridShowingSelection() const override;
    [[nodiscard]] bool isReImporting() const override;
    // The camera-specific preview records of "specValues_7".
    [[nodiscard]] QVariantList specValues() const override;
    // The information view refreshes when it shows the item with that session id.
    void updateBivInfosIfVisibleFromPic(uint32_t sessionUniqueId) override;
    [[nodiscard]] double mainWindowBackingScaleFactor() const override { return m_mainWindowBackingScale.load(); }
    [[nodiscard]] double showAccuracyThreshold() const override;
    [[nodiscard]] bool shouldDiffCamerasBySerialNumber() const override;
    [[nodiscard]] bool shouldDiffLensesBySerialNumber() const override;
    // What a save asks outside every save run: nothing was checked before it, dates are what it saves, and an
    // error id goes to the error log.
    void addErrorID(int64_t errorId, MySinglePic& pic) override;
    [[nodiscard]] bool isSavingPhotosWithoutDateChangesEnabled() const override { return false; }
    [[nodiscard]] PreSaveErrors savingPreProcessErrors() const override { return {}; }
    [[nodiscard]] bool addRawLocationsOnlyInSidecars() const override {
        return SaveContext::addRawLocationsOnlyInSidecars();
    }
    // The folder whose row is selected in the sidebar; none without one.
    [[nodiscard]] MediaFolder* selectedFolder() const override;
    // The folder the map follows while it shows.
    [[nodiscard]] MediaFolder* locationActiveFolder() const override;
    // The date engines (folder shift, single-media changes, undo restoration) over the timelines.
    [[nodiscard]] AppDateEngines& dateEngines() const override { return *m_dateEngines; }
    // The folder date-shift bar's controller; none before the main window exists.
    [[nodiscard]] FolderShiftBarController* folderShiftBar() const override { return m_folderShiftBar.get(); }
    // The thumb date view; none before the date command first ran.
    [[nodiscard]] ThumbDateView* thumbDateView() const { return m_thumbDateView.get(); }
    // The thumb date view, made now when it was not yet.
    ThumbDateView& madeThumbDateView() override;
    // The undo bookkeeping of every date step goes to the undo restoration (main thread).
    void setUndoRedoLastAffectedObject(MediaFolder* folder) override;
    void setUndoRedoLastAffectedObject(MySinglePic* pic) override;
    void setUndoRedoSelection(MySinglePic* pic) override;
    void setUndoRedoFirstRespState(int64_t state) override;
    void undoRedoAddImageToMultiSelection(MySinglePic* pic) override;
    void undoRedoAddMultiFromHashTable(const std::optional<QSet<MySinglePic*>>& pics) override;
    void setPreventSelectionChangeAfterUndoRedo(bool prevent) override;
    void setDidUndoRedoMapAction(bool did) override;
    void setDidUndoRedoAddExiDateTimeTags(bool did) override;
    [[nodiscard]] bool isRestoreInProgress() const override { return m_isRestoreInProgress; }
    [[nodiscard]] bool sortLPsByMov() const override;
    // The palette's size as the preferences left it (1 in mono mode).
    [[nodiscard]] int64_t folderColorsCount() const override;
    // The tracks list's model answers the hub's track questions (shell/AppTracks.cpp).
    [[nodiscard]] LOTController* lotController() const { return m_lotController.get(); }
    // The tracks list on screen (the sidebar's GPS tracks tab); none before the sidebar exists.
    [[nodiscard]] TracksListController* tracksList() const { return m_tracksList.get(); }
    void refreshPositionForPic(MySinglePic& pic) override;
    void removedTrackFromUsage(const QString& trackKey) override;
    // The sidebar's quick selections follow items that go, unsaved states and dates (any thread).
    void removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh) override;
    void markForUnsavedStateRefresh() override;
    void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics) override;
    void removedTrackFromUsageSilent(const QString& trackKey) override;
    void setTracksListIsInUndoRedo(bool inUndoRedo) override;
    [[nodiscard]] double timeCorrectionForTrackKey(const QString& trackKey) const override;
    [[nodiscard]] std::optional<GPXPointInfos> infosForPic(const MySinglePic& pic) const override;

    // --- Blocking and modes.
    [[nodiscard]] bool isStandardBlocked() const { return m_isStandardBlocked; }
    void setIsStandardBlocked(bool blocked);
    [[nodiscard]] bool isAppBlocked() const override { return m_isStandardBlocked; }
    [[nodiscard]] bool iaAppUnblockedOrHasTdv() const { return !m_isStandardBlocked; }
    [[nodiscard]] HubModeQueries::PreviewState previewState() const override;
    [[nodiscard]] bool isAnyPrevOpening() const override;
    [[nodiscard]] bool isFspOrVqsFspInFront() const;
    // The map is open in the main window (not in its own window).
    [[nodiscard]] bool isMapVisible() const override;
    // The map shows, in the main window or in its own.
    [[nodiscard]] bool isMapShown() const;
    // The selection list shows and has the keyboard focus.
    [[nodiscard]] bool isListActive() const;
    // Shows the map in the main window unless it is shown there ("openMap:").
    void openMap() override;
    // An import or a new track shows the map, unless it shows already (in its own window too): in the main window,
    // beside the list when the list shows alone, by itself while the full-screen preview is up, else beside the
    // grid.
    void openMapForImport();
    [[nodiscard]] bool isTrayVisibleOverMainWindow() const override;
    void cancelTrayOperation() override;
    [[nodiscard]] bool isFullscreen() const override;
    [[nodiscard]] bool shouldIgnoreFullscreenSettings() const { return false; }
    // Full screen of the main window (shell/AppWindowState.cpp): the will step switches the settings family and the
    // timelines' target height before the window changes, the did step (from the window's state change) ends it.
    [[nodiscard]] MainWindowFullScreen& mainWindowFullScreen() const { return *m_fullScreen; }
    void setMainWindowFullScreen(bool on) override;
    [[nodiscard]] bool isFullscreenChanging() const override;
    void setIsWindowClosingSuspended(bool suspended) override;
    // The status strip's controls dim while the main window is not active (a sheet of it that is active keeps
    // them as they are); called on every activation change (AppControlDimming.cpp).
    void verifyDimmState();
    // The main window moved to another screen: outside full screen its frame is kept on the screens; a new pixel
    // ratio is a change of the backing properties.
    void mainWindowScreenDidChange();
    // The main window became or stopped being the active window (main and key at once here; AppWindowState.cpp):
    // the controls dim or come back, the focus rings follow, and what runs only while the window has the keyboard
    // ends when it loses it (the keyboard move, the live preview's keys looked at again, the folders window).
    void mainWindowActivationChanged();
    // The first sheet of the main window begins (`up`), or the last one ended: the interface is blocked meanwhile.
    void sheetsChanged(bool up);
    // The views' focus rings may show undimmed: the main window is the active window.
    [[nodiscard]] bool mayShowCustomFocusRing() const;
    // The pixel ratio of the main window changed: pictures made for the old one are dropped and drawn anew.
    void windowDidChangeBackingProperties();
    // The screens changed (a resolution, a screen added or removed): a full-screen main window under a sheet
    // takes its screen's frame again.
    void applicationDidChangeScreenParameters();
    // A window of the application moved to another screen: with several screens its level is looked at again.
    void windowScreenDidChange(QWidget* window);
    // The level of a floating window (the preferences, the state tray, the filter window) for the present mode, as
    // window flags, and the floaters' look (dark over the full-screen preview).
    void updateWindowLevelFor(QWidget* window);
    // Every shown floating window looked at again: a preview opened or closed.
    void reValidateFloaters();
    // The filter, the list's own window and the error log close where they would cover the window being shown.
    void checkForCoveredByPanels(QWidget* window);
    // The application's own windows: the main window, the state tray, the preferences, the filter window, the error
    // log and the user guide, as far as they were made.
    [[nodiscard]] std::vector<QWidget*> ownWindows() const;
    [[nodiscard]] bool isOwnWindow(const QWidget* window) const;
    // A window changed state (became or stopped being the key window): over the full-screen main window with a
    // preview open, another of the application's windows coming closes the tray and the preferences; otherwise the
    // state tray follows the main window (hidden while another of the application's windows has the keyboard, back
    // when the main window takes it again).
    void windowStateDidChange(QWidget* window);
    // The main window is being minimised: a shown tray goes with it and comes back with the main window.
    void mainWindowWillCloseOrMiniaturize();

private:
    // "updatedThumbMarker" with the items, and the strips and grids redraw.
    void redrawMarkersOf(std::vector<MySinglePic*>& pics);
    void didBecomeMainOrKey();
    void didResignMainOrKey();
    // Looked at again 0.01 s after the window became active, once the key window has settled.
    void delayedUnhide();
    // With one highlight colour for all folders the focused strip or grid redraws; false with a colour per folder.
    bool refreshMonoHighlighting();
    // The line along the strips' top follows the window's state.
    void refreshLineTop();
    void handleTray();
    void setUpMainWindowFullScreen();
    // The point the thumb date view points at, and whether it opens below it (thumbDatePlacing).
    std::pair<QPoint, bool> thumbDateViewAnchor() override;
    void setUpThumbDatePlacing();

public:
    // Where the thumb date view stands in the window as it is now (shell/AppThumbDateView.cpp).
    [[nodiscard]] ThumbDateViewPlacing& thumbDatePlacing() const { return *m_thumbDatePlacing; }
    [[nodiscard]] bool isDimmed() const { return m_controlDimming.isDimmed(); }
    [[nodiscard]] SplitLayout::AnimKind activeSidebarAnimType() const override { return m_activeSidebarAnimType; }
    void setActiveSidebarAnimType(SplitLayout::AnimKind kind) { m_activeSidebarAnimType = kind; }
    [[nodiscard]] double currentTimelineHeightTarget() const { return m_currentTimelineHeightTarget; }
    void setCurrentTimelineHeightTarget(double height);

    // --- Commands, with the tag of the item that sent them.
    void perform(CommandId command, qint64 tag = 0);
    // This build carries the command: it is in the list and has its handler.
    [[nodiscard]] bool canPerform(const QString& action) const;
    [[nodiscard]] bool canPerform(CommandId command) const { return m_commands.contains(command); }
    // The handlers of every command, filled by the feature command groups.
    [[nodiscard]] const CommandTable& commands() const { return m_commands; }
    [[nodiscard]] MenuItemValidation validateMenuItem(const MenuItemInfo& item) const override;
    // The commands as the menus built outside the menu bar reach them (the map's, the strips').
    [[nodiscard]] MenuCommandHost& menuCommands() const;
    [[nodiscard]] strip_menu_presenter::Host& stripMenus() const;
    // What the map's pane asks of the application.
    [[nodiscard]] MapPaneController::Host& mapPaneHost() const;
    // How menu items are validated (shell/menus/MenuValidation).
    [[nodiscard]] MenuValidation& menuValidation() const { return *m_menuValidation; }
    // The picture of a drag of thumbnails over the whole main window: a new one for each drag, the last one kept
    // until the next (none without a window).
    DraggingSession* newDraggingSession();
    [[nodiscard]] DraggingSession* draggingSessionController() const;
    [[nodiscard]] DragSessionOverlay* dragSessionOverlay() const;
    // What the View menu's display settings read and write.
    [[nodiscard]] view_menu::Settings viewMenuSettings() const override;
    [[nodiscard]] view_menu::Views viewMenuViews() const;
    // The selected folder's count of compound members (0 for a single folder or none) and whether it is compound:
    // the titles that name the folders count them.
    [[nodiscard]] std::pair<int64_t, bool> selectedFolderCount() const;
    // The folder menu of the outline at a point of its viewport (the selected folder's, another folder's or the
    // empty area's); the last one opened, for tests.
    void showFolderMenu(const QPoint& at);
    // The toolbar's folder button: the selected folder's menu under the pointer.
    void showFolderContextMenu() override;
    // The re-import of media changed on disk or from an older state, and the removal of missing ones.
    [[nodiscard]] MediaReimport& mediaReimport() override;
    // Switches a folder between shifting as a whole (1) and changing media one by one (2): the selected folder, or
    // `represented` when given.
    void changeEditMode(EditMode mode, MySingleFolder* represented = nullptr);
    [[nodiscard]] QMenu* openFolderMenu() const { return m_openFolderMenu; }
    // What the thumbnail service asks of the strips and grids (none before the first strip is made).
    [[nodiscard]] const ThumbsHost* thumbsHost() const;

    // --- Jump markers (AppJumpMarkers.cpp): markers 1 to 5 over the media of the open folders.
    // Every medium of the open folders, folder by folder.
    [[nodiscard]] std::vector<MySinglePic*> openMediaOfFolders() const;
    // The medium carrying marker n; null when none does.
    [[nodiscard]] MySinglePic* markedPhotoWithTag(int64_t n) const;
    // Gives `pic` marker n (taking it from its holder), or clears it when `pic` carries n already.
    void markPhotoWithTag(MySinglePic* pic, int64_t n) override;
    // The views that show markers take the items' markers as they are now ("updatedThumbMarker" names the marked
    // items).
    void updateMarkers();
    // Any thread: a request set (once per burst of requests) runs `run` once on the main thread, unless it was
    // cleared before; clearing it drops a run on its way.
    void runOnceOnMainThread(std::atomic<bool>& pending, bool set, std::function<void()> run);
    // Marker n can be jumped to: a medium carries it, nothing blocks the application and the preview-origin
    // timeline shows that medium.
    [[nodiscard]] bool isMarkedPhotoSelectable(int64_t n) const;
    // Jumps to the medium carrying marker n: the grid of the previews while it is shown, else the preview-origin
    // timeline, which selects it and scrolls to it.
    void showMarkedPhoto(int64_t n) override;
    // A digit key 1 to 5 during a drag: the jump to that marker, when its menu item allows it.
    void numberKeyDownDuringDrag(int64_t n);
    // The end of a jump from the item selected before it: the map shows the marked item's pin when the jump did not
    // move (the item was selected already) and the item has a location.
    void finishJumpFrom(MySinglePic* before, MySinglePic* marked);
    // The side in points of the marker menus' pictures ("jumpMarkerSize": 75, 100, 126).
    [[nodiscard]] int currentJumpMarkerSide() const;
    // Marker n's picture in the menus: its item drawn at the marker size, or an empty grey frame for a free slot.
    [[nodiscard]] QIcon markerMenuImage(int64_t n, double scale) const;
    // The set and jump items of a marker menu take their pictures (done as the menu opens).
    void updateMarkerMenuImages(QMenu& menu) const;

    // --- The folder selection (AppFolderSelection.cpp).
    // The selected folder's members: one folder, every member of a compound folder, or none.
    [[nodiscard]] std::vector<MySingleFolder*> selectedFolders() const override;
    // Selects in the outline those of the folders that fit together (the selected folder's kind when it is among
    // them, else the first one's); false when one had to be left out. None: no folder is selected.
    bool selectFoldersIfPossible(const std::vector<MySingleFolder*>& folders);
    // Numbers the folder's media in their folder: every medium (indexInFolder_full) and those the main timeline, and
    // then a shelf, shows (indexInFolder_filtered).
    void updateIndexValuesForFolder(MediaFolder* folder);
    // 0 without a selected folder or when it has no media, else its edit mode.
    [[nodiscard]] EditMode selectedFolderMode() const;
    // Files and folders dragged in from outside: whether they can be opened now, and opening them.
    [[nodiscard]] DroppedPathRouting& dropRouting() const { return *m_dropRouting; }
    // The outline's selection became the selected folder: one row a folder, several a compound folder.
    void selectionChanged();
    // The folders window's side of the folder selection, by list position of the open folders: a proposal that
    // goes through the outline's rules (true when the selection changed), a choice (-1 clears; `alternate` brings
    // the folder's first medium into view), and whether bringing a first medium into view would show something new.
    bool proposeFolderSelection(const std::set<int>& positions);
    void deselectAllFolders();
    void chooseFolderFromFoldersWindow(int position, bool alternate);
    void focusFirstMediumOfFolder(int position);
    [[nodiscard]] bool isFocusScrollingUseful() const;
    // The toolbar's folder pull-down and its folders window; none before the toolbar exists.
    [[nodiscard]] FolderSelectionControl* folderSelectionControl() const { return m_folderSelectionControl.get(); }
    // The sidebar: its layout, bars and tabs; none before the main window exists.
    [[nodiscard]] MySidebarController* sidebarController() const { return m_sidebarController.get(); }
    // Menus and toolbar items follow a state change.
    void revalidateMenus() override;
    // The toolbar's information button: enabled as its menu validation says, checked while the information is on.
    void refreshInfoToolbarItem();
    // The toolbar's buttons enabled as the application's state and the selection allow.
    void refreshToolbarItems();
    [[nodiscard]] bool hasCommand(const QString& action) const { return canPerform(action); }

    // --- Folders.
    // Imports the folders through the installed importer (the status bar shows the progress).
    void openFolders(const QStringList& folderPaths);
    // State packages opened with the application: only a package inside the state tray's folder is taken, and it
    // is restored only when it came alone and no folder is open (nothing unsaved is replaced); a package elsewhere
    // is explained and the tray's folder shown. `onlyPackages`: nothing else was opened with them.
    void processProjects(const QStringList& packagePaths, bool onlyPackages);
    // The folder chooser of File > Open Folder.
    void showOpenFolderPanel() override;
    // What the status strip says and when (the open folders' summary, a selection's count, a moment's text).
    [[nodiscard]] StatusTexts& statusTexts() const { return *m_statusTexts; }

    // --- Quitting (shell/window/ApplicationQuit).
    // A quit request (the quit commands set the state beforehand; the window's close button does not).
    void requestTermination();
    // The quit items: quit with their choice of keeping or discarding the working state.
    void requestTerminationWithQuitState(int64_t customQuitState) override;
    // Answers a request that was answered "later" (the state save, an alert): true quits.
    void replyToApplicationShouldTerminate(bool quit);
    void applicationWillTerminate();
    [[nodiscard]] bool isTerminating() const;
    // Closing open folders, also before a quit (shell/sidebar/FolderClosing).
    [[nodiscard]] FolderClosing& folderClosing() const { return *m_folderClosing; }

    // --- Settings toggles and helpers.
    void changePrefFixDateDateToNow();
    // The last folder of a folder chooser (path settings).
    void setURLForKey(const QString& path, const QString& key);
    [[nodiscard]] QString urlForKey(const QString& key) const;
    // The application's appearance is dark (from the window colour of the palette).
    [[nodiscard]] static bool isDarkMode();

    // The previews draw in their fast mode while keys are held; turning it off posts "prevFastRedrawTurnedOff"
    // once, so that they redraw at full quality.
    [[nodiscard]] bool prevUsesFastRedraw() const { return m_prevUsesFastRedraw; }
    void setPrevUsesFastRedraw(bool on);

    // The keyboard focus around a drag from another application: remembered when the drag enters a drop target,
    // forgotten when the drop is performed, given back when the drag ends without one.
    void rememberFirstRespWhenStartingExternalDrag();
    void clearFirstRespWhenStartingExternalDrag();
    void restoreFirstRespWhenStartingExternalDrag();

    // The application came to the front or went to the back (shell/window/AppActivation).
    void applicationDidBecomeActive();
    void applicationDidResignActive();
    [[nodiscard]] bool isAppInactive() const;
    [[nodiscard]] bool didHandleActivationAndOrReopen() const;

    // The system's time zone changed (the watcher reports it; tests call it).
    void systemTimeZoneDidChangeNotification();
    // A change of the system's zone waits while imports are silenced; false drops it (the zone is as it was).
    [[nodiscard]] bool isTimezoneRefreshPaused() const;
    void setIsTimezoneRefreshPaused(bool paused);
    // The application became active or inactive.
    void applicationActiveChanged(bool active);

    // An alert of one text with an OK button (window-modal, does not wait): a feature whose subsystem is not
    // installed, a file that could not be deleted. `afterwards` runs when it is closed.
    // `informative`: what went wrong in detail, shown under the message.
    void showAlert(const QString& textKey, std::function<void()> afterwards = {}, const QString& informative = {});
    // A folder menu's item named a folder that is no longer open: the user is told, nothing else happens.
    void showFolderGoneAlert(const QString& path);
    // The titles the folder menu's items for the selection take as it opens: the summary (18) and the items for the
    // selection's group partners (16, 19); none for other tags.
    [[nodiscard]] std::optional<QString> folderMenuItemTitle(int tag) const;
    // The move-to-folder submenu of the File menu and the item menus, filled as it opens: the folders that can take
    // the selection now, each moving it there when chosen. Its parent item is enabled or not here too.
    void fillMoveMenu(QMenu& menu);
    [[nodiscard]] QMessageBox* openAlert() const;
    // The error log window ("showErrorLog:"): made on first use and shown; without a text it shows its view again,
    // with a dismissed error alert's text that text becomes its current error (and goes into the log file). A
    // full-screen preview in front of the full-screen window closes first.
    void showErrorLog() override;
    void showErrorLog(const QString& text);
    [[nodiscard]] LogController* logController() const;
    // The user guide's window ("openHelpUrl:", F1): made on first use and brought to the front.
    void openHelpUrl() override;
    [[nodiscard]] UserGuideWindow* userGuideWindow() const;
    // The state tray's window ("showAppStateTray:"); the tray is made on first use.
    void showAppStateTray() override;
    [[nodiscard]] AppStateTray* stateTray() const { return m_stateTray.get(); }
    // The tray, made when first asked for (a restored working state gives it its loaded state).
    AppStateTray& appStateTray();

    // The folder becomes the selected folder and its outline row comes into view with room around it (also when it
    // was selected already, with `scrollWhenSelected`).
    void selectFolder(MediaFolder* folder, bool scrollWhenSelected) override;
    // From the grid the previews follow: its selection target becomes the main item alone (else the main item
    // stays), and that item's folder the selected folder. While a previews bar's arrow steps the grid, the grid
    // leaves its scrolling to that step.
    void selectFolderWithAndCurrentVqsSelection() override;
    // The current arrow step comes from the previews bar (its arrows or its wheel), not from the keyboard.
    [[nodiscard]] bool isVirtualArrow() const { return m_isVirtualArrow; }
    void setIsVirtualArrow(bool on) { m_isVirtualArrow = on; }
    // The other pane becomes the active one: the other strip while the timelines show, the other grid while the
    // grid shows its two timelines side by side. A focus held elsewhere (`keepFocus`: the command came from a menu)
    // goes back there, the previews then following the new pane.
    void swapMultiView(bool keepFocus) override;
    // The grid's split turns ("isSplitRotated"): its halves, a grid and its guest (the list or the map) or two grids,
    // go from side by side to one above the other, or back.
    void rotateSplit() override;
    // The split's halves laid out as the setting says, and the toolbar's mode button drawn to match.
    void applySplitOrientation();
    // Beside the list or the map one grid shows, the one of the timeline that leads; otherwise both.
    void showOneGridBesideGuest();
    // The status bar's size slider: the grid's while it shows, else the list's while it shows in the window, else
    // the timelines'. The list first takes the size it keeps for the window's situation (split, full screen).
    void placeSizeSlider();
    // "isSplitRotated": the split's halves lie one above the other.
    [[nodiscard]] bool doesSplitHorizontal() const;

Q_SIGNALS:
    void isAppBlockedChanged(bool blocked);
    // The thumb date view opened or closed.
    void thumbDateViewShownChanged(bool shown);
    void currentTimelineHeightTargetChanged(double height);
    // Every stage of launching has run (and a restore has been started).
    void launchCompleted();

public:
    // New folder colours ("prefsChanged", observed by the source options' commands): the collection, the timelines,
    // the grids, the markers and the outline.
    void prefsChanged() override;

    // The Edit menu's quick-selection and rating-filter submenus, filled as they open (shell/AppQuickSelections.cpp).
    void fillQuickSelectionMenu(QMenu& menu);
    void fillRatingFilterMenu(QMenu& menu);
    [[nodiscard]] QuickSelectCommands& quickSelectCommands() override;
    // The sidebar's quick selections; none before the sidebar exists.
    [[nodiscard]] QuickSelections* sidebarQuickSelections() const override;
    [[nodiscard]] FilterWindowHost& filterWindowHost() override { return *this; }
    [[nodiscard]] QString userDateFormatPattern() const override;
    // The media within the radius of a location entry (tags 10 to 14) around the main item: the selected folder
    // switches to editing one by one, the map opens and its radius selection starts with that radius.
    void quickSelectByLocationRadius(qint64 tag) override;
    // The values the imports left out, loaded for the selected folder under the progress sheet.
    void loadMissingImageValues() override;
    // The end of a loading of missing values: the source rebuilt while a filter is on.
    void loadMissingImageValuesAtMainCompleted();
    // A filter change rebuilt the shown source: the selection's views and the status prefix follow.
    void updateSinglePicSelectionUI();
    // Distances in metres and kilometres: the setting "useMeasurementOverride" (1 metric, another non-zero value
    // imperial), else the locale's own system.
    [[nodiscard]] bool usesMetricSystem() const;

private:
    // The feature command groups assembled into the table (shell/commands/).
    void registerCommands();
    // An observer the command groups set up, kept for the controller's life.
    void keepObserver(platform::ObserverToken token) override;
    void restoreNavigationAtQuit();
    void toggleHighlightingWithKey(const QString& key) override;
    void invertSetting(const QString& key) override;
    void showPrefPanel() override;
    [[nodiscard]] sidebar::FolderItemContext folderItemContext() const;
    [[nodiscard]] sidebar::MoveMenuContent moveMenuContent() const;
    // A folder's icon for the current appearance, from the collection's icon cache.
    [[nodiscard]] QIcon folderIcon(const MySingleFolder& folder, sidebar::FolderIconType type) const;
    // The icon of a move target (the open folder at that position) that stands out on the menu's background.
    [[nodiscard]] QIcon moveTargetIcon(int position) const;
    // Moves the selection into the open folder with this path, when it is still open.
    void moveSelectionToFolderWithPath(const QString& path);
    // The outline's rows: icons, the two-line delegate, ages refreshed after midnight.
    void setUpFolderRowLooks(QTreeView& view);
    void popUpFolderMenu(const sidebar::MenuModel& menuData, bool unselected, const QPoint& globalPos);
    // The menu that stands in for the selected folder's folder and edit-mode menus while it is disconnected (the
    // count of its disconnected members in its status line); none while it is connected.
    [[nodiscard]] std::optional<sidebar::MenuModel> disconnectedFolderMenuForSelectedFolder() const;
    [[nodiscard]] std::vector<MySinglePic*> selectedMediaOfPreviewOrigin() const override;
    // The still export at movie positions (shell/AppMovieStills.cpp): its controller, made on first use (the commands
    // are shell/commands/MovieStillCommands).
    [[nodiscard]] sidebar::FolderItemContext::ModeFolder modeFolderFacts(const MySingleFolder& folder) const;
    // The edit-mode menu of a folder (the selected one, or another one, whose mode alone changes).
    void showEditModeMenu(MySingleFolder& folder, const QPoint& globalPos) override;
    bool handleOutlineIconPress(QObject* watched, QEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closes the selected folder, or every folder (tag 22, or when the selection holds them all), after the questions.
    void removeCurrentFolder(qint64 tag) override;
    // Closes every folder (the tray closing the workspace): a playing full-screen preview stops first.
    void removeAllFolders() override;
    // The state-error sheet, where the missing folders are reconnected.
    void reconnectSelectedFolder() override;
    [[nodiscard]] int64_t openFolderCount() const;

    friend class FolderSelectionControl;   // the folder pull-down reads the outline's selection helpers
    friend class MyPicInfoController;   // the popover redraws the strips' top line as it shows and closes
    void setUpOpenFolders();
    // The tracks list's model and the import of dropped GPX files (shell/AppTracks.cpp).
    void setUpTracks();
    void setUpTracksList();
    // The tracks' side of undo and redo (shell/AppTracks.cpp): a change of tracks alone shows the map.
    void setUpTracksUndo();
    void openMapForTracksUndoRedo();
    // Views that show locations redraw; the folders count their moved locations anew.
    void addedNewLocations();
    // The filter controller over the user defaults, and the search bar's connections (after the sidebar exists).
    void setUpFilterSourceController();
    void setUpSearchBar();
    void searchNextImage(SearchSender sender, bool forward);
    void searchNextFolder(SearchSender sender, bool forward);
    void searchNextPlace(SearchSender sender, bool forward);
    void clearImagesSearchUnverified();
    // The marks of the media search are redrawn where they show.
    void redrawImageSearchMarks(SelectionListPlace* list);
    void clearFoldersSearchUnverified();
    // The sidebar's folder outline: the open folders by kind; a selected row is the selected folder.
    void setUpSidebarPlace(MainWindow& window);
    void refreshFolderOutline();
    // The single folder the menus and the edit mode act on: the selected folder or a compound's first member.
    [[nodiscard]] MySingleFolder* selectedSingleFolder() const;
    [[nodiscard]] bool isSelectedMember(const MySingleFolder* folder) const;
    // A proposed folder selection lost folders unlike the others (refused) or kept them all.
    void folderSelectionRefused(bool refused);
    // A double click on the selected folders brings their first medium into focus; a triple click selects all their
    // media in single-item mode.
    void folderRowDoubleClicked();
    // Every folder of the selection's kind (the clicked one's when none is selected) joins the selection.
    void selectAllFolders(MySingleFolder* clicked);
    void folderRowTripleClicked();
    void applyFolderSelection(std::unique_ptr<MyCompoundFolder> compound, MySingleFolder* single);
    // The views in the timelines' place follow the shown timelines.
    void attachTimelineViews() override;

public:
    // The active search texts are set again from the search state (and handed to the views that mark them).
    void refreshActiveSearchStrings();
    // The strips now shown, main timeline first.
    [[nodiscard]] std::vector<MyTimelineView*> timelineStrips() const override;
    [[nodiscard]] MyTimelineView* mainTimelineStrip() const;
    // The preferences' offer to empty the caches after the thumbnail size changed (kept by a saved state).
    [[nodiscard]] bool isEmptyCachesOptionVisible() const;
    void setEmptyCachesOptionVisible(bool visible);
    // The folder outline's rows drawn again (their second line follows "folderDisplayType"), or rebuilt from the
    // open folders keeping the selection and the scroll offset.
    void reloadAllFoldersInfos();
    void rebuildAllFolders();
    // --- Filters (shell/AppFilters.cpp): the filter controller, the names of the current filters and the filter
    // menu.
    [[nodiscard]] FilterSourceController* filterSourceController() const override {
        return m_filterSourceController.get();
    }
    // The extended filter is on, or the separate rating filter applies.
    [[nodiscard]] bool isAnyFilterEnabled() const;
    // The extended filter is on, or quick selections restrict the source.
    [[nodiscard]] bool isFilterEnabledOrHasActiveFilterSelection() const;
    // The display name of the current filters (type 0 one line, else a line break between the parts); empty when
    // nothing filters.
    [[nodiscard]] QString currentFiltersNameOfType(int type) const;
    // The status bar's filter text follows the current filters.
    void refreshCurrentlyFilteredString();
    // What the filters in force hide, named: the filters' names and the number of media hidden; empty without filter.
    [[nodiscard]] QString hiddenItemsText(const QString& filterNames, int64_t hidden) const;
    // Posts "filterModeDidChange" with the text when it differs from the last one posted.
    void filterStringChanged(const QString& text);
    // The filter menu as a pop-up (owned by `parent`), without shortcuts.
    [[nodiscard]] QMenu* filterMenuAsContextMenu(QWidget* parent);
    void setUpFilterButton(StatusStrip& strip);
    void refreshFilterButton();
    // The Edit menu's "Filter" submenu, filled as it opens.
    void fillFilterMenu(QMenu& menu);

    // --- Search (shell/AppSearch.cpp): the sidebar's search bar over folders, media and places.
    void openSearch() override;
    // False when the search bar was not open.
    bool closeSearch() override;
    [[nodiscard]] bool isSearchOpen() const override;
    [[nodiscard]] const QString& currentSearchString() const { return m_currentSearchString; }
    void setCurrentSearchString(const QString& text);
    void searchNext(SearchSender sender) override;
    void searchPrevious(SearchSender sender) override;
    void searchStep(SearchSender sender, bool forward);
    [[nodiscard]] int64_t searchCategory() const;
    // Option-Command (Ctrl+Alt) with the up or down arrow.
    void changeSearchCategory(bool up);
    void changedSearchCategoryFrom(int64_t old);
    // The search text while the search bar is open on media (folders), else empty; media and folder views mark it.
    [[nodiscard]] QString activeSearchStringImages() const override;
    // The search text of the folders' search category (empty while no search runs there); the folder control
    // marks it in its title.
    [[nodiscard]] const QString& activeSearchStringFolders() const { return m_activeSearchStringFolders; }
    void setActiveSearchStringFolders(const QString& search);
    void updateFolderSearchStringHighlighting();
    // Shows a second timeline (0 mirror, 1 shelf) with its strip, or hides the shown one.
    void addOrRemoveSecondTimeline(SecondTimeline kind) override;

private:
    void removeSecondTimeline() override;
    // The grid's place: one grid per shown timeline, split with two ("isSplitRotated": one above the other).
    void setUpGridPlace(MainWindow& window);
    void setUpMapPlace();

public:
    // The previews bar moves to the place the shown views give it (the grid's, the map's, or under the timelines).
    void refreshPreviewsBarPlace() override;

private:
public:
    // The main grid's controller (none before the window exists).
    [[nodiscard]] VQSController* vqsController() const override;
    // A grid of the timeline (type 1 the main window's, 2 the one inside the full-screen preview) drawing in the
    // layer slot, made with what the grids read of the application. With `closeGrid`, Escape closes it through that.
    [[nodiscard]] std::unique_ptr<VQSController> newGridController(MyTimeline& timeline, int64_t type, int64_t slot,
                                                                   QWidget* parent,
                                                                   std::function<void()> closeGrid = {});
    // The full-screen preview (shell/fullscreen/AppFullScreenPreview.cpp), made on first use once the window exists.
    [[nodiscard]] AppFullScreenPreview* fullScreenPreview() override;
    // The state of the information popover and the thumb date view, as the menus and views ask it.
    [[nodiscard]] info_popover::States popoverStates() const override;
    // How many items a live modification's temporary source needs (twice the full source while the list shows,
    // else the previews bar's slot count).
    [[nodiscard]] int64_t visiblePreviewsCount() const;
    // The first selectable item of the selection list while it shows in the main window; none otherwise.
    [[nodiscard]] MySinglePic* listFirstSelectablePic() const;
    // An opening of the full-screen preview must wait for the information popover: the popover is closed for the
    // preview (it comes back when the preview closes) and `opening` runs again once it has closed, at the latest
    // after 0.75 s, once. False when nothing needs closing (the opening goes on).
    bool isBivClosingNecFor(std::function<void()> opening);
    // The information popover closes for a while, remembering the main item's index; redisplayPicInfos opens it
    // again (after the full-screen preview closed).
    void tempHidePicInfos();
    void redisplayPicInfos() override;
    // The Info toggle while the grid's selection mode is in front: with the previews bar at the grid's side the
    // information view moves into the bar below its centre tile and back out to its popover; otherwise the popover
    // opens or closes.
    void showPicInfosInVqsSelection() override;
    // After the full-screen preview closed towards `goingTo` (1: the grid): the popover hidden for it comes back
    // while the grid's side bar shows, unless the view is a guest; the hidden state ends either way. The grid
    // itself changes nothing.
    void redisplayPicInfosIfGuestFor(int64_t goingTo) override;
    // The guest view leaves the bar when the bar no longer stands at the grid's side in front.
    void endPicInfosGuestIfNec();
    [[nodiscard]] int64_t tempHiddenPicInfosAtIndex() const { return m_tempHiddenPicInfosAtIndex; }
    // Set while an opening must leave the windows' order as it is (the information coming back on its own).
    [[nodiscard]] bool isEnsureMainBlocked() const { return m_isEnsureMainBlocked; }
    static constexpr int kFspWithBivOpenMilliseconds = 750;
    // Whether an opening waits for the information popover to close (at the latest its wait limit, 0.75 s).
    [[nodiscard]] bool isOpeningWaitingForPicInfosClose() const { return !m_fspWithBivOpenTimer.isNull(); }
    void setPicInfosCloseWaitLimit(std::chrono::milliseconds limit) { m_fspWithBivOpenLimit = limit; }
    // A first main item for an empty selection (a filter double-clicked in the sidebar): the list's first selectable
    // item, the first visible item of the shown folder, or the first filtered one.
    void selectFirstActiveThumb();
    // The information popover holds still while the shown source is rebuilt.
    void pausePicInfosRefresh();
    void resumePicInfosRefresh();
    // The timeline strips drop their thumbnail layers and stop drawing while the full-screen preview covers them, and
    // come back when it has gone.
    void updateTimelineVisibility();
    // In full screen the floating windows (the state tray, the preferences) close before the preview opens over
    // the main window.
    void closeFloatingWindowsForFullScreenPreview();
    [[nodiscard]] AppFullScreenPreview* existingFullScreenPreview() const override { return m_fullScreenPreview.get(); }
    // The selection list's place, a child of the controller; none before the window is made.
    [[nodiscard]] SelectionListPlace* selectionListPlace() const override;
    [[nodiscard]] MapPlaceController* mapPlace() const override { return m_mapPlace.get(); }
    // The previews bar (shell/previews/AppPreviewsBar.cpp), made with the window.
    [[nodiscard]] AppPreviewsBar* previewsBar() const { return m_previewsBar.get(); }
    // The movie positions menus (shell/previews/MoviePositionMenus.cpp), made on first use.
    [[nodiscard]] MoviePositionMenus& moviePositionMenus() override;
    // The late loading of values imports left out (shell/AppLateLoading.cpp), made on first use.
    [[nodiscard]] AppLateLoading& lateLoading();
    // The end of a restore (shell/AppMediaReimport.cpp): folders that an older version saved get their full data
    // loaded again behind the progress sheet, and the user hears what that changed and may re-import what a new
    // import reads better; the restored items' warnings are collected afresh; `then` runs once all is over. Every
    // restore ends here: at launch, from the tray and from a package opened.
    void finishRestoredState(std::function<void()> then);
    // The end of the restore of the quit-time state at launch: folders the state could not find are reconnected or
    // discarded on the state-error sheet first, then the restore ends as above.
    void finishLaunchRestore(std::function<void()> then);
    // The restored items' warnings collected afresh: not a change of the user's, so the map keeps its camera.
    void revalidateRestoredAlerts();
    // The item the main menu's movie commands act on: the full-screen preview's while it is in front, else the
    // preview-origin timeline's main item.
    [[nodiscard]] MySinglePic* currentSelectionOrFspTarget() const override;
    // The still export at movie positions, made on first use.
    MovieStillExportController& movieStillExportController() override;

private:
    void setUpPreviewsBar(MainWindow& window);
    // The Edit menu's date and location commands (shell/AppDateCommands.cpp); their engines are made on first use.
    DateClipboard& dateClipboard() override;
    DateAligner& dateAligner() override;
    // A mode of the main navigation chosen while the full-screen preview is in front: the preview closes into it.
    void fullScreenGoTo(int64_t tag);

    // Made first and gone last: every view that names days reads it.
    std::unique_ptr<DayClock> m_dayClock;   // "today" of the relative dates and the day's change
    std::unique_ptr<FileBrowser> m_fileBrowser;   // shows the open folders' files; the collection keeps it
    // Asked by items until the controller has gone, so made first and ended last.
    std::unique_ptr<XtController> m_xtController;
    mutable std::once_flag m_thumbsMade;
    mutable std::unique_ptr<ThumbsController> m_thumbsController;
    std::unique_ptr<platform::UndoManager> m_undoManager;
    // Asked until the very end (by what ends with the controller), so made first and ended last.
    struct AppShownViewsHost;   // the window, the full-screen preview, the map and the list the modes are read from
    std::unique_ptr<AppShownViewsHost> m_shownViewsHost;
    std::unique_ptr<ShownViews> m_shownViews;
    struct AppToolbarHost;   // the menus, the window and the states the toolbar's buttons follow
    std::unique_ptr<AppToolbarHost> m_toolbarHost;
    std::unique_ptr<ToolbarRefreshing> m_toolbarRefreshing;
    struct AppImportFollowingHost;   // the views, the thumbnails and the tracks that follow the folders' import
    std::unique_ptr<AppImportFollowingHost> m_importFollowingHost;
    std::unique_ptr<ImportFollowing> m_importFollowing;
    struct AppSettingsHost;   // the settings and the menus that show the switches
    std::unique_ptr<AppSettingsHost> m_settingsHost;
    std::unique_ptr<SettingsFollowing> m_settings;
    // The features' hosts, small adapters over this controller (shell/AppHostAdapters.h), made first and ended last.
    struct AppMenuCommandsHost;
    std::unique_ptr<AppMenuCommandsHost> m_menuCommandsHost;
    struct AppStripMenuHost;
    std::unique_ptr<AppStripMenuHost> m_stripMenuHost;
    struct AppEventFilterHost;
    std::unique_ptr<AppEventFilterHost> m_eventFilterHost;
    struct AppTracksListHost;
    std::unique_ptr<AppTracksListHost> m_tracksListHost;
    struct AppMainWindowHost;
    std::unique_ptr<AppMainWindowHost> m_mainWindowHost;
    struct AppSavingHost;
    std::unique_ptr<AppSavingHost> m_savingHost;
    struct AppFolderSelectionHost;
    std::unique_ptr<AppFolderSelectionHost> m_folderSelectionHost;
    struct AppMainMenusHost;
    std::unique_ptr<AppMainMenusHost> m_mainMenusHost;
    struct AppSelectionListHost;
    std::unique_ptr<AppSelectionListHost> m_selectionListHost;
    struct AppMapPaneHost;
    std::unique_ptr<AppMapPaneHost> m_mapPaneHost;
    struct AppSidebarHost;
    std::unique_ptr<AppSidebarHost> m_sidebarHost;
    struct AppPicInfoHost;
    std::unique_ptr<AppPicInfoHost> m_picInfoHost;
    struct AppStateViewsHost;
    std::unique_ptr<AppStateViewsHost> m_stateViewsHost;
    struct AppMapPlaceHost;
    std::unique_ptr<AppMapPlaceHost> m_mapPlaceHost;
    struct AppPreviewsBarHost;
    std::unique_ptr<AppPreviewsBarHost> m_previewsBarHost;
    struct AppFullScreenPreviewHost;
    std::unique_ptr<AppFullScreenPreviewHost> m_fullScreenPreviewHost;
    struct AppStatusHost;   // puts the status texts on the window's strip
    std::unique_ptr<AppStatusHost> m_statusHost;
    std::unique_ptr<StatusTexts> m_statusTexts;
    struct AppThumbDateHost;   // what the thumb date view's placement finds in the window
    std::shared_ptr<AppThumbDateHost> m_thumbDateHost;
    std::unique_ptr<ThumbDateViewPlacing> m_thumbDatePlacing;
    struct AppThumbDateViewHost;   // the timelines, engines and views the thumb date view works with
    std::shared_ptr<AppThumbDateViewHost> m_thumbDateViewHost;
    struct AppFullScreenHost;   // the main window and the views that follow its full screen
    std::shared_ptr<AppFullScreenHost> m_fullScreenHost;
    std::unique_ptr<MainWindowFullScreen> m_fullScreen;
    struct AppTracksUndoHost;   // the tracks list and the map for the tracks' side of undo
    std::shared_ptr<AppTracksUndoHost> m_tracksUndoHost;
    std::unique_ptr<TracksUndoRestoring> m_tracksUndo;
    struct AppDropHost;   // the open folders and the tracks list, where dropped paths go
    std::unique_ptr<AppDropHost> m_dropHost;
    std::unique_ptr<DroppedPathRouting> m_dropRouting;
    struct AppFolderClosingHost;   // the collection, the save and the views that follow the folders' closing
    std::unique_ptr<AppFolderClosingHost> m_folderClosingHost;
    std::unique_ptr<FolderClosing> m_folderClosing;
    struct AppQuitHost;   // the window, the state store, the tray and the folders' questions for the quit
    std::unique_ptr<AppQuitHost> m_quitHost;
    std::unique_ptr<ApplicationQuit> m_quit;
    struct AppMenuValidationHost;   // the window, the views and the facts the menu items are validated by
    std::unique_ptr<AppMenuValidationHost> m_menuValidationHost;
    std::unique_ptr<MenuValidation> m_menuValidation;
    struct AppImportUiHost;   // the window, its sheets and the error log for the import's screen
    std::unique_ptr<AppImportUiHost> m_importUiHost;
    std::unique_ptr<ShellImportUi> m_importUi;
    // The per-item warnings: made first and ending last, since every folder leaves it before its items go.
    struct AppStaticAlertsHub;   // the timelines, the info popover and the folder watching the warnings reach
    std::unique_ptr<AppStaticAlertsHub> m_staticAlertsHub;
    std::unique_ptr<StaticAlerts> m_staticAlerts;
    struct AppFolderUnlockEvents;   // the folder records' lost and found folders, handed on to the folder watching
    std::unique_ptr<AppFolderUnlockEvents> m_folderUnlockEvents;
    struct AppImportHub;   // the import's bookkeeping with the views, timelines and window an import's end reaches
    std::unique_ptr<ImportBookkeeping> m_importBookkeeping;
    std::unique_ptr<TimelinesHub> m_timelinesHub;
    std::unique_ptr<MyTimelinesController> m_timelinesController;
    struct AppDateViews;   // the views, the sidebar and the alerts the date engines refresh
    std::unique_ptr<AppDateViews> m_dateViews;
    std::unique_ptr<AppDateEngines> m_dateEngines;   // ends after the collection, before the timelines
    std::unique_ptr<DatePasteboard> m_datePasteboard;
    std::unique_ptr<DateEntryPeers> m_dateEntryHooks;
    std::unique_ptr<DateClipboard> m_dateClipboard;   // these three end before the date engines they use
    std::unique_ptr<DateAligner> m_dateAligner;
    // The collection's peers (shell/AppCollectionPeers.h); they outlive it.
    struct AppCollectionHub;
    struct AppCollectionTimelines;
    struct AppCollectionSidebar;
    struct AppCollectionWatching;
    std::unique_ptr<AppCollectionHub> m_collectionHub;
    std::unique_ptr<AppCollectionTimelines> m_collectionTimelines;
    std::unique_ptr<AppCollectionSidebar> m_collectionSidebar;
    std::unique_ptr<AppCollectionWatching> m_collectionWatching;
    std::unique_ptr<FolderGrids> m_gridFolders;   // the collection's way to the grids; outlives it
    struct AppTimeZoneSheetHost;   // what the time-zone sheets the collection makes need of the application
    std::unique_ptr<AppTimeZoneSheetHost> m_timeZoneSheetHost;   // outlives the collection and its sheets
    std::unique_ptr<MyDroppedFolders> m_dataSource;
    struct AppFolderWatchHost;   // what the folder watching asks of the application
    std::unique_ptr<AppFolderWatchHost> m_folderWatchHost;
    std::unique_ptr<FolderWatchController> m_folderWatch;   // ends before the collection and its host
    std::unique_ptr<CollectionFoldersInfo> m_dataSourceInfo;
    struct AppOutlineHost;   // what the folder outline asks of the application
    std::unique_ptr<AppOutlineHost> m_outlineHost;
    std::unique_ptr<FolderOutlineSidebar> m_outlineSidebar;   // the collection's way to the outline; ends before it
    std::unique_ptr<LOTController> m_lotController;   // ends before the collection whose folders it links
    std::unique_ptr<TracksListController> m_tracksList;   // ends before the model it shows
    std::unique_ptr<ThumbDragTrackPlacement> m_thumbDragTracks;   // ends before the model it places by
    struct AppZoneFollowingHost;   // the folders, the views and the sheets that follow the system's zone
    std::unique_ptr<AppZoneFollowingHost> m_zoneFollowingHost;
    std::unique_ptr<SystemZoneFollowing> m_zoneFollowing;
    struct AppActivationHost;   // the window, the full-screen preview and the folder watching for the activation
    std::unique_ptr<AppActivationHost> m_activationHost;
    std::unique_ptr<AppActivation> m_activation;
    struct AppLaunchStateHost;   // the state store, the tray and the folders for the state at launch
    std::unique_ptr<AppLaunchStateHost> m_launchStateHost;
    std::unique_ptr<LaunchStateRestore> m_launchState;
    struct AppShownSourceHost;   // the folders, the filters and the views the shown source is built from
    std::unique_ptr<AppShownSourceHost> m_shownSourceHost;
    std::unique_ptr<ShownSourceRebuilding> m_shownSource;
    std::unique_ptr<MainWindowController> m_mainWindowController;
    std::unique_ptr<MainMenus> m_menus;
    std::unique_ptr<SheetManager> m_sheetManager;
    struct AppStateProgressHost;   // the window, the state store and the alerts for a state's progress
    std::unique_ptr<AppStateProgressHost> m_stateProgressHost;
    std::unique_ptr<StateProgress> m_stateProgress;
    std::unique_ptr<MyHelpController> m_helpController;
    std::unique_ptr<MyPicInfoController> m_picInfoController;   // made on first use
    std::unique_ptr<AppPrefHub> m_prefHub;
    std::unique_ptr<MediaReimport::Hub> m_reimportHub;
    std::unique_ptr<MediaReimport> m_mediaReimport;   // made on first use
    struct AppAuxiliaryWindowsHost;   // the window, its sheets and the preferences' hub for the other windows
    std::unique_ptr<AppAuxiliaryWindowsHost> m_auxWindowsHost;
    std::unique_ptr<AuxiliaryWindows> m_auxWindows;
    std::unique_ptr<SavingController> m_savingController;   // ends before the sheet manager
    std::unique_ptr<MovieStillExportController::Host> m_movieStillHost;
    std::unique_ptr<MovieStillExportController>
        m_movieStillExport;   // made on first use; ends before the saving screen it shows
    struct AppStateTrayHost;   // the open folders, the state store and the quit for the state tray
    std::unique_ptr<AppStateTrayHost> m_stateTrayHost;
    std::unique_ptr<AppStateTray> m_stateTray;   // made on first use, kept until the end
    struct AppFolderOpeningHost;   // the window, the alert and the views that follow an import's end
    std::unique_ptr<AppFolderOpeningHost> m_folderOpeningHost;
    std::unique_ptr<FolderOpening> m_folderOpening;
    struct AppDragFocusHost;   // the main window whose focus a drag from outside keeps
    std::unique_ptr<AppDragFocusHost> m_dragFocusHost;
    std::unique_ptr<ExternalDragFocus> m_dragFocus;
    struct AppSheetFollowingHost;   // the search and the floating windows around the main window's sheets
    std::unique_ptr<AppSheetFollowingHost> m_sheetFollowingHost;
    std::unique_ptr<SheetFollowing> m_sheetFollowing;
    std::unique_ptr<DragSessions> m_dragSessions;
    std::unique_ptr<WorkingStateStore> m_stateStore;
    CollectionStateStore* m_collectionStateStore = nullptr;
    std::unique_ptr<StateViews>
        m_stateViews;   // the interface's side of a saved state   // the installed store when it is the collection's
    OpenFoldersInfo* m_openFolders = nullptr;
    CommandTable m_commands;
    std::vector<platform::ObserverToken> m_tokens;

    QString m_activeSearchStringFolders;
    QString m_currentSearchString;
    int64_t m_searchOrigin = 0;   // where the focus was when the search opened: 0 elsewhere, 2 the map, 4 the list
    QObject* m_searchEventMonitor = nullptr;   // the search bar's key filter on the application while it is open
    std::unique_ptr<FilterSourceController> m_filterSourceController;
    struct AppFolderShiftBarHost;   // the commands, the engines and the views the folder bar works with
    std::unique_ptr<AppFolderShiftBarHost> m_folderShiftBarHost;
    std::unique_ptr<FolderShiftBarController> m_folderShiftBar;
    std::optional<QString> m_currentlyFilteredStringCompare;   // the text "filterModeDidChange" last carried
    std::unique_ptr<QuickSelectCommands> m_quickSelectCommands;
    std::unique_ptr<FolderSelectionControl> m_folderSelectionControl;
    std::unique_ptr<MySidebarController> m_sidebarController;
    struct AppOutlinePlaceHost;   // the open folders, the selection and the views the outline selects for
    std::unique_ptr<AppOutlinePlaceHost> m_outlinePlaceHost;
    std::unique_ptr<FolderOutlinePlace> m_outlinePlace;
    QTimer* m_refusalStatus = nullptr;   // shows the refusal once the event that caused it is handled
    std::unique_ptr<ThumbDateView> m_thumbDateView;   // made on first use   // the bar under the folder outline
    QPointer<QMenu> m_openFolderMenu;
    MediaFolder* m_selectedFolder = nullptr;   // a single folder or m_compoundFolder
    std::unique_ptr<MyCompoundFolder> m_compoundFolder;
    std::unique_ptr<MyCompoundFolder> m_retiredCompoundFolder;   // the one before, until the next change
    struct AppStripsHost;   // the timelines, the import and the views the strips work with
    std::unique_ptr<AppStripsHost> m_stripsHost;
    std::unique_ptr<TimelineStripsPlace> m_stripsPlace;
    struct AppThumbsViews;   // the views, modes and status bar the thumbnail service reads and tells
    std::unique_ptr<AppThumbsViews> m_thumbsViews;
    std::unique_ptr<TimelineThumbsHost> m_thumbsHost;
    std::unique_ptr<AppPreviewsBar> m_previewsBar;
    struct AppMoviePositionsHost;   // the previews bar, the full-screen preview and the still export for the menus
    std::shared_ptr<AppMoviePositionsHost> m_moviePositionsHost;
    std::unique_ptr<MoviePositionMenus> m_moviePositionMenus;   // made on first use
    std::unique_ptr<AppLateLoading> m_lateLoading;   // made on first use
    // The grids' controllers: the main timeline's and, with two timelines, the second's (its split dependent).
    AppEventFilter* m_eventFilter = nullptr;   // a child: goes with the controller
    struct AppGridsHost;   // the timelines, the window and the views beside the grids
    std::unique_ptr<AppGridsHost> m_gridsHost;
    std::unique_ptr<GridPlace> m_grids;
    std::unique_ptr<MapPlaceController> m_mapPlace;   // its view is the window's; ends before it
    bool m_prevUsesFastRedraw = false;
    bool m_isVirtualArrow = false;
    bool m_isLaunched = false;
    bool m_isStandardBlocked = false;
    bool m_isRestoreInProgress = false;
    SplitLayout::AnimKind m_activeSidebarAnimType = SplitLayout::AnimKind::None;
    ControlDimming m_controlDimming;
    bool m_isAppStateTrayHidden = false;   // the tray was hidden because another window became key
    bool m_wasAppStateTrayKeyWhenHiding = false;
    QPointer<QWidget> m_lastKeyWindow;   // the key window at the tray's last look
    std::atomic<double> m_mainWindowBackingScale{1.0};   // the main window's pixel ratio last seen
    std::atomic<bool> m_markersNeedUpdate{false};
    std::atomic<bool> m_hadLocationChange{false};
    double m_currentTimelineHeightTarget = 0;
    int64_t m_tempHiddenPicInfosAtIndex = -1;
    bool m_isEnsureMainBlocked = false;
    // A full-screen opening waiting for the information popover to close.
    QPointer<QTimer> m_fspWithBivOpenTimer;
    std::chrono::milliseconds m_fspWithBivOpenLimit{kFspWithBivOpenMilliseconds};

    // Goes first: it covers the window and follows the timelines.
    std::unique_ptr<AppFullScreenPreview> m_fullScreenPreview;
};
