#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <functional>

namespace shell_testing {

// Right-clicks the widget at `at` and hands the context menu it opens to `read` while the menu is up; the menu is
// then closed (also when it never shows, after 10 s). Answers whether a menu was seen.
inline bool readContextMenu(QWidget& widget, QPoint at, const std::function<void(QMenu&)>& read) {
    bool seen = false;
    QElapsedTimer since;
    since.start();
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            return;
        }
        if (!seen && menu->isVisible()) {
            seen = true;
            read(*menu);
        }
        if (seen || since.elapsed() > 10000) {
            menu->close();
        }
    });
    look.start();
    // The menu runs its own loop: this returns once it has closed.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
    return seen;
}

}   // namespace shell_testing
