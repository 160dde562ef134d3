#include "shell/lists/SelectionListPanel.h"

#include "shell/window/frames/FrameAutosaveWatcher.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>

SelectionListPanel::SelectionListPanel(QWidget* parent, platform::UserDefaults& defaults,
                                       std::function<QWidget*()> fullScreenInFront)
    : QWidget(parent, Qt::Tool), m_fullScreenInFront(std::move(fullScreenInFront)) {
    setObjectName(QStringLiteral("selectionListPanel"));
    new FrameAutosaveWatcher(*this, defaults, kFrameAutosaveName);
}

void SelectionListPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_fullScreenInFront) {
        return;
    }
    if (QWidget* front = m_fullScreenInFront()) {
        if (QWidget* focus = focusWidget()) {
            focus->clearFocus();
        }
        front->activateWindow();
    }
}

void SelectionListPanel::showEvent(QShowEvent* event) {
    // Shown while the full-screen preview is in front: the panel comes forward without taking the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating, m_fullScreenInFront && m_fullScreenInFront() != nullptr);
    QWidget::showEvent(event);
}
