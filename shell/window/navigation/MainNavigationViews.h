#pragma once

#include "media/SplitType.h"

#include <cstdint>

// The views that the main navigation switches between (the grid with its guest views, the list and the map,
// the full-screen modes), as the navigation needs them. The main window's places answer it, each operation from the
// grid, the list or the map that owns it.
class MainNavigationViews {
public:
    virtual ~MainNavigationViews() = default;

    // --- The state the mode change reads.
    [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;   // the grid or a full-screen preview is open
    [[nodiscard]] virtual bool hasGuestView() const = 0;   // the grid hosts the list or the map
    [[nodiscard]] virtual bool hasTwoGuestViews() const = 0;   // it hosts both
    [[nodiscard]] virtual bool isListOpenOnMain() const = 0;
    [[nodiscard]] virtual bool isMapVisible() const = 0;
    [[nodiscard]] virtual bool isMapActive() const = 0;
    // The full-screen preview, or the grid's own full-screen mode, is in front.
    [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
    // Two timelines are shown and the preview-origin grid is the grid controller's own view.
    [[nodiscard]] virtual bool isGridOrigin() const = 0;
    [[nodiscard]] virtual SplitType splitType() const = 0;
    virtual void setSplitType(SplitType splitType) = 0;
    // The number of shown timelines (1 or 2).
    [[nodiscard]] virtual int64_t timelinesCount() const = 0;

    // --- The operations the mode change runs (each names the grid's, list's or map's own operation).
    virtual void showVQSPreview() = 0;   // opens the grid, or closes it when it is open
    virtual void showSelectionList() = 0;   // shows the list in the grid's area, or removes it when it is there
    virtual void openMap() = 0;   // shows the map in the main window unless it is shown there
    virtual void removeGuestView2() = 0;   // the second guest view (the map) leaves the grid
    // The grid passes through a change (it is opened or closed only as a step of it) while `on`.
    virtual void gridSetJustTempState(bool on) = 0;
    // Before a change: each view that stays or comes notes the item to keep in view (the one in front's).
    virtual void populateMainNaviScrollFocus() = 0;
    virtual void gridSetPreventStartAnim(bool prevent) = 0;
    // After a change that shows the grid: the preview-origin grid plays its opening animation when it is pending.
    virtual void gridSetupStartAnimIfPending() = 0;
    // The grid keeps its scroll position across the change's layouts while `fixed`.
    virtual void gridFixScrollPosition(bool fixed) = 0;
    // A split begins: the grids drop what marks them for a moment.
    virtual void gridClearAllHighlighting() = 0;
    // The split's focus ring stands around the pane beside the grid.
    virtual void gridSetShouldShowRightFocusRing(bool show) = 0;
    // The list's rows keep their vertical position while `fixed`.
    virtual void listFixScrollPosition(bool fixed) = 0;
    // The list's rows survive it leaving and coming back while `enabled`.
    virtual void listSetSourceRecyclingEnabled(bool enabled) = 0;
    virtual void mapSetAutoCamBlocked(bool blocked) = 0;
    // The map's camera is kept before a mode change and put back after it while the map stays visible.
    virtual void keepMapCamera() = 0;
    virtual void restoreMapCamera() = 0;
    // A full-screen mode is in front: it is told the target and performs the change when it closes.
    virtual void fullscreenGoTo(int64_t tag) = 0;
    // Last steps of every change: the information popover, the map's overlays, the size slider, the alert
    // buttons, the sidebar's restricted source and the multi-mode button.
    virtual void didChangeMode() = 0;
};
