// The thumbnail service's status in the running application's status bar: the count of thumbnails still to build
// (or the paused note) beside the indicator, which an import's progress replaces while it shows.

#include "shell/AppController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"

#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/Localized.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

#include <gtest/gtest.h>

using namespace shell_testing;

TEST(ThumbsStatusApp, TheStatusBarShowsWhatIsLeftToBuildAndWhetherItIsPaused) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppController controller;
    ASSERT_TRUE(launchedOverCopies(controller, dir.path(), {"jpeg/Kodak.jpg", "jpeg/Canon.jpg"}));
    StatusStrip& strip = *controller.mainWindow()->statusStrip();
    ThumbsController& thumbs = controller.thumbsController();

    thumbs.pauseAutoBGTHumbs();
    for (MySinglePic* pic : controller.timelinesController().source_full()) {
        thumbs.addImageWithoutThumbMAIN(*pic);
    }
    thumbs.startSpinner();
    const QString paused = platform::localized(QStringLiteral("autoBGThumbs_paused"));
    ASSERT_TRUE(waitUntil([&] { return strip.progressText()->isVisibleTo(&strip); }, 5000));
    EXPECT_EQ(strip.progressText()->text(), paused);
    EXPECT_TRUE(strip.progressIndicator()->isVisibleTo(&strip));
    EXPECT_EQ(strip.progressIndicator()->maximum(), 1);   // paused: it stands still

    // An import's progress takes the place and gives it back.
    strip.setProgress(1, 4, QStringLiteral("importing"));
    EXPECT_EQ(strip.progressText()->text(), QStringLiteral("importing"));
    strip.clearProgress();
    EXPECT_EQ(strip.progressText()->text(), paused);

    // Resumed: the count of thumbnails left, and the indicator turns.
    thumbs.resumeAutoBGTHumbs();
    EXPECT_EQ(strip.progressText()->text(), QLocale().toString(2));
    EXPECT_EQ(strip.progressIndicator()->maximum(), 0);
}
