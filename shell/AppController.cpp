#include "shell/AppHostAdapters.h"
#include "shell/AppCollectionPeers.h"
#include "shell/AppPlaceAdapters.h"
#include "shell/AppLateLoading.h"
#include "shell/menus/JumpMarkers.h"
#include "tracks/LOTController.h"
#include "shell/menus/ViewMenuCommands.h"
#include "shell/window/DragSessionOverlay.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/datetime/FolderShiftBarController.h"
#include "shell/help/MyHelpController.h"
#include "shell/help/UserGuideWindow.h"
#include "shell/info/InfoPopoverStates.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/sidebar/FolderOutlineView.h"
#include "shell/timeline/StripMenuPresenter.h"
#include "shell/sidebar/FolderSelectionControl.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/window/DayClock.h"
#include "folders/FileBrowser.h"
#include "shell/tracks/ThumbDragTrackPlacement.h"
#include "shell/tracks/TracksListController.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/window/navigation/ViewPlaceholder.h"
#include "datetime/NavigationCommands.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtGui/QCursor>
#include "shell/sheets/TimeZoneSheet.h"
#include "shell/AppController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/MoviePositionMenus.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/window/HubModeQueries.h"
#include "fullscreen/layers/FspMarkers.h"
#include "fullscreen/FullScreenPreviewController.h"

#include "folders/FolderPalette.h"
#include "saving/RenameTemplate.h"

#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderTree.h"
#include "sidebar/FolderMenuCatalog.h"
#include "sidebar/FolderSelectionModel.h"
#include "timeline/controller/MyTimelinesController.h"
#include "filters/QuickSelectCommands.h"
#include "filters/QuickSelections.h"
#include "timeline/source/SelectionKeeping.h"
#include "timeline/source/ShownSourceBuilder.h"
#include "timeline/source/SourceFilter.h"
#include "filters/FilterSourceController.h"
#include "timeline/controller/TimelinesHub.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/timeline/TimelineThumbsHost.h"

#include "datetime/DateAligner.h"
#include "datetime/DateClipboard.h"
#include "map/placing/LocationPlacing.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/datetime/AppDateEngines.h"
#include "shell/filters/FilterWindow.h"
#include "shell/window/events/AppEventFilter.h"
#include "datetime/FolderDateShift.h"
#include "datetime/SingleDateChanges.h"
#include "datetime/DateEngineSupport.h"
#include "shell/menus/AppMenuValidator.h"
#include "shell/sidebar/CollectionAdapters.h"
#include "shell/sidebar/FolderOutlineSidebar.h"
#include "shell/state/CollectionStateStore.h"
#include "shell/state/ShellStateViews.h"
#include "shell/state/InterruptedRunRescue.h"
#include "shell/menus/MainMenus.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/window/toolbar/MainToolbarController.h"
#include "shell/window/toolbar/ToolbarModel.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/sidebar/OpenFoldersInfo.h"
#include "shell/preferences/SettingsMigrations.h"
#include "shell/window/quit/QuitDecision.h"
#include "shell/sheets/SheetManager.h"
#include "shell/window/dimming/DimmProgress.h"
#include "shell/sidebar/ImportProgressDisplay.h"
#include "shell/sidebar/SidebarDropTarget.h"
#include "shell/AppPrefHub.h"
#include "shell/window/Appearance.h"
#include "shell/preferences/PrefWindow.h"
#include "shell/saving/LogController.h"
#include "shell/saving/SavingController.h"
#include "saving/SaveRenameRun.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyTrayWindow.h"
#include "shell/window/status/StatusStrip.h"
#include "shell/window/status/StatusTexts.h"
#include "shell/datetime/ThumbDateViewPlacing.h"
#include "shell/window/MainWindowFullScreen.h"
#include "shell/tracks/TracksUndoRestoring.h"
#include "shell/sidebar/DroppedPathRouting.h"
#include "shell/sidebar/FolderClosing.h"
#include "shell/window/quit/ApplicationQuit.h"
#include "shell/menus/MenuValidation.h"
#include "shell/datetime/SystemZoneFollowing.h"
#include "shell/window/AppActivation.h"
#include "shell/state/LaunchStateRestore.h"
#include "shell/timeline/ShownSourceRebuilding.h"
#include "shell/timeline/TimelineStripsPlace.h"
#include "shell/grid/GridPlace.h"
#include "shell/window/AuxiliaryWindows.h"
#include "shell/window/ExternalDragFocus.h"
#include "shell/sidebar/FolderOpening.h"
#include "shell/sidebar/FolderOutlinePlace.h"
#include "shell/state/StateProgress.h"
#include "shell/window/navigation/ShownViews.h"
#include "shell/sidebar/ImportFollowing.h"
#include "shell/preferences/SettingsFollowing.h"
#include "shell/window/toolbar/ToolbarRefreshing.h"
#include "shell/window/DragSessions.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"
#include "shell/lists/SelectionListPlace.h"
#include "lists/MySelectionListController.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/datetime/SystemTimeZoneWatcher.h"
#include "shell/datetime/TimeZoneChangeHandler.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/controls/ValueTransformer.h"

#include "datetime/UndoRestoration.h"
#include "folders/FolderGrids.h"
#include "folders/import/ImportBookkeeping.h"
#include "shell/sheets/AlertBox.h"
#include "shell/sheets/ImportOptionsSheet.h"
#include "shell/sheets/ShellImportUi.h"
#include "grid/GridRules.h"
#include "shell/grid/VQSController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MapPaneController.h"
#include "shell/grid/VQSView.h"
#include "sidebar/SidebarDrop.h"
#include "timeline/controller/ThumbDateViewAnchor.h"
#include "state/StagedFile.h"
#include "state/StateLocations.h"
#include "folders/watch/FolderWatchController.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "folders/MyDroppedFolders.h"
#include "media/readers/TimestampCodecs.h"
#include "media/thumbs/ThumbsController.h"
#include "media/writing/ExifToolDriver.h"
#include "platform/Localized.h"
#include "platform/RegisteredDefaults.h"
#include "platform/SupportFolder.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QKeySequence>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QDateTimeEdit>
#include <QtCore/QSignalBlocker>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcShell, "horavane.shell")

QString key(const char* name) { return QString::fromLatin1(name); }

}   // namespace

AppController::AppController(QObject* parent)
    : AppController(Outside{std::make_unique<SystemDayClock>(), std::make_unique<DesktopFileBrowser>()}, parent) {}

AppController::AppController(Outside outside, QObject* parent)
    : QObject(parent), m_xtController(std::make_unique<XtController>()),
      m_undoManager(std::make_unique<platform::UndoManager>()),
      m_menuCommandsHost(std::make_unique<AppMenuCommandsHost>(*this)),
      m_stripMenuHost(std::make_unique<AppStripMenuHost>(*this)),
      m_eventFilterHost(std::make_unique<AppEventFilterHost>(*this)),
      m_tracksListHost(std::make_unique<AppTracksListHost>(*this)),
      m_mainWindowHost(std::make_unique<AppMainWindowHost>(*this)),
      m_savingHost(std::make_unique<AppSavingHost>(*this)),
      m_folderSelectionHost(std::make_unique<AppFolderSelectionHost>(*this)),
      m_mainMenusHost(std::make_unique<AppMainMenusHost>(*this)),
      m_selectionListHost(std::make_unique<AppSelectionListHost>(*this)),
      m_mapPaneHost(std::make_unique<AppMapPaneHost>(*this)), m_sidebarHost(std::make_unique<AppSidebarHost>(*this)),
      m_picInfoHost(std::make_unique<AppPicInfoHost>(*this)),
      m_stateViewsHost(std::make_unique<AppStateViewsHost>(*this)),
      m_mapPlaceHost(std::make_unique<AppMapPlaceHost>(*this)),
      m_previewsBarHost(std::make_unique<AppPreviewsBarHost>(*this)),
      m_fullScreenPreviewHost(std::make_unique<AppFullScreenPreviewHost>(*this)),
      m_statusHost(std::make_unique<AppStatusHost>(*this)), m_statusTexts(std::make_unique<StatusTexts>(*m_statusHost)),
      m_staticAlertsHub(std::make_unique<AppStaticAlertsHub>(*this)),
      m_staticAlerts(std::make_unique<StaticAlerts>(*m_staticAlertsHub)),
      m_folderUnlockEvents(std::make_unique<AppFolderUnlockEvents>(*this)) {
    m_dayClock = std::move(outside.dayClock);
    m_fileBrowser = std::move(outside.fileBrowser);
    setUpThumbDatePlacing();
    setUpMainWindowFullScreen();
    setUpTracksUndo();
    m_dropHost = std::make_unique<AppDropHost>(*this);
    m_dropRouting = std::make_unique<DroppedPathRouting>(*m_dropHost);
    m_folderClosingHost = std::make_unique<AppFolderClosingHost>(*this);
    m_folderClosing = std::make_unique<FolderClosing>(*m_folderClosingHost);
    m_quitHost = std::make_unique<AppQuitHost>(*this);
    m_quit = std::make_unique<ApplicationQuit>(*m_quitHost);
    m_menuValidationHost = std::make_unique<AppMenuValidationHost>(*this);
    m_menuValidation = std::make_unique<MenuValidation>(*m_menuValidationHost);
    m_zoneFollowingHost = std::make_unique<AppZoneFollowingHost>(*this);
    m_zoneFollowing = std::make_unique<SystemZoneFollowing>(*m_zoneFollowingHost);
    m_activationHost = std::make_unique<AppActivationHost>(*this);
    m_activation = std::make_unique<AppActivation>(*m_activationHost);
    m_launchStateHost = std::make_unique<AppLaunchStateHost>(*this);
    m_launchState = std::make_unique<LaunchStateRestore>(*m_launchStateHost);
    m_shownSourceHost = std::make_unique<AppShownSourceHost>(*this);
    m_shownSource = std::make_unique<ShownSourceRebuilding>(*m_shownSourceHost);
    m_settingsHost = std::make_unique<AppSettingsHost>(*this);
    m_settings = std::make_unique<SettingsFollowing>(*m_settingsHost);
    m_settings->start();
    platform::UserDefaults& defaults = userDefaults();
    registerCommands();
    m_timelinesHub = std::make_unique<AppTimelinesHub>(*this);
    MyTimelinesController::Peers timelinePeers;
    timelinePeers.undoManager = m_undoManager.get();
    timelinePeers.defaults = &defaults;
    m_timelinesController = std::make_unique<MyTimelinesController>(*m_timelinesHub, timelinePeers);
    m_stripsHost = std::make_unique<AppStripsHost>(*this);
    m_stripsPlace = std::make_unique<TimelineStripsPlace>(*m_stripsHost);
    m_thumbsViews = std::make_unique<AppThumbsViews>(*this);
    m_thumbsHost = std::make_unique<TimelineThumbsHost>(*m_thumbsViews);
    thumbsController().setHost(m_thumbsHost.get());
    m_gridsHost = std::make_unique<AppGridsHost>(*this);
    m_grids = std::make_unique<GridPlace>(*m_gridsHost);
    // Beside the list or the map the grid of the timeline that leads shows, however it came to lead.
    m_timelinesController->setLeadingChangedHandler([this] { showOneGridBesideGuest(); });
    m_auxWindowsHost = std::make_unique<AppAuxiliaryWindowsHost>(*this);
    m_auxWindows = std::make_unique<AuxiliaryWindows>(*m_auxWindowsHost);
    m_folderOpeningHost = std::make_unique<AppFolderOpeningHost>(*this);
    m_folderOpening = std::make_unique<FolderOpening>(*m_folderOpeningHost);
    m_dragFocusHost = std::make_unique<AppDragFocusHost>(*this);
    m_dragFocus = std::make_unique<ExternalDragFocus>(*m_dragFocusHost);
    m_sheetFollowingHost = std::make_unique<AppSheetFollowingHost>(*this);
    m_sheetFollowing = std::make_unique<SheetFollowing>(*m_sheetFollowingHost);
    m_dragSessions = std::make_unique<DragSessions>(*m_dragFocusHost);
    m_outlinePlaceHost = std::make_unique<AppOutlinePlaceHost>(*this);
    m_outlinePlace = std::make_unique<FolderOutlinePlace>(*m_outlinePlaceHost);
    m_stateProgressHost = std::make_unique<AppStateProgressHost>(*this);
    m_stateProgress = std::make_unique<StateProgress>(*m_stateProgressHost);
    m_shownViewsHost = std::make_unique<AppShownViewsHost>(*this);
    m_shownViews = std::make_unique<ShownViews>(*m_shownViewsHost);
    m_toolbarHost = std::make_unique<AppToolbarHost>(*this);
    m_toolbarRefreshing = std::make_unique<ToolbarRefreshing>(*m_toolbarHost);
    m_importFollowingHost = std::make_unique<AppImportFollowingHost>(*this);
    m_importFollowing = std::make_unique<ImportFollowing>(*m_importFollowingHost);
    m_dateViews = std::make_unique<AppDateViews>(*this);
    m_dateEngines =
        std::make_unique<AppDateEngines>(*this, *m_undoManager, *m_timelinesController, *m_tracksUndo, *m_dateViews);
    setUpOpenFolders();
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    m_tokens.push_back(
        center.observe(notifications::kReloadThumbs, [this](const platform::Notification& n) { buildNewSource(&n); }));
    // The floating windows take the look and level of the mode in front when a preview opens or closes.
    for (const QLatin1StringView name : {notifications::kFspDidOpen, notifications::kFspDidClose}) {
        // Once the preview's opening or closing has settled, so that the mode in front is the new one.
        m_tokens.push_back(center.observe(name, [this](const platform::Notification&) {
            QTimer::singleShot(0, this, [this] { reValidateFloaters(); });
        }));
    }
    // The end of a folder's import: the source is rebuilt and random play takes the folder's items in.
    m_tokens.push_back(center.observe(notifications::kClearProgressBar, [this](const platform::Notification& n) {
        buildNewSource(&n);
        if (auto* folder = singleFolderOf(n.objectAs<MediaFolder>())) {
            m_timelinesController->timeline_previewOrigin().addFolderToRandomSource(*folder);
        }
    }));
    // The toolbar's item buttons follow the selection; the map's selection control the folder and its edit mode.
    for (const QLatin1StringView name :
         {notifications::kChangedPicSelectionCurrentIndex, notifications::kUpdatedFolderSelection,
          notifications::kChangedFolderEditMode}) {
        m_tokens.push_back(center.observe(name, [this](const platform::Notification&) { refreshToolbarItems(); }));
    }
}

AppLateLoading& AppController::lateLoading() {
    if (!m_lateLoading) {
        m_lateLoading = std::make_unique<AppLateLoading>(*this);
    }
    return *m_lateLoading;
}

AppController::~AppController() {
    delete m_eventFilter;   // no event reaches the controller while it ends
    m_eventFilter = nullptr;
    m_lateLoading.reset();   // its worker reads the folders, its sheet is the window's
    m_previewsBar.reset();
    m_picInfoController.reset();
    m_fullScreenPreview.reset();
    m_auxWindows->end();
    m_stateTray.reset();
    // The analysis thread ends first: it reaches the controller through the import's hub.
    m_dataSource->shutDownImports();
    // Thumbnail builds read the items' folders: none may run once the folders go.
    thumbsController().setHost(nullptr);
    thumbsController().cancelAllBuildsAndWait();
    m_sheetManager.reset();
    m_menus.reset();
    // The grids stop presenting their timelines while the window still holds their views.
    m_grids->detachSecond();
    delete findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    m_mapPlace.reset();
    m_grids->close();
    m_mainWindowController.reset();
}

// --- Undo bookkeeping of date steps ---------------------------------------------------------------------------------

void AppController::setUndoRedoLastAffectedObject(MediaFolder* folder) {
    m_dateEngines->undoRestoration().setUndoRedoLastAffectedObject(folder);
}

void AppController::setUndoRedoLastAffectedObject(MySinglePic* pic) {
    m_dateEngines->undoRestoration().setUndoRedoLastAffectedObject(pic);
}

void AppController::setUndoRedoSelection(MySinglePic* pic) {
    m_dateEngines->undoRestoration().setUndoRedoSelection(pic);
}

void AppController::setUndoRedoFirstRespState(int64_t state) {
    m_dateEngines->undoRestoration().setUndoRedoFirstRespState(state);
}

void AppController::undoRedoAddImageToMultiSelection(MySinglePic* pic) {
    m_dateEngines->undoRestoration().undoRedoAddImageToMultiSelection(pic);
}

void AppController::undoRedoAddMultiFromHashTable(const std::optional<QSet<MySinglePic*>>& pics) {
    m_dateEngines->undoRestoration().undoRedoAddMultiFromHashTable(pics);
}

void AppController::setPreventSelectionChangeAfterUndoRedo(bool prevent) {
    m_dateEngines->undoRestoration().setPreventSelectionChangeAfterUndoRedo(prevent);
}

void AppController::setDidUndoRedoMapAction(bool did) { m_dateEngines->undoRestoration().setDidUndoRedoMapAction(did); }

void AppController::setDidUndoRedoAddExiDateTimeTags(bool did) {
    m_dateEngines->undoRestoration().setDidUndoRedoAddExiDateTimeTags(did);
}

MainWindow* AppController::mainWindow() const {
    return m_mainWindowController ? m_mainWindowController->mainWindow() : nullptr;
}

// --- Launch ----------------------------------------------------------------------------------------------------------

void AppController::applicationWillFinishLaunching() {
    if (m_mainWindowController) {
        return;
    }
    platform::UserDefaults& defaults = userDefaults();
    SettingsMigrations(defaults, {}).beforeLaunchFinishes();

    m_mainWindowController = std::make_unique<MainWindowController>(*m_mainWindowHost);
    m_mainWindowController->setup();
    connect(this, &AppController::currentTimelineHeightTargetChanged, m_mainWindowController.get(),
            &MainWindowController::currentTimelineHeightTargetChanged);
    MainWindow* window = m_mainWindowController->mainWindow();
    m_mainWindowBackingScale = window->devicePixelRatioF();
    connect(window, &MainWindow::closeRequested, this, [this] { requestTermination(); });
    connect(window, &MainWindow::cancelOperationRequested, this, [this] { perform(CommandId::CancelOperation); });
    connect(window, &MainWindow::activationChanged, this, &AppController::applicationActiveChanged);
    m_menus = std::make_unique<MainMenus>(*m_mainMenusHost, *window->menuBar());
    m_sheetManager = std::make_unique<SheetManager>(*window);
    if (QWidget* content = window->centralWidget()) {
        m_stateProgress->attach(*content);
    }
    m_savingController = std::make_unique<SavingController>(*m_savingHost, *window, *m_sheetManager);
    m_savingController->registerCommands(m_commands);
    FullScreenCommands::routeTrashInto(m_commands, *this);
    FullScreenCommands::routeLivePhotoCompensationInto(m_commands, *this);
    ReimportCommands::registerInto(m_commands, *this);
    MovieStillCommands::registerInto(m_commands, *this);
    m_stripsPlace->setUp(*window);
    connect(this, &AppController::currentTimelineHeightTargetChanged, this,
            [this](double) { m_stripsPlace->timelineHeightChanged(); });
    setUpGridPlace(*window);
    setUpPreviewsBar(*window);
    setUpSidebarPlace(*window);
    if (m_sidebarController) {
        m_savingController->attachImportProgress(*m_sidebarController->barPlace());
    }
    connect(m_sheetManager.get(), &SheetManager::sheetsChanged, this, &AppController::sheetsChanged);

    // Locale and zone: the user date formatter follows them; a zone change is watched for.
    m_zoneFollowing->start();

    const QString support = platform::supportFolderPath();
    m_launchState->sweepInterruptedRuns(support);
    m_savingController->cleanUpAfterInterruptedRuns();   // before anything reads the files
    m_launchState->lookForStateToRestore(support);
    m_statusTexts->refreshStatusBar();
}

void AppController::applicationDidFinishLaunching() {
    applicationWillFinishLaunching();   // nothing when it ran already
    // The date codecs' tables are built before any background work can ask for them.
    TimestampCodecs::preheatFormatterCaches();
    m_isLaunched = true;
    if (!m_eventFilter) {
        m_eventFilter = new AppEventFilter(*m_eventFilterHost, this);
        m_activation->watchScreens();
    }

    platform::UserDefaults& defaults = userDefaults();
    SettingsMigrations::Environment environment;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        environment.mainScreenHeight = screen->geometry().height();
    }
    environment.showBookmarkAlert = [this](std::function<void(bool)> done) {
        m_auxWindows->askAboutLostBookmarks(std::move(done));
    };
    SettingsMigrations(defaults, environment).afterLaunchFinished();

    MainWindow* window = mainWindow();
    restoreNavigationAtQuit();
    m_mainWindowController->addMainToolbar();
    if (QToolButton* pullDown = m_mainWindowController->toolbarController()->folderSelectionButton()) {
        m_folderSelectionControl = std::make_unique<FolderSelectionControl>(*m_folderSelectionHost, *pullDown);
        // The pull-down is usable while a folder is open and the application is not blocked.
        connect(this, &AppController::isAppBlockedChanged, m_folderSelectionControl.get(),
                [this] { m_folderSelectionControl->updateFolderSelectionUI(); });
    }
    if (defaults.boolForKey(key("wasFullScreenOnQuit"))) {
        defaults.setValue(key("wasFullScreenOnQuit"), false);
        m_fullScreen->willChange(true);
        window->showFullScreen();
    } else {
        window->show();
    }
    defaults.setValue(key("stateAtQuitType"), 0);
    completeDidFinishLaunching();
}

void AppController::restoreNavigationAtQuit() {
    platform::UserDefaults& defaults = userDefaults();
    m_mainWindowController->restoreNavigation(defaults.integerForKey(key("stateAtQuitType")),
                                              splitType::fromNumber(defaults.integerForKey(key("splitAtQuitType"))));
}

void AppController::completeDidFinishLaunching() {
    m_launchState->complete();
    m_statusTexts->refreshStatusBar();
    revalidateMenus();
    Q_EMIT launchCompleted();
}

// --- Subsystems ------------------------------------------------------------------------------------------------------

void AppController::setUpOpenFolders() {
    m_importUiHost = std::make_unique<AppImportUiHost>(*this);
    m_importUi = std::make_unique<ShellImportUi>(*m_importUiHost);
    m_importBookkeeping = std::make_unique<AppImportHub>(*this, *m_importUi, m_importFollowing->peers());
    m_collectionHub = std::make_unique<AppCollectionHub>(*this);
    m_collectionTimelines = std::make_unique<AppCollectionTimelines>(*this);
    m_collectionSidebar = std::make_unique<AppCollectionSidebar>(*this);
    m_collectionWatching = std::make_unique<AppCollectionWatching>(*this);
    m_gridFolders = std::make_unique<GridFolders>([this](MySingleFolder& folder) {
        if (m_grids->main()) {
            m_grids->main()->removeFolderFromGrids(&folder);
        }
    });
    m_dataSource = std::make_unique<MyDroppedFolders>(
        *this, *m_importBookkeeping,
        MyDroppedFolders::Peers{*m_collectionHub, *m_collectionSidebar, *m_collectionTimelines, *m_gridFolders,
                                *m_collectionWatching, *m_fileBrowser});
    m_timeZoneSheetHost = std::make_unique<AppTimeZoneSheetHost>(*this);
    m_dataSource->setTimeZonePickerFactory(
        [this] { return std::make_unique<TimeZoneSheetController>(*m_timeZoneSheetHost); });
    m_folderWatchHost = std::make_unique<AppFolderWatchHost>(*this);
    m_folderWatch = std::make_unique<FolderWatchController>(*m_dataSource, *m_folderWatchHost);
    m_dataSourceInfo = std::make_unique<CollectionFoldersInfo>(*m_dataSource);
    setUpTracks();
    installFolderImporter(std::make_unique<CollectionImporter>(*m_dataSource, *m_importBookkeeping));
    setOpenFolders(m_dataSourceInfo.get());
    CollectionStateStore::Hooks stateHooks;
    m_stateProgress->fillStoreHooks(stateHooks);
    m_stateViews = std::make_unique<ShellStateViews>(*m_stateViewsHost);
    stateHooks.views = m_stateViews.get();
    stateHooks.finishRestore = [this](std::function<void()> then) { finishLaunchRestore(std::move(then)); };
    stateHooks.currentRenameTemplateData = [this] { return RenameTemplate::currentRenameTemplateData(userDefaults()); };
    stateHooks.restrictRenameType = [this]() -> int64_t {
        return m_savingController && m_savingController->renameSheet()
                   ? renameRestriction::number(m_savingController->sheetModel().restrictRenameType())
                   : 0;
    };
    installStateStore(std::make_unique<CollectionStateStore>(*m_dataSource, userDefaults(),
                                                             platform::supportFolderPath(), std::move(stateHooks)));
}

void AppController::installFolderImporter(std::unique_ptr<FolderImporter> importer) {
    m_folderOpening->install(std::move(importer));
}

FolderImporter* AppController::folderImporter() const { return m_folderOpening->importer(); }

void AppController::showOpenFolderPanel() { m_folderOpening->showOpenPanel(); }

void AppController::openFolders(const QStringList& folderPaths) { m_folderOpening->open(folderPaths); }

void AppController::processProjects(const QStringList& packagePaths, bool onlyPackages) {
    m_stateProgress->openPackages(packagePaths, onlyPackages);
}

void AppController::showStateProgress(bool saving, bool package) { m_stateProgress->showProgress(saving, package); }

void AppController::endStateProgress() { m_stateProgress->endProgress(); }

DimmProgress* AppController::dimmProgress() const { return m_stateProgress->overlay(); }

void AppController::installStateStore(std::unique_ptr<WorkingStateStore> store) {
    m_collectionStateStore = dynamic_cast<CollectionStateStore*>(store.get());
    m_stateStore = std::move(store);
}

MyHelpController& AppController::helpController() {
    if (!m_helpController) {
        m_helpController = std::make_unique<MyHelpController>(userDefaults());
    }
    return *m_helpController;
}

MyPicInfoController* AppController::picInfoController() {
    if (!m_picInfoController && mainWindow()) {
        m_picInfoController = std::make_unique<MyPicInfoController>(*m_picInfoHost);
    }
    return m_picInfoController.get();
}

void AppController::setOpenFolders(OpenFoldersInfo* folders) {
    m_openFolders = folders;
    for (const QLatin1StringView name : {notifications::kAddedFolder, notifications::kDeletedFolders}) {
        m_tokens.push_back(platform::NotificationCenter::main().observe(
            name, [this](const platform::Notification&) { m_statusTexts->refreshStatusBar(); }));
    }
    m_statusTexts->refreshStatusBar();
}

int64_t AppController::openFolderCount() const {
    return m_openFolders ? static_cast<int64_t>(m_openFolders->openFolders().size()) : 0;
}

// --- The shown source ------------------------------------------------------------------------------------------------

void AppController::buildNewSource(const platform::Notification* notification) {
    m_shownSource->request(notification ? notification->objectAs<MediaFolder>() : nullptr);
}

void AppController::buildNewSourceWithNewSelectionOption(int option, bool optimizedRefilterOnly) {
    m_shownSource->rebuildKeepingSelection(option, optimizedRefilterOnly);
}

bool AppController::isRefilterRunning() const { return m_shownSource->isRefilterRunning(); }

MediaFolder* AppController::selectedFolder() const { return m_selectedFolder; }

void AppController::setUpSidebarPlace(MainWindow& window) {
    FolderOutlineView* view = &m_outlinePlace->makeView();
    // The folder date-shift bar sits under the outline, in the sidebar's bar place.
    auto* shiftBar = new FolderDateShiftBar;
    m_sidebarController =
        std::make_unique<MySidebarController>(*m_sidebarHost, *m_dayClock, *m_staticAlerts, *view, *shiftBar);
    m_sidebarController->registerCommands(m_commands);
    setUpFilterSourceController();
    if (window.statusStrip()) {
        setUpFilterButton(*window.statusStrip());
    }
    setUpSearchBar();
    setUpTracksList();
    window.setView(MainWindow::Place::Sidebar, m_sidebarController->sidebarContentView());
    m_folderShiftBarHost = std::make_unique<AppFolderShiftBarHost>(*this);
    m_folderShiftBar = std::make_unique<FolderShiftBarController>(*m_folderShiftBarHost, *shiftBar);
    connect(this, &AppController::isAppBlockedChanged, m_folderShiftBar.get(),
            [this](bool blocked) { m_folderShiftBar->appBlockedChanged(blocked); });
    m_outlineHost = std::make_unique<AppOutlineHost>(*this);
    m_outlineSidebar = std::make_unique<FolderOutlineSidebar>(*m_outlineHost, *m_dataSource, *view);
    SidebarDropTarget::Hooks drop;
    drop.context = [this] { return m_dropRouting->dropContext(); };
    drop.isDarkMode = [] { return isDarkMode(); };
    drop.rememberFocus = [this] { rememberFirstRespWhenStartingExternalDrag(); };
    drop.restoreFocus = [this] { restoreFirstRespWhenStartingExternalDrag(); };
    drop.forgetFocus = [this] { clearFirstRespWhenStartingExternalDrag(); };
    drop.open = [this](const QStringList& paths) { return m_dropRouting->openDroppedPaths(paths, false); };
    // A drop gives the keyboard to the folder list the target covers.
    (new SidebarDropTarget(*m_sidebarController->sidebarContentView(), std::move(drop)))->setFocusProxy(view);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QTreeView::customContextMenuRequested, this, [this](const QPoint& at) { showFolderMenu(at); });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    // Every change made or saved ("expertRelevantChangeWasMade") may change a row's dates, unsaved mark or corrections.
    for (const QLatin1StringView name :
         {notifications::kAddedFolder, notifications::kDeletedFolders, notifications::kClearProgressBar,
          notifications::kReloadThumbs, notifications::kExpertRelevantChangeWasMade,
          notifications::kFolderFirstOrLastDateChanged}) {
        m_tokens.push_back(center.observe(name, [this](const platform::Notification&) { refreshFolderOutline(); }));
    }
    refreshFolderOutline();
}

void AppController::refreshFolderOutline() { m_outlinePlace->refresh(); }

void AppController::reloadAllFoldersInfos() {
    // The rows are read from the folders again (dates, unsaved marks, corrections); the selection and scroll stay.
    refreshFolderOutline();
}

void AppController::rebuildAllFolders() { refreshFolderOutline(); }

void AppController::setActiveSearchStringFolders(const QString& search) {
    m_activeSearchStringFolders = search;
    updateFolderSearchStringHighlighting();
}

void AppController::updateFolderSearchStringHighlighting() {
    if (m_folderSelectionControl) {
        m_folderSelectionControl->updateSearchStringHighlighting();
    }
}

std::vector<MyTimelineView*> AppController::timelineStrips() const { return m_stripsPlace->strips(); }

MyTimelineView* AppController::mainTimelineStrip() const { return m_stripsPlace->mainStrip(); }

VQSController* AppController::vqsController() const { return m_grids->main(); }

void AppController::attachTimelineViews() { m_stripsPlace->attachViews(); }

void AppController::addOrRemoveSecondTimeline(SecondTimeline kind) { m_stripsPlace->addOrRemoveSecond(kind); }

void AppController::removeSecondTimeline() { m_stripsPlace->removeSecond(); }

void AppController::setUpGridPlace(MainWindow& window) {
    m_grids->setUp(window);
    m_grids->wireNavigation(m_mainWindowController->navigationViews());
    m_mainWindowController->navigationViews().setViewsChangedHandler([this] {
        applySplitOrientation();
        placeSizeSlider();
        const bool gridShows = m_grids->main() && m_grids->main()->theView() && m_grids->main()->theView()->isVisible();
        if (gridShows) {
            m_grids->keepMainInViewAfterNavigation();
        }
        if (SelectionListPlace* list = selectionListPlace()) {
            list->keepMainInViewAfterNavigation(gridShows);
        }
    });
    applySplitOrientation();   // laid out as the setting says before anything shows
    m_mainWindowController->navigationViews().setFullScreenHandlers([this] { return isFspOrVqsFspInFront(); },
                                                                    [this](int64_t tag) { fullScreenGoTo(tag); });
    setUpMapPlace();
    // The selection list in the list's place (a child of the hub, gone before the window).
    auto* list = new SelectionListPlace(*m_selectionListHost, *m_staticAlerts, this);
    list->registerCommands(m_commands);
    list->wireNavigation(m_mainWindowController->navigationViews());
    m_mainWindowController->navigationViews().setNavigationFocusHandlers(
        [this](bool on) { m_grids->setJustTempState(on); },
        [this, list = QPointer<SelectionListPlace>(list)] {
            m_grids->keepNavigationFocus(list, isFspOrVqsFspInFront());
        });
    window.setView(MainWindow::Place::List, list->placeWidget());
    m_dataSource->setSelectionListFactory([list](MyDroppedFolders&) { return list->newFolderSelectionList(); });
    m_grids->attachViews();
}

void AppController::setUpMapPlace() {
    m_mapPlace = std::make_unique<MapPlaceController>(*m_mapPlaceHost);
    connect(this, &AppController::isAppBlockedChanged, m_mapPlace.get(),
            [this](bool blocked) { m_mapPlace->appBlockedChanged(blocked); });
    connect(this, &AppController::thumbDateViewShownChanged, m_mapPlace.get(),
            [this](bool shown) { m_mapPlace->thumbDateViewShownChanged(shown); });
    m_mapPlace->registerCommands(m_commands);
    m_mapPlace->wireNavigation(m_mainWindowController->navigationViews(), [this](bool shown) {
        m_sidebarController->mapShown(shown);
        if (m_tracksList) {
            m_tracksList->repositionUI();
        }
        // The tiles carry drag pins while the map shows.
        if (m_previewsBar) {
            m_previewsBar->controller().repositionLayers();
        }
    });
}

std::unique_ptr<VQSController> AppController::newGridController(MyTimeline& timeline, int64_t type, int64_t slot,
                                                                QWidget* parent, std::function<void()> closeGrid) {
    return m_grids->newController(timeline, type, slot, parent, std::move(closeGrid));
}

void AppController::refreshPreviewsBarPlace() {
    m_grids->showPreviewsPlace(m_mainWindowController && m_mainWindowController->navigationViews().isGridShown());
}

void AppController::setUpPreviewsBar(MainWindow& window) {
    auto* main = new QWidget;
    window.setView(MainWindow::Place::PreviewsBar, main);
    auto* side = new QWidget;
    window.setView(MainWindow::Place::SidePreviewsBar, side);
    m_previewsBar = std::make_unique<AppPreviewsBar>(*m_previewsBarHost, main, m_grids->previewsPlace(), side);
}

// --- Folders ---------------------------------------------------------------------------------------------------------

MediaFolder* AppController::locationActiveFolder() const {
    return m_mapPlace ? m_mapPlace->locationActiveFolder() : nullptr;
}

void AppController::selectFolder(MediaFolder* folder, bool scrollWhenSelected) {
    m_outlinePlace->select(folder, scrollWhenSelected);
}

void AppController::selectFolderWithAndCurrentVqsSelection() { m_outlinePlace->selectFolderOfGridSelection(); }

// --- Blocking and modes ----------------------------------------------------------------------------------------------

void AppController::setIsStandardBlocked(bool blocked) {
    if (m_isStandardBlocked == blocked) {
        return;
    }
    m_isStandardBlocked = blocked;
    Q_EMIT isAppBlockedChanged(isAppBlocked());
    if (FilterWindow* filterWindow = FilterWindow::existing()) {
        filterWindow->applicationBlockedChanged();
    }
    revalidateMenus();
}

HubModeQueries::PreviewState AppController::previewState() const { return m_shownViews->previewState(); }

bool AppController::isListActive() const { return m_shownViews->isListActive(); }

bool AppController::isMapVisible() const { return m_shownViews->isMapVisible(); }

bool AppController::isMapShown() const { return m_shownViews->isMapShown(); }

void AppController::openMap() { m_shownViews->openMap(); }

void AppController::openMapForImport() { m_shownViews->openMapForImport(); }

bool AppController::isAnyPrevOpening() const { return HubModeQueries::isAnyPrevOpening(previewState()); }

bool AppController::isFspOrVqsFspInFront() const { return HubModeQueries::isFspOrVqsFspInFront(previewState()); }

bool AppController::isFullscreen() const { return mainWindow() && mainWindow()->isFullScreen(); }

void AppController::setMainWindowFullScreen(bool on) { m_fullScreen->setFullScreen(on); }

bool AppController::isFullscreenChanging() const { return m_fullScreen->isChanging(); }

void AppController::setIsWindowClosingSuspended(bool suspended) { m_fullScreen->setClosingSuspended(suspended); }

void AppController::setCurrentTimelineHeightTarget(double height) {
    if (m_currentTimelineHeightTarget == height) {
        return;
    }
    m_currentTimelineHeightTarget = height;
    Q_EMIT currentTimelineHeightTargetChanged(height);
}

// --- Commands --------------------------------------------------------------------------------------------------------

// The application assembles its commands from the feature command groups, each given the application as the host of
// what it needs; the window's parts (saving, the sidebar, the list, the map) add theirs as they are made. A later
// group may wrap a command an earlier one registered.
void AppController::registerCommands() {
    SourceOptionCommands::registerInto(m_commands, *this);
    FullScreenCommands::registerInto(m_commands, *this);
    DateCommands::registerInto(m_commands, *this);
    // Registers "invertSelection:" again, with the same handler as the date commands' (the later one is kept).
    QuickSelectionCommands::registerInto(m_commands, *this);
    FilterCommands::registerInto(m_commands, *this);
    SearchCommands::registerInto(m_commands, *this);
    FileCommands::registerInto(m_commands, *this);
    EditCommands::registerInto(m_commands, *this);
    WindowCommands::registerInto(m_commands, *this);
    TimelineCommands::registerInto(m_commands, *this);
    ViewCommands::registerInto(m_commands, *this);
    FolderCommands::registerInto(m_commands, *this);
    FullScreenCommands::routeRatingsInto(m_commands, *this);
}

void AppController::keepObserver(platform::ObserverToken token) { m_tokens.push_back(std::move(token)); }

AppStateTray& AppController::appStateTray() {
    if (!m_stateTray) {
        m_stateTrayHost = std::make_unique<AppStateTrayHost>(*this);
        m_stateTray = std::make_unique<AppStateTray>(*m_stateTrayHost);
        connect(this, &AppController::isAppBlockedChanged, m_stateTray.get(),
                [this](bool) { m_stateTray->appBlockedChanged(); });
    }
    return *m_stateTray;
}

bool AppController::isEmptyCachesOptionVisible() const { return m_auxWindows->isEmptyCachesOptionVisible(); }

void AppController::setEmptyCachesOptionVisible(bool visible) { m_auxWindows->setEmptyCachesOptionVisible(visible); }

void AppController::showPrefPanel() { m_auxWindows->showPreferences(); }

LogController* AppController::logController() const { return m_auxWindows->errorLog(); }

void AppController::showErrorLog(const QString& text) { m_auxWindows->showErrorLog(text); }

void AppController::openHelpUrl() { m_auxWindows->showUserGuide(); }

QMessageBox* AppController::openAlert() const { return m_auxWindows->openAlert(); }

void AppController::showAlert(const QString& textKey, std::function<void()> afterwards, const QString& informative) {
    m_auxWindows->showAlert(textKey, std::move(afterwards), informative);
}

void AppController::showErrorLog() { showErrorLog(QString()); }

UserGuideWindow* AppController::userGuideWindow() const { return m_auxWindows->userGuide(); }

void AppController::showAppStateTray() {
    appStateTray().show();
    updateWindowLevelFor(appStateTray().window());
}

void AppController::prefsChanged() { m_settings->prefsChanged(); }

int64_t AppController::folderColorsCount() const { return m_settings->folderColorsCount(); }

bool AppController::sortLPsByMov() const { return m_settings->sortLPsByMov(); }

void AppController::changePrefFixDateDateToNow() { m_settings->changePrefFixDateDateToNow(); }

void AppController::setURLForKey(const QString& path, const QString& name) { m_settings->setURLForKey(path, name); }

QString AppController::urlForKey(const QString& name) const { return m_settings->urlForKey(name); }

void AppController::invertSetting(const QString& name) { m_settings->invertSetting(name); }

void AppController::toggleHighlightingWithKey(const QString& name) { m_settings->toggleHighlightingWithKey(name); }

void AppController::perform(CommandId command, qint64 tag) {
    if (!m_commands.run(command, tag)) {
        qCInfo(lcShell) << "command" << commandName(command) << "is not part of this build";
        showAlert(key("notAvailable_command"));
        return;
    }
    revalidateMenus();
}

MenuCommandHost& AppController::menuCommands() const { return *m_menuCommandsHost; }

strip_menu_presenter::Host& AppController::stripMenus() const { return *m_stripMenuHost; }

MapPaneController::Host& AppController::mapPaneHost() const { return *m_mapPaneHost; }

bool AppController::canPerform(const QString& action) const {
    const std::optional<CommandId> command = commandNamed(action);
    return command && m_commands.contains(*command);
}

MenuItemValidation AppController::validateMenuItem(const MenuItemInfo& item) const {
    return m_menuValidation->validate(item);
}

view_menu::Settings AppController::viewMenuSettings() const { return m_menuValidation->viewMenuSettings(); }

view_menu::Views AppController::viewMenuViews() const { return m_menuValidation->viewMenuViews(); }

std::pair<int64_t, bool> AppController::selectedFolderCount() const {
    const MediaFolder* folder = selectedFolder();
    return folder ? std::pair<int64_t, bool>{folder->compoundFoldersCount(), folder->isCompound()}
                  : std::pair<int64_t, bool>{0, false};
}

void AppController::revalidateMenus() { m_toolbarRefreshing->revalidateMenus(); }

void AppController::refreshToolbarItems() { m_toolbarRefreshing->refreshToolbarItems(); }

void AppController::refreshInfoToolbarItem() { m_toolbarRefreshing->refreshInfoItem(); }

bool AppController::isTrayVisibleOverMainWindow() const {
    const MainWindow* window = mainWindow();
    return m_stateTray && window && m_stateTray->isShownOver(*window);
}

void AppController::cancelTrayOperation() {
    if (m_stateTray) {
        m_stateTray->cancelOperation();
    }
}

DraggingSession* AppController::newDraggingSession() { return m_dragSessions->newSession(); }

DragSessionOverlay* AppController::dragSessionOverlay() const { return m_dragSessions->overlay(); }

DraggingSession* AppController::draggingSessionController() const { return m_dragSessions->session(); }

// --- Quitting --------------------------------------------------------------------------------------------------------

void AppController::requestTermination() { m_quit->request(); }

void AppController::requestTerminationWithQuitState(int64_t customQuitState) {
    m_quit->requestWithQuitState(customQuitState);
}

void AppController::replyToApplicationShouldTerminate(bool quit) { m_quit->reply(quit); }

void AppController::applicationWillTerminate() { m_quit->applicationWillTerminate(); }

bool AppController::isTerminating() const { return m_quit->isTerminating(); }

void AppController::removeCurrentFolder(qint64 tag) { m_folderClosing->closeSelected(tag); }

void AppController::removeAllFolders() { m_folderClosing->closeAllStoppingPreview(); }

// --- Settings toggles and helpers ------------------------------------------------------------------------------------

bool AppController::isDarkMode() { return appearance::isDarkMode(); }

void AppController::setPrevUsesFastRedraw(bool on) {
    if (on) {
        m_prevUsesFastRedraw = true;
        return;
    }
    if (!m_prevUsesFastRedraw) {
        return;
    }
    m_prevUsesFastRedraw = false;
    platform::NotificationCenter::main().post(notifications::kPrevFastRedrawTurnedOff);
}

void AppController::rememberFirstRespWhenStartingExternalDrag() { m_dragFocus->remember(); }

void AppController::clearFirstRespWhenStartingExternalDrag() { m_dragFocus->forget(); }

void AppController::restoreFirstRespWhenStartingExternalDrag() { m_dragFocus->restore(); }

void AppController::systemTimeZoneDidChangeNotification() { m_zoneFollowing->systemTimeZoneDidChange(); }

bool AppController::isTimezoneRefreshPaused() const { return m_zoneFollowing->isRefreshPaused(); }

void AppController::setIsTimezoneRefreshPaused(bool paused) { m_zoneFollowing->setRefreshPaused(paused); }

void AppController::applicationActiveChanged(bool active) { m_zoneFollowing->applicationActiveChanged(active); }

UserDateFormatter* AppController::userDateFormatter() const { return m_zoneFollowing->formatter(); }

void AppController::setFoldersToOpenAtLaunch(const QStringList& folders) { m_launchState->setFoldersToOpen(folders); }

void AppController::applicationDidBecomeActive() { m_activation->didBecomeActive(); }

void AppController::applicationDidResignActive() { m_activation->didResignActive(); }

bool AppController::isAppInactive() const { return m_activation->isInactive(); }

bool AppController::didHandleActivationAndOrReopen() const { return m_activation->didHandleActivationAndOrReopen(); }

const ThumbsHost* AppController::thumbsHost() const { return m_thumbsHost.get(); }
