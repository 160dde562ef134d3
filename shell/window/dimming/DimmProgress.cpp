#include "shell/window/dimming/DimmProgress.h"

#include "shell/window/dimming/DimmOverlay.h"

#include "platform/Localized.h"

DimmProgress::DimmProgress(QWidget& content, Hooks hooks, QObject* parent)
    : QObject(parent), m_content(content), m_hooks(std::move(hooks)) {}

DimmProgress::~DimmProgress() { delete m_overlay; }

void DimmProgress::addDimmView(const QString& labelKey) {
    m_state.setLabel(platform::localized(labelKey));
    apply(m_state.addDimmView());
}

void DimmProgress::addEmptyDimmView() { apply(m_state.addEmptyDimmView(false)); }

void DimmProgress::removeDimmViewWithFreeing(bool freeing) {
    const DimmOverlayState::Effects effects = m_state.removeDimmView(freeing, {});
    m_onCancel = nullptr;
    apply(effects);
}

void DimmProgress::updateLabel(const QString& text) {
    m_state.setLabel(text);
    refresh();
}

void DimmProgress::enableCancel(int kind, std::function<void()> onCancel) {
    m_state.enableCancel(kind);
    m_onCancel = std::move(onCancel);
    refresh();
}

void DimmProgress::pauseAnimation() {
    m_state.pauseAnimation();
    refresh();
}

void DimmProgress::restartAnimation() {
    m_state.restartAnimation();
    refresh();
}

void DimmProgress::apply(const DimmOverlayState::Effects& effects) {
    QWidget* window = m_content.window();
    if (effects.rememberFocus) {
        m_focusBefore = window->focusWidget();
        window->setFocus(Qt::OtherFocusReason);
    }
    if (m_state.isDimmViewVisible() && !m_overlay) {
        m_overlay = new DimmOverlay(&m_content);
        connect(m_overlay, &DimmOverlay::cancelClicked, this, [this] {
            m_state.cancel();
            refresh();
            if (std::function<void()> cancelled = std::exchange(m_onCancel, nullptr)) {
                cancelled();
            }
        });
    }
    refresh();
    if (effects.restoreFocus) {
        QWidget* before = m_focusBefore;
        m_focusBefore = nullptr;
        if (before && before->isVisible() && before->window() == window) {
            before->setFocus(Qt::OtherFocusReason);
        }
    }
    if (effects.clearStandardBlocked && m_hooks.clearStandardBlocked) {
        m_hooks.clearStandardBlocked();
    }
}

void DimmProgress::refresh() {
    if (!m_overlay) {
        return;
    }
    if (!m_state.isDimmViewVisible()) {
        m_overlay->hide();
        m_overlay->setContent({});
        return;
    }
    DimmOverlay::Content content;
    content.spinnerVisible = m_state.isSpinnerVisible();
    content.spinnerRunning = m_state.isSpinnerRunning();
    content.labelVisible = m_state.isLabelVisible();
    content.label = m_state.label();
    content.cancelVisible = m_state.isCancelVisible();
    content.cancelTitle = platform::localized(m_state.cancelTitleKey());
    m_overlay->setIsEmpty(m_state.isEmpty());
    m_overlay->setDark(m_hooks.isDark && m_hooks.isDark());
    m_overlay->setContent(content);
    if (m_hooks.positioningFrame) {
        m_overlay->setPositioningFrame(m_hooks.positioningFrame());
    }
    m_overlay->show();
    m_overlay->raise();
}
