#include "timeline/controller/ThumbDateViewAnchor.h"

ThumbDateViewAnchor::Placement ThumbDateViewAnchor::fullRefresh(const State& s) {
    Placement p;
    p.shouldBePrevTdv = s.shouldBePrevTdv;
    if (!s.isTdvActivated || s.isFullscreenChanging) {
        // A closed view, or one that waits for the transition's end, is left as it is.
        p.unchanged = true;
        return p;
    }
    const bool mapOrListOnMain = s.isMapOpenOnMain || s.isListOpenOnMain;
    if (!(s.isVqsSelectionModeVisible && !s.shouldBePrevTdv) &&
        ((mapOrListOnMain && !s.isSplitTypeVqs) || s.shouldBePrevTdv)) {
        if (!s.isSplitTypeVqs) {
            if (s.splitType == SplitType::ListAndMap) {
                p.firstRespAtSplitPrevTdv = s.firstResponder;
            } else if (s.splitType == SplitType::None && s.isListActive) {
                p.firstRespAtSplitPrevTdv = FocusView::ListTable;
            }
        } else if (s.splitType == SplitType::GridAndList) {
            p.firstRespAtSplitPrevTdv = FocusView::ListTable;
        } else if (s.firstResponder == FocusView::MapBackground) {
            p.firstRespAtSplitPrevTdv = FocusView::MapBackground;
        }
        p.shouldBePrevTdv = true;
        p.isPrevTdv = true;
    }
    // Placing: a preview when asked for, the grid's cell in its selection mode, else the timeline's thumb.
    const bool previewCondition = (mapOrListOnMain && s.splitType == SplitType::None) || p.shouldBePrevTdv;
    if ((!s.isVqsSelectionModeVisible || p.shouldBePrevTdv) && previewCondition) {
        p.anchor = s.arePreviewsVisible ? Anchor::PreviewsBar : Anchor::MapThumbnail;
        p.preferredEdge = 1;
    } else if (!s.isVqsSelectionModeVisible || p.shouldBePrevTdv) {
        p.anchor = Anchor::Timeline;
        p.preferredEdge = 1;
    } else {
        p.anchor = Anchor::Grid;
        p.preferredEdge = 3;
    }
    return p;
}

bool ThumbDateViewAnchor::isDarkLook(const Look& l) {
    const bool satellite = l.isMapVisible && !l.isVqsSelectionModeVisible && !l.arePreviewsVisible && l.isMapSatellite;
    if (l.splitType == SplitType::None && !l.isVqsSelectionModeVisible) {
        return l.isAppDark || satellite;
    }
    return l.isGridDark || satellite;
}
