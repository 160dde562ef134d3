#include "shell/sheets/SheetFollowing.h"

#include "shell/window/frames/WindowLevels.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

void SheetFollowing::sheetWillBegin() {
    if (!m_host.isFspOrVqsFspInFront()) {
        m_host.closeSearch();
    }
    const bool trayLowered = lower(m_host.trayWindow(), m_wasTrayKeyOnDeleveling);
    const bool filterLowered = lower(m_host.filterWindow(), m_wasFilterKeyOnDeleveling);
    if (trayLowered || filterLowered) {
        if (QWidget* main = m_host.mainWindow()) {
            main->raise();
        }
    }
}

bool SheetFollowing::lower(QWidget* window, bool& wasActive) {
    // No workspace queries here: a window is on the main window's workspace while it shows and is not minimised.
    if (!window || !window->isVisible() || window->isMinimized()) {
        return false;
    }
    wasActive = QApplication::activeWindow() == window;
    const Qt::WindowFlags flags = WindowLevels::flagsForLevel(WindowLevels::kNormal, window->windowFlags());
    if (flags != window->windowFlags()) {
        // New flags take the window off the screen; it comes back where it was, leaving the sheet the active window.
        const QRect frame = window->geometry();
        window->setWindowFlags(flags);
        window->setGeometry(frame);
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, false);
        // A window manager may place the window anew when it maps it as a normal window: put it back.
        window->setGeometry(frame);
    }
    return true;
}

void SheetFollowing::sheetDidEnd() {
    QWidget* tray = m_host.trayWindow();
    QWidget* filter = m_host.filterWindow();
    for (QWidget* window : {tray, filter}) {
        if (window && window->isVisible()) {
            m_host.updateWindowLevelFor(window);
        }
    }
    // A flag whose window no longer shows stays set.
    const auto activate = [](QWidget* window) {
        window->raise();
        window->activateWindow();
    };
    if (m_wasTrayKeyOnDeleveling && tray && tray->isVisible()) {
        m_wasTrayKeyOnDeleveling = false;
        activate(tray);
    } else if (m_wasFilterKeyOnDeleveling && filter && filter->isVisible()) {
        m_wasFilterKeyOnDeleveling = false;
        activate(filter);
    }
    m_host.saveMainWindowFrame();
}
