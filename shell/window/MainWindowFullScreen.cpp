#include "shell/window/MainWindowFullScreen.h"

void MainWindowFullScreen::setFullScreen(bool on) {
    const std::optional<bool> now = m_host.isWindowFullScreen();
    if (!now || *now == on || m_changing) {
        return;
    }
    // An information popover over a selection closes first; the change goes on once it has closed.
    const bool waits = m_host.closePopoverFirst([this, on] {
        if (const std::optional<bool> shown = m_host.isWindowFullScreen(); shown && *shown != on && !m_changing) {
            willChange(on);
            m_host.showWindowFullScreen(on);
        }
    });
    if (waits) {
        return;
    }
    willChange(on);
    m_host.showWindowFullScreen(on);
}

void MainWindowFullScreen::willChange(bool entering) {
    if (const std::optional<bool> now = m_host.isWindowFullScreen(); now && entering && !*now) {
        // The way back: the frame now and the screen's available area around it.
        std::tie(m_restoredFrame, m_areaBefore) = m_host.frameBeforeEntering();
    } else if (now && !entering) {
        m_host.leavingBegins();
    }
    m_changing = true;
    m_entering = entering;
    m_host.willChange(entering);
}

void MainWindowFullScreen::didChange(bool entered) {
    if (!m_changing || m_entering != entered) {
        willChange(entered);
    }
    m_changing = false;
    const bool hadRestoredFrame = !entered && !m_restoredFrame.isEmpty();
    QRect restoredFrame;
    if (hadRestoredFrame && m_host.isWindowFullScreen()) {
        if (const std::optional<QRect> frame = m_host.restoreFrame(m_restoredFrame, m_areaBefore)) {
            restoredFrame = *frame;
        }
        m_restoredFrame = QRectF();
    }
    m_host.didChange(entered);
    if (!entered) {
        m_host.verifyAfterLeaving(hadRestoredFrame, restoredFrame);
    }
    // A close asked for in full screen goes on now that the window has left it.
    if (!entered && m_closingSuspended) {
        m_closingSuspended = false;
        m_host.closeWindowLater();
    }
    m_host.reopenPopoversLater();
}
