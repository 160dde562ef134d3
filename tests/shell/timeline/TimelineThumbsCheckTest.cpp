#include "shell/AppController.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/MainWindow.h"

#include "media/thumbs/ThumbsController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLayout>
#include <QtWidgets/QScrollArea>

#include <gtest/gtest.h>

using namespace shell_testing;

// A thumbnail check reads the strip's items in view: a layout the window still owes (here the room around the strip
// grew by 500 points) is done before, so that the check sees the strip as it is about to be drawn, not as it was.
TEST(TimelineThumbsCheck, LaysTheStripOutBeforeReadingWhatIsInView) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(wrotePlainPictures(dir.path(), 40, [](int) { return QColor(20, 60, 160); }));
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 800);
    MyTimelineView* strip = openedOnStrip(controller, dir.path(), 40);
    ASSERT_NE(strip, nullptr);
    QWidget* viewport = strip->scrollArea()->viewport();
    const int widthBefore = viewport->width();
    const int64_t inViewBefore = strip->visibleThumbsRange(0).length;
    ASSERT_GT(widthBefore, 700);
    ASSERT_LT(inViewBefore, 40);   // the strip scrolls: fewer items fit than it holds

    // The nearest layout around the strip takes 500 points more on its left; it asks for a layout pass later.
    QLayout* around = nullptr;
    for (QWidget* each = strip->scrollArea()->parentWidget(); each && !around; each = each->parentWidget()) {
        around = each->layout();
    }
    ASSERT_NE(around, nullptr);
    QMargins margins = around->contentsMargins();
    margins.setLeft(margins.left() + 500);
    around->setContentsMargins(margins);
    ASSERT_EQ(viewport->width(), widthBefore);   // not laid out yet

    controller.thumbsController().checkThumbs();
    EXPECT_EQ(viewport->width(), widthBefore - 500);
    EXPECT_LT(strip->visibleThumbsRange(0).length, inViewBefore);
}
