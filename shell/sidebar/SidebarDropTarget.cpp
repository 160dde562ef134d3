#include "shell/sidebar/SidebarDropTarget.h"

#include "shell/controls/DroppedPaths.h"

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractScrollArea>

SidebarDropTarget::SidebarDropTarget(QWidget& view, Hooks hooks)
    : QWidget(&view), m_view(&view), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("sidebarDropTarget"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(view.rect());
    view.installEventFilter(this);
    QWidget* area = &view;
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(&view)) {
        area = scroll->viewport();
    }
    area->setAcceptDrops(true);
    area->installEventFilter(this);
    view.setAcceptDrops(true);
    raise();
}

void SidebarDropTarget::setFeedback(bool shown) {
    if (m_shouldFocus == shown) {
        return;
    }
    m_shouldFocus = shown;
    raise();
    update();
}

bool SidebarDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::Resize) {
        setGeometry(m_view->rect());
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        m_isPotentialFileDropTarget = false;
        const QStringList paths = droppedLocalPaths(drag->mimeData());
        if (paths.isEmpty() || !m_hooks.context || !sidebar::acceptsSidebarDrop(paths, m_hooks.context())) {
            drag->ignore();
            return true;
        }
        if (m_hooks.rememberFocus) {
            m_hooks.rememberFocus();
        }
        m_isPotentialFileDropTarget = true;
        setFeedback(true);
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (m_isPotentialFileDropTarget) {
            setFeedback(true);
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        if (m_isPotentialFileDropTarget) {
            m_isPotentialFileDropTarget = false;
            setFeedback(false);
        }
        if (m_hooks.restoreFocus) {
            m_hooks.restoreFocus();
        }
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        m_isPotentialFileDropTarget = false;
        setFeedback(false);
        const QStringList paths = droppedLocalPaths(drop->mimeData());
        // The entry test is not repeated: the import decides about every item that can be opened.
        if (!paths.isEmpty() && m_hooks.open && m_hooks.open(paths)) {
            if (m_hooks.forgetFocus) {
                m_hooks.forgetFocus();
            }
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            if (QWidget* top = window()) {
                top->activateWindow();
            }
            setFocus(Qt::OtherFocusReason);   // the drop target takes the keyboard
        } else {
            drop->ignore();
            if (m_hooks.restoreFocus) {
                m_hooks.restoreFocus();
            }
        }
        return true;
    }
    default:
        return false;
    }
}

void SidebarDropTarget::paintEvent(QPaintEvent*) {
    if (!m_shouldFocus) {
        return;
    }
    const sidebar::DropHighlightFrame frame = sidebar::dropHighlightFrame(QRectF(rect()));
    QPainterPath path;
    path.addRoundedRect(frame.outer, 5, 5);
    QPainterPath inner;
    inner.addRect(frame.inner);
    path = path.subtracted(inner);
    const bool dark = m_hooks.isDarkMode && m_hooks.isDarkMode();
    const QColor focus = palette().color(QPalette::Highlight);
    const QColor blend = dark ? QColor(Qt::black) : QColor(Qt::white);
    QColor fill((focus.red() + blend.red()) / 2, (focus.green() + blend.green()) / 2,
                (focus.blue() + blend.blue()) / 2);
    fill.setAlphaF(0.5f);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
}
