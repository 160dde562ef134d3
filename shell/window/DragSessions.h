#pragma once

#include "shell/window/DragSessionOverlay.h"

#include <QtCore/QPointer>

class QWidget;

// The pictures of drags of thumbnails over the whole main window: a new one for each drag, the last one kept until
// the next; the overlay that draws them is a child of the main window, made with the first drag. Main thread.
class DragSessions {
public:
    class Host {
    public:
        [[nodiscard]] virtual QWidget* mainWindow() const = 0;

    protected:
        ~Host() = default;
    };

    explicit DragSessions(Host& host) : m_host(host) {}

    // None without a window.
    DraggingSession* newSession() {
        QWidget* window = m_host.mainWindow();
        if (!window) {
            return nullptr;
        }
        if (!m_overlay) {
            m_overlay = new DragSessionOverlay(*window);
        }
        return &m_overlay->newSession();
    }
    [[nodiscard]] DragSessionOverlay* overlay() const { return m_overlay; }
    [[nodiscard]] DraggingSession* session() const { return m_overlay ? m_overlay->session() : nullptr; }

private:
    Host& m_host;
    QPointer<DragSessionOverlay> m_overlay;   // a child of the main window
};
