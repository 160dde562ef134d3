#include "shell/AppController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/window/toolbar/MainToolbarController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/toolbar/ToolbarModel.h"

#include "media/item/MySinglePic.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace shell_testing;

namespace {

size_t previewsFileCount(const QStringList& folders) {
    size_t files = 0;
    for (const QString& folder : folders) {
        files += static_cast<size_t>(QDir(folder).entryList(QDir::Files).size());
    }
    return files;
}

// Every visible tile with an item shows its picture (or the placeholder of a file it cannot show).
bool previewsTilesDrawn(PreviewsBarController& bar) {
    return std::all_of(bar.tiles().begin(), bar.tiles().end(), [](const PreviewTile& tile) {
        return tile.hidden || !tile.pic || !tile.image.isNull() || tile.isMissing;
    });
}

}   // namespace

// Copies of the real JPEG files open in the timelines: the bar under them centres on the main item, and the wheel
// with Ctrl over the bar, or a double click on a neighbour, moves the timeline's selection.
TEST(PreviewsBarView, TheWheelAndClicksOverTheBarStepTheTimelinesMainItem) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.openFolders(folders);
    const size_t files = previewsFileCount(folders);
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == files; }, 60000));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    ASSERT_GE(timeline.source_filtered().size(), 3U);
    // Selected as a click selects: the selection is announced, which the bar follows (without the announcement the
    // bar centred on it only when some later notification of the import happened to come).
    timeline.selectThumb(timeline.source_filtered()[1]);
    controller.timelinesController().postSelectionChanged();

    ASSERT_NE(controller.previewsBar(), nullptr);
    PreviewsBarController& bar = controller.previewsBar()->controller();
    PreviewsBarView* view = controller.previewsBar()->view();
    ASSERT_TRUE(view->isVisible());
    // Under the timelines the bar stands in its box, which follows the appearance.
    ASSERT_EQ(view->parentWidget()->objectName(), QStringLiteral("previewsBackgroundBox"));
    EXPECT_EQ(view->parentWidget()->parentWidget(), controller.mainWindow()->view(MainWindow::Place::PreviewsBar));
    ASSERT_TRUE(waitUntil([&] { return bar.tiles()[0].pic == timeline.source_filtered()[1]; }));
    EXPECT_EQ(bar.tiles()[1].pic, timeline.source_filtered()[0]);
    EXPECT_EQ(bar.tiles()[2].pic, timeline.source_filtered()[2]);

    // A step is not taken while the application is blocked (the import completing on a loaded machine).
    ASSERT_TRUE(waitUntil([&] { return !controller.isAppBlocked(); }, 60000));
    const QPointF at = bar.tiles()[0].frame.center();
    QWheelEvent down(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &down);
    // The step goes through the strip as an arrow key does; the bar follows its selection.
    EXPECT_TRUE(waitUntil(
        [&] {
            return timeline.picSelection() == timeline.source_filtered()[2] &&
                   bar.tiles()[0].pic == timeline.source_filtered()[2];
        },
        30000));
    // Without Ctrl the wheel over the main window's bar does nothing.
    QWheelEvent plain(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &plain);
    EXPECT_EQ(timeline.picSelection(), timeline.source_filtered()[2]);
    QWheelEvent up(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    ASSERT_TRUE(waitUntil([&] { return !controller.isAppBlocked(); }, 60000));
    QApplication::sendEvent(view, &up);
    EXPECT_TRUE(waitUntil([&] { return timeline.picSelection() == timeline.source_filtered()[1]; }, 30000));

    // The toolbar's item buttons act on the main item: on with one, off without.
    MainToolbarController& toolbar = *controller.mainWindowController()->toolbarController();
    const auto itemButtonsOn = [&] {
        return toolbar.itemForIdentifier(ToolbarModel::kTrash)->isEnabled() &&
               toolbar.itemForIdentifier(ToolbarModel::kMediaCM)->isEnabled();
    };
    EXPECT_TRUE(waitUntil(itemButtonsOn));
    timeline.selectThumb(nullptr);
    controller.timelinesController().postSelectionChanged();
    EXPECT_TRUE(waitUntil([&] { return !toolbar.itemForIdentifier(ToolbarModel::kTrash)->isEnabled(); }));
    timeline.selectThumb(timeline.source_filtered()[1]);
    controller.timelinesController().postSelectionChanged();
    EXPECT_TRUE(waitUntil(itemButtonsOn));

    // The pictures arrive from the build queue.
    EXPECT_TRUE(waitUntil([&] { return previewsTilesDrawn(bar); }, 60000));
    EXPECT_FALSE(bar.tiles()[0].image.isNull());
}

// The bar over copies of the real JPEG, HEIC and movie files opened together (no folder chosen in the sidebar),
// kept as screenshot-previews-bar.png in the build folder.
TEST(PreviewsBarView, Screenshot) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "heic", "mov"});
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1600, 1000);
    controller.openFolders(folders);
    const size_t files = previewsFileCount(folders);
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == files; }, 60000));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const std::vector<MySinglePic*>& shown = timeline.source_filtered();
    ASSERT_FALSE(shown.empty());
    MySinglePic* main = shown[shown.size() / 2];
    timeline.simpleSelectThumbWithIndex(static_cast<int64_t>(shown.size() / 2), false);
    PreviewsBarController& bar = controller.previewsBar()->controller();
    EXPECT_TRUE(waitUntil([&] { return bar.tiles()[0].pic == main && previewsTilesDrawn(bar); }, 60000))
        << "centre " << (bar.tiles()[0].pic ? bar.tiles()[0].pic->spName().toStdString() : "none") << " index "
        << timeline.picSelectionCurrentIndex() << " of " << shown.size() << " bar "
        << controller.previewsBar()->shownSource().size();
    QCoreApplication::processEvents();
    const QImage shot = controller.previewsBar()->view()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-previews-bar.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}
