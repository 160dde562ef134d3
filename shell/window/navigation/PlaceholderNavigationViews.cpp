#include "shell/window/navigation/PlaceholderNavigationViews.h"

#include "shell/window/MainWindow.h"

#include <utility>

void PlaceholderNavigationViews::setSplitType(SplitType splitType) { m_splitType = splitType; }

void PlaceholderNavigationViews::showVQSPreview() {
    m_gridOpen = !m_gridOpen;
    if (!m_gridOpen) {
        m_listGuest = false;
        m_mapGuest = false;
    }
    update();
}

void PlaceholderNavigationViews::showSelectionList() {
    m_listGuest = !m_listGuest;
    update();
}

void PlaceholderNavigationViews::openMap() {
    m_mapGuest = true;
    update();
}

void PlaceholderNavigationViews::removeGuestView2() {
    m_mapGuest = false;
    update();
}

void PlaceholderNavigationViews::removeGuestView() {
    m_listGuest = false;
    update();
}

void PlaceholderNavigationViews::update() {
    m_window.showPage(m_gridOpen ? MainWindow::Page::GridArea : MainWindow::Page::Timelines);
    // A split shows its two panes; without one the guest in front (the map before the list) or the grid.
    bool grid = false;
    bool list = false;
    bool map = false;
    switch (m_splitType) {
    case SplitType::GridAndList:
        grid = list = true;
        break;
    case SplitType::GridAndMap:
        grid = map = true;
        break;
    case SplitType::ListAndMap:
        list = map = true;
        break;
    default:
        map = m_mapGuest;
        list = !map && m_listGuest;
        grid = !map && !list;
        break;
    }
    // All views take their final visibility, those going away first, before anyone hears of a change: a handler
    // lays out what is shown, and must see the area as it ends.
    const std::pair<MainWindow::Place, bool> shown[] = {{MainWindow::Place::Grid, m_gridOpen && grid},
                                                        {MainWindow::Place::List, m_gridOpen && list},
                                                        {MainWindow::Place::Map, m_gridOpen && map}};
    for (const bool showing : {false, true}) {
        for (const auto& [place, visible] : shown) {
            if (visible == showing) {
                m_window.view(place)->setVisible(visible);
            }
        }
    }
    if (m_gridShown != (m_gridOpen && grid)) {
        m_gridShown = m_gridOpen && grid;
        if (m_gridShownHandler) {
            m_gridShownHandler(m_gridShown);
        }
    }
    if (m_mapShown != (m_gridOpen && map)) {
        m_mapShown = m_gridOpen && map;
        if (m_mapHooks.shown) {
            m_mapHooks.shown(m_mapShown);
        }
    }
    if (m_viewsChangedHandler) {
        m_viewsChangedHandler();
    }
}

void PlaceholderNavigationViews::mapSetAutoCamBlocked(bool blocked) {
    if (m_mapHooks.setAutoCamBlocked) {
        m_mapHooks.setAutoCamBlocked(blocked);
    }
}

void PlaceholderNavigationViews::keepMapCamera() {
    if (m_mapHooks.keepCamera) {
        m_mapHooks.keepCamera();
    }
}

void PlaceholderNavigationViews::restoreMapCamera() {
    if (m_mapHooks.restoreCamera) {
        m_mapHooks.restoreCamera();
    }
}
