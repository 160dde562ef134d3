#include "shell/window/dimming/DimmOverlayState.h"

DimmOverlayState::Effects DimmOverlayState::addDimmView() {
    Effects effects;
    effects.changed = true;
    if (!m_focusKept) {
        effects.rememberFocus = true;
        m_focusKept = true;
    }
    m_spinnerVisible = true;
    m_labelVisible = true;
    m_empty = false;
    if (m_shown) {
        // Already up: the work behind it goes on, so the spinner keeps turning.
        m_spinnerRunning = true;
        return effects;
    }
    effects.disableSearchBar = true;
    m_isDimmCanceled = false;
    m_shown = true;
    m_spinnerRunning = true;
    return effects;
}

DimmOverlayState::Effects DimmOverlayState::addEmptyDimmView(bool searchBarOpen) {
    Effects effects;
    m_spinnerRunning = false;
    m_spinnerVisible = false;
    m_cancelVisible = false;
    m_labelVisible = false;
    m_empty = true;
    if (m_shown) {
        effects.changed = true;
        if (!m_focusKept) {
            effects.rememberFocus = true;
            m_focusKept = true;
        }
        return effects;
    }
    // Nothing covers the window, so its focus stays where it is.
    effects.disableSearchBar = searchBarOpen;
    return effects;
}

DimmOverlayState::Effects DimmOverlayState::removeDimmView(bool freeing, const Surroundings& around) {
    Effects effects;
    if (!m_shown) {
        return effects;
    }
    effects.changed = true;
    m_spinnerRunning = false;
    m_shown = false;
    m_cancelVisible = false;
    m_isDimmCanceled = false;
    effects.enableSearchBar = around.searchBarOpen && !around.thumbDateViewActive;
    effects.restoreFocus = m_focusKept;
    m_focusKept = false;
    if (m_needsExtendedFilterLayerAtRestore) {
        m_needsExtendedFilterLayerAtRestore = false;
        effects.showExtendedFilterStatus = true;
    }
    effects.clearStandardBlocked = freeing;
    return effects;
}

void DimmOverlayState::enableCancel(int kind) {
    m_cancelTitleKey =
        kind == 1 ? QStringLiteral("dimmProgress_dropUnsaved") : QStringLiteral("dimmProgress_dropUnloaded");
    m_isDimmCanceled = false;
    m_cancelVisible = true;
}

void DimmOverlayState::cancel() {
    m_isDimmCanceled = true;
    m_cancelVisible = false;
}

void DimmOverlayState::pauseAnimation() {
    if (m_shown && m_spinnerVisible) {
        m_spinnerRunning = false;
    }
}

void DimmOverlayState::restartAnimation() {
    if (m_shown && m_spinnerVisible) {
        m_spinnerRunning = true;
    }
}
