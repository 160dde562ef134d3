#include "shell/list/SelectionListPanel.h"

#include "shell/window/ScreenProvider.h"
#include "shell/window/WindowFrameAutosave.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>

SelectionListPanel::SelectionListPanel(QWidget* parent, platform::UserDefaults& defaults,
                                       std::function<QWidget*()> fullScreenInFront)
    : QWidget(parent, Qt::Tool), m_defaults(defaults), m_fullScreenInFront(std::move(fullScreenInFront)) {
    setObjectName(QStringLiteral("selectionListPanel"));
    // Moves and drags of the frame come as many events: the frame is saved once they pause.
    m_saveFrame.setSingleShot(true);
    m_saveFrame.setInterval(200);
    connect(&m_saveFrame, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            WindowFrameAutosave(m_defaults, QtScreenProvider()).saveWidget(kFrameAutosaveName, *this);
        }
    });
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
    if (!m_frameRestored) {
        m_frameRestored = true;
        WindowFrameAutosave(m_defaults, QtScreenProvider()).restoreWidget(kFrameAutosaveName, *this);
    }
    // Shown while the full-screen preview is in front: the panel comes forward without taking the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating, m_fullScreenInFront && m_fullScreenInFront() != nullptr);
    QWidget::showEvent(event);
}

void SelectionListPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    frameChanged();
}

void SelectionListPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    frameChanged();
}

void SelectionListPanel::frameChanged() {
    if (m_frameRestored && isVisible()) {
        m_saveFrame.start();
    }
}
