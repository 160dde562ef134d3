#pragma once

#include "timeline/view/DraggingSession.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <memory>

// Draws the running drag's pictures over the whole main window (the strips, the grid, the sidebar and the bars
// alike): a child of the window above all others, transparent for the mouse, shown while a session runs. While the
// pictures gather it redraws at the display's pace; afterwards when the pointer moves. It also carries the copy
// cursor the session asks for.
class DragSessionOverlay : public QWidget {
public:
    explicit DragSessionOverlay(QWidget& window);
    ~DragSessionOverlay() override;

    // A new session for a drag that begins; it replaces the last one, which stays until then.
    DraggingSession& newSession();
    [[nodiscard]] DraggingSession* session() const { return m_session.get(); }
    // The session began, moved or ended.
    void sessionChanged();
    void setCopyCursor(bool copy);
    // Seconds since the overlay was made: the sessions' clock.
    [[nodiscard]] double now() const { return static_cast<double>(m_clock.nsecsElapsed()) / 1e9; }
    [[nodiscard]] bool showsCopyCursor() const { return m_copyCursor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Only what the pictures covered and cover now is drawn again (the views below are drawn with it).
    void refresh();
    [[nodiscard]] QRect drawnBounds() const;

    std::unique_ptr<DraggingSession> m_session;
    QElapsedTimer m_clock;
    QTimer m_frames;
    bool m_copyCursor = false;
    QRect m_drawn;
};
