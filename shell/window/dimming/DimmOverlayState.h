#pragma once

#include <QtCore/QString>

// What the dimming overlay shows while a state is saved or restored (spinner, text, cancel button) and what showing
// and removing it does to the rest of the window, without widgets. One overlay for the main window; main thread.
class DimmOverlayState {
public:
    // What the window must do after a call.
    struct Effects {
        bool rememberFocus = false;   // keep the focus widget and give the focus to the window itself
        bool restoreFocus = false;   // give the kept focus widget its focus back, then forget it
        bool disableSearchBar = false;   // only when the search bar is open
        bool enableSearchBar = false;
        bool clearStandardBlocked = false;
        bool showExtendedFilterStatus = false;
        bool changed = false;   // the overlay must be drawn again
    };
    // The window around the overlay when it is removed.
    struct Surroundings {
        bool searchBarOpen = false;
        bool thumbDateViewActive = false;
    };

    // The overlay with its progress content: the spinner and the text show, the spinner turns. Shown already, it
    // keeps its content and only draws again.
    Effects addDimmView();
    // The overlay without content (a sheet begins): spinner, text and cancel button go. Not shown yet, it stays
    // away; only an open search bar is disabled.
    Effects addEmptyDimmView(bool searchBarOpen);
    // Takes the overlay away (nothing when it is not shown); `freeing` also ends the standard block.
    Effects removeDimmView(bool freeing, const Surroundings& around);

    // The text under the spinner.
    void setLabel(const QString& text) { m_label = text; }
    // The cancel button appears: "dimmProgress_dropUnsaved" for kind 1 (a save), "dimmProgress_dropUnloaded" for
    // any other (a restore); a cancel before is forgotten.
    void enableCancel(int kind);
    // The cancel button was used: the work is told and the button goes.
    void cancel();
    void disableCancel() { m_cancelVisible = false; }
    // Around full-screen transitions: the spinner stops and starts again when it shows.
    void pauseAnimation();
    void restartAnimation();
    // A state restore asks for the note that extended filters were removed, shown when the overlay goes.
    void setNeedsExtendedFilterLayerAtRestore(bool needs) { m_needsExtendedFilterLayerAtRestore = needs; }

    [[nodiscard]] bool isDimmViewVisible() const { return m_shown; }
    [[nodiscard]] bool isEmpty() const { return m_empty; }
    [[nodiscard]] bool isSpinnerVisible() const { return m_spinnerVisible; }
    [[nodiscard]] bool isSpinnerRunning() const { return m_spinnerRunning; }
    [[nodiscard]] bool isLabelVisible() const { return m_labelVisible; }
    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] bool isCancelVisible() const { return m_cancelVisible; }
    [[nodiscard]] const QString& cancelTitleKey() const { return m_cancelTitleKey; }
    [[nodiscard]] bool isDimmCanceled() const { return m_isDimmCanceled; }

private:
    bool m_shown = false;
    bool m_empty = true;
    bool m_spinnerVisible = false;
    bool m_spinnerRunning = false;
    bool m_labelVisible = false;
    bool m_cancelVisible = false;
    bool m_isDimmCanceled = false;
    bool m_focusKept = false;
    bool m_needsExtendedFilterLayerAtRestore = false;
    QString m_label;
    QString m_cancelTitleKey;
};
