#pragma once

#include "previews/PreviewsPinDrag.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class AppPreviewsBar;

// The location tile of the map's preview strip: the previews bar's tile of the map's main selection, filled, built
// and cached by the bar, as a widget the strip hosts. Its square takes the widget's width (2-point border above 300
// points); over a satellite map it has a grey translucent fill, over the others only its frame. Its pin, while the
// map shows draggable pins, drags the item to another place on the map, and so does a press in the area its host
// gives it (the strip: anywhere but its resize bands); a drop on the tile itself is no drop. Double clicks go to the
// host.
class LocationTileView : public QWidget {
    Q_OBJECT
public:
    explicit LocationTileView(AppPreviewsBar& bar, QWidget* parent = nullptr);
    ~LocationTileView() override;

    // The map's type: a satellite map, or another.
    void setSatellite(bool satellite);
    // Where, besides on the pin itself, a press starts a pin drag while a pin is drawn (a point of the tile).
    void setPinDragArea(std::function<bool(QPointF)> startsPinDrag) { m_startsPinDrag = std::move(startsPinDrag); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return width; }
    [[nodiscard]] QSize sizeHint() const override { return {220, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppPreviewsBar& m_bar;
    std::unique_ptr<PreviewsPinDrag> m_pinDrag;
    std::function<bool(QPointF)> m_startsPinDrag;
};
