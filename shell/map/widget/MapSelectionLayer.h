#pragma once

#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

// The transparent layer over the map while the rectangle selection is on: it takes the mouse, turns a drag into a
// rectangle (whole points, moved by half a point so that its edges fall on pixels) and has the map draw it under the
// pins while the layer shows; a press released without moving is a click. Wheel events go on to the map below.
class MapSelectionLayer : public QWidget {
    Q_OBJECT
public:
    explicit MapSelectionLayer(QWidget* map);

    [[nodiscard]] QRectF selectionRect() const { return m_rect; }
    void clearSelectionRect();
    // The rectangle's fill and its one-point edge.
    void setShapeColors(const QColor& fill, const QColor& stroke);

Q_SIGNALS:
    void clicked(QPointF point, Qt::KeyboardModifiers modifiers);
    void dragStarted(Qt::KeyboardModifiers modifiers);
    // Every step of the drag: the rectangle and the pointer's place.
    void dragMoved(QRectF rect, QPointF end, Qt::KeyboardModifiers modifiers);
    void dragEnded(QPointF end, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showShape();

    QRectF m_rect;
    QColor m_fill = QColor::fromRgbF(0, 0, 0, 0.2F);
    QColor m_stroke = QColor::fromRgbF(1.0F / 3, 1.0F / 3, 1.0F / 3);
    QPointF m_start;
    bool m_pressed = false;
    bool m_dragging = false;
};
