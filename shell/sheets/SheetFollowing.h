#pragma once

#include <QtCore/QPointer>

class QWidget;

// What the rest of the application does around the sheets of the main window, from the first sheet's beginning to
// the last one's end: the open search closes (unless a full-screen view is in front), and the state tray and the
// filter window, which float above the main window, are lowered to the normal level so that they cover no sheet.
// When the last sheet ends they float again, the one of them that was the active window is made active again (while
// it still shows), and the main window's frame is saved. The focus inside the main window goes back through the
// sheet manager. Main thread.
class SheetFollowing {
public:
    class Host {
    public:
        [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
        virtual void closeSearch() = 0;
        // None while they were never made.
        [[nodiscard]] virtual QWidget* trayWindow() const = 0;
        [[nodiscard]] virtual QWidget* filterWindow() const = 0;
        [[nodiscard]] virtual QWidget* mainWindow() const = 0;
        // Gives the window the level its kind and the application's modes call for.
        virtual void updateWindowLevelFor(QWidget* window) = 0;
        virtual void saveMainWindowFrame() = 0;

    protected:
        ~Host() = default;
    };

    explicit SheetFollowing(Host& host) : m_host(host) {}

    void sheetWillBegin();
    void sheetDidEnd();

private:
    // Lowers the window when it shows; answers whether it did, and whether it was the active window.
    bool lower(QWidget* window, bool& wasActive);

    Host& m_host;
    bool m_wasTrayKeyOnDeleveling = false;
    bool m_wasFilterKeyOnDeleveling = false;
};
