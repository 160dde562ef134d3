#include "shell/window/frames/WindowStateSteps.h"

namespace window_state {

bool mayShowCustomFocusRing(KeyWindow key, bool mainWindowIsMain) {
    switch (key) {
    case KeyWindow::Main:
        return true;
    case KeyWindow::Other:
        return false;
    case KeyWindow::None:
        break;
    }
    return mainWindowIsMain;
}

RingSteps didResignMainOrKey(const RingContext& c) {
    RingSteps steps;
    if (c.monoHighlighting || (c.timelinesCount < 2 && !c.gridSplit) || c.mayShowRing) {
        return steps;
    }
    steps.dimTimelines = !c.previewOpen;
    steps.dimGrids = c.gridSelectionVisible;
    return steps;
}

RingSteps didBecomeMainOrKey(const RingContext& c) {
    RingSteps steps;
    if (c.monoHighlighting || c.timelinesCount < 2) {
        return steps;
    }
    if (!c.mayShowRing) {
        steps.delayedUnhide = true;
        return steps;
    }
    steps.unDimFocusedTimeline = !c.previewOpen;
    steps.unDimFocusedGrid = c.gridSelectionVisible;
    return steps;
}

bool updatesLevelOnScreenChange(size_t screenCount, bool processSwitchingDisabled) {
    return screenCount >= 2 && !processSwitchingDisabled;
}

bool reopensAfterFullScreenExit(bool hadRestoredFrame, const void* screenWhenLeaving, const void* screenNow) {
    return hadRestoredFrame && screenWhenLeaving != screenNow;
}

TraySteps handleTray(const TrayContext& c) {
    TraySteps steps;
    if (c.keyIsLastKey || c.key == TrayKey::NotOwn) {
        return steps;
    }
    if (c.trayVisible) {
        if (c.key == TrayKey::OtherOwn) {
            steps.hide = true;
            steps.markHidden = !c.fullScreenPreviewInFront;
        }
    } else if (c.trayHidden && c.key == TrayKey::Main) {
        steps.show = true;
        steps.showAsKey = c.trayWasKeyWhenHiding && !c.lastKeyVisible;
    }
    steps.rememberKey = true;
    return steps;
}

FloaterStep floatersAfterWindowChange(const FloaterContext& c) {
    if (!(c.mainWindowFullScreen && c.isAnyPrevOpening && c.onMainWindowSpace)) {
        return FloaterStep::HandleTray;
    }
    if (c.hasTempSheetParent || !c.isOwnWindow || c.isMainWindow) {
        return FloaterStep::None;
    }
    if (c.gridSelectionFront) {
        return FloaterStep::HandleTray;
    }
    if (!c.trayIsWindow && c.trayShown) {
        return FloaterStep::CloseTray;
    }
    if (!c.prefsIsWindow && c.prefsShownAbove) {
        return FloaterStep::ClosePreferences;
    }
    return FloaterStep::None;
}

std::optional<QRect> sheetParentFrameAfterScreenChange(bool fullScreen, bool hasSheet, const QSize& windowSize,
                                                       const QRect& screen) {
    if (!fullScreen || !hasSheet || screen.isEmpty() || windowSize == screen.size()) {
        return std::nullopt;
    }
    return screen;
}

bool floaterIsDark(bool fspOrVqsFspInFront, bool onMainWindowSpace, bool mainWindowFullScreen) {
    return fspOrVqsFspInFront && onMainWindowSpace && mainWindowFullScreen;
}

}   // namespace window_state
