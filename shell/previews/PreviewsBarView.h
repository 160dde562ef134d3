#pragma once

#include "previews/PreviewsMediaIcons.h"
#include "previews/PreviewsPinDrag.h"
#include "shell/previews/TileInfoPainter.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class MySinglePic;
class PreviewsBarController;
class QAction;
class QMenu;
struct PreviewTile;

// One of the two arrow buttons of the vertical previews bar: mode 0 steps back, mode 1 forward; held down it steps
// again and again. It never takes the keyboard focus.
class PreviewsArrowButton : public QAbstractButton {
    Q_OBJECT
public:
    PreviewsArrowButton(int mode, QWidget* parent);
    [[nodiscard]] int mode() const { return m_mode; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_mode;
};

// The box behind the previews bar under the timelines: clear in the light appearance, the control background in the
// dark one. When the application's appearance changes it follows and tells the bar
// ("myPreviewsDidChangeEffectiveAppearance").
class PreviewsBackgroundBox : public QFrame {
    Q_OBJECT
public:
    explicit PreviewsBackgroundBox(QWidget* parent = nullptr);
    // The application's palette is a dark one.
    [[nodiscard]] static bool isDarkMode();
    void updateBGColor();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followAppearance();
};

// The previews bar on screen: paints the controller's tiles and turns the user's input into bar actions. Its size
// sets the tiles (a resize that stood still for a moment rebuilds the images at the new size); Control (or Ctrl)
// with the wheel steps the selection; a double click on a tile opens the full-screen preview, a double click on the
// centre tile's texts the date change; in the grid's bottom bar the upper band resizes the bar and the wheel scrolls
// the grid; a drag on the bar's lower band moves the window.
class PreviewsBarView : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // The grid's bottom bar is shown (its resize band and its scrolling apply).
        std::function<bool()> isGridBottomBar;
        // The widget a plain wheel over the grid's bottom bar goes to.
        std::function<QWidget*()> scrollTarget;
        // The stored height of the grid's bottom bar, its limits, and a new height chosen by dragging the band.
        std::function<double()> bottomBarHeight;
        std::function<std::pair<double, double>()> bottomBarLimits;
        std::function<void(double)> resizeBottomBar;
        // The main window is in full screen or changing to or from it: it does not move.
        std::function<bool()> isFullScreen;
        // The trackpad's vertical distance counts (the bar at the side of an open preview).
        std::function<bool()> scrollsAlongY;
        // The application is dark.
        std::function<bool()> isDark;
        // The full-screen preview is in front: the bar has no menu.
        std::function<bool()> isFullScreenPreviewFront;
        // The menu of the tile under a point of the view (its movie's positions), none for most tiles.
        std::function<QMenu*(QPoint)> tileMenu;
        // The menu elsewhere over the bar: the grid's while the bar is the grid's; none in the main window.
        std::function<QMenu*()> barMenu;
        // The map's pin head for an item; none: a drawn red pin.
        std::function<QImage(const MySinglePic&)> pinImage;
        // What a pin drag from the tiles onto the map asks of the application; none: the pins do not drag.
        PinDragHost* pinDragHost = nullptr;
    };
    // The menu of a right click at a point: the tile's menu opens with its item tagged `kOpensAtTag` under the
    // pointer (3 points above the click), any other menu at the click.
    struct MenuChoice {
        QMenu* menu = nullptr;
        QAction* at = nullptr;
        QPoint position;   // in the view
    };
    static constexpr const char* kMenuTagProperty = "hvTag";
    static constexpr qint64 kOpensAtTag = 100;
    // Time a resize must stand still before it counts as ended.
    static constexpr int kResizeSettleMs = 250;

    PreviewsBarView(PreviewsBarController& controller, Hooks hooks, QWidget* parent = nullptr);

    [[nodiscard]] PreviewsArrowButton* topArrow() const { return m_topArrow; }
    [[nodiscard]] PreviewsArrowButton* bottomArrow() const { return m_bottomArrow; }
    // The resize band of the grid's bottom bar (10 high, 20 below the top edge); empty elsewhere.
    [[nodiscard]] QRect resizeRect() const;
    [[nodiscard]] MenuChoice menuForPoint(QPoint point) const;
    // The pin drag from the tiles (idle without a pin drag host).
    [[nodiscard]] PreviewsPinDrag* pinDrag() const { return m_pinDrag.get(); }
    // The picture of an item's pin at a size, as the tiles and a pin drag show it.
    [[nodiscard]] QImage pinPicture(const MySinglePic& pic, QSizeF size) const;
    // Paints one tile (its frame, picture, movie bar and pin) as the bar does; the map strip's location tile too.
    void paintTile(QPainter& painter, const PreviewTile& tile) const;
    // The widget shown below the centre tile while the controller has a guest (the media information view); the view
    // keeps it at the controller's guest frame. None: it is handed back by its owner.
    void setGuestView(QWidget* guest);
    [[nodiscard]] QWidget* guestView() const { return m_guest; }
    // The width of the widest caption of the tiles' information boxes.
    [[nodiscard]] double captionWidth() const { return m_info.captionWidth(); }
    // Whether the media-type images of the movie bars were made: the first time a movie's or a pair's tile is painted.
    [[nodiscard]] bool hasMediaIcons() const { return m_icons.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void controllerChanged();
    void placeGuest();
    // The pin drag began or ended: the selected items' pins leave their tiles, and the keys go to the drag.
    void pinDragChanged();
    void resizeEnded();
    void updateCursor(QPoint point);
    void paintMovieBar(QPainter& painter, const PreviewTile& tile, const MySinglePic& pic) const;
    // The veil over a tile whose picture could not be made (also the map strip's location tile).
    static void paintVeil(QPainter& painter, const QRectF& frame, bool dark);
    void paintLocationMark(QPainter& painter, const QRectF& where, const QColor& color) const;
    void paintPin(QPainter& painter, const QRectF& where, const MySinglePic& pic) const;

    PreviewsBarController& m_controller;
    Hooks m_hooks;
    [[nodiscard]] const PreviewsMediaIcons& mediaIcons() const;
    mutable std::optional<PreviewsMediaIcons> m_icons;   // made on first use
    TileInfoPainter m_info;
    std::unique_ptr<PreviewsPinDrag> m_pinDrag;
    PreviewsArrowButton* m_topArrow;
    PreviewsArrowButton* m_bottomArrow;
    QTimer m_resizeSettle;
    QPointer<QWidget> m_guest;
    // A series of clicks: its count, the last press's time and place.
    int m_clickCount = 0;
    QElapsedTimer m_lastPress;
    QPoint m_lastPressPoint;
    // A drag of the resize band: the height and the pointer's global y at its start.
    bool m_isResizing = false;
    double m_resizeStartHeight = 0;
    double m_resizeStartY = 0;
};
