#pragma once

#include "shell/window/dimming/DimmOverlayState.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>

#include <functional>

class DimmOverlay;
class QWidget;

// The hub's dimming overlay with progress content over the main window's content (a state saved or restored):
// the overlay widget drawn from DimmOverlayState, the focus kept while it is up, the cancel button's work.
class DimmProgress : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The part of the content the overlay centres its controls in, in the content's coordinates.
        std::function<QRect()> positioningFrame;
        std::function<void()> clearStandardBlocked;
        std::function<bool()> isDark;
    };

    // `content` is the widget the overlay covers (the main window's central widget).
    DimmProgress(QWidget& content, Hooks hooks, QObject* parent = nullptr);
    ~DimmProgress() override;

    // Shows the overlay with the text of a string-table key and the turning spinner.
    void addDimmView(const QString& labelKey);
    void addEmptyDimmView();
    void removeDimmView() { removeDimmViewWithFreeing(false); }
    void removeDimmViewWithFreeing(bool freeing);
    void updateLabel(const QString& text);
    // The cancel button with its title by kind (1 a save, else a restore); `onCancel` is told once when it is used.
    void enableCancel(int kind, std::function<void()> onCancel);
    void pauseAnimation();
    void restartAnimation();
    void refresh();

    [[nodiscard]] const DimmOverlayState& state() const { return m_state; }
    [[nodiscard]] bool isDimmViewVisible() const { return m_state.isDimmViewVisible(); }
    [[nodiscard]] DimmOverlay* overlay() const { return m_overlay; }

private:
    void apply(const DimmOverlayState::Effects& effects);

    QWidget& m_content;
    Hooks m_hooks;
    DimmOverlayState m_state;
    QPointer<DimmOverlay> m_overlay;
    QPointer<QWidget> m_focusBefore;
    std::function<void()> m_onCancel;
};
