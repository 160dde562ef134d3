#include "shell/fullscreen/FullScreenPreviewWidget.h"

#include "fullscreen/FspPainting.h"
#include "fullscreen/FspPreView.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

FullScreenPreviewWidget::FullScreenPreviewWidget(FspPreView& view, QWidget& covered)
    : QWidget(covered.window()), m_view(view), m_covered(&covered) {
    setObjectName(QStringLiteral("fullScreenPreview"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    covered.installEventFilter(this);
    followCovered();
    hide();
    // About one frame of a 60 Hz display; the engine's clock decides where each animation stands.
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, [this] { m_view.tick(); });
}

void FullScreenPreviewWidget::layersChanged() {
    const bool showing = m_view.isShowing();
    if (showing && isHidden()) {
        followCovered();
        show();
        raise();
    } else if (!showing && !isHidden()) {
        hide();
    }
    if (m_view.engine().isAnimating()) {
        if (!m_frames.isActive()) {
            m_frames.start();
        }
    } else {
        m_frames.stop();
    }
    update();
}

void FullScreenPreviewWidget::setInFront(bool inFront) {
    if (inFront) {
        raise();
        setFocus(Qt::OtherFocusReason);
    } else if (hasFocus() || (m_grid && m_grid->isAncestorOf(focusWidget()))) {
        clearFocus();
    }
}

void FullScreenPreviewWidget::setGrid(QWidget* grid) {
    m_grid = grid;
    if (grid) {
        grid->setParent(this);
        grid->setGeometry(rect());
        grid->show();
        grid->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
    update();
}

void FullScreenPreviewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FspPainting::paintLayers(painter, m_view.engine());
}

void FullScreenPreviewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_grid) {
        m_grid->setGeometry(rect());
    }
    Q_EMIT resized();
}

void FullScreenPreviewWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT escapePressed();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FullScreenPreviewWidget::followCovered() {
    if (!m_covered) {
        return;
    }
    setGeometry(QRect(m_covered->mapTo(parentWidget(), QPoint(0, 0)), m_covered->size()));
}

bool FullScreenPreviewWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_covered && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        followCovered();
    }
    return QWidget::eventFilter(watched, event);
}
