#pragma once

#include "sidebar/SidebarDrop.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

// Files and folders dragged onto the sidebar are opened. A transparent cover over the sidebar's view: it takes
// drags (never clicks), draws a highlight frame while an accepted drag hovers, and hands a drop to the import.
class SidebarDropTarget : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<sidebar::SidebarDropContext()> context;
        std::function<bool()> isDarkMode;
        // The drag starts, ends (restore), or is dropped (forget) while the window's focus is remembered.
        std::function<void()> rememberFocus;
        std::function<void()> restoreFocus;
        std::function<void()> forgetFocus;
        // The dropped paths; true when something was handed to the import.
        std::function<bool(const QStringList& paths)> open;
    };

    // Covers `view` (it resizes with it) and takes the drags of its drop area (the view's viewport when it has one).
    SidebarDropTarget(QWidget& view, Hooks hooks);

    [[nodiscard]] bool isPotentialFileDropTarget() const { return m_isPotentialFileDropTarget; }
    [[nodiscard]] bool isShowingFeedback() const { return m_shouldFocus; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setFeedback(bool shown);

    QPointer<QWidget> m_view;
    Hooks m_hooks;
    bool m_shouldFocus = false;
    bool m_isPotentialFileDropTarget = false;
};
