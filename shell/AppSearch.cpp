// The hub's search: the sidebar's search bar over the names of the open folders, of the shown media and of places,
// its key filter while it is open, and the search texts the views mark.

#include "shell/AppController.h"
#include "shell/sidebar/FolderOutlinePlace.h"
#include "shell/grid/GridPlace.h"
#include "shell/info/MyPicInfoController.h"

#include "filters/SearchStepping.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/grid/VQSController.h"
#include "lists/MySelectionListController.h"
#include "shell/map/widget/MapView.h"
#include "media/item/ItemQueries.h"
#include "platform/UserDefaults.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListModel.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/map/MapPlaceController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyTrayWindow.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/MainSplitController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace {

const QString kSearchCategory = QStringLiteral("searchCategory");

// The search bar's keys while it is open: Esc closes it (through the hub's cancel), Ctrl+Alt with the up or down
// arrow switches the category. Only while the search field has the focus; every other key goes its way.
class SearchKeyFilter : public QObject {
public:
    SearchKeyFilter(AppController& hub, QLineEdit& field, QObject* parent)
        : QObject(parent), m_hub(hub), m_field(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || watched != &m_field || !m_field.hasFocus()) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_Escape) {
            m_hub.perform(CommandId::CancelOperation, 0);
            return true;
        }
        const bool isArrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
        if (isArrow && modifiers == (Qt::ControlModifier | Qt::AltModifier)) {
            m_hub.changeSearchCategory(key->key() == Qt::Key_Up);
            return true;
        }
        MapPlaceController* map = m_hub.mapPlace();
        if (!map || m_hub.searchCategory() != SearchStepping::kMap) {
            return false;
        }
        // Places: the arrows move through the map's list of places, + - = zoom the map around the search pin.
        if (isArrow && modifiers == Qt::NoModifier) {
            return map->movePlaceSelection(key->key() == Qt::Key_Down);
        }
        const bool isZoom = key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus || key->key() == Qt::Key_Equal;
        if (isZoom && m_hub.isMapShown() && map->mapView() && map->locationController().searchResultCoordinate()) {
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(map->mapView(), &copy);
            return true;
        }
        return false;
    }

private:
    AppController& m_hub;
    QLineEdit& m_field;
};

}   // namespace

void AppController::setUpSearchBar() {
    MySearchBox* box = m_sidebarController->searchBox();
    connect(box, &MySearchBox::textEdited, this, [this](const QString& text) {
        setCurrentSearchString(text);
        searchNext(SearchSender::Field);
    });
    connect(box, &MySearchBox::returnPressed, this, [this] { searchNext(SearchSender::Return); });
    connect(box, &MySearchBox::nextRequested, this, [this] { searchNext(SearchSender::Button); });
    connect(box, &MySearchBox::previousRequested, this, [this] { searchPrevious(SearchSender::Button); });
    connect(box, &MySearchBox::closeRequested, this, [this] { closeSearch(); });
    connect(box, &MySearchBox::categoryChosen, this, [this](int category) {
        const int64_t old = searchCategory();
        userDefaults().setValue(kSearchCategory, QVariant::fromValue<qint64>(category));
        m_sidebarController->refreshSearchCatImage();
        changedSearchCategoryFrom(old);
        m_sidebarController->searchBox()->field()->setFocus();
    });
}

int64_t AppController::searchCategory() const { return userDefaults().integerForKey(kSearchCategory); }

bool AppController::isSearchOpen() const { return m_sidebarController && m_sidebarController->isSearchOpen(); }

QString AppController::activeSearchStringImages() const {
    return isSearchOpen() && searchCategory() == SearchStepping::kMedia ? m_currentSearchString : QString();
}

void AppController::refreshActiveSearchStrings() {
    const QString folders =
        isSearchOpen() && searchCategory() == SearchStepping::kFolders ? m_currentSearchString : QString();
    if (folders != m_activeSearchStringFolders) {
        setActiveSearchStringFolders(folders);
    }
    if (m_outlinePlace->view()) {
        m_outlinePlace->view()->viewport()->update();
    }
    // The selection list marks the matches in its names (while it is shown in the window) and folders.
    auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    if (list && list->table() && list->table()->listModel()) {
        list->table()->listModel()->setSearchTexts(list->isOpenInMainWindow() ? activeSearchStringImages() : QString(),
                                                   folders);
    }
    // The previews bar's tiles mark the media search's text in their names.
    if (AppPreviewsBar* bar = previewsBar(); bar && activeSearchStringImages() != bar->markedSearchText()) {
        bar->controller().repositionLayers();
    }
    // So does the information view as the centre tile's guest.
    if (m_picInfoController && m_picInfoController->isGuest()) {
        m_picInfoController->pivUpdateSelectionForcingUpdate(true);
    }
}

void AppController::setCurrentSearchString(const QString& text) {
    m_currentSearchString = text;
    if (m_sidebarController) {
        m_sidebarController->searchBox()->setSearchStringPresent(!text.isEmpty());
    }
    refreshActiveSearchStrings();
}

void AppController::openSearch() {
    if (!m_sidebarController) {
        return;
    }
    // In front of the state tray, and with no folder open, the tray's own search is the one to use.
    const MyTrayWindow* tray = m_stateTray ? m_stateTray->window() : nullptr;
    const bool trayInFront = tray && tray->isVisible() && tray->isActiveWindow();
    if (!isRestoreInProgress() && (trayInFront || m_dataSource->droppedFolders().empty())) {
        showAppStateTray();
        if (MyTrayWindow* shown = appStateTray().window()) {
            shown->beginSearch();
        }
        return;
    }
    // The search bar lives in the sidebar: a collapsed sidebar opens for it.
    if (MainWindowController* window = mainWindowController();
        window && window->splitController().isSidebarCollapsed()) {
        window->splitController().toggleSidebar();
    }
    const HubModeQueries::PreviewState state = previewState();
    m_searchOrigin = state.splitType == SplitType::None ? 0
                     : state.mapVisibleAndActive        ? 2
                     : state.listVisibleAndActive       ? 4
                                                        : 0;
    m_sidebarController->openSearch();
    // A search opened while the thumb date view edits waits, like one open before, until the view closes.
    if (m_thumbDateView && m_thumbDateView->isVisible()) {
        m_sidebarController->searchBox()->setEnabled(false);
    }
    if (!m_searchEventMonitor) {
        m_searchEventMonitor = new SearchKeyFilter(*this, *m_sidebarController->searchBox()->field(), this);
        m_sidebarController->searchBox()->field()->installEventFilter(m_searchEventMonitor);
    }
    refreshActiveSearchStrings();
}

bool AppController::closeSearch() {
    if (!isSearchOpen()) {
        return false;
    }
    m_sidebarController->closeSearch();
    delete m_searchEventMonitor;   // removes itself from the field
    m_searchEventMonitor = nullptr;
    refreshActiveSearchStrings();
    if (m_mapPlace) {
        m_mapPlace->endPlaceSearch();
    }
    clearImagesSearchUnverified();
    clearFoldersSearchUnverified();
    // The focus goes back where it was when the search opened.
    auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_searchOrigin == 4 && previewState().splitType != SplitType::None && list && list->isListVisible() &&
        list->table()) {
        list->table()->setFocus();
    } else if (m_searchOrigin == 2 && previewState().splitType != SplitType::None && isMapVisible() && m_mapPlace &&
               m_mapPlace->mapView()) {
        m_mapPlace->mapView()->setFocus();
    } else if (MyTimelineView* strip = mainTimelineStrip()) {
        strip->setFocus();
    }
    return true;
}

void AppController::changeSearchCategory(bool up) {
    if (!isSearchOpen()) {
        return;
    }
    const int64_t old = searchCategory();
    const int changed = SearchStepping::changedCategory(static_cast<int>(old), up);
    if (changed == old) {
        return;
    }
    userDefaults().setValue(kSearchCategory, QVariant::fromValue<qint64>(changed));
    m_sidebarController->refreshSearchCatImage();
    m_sidebarController->searchBox()->field()->setFocus();
    changedSearchCategoryFrom(old);
}

void AppController::changedSearchCategoryFrom(int64_t old) {
    if (searchCategory() == old) {
        return;
    }
    refreshActiveSearchStrings();
    if (old == SearchStepping::kMedia) {
        clearImagesSearchUnverified();
    } else if (old == SearchStepping::kFolders) {
        clearFoldersSearchUnverified();
    } else if (m_mapPlace) {
        m_mapPlace->endPlaceSearch();
    }
    if (searchCategory() == SearchStepping::kMedia) {
        clearImagesSearchUnverified();
    } else if (searchCategory() == SearchStepping::kFolders) {
        clearFoldersSearchUnverified();
    }
}

void AppController::searchNext(SearchSender sender) { searchStep(sender, true); }

void AppController::searchPrevious(SearchSender sender) { searchStep(sender, false); }

void AppController::searchStep(SearchSender sender, bool forward) {
    if (!isSearchOpen()) {
        if (m_currentSearchString.isEmpty()) {
            return;
        }
        openSearch();
    }
    switch (searchCategory()) {
    case SearchStepping::kMedia:
        searchNextImage(sender, forward);
        break;
    case SearchStepping::kFolders:
        searchNextFolder(sender, forward);
        break;
    default:
        searchNextPlace(sender, forward);
        break;
    }
}

void AppController::searchNextImage(SearchSender sender, bool forward) {
    MyTimeline& timeline = m_timelinesController->timeline_previewOrigin();
    auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    const std::vector<MySinglePic*> items =
        list && list->isOpenInMainWindow() ? list->controller().sortedActivePics() : timeline.source_filtered();
    if (items.empty()) {
        return;
    }
    if (m_currentSearchString.isEmpty()) {
        clearImagesSearchUnverified();
        return;
    }
    // The marks follow the new text.
    redrawImageSearchMarks(list);
    std::optional<size_t> current;
    if (MySinglePic* pic = timeline.targetOrPicSelection()) {
        if (const auto it = std::find(items.begin(), items.end(), pic); it != items.end()) {
            current = static_cast<size_t>(it - items.begin());
        }
    }
    const QString search = m_currentSearchString;
    const std::optional<size_t> match = SearchStepping::nextMatch(
        items.size(), current, forward, sender == SearchSender::Field, [&items, &search](size_t i) {
            return mediaItem::spDisplayName(*items[i]).contains(search, Qt::CaseInsensitive);
        });
    if (!match) {
        clearImagesSearchUnverified();
        return;
    }
    timeline.selectThumbOrTarget(items[*match]);
    // Selecting the match is quiet; the views that follow the selection (the list in front among them) are told.
    platform::NotificationCenter::main().post(MyTimelinesController::kChangedPicSelectionCurrentIndex);
}

void AppController::searchNextFolder(SearchSender sender, bool forward) {
    const std::vector<MySingleFolder*> folders = m_dataSource->droppedFolders();
    if (folders.empty()) {
        return;
    }
    if (m_currentSearchString.isEmpty()) {
        clearFoldersSearchUnverified();
        return;
    }
    // The last member of the selected folder (the first going back) is the current one.
    std::optional<size_t> current;
    const std::vector<MySingleFolder*> selected = selectedFolders();
    for (MySingleFolder* member : selected) {
        if (const auto it = std::find(folders.begin(), folders.end(), member); it != folders.end()) {
            const auto index = static_cast<size_t>(it - folders.begin());
            if (!current || (forward ? index > *current : index < *current)) {
                current = index;
            }
        }
    }
    const QString search = m_currentSearchString;
    const std::optional<size_t> match = SearchStepping::nextMatch(
        folders.size(), current, forward, sender == SearchSender::Field,
        [&folders, &search](size_t i) { return folders[i]->sfFolder().contains(search, Qt::CaseInsensitive); });
    if (!match) {
        clearFoldersSearchUnverified();
        return;
    }
    selectFolder(folders[*match], true);
    updateFolderSearchStringHighlighting();
    if (m_outlinePlace->view()) {
        m_outlinePlace->view()->viewport()->update();
    }
}

void AppController::searchNextPlace(SearchSender sender, bool forward) {
    // Places are the map's location search: typing lists them, Return shows the first, the buttons step through them.
    if (!m_mapPlace) {
        return;
    }
    if (sender == SearchSender::Field || sender == SearchSender::Return) {
        if (forward) {
            m_mapPlace->searchPlaces(m_currentSearchString, sender == SearchSender::Return);
        }
        return;
    }
    m_mapPlace->showNextPlace(forward);
}

void AppController::clearImagesSearchUnverified() {
    if (m_timelinesController->timeline_previewOrigin().picSelection()) {
        platform::NotificationCenter::main().post(MyTimelinesController::kChangedPicSelectionCurrentIndex);
    }
    redrawImageSearchMarks(findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly));
}

void AppController::redrawImageSearchMarks(SelectionListPlace* list) {
    // The grids while the grid shows, else the list's file names while it is open here; the timelines always.
    if (HubModeQueries::isVqsSelectionModeVisible(previewState()) && m_grids->main()) {
        m_grids->main()->setNeedsDisplayOnGrids();
    } else if (list && list->isOpenInMainWindow() && list->table()) {
        list->table()->viewport()->update();
    }
    m_timelinesController->setNeedsDisplayOnTimelines();
}

void AppController::clearFoldersSearchUnverified() {
    updateFolderSearchStringHighlighting();
    if (m_outlinePlace->view()) {
        m_outlinePlace->view()->viewport()->update();
    }
}
