#include "shell/window/HubModeQueries.h"

namespace HubModeQueries {

bool isAnyPrevOpening(const PreviewState& s) { return s.fspOpen || s.gridOpen || s.fspKeepsAnyPrevOpeningAlive; }

bool isFSPFront(const PreviewState& s) { return s.fspOpen && !s.gridOpen; }

bool isFspOrVqsFspInFront(const PreviewState& s) { return s.fspOpen || (s.gridOpen && s.gridType == 2); }

bool isVqsSelectionModeFront(const PreviewState& s) { return s.gridOpen && s.gridType == 1; }

bool isVqsFspModeFront(const PreviewState& s) { return s.gridOpen && s.gridType == 2; }

bool isSplitTypeVqs(SplitType splitType) { return splitType::showsGrid(splitType); }

bool isVqsSelectionModeVisible(const PreviewState& s) {
    return isVqsSelectionModeFront(s) && (!s.gridHostsGuestView || isSplitTypeVqs(s.splitType));
}

bool isVqsSelectionModeVisibleNonSplit(const PreviewState& s) {
    return s.splitType == SplitType::None && isVqsSelectionModeVisible(s);
}

bool isVqsSelectionModeVisibleAndActive(const PreviewState& s) {
    return isVqsSelectionModeVisible(s) && !s.mapVisibleAndActive && !s.listVisibleAndActive;
}

OpenMapLayout openMapLayout(const PreviewState& s, bool listVisible) {
    if (s.splitType == SplitType::None && !isVqsSelectionModeVisible(s) && isAnyPrevOpening(s)) {
        return listVisible ? OpenMapLayout::SplitListMap : OpenMapLayout::MainNavigation;
    }
    return OpenMapLayout::SplitGridMap;
}

EscapeStep cancelOperation(const EscapeState& s) {
    if (s.trackTimeEditing) {
        return EscapeStep::AbortTrackTimeEdit;
    }
    if (s.locationSearchShowsResults) {
        return EscapeStep::HideLocationSearchResults;
    }
    if (s.searchOpen) {
        return EscapeStep::CloseSearch;
    }
    if (s.mapSelectionModeOn) {
        return EscapeStep::EndMapSelection;
    }
    if (s.infoPopoverVisible) {
        return EscapeStep::CloseInfoPopover;
    }
    if (s.trayVisibleOverMainWindow) {
        return EscapeStep::CancelTray;
    }
    if (s.mainWindowFullScreen) {
        return EscapeStep::LeaveFullScreen;
    }
    return EscapeStep::None;
}

}   // namespace HubModeQueries
