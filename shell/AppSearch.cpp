// The hub's search: the sidebar's search bar over the names of the open folders, of the shown media and of places,
// its key filter while it is open, and the search texts the views mark.

#include "shell/AppController.h"

#include "filters/SearchStepping.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "lists/MySelectionListController.h"
#include "map/PlaceNames.h"
#include "map/widget/MapView.h"
#include "media/item/MySinglePic.h"
#include "platform/UserDefaults.h"
#include "shell/list/SelectionListPlace.h"
#include "shell/list/SelectionListTableView.h"
#include "shell/map/MapPlaceController.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/strips/MyTimelineView.h"
#include "shell/window/HubModeQueries.h"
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
    SearchKeyFilter(AppController& hub, QLineEdit& field, QObject* parent) : QObject(parent), m_hub(hub), m_field(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || watched != &m_field || !m_field.hasFocus()) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_Escape) {
            m_hub.perform(QStringLiteral("cancelOperation:"), 0);
            return true;
        }
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
            modifiers == (Qt::ControlModifier | Qt::AltModifier)) {
            m_hub.changeSearchCategory(key->key() == Qt::Key_Up);
            return true;
        }
        return false;
    }

private:
    AppController& m_hub;
    QLineEdit& m_field;
};

} // namespace

void AppController::setUpSearchBar() {
    MySearchBox* box = m_sidebarController->searchBox();
    connect(box, &MySearchBox::textEdited, this, [this](const QString& text) {
        setCurrentSearchString(text);
        searchNext(SearchSender::Field);
    });
    connect(box, &MySearchBox::returnPressed, this, [this] { searchNext(SearchSender::Button); });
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
    const QString folders = isSearchOpen() && searchCategory() == SearchStepping::kFolders ? m_currentSearchString : QString();
    if (folders != m_activeSearchStringFolders) {
        setActiveSearchStringFolders(folders);
    }
    if (m_folderOutlineView) {
        m_folderOutlineView->viewport()->update();
    }
}

void AppController::setCurrentSearchString(const QString& text) {
    m_currentSearchString = text;
    refreshActiveSearchStrings();
}

void AppController::openSearch() {
    if (!m_sidebarController) {
        return;
    }
    // With no folder open the state tray's own search is the one to use.
    if (m_dataSource->droppedFolders().empty() && !isRestoreInProgress()) {
        showAppStateTray();
        return;
    }
    const HubModeQueries::PreviewState state = previewState();
    m_searchOrigin = state.splitType == 0 ? 0 : state.mapVisibleAndActive ? 2 : state.listVisibleAndActive ? 4 : 0;
    m_sidebarController->openSearch();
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
    clearImagesSearchUnverified();
    clearFoldersSearchUnverified();
    // The focus goes back where it was when the search opened.
    auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_searchOrigin == 4 && previewState().splitType != 0 && list && list->isListVisible() && list->table()) {
        list->table()->setFocus();
    } else if (m_searchOrigin == 2 && previewState().splitType != 0 && isMapVisible() && m_mapPlace &&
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
    }
    if (searchCategory() == SearchStepping::kMedia) {
        clearImagesSearchUnverified();
    } else if (searchCategory() == SearchStepping::kFolders) {
        clearFoldersSearchUnverified();
    }
}

void AppController::searchNext(SearchSender sender) {
    if (!isSearchOpen()) {
        if (m_currentSearchString.isEmpty()) {
            return;
        }
        openSearch();
    }
    switch (searchCategory()) {
    case SearchStepping::kMedia: searchNextImage(sender, true); break;
    case SearchStepping::kFolders: searchNextFolder(sender, true); break;
    default: searchNextPlace(sender, true); break;
    }
}

void AppController::searchPrevious(SearchSender sender) {
    if (!isSearchOpen()) {
        if (m_currentSearchString.isEmpty()) {
            return;
        }
        openSearch();
    }
    switch (searchCategory()) {
    case SearchStepping::kMedia: searchNextImage(sender, false); break;
    case SearchStepping::kFolders: searchNextFolder(sender, false); break;
    default: searchNextPlace(sender, false); break;
    }
}

void AppController::searchNextImage(SearchSender sender, bool forward) {
    MyTimeline& timeline = m_timelinesController->timeline_previewOrigin();
    auto* list = findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    const std::vector<MySinglePic*> items = list && list->isOpenInMainWindow() ? list->controller().sortedActivePics()
                                                                               : timeline.source_filtered();
    if (items.empty()) {
        return;
    }
    if (m_currentSearchString.isEmpty()) {
        clearImagesSearchUnverified();
        return;
    }
    // The marks follow the new text.
    m_timelinesController->setNeedsDisplayOnTimelines();
    std::optional<size_t> current;
    if (MySinglePic* pic = timeline.targetOrPicSelection()) {
        if (const auto it = std::find(items.begin(), items.end(), pic); it != items.end()) {
            current = static_cast<size_t>(it - items.begin());
        }
    }
    const QString search = m_currentSearchString;
    const std::optional<size_t> match =
        SearchStepping::nextMatch(items.size(), current, forward, sender == SearchSender::Field, [&items, &search](size_t i) {
            return items[i]->spDisplayName().contains(search, Qt::CaseInsensitive);
        });
    if (!match) {
        clearImagesSearchUnverified();
        return;
    }
    timeline.selectThumbOrTarget(items[*match]);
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
    const std::optional<size_t> match =
        SearchStepping::nextMatch(folders.size(), current, forward, sender == SearchSender::Field, [&folders, &search](size_t i) {
            return folders[i]->sfFolder().contains(search, Qt::CaseInsensitive);
        });
    if (!match) {
        clearFoldersSearchUnverified();
        return;
    }
    selectFolder(folders[*match], true);
    updateFolderSearchStringHighlighting();
    if (m_folderOutlineView) {
        m_folderOutlineView->viewport()->update();
    }
}

void AppController::searchNextPlace(SearchSender sender, bool forward) {
    // The places known without a network; typing only searches, Return and the buttons step to a match.
    const std::vector<const PlaceNames::Place*> places = PlaceNames::matching(PlaceNames::host(), m_currentSearchString);
    if (places.empty() || sender == SearchSender::Field) {
        return;
    }
    std::optional<size_t> current;
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i]->zone == m_lastPlaceZone) {
            current = i;
        }
    }
    const std::optional<size_t> match =
        SearchStepping::nextMatch(places.size(), current, forward, false, [](size_t) { return true; });
    if (!match) {
        return;
    }
    const PlaceNames::Place& place = *places[*match];
    m_lastPlaceZone = place.zone;
    openMap();
    if (m_mapPlace && m_mapPlace->mapView()) {
        m_mapPlace->mapView()->setCenterCoordinate(place.coordinate, true);
    }
    setMapStatusText(QStringLiteral("%1 (%2 / %3)").arg(place.name).arg(*match + 1).arg(places.size()));
}

void AppController::clearImagesSearchUnverified() {
    if (m_timelinesController->timeline_previewOrigin().picSelection()) {
        platform::NotificationCenter::main().post(MyTimelinesController::kChangedPicSelectionCurrentIndex);
    }
    m_timelinesController->setNeedsDisplayOnTimelines();
}

void AppController::clearFoldersSearchUnverified() {
    updateFolderSearchStringHighlighting();
    if (m_folderOutlineView) {
        m_folderOutlineView->viewport()->update();
    }
}
