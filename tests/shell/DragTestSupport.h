#pragma once

// What the drag tests in the running application share: mouse events sent straight to a widget, a wait that keeps
// the event loop turning, and an item's date as the timeline sorts it.

#include "media/item/MySinglePic.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace shell_testing {

// A left-button mouse event of `type` at `point` of `widget`, with `buttons` held.
inline void mouse(QWidget& widget, QEvent::Type type, const QPointF& point, Qt::MouseButtons buttons) {
    QMouseEvent event(type, point, widget.mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Lets `ms` milliseconds pass with events handled, so that timers set by the code under test fire.
inline void wait(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

inline double secondsOf(const MySinglePic* pic) { return pic->spDateTimeModified_sort()->secondsSince1970(); }

} // namespace shell_testing
