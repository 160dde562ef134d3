#include "shell/AppHostAdapters.h"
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
#include "media/item/MySinglePic.h"
#include "folders/MyDroppedFolders.h"
#include "media/readers/TimestampCodecs.h"
#include "media/thumbs/ThumbsController.h"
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
    : QObject(parent), m_undoManager(std::make_unique<platform::UndoManager>()),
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
      m_statusHost(std::make_unique<AppStatusHost>(*this)),
      m_statusTexts(std::make_unique<StatusTexts>(*m_statusHost)) {
    AppHub::install(this);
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
    platform::UserDefaults& defaults = userDefaults();
    platform::RegisteredDefaults::registerAll(defaults);

    // Construction-time migrations need the stored version before anything else changes the settings.
    SettingsMigrations(defaults, {}).atApplicationConstruction();
    if (!defaults.hasStoredValue(key("prefFixDateDate"))) {
        changePrefFixDateDateToNow();
    }
    SettingsMigrations::clampTimelineHeights(defaults);

    for (const char* name :
         {"BoolToNSColorTransformer", "BoolToWhiteColorTransformer", "SaveNegateBooleanTransformer"}) {
        ValueTransformer::setNamed(QLatin1String(name), ValueTransformer::makeOfClass(QLatin1String(name)));
    }

    m_sortLPsByMovCached = defaults.boolForKey(key("sortLPsByMov"));
    for (const QString& palette : {FolderPalette::kFolderColorsKey, FolderPalette::kUseMonoFolderColorsKey}) {
        m_tokens.push_back(defaults.observe(palette, [this](const QVariant&) { m_folderColorsCount = -1; }));
    }
    m_tokens.push_back(defaults.observe(key("sortLPsByMov"),
                                        [this](const QVariant& value) { m_sortLPsByMovCached = value.toBool(); }));
    m_tokens.push_back(defaults.observe(key("preventCustomDatePicker"), [this](const QVariant& value) {
        // Only a real change counts: the same value posted again changes no picker.
        if (!m_userPrefsObservingWA.isValueChanged(value, key("preventCustomDatePicker"))) {
            return;
        }
        platform::NotificationCenter::main().post(notifications::kDatePickerTypeChanged);
    }));
    registerCommands();
    m_timelinesHub = std::make_unique<AppTimelinesHub>(*this);
    MyTimelinesController::Peers timelinePeers;
    timelinePeers.hub = m_timelinesHub.get();
    timelinePeers.undoManager = m_undoManager.get();
    timelinePeers.defaults = &defaults;
    m_timelinesController = std::make_unique<MyTimelinesController>(timelinePeers);
    // Beside the list or the map the grid of the timeline that leads shows, however it came to lead.
    m_timelinesController->setLeadingChangedHandler([this] { showOneGridBesideGuest(); });
    m_dateEngines = std::make_unique<AppDateEngines>(
        *this, *m_undoManager, *m_timelinesController, *m_tracksUndo,
        AppDateEngines::Views{[this] { buildNewSource(nullptr); }, [] { QApplication::beep(); },
                              [this] { return HubModeQueries::isVqsSelectionModeVisible(previewState()); },
                              [this] { return HubModeQueries::isVqsSelectionModeVisibleNonSplit(previewState()); },
                              [this] { return isAnyPrevOpening(); }, [this] { return m_vqsController.get(); },
                              [this] { return isMapVisible(); },
                              [this](const std::vector<MySinglePic*>& pics, bool reuse) {
                                  if (m_mapPlace) {
                                      m_mapPlace->locationController().refreshAfterUndoRedo(pics, reuse);
                                  }
                              }});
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
        if (auto* folder = dynamic_cast<MySingleFolder*>(n.objectAs<MediaFolder>())) {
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

void AppController::refreshInfoToolbarItem() {
    MainToolbarController* toolbar = m_mainWindowController ? m_mainWindowController->toolbarController() : nullptr;
    if (QAction* info = toolbar ? toolbar->itemForIdentifier(ToolbarModel::kInfo) : nullptr) {
        MenuItemInfo item;
        item.action = commandName(CommandId::ShowPicInfos);
        info->setEnabled(validateMenuItem(item).enabled);
        info->setChecked(m_picInfoController &&
                         (m_picInfoController->isBivActivated() || m_picInfoController->isGuest()));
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
    m_prefWindow.reset();
    delete m_logController.data();   // none when the main window took it along
    m_stateTray.reset();
    // The analysis thread ends first: it reaches the controller through the import's hub.
    m_dataSource->shutDownImports();
    // Thumbnail builds read the items' folders: none may run once the folders go.
    thumbsController().setHost(nullptr);
    thumbsController().cancelAllBuildsAndWait();
    m_sheetManager.reset();
    m_menus.reset();
    // The grids stop presenting their timelines while the window still holds their views.
    detachSecondGrid();
    delete findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    m_mapPlace.reset();
    m_vqsController.reset();
    m_mainWindowController.reset();
    AppHub::uninstall(this);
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
        DimmProgress::Hooks dimmHooks;
        dimmHooks.positioningFrame = [this] { return dimmViewPositioningFrame(); };
        dimmHooks.clearStandardBlocked = [this] { setIsStandardBlocked(false); };
        dimmHooks.isDark = [] { return isDarkMode(); };
        m_dimmProgress = std::make_unique<DimmProgress>(*content, std::move(dimmHooks));
    }
    m_savingController = std::make_unique<SavingController>(*m_savingHost, *window, *m_sheetManager);
    m_savingController->registerCommands(m_commands);
    FullScreenCommands::routeTrashInto(m_commands, *this);
    FullScreenCommands::routeLivePhotoCompensationInto(m_commands, *this);
    ReimportCommands::registerInto(m_commands, *this);
    MovieStillCommands::registerInto(m_commands, *this);
    setUpTimelinesPlace(*window);
    setUpGridPlace(*window);
    setUpPreviewsBar(*window);
    setUpSidebarPlace(*window);
    if (m_sidebarController) {
        m_savingController->attachImportProgress(*m_sidebarController->barPlace());
    }
    // A sheet blocks the interface while it is up.
    connect(m_sheetManager.get(), &SheetManager::sheetsChanged, this, [this](bool up) {
        setIsStandardBlocked(up);
        if (!up) {
            selectFolderAfterImport();
        }
    });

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
        // Screens that change their frame, come or go.
        const auto watch = [this](QScreen* screen) {
            connect(screen, &QScreen::geometryChanged, this, [this] { applicationDidChangeScreenParameters(); });
        };
        for (QScreen* screen : QGuiApplication::screens()) {
            watch(screen);
        }
        connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
            watch(screen);
            applicationDidChangeScreenParameters();
        });
        connect(qApp, &QGuiApplication::screenRemoved, this, [this] { applicationDidChangeScreenParameters(); });
    }

    platform::UserDefaults& defaults = userDefaults();
    SettingsMigrations::Environment environment;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        environment.mainScreenHeight = screen->geometry().height();
    }
    environment.showBookmarkAlert = [this](std::function<void(bool)> done) {
        auto* box = new QMessageBox(QMessageBox::Warning, platform::localized(key("indivBugTitle")),
                                    platform::localized(key("indivBugMsg")), QMessageBox::NoButton, mainWindow());
        QPushButton* again = box->addButton(platform::localized(key("indivBugDefault")), QMessageBox::AcceptRole);
        box->addButton(platform::localized(key("indivBugAlternate")), QMessageBox::RejectRole);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        setIsStandardBlocked(true);
        connect(box, &QMessageBox::finished, this, [this, box, again, done] {
            setIsStandardBlocked(false);
            done(box->clickedButton() == static_cast<QAbstractButton*>(again));
        });
        box->open();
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
    restoreNavigation(defaults.integerForKey(key("stateAtQuitType")), defaults.integerForKey(key("splitAtQuitType")));
}

void AppController::restoreNavigation(int64_t stateAtQuitType, int64_t split) {
    if (!m_mainWindowController) {
        return;
    }
    const QuitDecision::QuitNavigation navigation = QuitDecision::decodeStateAtQuit(stateAtQuitType);
    MainNavigator& navigator = m_mainWindowController->navigator();
    if (navigation.tag > 0) {
        navigator.toggleMainNavi(navigation.tag);
        if (split != 0) {
            navigator.toggleSplits(MainNavigation::splitTagForSplitType(split));
        }
    } else {
        navigator.selectSegment(0);
    }
}

void AppController::completeDidFinishLaunching() {
    m_launchState->complete();
    m_statusTexts->refreshStatusBar();
    revalidateMenus();
    Q_EMIT launchCompleted();
}

// --- Subsystems ------------------------------------------------------------------------------------------------------

void AppController::setUpOpenFolders() {
    ImportBookkeeping::Peers peers;
    peers.setStandardBlocked = [this](bool blocked) { setIsStandardBlocked(blocked); };
    peers.importStateChanged = [this] {
        if (m_savingController) {
            m_savingController->refreshImportProgress();
        }
        // The last folder's end arrives before the count of folders in import returns to 0.
        if (!m_importBookkeeping->isImporting() && m_importer && !m_importer->isImporting()) {
            if (MainWindow* window = mainWindow()) {
                window->statusStrip()->clearProgress();
            }
            m_statusTexts->refreshStatusBar();
        }
        revalidateMenus();
        // The strips hide their pictures while an import runs and show them again after it.
        for (MyTimelineView* strip : timelineStrips()) {
            strip->redrawAll();
        }
    };
    peers.currentDropKeys = [] {
        // Ctrl stands where the design has Command, the Meta key where it has Control.
        const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
        return ImportHub::DropKeys{held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
                                   held.testFlag(Qt::MetaModifier), held.testFlag(Qt::AltModifier)};
    };
    peers.openFolderCount = [this] { return openFolderCount(); };
    peers.hasSelectedFolder = [this] { return m_selectedFolder != nullptr; };
    peers.selectFolder = [this](MySingleFolder& folder) {
        // In the next pass, once the outline shows the folder as loaded (a folder still loading takes no selection),
        // unless another folder is chosen meanwhile.
        m_folderToSelectAfterImport = folder.sfFolderPath();
        m_selectedAtImportEnd = m_selectedFolder;
        QTimer::singleShot(0, this, [this] { selectFolderAfterImport(); });
    };
    peers.processProjects = [this](const QStringList& paths, int64_t type) { processProjects(paths, type == 1); };
    // The import hands its items to the thumbnail service and holds its automatic building back while it runs.
    peers.increaseLiveThumbBlock = [this](bool express) {
        if (express) {
            m_shownSource->expressImportStarted();
        }
        thumbsController().increaseLiveThumbBlock(express);
    };
    peers.decreaseLiveThumbBlock = [this](bool express) {
        if (express) {
            m_shownSource->expressImportEnded();
        }
        thumbsController().decreaseLiveThumbBlock(express);
    };
    peers.checkThumbs = [this] { thumbsController().checkThumbs(); };
    peers.addImageWithoutThumb = [this](MySinglePic& pic) { thumbsController().addImageWithoutThumb(pic); };
    peers.isThumbCachePurged = [this] { return thumbsController().isThumbCachePurged(); };
    peers.systemTimeZoneDidChange = [this] { m_zoneFollowing->handleChangeAfterImports(); };
    peers.setIsThumbCachePurged = [this](bool purged) { thumbsController().setIsThumbCachePurged(purged); };
    // GPX files dropped with media or found in a folder go to the tracks list; no map exists yet to open.
    peers.processSingleImportedGpxs = [this](const std::vector<DroppedItem>& items) {
        processSingleImportedGpxs(items);
    };
    peers.processImportedGpxs = [this](MySingleFolder& folder) { m_lotController->processImportedGpxs(&folder); };
    peers.didAddTrack = [this] { return m_lotController && m_lotController->takeDidAddTrack(); };
    peers.openMap = [this] { openMapForImport(); };
    m_importUiHost = std::make_unique<AppImportUiHost>(*this);
    m_importUi = std::make_unique<ShellImportUi>(*m_importUiHost);
    m_importBookkeeping = std::make_unique<ImportBookkeeping>(userDefaults(), *m_importUi, std::move(peers));
    m_collectionHub = std::make_unique<CollectionHub>(*m_importBookkeeping, [this] { return isAppBlocked(); });
    m_collectionHub->setTempStatusShower([this](const QString& text) { m_statusTexts->showTempStatus(text); });
    m_collectionHub->setUndoRestoration(&m_dateEngines->undoRestoration());
    MyDroppedFolders::Peers collectionPeers;
    collectionPeers.hub = m_collectionHub.get();
    collectionPeers.timelines = m_timelinesController.get();
    m_gridFolders = std::make_unique<GridFolders>([this](MySingleFolder& folder) {
        if (m_vqsController) {
            m_vqsController->removeFolderFromGrids(&folder);
        }
    });
    collectionPeers.grids = m_gridFolders.get();
    m_dataSource = std::make_unique<MyDroppedFolders>(*this, *m_importBookkeeping, collectionPeers);
    m_timeZoneSheetHost = std::make_unique<AppTimeZoneSheetHost>(*this);
    m_dataSource->setTimeZonePickerFactory(
        [this] { return std::make_unique<TimeZoneSheetController>(*m_timeZoneSheetHost); });
    m_folderWatchHost = std::make_unique<AppFolderWatchHost>(*this);
    m_folderWatch = std::make_unique<FolderWatchController>(*m_dataSource, m_folderWatchHost.get());
    m_dataSourceInfo = std::make_unique<CollectionFoldersInfo>(*m_dataSource);
    setUpTracks();
    installFolderImporter(std::make_unique<CollectionImporter>(*m_dataSource, *m_importBookkeeping));
    setOpenFolders(m_dataSourceInfo.get());
    CollectionStateStore::Hooks stateHooks;
    stateHooks.setBlocked = [this](bool blocked) {
        setIsStandardBlocked(blocked);
        if (blocked) {
            showStateProgress(false, false);
        } else {
            endStateProgress();
        }
    };
    stateHooks.alert = [this](const QString& textKey, const QStringList& details) {
        qCWarning(lcShell).noquote() << platform::localized(textKey) << details.join(QStringLiteral("; "));
        // What went wrong, each part on a line of its own: which folders, which members, why.
        showAlert(textKey, {}, details.join(QLatin1Char('\n')));
    };
    m_stateViews = std::make_unique<ShellStateViews>(*m_stateViewsHost);
    stateHooks.views = m_stateViews.get();
    stateHooks.progressText = [this](const QString& text) {
        if (m_dimmProgress) {
            m_dimmProgress->updateLabel(text);
        }
    };
    stateHooks.finishRestore = [this](std::function<void()> then) { finishRestoredState(std::move(then)); };
    stateHooks.currentRenameTemplateData = [this] { return RenameTemplate::currentRenameTemplateData(userDefaults()); };
    stateHooks.restrictRenameType = [this]() -> int64_t {
        return m_savingController && m_savingController->renameSheet()
                   ? m_savingController->sheetModel().restrictRenameType()
                   : 0;
    };
    installStateStore(std::make_unique<CollectionStateStore>(*m_dataSource, userDefaults(),
                                                             platform::supportFolderPath(), std::move(stateHooks)));
}

void AppController::installFolderImporter(std::unique_ptr<FolderImporter> importer) {
    m_importer = std::move(importer);
    if (!m_importer) {
        return;
    }
    FolderImporter::Observer observer;
    observer.progress = [this](const FolderImporter::Progress& progress) { importerProgress(progress); };
    observer.finished = [this](const QString& path, bool ok, const QString& error) {
        importerFinished(path, ok, error);
    };
    m_importer->setObserver(std::move(observer));
}

void AppController::installStateStore(std::unique_ptr<WorkingStateStore> store) {
    m_collectionStateStore = dynamic_cast<CollectionStateStore*>(store.get());
    m_stateStore = std::move(store);
}

void AppController::processProjects(const QStringList& packagePaths, bool onlyPackages) {
    const QString root = StateLocations::trayRoot(platform::supportFolderPath());
    const std::optional<QString> package = StateLocations::firstPackageInTray(packagePaths, root);
    if (!package) {
        qCInfo(lcShell) << "state packages outside the state tray are not opened:" << packagePaths;
        showAlert(key("externalStatesAlert_messageText"), [this, root] {
            if (!root.isEmpty()) {
                m_dataSource->revealPaths({root});
            }
        });
        return;
    }
    if (!onlyPackages || openFolderCount() > 0 || !m_collectionStateStore) {
        qCInfo(lcShell) << "the state package" << *package << "is not restored: other folders are open";
        showAlert(key("notAvailable_stateTray"));
        return;
    }
    setIsStandardBlocked(true);
    showStateProgress(false, true);
    const bool started =
        m_collectionStateStore->controller().restorePackage(*package, [this](const StateController::Outcome& outcome) {
            endStateProgress();
            setIsStandardBlocked(false);
            if (!outcome.ok) {
                qCWarning(lcShell).noquote() << "the state package was not restored:" << outcome.error;
                showAlert(key("stateRestore_failed"));
            } else {
                finishRestoredState([] {});
            }
            m_statusTexts->refreshStatusBar();
        });
    if (!started) {
        endStateProgress();
        setIsStandardBlocked(false);
    }
}

void AppController::showStateProgress(bool saving, bool package) {
    if (!m_dimmProgress) {
        return;
    }
    m_dimmProgress->addDimmView(saving ? key("dimmProgress_saveFolder") : key("dimmProgress_loadFolder"));
    if (!m_collectionStateStore || (saving && !m_collectionStateStore->controller().includeThumbs(package))) {
        return;
    }
    m_dimmProgress->enableCancel(saving ? 1 : 2, [this] {
        if (m_collectionStateStore) {
            m_collectionStateStore->controller().cancelThumbs();
        }
    });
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

void AppController::endStateProgress() {
    if (m_dimmProgress) {
        m_dimmProgress->removeDimmView();
    }
}

QRect AppController::dimmViewPositioningFrame() const {
    MainWindow* window = mainWindow();
    QWidget* content = window ? window->centralWidget() : nullptr;
    if (!content) {
        return {};
    }
    ImportProgressDisplay::PositioningInputs inputs;
    const QPoint origin = content->mapTo(window, QPoint(0, 0));
    inputs.contentFrame = QRect(origin, content->size());
    std::vector<QRect> timelines;
    for (MyTimelineView* view : content->findChildren<MyTimelineView*>()) {
        if (view->isVisible()) {
            timelines.emplace_back(view->mapTo(window, QPoint(0, 0)), view->size());
        }
    }
    std::sort(timelines.begin(), timelines.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    inputs.folderBarVisible = !timelines.empty();
    if (!timelines.empty()) {
        inputs.firstTimeline = timelines.front();
    }
    if (timelines.size() > 1) {
        inputs.secondTimeline = timelines[1];
    }
    // The rule takes the content's horizontal offset off; the vertical one is taken off here.
    inputs.sidebarWidth = origin.x();
    return ImportProgressDisplay::dimmViewPositioningFrame(inputs).translated(0, -origin.y());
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
    auto* view = new FolderOutlineView;
    FolderOutlineView::Hooks outlineHooks;
    outlineHooks.isBlocked = [this] { return isAppBlocked(); };
    outlineHooks.doubleClickedRow = [this](int) { folderRowDoubleClicked(); };
    outlineHooks.tripleClickedRow = [this](int) { folderRowTripleClicked(); };
    view->setHooks(std::move(outlineHooks));
    view->setObjectName(key("folderOutline"));
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(false);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_folderOutline = new sidebar::FolderOutlineModel(view);
    setUpFolderRowLooks(*view);
    view->setModel(m_folderOutline);
    auto* selection = new sidebar::FolderSelectionModel(*m_folderOutline, view);
    QItemSelectionModel* standard = view->selectionModel();
    view->setSelectionModel(selection);
    delete standard;
    selection->setRefusalHandler([this](bool refused) { folderSelectionRefused(refused); });
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The folder date-shift bar sits under the outline, in the sidebar's bar place.
    auto* shiftBar = new FolderDateShiftBar;
    m_sidebarController = std::make_unique<MySidebarController>(*m_sidebarHost, *view, *shiftBar);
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
    m_folderOutlineView = view;
    m_outlineHost = std::make_unique<AppOutlineHost>(*this);
    m_outlineSidebar = std::make_unique<FolderOutlineSidebar>(*m_outlineHost, *m_dataSource, *view);
    SidebarDropTarget::Hooks drop;
    drop.context = [this] { return m_dropRouting->dropContext(); };
    drop.isDarkMode = [] { return isDarkMode(); };
    drop.rememberFocus = [this] { rememberFirstRespWhenStartingExternalDrag(); };
    drop.restoreFocus = [this] { restoreFirstRespWhenStartingExternalDrag(); };
    drop.forgetFocus = [this] { clearFirstRespWhenStartingExternalDrag(); };
    drop.open = [this](const QStringList& paths) { return m_dropRouting->openDroppedPaths(paths, false); };
    new SidebarDropTarget(*view, std::move(drop));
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

void AppController::refreshFolderOutline() {
    if (!m_folderOutline || !m_folderOutlineView) {
        return;
    }
    const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
    const std::vector<MySingleFolder*> remembered = selectedFolders();
    std::vector<int> rows;
    auto* selection = static_cast<sidebar::FolderSelectionModel*>(m_folderOutlineView->selectionModel());
    const int scroll = m_folderOutlineView->verticalScrollBar()->value();
    {
        const QSignalBlocker blocker(selection);
        m_dataSource->moveFolderIconCache().removeAllObjects();   // colours follow the selection in mono mode
        m_folderOutline->setFolderDisplayType(static_cast<int>(userDefaults().integerForKey(key("folderDisplayType"))));
        m_folderOutline->setTree(sidebar::FolderTree::fromCollection(*m_dataSource));
        m_folderOutlineView->expandAll();
        for (MySingleFolder* folder : remembered) {
            const auto it = std::find(folders.cbegin(), folders.cend(), folder);
            if (it != folders.cend()) {
                rows.push_back(m_folderOutline->tree().rowOfFolderIndex(static_cast<int>(it - folders.cbegin())));
            }
        }
        std::sort(rows.begin(), rows.end());
        selection->selectFlatRows(rows);
    }
    m_folderOutlineView->viewport()->update();
    if (m_sidebarController) {
        m_sidebarController->refreshOutlineViewHeights();
    }
    m_folderOutlineView->verticalScrollBar()->setValue(scroll);
    if (selection->selectedFlatRows().size() != remembered.size()) {
        selectionChanged();   // a selected folder was closed (or can no longer go with the others)
    }
}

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

void AppController::fillViewContext(strip_view_input::ViewContext& context, MyTimeline& timeline) {
    context.defaults = &userDefaults();
    context.selectedFolder = [this] { return selectedFolder(); };
    context.isImporting = [this] {
        return m_importBookkeeping->isImporting() || (m_importer && m_importer->isImporting());
    };
    context.folderColors = [this] { return FolderPalette::folderColors(userDefaults()); };
    context.requestThumbsCheck = [this] { thumbsController().checkThumbs(); };
    // A double click on the main item, or Return: the thumb date view opens for the selection.
    context.changeDates = [this](MySinglePic*) { perform(CommandId::ChangeDates, 0); };
    // A double click on an item of another folder, or Return on the target: the item's folder is chosen in the
    // sidebar (the source is rebuilt for it), then the item.
    context.selectFolderOf = [this, &timeline](MySinglePic* pic, bool selectItem) {
        selectFolderOfPic(timeline, pic, selectItem);
    };
    // Only in the selected folder, while its items are changed one by one.
    context.selectLivePhotoComposition = [this](MySinglePic* pic, bool extending) {
        const MediaFolder* real = pic ? pic->spSingleRealFolder() : nullptr;
        if (real && real->sfEditMode() == 2 && pic->spSingleFolder() == selectedFolder() && !isAppBlocked()) {
            quickSelectCommands().selectLivePhotoComposition(pic, extending);
        }
    };
}

void AppController::setUpTimelinesPlace(MainWindow& window) {
    auto* place = new QWidget;
    place->setObjectName(key("timelinesPlace"));
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    window.setView(MainWindow::Place::Timelines, place);
    m_timelinesPlace = place;
    attachTimelineViews();
}

void AppController::attachTimelineViews() {
    if (!m_timelinesPlace) {
        return;
    }
    auto* layout = static_cast<QVBoxLayout*>(m_timelinesPlace->layout());
    const std::vector<MyTimeline*> visible = m_timelinesController->visibleTimelines();
    for (size_t i = 0; i < m_timelineViews.size(); ++i) {
        MyTimeline* timeline = i < visible.size() ? visible[i] : nullptr;
        if (m_timelineViews[i] && (!timeline || timeline->view() != m_timelineViews[i])) {
            delete m_timelineViews[i]->scrollArea();   // takes the strip with it
            m_timelineViews[i] = nullptr;
        }
        if (timeline && !m_timelineViews[i]) {
            MyTimelineView::Context context;
            fillViewContext(context, *timeline);
            context.isFullSourceEmpty = [this] { return m_timelinesController->source_full().empty(); };
            context.storedHeight = [this] {
                return m_currentTimelineHeightTarget > 0 ? m_currentTimelineHeightTarget
                                                         : userDefaults().doubleForKey(key("timelineHeight_STD"));
            };
            context.mainStripHeight = [this] {
                return m_timelineViews[0] ? static_cast<double>(m_timelineViews[0]->scrollArea()->viewport()->height())
                                          : 0.0;
            };
            context.hasSecondTimeline = [this] { return m_timelinesController->visibleTimelines().size() > 1; };
            context.dateViewTimeline = [this]() -> const MyTimeline* {
                return m_thumbDateView && m_thumbDateView->isVisible()
                           ? &m_timelinesController->timeline_previewOrigin()
                           : nullptr;
            };
            context.fileDropContext = [this] { return m_dropRouting->dropContext(); };
            context.openDroppedPaths = [this](const QStringList& paths, bool shelf) {
                return m_dropRouting->openDroppedPaths(paths, shelf);
            };
            // A right click: the item's menu, or the view options on empty strip.
            context.itemMenu = [this, timeline](MySinglePic* pic, bool livePreviewOn, QWidget* parent) {
                return strip_menu_presenter::menuFor(*m_stripMenuHost, *timeline, pic, livePreviewOn, parent);
            };
            context.livePreviewWanted = [this](Qt::KeyboardModifiers modifiers) {
                return MainWindowController::shouldUCLPreviewEnableFor(modifiers,
                                                                       userDefaults().integerForKey(key("UCLPType")));
            };
            m_timelineViews[i] = new MyTimelineView(*timeline, std::move(context), m_timelinesPlace);
            layout->addWidget(m_timelineViews[i]->scrollArea(), 1);
            timeline->setView(m_timelineViews[i]);
        }
    }
    if (!m_thumbsHost) {
        TimelineThumbsHost::Hooks hooks;
        hooks.views = [this] { return timelineStrips(); };
        hooks.isImporting = [this] { return m_importBookkeeping->isImporting(); };
        hooks.sourceFull = [this] { return m_timelinesController->source_full(); };
        hooks.picsInPreview = [this] {
            return m_previewsBar ? m_previewsBar->controller().picsInPreview() : std::vector<MySinglePic*>();
        };
        hooks.isPicVisibleInPreviews = [this](const MySinglePic& pic) {
            return m_previewsBar && m_previewsBar->controller().isPicInPreviews(pic);
        };
        hooks.filteredImagesCount = [this] { return m_timelinesController->filteredImagesCount(); };
        hooks.isTrackParsing = [this] { return m_lotController && m_lotController->isTrackParsing(); };
        hooks.fullRefreshWithoutSelectionChange = [this] {
            if (m_previewsBar) {
                m_previewsBar->controller().fullRefreshWithoutSelectionChange();
            }
        };
        m_thumbsHost = std::make_unique<TimelineThumbsHost>(std::move(hooks));
        thumbsController().setHost(m_thumbsHost.get());
        connect(this, &AppController::currentTimelineHeightTargetChanged, this, [this](double) {
            for (MyTimelineView* strip : timelineStrips()) {
                strip->changedTimelineViewHeight();
            }
        });
    }
    for (MyTimelineView* strip : timelineStrips()) {
        strip->changedTimelineViewHeight();
    }
    attachGridViews();
}

void AppController::selectFolderOfPic(MyTimeline& timeline, MySinglePic* pic, bool selectItem) {
    if (!pic || !m_folderOutline || !m_folderOutlineView) {
        return;
    }
    const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
    const auto found = std::find_if(folders.cbegin(), folders.cend(), [&](const MySingleFolder* folder) {
        return static_cast<const MediaFolder*>(folder) == pic->spSingleRealFolder();
    });
    if (found == folders.cend()) {
        return;
    }
    m_folderOutlineView->setCurrentIndex(m_folderOutline->indexOfFolder(static_cast<int>(found - folders.cbegin())));
    if (selectItem && pic->indexInSource_filtered() >= 0) {
        timeline.selectThumb(pic);
    }
}

void AppController::setUpGridPlace(MainWindow& window) {
    // The grids, and under the whole grid area (both halves of a split) the place of the previews bar at the bottom
    // (shown while the bar sits there).
    auto* split = new QSplitter;
    split->setChildrenCollapsible(false);
    window.setView(MainWindow::Place::Grid, split);
    auto* previews = new QWidget;
    window.setView(MainWindow::Place::GridPreviewsBar, previews);
    previews->setMinimumHeight(static_cast<int>(GridRules::kPrevsMinHeight));
    m_gridSplit = split;
    m_gridPreviewsPlace = previews;
    m_mainWindowController->navigationViews().setGridShownHandler([this](bool shown) { gridShown(shown); });
    m_mainWindowController->navigationViews().setViewsChangedHandler([this] { applySplitOrientation(); });
    m_mainWindowController->navigationViews().setStartAnimHandlers(
        {[this](bool prevent) {
             for (VQSController* grid : {m_vqsController.get(), m_vqsController2.get()}) {
                 if (grid) {
                     grid->flags().preventStartAnim = prevent;
                 }
             }
         },
         [this] {
             VQSController* grid = grid_previewOrigin();
             if (grid && grid->theView() && grid->theView()->isStartAnim()) {
                 grid->setupStartAnim();
             }
         }});
    applySplitOrientation();   // laid out as the setting says before anything shows
    m_mainWindowController->navigationViews().setFullScreenHandlers([this] { return isFspOrVqsFspInFront(); },
                                                                    [this](int64_t tag) { fullScreenGoTo(tag); });
    setUpMapPlace();
    // The selection list in the list's place (a child of the hub, gone before the window).
    auto* list = new SelectionListPlace(*m_selectionListHost, this);
    list->registerCommands(m_commands);
    m_mainWindowController->navigationViews().setListScrollLockHandler(
        [list = QPointer<SelectionListPlace>(list)](bool fixed) {
            if (list) {
                list->controller().fixScrollPosition(fixed);
            }
        });
    // Across a change of the main navigation the views keep in view what the one in front showed: the preview's item
    // while it is in front, the list's while the list stands in the window, else the grid's; from the timelines
    // nothing is carried over.
    m_mainWindowController->navigationViews().setNavigationFocusHandlers(
        [this](bool on) {
            if (m_vqsController) {
                m_vqsController->flags().isJustTempState = on;
            }
        },
        [this, list = QPointer<SelectionListPlace>(list)] {
            MyTimeline& origin = m_timelinesController->timeline_previewOrigin();
            // With two grids the leading one's item, kept for its own timeline, which the views that come follow.
            const VQSController* leading = grid_previewOrigin();
            VQSView* grid = leading && leading->theView() && leading->theView()->isVisible() ? leading->theView()
                            : m_vqsController ? m_vqsController->theView()
                                              : nullptr;
            if (isFspOrVqsFspInFront()) {   // leaving the preview: its item
                origin.setMainNaviScrollFocus(origin.picSelection());
            } else if (list && list->isOpenInMainWindow() && list->isListVisible()) {
                origin.setMainNaviScrollFocus(list->controller().picToKeepFocusedDuringMainNavi());
            } else if (grid && grid->isVisible()) {
                const std::optional<TimelineView::Anchor> kept = grid->itemToKeepInPlace(true);
                grid->theTimelineView().setMainNaviScrollFocus(kept ? kept->pic : nullptr);
                if (&grid->theTimelineView() != &origin) {   // no item of an earlier change left behind
                    origin.setMainNaviScrollFocus(nullptr);
                }
            } else {
                origin.setMainNaviScrollFocus(nullptr);
            }
        });
    window.setView(MainWindow::Place::List, list->placeWidget());
    m_dataSource->setSelectionListFactory([list](MyDroppedFolders&) { return list->newFolderSelectionList(); });
    attachGridViews();
}

void AppController::setUpMapPlace() {
    m_mapPlace = std::make_unique<MapPlaceController>(*m_mapPlaceHost);
    connect(this, &AppController::isAppBlockedChanged, m_mapPlace.get(),
            [this](bool blocked) { m_mapPlace->appBlockedChanged(blocked); });
    connect(this, &AppController::thumbDateViewShownChanged, m_mapPlace.get(),
            [this](bool shown) { m_mapPlace->thumbDateViewShownChanged(shown); });
    m_mapPlace->registerCommands(m_commands);
    PlaceholderNavigationViews::MapHooks hooks;
    hooks.shown = [this](bool shown) {
        m_mapPlace->placeShown(shown);
        m_sidebarController->mapShown(shown);
        if (m_tracksList) {
            m_tracksList->repositionUI();
        }
        // The tiles carry drag pins while the map shows.
        if (m_previewsBar) {
            m_previewsBar->controller().repositionLayers();
        }
    };
    hooks.isActive = [this] { return m_mapPlace->isMapActive(); };
    hooks.keepCamera = [this] { m_mapPlace->keepCamera(); };
    hooks.restoreCamera = [this] { m_mapPlace->restoreCamera(); };
    hooks.setAutoCamBlocked = [this](bool blocked) { m_mapPlace->setAutoCamBlocked(blocked); };
    m_mainWindowController->navigationViews().setMapHooks(std::move(hooks));
}

std::unique_ptr<VQSController> AppController::newGridController(MyTimeline& timeline, int64_t type, int64_t slot,
                                                                QWidget* parent, std::function<void()> closeGrid) {
    VQSView::Context context;
    fillViewContext(context, timeline);
    // The grid inside the full-screen preview: Escape closes it, nothing else first.
    const bool insidePreview = static_cast<bool>(closeGrid);
    context.escapeState = [this, insidePreview] {
        GridKeyMap::EscapeState state;
        state.isFullScreenGridMode = insidePreview;
        state.isGridOpen = true;
        state.isFullScreen = isFullscreen();
        return state;
    };
    // Files dragged in from outside go to the import by the sidebar's rule, onto the shelf from its grid.
    context.acceptsFileDrop = [this](const QStringList& paths) {
        return sidebar::acceptsSidebarDrop(paths, m_dropRouting->dropContext());
    };
    context.openDroppedPaths = [this](const QStringList& paths, bool shelf) {
        return m_dropRouting->openDroppedPaths(paths, shelf);
    };
    context.extendItemMenu = [this](QMenu& menu, MySinglePic& pic) {
        strip_menu_presenter::addMarkersAndPositions(*m_stripMenuHost, menu, pic);
    };
    context.dateViewTimeline = [this]() -> const MyTimeline* {
        return m_thumbDateView && m_thumbDateView->isVisible() ? &m_timelinesController->timeline_previewOrigin()
                                                               : nullptr;
    };
    context.escape = [this, closeGrid](GridKeyMap::EscapeAction action) {
        if (action == GridKeyMap::EscapeAction::CloseGrid && closeGrid) {
            closeGrid();
        } else if (action == GridKeyMap::EscapeAction::CloseGrid) {
            m_mainWindowController->navigator().toggleMainNavi(MainNavigation::kTimelines,
                                                               MainNavigator::Source::MenuItem);
        } else if (action == GridKeyMap::EscapeAction::LeaveFullScreen) {
            perform(CommandId::ToggleFullScreen, 0);
        }
    };
    VQSController::Hooks hooks;
    hooks.defaults = &userDefaults();
    hooks.fullScreenSettings = [this] { return m_mainWindowController->needsFullscreenSettings(); };
    hooks.screenSize = [this]() -> QSizeF {
        const QScreen* screen = mainWindow() ? mainWindow()->screen() : nullptr;
        return screen ? QSizeF(screen->size()) : QSizeF();
    };
    hooks.contentInputs = [this] {
        GridGeometry::ContentInputs in;
        if (MainWindow* window = mainWindow()) {
            in.contentView = QRectF(window->centralWidget()->geometry());
            if (QWidget* sidebar = window->view(MainWindow::Place::Sidebar); sidebar && sidebar->isVisible()) {
                in.searchFilterBarWidth = sidebar->width();
                in.nonMainContentWidth = sidebar->width();
            }
        }
        return in;
    };
    return std::make_unique<VQSController>(timeline, type, slot, std::move(context), hooks, parent);
}

void AppController::attachGridViews() {
    if (!m_gridSplit) {
        return;
    }
    const std::vector<MyTimeline*> visible = m_timelinesController->visibleTimelines();
    if (visible.empty()) {
        return;
    }
    if (!m_vqsController) {
        m_vqsController = newGridController(*visible[0], 1, 3, m_gridSplit);
        m_gridSplit->addWidget(m_vqsController->theView());
    } else {
        m_vqsController->setTheTimelineView(*visible[0]);
    }
    MyTimeline* second = visible.size() > 1 ? visible[1] : nullptr;
    if (!second) {
        detachSecondGrid();
    } else if (!m_vqsController2) {
        m_vqsController2 = newGridController(*second, 1, 4, m_gridSplit);
        m_gridSplit->addWidget(m_vqsController2->theView());
        m_vqsController->setSplitDependentController(m_vqsController2.get());
    } else {
        m_vqsController2->setTheTimelineView(*second);
    }
    applySplitOrientation();
    if (m_thumbsHost) {
        thumbsController().checkThumbs();
    }
}

void AppController::detachSecondGrid() {
    if (!m_vqsController2) {
        return;
    }
    if (m_vqsController) {
        m_vqsController->setSplitDependentController(nullptr);
    }
    QPointer<VQSView> view = m_vqsController2->theView();
    m_vqsController2.reset();
    delete view.data();
}

void AppController::refreshPreviewsBarPlace() {
    showGridPreviewsPlace(m_mainWindowController && m_mainWindowController->navigationViews().isGridShown());
}

void AppController::showGridPreviewsPlace(bool gridShown) {
    MainWindow* window = mainWindow();
    if (!window || !m_vqsController || !m_gridPreviewsPlace) {
        return;
    }
    // The map standing in the grid's place keeps the grid's previews bar: at the bottom under the map, or at the side.
    QWidget* mapBottom = m_mapPlace ? m_mapPlace->previewsPlace() : nullptr;
    // The map's place says itself whether it is shown (the window's page may change after it).
    const bool mapShown = !gridShown && mapBottom && m_mapPlace->isMapActive();
    const GridRules::PreviewsBarPlace place =
        gridShown || mapShown ? m_vqsController->previewsBarPlace() : GridRules::PreviewsBarPlace{};
    using Kind = GridRules::PreviewsBarPlace::Kind;
    m_gridPreviewsPlace->setVisible(gridShown && place.kind == Kind::Bottom);
    if (mapBottom) {
        mapBottom->setVisible(mapShown && place.kind == Kind::Bottom);
    }
    QWidget* bottom = mapShown ? mapBottom : m_gridPreviewsPlace.data();
    // Sized only once the column has a height: sizes given to a column not laid out yet would leave the views above
    // the bar (the list beside a hidden grid among them) with none.
    if (auto* column = qobject_cast<QSplitter*>(bottom->parentWidget());
        column && place.kind == Kind::Bottom && bottom->isVisibleTo(column) && column->height() > 0) {
        const int total = column->height();
        const int bar = std::min(static_cast<int>(place.extent), std::max(0, total - column->handleWidth()));
        column->setSizes({std::max(0, total - bar), bar});
    }
    if (QWidget* side = window->view(MainWindow::Place::SidePreviewsBar)) {
        side->setVisible(place.kind == Kind::Side);
        // The main split gives the side place its stored width, taken from the main content.
        QList<int> sizes = window->mainSplit()->sizes();
        if (place.kind == Kind::Side && sizes.size() == 3) {
            const int wanted = static_cast<int>(place.extent);
            sizes[1] = std::max(0, sizes[1] - (wanted - sizes[2]));
            sizes[2] = wanted;
            window->mainSplit()->setSizes(sizes);
        }
    }
    if (m_previewsBar) {
        m_previewsBar->place(gridShown, mapShown);
    }
    endPicInfosGuestIfNec();
}

void AppController::setUpPreviewsBar(MainWindow& window) {
    auto* main = new QWidget;
    window.setView(MainWindow::Place::PreviewsBar, main);
    auto* side = new QWidget;
    window.setView(MainWindow::Place::SidePreviewsBar, side);
    m_previewsBar = std::make_unique<AppPreviewsBar>(*m_previewsBarHost, main, m_gridPreviewsPlace, side);
}

void AppController::gridShown(bool shown) {
    if (!m_vqsController || !mainWindow()) {
        return;
    }
    QSlider* slider = mainWindow()->statusStrip()->sizeSlider();
    if (shown) {
        applySplitOrientation();
        m_vqsController->setIsPrevOpening(true);
        m_mainWindowController->setSizeSliderTaken(true);
        m_vqsController->grabMainWindowSizeSlider(slider);
        m_vqsController->theView()->setFocus(Qt::OtherFocusReason);
        // Shown by a change of the main navigation: the item it keeps in view, once the grid is laid out, unless a
        // selection made meanwhile has already brought its own item into view.
        if (m_vqsController->flags().isJustTempState) {
            VQSView* view = m_vqsController->theView();
            MySinglePic* selected = view->theTimelineView().picSelection();
            QTimer::singleShot(
                0, view, [view, selectedThen = selected ? selected->weak_from_this() : std::weak_ptr<MySinglePic>()] {
                    MyTimeline& timeline = view->theTimelineView();
                    if (selectedThen.lock().get() == timeline.picSelection()) {
                        view->centerPicIfNotFullyVisible(timeline.mainNaviScrollFocus());
                    }
                });
        }
        showGridPreviewsPlace(true);
        thumbsController().checkThumbs();
    } else {
        showGridPreviewsPlace(false);
        m_vqsController->setIsPrevOpening(false);
        m_vqsController->freeMainWindowSizeSlider(
            slider, currentTimelineHeightTarget(),
            userDefaults().doubleForKey(m_mainWindowController->completedKey(key("timelineHeight"))));
        m_mainWindowController->setSizeSliderTaken(false);
    }
}

std::vector<MyTimelineView*> AppController::timelineStrips() const {
    std::vector<MyTimelineView*> strips;
    for (MyTimelineView* strip : m_timelineViews) {
        if (strip) {
            strips.push_back(strip);
        }
    }
    return strips;
}

void AppController::addOrRemoveSecondTimeline(int mode) {
    if (m_timelinesController->isSplit()) {
        removeSecondTimeline();
        return;
    }
    if (m_timelinesController->addTimelineForMode(mode)) {
        attachTimelineViews();
        platform::NotificationCenter::main().post(MyTimelinesController::kChangedPicSelectionCurrentIndex);
    }
}

void AppController::removeSecondTimeline() {
    // Its grid goes before the timeline it presents.
    detachSecondGrid();
    if (MyTimeline* second = m_timelinesController->theTimelineView_2()) {
        second->setView(nullptr);
    }
    m_timelinesController->removeLastTimeline();
    attachTimelineViews();
    platform::NotificationCenter::main().post(MyTimelinesController::kChangedPicSelectionCurrentIndex);
}

// --- Folders ---------------------------------------------------------------------------------------------------------

void AppController::showOpenFolderPanel() {
    if (!m_importer) {
        showAlert(key("notAvailable_openFolders"));
        return;
    }
    auto* dialog = new QFileDialog(mainWindow(), platform::localized(key("menu_openFolder")),
                                   urlForKey(key("lastDirs_openFolders")));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    setIsStandardBlocked(true);
    connect(dialog, &QFileDialog::finished, this, [this, dialog](int result) {
        setIsStandardBlocked(false);
        const QStringList chosen = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
        if (!chosen.isEmpty()) {
            setURLForKey(chosen.first(), key("lastDirs_openFolders"));
            openFolders(chosen);
        }
    });
    dialog->open();
}

void AppController::openFolders(const QStringList& folderPaths) {
    if (folderPaths.isEmpty()) {
        return;
    }
    if (!m_importer) {
        qCInfo(lcShell) << "no import installed; not opening" << folderPaths;
        showAlert(key("notAvailable_openFolders"));
        return;
    }
    platform::NotificationCenter::main().post(notifications::kChangeImportCancelMode, {{key("mode"), 1}});
    m_importer->importFolders(folderPaths);
    revalidateMenus();
}

void AppController::importerProgress(const FolderImporter::Progress& progress) {
    if (MainWindow* window = mainWindow()) {
        const QString name = QFileInfo(progress.folderPath).fileName();
        window->statusStrip()->setProgress(
            progress.done, progress.total,
            platform::localized(key("importProgress_text")).arg(name).arg(progress.done).arg(progress.total));
    }
}

void AppController::importerFinished(const QString& folderPath, bool ok, const QString& error) {
    if (!ok) {
        qCWarning(lcShell) << "could not open" << folderPath << error;
    }
    if (!m_importer || !m_importer->isImporting()) {
        if (MainWindow* window = mainWindow()) {
            window->statusStrip()->clearProgress();
        }
        platform::NotificationCenter::main().post(notifications::kChangeImportCancelMode, {{key("mode"), 5}});
    }
    if (m_savingController) {
        m_savingController->refreshImportProgress();
    }
    m_statusTexts->refreshStatusBar();
    revalidateMenus();
}

MediaFolder* AppController::locationActiveFolder() const {
    return m_mapPlace ? m_mapPlace->locationActiveFolder() : nullptr;
}

void AppController::selectFolderAfterImport() {
    // A sheet works on the folder selected when it opened: the imported folder is selected once the sheets closed.
    if (m_folderToSelectAfterImport.isEmpty() || (m_sheetManager && m_sheetManager->hasSheet())) {
        return;
    }
    const QString path = std::exchange(m_folderToSelectAfterImport, QString());
    if (m_selectedFolder != m_selectedAtImportEnd) {
        return;
    }
    for (MySingleFolder* open : m_dataSource->droppedFolders()) {
        if (open->sfFolderPath() == path) {
            selectFolder(open, true);
            return;
        }
    }
}

void AppController::selectFolder(MediaFolder* folder, bool scrollWhenSelected) {
    const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
    const auto it = std::find(folders.begin(), folders.end(), dynamic_cast<MySingleFolder*>(folder));
    if (it == folders.end() || !m_folderOutlineView || !m_folderOutline) {
        return;
    }
    const QModelIndex row = m_folderOutline->indexOfFolder(static_cast<int>(it - folders.begin()));
    const bool fullScreenInFront = isFspOrVqsFspInFront();
    if (folder != m_selectedFolder) {
        m_folderOutlineView->selectionModel()->setCurrentIndex(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else if (fullScreenInFront) {
        // The preview in front keeps the sidebar: its bar stays out of use.
        if (m_folderShiftBar) {
            m_folderShiftBar->updateAllEnabled(false);
        }
        return;
    } else if (!scrollWhenSelected) {
        return;
    }
    // The outline under a full-screen mode stays where it is; a collapsed sidebar only scrolls the row into view.
    if (fullScreenInFront) {
        return;
    }
    QTreeView& view = *m_folderOutlineView;
    if (m_mainWindowController && m_mainWindowController->splitController().isSidebarCollapsed()) {
        view.scrollTo(row);
        return;
    }
    const QRect rect = view.visualRect(row);
    navigation::OutlineGeometry geometry;
    geometry.rowCount = m_folderOutline->rowCount();
    const int scroll = view.verticalScrollBar()->value();
    geometry.rowTop = rect.top() + scroll;
    geometry.rowHeight = rect.height();
    geometry.visibleTop = scroll;
    geometry.visibleHeight = view.viewport()->height();
    geometry.documentHeight = view.verticalScrollBar()->maximum() + view.viewport()->height();
    geometry.topOfRowAt = [&view, scroll](double y) {
        const QModelIndex at = view.indexAt(QPoint(0, static_cast<int>(y) - scroll));
        return at.isValid() ? view.visualRect(at).top() + scroll : y;
    };
    const navigation::ExtraSpaceScroll decision = navigation::displayWithExtraSpaceRow(geometry);
    switch (decision.kind) {
    case navigation::ExtraSpaceScroll::Kind::None:
        break;
    case navigation::ExtraSpaceScroll::Kind::RowToVisible:
        view.scrollTo(row);
        break;
    case navigation::ExtraSpaceScroll::Kind::ToEnd:
        view.scrollToBottom();
        break;
    case navigation::ExtraSpaceScroll::Kind::ToOffset:
        view.verticalScrollBar()->setValue(static_cast<int>(decision.offset));
        break;
    }
}

VQSController* AppController::grid_previewOrigin() const {
    // The grid the previews follow: the one showing the preview-origin timeline.
    MyTimeline& origin = m_timelinesController->timeline_previewOrigin();
    VQSController* grid = nullptr;
    for (VQSController* each : {m_vqsController.get(), m_vqsController2.get()}) {
        if (each && &each->theTimelineView() == &origin) {
            grid = each;
        }
    }
    return grid;
}

void AppController::selectFolderWithAndCurrentVqsSelection() {
    VQSController* grid = grid_previewOrigin();
    if (!grid) {
        return;
    }
    // A step from the previews bar scrolled the grid already.
    VQSView* view = m_isVirtualArrow ? grid->theView() : nullptr;
    if (view) {
        view->setIsScrollingCaredFor(true);
    }
    MyTimeline& timeline = grid->theTimelineView();
    MySinglePic* pic = timeline.currentSelectionTarget();
    if (pic) {
        timeline.selectThumb(pic);   // the target of another folder becomes the main item alone
    } else {
        pic = timeline.picSelection();
    }
    if (pic && pic->spSingleFolder() != m_selectedFolder) {
        selectFolder(pic->spSingleRealFolder(), false);
    }
    if (view) {
        view->setIsScrollingCaredFor(false);
    }
}

// --- Blocking and modes ----------------------------------------------------------------------------------------------

void AppController::setIsStandardBlocked(bool blocked) {
    if (m_isStandardBlocked == blocked) {
        return;
    }
    m_isStandardBlocked = blocked;
    Q_EMIT isAppBlockedChanged(isAppBlocked());
    revalidateMenus();
}

HubModeQueries::PreviewState AppController::previewState() const {
    // Until the grid and the full-screen preview exist, the grid area's places stand for the grid.
    HubModeQueries::PreviewState state;
    if (m_mainWindowController && mainWindow()) {
        state.gridOpen = mainWindow()->currentPage() == MainWindow::Page::GridArea;
        state.splitType = m_mainWindowController->navigator().lastSplitType();
    }
    if (m_fullScreenPreview) {
        m_fullScreenPreview->fillPreviewState(state);
    }
    return state;
}

bool AppController::isAnyPrevOpening() const { return HubModeQueries::isAnyPrevOpening(previewState()); }

bool AppController::isFspOrVqsFspInFront() const { return HubModeQueries::isFspOrVqsFspInFront(previewState()); }

bool AppController::isListActive() const {
    const auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    return list && list->isListVisible() && list->table() && list->table()->hasFocus();
}

bool AppController::isMapVisible() const {
    const MainWindow* window = mainWindow();
    return window && window->currentPage() == MainWindow::Page::GridArea &&
           window->view(MainWindow::Place::Map)->isVisibleTo(const_cast<MainWindow*>(window)) &&
           !(m_mapPlace && m_mapPlace->isInOwnWindow());
}

bool AppController::isMapShown() const { return isMapVisible() || (m_mapPlace && m_mapPlace->isInOwnWindow()); }

void AppController::openMap() {
    // The map in its own window stays there: the window comes forward.
    if (m_mapPlace && m_mapPlace->isInOwnWindow()) {
        m_mapPlace->openWindow();
        return;
    }
    if (m_mainWindowController && !isMapVisible()) {
        m_mainWindowController->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    }
}

void AppController::openMapForImport() {
    if (!m_mainWindowController || isMapShown()) {
        return;
    }
    const auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    MainNavigator& navigator = m_mainWindowController->navigator();
    switch (HubModeQueries::openMapLayout(previewState(), list && list->isListVisible())) {
    case HubModeQueries::OpenMapLayout::SplitListMap:
        navigator.toggleSplits(MainNavigation::kSplitListMap);
        break;
    case HubModeQueries::OpenMapLayout::SplitGridMap:
        navigator.toggleSplits(MainNavigation::kSplitGridMap);
        break;
    case HubModeQueries::OpenMapLayout::MainNavigation:
        navigator.toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
        break;
    }
}

bool AppController::isTrayVisibleOverMainWindow() const {
    const MyTrayWindow* tray = m_stateTray ? m_stateTray->window() : nullptr;
    const MainWindow* window = mainWindow();
    return tray && window && tray->isVisible() && !tray->isMinimized() && window->isVisible() &&
           tray->frameGeometry().intersects(window->frameGeometry());
}

void AppController::cancelTrayOperation() {
    if (MyTrayWindow* tray = m_stateTray ? m_stateTray->window() : nullptr) {
        tray->cancelOperation();
    }
}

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

void AppController::prefsChanged() {
    if (!m_dataSource || !m_timelinesController) {
        return;   // before the set-up: the views take the colours when they are made
    }
    m_dataSource->prefsChanged();
    m_timelinesController->setNeedsDisplayOnTimelines();
    if (m_vqsController) {
        m_vqsController->setNeedsDisplayOnGrids();
    }
    platform::NotificationCenter::main().post(notifications::kPrefsChangedColors);
    setMarkersNeedUpdate(true);
    m_dataSource->refreshFolderSelectionUI();
}

int64_t AppController::folderColorsCount() const {
    int64_t count = m_folderColorsCount.load();
    if (count < 0) {
        count = static_cast<int64_t>(FolderPalette::folderColors(userDefaults()).size());
        m_folderColorsCount = count;
    }
    return count;
}

bool AppController::isEmptyCachesOptionVisible() const {
    return m_prefWindow && m_prefWindow->controller().isEmptyCachesOptionVisible();
}

void AppController::setEmptyCachesOptionVisible(bool visible) {
    if (m_prefWindow) {
        m_prefWindow->controller().setEmptyCachesOptionVisible(visible);
    }
}

void AppController::showPrefPanel() {
    if (m_prefWindow) {
        m_prefWindow->reopen();
        updateWindowLevelFor(m_prefWindow.get());
        return;
    }
    m_prefHub = std::make_unique<AppPrefHub>(*this);
    m_prefWindow = std::make_unique<MyPrefWindow>(userDefaults(), *m_prefHub);
    m_prefWindow->show();
    updateWindowLevelFor(m_prefWindow.get());
}

AppStateTray& AppController::appStateTray() {
    if (!m_stateTray) {
        m_stateTrayHost = std::make_unique<AppStateTrayHost>(*this);
        m_stateTray = std::make_unique<AppStateTray>(*m_stateTrayHost);
        connect(this, &AppController::isAppBlockedChanged, m_stateTray.get(),
                [this](bool) { m_stateTray->appBlockedChanged(); });
    }
    return *m_stateTray;
}

LogController* AppController::logController() const { return m_logController.data(); }

void AppController::showErrorLog() { showErrorLog(QString()); }

void AppController::closeFullScreenPreviewInFront() {
    // The grid's full-screen mode inside the preview, then the preview itself.
    if (isFullscreen() && isFspOrVqsFspInFront() && m_fullScreenPreview) {
        FullScreenPreviewController& preview = m_fullScreenPreview->controller();
        if (preview.isVqsFspShowing()) {
            m_fullScreenPreview->closeGridInsidePreview();
        }
        if (preview.isPrevOpening()) {
            preview.fspCloseAll();
        }
    }
}

void AppController::showErrorLog(const QString& text) {
    // The log does not open behind the full-screen preview.
    closeFullScreenPreviewInFront();
    if (!m_logController) {
        m_logController = new LogController(userDefaults(), mainWindow());
    }
    if (!text.isEmpty()) {
        m_logController->setCurentError(text);
    } else {
        m_logController->updateTextView();
    }
    m_logController->show();
    m_logController->raise();
    m_logController->activateWindow();
}

UserGuideWindow* AppController::userGuideWindow() const { return m_userGuideWindow.data(); }

void AppController::openHelpUrl() {
    // The guide does not open behind the full-screen preview either.
    closeFullScreenPreviewInFront();
    if (!m_userGuideWindow) {
        m_userGuideWindow = new UserGuideWindow(userDefaults(), mainWindow());
    }
    m_userGuideWindow->show();
    m_userGuideWindow->raise();
    m_userGuideWindow->activateWindow();
}

void AppController::showAppStateTray() {
    appStateTray().show();
    updateWindowLevelFor(appStateTray().window());
}

void AppController::invertSetting(const QString& name) {
    userDefaults().setValue(name, !userDefaults().boolForKey(name));
    revalidateMenus();
}

void AppController::toggleHighlightingWithKey(const QString& name) {
    invertSetting(name);
    auto& center = platform::NotificationCenter::main();
    center.post(notifications::kRefreshSelectionListSourceIfStateColVisible);
    // Every highlighting except the unsaved-changes one changes which warnings the media carry.
    if (name != QLatin1String("highlightUnsavedChangesInAltogetherMode")) {
        center.post(notifications::kStaticAlertsNeedValidation);
    }
}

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

DraggingSession* AppController::newDraggingSession() {
    MainWindow* window = mainWindow();
    if (!window) {
        return nullptr;
    }
    if (!m_dragOverlay) {
        m_dragOverlay = new DragSessionOverlay(*window);
    }
    return &m_dragOverlay->newSession();
}

DragSessionOverlay* AppController::dragSessionOverlay() const { return m_dragOverlay; }

DraggingSession* AppController::draggingSessionController() const {
    return m_dragOverlay ? m_dragOverlay->session() : nullptr;
}

std::pair<int64_t, bool> AppController::selectedFolderCount() const {
    const MediaFolder* folder = selectedFolder();
    return folder ? std::pair<int64_t, bool>{folder->compoundFoldersCount(), folder->isCompound()}
                  : std::pair<int64_t, bool>{0, false};
}

void AppController::revalidateMenus() {
    if (m_menus) {
        m_menus->validate();
    }
    refreshToolbarItems();
}

void AppController::refreshToolbarItems() {
    if (m_mainWindowController && m_mainWindowController->toolbarController()) {
        // The item buttons (trash, reveal, media menu, slideshow) act on the main item of the strip the previews follow.
        const bool mediaSelectionAvailable =
            m_timelinesController && m_timelinesController->timeline_previewOrigin().picSelection() != nullptr;
        m_mainWindowController->toolbarController()->refreshEnabled(isAppBlocked(), mediaSelectionAvailable,
                                                                    openFolderCount() > 0);
        if (m_mapPlace) {
            const MapPlaceController::SelectionControlState control = m_mapPlace->selectionControlState();
            m_mainWindowController->toolbarController()->refreshMapSelectionControl(control.radius, control.rectangle,
                                                                                    control.wrongModeReason);
        }
        refreshInfoToolbarItem();
    }
    if (m_mapPlace) {
        m_mapPlace->refreshSubToolbar();
    }
}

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

void AppController::changePrefFixDateDateToNow() {
    // Stored as seconds since 1970, without fractions of a second.
    userDefaults().setValue(key("prefFixDateDate"), std::floor(platform::Date::now().secondsSince1970()));
}

void AppController::setURLForKey(const QString& path, const QString& name) {
    if (path.isEmpty() || !QFileInfo(path).isAbsolute()) {
        userDefaults().removeValue(name);
        return;
    }
    userDefaults().setValue(name, QDir::cleanPath(path));
}

QString AppController::urlForKey(const QString& name) const {
    const QString path = userDefaults().stringForKey(name);
    return QFileInfo(path).isDir() ? path : QString();
}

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

void AppController::rememberFirstRespWhenStartingExternalDrag() {
    if (m_hasFirstRespAtExternalDrag || !mainWindow()) {
        return;
    }
    // The focus widget of the main window, or none (which is remembered as well).
    m_firstRespAtExternalDrag = mainWindow()->focusWidget();
    m_hasFirstRespAtExternalDrag = true;
}

void AppController::clearFirstRespWhenStartingExternalDrag() {
    m_hasFirstRespAtExternalDrag = false;
    m_firstRespAtExternalDrag = nullptr;
}

void AppController::restoreFirstRespWhenStartingExternalDrag() {
    if (!m_hasFirstRespAtExternalDrag) {
        return;
    }
    QPointer<QWidget> remembered = m_firstRespAtExternalDrag;
    clearFirstRespWhenStartingExternalDrag();
    if (remembered) {
        remembered->setFocus(Qt::OtherFocusReason);
    }
}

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

void AppController::showAlert(const QString& textKey, std::function<void()> afterwards, const QString& informative) {
    qCInfo(lcShell) << "not available:" << textKey;
    if (!mainWindow() || !mainWindow()->isVisible()) {
        if (afterwards) {
            QTimer::singleShot(0, this, afterwards);
        }
        return;
    }
    if (m_openAlert) {
        m_openAlert->close();
    }
    auto* box = new QMessageBox(QMessageBox::Information, platform::localized(key("appName")),
                                platform::localized(textKey), QMessageBox::Ok, mainWindow());
    box->setObjectName(QStringLiteral("notAvailableAlert"));
    if (!informative.isEmpty()) {
        box->setInformativeText(informative);
    }
    m_openAlert = box;
    m_sheetManager->beginSheet(box, [afterwards](int) {
        if (afterwards) {
            afterwards();
        }
    });
}

const ThumbsHost* AppController::thumbsHost() const { return m_thumbsHost.get(); }
