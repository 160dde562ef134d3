#include "shell/sidebar/MySidebarController.h"

#include "shell/commands/CommandTable.h"

#include "shell/sidebar/MySearchBox.h"

#include "saving/StaticAlerts.h"

#include "folders/MyCompoundFolder.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "filters/FilterSourceController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "filters/QuickSelections.h"
#include "filters/RefreshCoalescer.h"
#include "media/item/ItemQueries.h"
#include "platform/MainThread.h"
#include "platform/TimeZone.h"
#include "shell/grid/VQSController.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "shell/preferences/CameraNames.h"
#include "map/MapDisplaySettings.h"
#include "media/MediaFolder.h"
#include "shell/map/MapPlaceController.h"
#include "shell/sidebar/MapFiltersView.h"
#include "shell/datetime/FolderShiftBarController.h"
#include "shell/sidebar/FolderOutlineDelegate.h"
#include "shell/sidebar/QuickSelectionsView.h"
#include "shell/sidebar/SidebarScrollLines.h"
#include "shell/tracks/TracksListController.h"
#include "shell/tracks/TracksStatusBar.h"
#include "filters/MyFiltersItem.h"
#include "sidebar/FolderOutlineModel.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/DayClock.h"
#include "shell/window/navigation/ViewPlaceholder.h"
#include "platform/NotificationNames.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QFontMetricsF>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QTableView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QFrame>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kHideFoldersStatusBar = QStringLiteral("hideFoldersStatusBar");

// The rows' extent of the outline: every row's height, every group open.
double rowsExtent(const QTreeView& outline) {
    const QAbstractItemModel* model = outline.model();
    if (!model) {
        return 0.0;
    }
    double extent = 0.0;
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        const QSize groupSize = group.data(Qt::SizeHintRole).toSize();
        extent += groupSize.height() > 0 ? groupSize.height() : 24;
        for (int c = 0; c < model->rowCount(group); ++c) {
            const QSize size = model->index(c, 0, group).data(Qt::SizeHintRole).toSize();
            extent += size.height() > 0 ? size.height() : 24;
        }
    }
    return extent;
}

}   // namespace

MySidebarController::MySidebarController(Host& hub, DayClock& clock, const StaticAlerts& alerts, QTreeView& outline,
                                         FolderDateShiftBar& statusBar)
    : m_hub(hub), m_alerts(alerts), m_outline(&outline), m_statusBar(&statusBar) {
    // Handled once the current event is done, on the main thread whatever thread announced it.
    connect(&clock, &DayClock::dayChanged, this, &MySidebarController::calendarDayChanged, Qt::QueuedConnection);
    connect(&statusBar, &FolderDateShiftBar::togetherFaceLaidOut, this, &MySidebarController::updateCrowdedSaveButton);
    m_hub.userDefaults().registerDefaults({{QStringLiteral("folderDisplayType"), QStringLiteral("3")},
                                           {QStringLiteral("camLensDisplayType"), QStringLiteral("1")}});
    m_root = new QWidget;
    m_root->setObjectName(QStringLiteral("sidebarContentView"));
    auto* layout = new QVBoxLayout(m_root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_searchPlace = new QWidget(m_root);   // the search bar comes with the search
    m_searchPlace->setObjectName(QStringLiteral("searchContainerView"));
    m_searchPlace->hide();
    auto* searchLayout = new QVBoxLayout(m_searchPlace);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_searchBox = new MySearchBox(m_searchPlace);
    m_searchBox->setSpecialBottomBorderNeeded(true);
    searchLayout->addWidget(m_searchBox);
    layout->addWidget(m_searchPlace);
    layout->addWidget(&outline);
    m_barPlace = new QWidget(m_root);
    m_barPlace->setObjectName(QStringLiteral("sidebarBarPlace"));
    auto* bars = new QVBoxLayout(m_barPlace);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(0);
    bars->addWidget(&statusBar);
    layout->addWidget(m_barPlace);
    m_divider = new QFrame(m_root);
    m_divider->setObjectName(QStringLiteral("dividerLine"));
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFixedHeight(1);
    // An open bar (the folders status bar, the import progress) ends right at the divider.
    m_dividerGap = new QWidget(m_root);
    m_dividerGap->setObjectName(QStringLiteral("dividerGap"));
    m_dividerGap->setFixedHeight(15);
    layout->addWidget(m_dividerGap);
    layout->addWidget(m_divider);
    layout->addSpacing(15);
    m_tabBar = new QTabBar(m_root);
    m_tabBar->setObjectName(QStringLiteral("tabBarSegmented"));
    m_tabBar->setExpanding(true);
    m_tabBar->setFocusPolicy(Qt::NoFocus);
    m_tabBar->hide();
    layout->addWidget(m_tabBar);
    m_lowerArea = new QStackedWidget(m_root);
    m_lowerArea->setObjectName(QStringLiteral("bottomTabView"));
    // The lower area's pages: their lists come with the quick selections, the map filters and the tracks list.
    setUpMapFilters();
    m_lowerArea->insertWidget(sidebar::SidebarTabs::kMapFilters, m_mapFiltersView);
    m_lowerArea->insertWidget(sidebar::SidebarTabs::kGpxTracks,
                              new ViewPlaceholder(QStringLiteral("gpxTracks"),
                                                  platform::localized(QStringLiteral("sidebar_tabs_gpxTracks"))));
    setUpQuickSelections();
    m_lowerArea->insertWidget(sidebar::SidebarTabs::kQuickSelections, m_quickView);
    layout->addWidget(m_lowerArea, 1);
    // The lists' edge lines; the quick selections run to the sidebar's bottom and never show the lower one.
    new SidebarScrollLines(outline);
    (new SidebarScrollLines(*m_quickView))->setIgnoresBottomLine(true);
    rebuildTabBar();
    switchCurrentTab();
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_fillingTabBar) {
            m_tabs.select(index);
            switchCurrentTab();
        }
    });

    m_root->installEventFilter(this);
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    for (const QLatin1StringView name : {notifications::kAddedFolder, notifications::kDeletedFolders,
                                         notifications::kClearProgressBar, notifications::kReloadThumbs}) {
        m_tokens.push_back(
            center.observe(name, [this](const platform::Notification&) { refreshOutlineViewHeights(); }));
    }
    for (const QLatin1StringView name :
         {notifications::kManualSelectionChanged, notifications::kChangedFolderEditMode}) {
        m_tokens.push_back(center.observe(
            name, [this](const platform::Notification&) { setFoldersStatusBarUIType(statusBarKindForSelection()); }));
    }
    m_tokens.push_back(center.observe(notifications::kSplitViewItemDidChangeCollapsed,
                                      [this](const platform::Notification&) { refreshWithFspSelection(); }));
    m_tokens.push_back(center.observe(notifications::kSetupProgressBar,
                                      [this](const platform::Notification&) { openImportProgress(); }));
    m_tokens.push_back(center.observe(notifications::kClearProgressBar,
                                      [this](const platform::Notification&) { closeImportProgress(); }));
    m_tokens.push_back(center.observe(notifications::kDeletedFolders, [this](const platform::Notification&) {
        if (m_hub.theDataSource().count() == 0) {
            m_tabs.forgetVisits();
        }
        // The closed folders' media left the value sets without a refresh: the rows and counts follow now.
        m_quickSelections->prepareFullRefresh();
    }));
    setFoldersStatusBarUIType(statusBarKindForSelection());
    refreshOutlineViewHeights();

    m_settingsMenu = new QMenu(m_root);
    m_settingsMenu->setObjectName(QStringLiteral("foldersSettingsCM"));
    for (const sidebar::SettingsMenuItem& entry : sidebar::settingsMenuItems()) {
        if (entry.separatorBefore) {
            m_settingsMenu->addSeparator();
        }
        QAction* item = m_settingsMenu->addAction(platform::localized(entry.titleKey));
        item->setObjectName(entry.identifier);
        item->setData(QVariantList{QVariant::fromValue(entry.command), QVariant::fromValue<qint64>(entry.tag)});
        const CommandId command = entry.command;
        const qint64 tag = entry.tag;
        connect(item, &QAction::triggered, this, [this, command, tag] { m_hub.perform(command, tag); });
    }
    connect(m_settingsMenu, &QMenu::aboutToShow, this, &MySidebarController::menuNeedsUpdate);
    clearScrollPositions();
}

MySidebarController::~MySidebarController() {
    if (m_root) {
        m_root->removeEventFilter(this);
    }
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

void MySidebarController::registerCommands(CommandTable& commands) {
    commands.add(CommandId::ToggleFoldersStatusBar, [this](qint64) { toggleFoldersStatusBar(); });
    commands.add(CommandId::NextSidebarTab, [this](qint64) { nextSidebarTab(); });
    commands.add(CommandId::ChangeFolderDisplayType, [this](qint64 tag) { changeFolderDisplayType(tag); });
    commands.add(CommandId::ChangeCamLensDisplayType, [this](qint64 tag) { changeCamLensDisplayType(tag); });
    // The tracks list follows the setting.
    commands.add(CommandId::ChangeShowAllGpxTracks, [this](qint64 tag) {
        m_hub.userDefaults().setValue(QStringLiteral("lotShowAllTracks"), QVariant::fromValue<qint64>(tag));
    });
    commands.add(CommandId::ToggleTracksStatusBar, [this](qint64) {
        platform::UserDefaults& defaults = m_hub.userDefaults();
        defaults.setValue(QStringLiteral("hideTracksStatusBar"),
                          !defaults.boolForKey(QStringLiteral("hideTracksStatusBar")));
        platform::NotificationCenter::main().post(notifications::kSelectionDidChangeInTrackTable);
    });
}

void MySidebarController::setTracksPage(QWidget* page) {
    QWidget* placeholder = m_lowerArea->widget(sidebar::SidebarTabs::kGpxTracks);
    m_lowerArea->insertWidget(sidebar::SidebarTabs::kGpxTracks, page);
    tracksPageFilled(page);
    if (placeholder) {
        m_lowerArea->removeWidget(placeholder);
        placeholder->deleteLater();
    }
    switchCurrentTab();
}

void MySidebarController::tracksPageFilled(QWidget* page) {
    adaptTracksStatusBarMargins();
    if (auto* table = page->findChild<QAbstractScrollArea*>(QStringLiteral("tracksTable"));
        table && !table->findChild<SidebarScrollLines*>()) {
        new SidebarScrollLines(*table);
    }
}

void MySidebarController::changeFolderDisplayType(int64_t type) {
    platform::UserDefaults& defaults = m_hub.userDefaults();
    const QString key = QStringLiteral("folderDisplayType");
    const sidebar::OutlineRefresh refresh = sidebar::folderDisplayTypeChange(defaults.integerForKey(key), type);
    if (refresh == sidebar::OutlineRefresh::None) {
        return;
    }
    defaults.setValue(key, QVariant::fromValue<qint64>(type));
    if (refresh == sidebar::OutlineRefresh::Reload) {
        m_hub.reloadAllFoldersInfos();
    } else {
        m_hub.rebuildAllFolders();
    }
}

void MySidebarController::calendarDayChanged() {
    platform::UserDefaults& defaults = m_hub.userDefaults();
    if (defaults.integerForKey(QStringLiteral("folderDisplayType")) == 5) {
        m_hub.reloadAllFoldersInfos();   // the ages
    }
    const HubModeQueries::PreviewState state = m_hub.previewState();
    if (HubModeQueries::isAnyPrevOpening(state)) {
        VQSController* grid = m_hub.vqsController();
        if (grid && (HubModeQueries::isVqsSelectionModeVisible(state) || HubModeQueries::isVqsFspModeFront(state)) &&
            defaults.boolForKey(grid->labelsKey())) {
            for (VQSView* view : grid->visibleGrids()) {
                view->removeAllDateLayers();
                view->updateDateLayers();
            }
        }
    } else if (defaults.boolForKey(QStringLiteral("displayTimelineLabels"))) {
        for (MyTimeline* timeline : m_hub.timelinesController().visibleTimelines()) {
            if (TimelineView* view = timeline->view()) {
                view->addDateTimeLayers();
            }
        }
    }
}

void MySidebarController::changeCamLensDisplayType(int64_t type) {
    // The quick selections' rows follow the setting when they are built.
    m_hub.userDefaults().setValue(QStringLiteral("camLensDisplayType"), QVariant::fromValue<qint64>(type));
    m_quickSelections->prepareFullRefresh();
    refreshOutlineViewHeights();
}

sidebar::SidebarMenuFacts MySidebarController::menuFacts() const {
    const platform::UserDefaults& defaults = m_hub.userDefaults();
    sidebar::SidebarMenuFacts facts;
    facts.folderDisplayType = defaults.integerForKey(QStringLiteral("folderDisplayType"));
    facts.camLensDisplayType = defaults.integerForKey(QStringLiteral("camLensDisplayType"));
    facts.lotShowAllTracks = defaults.integerForKey(QStringLiteral("lotShowAllTracks"));
    facts.gpxTabSelected = m_tabs.isTabBarOpen() && m_tabs.selectedTag() == sidebar::SidebarTabs::kGpxTracks;
    facts.hideFoldersStatusBar = defaults.boolForKey(kHideFoldersStatusBar);
    facts.hideTracksStatusBar = defaults.boolForKey(QStringLiteral("hideTracksStatusBar"));
    const MediaFolder* folder = m_hub.selectedFolder();
    facts.folderSelected = folder != nullptr;
    facts.folderIgnoresMetadata = folder && folder->isEXIFIgnored();
    facts.importProgressOpen = m_bars.isImportProgressOpen();
    facts.appBlocked = m_hub.isAppBlocked();
    facts.tabBarOpen = m_tabs.isTabBarOpen();
    if (const MainWindowController* window = m_hub.mainWindowController()) {
        facts.sidebarCollapsed = window->splitController().isSidebarCollapsed();
    }
    return facts;
}

void MySidebarController::menuNeedsUpdate() {
    const sidebar::SidebarMenuFacts facts = menuFacts();
    for (QAction* item : m_settingsMenu->actions()) {
        if (item->isSeparator()) {
            continue;
        }
        item->setVisible(
            !sidebar::isSettingsItemHidden(item->objectName(), m_tabs.isTabBarOpen(), m_tabs.selectedTag()));
        const QVariantList command = item->data().toList();
        const auto result =
            sidebar::validateSidebarItem(command.value(0).value<CommandId>(), command.value(1).toLongLong(), facts);
        if (!result) {
            continue;
        }
        item->setEnabled(result->enabled);
        if (result->state) {
            item->setCheckable(true);
            item->setChecked(*result->state == 1);
        }
        if (result->titleKey) {
            item->setText(platform::localized(*result->titleKey));
        }
    }
}

void MySidebarController::enableFspMode() {
    m_isFspMode = true;
    closeTabBar();
    if (FolderShiftBarController* bar = m_hub.folderShiftBar()) {
        bar->updateAllEnabled(false);
    }
}

void MySidebarController::mapShown(bool shown) {
    // The tab bar (and with it the map filters and tracks tabs) is there while the map shows.
    if (shown != m_tabs.isTabBarOpen() && !m_isFspMode) {
        shown ? openTabBar() : closeTabBar();
    }
}

void MySidebarController::disableFspMode() {
    m_isFspMode = false;
    mapShown(m_hub.isMapVisible());
    setFoldersStatusBarUIType(statusBarKindForSelection());
    if (FolderShiftBarController* bar = m_hub.folderShiftBar()) {
        bar->updateAllEnabled(true);
    }
}

void MySidebarController::refreshWithFspSelection() {
    if (!m_hub.isFspOrVqsFspInFront()) {
        return;
    }
    const MainWindowController* window = m_hub.mainWindowController();
    if (window && window->splitController().isSidebarCollapsed()) {
        QTimer::singleShot(0, this, [this] {
            if (AppFullScreenPreview* preview = m_hub.existingFullScreenPreview()) {
                preview->controller().filterStatus().sidebarDidHide();
            }
        });
        return;
    }
    MySinglePic* shown = m_hub.currentSelectionOrFspTarget();
    const MediaFolder* selected = m_hub.selectedFolder();
    if (!shown || (selected && selected->isCompound())) {
        return;
    }
    m_hub.selectFolder(mediaItem::spSingleRealFolder(*shown), false);
    if (m_outline) {
        m_outline->viewport()->update();
    }
}

std::array<QAbstractScrollArea*, 3> MySidebarController::scrolledLists() const {
    const TracksListController* tracks = m_hub.tracksList();
    return {m_outline.data(), m_quickView, tracks ? tracks->table() : nullptr};
}

void MySidebarController::saveScrollPositions() {
    const std::array<QAbstractScrollArea*, 3> lists = scrolledLists();
    for (size_t i = 0; i < lists.size(); ++i) {
        if (lists[i]) {
            m_scrollPositions.save(static_cast<sidebar::SidebarScrollPositions::List>(i),
                                   lists[i]->verticalScrollBar()->value());
        }
    }
}

void MySidebarController::restoreScrollPositions() {
    const std::array<QAbstractScrollArea*, 3> lists = scrolledLists();
    for (size_t i = 0; i < lists.size(); ++i) {
        const auto offset = m_scrollPositions.toRestore(static_cast<sidebar::SidebarScrollPositions::List>(i));
        if (offset && lists[i]) {
            lists[i]->verticalScrollBar()->setValue(static_cast<int>(*offset));
        }
    }
}

int MySidebarController::statusBarKindForSelection() const {
    MediaFolder* folder = m_hub.selectedFolder();
    if (!folder || folder->isEXIFIgnored() || m_hub.selectedFolderMode() == EditMode::None) {
        return 100;
    }
    return folder->sfEditMode() == EditMode::Folder ? 2 : 1;
}

void MySidebarController::refreshOutlineViewHeights() {
    if (!m_outline) {
        return;
    }
    QWidget* window = m_hub.mainWindow();
    if (window && window != m_window) {
        m_window = window;
        window->installEventFilter(this);   // the heights follow the window's height
    }
    const double windowHeight = window ? window->height() : 0.0;
    m_outline->setFixedHeight(
        static_cast<int>(sidebar::folderListHeight(windowHeight, rowsExtent(*m_outline), m_bars.isSearchOpen())));
    m_divider->setVisible(m_hub.theDataSource().count() > 0);
    m_oldWindowHeight = windowHeight;
}

void MySidebarController::applyWidth(int width) {
    // The search bar's controls switch size together; the status bars' spacing follows the margin type.
    const bool narrow = width <= sidebar::kNarrowSidebarWidth;
    if (m_searchBox->hasSmallControls() != narrow) {
        m_searchBox->setSmallControls(narrow);
    }
    const int type = sidebar::marginTypeForWidth(width);
    if (type != m_marginType) {
        m_marginType = type;
        const int margin = type == 0 ? 10 : 4;
        if (m_statusBar) {
            m_statusBar->setContentsMargins(margin, 0, margin, 0);
            m_statusBar->adaptChangeUIMargins(type);
        }
        adaptTracksStatusBarMargins();
    }
}

void MySidebarController::adaptTracksStatusBarMargins() {
    const TracksListController* tracks = m_hub.tracksList();
    if (MyTracksStatusBarController* bar = tracks ? tracks->statusBar() : nullptr) {
        bar->adaptChangeUIMargins(m_marginType);
    }
}

void MySidebarController::updateCrowdedSaveButton() {
    // Measured against the sidebar's right edge, where the button would end if nothing were squeezed.
    if (!m_statusBar || !m_root || m_statusBar->uiType() != shiftbar::Face::FolderMode ||
        !m_statusBar->isVisibleTo(m_root)) {
        return;
    }
    const int right = m_statusBar->mapTo(m_root, QPoint(m_statusBar->naturalSaveTogetherRight(), 0)).x();
    m_statusBar->setSaveTogetherCrowded(!sidebar::saveTogetherFits(m_root->width(), right));
}

bool MySidebarController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == m_root) {
            applyWidth(m_root->width());
            updateCrowdedSaveButton();
        } else if (watched == m_window && m_window->height() != m_oldWindowHeight) {
            refreshOutlineViewHeights();
        }
    }
    return QObject::eventFilter(watched, event);
}

void MySidebarController::applyBars() {
    if (m_statusBar) {
        m_statusBar->setVisible(m_bars.isFoldersStatusBarOpen());
    }
    m_dividerGap->setVisible(!m_bars.isFoldersStatusBarOpen() && !m_bars.isImportProgressOpen());
}

void MySidebarController::setFoldersStatusBarUIType(int type) {
    const bool hidden = platform::UserDefaults::standard().boolForKey(kHideFoldersStatusBar);
    // The bar without editing controls (kind 100) keeps its place: it shows the compound folder's status text.
    m_bars.setFoldersStatusBarUIType(type == 100 ? 1 : type, hidden);
    if (hidden) {
        m_bars.closeFoldersStatusBar();
    }
    applyBars();
}

void MySidebarController::toggleFoldersStatusBar() {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    const bool hide = !defaults.boolForKey(kHideFoldersStatusBar);
    defaults.setValue(kHideFoldersStatusBar, hide);
    if (hide) {
        m_bars.closeFoldersStatusBar();
        applyBars();
    } else {
        setFoldersStatusBarUIType(statusBarKindForSelection());
    }
}

void MySidebarController::openImportProgress() {
    m_bars.openImportProgress();
    applyBars();
}

void MySidebarController::closeImportProgress() {
    if (!m_bars.isImportProgressOpen()) {
        return;
    }
    m_bars.closeImportProgress();
    setFoldersStatusBarUIType(statusBarKindForSelection());
}

void MySidebarController::rebuildTabBar() {
    m_fillingTabBar = true;
    while (m_tabBar->count() > 0) {
        m_tabBar->removeTab(0);
    }
    for (int tag : m_tabs.tags()) {
        const QString key = tag == sidebar::SidebarTabs::kQuickSelections ? QStringLiteral("sidebar_tabs_mainFilter")
                            : tag == sidebar::SidebarTabs::kMapFilters    ? QStringLiteral("sidebar_tabs_mapFilter")
                                                                          : QStringLiteral("sidebar_tabs_gpxTracks");
        const int index = m_tabBar->addTab(platform::localized(key));
        m_tabBar->setTabToolTip(index, platform::localized(key));
    }
    m_tabBar->setCurrentIndex(m_tabs.selectedIndex());
    m_fillingTabBar = false;
}

void MySidebarController::switchCurrentTab() {
    const int tag = m_tabs.switchCurrentTab();
    m_fillingTabBar = true;
    m_tabBar->setCurrentIndex(m_tabs.selectedIndex());
    m_fillingTabBar = false;
    m_lowerArea->setCurrentIndex(tag);
}

void MySidebarController::openTabBar() {
    m_tabs.setTabBarOpen(true);
    m_tabBar->show();
    switchCurrentTab();
}

void MySidebarController::closeTabBar() {
    m_tabs.setTabBarOpen(false);
    m_tabBar->hide();
    switchCurrentTab();
}

void MySidebarController::nextSidebarTab() {
    if (!m_tabs.isTabBarOpen()) {
        return;
    }
    m_tabs.nextTab();
    switchCurrentTab();
}

void MySidebarController::showGpxTableIfSidebarVisible() {
    const MainWindowController* window = m_hub.mainWindowController();
    const std::vector<int>& tags = m_tabs.tags();
    const auto gpx = std::find(tags.cbegin(), tags.cend(), static_cast<int>(sidebar::SidebarTabs::kGpxTracks));
    if (gpx == tags.cend() || !window || window->splitController().isSidebarCollapsed()) {
        return;
    }
    m_tabs.select(static_cast<int>(gpx - tags.cbegin()));
    switchCurrentTab();
}

void MySidebarController::setGpxVisible(bool visible, bool mapVisible, bool stateChanging) {
    m_tabs.setGpxVisible(visible, mapVisible, stateChanging);
    if (m_mapFiltersView) {
        m_mapFiltersView->reloadMapsFilter();
    }
    rebuildTabBar();
    switchCurrentTab();
}

// --- Map filters -----------------------------------------------------------------------------------------------------

void MySidebarController::setUpMapFilters() {
    MapFiltersModel::Sources sources;
    sources.title = [this] {
        platform::UserDefaults& defaults = m_hub.userDefaults();
        const MediaFolder* folder = m_hub.selectedFolder();
        return platform::localized(sidebar::mapFilterMainTitleKey(
            static_cast<int>(defaults.integerForKey(QStringLiteral("locationFoldersFilter"))),
            folder && folder->isCompound(), static_cast<int>(m_hub.theDataSource().count())));
    };
    sources.countText = [this] {
        MapPlaceController* map = m_hub.mapPlace();
        return map ? QLocale().toString(static_cast<qulonglong>(map->locationController().locatedCount())) : QString();
    };
    sources.limitText = [this] {
        MapPlaceController* map = m_hub.mapPlace();
        return map && map->locationController().shouldForceFilter() ? map->locationController().forceFilterStatusText()
                                                                    : QString();
    };
    sources.hasTracksList = [this] { return m_hub.tracksList() != nullptr; };
    sources.metric = [this] {
        return mapdisplay::usesMetricSystem(m_hub.userDefaults().integerForKey(mapdisplay::kMeasurementOverrideKey),
                                            QLocale().measurementSystem() == QLocale::MetricSystem);
    };
    m_mapFiltersView = new MapFiltersView(m_hub.userDefaults(), std::move(sources));
}

// --- Quick selections ------------------------------------------------------------------------------------------------

void MySidebarController::openSearch() {
    refreshSearchCatImage();
    m_bars.setSearchOpen(true);
    m_searchPlace->show();
    refreshOutlineViewHeights();
    m_searchBox->field()->setFocus(Qt::ShortcutFocusReason);
    m_searchBox->field()->selectAll();
}

void MySidebarController::closeSearch() {
    m_bars.setSearchOpen(false);
    m_searchPlace->hide();
    refreshOutlineViewHeights();
}

void MySidebarController::refreshSearchCatImage() {
    m_searchBox->setCategory(static_cast<int>(m_hub.userDefaults().integerForKey(QStringLiteral("searchCategory"))));
}

void MySidebarController::setUpQuickSelections() {
    QuickSelections::Hooks hooks;
    hooks.displayName = [](const QString& key) { return CameraNames::displayOptimizedModelMake(key); };
    hooks.cleanedFromDuplicatePrefix = [](const QString& text, const QString& prefix) {
        return CameraNames::cleanedFromDuplicatePrefix(text, prefix);
    };
    hooks.filterSetChanged = [this] { quickSelectionsFilterChanged(); };
    // The warned items by type, among the media the quick selections know.
    hooks.staticAlerts = [this] {
        std::map<int, PicSet> byType;
        for (int type = 1; type <= StaticAlerts::kTypeCount; ++type) {
            if (!m_alerts.hasTypeSet(type)) {
                continue;
            }
            const QSet<const MySinglePic*> warned = m_alerts.picsWithStaticAlertOfType(type);
            PicSet pics;
            for (MySinglePic* pic : m_quickSelections->valueSets().allAddedMediaInOrder()) {
                if (warned.contains(pic)) {
                    pics.insert(pic);
                }
            }
            if (!pics.empty()) {
                byType.emplace(type, std::move(pics));
            }
        }
        return byType;
    };
    hooks.rowsReloaded = [this] {
        if (m_quickModel) {
            m_quickModel->reset();
            m_quickView->applyRows();
        }
    };
    hooks.countsChanged = [this] {
        if (m_quickModel) {
            m_quickModel->refreshCounts();
            m_quickView->applyRows();
        }
    };
    hooks.isRestoreInProgress = [this] { return m_hub.isRestoreInProgress(); };
    hooks.isFullScreenInFront = [this] { return m_isFspMode; };
    hooks.startAllFilteredCountdown = [this] { m_allFilteredTimer->start(); };
    hooks.endAllFilteredCountdown = [this] {
        m_allFilteredTimer->stop();
        if (AppFullScreenPreview* preview = m_hub.existingFullScreenPreview()) {
            preview->controller().filterStatus().endAllAreFiltered();
        }
    };
    m_allFilteredTimer = new QTimer(m_root);
    m_allFilteredTimer->setSingleShot(true);
    m_allFilteredTimer->setInterval(3000);
    connect(m_allFilteredTimer, &QTimer::timeout, this,
            [] { platform::NotificationCenter::main().post(notifications::kDisableFilters); });
    m_quickSelections = std::make_unique<QuickSelections>(m_hub.userDefaults(), std::move(hooks));
    m_quickModel = new QuickSelectionsModel(*m_quickSelections);
    m_quickView = new QuickSelectionsView(*m_quickModel);
    m_quickModel->setParent(m_quickView);
    // A filter double-clicked: an empty selection gets a first item of what the filter shows.
    connect(m_quickView, &QAbstractItemView::doubleClicked, this, [this] {
        MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
        if (!timeline.picSelection()) {
            m_hub.selectFirstActiveThumb();
        }
    });
    m_refreshCoalescer = std::make_unique<RefreshCoalescer>(
        [this](const std::vector<MySinglePic*>& datesChanged, unsigned) {
            // Only items still registered: one that went meanwhile left the sets and is not touched.
            std::vector<MySinglePic*> known;
            for (MySinglePic* pic : datesChanged) {
                if (m_quickSelections->valueSets().allAddedMedia().contains(pic)) {
                    known.push_back(pic);
                }
            }
            m_quickSelections->didChangeUnsavedState(known);
        },
        [this] { return m_hub.isRestoreInProgress(); });

    platform::NotificationCenter& center = platform::NotificationCenter::main();
    // The countdown after which every filter goes ran out (the sidebar's own, or the full-screen preview's).
    m_tokens.push_back(center.observe(notifications::kDisableFilters,
                                      [this](const platform::Notification&) { m_quickSelections->disableFilters(); }));
    m_tokens.push_back(
        center.observe(notifications::kFilterRelevantChangeWasMade, [this](const platform::Notification& n) {
            const QString key = n.userInfo.value(QStringLiteral("object")).toString();
            const FlatPicSet& all = m_quickSelections->valueSets().allAddedMedia();
            m_quickSelections->sourceRelevantChangeWasMade(key, std::vector<MySinglePic*>(all.begin(), all.end()));
            if (key == QLatin1String("filter_rating") && m_quickSelections->selectedPicsToFilter()) {
                quickSelectionsFilterChanged();
            }
            platform::NotificationCenter::main().post(notifications::kFilterRelevantChangeWasMadeLater, n.userInfo);
        }));
    // What the views show changes with the folder selection, the full-screen preview, the shelf and the list or the
    // map shown or hidden: the restricted source is checked once after each burst of such changes.
    m_restrictedTimer = new QTimer(m_root);
    m_restrictedTimer->setSingleShot(true);
    m_restrictedTimer->setInterval(0);
    connect(m_restrictedTimer, &QTimer::timeout, this, [this] { verifyRestrictedSourceAndRefresh(); });
    for (const QLatin1StringView name :
         {notifications::kUpdatedFolderSelection, notifications::kFspDidOpen, notifications::kFspWillClose,
          notifications::kFspDidClose, notifications::kChangedPicSelectionCurrentIndex,
          notifications::kSplitViewItemDidChangeCollapsed, notifications::kMainNaviDidChange}) {
        m_tokens.push_back(center.observe(name, [this](const platform::Notification&) { m_restrictedTimer->start(); }));
    }
}

void MySidebarController::verifyRestrictedSourceAndRefresh() {
    MyTimelinesController& timelines = m_hub.timelinesController();
    MyTimeline& origin = timelines.timeline_previewOrigin();
    RestrictedSourceFacts facts;
    MediaFolder* selected = m_hub.selectedFolder();
    facts.selectedFolderCount = selected ? static_cast<int>(selected->folders().size()) : 0;
    facts.openFolderCount = static_cast<int>(m_hub.theDataSource().droppedFolders().size());
    facts.fullScreen = m_hub.isFspOrVqsFspInFront();
    const SelectionListPlace* list = m_hub.selectionListPlace();
    facts.listVisible = list && list->isListVisible();
    facts.gridSplitType = m_hub.vqsController() ? m_hub.vqsController()->splitType() : SplitType::None;
    const AppFullScreenPreview* preview = m_hub.existingFullScreenPreview();
    facts.fullScreenLimitedFromList = facts.fullScreen && preview && preview->controller().originatingFrom() == 4;
    facts.shelfed = timelines.isShelfed();
    facts.listOrMapVisible = facts.listVisible || m_hub.isMapVisible();
    facts.timelineIsShelf = origin.isShelf();
    facts.gridSelectionModeVisible = HubModeQueries::isVqsSelectionModeFront(m_hub.previewState());
    facts.fullScreenStartMultiSelection = origin.source_fspStartMultiSelection();
    facts.multiSelectionCount = origin.multiSelectionNEW().size();
    facts.allShelfs = timelines.source_allShelfs();
    if (facts.fullScreen || facts.shelfed || facts.listVisible || facts.fullScreenLimitedFromList) {
        facts.fullWithoutShelfs = timelines.source_full();
        if (facts.allShelfs) {
            std::erase_if(facts.fullWithoutShelfs, [&](MySinglePic* pic) { return facts.allShelfs->contains(pic); });
        }
        if (auto* single = singleFolderOf(selected)) {
            facts.selectedFolderMedia = single->sfPicDetails_fullArray();
        } else if (auto* compound = compoundFolderOf(selected)) {
            facts.selectedFolderMedia = compound->sfPicDetails_fullArray();
        }
    }
    if (m_quickSelections->setRestrictedSource(restricted_source::compute(facts)) && m_quickModel) {
        m_quickModel->refreshCounts();
        m_quickView->refreshColumnWidths();
    }
}

void MySidebarController::quickSelectionsFilterChanged() {
    // The shown source follows the filter set through the filter controller's one entry for filter changes; the
    // selection is kept across the edit.
    if (FilterSourceController* filters = m_hub.filterSourceController()) {
        filters->didChangePredicate();
    } else {
        m_hub.buildNewSourceWithNewSelectionOption(1, true);
    }
    m_hub.refreshCurrentlyFilteredString();
}

void MySidebarController::registerMediaOf(const std::vector<MySingleFolder*>& folders) {
    std::vector<MySinglePic*> added;
    const FlatPicSet& known = m_quickSelections->valueSets().allAddedMedia();
    for (MySingleFolder* folder : folders) {
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            if (!known.contains(pic)) {
                added.push_back(pic);
            }
        }
    }
    if (added.empty()) {
        return;
    }
    m_quickSelections->setPauseSourceRefresh(true);
    m_quickSelections->addFixedValuesFor(added);
    m_quickSelections->setPauseSourceRefresh(false);
}

void MySidebarController::removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh) {
    m_refreshCoalescer->forget(pics);
    const auto work = [this, pics, refresh] {
        m_quickSelections->setPauseSourceRefresh(true);
        m_quickSelections->removeFixedValuesFor(pics, refresh);
        m_quickSelections->setPauseSourceRefresh(false);
    };
    if (platform::isMainThread()) {
        work();
    } else {
        platform::runOnMainThread(work, true);   // before the items go
    }
}

void MySidebarController::picsChangedFolders(const std::vector<MySinglePic*>& pics) {
    m_quickSelections->picsChangedFolders(pics);
    verifyRestrictedSourceAndRefresh();
}

void MySidebarController::markForUnsavedStateRefresh() { m_refreshCoalescer->markForUnsavedStateRefresh(); }

void MySidebarController::markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics) {
    m_refreshCoalescer->markForPicsDateTimeRefresh(pics);
}

void MySidebarController::systemTimeZoneDidChange() { m_quickSelections->rebuildDates(platform::TimeZone::system()); }

// --- Fit width --------------------------------------------------------------------------------------------------------

namespace {

// The vertical scroller's width while it takes room beside the rows (not with transient scrollers).
double scrollerRoom(const QAbstractScrollArea& view) {
    const QScrollBar* bar = view.verticalScrollBar();
    if (!bar || !bar->isVisible() || view.style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, &view)) {
        return 0.0;
    }
    return bar->width();
}

// Every row that shows (the expanded ones), depth first.
void collectRows(const QTreeView& view, const QModelIndex& parent, int level,
                 const std::function<void(const QModelIndex&, int)>& take) {
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        take(index, level);
        if (view.isExpanded(index)) {
            collectRows(view, index, level + 1, take);
        }
    }
}

double lastColumnWidth(const QTreeView& view) {
    const int columns = view.header()->count();
    return columns > 1 ? view.header()->sectionSize(columns - 1) : 0.0;
}

// A row's text start in the outline's content, less its indentation (the measure adds it back by level).
double textStartLessIndentation(const QTreeView& view, double textLeftInViewport, int level) {
    return textLeftInViewport + view.horizontalScrollBar()->value() - static_cast<double>(view.indentation()) * level;
}

}   // namespace

double MySidebarController::minCurrentContentWidth() const {
    using namespace sidebar::fit_width;
    double folders = 0.0;
    if (m_outline && m_outline->model()) {
        const QTreeView& view = *m_outline;
        const QFontMetricsF metrics(view.font());
        std::vector<OutlineRow> rows;
        collectRows(view, {}, 0, [&](const QModelIndex& index, int level) {
            const QRect cell = view.visualRect(index);
            const bool twoLines = !index.data(sidebar::FolderOutlineModel::SecondLineRole).toString().isEmpty();
            const QRect icon = FolderOutlineDelegate::iconRect(cell, twoLines);
            OutlineRow row;
            row.level = level;
            row.textX = textStartLessIndentation(view, icon.right() + 7, level);
            row.textWidth = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
            rows.push_back(row);
        });
        folders =
            minOutlineWidth(rows, view.indentation(), OutlineKind::Folders, scrollerRoom(view), lastColumnWidth(view));
    }
    double other = 0.0;
    const bool tracksTab = m_tabs.isTabBarOpen() && m_tabs.selectedTag() != sidebar::SidebarTabs::kQuickSelections;
    if (tracksTab) {
        const TracksListController* tracks = m_hub.tracksList();
        if (const QTableView* table = tracks ? tracks->table() : nullptr; table && table->model()) {
            const QFontMetricsF metrics(table->font());
            std::vector<OutlineRow> rows;
            for (int r = 0; r < table->model()->rowCount(); ++r) {
                const QModelIndex index = table->model()->index(r, 0);
                OutlineRow row;
                row.textX = table->visualRect(index).x() + table->horizontalScrollBar()->value() + 4.0;
                row.textWidth = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
                rows.push_back(row);
            }
            const int columns = table->horizontalHeader()->count();
            other = minTracksTableWidth(rows, scrollerRoom(*table),
                                        columns > 1 ? table->horizontalHeader()->sectionSize(columns - 1) : 0.0);
        }
    } else if (m_quickView && m_quickView->model()) {
        const QuickSelectionsView& view = *m_quickView;
        const auto* delegate = qobject_cast<const QuickSelectionsDelegate*>(view.itemDelegate());
        const QFontMetricsF metrics(view.font());
        std::vector<OutlineRow> rows;
        collectRows(view, {}, 0, [&](const QModelIndex& index, int level) {
            const QRect cell = view.visualRect(index);
            const QString title = index.data(Qt::DisplayRole).toString();
            const MyFiltersItem* item = QuickSelectionsModel::itemAt(index);
            double textLeft = cell.x();
            std::optional<double> secondaryLeft;
            if (delegate) {
                QStyleOptionViewItem option;
                option.initFrom(&view);
                // Laid out in a cell wide enough for the whole title, so the secondary text starts where the
                // title ends, not where a narrow sidebar clips it.
                option.rect = QRect(cell.topLeft(), QSize(std::numeric_limits<int>::max() / 4, cell.height()));
                option.font = view.font();
                option.fontMetrics = view.fontMetrics();
                const MyFilterDatesCellView layout = delegate->titleCellLayout(option, index);
                textLeft = cell.x() + layout.textFieldFrame().x();
                secondaryLeft = cell.x() + layout.secondaryTextFrame().x();
            }
            OutlineRow row;
            row.level = level;
            row.alertChild = item && item->key.startsWith(QLatin1String("alert/"));
            row.textX = textStartLessIndentation(view, textLeft, level);
            row.textWidth = metrics.horizontalAdvance(title);
            // A day's weekday, drawn after its number, must show whole too.
            if (item && !item->secondaryTitle.isEmpty() && secondaryLeft) {
                row.subTextX = textStartLessIndentation(view, *secondaryLeft, level);
                row.subTextWidth = metrics.horizontalAdvance(item->secondaryTitle);
            }
            rows.push_back(row);
        });
        other = minOutlineWidth(rows, view.indentation(), OutlineKind::QuickSelections, scrollerRoom(view),
                                lastColumnWidth(view));
    }
    return std::max(folders, other);
}
