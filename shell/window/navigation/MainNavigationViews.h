#pragma once

#include "media/SplitType.h"

#include <cstdint>

// The views that the main navigation switches between (the grid with its guest views, the list and the map,
// the full-screen modes), as the navigation needs them. The grid, list and map subsystems implement it; the
// shell's own implementation shows placeholders until they exist.
class MainNavigationViews {
public:
    virtual ~MainNavigationViews() = default;

    // --- The state the mode change reads.
    [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;   // the grid or a full-screen preview is open
    [[nodiscard]] virtual bool hasGuestView() const = 0;   // the grid hosts the list or the map
    [[nodiscard]] virtual bool hasTwoGuestViews() const = 0;   // it hosts both
    [[nodiscard]] virtual bool isListOpenOnMain() const = 0;
    [[nodiscard]] virtual bool isMapVisible() const = 0;
    [[nodiscard]] virtual bool isMapActive() const { return false; }
    [[nodiscard]] virtual bool isFspOrVqsFspInFront() const { return false; }
    [[nodiscard]] virtual bool isVqsFspModeFront() const { return false; }
    // Two timelines are shown and the preview-origin grid is the grid controller's own view.
    [[nodiscard]] virtual bool isGridOrigin() const { return false; }
    [[nodiscard]] virtual SplitType splitType() const = 0;
    virtual void setSplitType(SplitType splitType) = 0;
    [[nodiscard]] virtual int64_t timelinesCount() const { return 1; }

    // --- The operations the mode change runs (each names the grid's, list's or map's own operation).
    virtual void showVQSPreview() = 0;   // opens the grid, or closes it when it is open
    virtual void showSelectionList() = 0;   // shows the list in the grid's area, or removes it when it is there
    virtual void openMap() = 0;   // shows the map in the main window unless it is shown there
    virtual void removeGuestView2() = 0;   // the second guest view (the map) leaves the grid
    virtual void updateFolderUIState() {}
    virtual void gridSetJustTempState(bool) {}
    // Before a change: each view that stays or comes notes the item to keep in view (the one in front's).
    virtual void populateMainNaviScrollFocus() {}
    virtual void gridSetPreventStartAnim(bool) {}
    // After a change that shows the grid: the preview-origin grid plays its opening animation when it is pending.
    virtual void gridSetupStartAnimIfPending() {}
    virtual void gridFixScrollPosition(bool) {}
    virtual void gridClearAllHighlighting() {}
    virtual void gridSetShouldShowRightFocusRing(bool) {}
    virtual void listFixScrollPosition(bool) {}
    virtual void listSetSourceRecyclingEnabled(bool) {}
    virtual void mapSetAutoCamBlocked(bool) {}
    // The map's camera is kept before a mode change and put back after it while the map stays visible.
    virtual void keepMapCamera() {}
    virtual void restoreMapCamera() {}
    // A full-screen mode is in front: it is told the target and performs the change when it closes.
    virtual void fullscreenGoTo(int64_t tag) {}
    // Last steps of every change: the information popover, the map's overlays, the size slider, the alert
    // buttons, the sidebar's restricted source and the multi-mode button.
    virtual void didChangeMode() {}
};
