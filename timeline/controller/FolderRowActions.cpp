#include "timeline/controller/FolderRowActions.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"

bool FolderRowActions::focusFirstItem(MyTimeline& timeline, const MediaFolder* folder) {
    const std::vector<MySinglePic*> shown = timeline.sortedVisibleThumbsFromFolder(folder);
    if (shown.empty()) {
        return false;
    }
    MySinglePic* first = shown.front();
    if (!timeline.multiSelectionNEW().empty() && !timeline.multiSelectionNEW().contains(first)) {
        timeline.controller().multiSelectionRemoveAll(timeline, true);
    }
    timeline.setPicSelectionSilent(first);
    timeline.scrollIfNecessaryThenRedraw();
    timeline.controller().postSelectionChanged();
    return true;
}

bool FolderRowActions::doubleClickedRow(MyTimeline& timeline, const MediaFolder* folder, bool hasMedia,
                                        bool shiftHeld) {
    if (!folder || !hasMedia || shiftHeld) {
        return false;
    }
    return focusFirstItem(timeline, folder);
}

void FolderRowActions::selectAllShown(MyTimeline& timeline, const MediaFolder* folder) {
    const std::vector<MySinglePic*> shown = timeline.sortedVisibleThumbsFromFolder(folder);
    if (shown.size() > 1) {
        timeline.controller().multiSelectionAddFromSet(shown, timeline);
    }
    timeline.controller().hub().updateSinglePicSelectionUI();
    timeline.redrawAll();
}

FolderRowActions::ToggleAnswer FolderRowActions::isTogglePossible(const ToggleState& state) {
    if (!state.isMainWindowKey) {
        return {};
    }
    if (state.isTdvVisible || (state.isBivActivated && !state.isBivGuest && state.hasMainSelection)) {
        return {false, true};
    }
    return {};
}
