#pragma once

#include "media/SplitType.h"

// Where the thumb date view (the popover that edits the selected item's date) points, and which view gets the
// keyboard focus back: decided from the state of the main window, without any widget.
class ThumbDateViewAnchor {
public:
    enum class Anchor { None, Timeline, Grid, PreviewsBar, MapThumbnail };
    // The views that may have had the focus when the popover moved to a preview.
    enum class FocusView { None, ListTable, MapBackground };

    struct State {
        bool isTdvActivated = false;
        bool isFullscreenChanging = false;
        bool isVqsSelectionModeVisible = false;
        bool shouldBePrevTdv = false;
        bool isMapOpenOnMain = false;
        bool isListOpenOnMain = false;
        // The grid's split; isSplitTypeVqs when it shows a grid.
        SplitType splitType = SplitType::None;
        bool isSplitTypeVqs = false;
        bool isListActive = false;
        FocusView firstResponder = FocusView::None;
        // "vqsSelectionArePreviewsVisible": a preview anchor uses the previews bar, else the map's thumbnail.
        bool arePreviewsVisible = true;
    };

    struct Placement {
        Anchor anchor = Anchor::None;
        // 1: the anchor's minimum-y edge; 3: its maximum-y edge.
        int preferredEdge = 0;
        bool isPrevTdv = false;
        bool shouldBePrevTdv = false;
        FocusView firstRespAtSplitPrevTdv = FocusView::None;
        // Nothing changes (the view is closed or a full-screen transition runs).
        bool unchanged = false;
    };

    // fullRefreshTDVPositionBegin followed by fullRefreshTDVPosition.
    [[nodiscard]] static Placement fullRefresh(const State& state);

    // What the view's look follows: the application's or the grid's appearance, and a satellite map behind it.
    struct Look {
        bool isAppDark = false;
        bool isGridDark = false;
        SplitType splitType = SplitType::None;   // the grid's split
        bool isVqsSelectionModeVisible = false;
        bool isMapVisible = false;
        bool arePreviewsVisible = true;   // "vqsSelectionArePreviewsVisible"
        bool isMapSatellite = false;
    };
    // Dark over a satellite map, else as the application (no split grid) or the grid.
    [[nodiscard]] static bool isDarkLook(const Look& look);
};
