#pragma once

#include "media/SplitType.h"
#include "shell/window/navigation/MainNavigationViews.h"

#include <functional>

class MainWindow;

// The navigation's views while the grid, the list and the map do not exist: the grid area of the main window
// shows their places (placeholders until the views are set) as the mode and the split ask.
class PlaceholderNavigationViews : public MainNavigationViews {
public:
    explicit PlaceholderNavigationViews(MainWindow& window) : m_window(window) {}

    bool isAnyPrevOpening() const override { return m_gridOpen; }
    bool hasGuestView() const override { return m_listGuest || m_mapGuest; }
    bool hasTwoGuestViews() const override { return m_listGuest && m_mapGuest; }
    bool isListOpenOnMain() const override { return m_listGuest; }
    bool isMapVisible() const override { return m_mapGuest; }
    bool isMapActive() const override { return m_mapHooks.isActive && m_mapHooks.isActive(); }
    SplitType splitType() const override { return m_splitType; }
    void setSplitType(SplitType splitType) override;

    void showVQSPreview() override;
    void showSelectionList() override;
    void openMap() override;
    void removeGuestView2() override;
    // The list leaves the grid's area.
    void removeGuestView();
    void didChangeMode() override { update(); }
    void mapSetAutoCamBlocked(bool blocked) override;
    void gridSetJustTempState(bool on) override {
        if (m_gridJustTempState) {
            m_gridJustTempState(on);
        }
    }
    void populateMainNaviScrollFocus() override {
        if (m_populateScrollFocus) {
            m_populateScrollFocus();
        }
    }
    // The grid's mark that it passes through a change, and the noting of the items to keep in view.
    void setNavigationFocusHandlers(std::function<void(bool)> justTempState, std::function<void()> populate) {
        m_gridJustTempState = std::move(justTempState);
        m_populateScrollFocus = std::move(populate);
    }
    void gridSetPreventStartAnim(bool prevent) override {
        if (m_startAnimHandlers.prevent) {
            m_startAnimHandlers.prevent(prevent);
        }
    }
    void gridSetupStartAnimIfPending() override {
        if (m_startAnimHandlers.setupIfPending) {
            m_startAnimHandlers.setupIfPending();
        }
    }
    // The grid's opening animation: held off around a change that keeps the grid's position, set up after one.
    struct StartAnimHandlers {
        std::function<void(bool)> prevent;
        std::function<void()> setupIfPending;
    };
    void setStartAnimHandlers(StartAnimHandlers handlers) { m_startAnimHandlers = std::move(handlers); }
    void gridFixScrollPosition(bool fixed) override {
        if (m_gridHooks.fixScrollPosition) {
            m_gridHooks.fixScrollPosition(fixed);
        }
    }
    void gridClearAllHighlighting() override {
        if (m_gridHooks.clearAllHighlighting) {
            m_gridHooks.clearAllHighlighting();
        }
    }
    void gridSetShouldShowRightFocusRing(bool show) override {
        if (m_gridHooks.setShouldShowRightFocusRing) {
            m_gridHooks.setShouldShowRightFocusRing(show);
        }
    }
    int64_t timelinesCount() const override { return m_gridHooks.timelinesCount ? m_gridHooks.timelinesCount() : 1; }
    bool isGridOrigin() const override { return m_gridHooks.isGridOrigin && m_gridHooks.isGridOrigin(); }
    // The grids and the timelines they show: how many timelines show and whether the grid the previews follow is the
    // main one, the grids' scroll lock, their highlighting and the split's focus ring.
    struct GridHooks {
        std::function<int64_t()> timelinesCount;
        std::function<bool()> isGridOrigin;
        std::function<void(bool)> fixScrollPosition;
        std::function<void()> clearAllHighlighting;
        std::function<void(bool)> setShouldShowRightFocusRing;
    };
    void setGridHooks(GridHooks hooks) { m_gridHooks = std::move(hooks); }
    void listFixScrollPosition(bool fixed) override {
        if (m_listFixScrollPosition) {
            m_listFixScrollPosition(fixed);
        }
    }
    void listSetSourceRecyclingEnabled(bool enabled) override {
        if (m_listSourceRecycling) {
            m_listSourceRecycling(enabled);
        }
    }
    // The list's scroll lock, held while a mode change swaps the views around the list, and the keeping of its rows
    // while it leaves and comes back.
    void setListHandlers(std::function<void(bool)> scrollLock, std::function<void(bool)> sourceRecycling) {
        m_listFixScrollPosition = std::move(scrollLock);
        m_listSourceRecycling = std::move(sourceRecycling);
    }
    void keepMapCamera() override;
    void restoreMapCamera() override;

    // The map behind the map's place: told when the place starts or stops showing, asked whether it is active,
    // and given the camera and automatic-camera operations of the mode changes.
    struct MapHooks {
        std::function<void(bool)> shown;
        std::function<bool()> isActive;
        std::function<void()> keepCamera;
        std::function<void()> restoreCamera;
        std::function<void(bool)> setAutoCamBlocked;
    };
    void setMapHooks(MapHooks hooks) { m_mapHooks = std::move(hooks); }

    // Told when the grid's place starts or stops showing (the grid then takes or gives back what it uses).
    void setGridShownHandler(std::function<void(bool)> handler) { m_gridShownHandler = std::move(handler); }
    // Told after every change of the shown views.
    void setViewsChangedHandler(std::function<void()> handler) { m_viewsChangedHandler = std::move(handler); }
    // The full-screen preview: whether it (or the grid inside it) is in front, and the mode chosen while it is, where
    // its closing then returns.
    void setFullScreenHandlers(std::function<bool()> inFront, std::function<void(int64_t)> goTo) {
        m_fullScreenInFront = std::move(inFront);
        m_fullScreenGoTo = std::move(goTo);
    }
    bool isFspOrVqsFspInFront() const override { return m_fullScreenInFront && m_fullScreenInFront(); }
    void fullscreenGoTo(int64_t tag) override {
        if (m_fullScreenGoTo) {
            m_fullScreenGoTo(tag);
        }
    }
    [[nodiscard]] bool isGridShown() const { return m_gridShown; }

private:
    // Shows the page and the places of the current state.
    void update();

    MainWindow& m_window;
    bool m_gridOpen = false;
    bool m_listGuest = false;
    bool m_mapGuest = false;
    SplitType m_splitType = SplitType::None;
    bool m_gridShown = false;
    std::function<void(bool)> m_gridShownHandler;
    std::function<void()> m_viewsChangedHandler;
    std::function<bool()> m_fullScreenInFront;
    std::function<void(int64_t)> m_fullScreenGoTo;
    MapHooks m_mapHooks;
    StartAnimHandlers m_startAnimHandlers;
    std::function<void(bool)> m_listFixScrollPosition;
    std::function<void(bool)> m_listSourceRecycling;
    GridHooks m_gridHooks;
    std::function<void(bool)> m_gridJustTempState;
    std::function<void()> m_populateScrollFocus;
    bool m_mapShown = false;
};
