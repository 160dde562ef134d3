#include "shell/AppController.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"

#include "timeline/controller/MyTimelinesController.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace shell_testing;

// The main window with the real JPEG and HEIC folders open and three items moved to a shelf timeline, through the
// application's own commands; the picture is kept in the build folder for a look by eye.
TEST(TimelinesScreenshot, MainWindowWithAShelfOfThreeItems) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    QStringList folders;
    size_t files = 0;
    for (const char* kind : {"jpeg", "heic"}) {
        folders.append(QDir(fixtures).filePath(QLatin1String(kind)));
        files += static_cast<size_t>(QDir(folders.last()).entryList(QDir::Files).size());
    }
    controller.openFolders(folders);
    MyTimelinesController& timelines = controller.timelinesController();
    ASSERT_TRUE(waitUntil([&] { return timelines.source_full().size() == files; }, 20000));

    // Items changed one by one: the shelf takes the three selected items, not their whole folders.
    for (MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
        folder->setSfEditMode(EditMode::SingleItem);
    }
    MyTimeline& main = timelines.theTimelineView_1();
    const std::vector<MySinglePic*> source = main.source_filtered();
    ASSERT_GE(source.size(), 3u);
    main.selectThumb(source[0]);
    main.selectThumbWithAddingToMultiSelection(source[1], true);
    main.selectThumbWithAddingToMultiSelection(source[2], true);
    controller.perform(CommandId::ShelfMoveSelection);
    ASSERT_NE(timelines.timeline_shelf(), nullptr);
    EXPECT_EQ(timelines.timeline_shelf()->source_filtered().size(), 3u);
    EXPECT_EQ(main.source_filtered().size(), files - 3);
    // Rating from the menu command acts on the shelf's selection, which is the application's now.
    controller.perform(CommandId::RateKeeperSelection);
    EXPECT_TRUE(source[0]->isKeeper() && source[1]->isKeeper() && source[2]->isKeeper());

    auto* shelfView = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip2"));
    ASSERT_NE(shelfView, nullptr);
    EXPECT_EQ(&shelfView->timeline(), timelines.timeline_shelf());
    EXPECT_EQ(shelfView->timeline().source_filtered().size(), 3u);

    QCoreApplication::processEvents();
    const QString path =
        QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-timelines-shelf.png"));
    ASSERT_TRUE(controller.mainWindow()->grab().save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
    EXPECT_FALSE(QImage(path).isNull());
}
