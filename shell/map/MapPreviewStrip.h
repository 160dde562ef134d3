#pragma once

#include "map/pane/MapPreviewStripGeometry.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

// The preview strip over the map: a square in an upper corner showing the main item, resized by dragging its lower
// or inner edge (the side stored in "locationPreviewWidth"), stepping through the previews with Ctrl and the wheel,
// opening the full-screen preview on a double click and the map's context menu on a right click. What it shows is
// the tile put into its slot (`setTile`): the tile takes the presses on its pin (a pin drag onto the map) and lets
// every other press, the wheel and the context menu through to the strip. It fades in and out.
class MapPreviewStrip : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<mapstrip::Input()> input;
        std::function<int64_t()> storedWidth;
        std::function<void(int64_t)> storeWidth;
        std::function<void(int)> step;   // -1 the previous preview, +1 the next
        std::function<void(QPointF)> contextMenu;   // a view point of the strip
        std::function<void()> openFullScreen;
        std::function<void()> resized;   // the side changed
        std::function<std::optional<QRectF>()> pinRect;   // the tile's pin in the strip, while one is drawn
    };
    explicit MapPreviewStrip(QWidget* map);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The slot for the tile that shows the item (owned by the strip from then on; none: an empty square).
    void setTile(QWidget* tile);
    [[nodiscard]] QWidget* tile() const { return m_tile; }

    // Shown at full opacity, or faded out and hidden (`fadedOut` runs then, unless a fade in came first); at once
    // without animation.
    void fadeIn(bool animated);
    void fadeOut(bool animated, std::function<void()> fadedOut = {});
    [[nodiscard]] double opacity() const;
    [[nodiscard]] bool isFadingOut() const { return m_fadingOut; }

    // Placed again from the settings and the pane's size.
    void updateSize();
    // A press at this point of the strip starts a resize (it lies in a resize band).
    [[nodiscard]] bool resizesAt(QPointF p) const;
    [[nodiscard]] double side() const { return width(); }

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
    [[nodiscard]] mapstrip::Bands currentBands(const mapstrip::Input& in) const;
    void fadeTo(double opacity, bool animated);
    void fadeEnded();

    Hooks m_hooks;
    QPointer<QWidget> m_tile;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QPropertyAnimation* m_fade = nullptr;
    bool m_fadingOut = false;
    std::function<void()> m_fadedOut;
    mapstrip::ScrollStepper m_stepper;
    mapstrip::Resize m_resize = mapstrip::Resize::None;
    bool m_didDrag = false;
    double m_oldSide = 0.0;
    QPointF m_initial;
};
