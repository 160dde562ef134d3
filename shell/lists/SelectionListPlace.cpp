#include "shell/lists/SelectionListPlace.h"

#include "shell/commands/CommandTable.h"

#include "saving/StaticAlerts.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/fullscreen/FullScreenPreviewWidget.h"
#include "shell/lists/SelectionListModel.h"
#include "shell/lists/SelectionListPanel.h"
#include "shell/lists/SelectionListTableView.h"
#include "lists/ListFormats.h"
#include "shell/previews/MoviePositionMenus.h"
#include "shell/AppLateLoading.h"
#include "shell/timeline/StripMenuPresenter.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/toolbar/ShellIcons.h"

#include "grid/GridRubberBand.h"
#include "shell/grid/VQSController.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemChangeStates.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/view/DragPreview.h"
#include "timeline/view/KeyboardLiveMove.h"

#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"

#include "shell/window/MainWindow.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// The collection's handle on the list: stored settings, and the list in the main window through the navigation.
class SelectionListHandle : public FolderSelectionList {
public:
    SelectionListHandle(SelectionListPlace& place, SelectionListPlace::Host& hub) : m_place(place), m_hub(hub) {}
    void changeToPrefs(const QVariant& prefs) override { m_place.applyPrefs(prefs); }
    void refreshSettings() override { m_place.controller().refreshSettings(); }
    [[nodiscard]] bool isVisible() const override { return m_place.isListVisible(); }
    [[nodiscard]] bool isOpenInMainWindow() const override { return m_place.isOpenInMainWindow(); }
    void showInMainWindow() override { m_hub.perform(CommandId::ToggleMainNavi, MainNavigation::kList); }
    void removeFromMainWindow() override { m_hub.perform(CommandId::ToggleMainNavi, MainNavigation::kList); }

private:
    SelectionListPlace& m_place;
    SelectionListPlace::Host& m_hub;
};

}   // namespace

SelectionListPlace::SelectionListPlace(Host& host, const StaticAlerts& alerts, QObject* parent)
    : QObject(parent), m_hub(host), m_alerts(alerts), m_controller(*this) {
    m_place = new QWidget;
    m_place->setObjectName(QStringLiteral("selectionListPlace"));
    auto* layout = new QVBoxLayout(m_place);
    layout->setContentsMargins(0, 0, 0, 0);
    m_inPanelNote = new QLabel(platform::localized(QStringLiteral("selectionList_shownInWindow")), m_place);
    m_inPanelNote->setAlignment(Qt::AlignCenter);
    m_inPanelNote->hide();
    layout->addWidget(m_inPanelNote);
    // The navigation shows and hides the place as the mode and the split ask.
    m_place->installEventFilter(this);
    observe();
    watchSize();
}

SelectionListTableView* SelectionListPlace::table() const { return m_table; }

// The table is made when the list first shows (in its place or its panel): until then it would only hold no rows.
// It starts as a table made with the place would stand by now.
void SelectionListPlace::makeTable() {
    if (m_table) {
        return;
    }
    m_table = new SelectionListTableView(m_controller, m_hub.thumbsController(), m_place);
    static_cast<QVBoxLayout*>(m_place->layout())->insertWidget(0, m_table);
    m_table->show();   // with the place, at once
    m_table->listModel()->setDateFormatter(m_hub.userDateFormatter());
    m_controller.setTable(m_table);
    connect(m_table, &QObject::destroyed, this, [this] { m_controller.setTable(nullptr); });
    SelectionListTableView::Actions actions;
    actions.openDates = [this](MySinglePic*) { m_hub.perform(CommandId::ChangeDates, 0); };
    actions.openMap = [this] { m_hub.perform(CommandId::ToggleMainNavi, MainNavigation::kMap); };
    actions.openFullScreen = [this] { m_hub.perform(CommandId::ShowFullScreenPreview, 0); };
    actions.isAppBlocked = [this] { return m_hub.isAppBlocked(); };
    actions.itemMenu = [this](MySinglePic* pic, bool livePreview, QWidget* parent) {
        return strip_menu_presenter::menuFor(m_hub.stripMenus(), timeline(), pic, livePreview, parent);
    };
    // The live preview under the pointer: the previews bar shows the row's item while the keys are held.
    actions.livePreviewWanted = [this](Qt::KeyboardModifiers modifiers) {
        return MainWindowController::shouldUCLPreviewEnableFor(
            modifiers, m_hub.userDefaults().integerForKey(QStringLiteral("UCLPType")));
    };
    actions.livePreviewAllowed = [this] { return !m_hub.isFspOrVqsFspInFront(); };
    actions.livePreviewAt = [this](int64_t index) {
        platform::NotificationCenter::main().post(
            notifications::kChangedPicViewAtCurrentIndex, &timeline(),
            QVariantMap{{QStringLiteral("index"), QVariant::fromValue<qlonglong>(index)}});
    };
    actions.livePreviewEnded = [] {
        platform::NotificationCenter::main().post(notifications::kEndedPicViewAtCurrentIndex);
    };
    actions.positionsMenu = [this](MySinglePic* pic, QWidget* parent) -> QMenu* {
        return pic ? m_hub.moviePositionMenus().menuForPic(*pic, parent) : nullptr;
    };
    actions.fillContextMenu = [this](QMenu& menu) {
        QAction* window = menu.addAction(platform::localized(QStringLiteral("selectionList_openWindow")));
        connect(window, &QAction::triggered, this, [this] { openWindow(); });
    };
    actions.fileDragFeedback = [this](bool on) { m_hub.listFileDragFeedback(on); };
    actions.rowsScrolled = [this] { m_hub.listRowsScrolled(); };
    m_table->setActions(std::move(actions));
    // Files dropped onto the list are opened as a drop onto the sidebar is; the list keeps the keyboard afterwards.
    m_table->setHooks({.context = [this] { return m_hub.fileDropContext(); },
                       .rememberFocus = [this] { m_hub.rememberFocusForFileDrag(); },
                       .restoreFocus = [this] { m_hub.restoreFocusAfterFileDrag(); },
                       .forgetFocus = [this] { m_hub.forgetFocusOfFileDrag(); },
                       .open =
                           [this](const QStringList& paths) {
                               // The list holds the keyboard already when the import asks for its options first:
                               // the options sheet gives it back to the list, not to the view that had it before.
                               m_table->setFocus(Qt::OtherFocusReason);
                               return m_hub.openDroppedPaths(paths);
                           },
                       .focusAfterDrop =
                           [this] {
                               if (QWidget* top = m_table->window()) {
                                   top->activateWindow();
                               }
                               m_table->setFocus(Qt::OtherFocusReason);
                           }});
    if (m_multipleSelectionBeforeTable) {
        m_table->setAllowsMultipleSelection(*m_multipleSelectionBeforeTable);
    }
    m_table->setTableEnabled(!m_disabledUnderPreview);
}

SelectionListPlace::~SelectionListPlace() {
    m_controller.setTable(nullptr);
    // The table sits in the main window, which may close after this place is gone, and its model reads the controller
    // this place owns: it goes with the place.
    delete m_table;
    delete m_panel;
}

std::unique_ptr<FolderSelectionList> SelectionListPlace::newFolderSelectionList() {
    return std::make_unique<SelectionListHandle>(*this, m_hub);
}

void SelectionListPlace::wireNavigation(PlaceholderNavigationViews& views) {
    views.setListHandlers(
        [list = QPointer<SelectionListPlace>(this)](bool fixed) {
            if (list) {
                list->controller().fixScrollPosition(fixed);
            }
        },
        [list = QPointer<SelectionListPlace>(this)](bool enabled) {
            if (list) {
                list->setSourceRecyclingEnabled(enabled);
            }
        });
}

void SelectionListPlace::registerCommands(CommandTable& commands) {
    commands.add(CommandId::OpenSelectionListWindow, [this](qint64) { openWindow(); });
}

void SelectionListPlace::observe() {
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    const auto on = [&](QLatin1StringView name, std::function<void(const platform::Notification&)> handler) {
        m_tokens.push_back(center.observe(name, std::move(handler)));
    };
    on(notifications::kChangedPicSelectionCurrentIndex,
       [this](const auto&) { m_controller.changedPicSelectionCurrentIndex(); });
    on(notifications::kChangedPicViewAtCurrentIndex,
       [this](const auto&) { m_controller.changedPicViewAtCurrentIndex(); });
    on(notifications::kChangedFolderEditMode, [this](const auto&) {
        if (!m_table) {
            m_multipleSelectionBeforeTable = m_controller.allowsMultipleSelection();
        }
        m_controller.changedFolderEditMode();
    });
    on(notifications::kFspVqsEndedMultiSelection, [this](const auto&) { m_controller.synchronizeSelectionToTable(); });
    on(notifications::kSelectionListIgnoreNextRefresh, [this](const auto&) {
        if (m_controller.isVisible()) {
            m_controller.selectionListIgnoreNextRefresh();
        }
    });
    // A rectangle drawn over the grid beside the list shows in the table while it is drawn.
    on(notifications::kGridRectSelectionChanged, [this](const platform::Notification& n) {
        const GridRubberBand::Preview* preview = n.objectAs<GridRubberBand::Preview>();
        if (preview && isOpenInMainWindow() && m_controller.isVisible()) {
            m_controller.showRectSelection(preview->nearPointer, preview->selection);
        }
    });
    on(notifications::kRefreshSelectionListSourceIfVisible,
       [this](const auto&) { m_controller.refreshSourceIfVisible(); });
    on(notifications::kRefreshSelectionListSourceIfStateColVisible,
       [this](const auto&) { m_controller.refreshSourceIfStateColVisible(); });
    on(notifications::kUpdatedFolderSelection, [this](const auto&) {
        m_controller.clearAll();
        m_controller.refreshSourceIfVisible();
    });
    // After the sidebar has brought its quick selections up to date with the change.
    on(notifications::kFilterRelevantChangeWasMadeLater, [this](const platform::Notification& n) {
        if (n.userInfo.value(QStringLiteral("object")).toString() == QLatin1String("filter_rating")) {
            m_controller.ratingsChanged();
        }
    });
    on(notifications::kThumbDragWillStart, [this](const auto&) { m_controller.thumbDragWillStart(); });
    on(notifications::kThumbDragUpdated, [this](const platform::Notification& n) {
        const drag_preview::Record* record = n.objectAs<drag_preview::Record>();
        if (!record) {
            m_controller.thumbDragUpdated({}, std::nullopt);
            return;
        }
        // A drag without a drop position shows the stored order and dates; a move into an empty shelf the would-be
        // order with the stored places and dates.
        const std::optional<bool> kind = record->changesNothing ? std::optional(false)
                                         : record->wasEmpty     ? std::optional(true)
                                                                : std::nullopt;
        m_controller.thumbDragUpdated(record->items, kind);
    });
    on(notifications::kThumbDragWillEnd, [this](const platform::Notification& n) {
        m_controller.thumbDragWillEnd(n.userInfo.value(QStringLiteral("dropped"), true).toBool());
    });
    on(notifications::kThumbDragDidEndWithoutChange,
       [this](const auto&) { m_controller.thumbDragDidEndWithoutChange(); });
    on(notifications::kRefreshListView, [this](const platform::Notification& n) {
        if (MySinglePic* pic = n.objectAs<MySinglePic>()) {
            m_controller.ranAutoBGThumb(pic);
        }
    });
    on(notifications::kFspDidOpen, [this](const auto&) {
        m_disabledUnderPreview = true;
        m_controller.fspDidOpen(pausesUnderOpenPreview());
    });
    on(notifications::kFspWillClose, [this](const auto&) {
        m_disabledUnderPreview = false;
        m_controller.fspWillClose();
    });
    on(notifications::kPrefsChangedColors,
       [this](const auto&) { m_controller.changedColumn(list_columns::Col::Rating); });
}

// --- Showing -----------------------------------------------------------------------------------------------------

void SelectionListPlace::applyUnusedPrefsOnce() {
    if (m_prefsApplied) {
        return;
    }
    m_prefsApplied = true;
    MyDroppedFolders& folders = m_hub.theDataSource();
    if (const QVariant prefs = folders.unusedSelectionListPrefs(); prefs.isValid()) {
        applyPrefs(prefs);
        folders.setUnusedSelectionListPrefs({});
    } else {
        m_controller.refreshSettings();
    }
}

void SelectionListPlace::applyPrefs(const QVariant& prefs) { m_controller.changeToPrefs(prefs.toMap()); }

QVariantMap SelectionListPlace::statePrefs() const {
    if (!m_prefsApplied) {
        if (const QVariant kept = m_hub.theDataSource().unusedSelectionListPrefs(); kept.isValid()) {
            return kept.toMap();
        }
    }
    // The name column's width counts the vertical scroller's while it alone shows.
    double scroller = 0.0;
    if (m_table && m_table->verticalScrollBar()->isVisible() && !m_table->horizontalScrollBar()->isVisible()) {
        scroller = m_table->verticalScrollBar()->width();
    }
    return m_controller.prefsObject(scroller);
}

void SelectionListPlace::restoreStatePrefs(const QVariantMap& prefs) {
    MyDroppedFolders& folders = m_hub.theDataSource();
    if (prefs.isEmpty()) {
        folders.setUnusedSelectionListPrefs({});
        return;
    }
    if (!m_prefsApplied) {
        folders.setUnusedSelectionListPrefs(prefs);
        return;
    }
    folders.setUnusedSelectionListPrefs({});
    applyPrefs(prefs);
}

void SelectionListPlace::placeShown(bool shown) {
    m_placeShown = shown;
    if (shown) {
        makeTable();
        applyUnusedPrefsOnce();
        if (m_inPanel && m_panel) {
            m_panel->hide();   // the guest appearance takes the table back from the panel
        }
        m_inPanel = false;
        showTableIn(m_place);
    }
    updateVisibility();
}

void SelectionListPlace::keepMainInViewAfterNavigation(bool besideGrid) {
    if (!besideGrid || !isOpenInMainWindow() || !isListVisible()) {
        return;
    }
    // Beside the grid the list may have been shrunk or moved by the split: its main row shows wholly once the halves
    // have their sizes, unless a selection made meanwhile has brought its own row into view.
    MySinglePic* main = mainItem();
    QTimer::singleShot(0, this,
                       [this, mainThen = main ? mediaItem::weak_from_this(*main) : std::weak_ptr<MySinglePic>()] {
                           if (!isOpenInMainWindow() || !m_place->isVisible() || mainThen.lock().get() != mainItem()) {
                               return;
                           }
                           QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                           m_controller.centerMainIfNeeded();
                       });
}

void SelectionListPlace::takeSizeSlider(QSlider* slider) {
    releaseSizeSlider();
    if (!slider) {
        return;
    }
    m_sizeSlider = slider;
    {
        const QSignalBlocker blocker(slider);
        slider->setRange(list_formats::kMinSizeValue, list_formats::kMaxSizeValue);
    }
    followSize();
    m_sizeSliderConnection =
        connect(slider, &QSlider::valueChanged, this, [this](int value) { m_controller.setSizeValue(value); });
}

void SelectionListPlace::releaseSizeSlider() {
    QObject::disconnect(m_sizeSliderConnection);
    m_sizeSlider = nullptr;
}

void SelectionListPlace::applySizeSituation(bool fullScreen, bool split) {
    m_controller.setSizeSituation(fullScreen, split);
    watchSize();
}

void SelectionListPlace::watchSize() {
    m_sizeTokens.clear();
    m_sizeTokens.push_back(
        m_hub.userDefaults().observe(m_controller.rowHeightKey(), [this](const QVariant&) { followSize(); }));
    followSize();
}

void SelectionListPlace::followSize() {
    for (QSlider* slider : {m_sizeSlider.data(), m_panelSizeSlider.data()}) {
        if (slider) {
            const QSignalBlocker blocker(slider);
            slider->setValue(m_controller.sizeValue());
        }
    }
}

QWidget* SelectionListPlace::newPanelSizeBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 2, 12, 4);
    layout->setSpacing(6);
    layout->addStretch(1);
    const QIcon icon = ShellIcons::icon(QStringLiteral("photo"));
    auto* small = new QLabel(bar);
    small->setPixmap(icon.pixmap(10, 10));
    layout->addWidget(small);
    m_panelSizeSlider = new QSlider(Qt::Horizontal, bar);
    m_panelSizeSlider->setObjectName(QStringLiteral("selectionListSizeSlider"));
    m_panelSizeSlider->setRange(list_formats::kMinSizeValue, list_formats::kMaxSizeValue);
    m_panelSizeSlider->setFixedWidth(110);
    m_panelSizeSlider->setValue(m_controller.sizeValue());
    connect(m_panelSizeSlider, &QSlider::valueChanged, this, [this](int value) { m_controller.setSizeValue(value); });
    layout->addWidget(m_panelSizeSlider);
    auto* large = new QLabel(bar);
    large->setPixmap(icon.pixmap(16, 16));
    layout->addWidget(large);
    return bar;
}

void SelectionListPlace::openWindow() {
    makeTable();
    applyUnusedPrefsOnce();
    if (!m_panel) {
        m_panel =
            new SelectionListPanel(m_hub.mainWindow(), m_hub.userDefaults(), [this] { return fullScreenInFront(); });
        m_panel->setMinimumSize(500, 250);
        m_panel->resize(900, 500);
        auto* layout = new QVBoxLayout(m_panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(newPanelSizeBar(m_panel));   // under the table, which goes first
        m_panel->installEventFilter(this);
    }
    refreshWindowTitle();
    m_inPanel = true;
    showTableIn(m_panel);
    m_panel->show();
    m_panel->raise();
    if (!fullScreenInFront()) {
        m_panel->activateWindow();
    }
    updateVisibility();
}

bool SelectionListPlace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_place && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        if (m_placeShown != (event->type() == QEvent::ShowToParent)) {
            placeShown(event->type() == QEvent::ShowToParent);
        }
    }
    if (watched == m_panel && event->type() == QEvent::Hide && m_inPanel) {
        // The panel closed: the list shows in the main window again where its place is open, else nowhere.
        m_inPanel = false;
        if (m_placeShown) {
            showTableIn(m_place);
        }
        updateVisibility();
    }
    return QObject::eventFilter(watched, event);
}

void SelectionListPlace::showTableIn(QWidget* host) {
    if (!m_table || m_table->parentWidget() == host) {
        if (m_inPanelNote) {
            m_inPanelNote->setVisible(m_inPanel);
        }
        return;
    }
    m_table->setParent(host);
    if (host == m_panel) {
        static_cast<QVBoxLayout*>(host->layout())->insertWidget(0, m_table, 1);
    } else {
        host->layout()->addWidget(m_table);
    }
    m_table->show();
    if (m_inPanelNote) {
        m_inPanelNote->setVisible(m_inPanel);
    }
}

void SelectionListPlace::setSourceRecyclingEnabled(bool enabled) {
    if (m_sourceRecycling == enabled) {
        return;
    }
    m_sourceRecycling = enabled;
    const bool visible = m_inPanel ? (m_panel && m_panel->isVisible()) : m_placeShown;
    if (!enabled && visible && m_controller.isVisible()) {
        if (m_table) {
            m_table->reloadData();
        }
        m_controller.synchronizeSelectionToTable();
    } else if (!enabled) {
        updateVisibility();
    }
}

void SelectionListPlace::updateVisibility() {
    m_hub.refreshActiveSearchStrings();   // the names mark the media search only while the list stands in the window
    if (m_sourceRecycling) {
        return;   // the rows stay as they are until the views are swapped
    }
    const bool visible = m_inPanel ? (m_panel && m_panel->isVisible()) : m_placeShown;
    const bool wasVisible = m_controller.isVisible();
    m_controller.setVisible(visible);   // a list that appears builds its rows
    if (visible && wasVisible) {
        m_controller.refreshSource();
    }
}

QWidget* SelectionListPlace::fullScreenInFront() const {
    if (!m_hub.isFspOrVqsFspInFront()) {
        return nullptr;
    }
    const AppFullScreenPreview* preview = m_hub.existingFullScreenPreview();
    QWidget* widget = preview ? preview->widget() : nullptr;
    return widget ? widget->window() : nullptr;
}

void SelectionListPlace::refreshWindowTitle() {
    if (m_panel) {
        m_panel->setWindowTitle(platform::localized(m_controller.windowTitleKey()));
    }
}

bool SelectionListPlace::isPanelActive() const { return m_inPanel && m_panel && m_panel->isActiveWindow(); }

// --- What the list reads of the application ----------------------------------------------------------------------

MyTimeline& SelectionListPlace::timeline() const { return m_hub.timelinesController().timeline_previewOrigin(); }

MediaFolder* SelectionListPlace::selectedFolder() const { return m_hub.selectedFolder(); }

std::vector<MySinglePic*> SelectionListPlace::allItemsOfSelectedFolder() const {
    MediaFolder* folder = m_hub.selectedFolder();
    std::vector<MySinglePic*> all;
    if (auto* single = singleFolderOf(folder)) {
        all = single->sfPicDetails_fullArray();
    } else if (auto* compound = compoundFolderOf(folder)) {
        all = compound->sfPicDetails_fullArray();
    }
    // A shelf shows its own items, every other timeline the items that are on no shelf.
    if (const PicSet* shelves = m_hub.timelinesController().source_allShelfs()) {
        const bool shelf = timeline().isShelf();
        std::erase_if(all, [&](MySinglePic* pic) { return shelves->contains(pic) != shelf; });
    }
    return all;
}

PicSet SelectionListPlace::visibleItemsOfSelectedFolder() const {
    return timeline().visibleThumbsFromFolder(m_hub.selectedFolder());
}

MySinglePic* SelectionListPlace::mainItem() const { return timeline().picSelection(); }

PicSet SelectionListPlace::multiSelection() const { return timeline().multiSelectionNEW(); }

bool SelectionListPlace::areAllOpenFoldersSelected() const {
    MediaFolder* selected = m_hub.selectedFolder();
    return selected && selected->folders().size() >= m_hub.theDataSource().droppedFolders().size();
}

void SelectionListPlace::pushSelection(const PicSet& pics, MySinglePic* main) {
    MyTimelinesController& timelines = m_hub.timelinesController();
    MyTimeline& t = timeline();
    if (pics.empty() && !main) {
        t.deselectAll_redrawing();
        timelines.updateUIAfterSelectionChange();
        timelines.postSelectionChanged();
        return;
    }
    if (!main) {
        main = MyTimelinesController::sortedThumbsArray({pics.begin(), pics.end()}).front();
    }
    t.multiSelectionReplaceAll(pics.size() >= 2 ? pics : PicSet());
    t.setPicSelectionSilent(main);
    t.redrawAll();
    (void)t.scrollIfNecessaryThenRedraw();
    timelines.updateUIAfterSelectionChange();
    timelines.postSelectionChanged();
}

void SelectionListPlace::selectOnly(MySinglePic* pic) { pushSelection({}, pic); }

MySinglePic* SelectionListPlace::rememberedMain() const { return timeline().preFilter_selection(); }

CurrentAction SelectionListPlace::currentActionAffectedType() const {
    return m_hub.timelinesController().currentActionAffectedType();
}

void SelectionListPlace::setCurrentActionAffectedType(CurrentAction action) {
    m_hub.timelinesController().setCurrentActionAffectedType(action);
}

std::vector<MySinglePic*> SelectionListPlace::currentActionAffectedObjects() const {
    return m_hub.timelinesController().currentActionAffectedObjects();
}

std::vector<MySinglePic*> SelectionListPlace::keyboardMoveAffectedItems() const {
    const std::vector<MySinglePic*>& source = timeline().source_filtered();
    const MyTimelinesController::AffectedRange range = m_hub.timelinesController().currentActionAffectedObjectsRange();
    const auto from = static_cast<size_t>(std::clamp<int64_t>(range.location, 0, static_cast<int64_t>(source.size())));
    const auto to = static_cast<size_t>(std::clamp<int64_t>(range.end(), 0, static_cast<int64_t>(source.size())));
    return from < to ? std::vector<MySinglePic*>(source.begin() + static_cast<std::ptrdiff_t>(from),
                                                 source.begin() + static_cast<std::ptrdiff_t>(to))
                     : std::vector<MySinglePic*>();
}

bool SelectionListPlace::arrowsLiveMoveEnabled() const {
    const KeyboardLiveMove* move = m_hub.previewOriginLiveMove();
    return move && move->isEnabled();
}

bool SelectionListPlace::isPicEffectedByLiveMove(const MySinglePic& pic) const {
    const KeyboardLiveMove* move = m_hub.previewOriginLiveMove();
    return move && move->isPicEffected(pic);
}

std::vector<MySinglePic*> SelectionListPlace::dragAffectedItems() const {
    return timeline().sortedAllThumbsAffectedByDateChange();
}

std::vector<MySinglePic*> SelectionListPlace::filteredSource() const { return timeline().source_filtered(); }

bool SelectionListPlace::timelineHasTempSource() const { return timeline().tempSource().has_value(); }

int SelectionListPlace::unsavedDot(const MySinglePic& pic) const {
    return mediaItem::changeStates(pic).isUnsaved() ? 1 : 0;
}

bool SelectionListPlace::hasShelf() const { return m_hub.timelinesController().timeline_shelf() != nullptr; }

bool SelectionListPlace::isAppBlocked() const { return m_hub.isAppBlocked(); }

MySinglePic* SelectionListPlace::currentSelectionTarget() const { return timeline().currentSelectionTarget(); }

MySinglePic* SelectionListPlace::mainNaviScrollFocus() const { return timeline().mainNaviScrollFocus(); }

bool SelectionListPlace::isNavigationChanging() const {
    const VQSController* grid = m_hub.vqsController();
    return grid && grid->flags().isJustTempState;
}

bool SelectionListPlace::isFullscreenChanging() const { return m_hub.isFullscreenChanging(); }

bool SelectionListPlace::isVirtualArrow() const { return m_hub.isVirtualArrow(); }

std::vector<MySinglePic*> SelectionListPlace::fullSource() const { return m_hub.timelinesController().source_full(); }

bool SelectionListPlace::isLateLoadRunning() const { return m_hub.lateLoading().isRunning(); }

bool SelectionListPlace::isRestoreInProgress() const { return m_hub.isRestoreInProgress(); }

std::vector<MySingleFolder*> SelectionListPlace::selectedFoldersMissingAtLeast(int64_t threshold) const {
    std::vector<MySingleFolder*> folders;
    if (MediaFolder* selected = m_hub.selectedFolder()) {
        for (MediaFolder* member : selected->folders()) {
            if (auto* folder = singleFolderOf(member); folder && folder->metasLoadedState() >= threshold) {
                folders.push_back(folder);
            }
        }
    }
    return folders;
}

void SelectionListPlace::loadMissingAllValues(const std::vector<MySingleFolder*>& folders, std::function<void()> done) {
    m_hub.lateLoading().loadMissingAllValues(folders, std::move(done));
}

void SelectionListPlace::loadMissingImageValuesAtMainCompleted() { m_hub.loadMissingImageValuesAtMainCompleted(); }

void SelectionListPlace::showFsp(bool fromFront, bool) {
    // The preview grows out of the list's row as its own opening decides (from the thumbnail unless the grid shows
    // its previews bar).
    if (AppFullScreenPreview* preview = m_hub.fullScreenPreview()) {
        preview->handleFsp(fromFront);
    }
}

bool SelectionListPlace::pausesUnderOpenPreview() const {
    std::optional<QRect> panel;
    if (m_inPanel && m_panel && m_panel->isVisible()) {
        panel = m_panel->frameGeometry();
    }
    QRect preview;
    if (const AppFullScreenPreview* fsp = m_hub.existingFullScreenPreview(); fsp && fsp->widget()) {
        preview = fsp->widget()->window()->frameGeometry();
    }
    return MySelectionListController::pausesUnderPreview(static_cast<int>(QGuiApplication::screens().size()), panel,
                                                         preview);
}

void SelectionListPlace::showGridInsteadOfList() {
    if (MainWindowController* window = m_hub.mainWindowController()) {
        window->navigator().toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
    }
}

platform::UserDefaults& SelectionListPlace::defaults() const { return m_hub.userDefaults(); }

bool SelectionListPlace::hasStaticAlert(const MySinglePic& pic) const { return m_alerts.hasPicStaticAlert(pic); }
