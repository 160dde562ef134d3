#pragma once

// The adapters through which the application is the host of the views' places in the main window (the strips, the
// grids) and of the windows beside it: each forwards to the controller. Only the controller's own files include this
// one.
#include "shell/AppController.h"
#include "shell/window/DayClock.h"
#include "shell/timeline/TimelineStripsPlace.h"
#include "shell/timeline/TimelineThumbsHost.h"
#include "shell/grid/VQSController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "folders/watch/FolderWatchController.h"
#include "tracks/LOTController.h"
#include "shell/grid/GridPlace.h"
#include "shell/window/AuxiliaryWindows.h"
#include "shell/AppPrefHub.h"
#include "shell/filters/FilterWindow.h"
#include "shell/sheets/SheetFollowing.h"
#include "shell/sheets/SheetManager.h"
#include "shell/sidebar/FolderOpening.h"
#include "shell/sidebar/FolderOutlinePlace.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyTrayWindow.h"
#include "shell/state/StateProgress.h"
#include "shell/window/navigation/ShownViews.h"
#include "shell/sidebar/ImportFollowing.h"
#include "shell/preferences/SettingsFollowing.h"
#include "shell/window/toolbar/ToolbarRefreshing.h"
#include "shell/window/DragSessions.h"
#include "shell/timeline/ShownSourceRebuilding.h"
#include "shell/datetime/SystemZoneFollowing.h"
#include "shell/window/ExternalDragFocus.h"
#include "shell/saving/SavingController.h"
#include "shell/window/status/StatusTexts.h"

#include "folders/import/ImportBookkeeping.h"
#include "media/thumbs/ThumbsController.h"

struct AppController::AppStripsHost final : TimelineStripsPlace::Host {
    explicit AppStripsHost(AppController& app) : m_app(app) {}
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    [[nodiscard]] const StaticAlerts& staticAlerts() const override { return m_app.staticAlerts(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    ThumbsController& thumbsController() const override { return m_app.thumbsController(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    ImportBookkeeping& importBookkeeping() const override { return m_app.importBookkeeping(); }
    bool isImporterRunning() const override { return m_app.m_folderOpening->isImporting(); }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }
    void selectFolderOfPic(MyTimeline& timeline, MySinglePic* pic, bool selectItem) override {
        m_app.m_outlinePlace->selectFolderOfPic(timeline, pic, selectItem);
    }
    QuickSelectCommands& quickSelectCommands() override { return m_app.quickSelectCommands(); }
    double currentTimelineHeightTarget() const override { return m_app.currentTimelineHeightTarget(); }
    ThumbDateView* thumbDateView() const override { return m_app.thumbDateView(); }
    DroppedPathRouting& dropRouting() const override { return m_app.dropRouting(); }
    strip_menu_presenter::Host& stripMenus() const override { return m_app.stripMenus(); }
    void attachGridViews() override { m_app.m_grids->attachViews(); }
    void detachSecondGrid() override { m_app.m_grids->detachSecond(); }
    platform::Date now() const override { return m_app.m_dayClock->now(); }
    bool isAnyPrevOpening() const override { return m_app.isAnyPrevOpening(); }

private:
    AppController& m_app;
};

struct AppController::AppThumbsViews final : TimelineThumbsHost::Views {
    explicit AppThumbsViews(AppController& app) : m_app(app) {}
    std::vector<MyTimelineView*> strips() const override { return m_app.m_stripsPlace->strips(); }
    std::vector<VQSView*> shownGrids() const override {
        const VQSController* grid = m_app.m_grids ? m_app.m_grids->main() : nullptr;
        return grid ? grid->visibleGrids() : std::vector<VQSView*>();
    }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    bool isMapOpenOnMain() const override { return m_app.isMapVisible(); }
    std::vector<MySinglePic*> sourceFull() const override { return m_app.timelinesController().source_full(); }
    int64_t filteredImagesCount() const override { return m_app.timelinesController().filteredImagesCount(); }
    std::vector<MySinglePic*> picsInPreview() const override {
        AppPreviewsBar* bar = m_app.previewsBar();
        return bar ? bar->controller().picsInPreview() : std::vector<MySinglePic*>();
    }
    bool isPicVisibleInPreviews(const MySinglePic& pic) const override {
        AppPreviewsBar* bar = m_app.previewsBar();
        return bar && bar->controller().isPicInPreviews(pic);
    }
    void fullRefreshWithoutSelectionChange() override {
        if (AppPreviewsBar* bar = m_app.previewsBar()) {
            bar->controller().fullRefreshWithoutSelectionChange();
        }
    }
    bool isTrackParsing() const override {
        const LOTController* tracks = m_app.lotController();
        return tracks && tracks->isTrackParsing();
    }
    bool isImporting() const override { return m_app.importBookkeeping().isImporting(); }
    bool isImportInProgress() const override { return m_app.importBookkeeping().isImportInProgress(); }
    bool hasSilencedImportFolders() const override { return m_app.importBookkeeping().areImportsSilenced(); }
    bool isStandardBlocked() const override { return m_app.isStandardBlocked(); }
    void showThumbsStatus(const ThumbsStatus& status) override {
        if (MainWindow* window = m_app.mainWindow()) {
            window->statusStrip()->setBackgroundWork(status.indicatorVisible, status.indicatorAnimating,
                                                     status.labelVisible ? status.labelText : QString());
        }
    }
    void resumeVerification() override {
        if (m_app.m_folderWatch) {
            m_app.m_folderWatch->resumeVerification();
        }
    }
    void loadMissingAllValuesOnDependentMovie(MySinglePic& movie) override {
        // In a folder that ignores metadata the pair's Live Photo state follows the movie's values.
        auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(movie));
        MySinglePic* master = mediaItem::bundleMasterImage(movie);
        if (folder && master && folder->isEXIFIgnored()) {
            folder->refreshCompoundLivePhotosStatesFor(*master);
        }
    }

private:
    AppController& m_app;
};

struct AppController::AppGridsHost final : GridPlace::Host {
    explicit AppGridsHost(AppController& app) : m_app(app) {}
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MyTimelinesController& timelinesController() const override { return m_app.timelinesController(); }
    ThumbsController& thumbsController() const override { return m_app.thumbsController(); }
    void fillViewContext(strip_view_input::ViewContext& context, MyTimeline& timeline) override {
        m_app.m_stripsPlace->fillViewContext(context, timeline);
    }
    bool areStripsPlaced() const override { return !m_app.timelineStrips().empty(); }
    bool isFullscreen() const override { return m_app.isFullscreen(); }
    DroppedPathRouting& dropRouting() const override { return m_app.dropRouting(); }
    strip_menu_presenter::Host& stripMenus() const override { return m_app.stripMenus(); }
    ThumbDateView* thumbDateView() const override { return m_app.thumbDateView(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    void perform(CommandId command, qint64 tag) override { m_app.perform(command, tag); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    AppPreviewsBar* previewsBar() const override { return m_app.previewsBar(); }
    double currentTimelineHeightTarget() const override { return m_app.currentTimelineHeightTarget(); }
    void applySplitOrientation() override { m_app.applySplitOrientation(); }
    void endPicInfosGuestIfNec() override { m_app.endPicInfosGuestIfNec(); }

private:
    AppController& m_app;
};

struct AppController::AppAuxiliaryWindowsHost final : AuxiliaryWindows::Host {
    explicit AppAuxiliaryWindowsHost(AppController& app) : m_app(app) {}
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    SheetManager* sheetManager() const override { return m_app.sheetManager(); }
    PrefHub& prefHub() override {
        if (!m_app.m_prefHub) {
            m_app.m_prefHub = std::make_unique<AppPrefHub>(m_app);
        }
        return *m_app.m_prefHub;
    }
    void updateWindowLevelFor(QWidget* window) override { m_app.updateWindowLevelFor(window); }
    void checkForCoveredByPanels(QWidget* window) override { m_app.checkForCoveredByPanels(window); }
    bool isFullscreen() const override { return m_app.isFullscreen(); }
    HubModeQueries::PreviewState previewState() const override { return m_app.previewState(); }
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    void setIsStandardBlocked(bool blocked) override { m_app.setIsStandardBlocked(blocked); }

private:
    AppController& m_app;
};

struct AppController::AppFolderOpeningHost final : FolderOpening::Host {
    explicit AppFolderOpeningHost(AppController& app) : m_app(app) {}
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    void setIsStandardBlocked(bool blocked) override { m_app.setIsStandardBlocked(blocked); }
    void showAlert(const QString& textKey) override { m_app.showAlert(textKey); }
    QString urlForKey(const QString& name) const override { return m_app.urlForKey(name); }
    void setURLForKey(const QString& path, const QString& name) override { m_app.setURLForKey(path, name); }
    void importEnded() override {
        if (SavingController* saving = m_app.savingController()) {
            saving->refreshImportProgress();
        }
        m_app.statusTexts().refreshStatusBar();
        m_app.revalidateMenus();
    }
    void revalidateMenus() override { m_app.revalidateMenus(); }

private:
    AppController& m_app;
};

struct AppController::AppDragFocusHost final : ExternalDragFocus::Host, DragSessions::Host {
    explicit AppDragFocusHost(AppController& app) : m_app(app) {}
    QWidget* mainWindow() const override { return m_app.mainWindow(); }

private:
    AppController& m_app;
};

struct AppController::AppOutlinePlaceHost final : FolderOutlinePlace::Host {
    explicit AppOutlinePlaceHost(AppController& app) : m_app(app) {}
    MyDroppedFolders& collection() const override { return m_app.theDataSource(); }
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    std::vector<MySingleFolder*> selectedFolders() const override { return m_app.selectedFolders(); }
    void selectionChanged() override { m_app.selectionChanged(); }
    void selectionRefused(bool refused) override { m_app.folderSelectionRefused(refused); }
    void rowDoubleClicked() override { m_app.folderRowDoubleClicked(); }
    void rowTripleClicked() override { m_app.folderRowTripleClicked(); }
    void setUpRowLooks(QTreeView& view) override { m_app.setUpFolderRowLooks(view); }
    MySidebarController* sidebarController() const override { return m_app.sidebarController(); }
    FolderShiftBarController* folderShiftBar() const override { return m_app.folderShiftBar(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    SheetManager* sheetManager() const override { return m_app.sheetManager(); }
    bool isFullScreenPreviewInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    VQSController* previewOriginGrid() const override { return m_app.m_grids->previewOrigin(); }
    bool isVirtualArrow() const override { return m_app.isVirtualArrow(); }

private:
    AppController& m_app;
};

struct AppController::AppSheetFollowingHost final : SheetFollowing::Host {
    explicit AppSheetFollowingHost(AppController& app) : m_app(app) {}
    bool isFspOrVqsFspInFront() const override { return m_app.isFspOrVqsFspInFront(); }
    void closeSearch() override { m_app.closeSearch(); }
    QWidget* trayWindow() const override { return m_app.m_stateTray ? m_app.m_stateTray->window() : nullptr; }
    QWidget* filterWindow() const override { return FilterWindow::existing(); }
    QWidget* mainWindow() const override { return m_app.mainWindow(); }
    void updateWindowLevelFor(QWidget* window) override { m_app.updateWindowLevelFor(window); }
    void saveMainWindowFrame() override {
        if (m_app.m_mainWindowController) {
            m_app.m_mainWindowController->saveFrame();
        }
    }

private:
    AppController& m_app;
};

struct AppController::AppStateProgressHost final : StateProgress::Host {
    explicit AppStateProgressHost(AppController& app) : m_app(app) {}
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    void setIsStandardBlocked(bool blocked) override { m_app.setIsStandardBlocked(blocked); }
    CollectionStateStore* collectionStateStore() const override { return m_app.m_collectionStateStore; }
    MyDroppedFolders& collection() const override { return m_app.theDataSource(); }
    int64_t openFolderCount() const override { return m_app.openFolderCount(); }
    void showAlert(const QString& textKey, std::function<void()> afterwards, const QString& informative) override {
        m_app.showAlert(textKey, std::move(afterwards), informative);
    }
    void finishRestoredState(std::function<void()> then) override { m_app.finishRestoredState(std::move(then)); }
    void refreshStatusBar() override { m_app.statusTexts().refreshStatusBar(); }
    MyAppStateTrayController& showStateTray() override {
        m_app.showAppStateTray();
        return m_app.appStateTray().controller();
    }

private:
    AppController& m_app;
};

struct AppController::AppShownViewsHost final : ShownViews::Host {
    explicit AppShownViewsHost(AppController& app) : m_app(app) {}
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    AppFullScreenPreview* existingFullScreenPreview() const override { return m_app.existingFullScreenPreview(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    SelectionListPlace* selectionListPlace() const override { return m_app.selectionListPlace(); }

private:
    AppController& m_app;
};

struct AppController::AppImportFollowingHost final : ImportFollowing::Host {
    explicit AppImportFollowingHost(AppController& app) : m_app(app) {}
    void setIsStandardBlocked(bool blocked) override { m_app.setIsStandardBlocked(blocked); }
    ImportBookkeeping& importBookkeeping() const override { return m_app.importBookkeeping(); }
    FolderOpening& folderOpening() const override { return *m_app.m_folderOpening; }
    void refreshImportProgress() override {
        if (SavingController* saving = m_app.savingController()) {
            saving->refreshImportProgress();
        }
    }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }
    void refreshStatusBar() override { m_app.statusTexts().refreshStatusBar(); }
    void revalidateMenus() override { m_app.revalidateMenus(); }
    std::vector<MyTimelineView*> timelineStrips() const override { return m_app.timelineStrips(); }
    int64_t openFolderCount() const override { return m_app.openFolderCount(); }
    MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    FolderOutlinePlace& outline() const override { return *m_app.m_outlinePlace; }
    void processProjects(const QStringList& paths, bool onlyPackages) override {
        m_app.processProjects(paths, onlyPackages);
    }
    ShownSourceRebuilding& shownSource() const override { return m_app.shownSource(); }
    ThumbsController& thumbsController() const override { return m_app.thumbsController(); }
    SystemZoneFollowing& zoneFollowing() const override { return *m_app.m_zoneFollowing; }
    LOTController* tracks() const override { return m_app.lotController(); }
    void openMapForImport() override { m_app.openMapForImport(); }
    bool isSheetUp() const override { return m_app.sheetManager() && m_app.sheetManager()->hasSheet(); }

private:
    AppController& m_app;
};

struct AppController::AppSettingsHost final : SettingsFollowing::Host {
    explicit AppSettingsHost(AppController& app) : m_app(app) {}
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    void revalidateMenus() override { m_app.revalidateMenus(); }
    MyDroppedFolders* collection() const override { return m_app.m_dataSource.get(); }
    MyTimelinesController* timelines() const override { return m_app.m_timelinesController.get(); }
    VQSController* grid() const override { return m_app.m_grids ? m_app.m_grids->main() : nullptr; }
    void setMarkersNeedUpdate(bool need) override { m_app.setMarkersNeedUpdate(need); }

private:
    AppController& m_app;
};

struct AppController::AppToolbarHost final : ToolbarRefreshing::Host {
    explicit AppToolbarHost(AppController& app) : m_app(app) {}
    MainMenus* menus() const override { return m_app.menus(); }
    MainWindowController* mainWindowController() const override { return m_app.mainWindowController(); }
    MapPlaceController* mapPlace() const override { return m_app.mapPlace(); }
    MyPicInfoController* existingPicInfoController() const override { return m_app.existingPicInfoController(); }
    MyTimelinesController* timelinesController() const override { return m_app.m_timelinesController.get(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    int64_t openFolderCount() const override { return m_app.openFolderCount(); }
    MenuItemValidation validateMenuItem(const MenuItemInfo& item) const override {
        return m_app.validateMenuItem(item);
    }

private:
    AppController& m_app;
};
