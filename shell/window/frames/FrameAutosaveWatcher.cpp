#include "shell/window/frames/FrameAutosaveWatcher.h"

#include "shell/window/frames/ScreenProvider.h"
#include "shell/window/frames/WindowFrameAutosave.h"

#include <QtCore/QEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>

FrameAutosaveWatcher::FrameAutosaveWatcher(QWidget& window, platform::UserDefaults& defaults, QString name,
                                           std::function<void(QWidget&)> firstPlacement)
    : QObject(&window), m_window(window), m_defaults(defaults), m_name(std::move(name)),
      m_firstPlacement(std::move(firstPlacement)) {
    // Moves and drags of the frame come as many events: the frame is saved once they pause.
    m_save.setSingleShot(true);
    m_save.setInterval(200);
    connect(&m_save, &QTimer::timeout, this, [this] {
        if (m_window.isVisible()) {
            WindowFrameAutosave(m_defaults, QtScreenProvider()).saveWidget(m_name, m_window);
        }
    });
    window.installEventFilter(this);
}

bool FrameAutosaveWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
        if (!m_restored) {
            m_restored = true;
            const QtScreenProvider screens;
            const WindowFrameAutosave frames(m_defaults, screens);
            if (m_firstPlacement && !frames.restoredFrame(m_name)) {
                m_firstPlacement(m_window);
            } else {
                frames.restoreWidget(m_name, m_window);
            }
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_restored && m_window.isVisible()) {
            m_save.start();
        }
        break;
    default:
        break;
    }
    return false;
}

void FrameAutosaveWatcher::placeOverParentWindow(QWidget& window) {
    const QWidget* main = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (!main || !main->isVisible()) {
        return;
    }
    QRect frame(QPoint(), window.size());
    frame.moveCenter(main->geometry().center());
    if (const QScreen* screen = main->screen()) {
        const QRect room = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width())));
        frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
    }
    window.move(frame.topLeft());
}
