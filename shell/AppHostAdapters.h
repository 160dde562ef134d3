#pragma once

// The small adapters through which the features reach the application: each implements one feature's host over
// the controller. Only the controller's own files include this one (it owns the adapters and makes them first).

#include "media/SplitType.h"
#include "shell/AppController.h"
#include "shell/AppLateLoading.h"
#include "shell/sidebar/FolderOutlinePlace.h"
#include "shell/grid/GridPlace.h"
#include "shell/datetime/AppDateEngines.h"
#include "shell/datetime/SystemZoneFollowing.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/fullscreen/FspKeyActions.h"
#include "shell/info/MyPicInfoController.h"
#include "saving/StaticAlerts.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/map/MapPaneController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/menus/MainMenus.h"
#include "shell/menus/JumpMarkers.h"
#include "shell/menus/MenuValidation.h"
#include "shell/menus/MenuCommandHost.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/saving/SavingController.h"
#include "shell/sidebar/FolderSelectionControl.h"
#include "filters/FilterSourceController.h"
#include "filters/QuickSelections.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/menus/MenuItemValidation.h"
#include "shell/state/ShellStateViews.h"
#include "shell/timeline/StripMenuPresenter.h"
#include "shell/timeline/TimelineStripsPlace.h"
#include "shell/tracks/TracksListController.h"
#include "shell/window/events/AppEventFilter.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"
#include "shell/window/AppActivation.h"
#include "shell/window/quit/ApplicationQuit.h"
#include "shell/window/MainWindowFullScreen.h"

#include "datetime/FolderDateShift.h"
#include "datetime/SingleDateChanges.h"
#include "datetime/UndoRestoration.h"
#include "folders/FolderGrids.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/watch/FolderWatchController.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "previews/PreviewsBarController.h"
#include "shell/help/MyHelpController.h"
#include "shell/datetime/FolderShiftBarController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/sheets/ShellImportUi.h"
#include "shell/sheets/TimeZoneSheet.h"
#include "shell/sidebar/DroppedPathRouting.h"
#include "shell/sidebar/FolderClosing.h"
#include "shell/sidebar/ImportFollowing.h"
#include "shell/sidebar/FolderOutlineSidebar.h"
#include "shell/sidebar/OpenFoldersInfo.h"
#include "shell/state/CollectionStateStore.h"
#include "shell/state/LaunchStateRestore.h"
#include "shell/timeline/ShownSourceRebuilding.h"
#include "filters/FilterSourceController.h"
#include "shell/state/AppStateTray.h"
#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"
#include "shell/window/status/StatusTexts.h"
#include "sidebar/SidebarDrop.h"
#include "timeline/controller/TimelinesHub.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "datetime/DateViews.h"
#include "timeline/controller/MyTimelinesController.h"
#include "tracks/LOTController.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeView>
#include <QtCore/QItemSelectionModel>

#include <functional>

struct AppController::AppMenuCommandsHost final : MenuCommandHost {
    explicit AppMenuCommandsHost(AppController& app) : m_app(app) {}
    bool canPerform(const QString& action) const override { return m_app.canPerform(action); }
    bool canPerform(CommandId command) const override { return m_app.canPerform(command); }
    MenuItemValidation validateMenuItem(const MenuItemInfo& item) const override {
        return m_app.validateMenuItem(item);
    }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }

private:
    AppController& m_app;
};

struct AppController::AppStripMenuHost final : strip_menu_presenter::Host {
    explicit AppStripMenuHost(AppController& app) : m_app(app) {}
    bool canPerform(const QString& action) const override { return m_app.canPerform(action); }
    bool canPerform(CommandId command) const override { return m_app.canPerform(command); }
    MenuItemValidation validateMenuItem(const MenuItemInfo& item) const override {
        return m_app.validateMenuItem(item);
    }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    bool isFspOrVqsFspInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    bool isThumbDateViewShown() const override { return m_app.m_thumbDateView && m_app.m_thumbDateView->isVisible(); }
    bool isMapShown() const override { return m_app.isMapShown(); }
    bool hasTracks() const override { return m_app.m_lotController && !m_app.m_lotController->allTracks().empty(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    TracksListController* tracksList() const override { return m_app.tracksList(); }
    platform::UndoManager& undoManager() const override { return *m_app.m_undoManager; }
    SingleDateChanges& singleChanges() const override { return m_app.dateEngines().singleChanges(); }
    MoviePositionMenus& moviePositionMenus() override { return m_app.moviePositionMenus(); }
    void updateMarkerMenuImages(QMenu& menu) const override { m_app.updateMarkerMenuImages(menu); }
    std::optional<QString> selectionItemTitle(int tag) const override { return m_app.folderMenuItemTitle(tag); }
    void fillMoveMenu(QMenu& menu) override { m_app.fillMoveMenu(menu); }

private:
    AppController& m_app;
};

struct AppController::AppEventFilterHost final : AppEventFilter::Host {
    explicit AppEventFilterHost(AppController& app) : m_app(app) {}
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    AppFullScreenPreview* fullScreenPreview() override { return m_app.fullScreenPreview(); }
    SelectionListPlace* selectionListPlace() const override { return m_app.selectionListPlace(); }
    bool hasItemDrag() const override {
        const VQSController* grid = m_app.vqsController();
        return m_app.timelinesController().hasAnyDrag() || (grid && grid->hasAnyDrag());
    }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    MainMenus* menus() const override { return m_app.menus(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    std::vector<MyTimelineView*> timelineStrips() const override { return m_app.timelineStrips(); }
    VQSController* vqsController() const override { return m_app.vqsController(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    DimmProgress* dimmProgress() const override { return m_app.dimmProgress(); }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    void mainWindowFullScreenDidChange(bool fullScreen) override { m_app.mainWindowFullScreen().didChange(fullScreen); }
    void mainWindowWillCloseOrMiniaturize() override { m_app.mainWindowWillCloseOrMiniaturize(); }
    void mainWindowActivationChanged() override { m_app.mainWindowActivationChanged(); }
    void mainWindowScreenDidChange() override { m_app.mainWindowScreenDidChange(); }
    void windowStateDidChange(QWidget* window) override { m_app.windowStateDidChange(window); }
    void windowScreenDidChange(QWidget* window) override { m_app.windowScreenDidChange(window); }
    void setPrevUsesFastRedraw(bool on) override { m_app.setPrevUsesFastRedraw(on); }
    void numberKeyDownDuringDrag(int64_t n) override { m_app.numberKeyDownDuringDrag(n); }
    void escapeDown() override { m_app.theDataSource().specialWAEscDown(); }

private:
    AppController& m_app;
};

struct AppController::AppTracksListHost final : TracksListController::Host {
    explicit AppTracksListHost(AppController& app) : m_app(app) {}
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    const UserDateFormatter* userDateFormatter() const override { return m_app.userDateFormatter(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    MySidebarController* sidebarController() const override { return m_app.sidebarController(); }
    bool isMapVisible() const override { return m_app.isMapVisible(); }
    bool selectFoldersIfPossible(const std::vector<MySingleFolder*>& folders) override {
        return m_app.selectFoldersIfPossible(folders);
    }
    void showFoldersLeftOutMessage() override { m_app.theDataSource().showDelayedDidPreventAtLeastARowMessage(); }
    void clearTempStatus() override { m_app.m_statusTexts->clearTempStatus(); }

private:
    AppController& m_app;
};

struct AppController::AppMainWindowHost final : MainWindowController::Host {
    explicit AppMainWindowHost(AppController& app) : m_app(app) {}
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    std::vector<MyTimelineView*> timelineStrips() const override { return m_app.timelineStrips(); }
    MySidebarController* sidebarController() const override { return m_app.sidebarController(); }
    FolderSelectionControl* folderSelectionControl() const override { return m_app.folderSelectionControl(); }
    bool hasMapPlace() const override { return m_app.mapPlace() != nullptr; }
    bool isMapVisible() const override { return m_app.isMapVisible(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    bool isAnyPrevOpening() const override { return m_app.isAnyPrevOpening(); }
    bool isFspOrVqsFspInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    bool isFullscreen() const override { return m_app.isFullscreen(); }
    bool shouldIgnoreFullscreenSettings() const override { return m_app.shouldIgnoreFullscreenSettings(); }
    bool isRestoreInProgress() const override { return m_app.isRestoreInProgress(); }
    SplitLayout::AnimKind activeSidebarAnimType() const override { return m_app.activeSidebarAnimType(); }
    void setActiveSidebarAnimType(SplitLayout::AnimKind kind) override { m_app.setActiveSidebarAnimType(kind); }
    double currentTimelineHeightTarget() const override { return m_app.currentTimelineHeightTarget(); }
    void setCurrentTimelineHeightTarget(double height) override { m_app.setCurrentTimelineHeightTarget(height); }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }
    void revalidateMenus() override { m_app.revalidateMenus(); }

private:
    AppController& m_app;
};

struct AppController::AppSavingHost final : SavingController::Host {
    explicit AppSavingHost(AppController& app) : m_app(app) {}
    MyDroppedFolders& theDataSource() const override { return m_app.theDataSource(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    ImportBookkeeping& importBookkeeping() const override { return m_app.importBookkeeping(); }
    platform::UndoManager& undoManager() const override { return *m_app.m_undoManager; }
    void clearUndoRedoAfterSave(MySingleFolder& folder) override {
        m_app.dateEngines().undoRestoration().clearUndoRedoAfterSave(folder);
    }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    LOTController& tracks() const override { return *m_app.m_lotController; }
    MediaReimport& mediaReimport() override { return m_app.mediaReimport(); }
    void setIsStandardBlocked(bool blocked) override { m_app.setIsStandardBlocked(blocked); }
    void setIsSavingInProgress(bool saving) override { m_app.setIsSavingInProgress(saving); }
    void showErrorLog(const QString& text) override { m_app.showErrorLog(text); }
    void buildNewSource() override { m_app.buildNewSource(); }
    void removePicLayers(MySinglePic& pic) override { m_app.removePicLayers(pic); }
    void replyToApplicationShouldTerminate(bool terminate) override {
        m_app.replyToApplicationShouldTerminate(terminate);
    }
    void finishFolderRemovalAfterSave() override { m_app.folderClosing().finishAfterSave(); }
    void verifiedFinishRemoveAllFolders() override { m_app.folderClosing().verifiedFinishClosingAll(); }
    void removeAllFoldersEnded() override { m_app.folderClosing().closingAllEnded(); }
    void setMarkersNeedUpdate(bool needsUpdate) override { m_app.setMarkersNeedUpdate(needsUpdate); }
    void removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh) override {
        m_app.removeFixedValuesFor(pics, refresh);
    }
    ThumbsController& thumbsController() const override { return m_app.thumbsController(); }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MyHelpController& helpController() override { return m_app.helpController(); }
    const SaveContext& saveContext() const override { return m_app; }
    AppHub& appHub() const override { return m_app; }
    FolderImporter* folderImporter() const override { return m_app.folderImporter(); }
    FolderSelectionControl* folderSelectionControl() const override { return m_app.folderSelectionControl(); }
    QWidget& sheetTargetWindowMainVqsOrList() const override {
        const SelectionListPlace* list = m_app.selectionListPlace();
        QWidget* own = list ? list->keyWindow() : nullptr;
        return own ? *own : *m_app.mainWindow();
    }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }
    void updateSinglePicSelectionUI() override { m_app.updateSinglePicSelectionUI(); }
    void changeEditMode(EditMode mode, MySingleFolder& folder) override {
        m_app.changeEditMode(mode, &folder == m_app.selectedSingleFolder() ? nullptr : &folder);
    }
    void refreshFolderBar() override {
        if (m_app.m_folderShiftBar) {
            m_app.m_folderShiftBar->refresh();
        }
    }
    std::vector<MySinglePic*> selectionListItems() const override {
        SelectionListPlace* list = m_app.selectionListPlace();
        return list ? list->controller().sortedActivePics() : std::vector<MySinglePic*>();
    }
    MyPicInfoController* existingPicInfoController() const override { return m_app.existingPicInfoController(); }
    VQSController* vqsController() const override { return m_app.vqsController(); }
    MySidebarController* sidebarController() const override { return m_app.sidebarController(); }
    int64_t lateLoadSessionId() override { return m_app.lateLoading().sessionId(); }
    [[nodiscard]] StaticAlerts& staticAlerts() const override { return m_app.staticAlerts(); }

private:
    AppController& m_app;
};

struct AppController::AppFolderSelectionHost final : FolderSelectionControl::Host {
    explicit AppFolderSelectionHost(AppController& app) : m_app(app) {}
    MyDroppedFolders& theDataSource() const override { return m_app.theDataSource(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    std::vector<MySingleFolder*> selectedFolders() const override { return m_app.selectedFolders(); }
    QIcon folderIcon(const MySingleFolder& folder, sidebar::FolderIconType type) const override {
        return m_app.folderIcon(folder, type);
    }
    const QString& activeSearchStringFolders() const override { return m_app.activeSearchStringFolders(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    bool isFullscreen() const override { return m_app.isFullscreen(); }
    bool isFocusScrollingUseful() const override { return m_app.isFocusScrollingUseful(); }
    FolderDateShift& folderShift() const override { return m_app.dateEngines().folderShift(); }
    bool proposeFolderSelection(const std::set<int>& positions) override {
        return m_app.proposeFolderSelection(positions);
    }
    void selectAllFolders() override { m_app.selectAllFolders(nullptr); }
    void deselectAllFolders() override { m_app.deselectAllFolders(); }
    void chooseFolderFromFoldersWindow(int position, bool alternate) override {
        m_app.chooseFolderFromFoldersWindow(position, alternate);
    }
    void focusFirstMediumOfFolder(int position) override { m_app.focusFirstMediumOfFolder(position); }

private:
    AppController& m_app;
};

struct AppController::AppMainMenusHost final : MainMenus::Host {
    explicit AppMainMenusHost(AppController& app) : m_app(app) {}
    bool canPerform(const QString& action) const override { return m_app.canPerform(action); }
    bool canPerform(CommandId command) const override { return m_app.canPerform(command); }
    MenuItemValidation validateMenuItem(const MenuItemInfo& item) const override {
        return m_app.validateMenuItem(item);
    }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }
    void inOneValidationPass(const std::function<void()>& validate) const override {
        m_app.menuValidation().inOnePass(validate);
    }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    std::pair<int64_t, bool> selectedFolderCount() const override { return m_app.selectedFolderCount(); }
    MySinglePic* currentSelectionOrFspTarget() const override { return m_app.currentSelectionOrFspTarget(); }
    QString infoSizeMenuTitleKey() const override { return m_app.menuValidation().infoSizeMenuTitleKey(); }
    MoviePositionMenus& moviePositionMenus() override { return m_app.moviePositionMenus(); }
    void fillQuickSelectionMenu(QMenu& menu) override { m_app.fillQuickSelectionMenu(menu); }
    void fillMediaLinkMenu(QMenu& menu) override {
        menu.clear();
        if (TracksListController* tracks = m_app.tracksList()) {
            tracks->fillMediaLinkMenu(menu);
        }
    }
    void fillRatingFilterMenu(QMenu& menu) override { m_app.fillRatingFilterMenu(menu); }
    void fillFilterMenu(QMenu& menu) override { m_app.fillFilterMenu(menu); }
    bool isExtendedFilterAvailable() const override {
        return FilterSourceController::isExtendedFilterAvailableIn(m_app.userDefaults());
    }
    void updateMarkerMenuImages(QMenu& menu) const override { m_app.updateMarkerMenuImages(menu); }
    std::optional<QString> selectionItemTitle(int tag) const override { return m_app.folderMenuItemTitle(tag); }
    void fillMoveMenu(QMenu& menu) override { m_app.fillMoveMenu(menu); }

private:
    AppController& m_app;
};

struct AppController::AppSelectionListHost final : SelectionListPlace::Host {
    explicit AppSelectionListHost(AppController& app) : m_app(app) {}
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    MyDroppedFolders& theDataSource() const override { return m_app.theDataSource(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    ThumbsController& thumbsController() const override { return m_app.thumbsController(); }
    UserDateFormatter* userDateFormatter() const override { return m_app.userDateFormatter(); }
    bool isFspOrVqsFspInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    bool isRestoreInProgress() const override { return m_app.isRestoreInProgress(); }
    bool isFullscreenChanging() const override { return m_app.isFullscreenChanging(); }
    bool isVirtualArrow() const override { return m_app.isVirtualArrow(); }
    bool shouldDiffCamerasBySerialNumber() const override { return m_app.shouldDiffCamerasBySerialNumber(); }
    bool shouldDiffLensesBySerialNumber() const override { return m_app.shouldDiffLensesBySerialNumber(); }
    VQSController* vqsController() const override { return m_app.vqsController(); }
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    AppFullScreenPreview* fullScreenPreview() override { return m_app.fullScreenPreview(); }
    strip_menu_presenter::Host& stripMenus() const override { return m_app.stripMenus(); }
    MoviePositionMenus& moviePositionMenus() override { return m_app.moviePositionMenus(); }
    AppLateLoading& lateLoading() override { return m_app.lateLoading(); }
    void loadMissingImageValuesAtMainCompleted() override { m_app.loadMissingImageValuesAtMainCompleted(); }
    void refreshActiveSearchStrings() override { m_app.refreshActiveSearchStrings(); }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }
    sidebar::SidebarDropContext fileDropContext() const override { return m_app.dropRouting().dropContext(); }
    void rememberFocusForFileDrag() override { m_app.rememberFirstRespWhenStartingExternalDrag(); }
    void restoreFocusAfterFileDrag() override { m_app.restoreFirstRespWhenStartingExternalDrag(); }
    void forgetFocusOfFileDrag() override { m_app.clearFirstRespWhenStartingExternalDrag(); }
    bool openDroppedPaths(const QStringList& paths) override {
        return m_app.dropRouting().openDroppedPaths(paths, false);
    }
    void listFileDragFeedback(bool on) override {
        MainWindowController* main = m_app.mainWindowController();
        if (VQSController* grid = m_app.vqsController(); grid && main) {
            grid->setShouldShowRightFocusRing(on && main->navigationViews().splitType() == SplitType::GridAndList);
        }
    }
    const KeyboardLiveMove* previewOriginLiveMove() const override {
        return m_app.m_stripsPlace->liveMoveOf(m_app.timelinesController().timeline_previewOrigin());
    }
    void listRowsScrolled() override {
        if (MyPicInfoController* info = m_app.existingPicInfoController(); info && info->isBivActivated()) {
            info->refreshBivPosition(false);
        }
    }

private:
    AppController& m_app;
};

struct AppController::AppMapPaneHost final : MapPaneController::Host {
    explicit AppMapPaneHost(AppController& app) : m_app(app) {}
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    bool isFspOrVqsFspInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    bool isMapVisible() const override { return m_app.isMapVisible(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    AppPreviewsBar* previewsBar() const override { return m_app.previewsBar(); }
    const LOTController* tracks() const override { return m_app.lotController(); }
    TracksListController* tracksList() const override { return m_app.tracksList(); }
    MyPicInfoController* existingPicInfoController() const override { return m_app.existingPicInfoController(); }
    MenuCommandHost& menuCommands() const override { return m_app.menuCommands(); }
    strip_menu_presenter::Host& stripMenus() const override { return m_app.stripMenus(); }
    MoviePositionMenus& moviePositionMenus() override { return m_app.moviePositionMenus(); }
    DroppedPathRouting& dropRouting() const override { return m_app.dropRouting(); }
    void rememberFirstRespWhenStartingExternalDrag() override { m_app.rememberFirstRespWhenStartingExternalDrag(); }
    void clearFirstRespWhenStartingExternalDrag() override { m_app.clearFirstRespWhenStartingExternalDrag(); }
    void restoreFirstRespWhenStartingExternalDrag() override { m_app.restoreFirstRespWhenStartingExternalDrag(); }
    void refreshPreviewsBarPlace() override { m_app.refreshPreviewsBarPlace(); }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }

private:
    AppController& m_app;
};

struct AppController::AppSidebarHost final : MySidebarController::Host {
    explicit AppSidebarHost(AppController& app) : m_app(app) {}
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    MyDroppedFolders& theDataSource() const override { return m_app.theDataSource(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    EditMode selectedFolderMode() const override { return m_app.selectedFolderMode(); }
    bool isFspOrVqsFspInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    bool isMapVisible() const override { return m_app.isMapVisible(); }
    bool isRestoreInProgress() const override { return m_app.isRestoreInProgress(); }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    MySinglePic* currentSelectionOrFspTarget() const override { return m_app.currentSelectionOrFspTarget(); }
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    SelectionListPlace* selectionListPlace() const override { return m_app.selectionListPlace(); }
    VQSController* vqsController() const override { return m_app.vqsController(); }
    FolderShiftBarController* folderShiftBar() const override { return m_app.folderShiftBar(); }
    TracksListController* tracksList() const override { return m_app.tracksList(); }
    FilterSourceController* filterSourceController() const override { return m_app.filterSourceController(); }
    void selectFolder(MediaFolder* folder, bool scrollWhenSelected) override {
        m_app.selectFolder(folder, scrollWhenSelected);
    }
    void selectFirstActiveThumb() override { m_app.selectFirstActiveThumb(); }
    void rebuildAllFolders() override { m_app.rebuildAllFolders(); }
    void reloadAllFoldersInfos() override { m_app.reloadAllFoldersInfos(); }
    void buildNewSourceWithNewSelectionOption(int option, bool optimizedRefilterOnly) override {
        m_app.buildNewSourceWithNewSelectionOption(option, optimizedRefilterOnly);
    }
    void refreshCurrentlyFilteredString() override { m_app.refreshCurrentlyFilteredString(); }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }

private:
    AppController& m_app;
};

struct AppController::AppPicInfoHost final : MyPicInfoController::Host {
    explicit AppPicInfoHost(AppController& app) : m_app(app) {}
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    bool isAnyPrevOpening() const override { return m_app.isAnyPrevOpening(); }
    bool isFullscreen() const override { return m_app.isFullscreen(); }
    bool isListActive() const override { return m_app.isListActive(); }
    bool isRestoreInProgress() const override { return m_app.isRestoreInProgress(); }
    bool isEnsureMainBlocked() const override { return m_app.isEnsureMainBlocked(); }
    int64_t fspOriginatingFrom() const override {
        const AppFullScreenPreview* preview = m_app.existingFullScreenPreview();
        return preview ? preview->controller().originatingFrom() : 0;
    }
    QString activeSearchStringImages() const override { return m_app.activeSearchStringImages(); }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    std::vector<MyTimelineView*> timelineStrips() const override { return m_app.timelineStrips(); }
    MyTimelineView* mainTimelineStrip() const override { return m_app.mainTimelineStrip(); }
    VQSController* vqsController() const override { return m_app.vqsController(); }
    AppPreviewsBar* previewsBar() const override { return m_app.previewsBar(); }
    SelectionListPlace* selectionListPlace() const override { return m_app.selectionListPlace(); }
    const UserDateFormatter* userDateFormatter() const override { return m_app.userDateFormatter(); }
    StatusTexts& statusTexts() const override { return m_app.statusTexts(); }
    view_menu::Views viewMenuViews() const override { return m_app.viewMenuViews(); }
    void refreshInfoToolbarItem() override { m_app.refreshInfoToolbarItem(); }
    void refreshLineTop() override { m_app.refreshLineTop(); }
    void revalidateMenus() override { m_app.revalidateMenus(); }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }

private:
    AppController& m_app;
};

struct AppController::AppStateViewsHost final : ShellStateViews::Host {
    explicit AppStateViewsHost(AppController& app) : m_app(app) {}
    MyDroppedFolders& theDataSource() const override { return m_app.theDataSource(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    ThumbsController& thumbsController() const override { return m_app.thumbsController(); }
    std::vector<MySingleFolder*> selectedFolders() const override { return m_app.selectedFolders(); }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    bool isMapVisible() const override { return m_app.isMapVisible(); }
    std::vector<MyTimelineView*> timelineStrips() const override { return m_app.timelineStrips(); }
    MyTimelineView* mainTimelineStrip() const override { return m_app.mainTimelineStrip(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    VQSController* vqsController() const override { return m_app.vqsController(); }
    LOTController* tracks() const override { return m_app.lotController(); }
    MyPicInfoController* existingPicInfoController() const override { return m_app.existingPicInfoController(); }
    ThumbDateView* thumbDateView() const override { return m_app.thumbDateView(); }
    AppStateTray* stateTray() const override { return m_app.stateTray(); }
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    SelectionListPlace* selectionListPlace() const override { return m_app.selectionListPlace(); }
    MySidebarController* sidebarController() const override { return m_app.sidebarController(); }
    FilterSourceController* filterSourceController() const override { return m_app.filterSourceController(); }
    WorkingStateStore* stateStore() const override { return m_app.stateStore(); }
    AppStateTray& appStateTray() override { return m_app.appStateTray(); }
    AppFullScreenPreview* fullScreenPreview() override { return m_app.fullScreenPreview(); }
    QString currentSearchString() const override { return m_app.currentSearchString(); }
    void setCurrentSearchString(const QString& text) override { m_app.setCurrentSearchString(text); }
    bool isSearchOpen() const override { return m_app.isSearchOpen(); }
    void openSearch() override { m_app.openSearch(); }
    bool isEmptyCachesOptionVisible() const override { return m_app.isEmptyCachesOptionVisible(); }
    void setEmptyCachesOptionVisible(bool visible) override { m_app.setEmptyCachesOptionVisible(visible); }
    bool selectFoldersIfPossible(const std::vector<MySingleFolder*>& folders) override {
        return m_app.selectFoldersIfPossible(folders);
    }
    void addOrRemoveSecondTimeline(SecondTimeline kind) override { m_app.addOrRemoveSecondTimeline(kind); }
    void restoreNavigation(int64_t stateAtQuitType, SplitType splitAtQuitType) override {
        if (MainWindowController* window = m_app.mainWindowController()) {
            window->restoreNavigation(stateAtQuitType, splitAtQuitType);
        }
    }
    void changeDates() override { m_app.perform(CommandId::ChangeDates, 0); }
    void setLeaveFullscreenRestoredFrame(const QRectF& frame, const QRectF& area) override {
        m_app.mainWindowFullScreen().setLeaveFullscreenRestoredFrame(frame, area);
    }

private:
    AppController& m_app;
};

struct AppController::AppMapPlaceHost final : MapPlaceController::Host {
    explicit AppMapPlaceHost(AppController& app) : m_app(app) {}
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    MyDroppedFolders& theDataSource() const override { return m_app.theDataSource(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    std::vector<MySingleFolder*> selectedFolders() const override { return m_app.selectedFolders(); }
    platform::UndoManager* undoManager() const override { return m_app.uManager(); }
    SingleDateChanges& singleChanges() const override { return m_app.dateEngines().singleChanges(); }
    StatusTexts& statusTexts() const override { return m_app.statusTexts(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    bool isFspOrVqsFspInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    bool usesMetricSystem() const override { return m_app.usesMetricSystem(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    LOTController* tracks() const override { return m_app.lotController(); }
    TracksListController* tracksList() const override { return m_app.tracksList(); }
    AppPreviewsBar* previewsBar() const override { return m_app.previewsBar(); }
    VQSController* vqsController() const override { return m_app.vqsController(); }
    SelectionListPlace* selectionListPlace() const override { return m_app.selectionListPlace(); }
    ThumbDateView* thumbDateView() const override { return m_app.thumbDateView(); }
    ThumbDateView& madeThumbDateView() override { return m_app.madeThumbDateView(); }
    AppLateLoading& lateLoading() override { return m_app.lateLoading(); }
    MapPaneController::Host& mapPaneHost() const override { return m_app.mapPaneHost(); }
    void openMap() override { m_app.openMap(); }
    void placeShownBySearch() override { m_app.m_searchOrigin = 2; }   // the map
    void refreshPreviewsBarPlace() override { m_app.refreshPreviewsBarPlace(); }
    void revalidateMenus() override { m_app.revalidateMenus(); }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }

private:
    AppController& m_app;
};

struct AppController::AppPreviewsBarHost final : AppPreviewsBar::Host {
    explicit AppPreviewsBarHost(AppController& app) : m_app(app) {}
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    ThumbsController& thumbsController() const override { return m_app.thumbsController(); }
    std::vector<MyTimelineView*> timelineStrips() const override { return m_app.timelineStrips(); }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    bool isAnyPrevOpening() const override { return m_app.isAnyPrevOpening(); }
    bool isFspOrVqsFspInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    bool isFullscreen() const override { return m_app.isFullscreen(); }
    bool isFullscreenChanging() const override { return m_app.isFullscreenChanging(); }
    bool isListActive() const override { return m_app.isListActive(); }
    bool prevUsesFastRedraw() const override { return m_app.prevUsesFastRedraw(); }
    QString activeSearchStringImages() const override { return m_app.activeSearchStringImages(); }
    const UserDateFormatter* userDateFormatter() const override { return m_app.userDateFormatter(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    VQSController* vqsController() const override { return m_app.vqsController(); }
    VQSController* previewOriginGrid() const override { return m_app.m_grids->previewOrigin(); }
    SelectionListPlace* selectionListPlace() const override { return m_app.selectionListPlace(); }
    MyPicInfoController* existingPicInfoController() const override { return m_app.existingPicInfoController(); }
    DragSessionOverlay* dragSessionOverlay() const override { return m_app.dragSessionOverlay(); }
    platform::UndoManager* undoManager() const override { return m_app.uManager(); }
    AppFullScreenPreview* fullScreenPreview() override { return m_app.fullScreenPreview(); }
    MoviePositionMenus& moviePositionMenus() override { return m_app.moviePositionMenus(); }
    DraggingSession* newDraggingSession() override { return m_app.newDraggingSession(); }
    void selectFolder(MediaFolder* folder, bool scrollWhenSelected) override {
        m_app.selectFolder(folder, scrollWhenSelected);
    }
    void selectFolderWithAndCurrentVqsSelection() override { m_app.selectFolderWithAndCurrentVqsSelection(); }
    void setIsVirtualArrow(bool on) override { m_app.setIsVirtualArrow(on); }
    bool isKeyboardPassingBetweenTimelines() const override {
        return m_app.m_stripsPlace && m_app.m_stripsPlace->isKeyboardPassingBetweenTimelines();
    }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }

private:
    AppController& m_app;
};

struct AppController::AppFullScreenPreviewHost final : AppFullScreenPreview::Host {
    explicit AppFullScreenPreviewHost(AppController& app) : m_app(app) {}
    bool canPerform(const QString& action) const override { return m_app.canPerform(action); }
    bool canPerform(CommandId command) const override { return m_app.canPerform(command); }
    MenuItemValidation validateMenuItem(const MenuItemInfo& item) const override {
        return m_app.validateMenuItem(item);
    }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    ThumbsController& thumbsController() const override { return m_app.thumbsController(); }
    MyDroppedFolders& theDataSource() const override { return m_app.theDataSource(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    std::vector<MyTimelineView*> timelineStrips() const override { return m_app.timelineStrips(); }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    bool isAnyPrevOpening() const override { return m_app.isAnyPrevOpening(); }
    bool isFullscreen() const override { return m_app.isFullscreen(); }
    bool isListActive() const override { return m_app.isListActive(); }
    bool isRestoreInProgress() const override { return m_app.isRestoreInProgress(); }
    bool isTrashingInProgress() const override {
        return m_app.savingController() && m_app.savingController()->isTrashingInProgress();
    }
    bool hasFilterPredicate() const override { return m_app.shownSource().filterPredicate() != nullptr; }
    const UserDateFormatter* userDateFormatter() const override { return m_app.userDateFormatter(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    VQSController* vqsController() const override { return m_app.vqsController(); }
    AppPreviewsBar* previewsBar() const override { return m_app.previewsBar(); }
    MySidebarController* sidebarController() const override { return m_app.sidebarController(); }
    AppStateTray* stateTray() const override { return m_app.stateTray(); }
    SelectionListPlace* selectionListPlace() const override { return m_app.selectionListPlace(); }
    MySinglePic* listFirstSelectablePic() const override { return m_app.listFirstSelectablePic(); }
    bool isBivClosingNecFor(std::function<void()> opening) override {
        return m_app.isBivClosingNecFor(std::move(opening));
    }
    void closeFloatingWindowsForFullScreenPreview() override { m_app.closeFloatingWindowsForFullScreenPreview(); }
    void requestTermination() override { m_app.requestTermination(); }
    QMenu* filterMenuAsContextMenu(QWidget* parent) override { return m_app.filterMenuAsContextMenu(parent); }
    bool areFiltersCombined() const override {
        return m_app.filterSourceController() && m_app.filterSourceController()->areFiltersCombined();
    }
    void setMainWindowFullScreen(bool on) override { m_app.setMainWindowFullScreen(on); }
    void updateTimelineVisibility() override { m_app.updateTimelineVisibility(); }
    void revalidateMenus() override { m_app.revalidateMenus(); }
    void setPrevUsesFastRedraw(bool on) override { m_app.setPrevUsesFastRedraw(on); }
    std::unique_ptr<VQSController> newGridController(MyTimeline& timeline, int64_t type, int64_t slot, QWidget* parent,
                                                     std::function<void()> closeGrid) override {
        return m_app.newGridController(timeline, type, slot, parent, std::move(closeGrid));
    }

private:
    AppController& m_app;
};

// The collection's way to the grids: every grid forgets a closing folder's items.
class GridFolders : public FolderGrids {
public:
    explicit GridFolders(std::function<void(MySingleFolder&)> remove) : m_remove(std::move(remove)) {}
    void removeFolderFromGrids(MySingleFolder& folder) override {
        if (m_remove) {
            m_remove(folder);
        }
    }

private:
    std::function<void(MySingleFolder&)> m_remove;
};

// The timelines' view of the hub.
// The views, the sidebar and the alerts the date engines refresh after a change: the shown source, the timelines and
// the grids, the folder rows and the date-shift bar, the map.
struct AppController::AppDateViews final : DateViewsRefresh {
    explicit AppDateViews(AppController& app) : m_app(app) {}

    void beep() override { QApplication::beep(); }
    void refreshFolderSelectionUIOptimizeOnlyDatesChanged() override {
        m_app.theDataSource().refreshFolderSelectionUIOptimizeOnlyDatesChanged();
    }
    void buildNewSource() override { m_app.buildNewSource(nullptr); }
    // The bar reads the folder again, unless a drag or a keyboard move shows its temporary values there.
    void updateChangesUI() override {
        if (m_app.m_folderShiftBar && !m_app.m_folderShiftBar->isShowingTemporaryValues()) {
            m_app.m_folderShiftBar->refresh();
        }
    }
    void updateSinglePicSelectionUI() override { m_app.updateSinglePicSelectionUI(); }
    // After a date change: the date-dependent warnings of the selected folder's items, then the refresh.
    void validateAlerts() override {
        StaticAlerts& alerts = m_app.staticAlerts();
        MediaFolder* selected = m_app.selectedFolder();
        if (auto* single = singleFolderOf(selected)) {
            alerts.validateSpecialAlertsForPics(single->sfPicDetails_fullArray());
        } else if (auto* compound = compoundFolderOf(selected)) {
            alerts.validateSpecialAlertsForPics(compound->sfPicDetails_fullArray());
        }
        alerts.validateAlerts();
    }

    [[nodiscard]] bool isVqsSelectionModeVisible() const override {
        return HubModeQueries::isVqsSelectionModeVisible(m_app.previewState());
    }
    [[nodiscard]] bool isVqsSelectionModeVisibleNonSplit() const override {
        return HubModeQueries::isVqsSelectionModeVisibleNonSplit(m_app.previewState());
    }
    void setGridsScrollingCaredFor(bool caredFor) override {
        for (VQSView* view : gridViews()) {
            view->setIsScrollingCaredFor(caredFor);
        }
    }
    void scrollGridMainSelectionVisible() override {
        MyTimeline& origin = m_app.m_timelinesController->timeline_previewOrigin();
        for (VQSView* view : gridViews()) {
            if (&view->theTimelineView() == &origin) {
                view->scrollMainVisible();
            }
        }
    }
    void swapSplitGridsForShelf(bool shelfHoldsSelection) override {
        // The grid that shows the shelf comes forward when the shelf holds the selection, the other one when not.
        for (VQSView* view : gridViews()) {
            if (view->theTimelineView().isShelf() == shelfHoldsSelection) {
                m_app.m_timelinesController->setLastFirstResp(&view->theTimelineView());
                view->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    void setNeedsDisplayOnGrids() override {
        if (VQSController* grid = m_app.m_grids->main()) {
            grid->setNeedsDisplayOnGrids();
        }
    }
    void redrawTimelines() override { m_app.m_timelinesController->setNeedsDisplayOnTimelines(); }
    [[nodiscard]] bool isAnyPrevOpening() const override { return m_app.isAnyPrevOpening(); }

    // The selected rows are the selected folder's members (a single folder is its own).
    void selectFolderRows(const std::vector<MySingleFolder*>& folders, bool extend) override {
        std::vector<MySingleFolder*> rows = extend ? m_app.selectedFolders() : std::vector<MySingleFolder*>{};
        for (MySingleFolder* folder : folders) {
            if (std::find(rows.cbegin(), rows.cend(), folder) == rows.cend()) {
                rows.push_back(folder);
            }
        }
        m_app.selectFoldersIfPossible(rows);
    }
    [[nodiscard]] bool areFolderRowsSelected(const std::vector<MySingleFolder*>& folders) const override {
        const std::vector<MySingleFolder*> rows = m_app.selectedFolders();
        return std::all_of(folders.cbegin(), folders.cend(), [&rows](const MySingleFolder* folder) {
            return std::find(rows.cbegin(), rows.cend(), folder) != rows.cend();
        });
    }
    [[nodiscard]] bool intersectsSelectedFolderRows(const std::vector<MySingleFolder*>& folders) const override {
        const std::vector<MySingleFolder*> rows = m_app.selectedFolders();
        return std::any_of(folders.cbegin(), folders.cend(), [&rows](const MySingleFolder* folder) {
            return std::find(rows.cbegin(), rows.cend(), folder) != rows.cend();
        });
    }
    void refreshFolderSelectionUI() override { m_app.theDataSource().refreshFolderSelectionUI(); }
    void selectionChanged() override { m_app.selectionChanged(); }

    [[nodiscard]] bool isMapVisible() const override { return m_app.isMapVisible(); }
    void refreshMapAfterUndoRedo(const std::vector<MySinglePic*>& pics, bool reusePins) override {
        if (m_app.m_mapPlace) {
            m_app.m_mapPlace->locationController().refreshAfterUndoRedo(pics, reusePins);
        }
    }

private:
    // The grid's view and its split partner's.
    [[nodiscard]] std::vector<VQSView*> gridViews() const {
        std::vector<VQSView*> views;
        VQSController* grid = m_app.m_grids->main();
        for (VQSController* controller : {grid, grid ? grid->splitDependentController() : nullptr}) {
            if (controller && controller->theView()) {
                views.push_back(controller->theView());
            }
        }
        return views;
    }

    AppController& m_app;
};

class AppTimelinesHub : public TimelinesHub {
public:
    explicit AppTimelinesHub(AppController& app) : m_app(app) {}
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    bool isRestoreInProgress() const override { return m_app.isRestoreInProgress(); }
    bool isFspOrVqsFspInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    MyTimeline* fullScreenPreviewTimeline() const override {
        AppFullScreenPreview* preview = m_app.existingFullScreenPreview();
        return preview && HubModeQueries::isFSPFront(m_app.previewState()) ? preview->controller().theTimelineView()
                                                                           : nullptr;
    }
    bool isFspAllFilteredCountdownRunning() const override {
        const AppFullScreenPreview* preview = m_app.existingFullScreenPreview();
        return preview && preview->controller().filterStatus().isCountdownRunning();
    }
    void fspShowFilterStatus() override {
        if (AppFullScreenPreview* preview = m_app.existingFullScreenPreview()) {
            preview->controller().filterStatus().showFilterStatus();
        }
    }
    bool isStateChangingInProgress() const override {
        return m_app.stateTray() && m_app.stateTray()->controller().isStateChangingInProgress();
    }
    bool isVqsSelectionModeVisible() const override {
        return HubModeQueries::isVqsSelectionModeVisible(m_app.previewState());
    }
    void selectFolderWithCurrentImage() override { m_app.perform(CommandId::SelectFolderWithCurrentImage); }
    bool dropSelectionOnMap(double globalX, double globalY) override {
        MapPlaceController* map = m_app.mapPlace();
        MapView* view = map && map->isMapActive() ? map->mapView() : nullptr;
        if (!view || !view->isVisible()) {
            return false;
        }
        const QPointF local = view->mapFromGlobal(QPointF(globalX, globalY));
        if (!view->rect().contains(local.toPoint())) {
            return false;
        }
        // Placed once the drag has ended.
        QTimer::singleShot(0, map, [map = QPointer<MapPlaceController>(map), local] {
            if (map) {
                map->dropSelection(local);
            }
        });
        return true;
    }
    std::optional<MapDragPin> mapDragPinAt(double globalX, double globalY, const MySinglePic& main) override {
        MapPlaceController* map = m_app.mapPlace();
        MapView* view = map && map->isMapActive() ? map->mapView() : nullptr;
        if (!view || !view->isVisible() ||
            !view->rect().contains(view->mapFromGlobal(QPointF(globalX, globalY)).toPoint())) {
            return std::nullopt;
        }
        MyLocationController& location = map->locationController();
        return MapDragPin{location.dragPinHeadImageForPic(main), location.pinFootImage(), mappins::kPinFootTip};
    }
    QPointF snapCorrectionForMouseLocation(double globalX, double globalY) override {
        MapPlaceController* map = m_app.mapPlace();
        return map ? map->snapCorrectionForMouseLocation(QPointF(globalX, globalY)) : QPointF();
    }
    void selectionDragEndedOffMap() override {
        if (MapPlaceController* map = m_app.mapPlace(); map && map->locationController().didTrackSnapStart() == 2) {
            map->locationController().abortTrackSnap();
        }
    }
    int64_t expressImportsRunning() const override { return m_app.shownSource().expressImports(); }
    void buildNewSource() override { m_app.buildNewSource(); }
    // The selected folder's edit mode: the strips' Shift, Command, rectangle and drop rules depend on it.
    EditMode selectedFolderMode() const override { return m_app.selectedFolderMode(); }
    void updateStatusTextDuringDrag(const QString& outerGapText) override {
        m_app.statusTexts().updateStatusTextDuringDrag(outerGapText);
    }
    void folderDropRefused() override {
        QApplication::beep();
        m_app.statusTexts().showTempStatusObject(platform::localized(QStringLiteral("dragRefused_wholeFolder")), 6000);
    }
    ImportSilenceHold holdImportsWithoutBlockingThumbs() override {
        return m_app.importBookkeeping().holdSilenceWithoutBlockingThumbs();
    }
    void cacheFolderUIValues() override {
        if (FolderShiftBarController* bar = m_app.folderShiftBar()) {
            bar->cacheFolderUIValues();
        }
    }
    void updateFolderUIDuringKeyboardDragging() override {
        if (FolderShiftBarController* bar = m_app.folderShiftBar()) {
            bar->updateFolderUIDuringKeyboardDragging();
        }
    }
    void clearFullFolderUI() override {
        m_app.timelinesController().timeline_previewOrigin().setTempFolderUIValues({});
        if (FolderShiftBarController* bar = m_app.folderShiftBar()) {
            bar->clearFullFolderUI();
        }
    }
    // The selection display is the folder bar's: the single item's place and the stepping buttons, or the count.
    void updateSinglePicSelectionUI() override {
        if (FolderShiftBarController* bar = m_app.folderShiftBar()) {
            bar->updateSinglePicSelectionUI();
        }
    }
    void clearNumberOfSelectionsString() override {
        if (FolderShiftBarController* bar = m_app.folderShiftBar()) {
            bar->clearNumberOfSelectionsString();
        }
    }
    DraggingSession* newDraggingSession() override { return m_app.newDraggingSession(); }
    int64_t visiblePreviewsCount() const override { return m_app.visiblePreviewsCount(); }
    bool isListOrMapOpen() const override {
        const SelectionListPlace* list = m_app.selectionListPlace();
        return m_app.isMapVisible() || (list && list->isListVisible());
    }
    void applyDropDateChange(const DropDateChange& change) override {
        AppDateEngines& engines = m_app.dateEngines();
        switch (change.kind) {
        case DropDateChange::Kind::MoveItems:
            engines.singleChanges().dragChangedSinglePicModeDate(change.items, change.seconds);
            break;
        case DropDateChange::Kind::Spread:
            engines.singleChanges().dragChangedSinglePicAltModeDates(change.items, change.from, change.to);
            break;
        case DropDateChange::Kind::FolderShift:
            engines.folderShift().dragChangedDates(change.seconds, FolderDateShift::Sender::None);
            break;
        case DropDateChange::Kind::FolderShiftBy: {
            std::vector<MySingleFolder*> folders;
            for (MediaFolder* folder : change.folders) {
                if (auto* single = singleFolderOf(folder)) {
                    folders.push_back(single);
                }
            }
            engines.folderShift().dragChangedDatesWithDiff(change.seconds, folders, FolderDateShift::Sender::None);
            break;
        }
        case DropDateChange::Kind::None:
            break;
        }
    }

private:
    AppController& m_app;
};

struct AppController::AppStatusHost : StatusTexts::Host {
    explicit AppStatusHost(AppController& app) : m_app(app) {}
    std::vector<int64_t> openFolderMediaCounts() const override {
        std::vector<int64_t> counts;
        if (m_app.m_openFolders) {
            for (const OpenFoldersInfo::Folder& folder : m_app.m_openFolders->openFolders()) {
                counts.push_back(folder.mediaCount);
            }
        }
        return counts;
    }
    bool isMapActive() const override { return m_app.m_mapPlace && m_app.m_mapPlace->isMapActive(); }
    bool refreshSelectionText() override {
        if (m_app.selectedFolderMode() != EditMode::SingleItem || !m_app.m_folderShiftBar) {
            return false;
        }
        m_app.m_folderShiftBar->updateSinglePicSelectionUI(true);
        return true;
    }
    void showText(const QString& text, const QString& toolTip) override {
        if (MainWindow* window = m_app.mainWindow()) {
            window->statusStrip()->statusText()->setToolTip(toolTip);
            window->statusStrip()->setStatusText(text);
        }
    }
    void showSummary(const QString& text, int64_t folderCount) override {
        if (MainWindow* window = m_app.mainWindow()) {
            window->statusStrip()->setStatusText(text);
            window->statusStrip()->folderCountDidChange(folderCount);
            window->setEmptyHintShown(folderCount == 0);
        }
    }
    void showFoldersWindowText(const QString& text) override {
        FolderSelectionControl* control = m_app.m_folderSelectionControl.get();
        if (!control || !control->isFoldersWindowOpen()) {
            return;
        }
        if (FolderShiftBarController* bar = m_app.m_folderShiftBar.get(); bar && !bar->isBarVisible()) {
            return;
        }
        control->showTempStatus(text);
    }

private:
    AppController& m_app;
};

struct AppController::AppImportUiHost : ShellImportUi::Host {
    explicit AppImportUiHost(AppController& app) : m_app(app) {}
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    SheetManager* sheetManager() const override { return m_app.sheetManager(); }
    MyHelpController& helpController() override { return m_app.helpController(); }
    MyDroppedFolders& theDataSource() const override { return m_app.theDataSource(); }
    void showErrorLog(const QString& text) override { m_app.showErrorLog(text); }

private:
    AppController& m_app;
};

struct AppController::AppTimeZoneSheetHost : TimeZoneSheetController::Host {
    explicit AppTimeZoneSheetHost(AppController& app) : m_app(app) {}
    DateEngineHost& dateEngineHost() const override { return m_app.dateEngines().host(); }
    DateTimeline& dateTimeline() const override { return m_app.dateEngines().timeline(); }
    SingleDateChanges& singleDateChanges() const override { return m_app.dateEngines().singleChanges(); }
    ThumbsController& thumbsController() const override { return m_app.thumbsController(); }
    MyHelpController& helpController() override { return m_app.helpController(); }
    bool isFullscreen() const override { return m_app.isFullscreen(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    SheetManager* sheetManager() const override { return m_app.sheetManager(); }
    void setIsTimezoneRefreshPaused(bool paused) override { m_app.setIsTimezoneRefreshPaused(paused); }
    void setIsStandardBlocked(bool blocked) override { m_app.setIsStandardBlocked(blocked); }
    void silenceImports() override { m_app.importBookkeeping().silenceImports(); }
    void resumeImports() override {
        if (m_app.importBookkeeping().areImportsSilenced()) {
            m_app.importBookkeeping().resumeImports();
        }
    }
    void refreshFolderBar() override {
        if (m_app.m_folderShiftBar) {
            m_app.m_folderShiftBar->refresh();
        }
    }

private:
    AppController& m_app;
};

struct AppController::AppStateTrayHost : AppStateTray::Host {
    explicit AppStateTrayHost(AppController& app) : m_app(app) {}
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MyDroppedFolders& theDataSource() const override { return m_app.theDataSource(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    bool isStandardBlocked() const override { return m_app.isStandardBlocked(); }
    void setIsStandardBlocked(bool blocked) override { m_app.setIsStandardBlocked(blocked); }
    StateController* stateController() const override {
        auto* store = dynamic_cast<CollectionStateStore*>(m_app.stateStore());
        return store ? &store->controller() : nullptr;
    }
    void showStateProgress(bool saving, bool package) override { m_app.showStateProgress(saving, package); }
    void endStateProgress() override { m_app.endStateProgress(); }
    void stateSaveEnded() override {
        if (MapPlaceController* map = m_app.mapPlace()) {
            map->stateSaveEnded();
        }
    }
    void closeAllFolders() override { m_app.perform(CommandId::RemoveAllFolders, 0); }
    void replyToApplicationShouldTerminate(bool quit) override { m_app.replyToApplicationShouldTerminate(quit); }
    void finishRestoredState(std::function<void()> then) override { m_app.finishRestoredState(std::move(then)); }

private:
    AppController& m_app;
};

struct AppController::AppFolderShiftBarHost : FolderShiftBarController::Host {
    explicit AppFolderShiftBarHost(AppController& app) : m_app(app) {}
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }
    bool isFspOrVqsFspInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    MyDroppedFolders& theDataSource() const override { return m_app.theDataSource(); }
    FolderDateShift& folderShift() const override { return m_app.dateEngines().folderShift(); }
    MyTimeline& previewOrigin() const override { return m_app.timelinesController().timeline_previewOrigin(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    EditMode selectedFolderMode() const override { return m_app.selectedFolderMode(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    StatusTexts& statusTexts() const override { return m_app.statusTexts(); }
    bool isThumbDateViewShown() const override { return m_app.m_thumbDateView && m_app.m_thumbDateView->isVisible(); }

private:
    AppController& m_app;
};

struct AppController::AppDropHost : DroppedPathRouting::Host {
    explicit AppDropHost(AppController& app) : m_app(app) {}
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    bool isAddingImportPossible() const override { return m_app.m_importBookkeeping->isAddingImportPossible(); }
    bool isImportRefused() const override {
        return m_app.m_importBookkeeping->isAppBlocked() && !m_app.m_importBookkeeping->isAddingImportPossible();
    }
    std::vector<sidebar::OpenFolderFacts> openFolders() const override {
        std::vector<sidebar::OpenFolderFacts> open;
        for (const MySingleFolder* folder : m_app.m_dataSource->droppedFolders()) {
            open.push_back({folder->sfFolderPath(), folder->isAdvanced()});
        }
        return open;
    }
    std::optional<DroppedItem> dropItem(const QString& path) const override {
        return MyDroppedFolders::pathAndBookmarkFromAccessable(path);
    }
    void openInFolders(const std::vector<DroppedItem>& items, bool addingToShelf) override {
        if (addingToShelf) {
            m_app.m_dataSource->processDroppedFoldersAddingToShelf(items, true);
        } else {
            m_app.m_dataSource->processDroppedFolders(items);
        }
    }
    void openTracks(const QStringList& paths) override { m_app.m_lotController->processSingleImportedGpxs(paths); }
    void openTracksAfterImports(const QStringList& paths) override {
        m_app.m_importFollowing->openTracksAfterImports(paths);
    }
    void beep() override { QApplication::beep(); }

private:
    AppController& m_app;
};

struct AppController::AppFolderClosingHost final : FolderClosing::Host {
    explicit AppFolderClosingHost(AppController& app) : m_app(app) {}
    MyDroppedFolders& collection() const override { return m_app.theDataSource(); }
    std::vector<MySingleFolder*> selectedFolders() const override { return m_app.selectedFolders(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    ImportBookkeeping& importBookkeeping() const override { return m_app.importBookkeeping(); }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    QWidget* mainWindow() const override { return m_app.mainWindow(); }
    SheetManager& sheetManager() const override { return *m_app.m_sheetManager; }
    MyAppStateTrayController* stateTray() const override {
        return m_app.m_stateTray ? &m_app.m_stateTray->controller() : nullptr;
    }
    SaveRenameRun& savingRun() const override { return m_app.m_savingController->run(); }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    MySidebarController* sidebarController() const override { return m_app.sidebarController(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    std::array<VQSController*, 2> grids() const override { return {m_app.m_grids->main(), m_app.m_grids->second()}; }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }

private:
    AppController& m_app;
};

struct AppController::AppQuitHost final : ApplicationQuit::Host {
    explicit AppQuitHost(AppController& app) : m_app(app) {}
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    bool isStandardBlocked() const override { return m_app.isStandardBlocked(); }
    void setIsStandardBlocked(bool blocked) override { m_app.setIsStandardBlocked(blocked); }
    int64_t openFolderCount() const override { return m_app.openFolderCount(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    SheetManager* sheetManager() const override { return m_app.sheetManager(); }
    WorkingStateStore* stateStore() const override { return m_app.stateStore(); }
    void showAlert(const QString& textKey, std::function<void()> afterwards) override {
        m_app.showAlert(textKey, std::move(afterwards));
    }
    ImportBookkeeping& importBookkeeping() const override { return m_app.importBookkeeping(); }
    ThumbDateView* thumbDateView() const override { return m_app.thumbDateView(); }
    MyAppStateTrayController* stateTray() const override {
        return m_app.m_stateTray ? &m_app.m_stateTray->controller() : nullptr;
    }
    bool isStateTrayOpen() const override {
        return m_app.m_stateTray && (m_app.m_stateTray->isVisible() || m_app.m_isAppStateTrayHidden);
    }
    FolderClosing& folderClosing() override { return m_app.folderClosing(); }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    bool isFullscreen() const override { return m_app.isFullscreen(); }
    bool isFullScreenOfThePreview() const override {
        const AppFullScreenPreview* preview = m_app.existingFullScreenPreview();
        return preview && (preview->controller().didSlideshowToggleFullscreen() ||
                           preview->controller().didQuickFspFSToggleFullscreen());
    }
    void beep() override { QApplication::beep(); }
    bool handQuitToClosingPreview() override {
        AppFullScreenPreview* preview = m_app.existingFullScreenPreview();
        return preview && preview->controller().holdQuitUntilClosed();
    }

private:
    AppController& m_app;
};

struct AppController::AppMenuValidationHost final : MenuValidation::Host {
    explicit AppMenuValidationHost(AppController& app) : m_app(app) {}
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    ThumbDateView* thumbDateView() const override { return m_app.thumbDateView(); }
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    SelectionListPlace* selectionListPlace() const override { return m_app.selectionListPlace(); }
    VQSController* grid() const override { return m_app.m_grids->main(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    platform::UndoManager& undoManager() const override { return *m_app.m_undoManager; }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    bool hasCommand(CommandId command) const override { return m_app.canPerform(command); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    bool isStandardBlocked() const override { return m_app.isStandardBlocked(); }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    bool doesSplitHorizontal() const override { return m_app.doesSplitHorizontal(); }
    SplitLayout::AnimKind activeSidebarAnimType() const override { return m_app.activeSidebarAnimType(); }
    QString currentSearchString() const override { return m_app.m_currentSearchString; }
    bool isMapShown() const override { return m_app.isMapShown(); }
    bool isMapVisible() const override { return m_app.isMapVisible(); }
    bool isListActive() const override { return m_app.isListActive(); }
    bool isTracksPickerSet() const override { return m_app.m_lotController && m_app.m_lotController->isPickerSet(); }
    FolderImporter* folderImporter() const override { return m_app.folderImporter(); }
    bool sortLPsByMov() const override { return m_app.sortLPsByMov(); }
    int64_t tempHiddenPicInfosAtIndex() const override { return m_app.m_tempHiddenPicInfosAtIndex; }
    info_popover::States popoverStates() const override { return m_app.popoverStates(); }
    bool isBivVisible() const override {
        return m_app.m_picInfoController && m_app.m_picInfoController->isBivVisible();
    }
    OpenFoldersInfo* openFolders() const override { return m_app.m_openFolders; }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    sidebar::FolderItemContext folderItemContext() const override { return m_app.folderItemContext(); }
    std::vector<int64_t> markerSlotStates(const MySinglePic* current) const override {
        return m_app.m_dataSource ? jump_markers::slotStates(m_app.openMediaOfFolders(), current)
                                  : std::vector<int64_t>{};
    }
    bool isMarkedPhotoSelectable(int64_t n) const override { return m_app.isMarkedPhotoSelectable(n); }
    bool isTrashingInProgress() const override {
        return m_app.m_savingController && m_app.m_savingController->isTrashingInProgress();
    }
    bool hasSelectedFolderRow() const override {
        return m_app.m_outlinePlace->view() && m_app.m_outlinePlace->view()->selectionModel() &&
               m_app.m_outlinePlace->view()->selectionModel()->hasSelection();
    }
    bool canDisableQuickSelections() const override {
        return m_app.m_sidebarController && m_app.m_sidebarController->quickSelections().canDisableFilters();
    }
    bool isFilterWindowKey() const override {
        const FilterWindow* window = FilterWindow::existing();
        return window && window->isActiveWindow();
    }

private:
    AppController& m_app;
};

struct AppController::AppZoneFollowingHost final : SystemZoneFollowing::Host {
    explicit AppZoneFollowingHost(AppController& app) : m_app(app) {}
    MyDroppedFolders& collection() const override { return m_app.theDataSource(); }
    ImportBookkeeping& importBookkeeping() const override { return m_app.importBookkeeping(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    SingleDateChanges& singleChanges() const override { return m_app.dateEngines().singleChanges(); }
    ThumbDateView* thumbDateView() const override { return m_app.thumbDateView(); }
    MySidebarController* sidebarController() const override { return m_app.sidebarController(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    SheetManager* sheetManager() const override { return m_app.sheetManager(); }
    void rebuildAllFolders() override { m_app.rebuildAllFolders(); }
    void refreshDateFilters() override {
        if (FilterSourceController* filters = m_app.filterSourceController()) {
            filters->hostZoneDidChange();
        }
    }

private:
    AppController& m_app;
};

struct AppController::AppActivationHost final : AppActivation::Host {
    explicit AppActivationHost(AppController& app) : m_app(app) {}
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    FolderWatchController* folderWatch() const override { return m_app.m_folderWatch.get(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    bool isLaunched() const override { return m_app.isLaunched(); }
    bool isFspOrVqsFspInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    void screenParametersChanged() override { m_app.applicationDidChangeScreenParameters(); }

private:
    AppController& m_app;
};

struct AppController::AppLaunchStateHost final : LaunchStateRestore::Host {
    explicit AppLaunchStateHost(AppController& app) : m_app(app) {}
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    WorkingStateStore* stateStore() const override { return m_app.stateStore(); }
    void showAlert(const QString& textKey, const QString& informative) override {
        m_app.showAlert(textKey, {}, informative);
    }
    void setIsRestoreInProgress(bool inProgress) override { m_app.m_isRestoreInProgress = inProgress; }
    void showAppStateTray() override { m_app.showAppStateTray(); }
    void openFolders(const QStringList& paths) override { m_app.openFolders(paths); }

private:
    AppController& m_app;
};

struct AppController::AppShownSourceHost final : ShownSourceRebuilding::Host {
    explicit AppShownSourceHost(AppController& app) : m_app(app) {}
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    std::vector<MySingleFolder*> openFolders() const override { return m_app.theDataSource().droppedFolders(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    const SourceFilter* editorFilter() const override {
        const FilterSourceController* filters = m_app.m_filterSourceController.get();
        return filters && filters->filter_finalPredicate() ? filters : nullptr;
    }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MySidebarController* sidebarController() const override { return m_app.sidebarController(); }
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    void pauseInfoRefresh() override { m_app.pausePicInfosRefresh(); }
    void resumeInfoRefresh() override { m_app.resumePicInfosRefresh(); }
    void sourceRebuilt() override {
        m_app.refreshCurrentlyFilteredString();
        m_app.statusTexts().refreshStatusBar();
    }

private:
    AppController& m_app;
};

// The import's bookkeeping as the application installs it: what an import's end does to the views is answered by
// the full-screen preview, the timelines and their shelf, the window, the alerts and the re-import.
struct AppController::AppImportHub final : ImportBookkeeping {
    AppImportHub(AppController& app, ImportUi& ui, Peers peers)
        : ImportBookkeeping(app.userDefaults(), ui, std::move(peers)), m_app(app) {}

    void leaveFullScreenViews() override;
    [[nodiscard]] bool isPreviewOriginTimelineShelf() const override;
    void bringMainWindowToFront() override;
    void importFinishedWithRelatedDeps(const std::vector<MySinglePic*>& rawJpgDependents,
                                       const std::vector<MySinglePic*>& livePhotoDependents) override;
    void validateStaticAlertsForFolder(MySingleFolder& folder) override;
    void validateAlerts() override;
    void setDocumentEdited(bool edited) override;
    void refreshAfterImportOf(MySingleFolder& folder) override;
    void loadMissingAllValuesOnDependentMovie(MySinglePic& movie) override;
    void finishedReimport(MySingleFolder& folder, const std::vector<MySinglePic*>& pics) override;
    [[nodiscard]] bool hasShelfTimeline() const override;
    [[nodiscard]] bool isOnShelf(const MySinglePic& pic) const override;
    [[nodiscard]] bool isInSourceWithoutShelfs(const MySinglePic& pic) const override;

private:
    AppController& m_app;
};

// The folder watching verifies changes at once only while the application is in front and background thumbnails
// run; what it finds reaches the previews, the thumbnails, the views and the alerts.
struct AppController::AppFolderWatchHost : FolderWatchHost {
    explicit AppFolderWatchHost(AppController& controller) : m_controller(controller) {}
    [[nodiscard]] bool isApplicationActive() const override { return !m_controller.isAppInactive(); }
    [[nodiscard]] bool isAutoBGThumbsPaused() const override {
        return m_controller.thumbsController().isAutoBGThumbsPaused();
    }
    [[nodiscard]] int64_t isRestoreInProgress() const override { return m_controller.isRestoreInProgress() ? 1 : 0; }
    // The state-error sheet re-reads the missing folders when it refreshes but verifies no files itself: the
    // watching goes on re-verifying changed, moved and deleted folders while it is open (a folder reconnected from
    // the sheet is verified there and joins the views again).
    [[nodiscard]] bool isRestoreErrorSheetObserving() const override { return false; }
    [[nodiscard]] bool isSlideshowOnlyAltMode() const override {
        return m_controller.userDefaults().boolForKey(QStringLiteral("isSlideshowOnlyAltMode"));
    }
    void changeSlideshowOnlyMode() override { SourceOptionCommands::reapplySlideshowOnlyMode(m_controller); }
    void loadMissingAllValues(const std::vector<MySingleFolder*>& folders, std::function<void()> done) override {
        m_controller.lateLoading().loadMissingAllValues(folders, std::move(done));
    }
    void dropPreviewCaches(MySinglePic& pic) override {
        if (AppPreviewsBar* previews = m_controller.previewsBar()) {
            previews->controller().clearCachesForImage(pic);
        }
    }
    void addImageWithoutThumb(MySinglePic& pic) override { m_controller.thumbsController().addImageWithoutThumb(pic); }
    void setNeedsDisplayOnTimelines() override {
        platform::NotificationCenter::main().post(notifications::kFullRefreshWithoutSelectionChange);
    }
    void setNeedsDisplayOnGridsIfSelectionModeVisible() override { setNeedsDisplayOnTimelines(); }
    void revalidateStaticAlerts() override { m_controller.staticAlerts().validateAlertsWithStaticsRecheck(); }
    AppController& m_controller;
};

struct AppController::AppOutlineHost : FolderOutlineSidebar::Host {
    explicit AppOutlineHost(AppController& controller) : m_controller(controller) {}
    [[nodiscard]] MediaFolder* selectedFolder() const override { return m_controller.selectedFolder(); }
    void selectFolder(MediaFolder* folder, bool scrollWhenSelected) override {
        m_controller.selectFolder(folder, scrollWhenSelected);
    }
    void refreshFolderOutline() override { m_controller.refreshFolderOutline(); }
    AppController& m_controller;
};

// The warnings register's reach into the application: the timelines' sources and selection, the info popover, the
// thumb date view and the folder watching.
struct AppController::AppStaticAlertsHub final : StaticAlerts::Hub {
    explicit AppStaticAlertsHub(AppController& app) : m_app(app) {}

    [[nodiscard]] std::vector<MySinglePic*> sourceFull() const override {
        return m_app.m_timelinesController ? m_app.m_timelinesController->source_full() : std::vector<MySinglePic*>{};
    }
    [[nodiscard]] std::vector<MySinglePic*> filteredSource() const override {
        return m_app.m_timelinesController ? m_app.m_timelinesController->timeline_previewOrigin().source_filtered()
                                           : std::vector<MySinglePic*>{};
    }
    [[nodiscard]] MySinglePic* mainItem() const override {
        return m_app.m_timelinesController ? m_app.m_timelinesController->timeline_previewOrigin().picSelection()
                                           : nullptr;
    }
    void selectThumb(MySinglePic& pic) override {
        m_app.m_timelinesController->timeline_previewOrigin().selectThumbRemovingMultiSelection_redrawing(&pic);
    }
    void selectFolderWithCurrentImage() override { m_app.perform(CommandId::SelectFolderWithCurrentImage); }
    [[nodiscard]] bool isBivActivated() const override {
        const MyPicInfoController* info = m_app.existingPicInfoController();
        return info && info->isBivActivated();
    }
    void showPicInfos() override { m_app.picInfoController()->showPicInfos(); }
    [[nodiscard]] bool isThumbDateViewActive() const override {
        const ThumbDateView* view = m_app.thumbDateView();
        return view && view->isVisible();
    }
    void didChangeContentAtFolder(MediaFolder& folder) override {
        if (auto* single = singleFolderOf(&folder); single && m_app.m_folderWatch) {
            m_app.m_folderWatch->didChangeContentAtFolder(single);
        }
    }
    // The status strip carries no full-screen button of its own: nothing to validate.
    void validateFspButtonState() override {}
    // The main window shows no warning buttons: the warnings show as marks in the views and as quick selections.
    void updateAlertsUIState(bool) override {}
    void updateAlertsButtonsPrevState(bool) override {}
    void updateAlertsButtonsNextState(bool) override {}
    [[nodiscard]] bool autoShowAlertTextPopover() const override {
        return m_app.userDefaults().boolForKey(QStringLiteral("autoShowAlertTextPopover"));
    }

private:
    AppController& m_app;
};
