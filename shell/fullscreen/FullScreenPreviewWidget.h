#pragma once

#include "commands/CommandId.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <functional>

class FullScreenPreviewController;
class FspLoupeView;
class QGraphicsOpacityEffect;
class QLabel;
class QMenu;
class QSlider;
class QToolButton;

// The full-screen preview on screen: a child of the main window laid over its content (never a splitter child), it
// paints the preview's layers (the background box, the photo, the badges, the type icon, the status boxes) and keeps
// painting while they animate. It shows itself while the preview opens, is open or closes, and holds the grid shown
// inside the preview and the toolbar, whose opacity follows the preview's toolbar layer. Mouse movements and wheel
// swipes go to the controller; keys reach the preview through the application's event routing; what is left
// (Escape) arrives here.
class FullScreenPreviewWidget : public QWidget {
    Q_OBJECT
public:
    // Runs a command of the application as its menu item would.
    using PerformCommand = std::function<void(CommandId)>;

    FullScreenPreviewWidget(FullScreenPreviewController& controller, QWidget& covered, PerformCommand perform);

    // The layers changed: paint them, and keep advancing their animations while any runs.
    void layersChanged();
    // The preview takes the keyboard (in front) or leaves it (closing).
    void setInFront(bool inFront);
    // The grid inside the preview fills the widget while it is shown.
    void setGrid(QWidget* grid);
    [[nodiscard]] QWidget* grid() const { return m_grid; }
    [[nodiscard]] QWidget* toolbar() const { return m_toolbar; }
    // The shown movie's state changed: the movie's controls in the toolbar follow.
    void movieChanged();
    // The positions menu of the shown movie: save, the positions (Option removes, Shift makes the chapter), export.
    void openMoviePositionsMenu();
    // Appends the shown movie's positions (save, jump, remove, fix as chapter, export) to a menu; nothing unless a
    // playable movie is shown. Answers the position to place under the mouse: the one the movie stands at, else
    // the next one; the chapter while the movie is not started. None without positions.
    QAction* addMoviePositionsMenuTo(QMenu& menu);
    // The loupe or its button changed.
    void loupeChanged();
    [[nodiscard]] FspLoupeView* loupeView() const { return m_loupeView; }

    // A wheel's movement as a swipe: the direction (1 to 4) it steps in, 0 for none. A classic wheel steps once
    // per notch; a trackpad once per gesture, when it has moved far enough.
    [[nodiscard]] static int64_t swipeDirectionFor(QPoint delta, bool precise);

Q_SIGNALS:
    void escapePressed();
    // Delete or Backspace: the shown item (with Alt its dependent file) to the Trash.
    void trashKeyPressed(bool dependentFile);
    // The toolbar's scaling button: upscaling on or off.
    void upscalingToggled();
    // A right click on the picture (not on the toolbar): the preview's context menu at that place.
    void contextMenuRequested(QPoint globalPosition);
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void followCovered();
    void buildToolbar();
    void followToolbarLayer();
    void buildMovieControls();
    [[nodiscard]] bool scrubsMovieOnScroll(const QWheelEvent& event) const;

    FullScreenPreviewController& m_controller;
    PerformCommand m_perform;
    QPointer<QWidget> m_covered;
    QPointer<QWidget> m_grid;
    QWidget* m_toolbar = nullptr;
    QGraphicsOpacityEffect* m_toolbarOpacity = nullptr;
    QTimer m_frames;
    // A trackpad gesture swipes once: further movement is ignored until the gesture ends.
    bool m_swipedInGesture = false;
    QPoint m_gestureDelta;
    QElapsedTimer m_lastWheelStep;
    // The movie's controls: its own play button, the times, the scrubber and the positions menu.
    QWidget* m_movieRow = nullptr;
    QToolButton* m_playButton = nullptr;
    QToolButton* m_positionsButton = nullptr;
    QToolButton* m_loupeButton = nullptr;
    QToolButton* m_scalingButton = nullptr;
    FspLoupeView* m_loupeView = nullptr;
    // The status boxes painted again over the grid inside the preview.
    QWidget* m_statusOverGrid = nullptr;
    // A trackpad's momentum after a gesture: its first event begins the momentum, the others continue it.
    bool m_inWheelMomentum = false;
    QLabel* m_elapsed = nullptr;
    QLabel* m_remaining = nullptr;
    QSlider* m_scrubber = nullptr;
    // Wheel scrolling over a movie scrubs; it ends half a second after the last wheel event.
    QTimer m_wheelScrubEnd;
};
