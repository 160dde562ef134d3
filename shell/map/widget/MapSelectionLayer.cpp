#include "shell/map/widget/MapSelectionLayer.h"

#include "shell/map/widget/MapView.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cmath>

namespace {

constexpr double kSelectionLayerDragThreshold = 3.0;

}   // namespace

MapSelectionLayer::MapSelectionLayer(QWidget* map) : QWidget(map) {
    setObjectName(QStringLiteral("mapSelectionLayer"));
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::CrossCursor);
    setGeometry(map->rect());
    map->installEventFilter(this);
    hide();
}

bool MapSelectionLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return false;
}

void MapSelectionLayer::clearSelectionRect() {
    m_rect = QRectF();
    showShape();
}

// The rectangle is drawn by the map under its pins; this layer only takes the mouse.
void MapSelectionLayer::showShape() {
    if (auto* map = qobject_cast<MapView*>(parentWidget())) {
        map->setSelectionShape(isVisible() ? m_rect : QRectF(), m_fill, m_stroke);
    }
}

void MapSelectionLayer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showShape();
}

void MapSelectionLayer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    showShape();
}

void MapSelectionLayer::setShapeColors(const QColor& fill, const QColor& stroke) {
    if (fill == m_fill && stroke == m_stroke) {
        return;
    }
    m_fill = fill;
    m_stroke = stroke;
    showShape();
}

void MapSelectionLayer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_start = event->position();
    event->accept();
}

void MapSelectionLayer::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) {
        event->ignore();
        return;
    }
    const QPointF at = event->position();
    if (!m_dragging) {
        if (std::hypot(at.x() - m_start.x(), at.y() - m_start.y()) < kSelectionLayerDragThreshold) {
            return;
        }
        m_dragging = true;
        Q_EMIT dragStarted(event->modifiers());
    }
    const QRectF exact = QRectF(m_start, at).normalized();
    const QRect whole(QPoint(static_cast<int>(std::floor(exact.left())), static_cast<int>(std::floor(exact.top()))),
                      QPoint(static_cast<int>(std::ceil(exact.right())), static_cast<int>(std::ceil(exact.bottom()))));
    m_rect = QRectF(whole.x(), whole.y(), whole.width() - 1, whole.height() - 1).translated(0.5, 0.5);
    showShape();
    Q_EMIT dragMoved(m_rect, at, event->modifiers());
}

void MapSelectionLayer::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = false;
    if (!m_dragging) {
        Q_EMIT clicked(event->position(), event->modifiers());
        return;
    }
    m_dragging = false;
    Q_EMIT dragEnded(event->position(), event->modifiers());
    clearSelectionRect();
}
