#pragma once

// What the drag tests in the running application share: mouse events sent straight to a widget, a wait that keeps
// the event loop turning, an item's date as the timeline sorts it, twelve pictures opened in the application, and
// drags begun near the start of a narrowed strip.

#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "shell/AppController.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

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

inline double secondsOf(const MySinglePic* pic) { return pic->dates().spDateTimeModified_sort()->secondsSince1970(); }

// The strip narrowed to `width` points, so that it scrolls, and scrolled to its start; answers its scroll bar, or none
// when the narrowed strip does not scroll.
inline QScrollBar* narrowedAtItsStart(MyTimelineView& strip, int width) {
    strip.scrollArea()->resize(width, strip.scrollArea()->height());
    QCoreApplication::processEvents();
    strip.repaint();
    QScrollBar* bar = strip.scrollArea()->horizontalScrollBar();
    if (bar->maximum() <= 0) {
        ADD_FAILURE() << "the strip narrowed to " << width << " points does not scroll";
        return nullptr;
    }
    bar->setValue(0);
    return bar;
}

// Item 1 of the strip narrowed to 420 points at its start, selected by a click and, once a double click can no
// longer come, pressed again: the next move drags it. Answers the point pressed, or none.
inline std::optional<QPointF> pressedOnItem1OfANarrowStrip(MyTimelineView& strip) {
    if (!narrowedAtItsStart(strip, 420)) {
        return std::nullopt;
    }
    const std::optional<QPointF> from = pointOver(strip, 1);
    if (!from) {
        ADD_FAILURE() << "item 1 is not drawn";
        return std::nullopt;
    }
    mouse(strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(strip, QEvent::MouseButtonRelease, *from, Qt::NoButton);
    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    mouse(strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    return from;
}

// A rubber band on the strip narrowed to 400 points at its start: pressed on the empty strip above the pictures,
// halfway between items 1 and 2, and moved to the point `to` gives for the point over item 2. Answers the point over
// item 2, or none.
inline std::optional<QPointF> bandOnANarrowStrip(MyTimelineView& strip,
                                                 const std::function<QPointF(const QPointF&)>& to) {
    if (!narrowedAtItsStart(strip, 400)) {
        return std::nullopt;
    }
    const std::optional<QPointF> o1 = pointOver(strip, 1);
    const std::optional<QPointF> o2 = pointOver(strip, 2);
    if (!o1 || !o2) {
        ADD_FAILURE() << "items 1 and 2 are not drawn";
        return std::nullopt;
    }
    const QPointF start((o1->x() + o2->x()) / 2.0, 2.0);
    mouse(strip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(strip, QEvent::MouseMove, to(*o2), Qt::LeftButton);
    return o2;
}

// Twelve pictures taken a minute apart (IMG_00.JPG to IMG_11.JPG) in a folder of their own, and the application
// launched with its window at 1400 x 800.
class TwelvePicturesApp {
public:
    TwelvePicturesApp() {
        for (int i = 0; i < 12; ++i) {
            const std::string stamp =
                QStringLiteral("2024:06:01 12:%1:00").arg(i, 2, 10, QLatin1Char('0')).toStdString();
            EXPECT_FALSE(still_testing::writeFile(dir.path(),
                                                  QStringLiteral("IMG_%1.JPG").arg(i, 2, 10, QLatin1Char('0')),
                                                  still_testing::jpegTaken(stamp))
                             .isEmpty());
        }
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1400, 800);
    }

    // Opens the pictures, chooses their folder and changes it item by item; answers the main strip, or none when
    // the pictures did not come.
    MyTimelineView* openChangingItemByItem() {
        MyTimelineView* strip = openedOnStrip(controller, dir.path(), 12);
        if (strip) {
            controller.changeEditMode(EditMode::SingleItem);
        }
        return strip;
    }

    ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;
};

}   // namespace shell_testing
