#pragma once

// What the drag tests in the running application share: mouse events sent straight to a widget, a wait that keeps
// the event loop turning, an item's date as the timeline sorts it, and twelve pictures opened in the application.

#include "media/item/MySinglePic.h"
#include "shell/AppController.h"
#include "shell/MainWindow.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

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

// Twelve pictures taken a minute apart (IMG_00.JPG to IMG_11.JPG) in a folder of their own, and the application
// launched with its window at 1400 x 800.
class TwelvePicturesApp {
public:
    TwelvePicturesApp() {
        for (int i = 0; i < 12; ++i) {
            const std::string stamp = QStringLiteral("2024:06:01 12:%1:00").arg(i, 2, 10, QLatin1Char('0')).toStdString();
            EXPECT_FALSE(still_testing::writeFile(dir.path(), QStringLiteral("IMG_%1.JPG").arg(i, 2, 10, QLatin1Char('0')),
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
            controller.changeEditMode(2);
        }
        return strip;
    }

    ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;
};

} // namespace shell_testing
