#include "shell/window/navigation/ShownViews.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/map/MapPlaceController.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

HubModeQueries::PreviewState ShownViews::previewState() const {
    HubModeQueries::PreviewState state;
    const MainWindowController* controller = m_host.mainWindowController();
    if (const MainWindow* window = m_host.mainWindow(); controller && window) {
        state.gridOpen = window->currentPage() == MainWindow::Page::GridArea;
        state.splitType = controller->navigator().lastSplitType();
    }
    if (AppFullScreenPreview* preview = m_host.existingFullScreenPreview()) {
        preview->fillPreviewState(state);
    }
    return state;
}

bool ShownViews::isListActive() const {
    const SelectionListPlace* list = m_host.selectionListPlace();
    return list && list->isListVisible() && list->table() && list->table()->hasFocus();
}

bool ShownViews::isMapVisible() const {
    MainWindow* window = m_host.mainWindow();
    const MapPlaceController* map = m_host.mapPlace();
    return window && window->currentPage() == MainWindow::Page::GridArea &&
           window->view(MainWindow::Place::Map)->isVisibleTo(window) && !(map && map->isInOwnWindow());
}

bool ShownViews::isMapShown() const {
    const MapPlaceController* map = m_host.mapPlace();
    return isMapVisible() || (map && map->isInOwnWindow());
}

void ShownViews::openMap() {
    if (MapPlaceController* map = m_host.mapPlace(); map && map->isInOwnWindow()) {
        map->openWindow();
        return;
    }
    MainWindowController* controller = m_host.mainWindowController();
    if (controller && !isMapVisible()) {
        controller->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    }
}

void ShownViews::openMapForImport() {
    MainWindowController* controller = m_host.mainWindowController();
    if (!controller || isMapShown()) {
        return;
    }
    const SelectionListPlace* list = m_host.selectionListPlace();
    MainNavigator& navigator = controller->navigator();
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
