#pragma once

#include "shell/info/MediaInfoContent.h"

#include <QtWidgets/QWidget>

#include <functional>

// A popover drawn inside a window: a rounded panel with an arrow that points at an anchor rectangle, a child of the
// window over its content (never of a splitter, whose layout would take it in), raised above the dimming overlay.
// Some window systems place no free-standing popups, so the information and the alert popovers are overlays.
//
// It never takes the keyboard focus. The wheel over it goes to the view under the pointer (`wheelTarget`), not to
// the popover; key presses that reach it go to `keyTarget`.
class MediaInfoPopover : public QWidget {
    Q_OBJECT
public:
    // `light`: the light panel of display mode 2; otherwise dark and translucent.
    MediaInfoPopover(QWidget* window, QWidget* content, const char* name);

    // Shows the panel with its arrow at the anchor (in the window's coordinates), on the preferred side when it
    // has room, and raises it.
    void showAt(const QRectF& anchor, media_info::Side preferred);
    // Moves a shown panel to the anchor again (its content may have changed size).
    void relayout();
    [[nodiscard]] const QRectF& anchor() const { return m_anchor; }
    [[nodiscard]] media_info::Side preferredSide() const { return m_preferred; }
    [[nodiscard]] const media_info::Placement& placement() const { return m_placement; }
    void setLight(bool light);
    [[nodiscard]] QWidget* content() const { return m_content; }
    // Takes the content back after it was shown elsewhere (hidden until the panel shows again).
    void reclaimContent();

    // Where a wheel event at a global point goes; none: it is dropped.
    std::function<QWidget*(const QPoint& globalPos)> wheelTarget;
    std::function<void(QKeyEvent*)> keyTarget;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_content;
    QRectF m_anchor;
    media_info::Side m_preferred = media_info::Side::Below;
    media_info::Placement m_placement;
    bool m_light = false;
};
