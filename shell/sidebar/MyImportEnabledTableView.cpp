#include "shell/sidebar/MyImportEnabledTableView.h"

#include "shell/controls/DroppedPaths.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QFrame>

MyImportEnabledTableView::MyImportEnabledTableView(QWidget* parent) : QTableView(parent) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
}

void MyImportEnabledTableView::dragEnterEvent(QDragEnterEvent* event) {
    m_isPotentialFileDropTarget = false;
    const QStringList paths = droppedLocalPaths(event->mimeData());
    const sidebar::SidebarDropContext context = m_hooks.context ? m_hooks.context() : sidebar::SidebarDropContext{};
    if (paths.isEmpty() || !sidebar::acceptsSidebarDrop(paths, context)) {
        event->ignore();
        return;
    }
    m_isPotentialFileDropTarget = true;
    if (m_hooks.rememberFocus) {
        m_hooks.rememberFocus();
    }
    showExternalDraggingFeedback();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MyImportEnabledTableView::dragMoveEvent(QDragMoveEvent* event) {
    if (m_isPotentialFileDropTarget) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MyImportEnabledTableView::dragLeaveEvent(QDragLeaveEvent* event) {
    if (m_isPotentialFileDropTarget) {
        m_isPotentialFileDropTarget = false;
        hideExternalDraggingFeedback();
        if (m_hooks.restoreFocus) {
            m_hooks.restoreFocus();
        }
    }
    event->accept();
}

void MyImportEnabledTableView::dropEvent(QDropEvent* event) {
    m_isPotentialFileDropTarget = false;
    hideExternalDraggingFeedback();
    const QStringList paths = droppedLocalPaths(event->mimeData());
    const bool opened = !paths.isEmpty() && m_hooks.open && m_hooks.open(paths);
    if (!opened) {
        if (m_hooks.restoreFocus) {
            m_hooks.restoreFocus();
        }
        event->ignore();
        return;
    }
    if (m_hooks.forgetFocus) {
        m_hooks.forgetFocus();
    }
    if (m_hooks.focusAfterDrop) {
        m_hooks.focusAfterDrop();
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MyImportEnabledTableView::showExternalDraggingFeedback() {
    hideExternalDraggingFeedback();
    auto* frame = new QFrame(viewport());
    frame->setObjectName(QStringLiteral("externalDraggingFeedback"));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QColor color = palette().color(QPalette::Highlight);
    frame->setStyleSheet(QStringLiteral("#externalDraggingFeedback { border: 3px solid %1; background: transparent; }")
                             .arg(color.name()));
    frame->setGeometry(viewport()->rect().adjusted(1, 1, 0, 0));
    frame->show();
    m_feedback = frame;
}

void MyImportEnabledTableView::hideExternalDraggingFeedback() {
    if (m_feedback) {
        delete m_feedback;
    }
}
