#pragma once

#include "map/pane/MapPreviewStripGeometry.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>

// The preview strip over the map: a square in an upper corner showing the main item, resized by dragging its lower
// or inner edge (the side stored in "locationPreviewWidth"), stepping through the previews with Ctrl and the wheel,
// opening the full-screen preview on a double click and the map's context menu on a right click. What it shows is
// a tile put into its slot (`setTile`), or, without one, the item's thumbnail.
class MapPreviewStrip : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<mapstrip::Input()> input;
        std::function<int64_t()> storedWidth;
        std::function<void(int64_t)> storeWidth;
        std::function<void(int)> step;                 // -1 the previous preview, +1 the next
        std::function<void(QPointF)> contextMenu;      // a view point of the strip
        std::function<void()> openFullScreen;
        std::function<void()> resized;                 // the side changed
    };
    explicit MapPreviewStrip(QWidget* map);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The slot for the tile that shows the item (owned by the strip from then on; none: the thumbnail).
    void setTile(QWidget* tile);
    [[nodiscard]] QWidget* tile() const { return m_tile; }
    void setImage(const QImage& image);
    [[nodiscard]] const QImage& image() const { return m_image; }

    // Placed again from the settings and the pane's size.
    void updateSize();
    [[nodiscard]] double side() const { return width(); }
    [[nodiscard]] int dragType() const { return m_dragType; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateCursor(QPointF p);

    Hooks m_hooks;
    QPointer<QWidget> m_tile;
    QImage m_image;
    mapstrip::ScrollStepper m_stepper;
    int m_dragType = 0;
    bool m_didDrag = false;
    double m_oldSide = 0.0;
    QPointF m_initial;
};
