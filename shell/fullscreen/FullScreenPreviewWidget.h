#pragma once

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

class FspPreView;

// The full-screen preview on screen: a child of the main window laid over its content (never a splitter child), it
// paints the preview's layers (the background box and the photo) and keeps painting while they animate. It shows
// itself while the preview opens, is open or closes, and holds the grid shown inside the preview. Keys reach the
// preview through the application's event routing; what is left (Escape) arrives here.
class FullScreenPreviewWidget : public QWidget {
    Q_OBJECT
public:
    FullScreenPreviewWidget(FspPreView& view, QWidget& covered);

    // The layers changed: paint them, and keep advancing their animations while any runs.
    void layersChanged();
    // The preview takes the keyboard (in front) or leaves it (closing).
    void setInFront(bool inFront);
    // The grid inside the preview fills the widget while it is shown.
    void setGrid(QWidget* grid);
    [[nodiscard]] QWidget* grid() const { return m_grid; }

Q_SIGNALS:
    void escapePressed();
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followCovered();

    FspPreView& m_view;
    QPointer<QWidget> m_covered;
    QPointer<QWidget> m_grid;
    QTimer m_frames;
};
