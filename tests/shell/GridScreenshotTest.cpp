#include "shell/AppController.h"
#include "shell/sheets/ImportOptionsSheet.h"
#include "shell/sheets/ShellImportUi.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/status/StatusStrip.h"

#include "grid/GridListModel.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/MyThumbLayer.h"
#include "media/thumbs/MyThumbLayerCache.h"
#include "media/thumbs/ThumbsController.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSplitter>

#include <gtest/gtest.h>

#include <algorithm>

using namespace shell_testing;

namespace {

// The item's own picture is rendered into its layer in the grid's slot.
bool hasPicture(MySinglePic* pic, int64_t slot) {
    const auto& record = pic->thumbs().thumbLayerCache(static_cast<std::size_t>(slot));
    const auto& layer = record.cacheLayer();
    return !pic->thumbs().isThumbSuppressed() && layer && !layer->upcomingContents().isNull() &&
           !record.showsCachePrev();
}

}   // namespace

// Copies of the real JPEG and HEIC folders open in two timelines; the navigation's grid button shows them as a grid
// split one above the other, each grid drawing its own timeline's items with their pictures. The picture is kept as
// screenshot-grid.png in the build folder.
TEST(GridScreenshot, TwoTimelinesShowAsASplitGridOfPictures) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "heic"});
    ASSERT_EQ(folders.size(), 2);
    size_t files = 0;
    for (const QString& folder : folders) {
        files += static_cast<size_t>(QDir(folder).entryList(QDir::Files).size());
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.openFolders(folders);
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == files; }, 60000));
    controller.perform(CommandId::AddTimelineMirror, 0);
    ASSERT_EQ(controller.timelinesController().visibleTimelines().size(), 2u);

    MainNavigator& navigator = controller.mainWindowController()->navigator();
    navigator.toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
    ASSERT_EQ(controller.mainWindow()->currentPage(), MainWindow::Page::GridArea);
    auto* grid1 = controller.mainWindow()->findChild<VQSView*>(QStringLiteral("grid1"));
    auto* grid2 = controller.mainWindow()->findChild<VQSView*>(QStringLiteral("grid2"));
    ASSERT_TRUE(grid1 && grid2);
    auto* split = qobject_cast<QSplitter*>(grid1->parentWidget());
    ASSERT_TRUE(split);
    EXPECT_EQ(split, grid2->parentWidget());
    // The previews bar's place sits under the grids (bar at the bottom, shown, as registered), never below 260.
    auto* previews = controller.mainWindow()->findChild<QWidget*>(QStringLiteral("gridPreviewsBar"));
    ASSERT_NE(previews, nullptr);
    EXPECT_TRUE(previews->isVisible());
    EXPECT_GE(previews->height(), 260);
    EXPECT_TRUE(grid1->isVisible());
    EXPECT_TRUE(grid2->isVisible());
    EXPECT_EQ(split->orientation(), Qt::Vertical);   // "isSplitRotated" is on by default
    EXPECT_EQ(grid1->gridModel().rowCount(), static_cast<int>(files));

    // The slider sizes the grid while it is in front.
    QSlider* slider = controller.mainWindow()->statusStrip()->sizeSlider();
    EXPECT_EQ(slider->maximum(), 300);
    const double heightBefore = controller.currentTimelineHeightTarget();
    slider->setValue(110);
    EXPECT_EQ(grid1->geometry().cell.baseSize, 110.0f);
    EXPECT_EQ(grid2->geometry().cell.baseSize, 110.0f);
    EXPECT_EQ(controller.currentTimelineHeightTarget(), heightBefore);

    const auto shown = [&](VQSView* grid) {
        const GridGeometry::Range range = grid->visibleThumbsRange(false);
        const std::vector<MySinglePic*>& source = grid->theTimelineView().source_filtered();
        return range.location >= 0 &&
               std::all_of(source.begin() + range.location, source.begin() + range.end(),
                           [&](MySinglePic* pic) { return hasPicture(pic, grid->thumbCacheIndex()); });
    };
    EXPECT_TRUE(waitUntil([&] { return shown(grid1) && shown(grid2); }, 60000));
    QCoreApplication::processEvents();

    const QImage shot = controller.mainWindow()->view(MainWindow::Place::Grid)->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-grid.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    // Back to the timelines: the slider is theirs again.
    navigator.toggleMainNavi(MainNavigation::kTimelines, MainNavigator::Source::Control);
    EXPECT_EQ(slider->maximum(), 222);
    EXPECT_FALSE(previews->isVisible());
    EXPECT_FALSE(grid1->isPresenting());
}

// Copies of the real JPEGs, most of them without an embedded thumbnail, imported as a quick import and shown in the
// grid: every one gets its thumbnail from a full decode in the background, not only those that carry one.
TEST(GridScreenshot, JpegsWithoutEmbeddedThumbnailGetThumbnailsInTheGrid) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), false);
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
    ASSERT_EQ(folders.size(), 1);
    const auto files = static_cast<size_t>(QDir(folders.front()).entryList(QDir::Files).size());
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.mainWindow()->show();
    controller.openFolders(folders);
    ImportOptionsSheet* sheet = controller.importUi() ? controller.importUi()->optionsSheet() : nullptr;
    auto* confirm = sheet ? sheet->findChild<QPushButton*>(QStringLiteral("confirmTempOptionsButton")) : nullptr;
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == files; }, 60000));
    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kGrid,
                                                                  MainNavigator::Source::Control);

    ThumbsController& thumbs = controller.thumbsController();
    auto* grid = controller.mainWindow()->findChild<VQSView*>(QStringLiteral("grid1"));
    ASSERT_NE(grid, nullptr);
    // Names of the items without a thumbnail, and of those in the grid's visible cells without their picture drawn.
    const auto missing = [&] {
        QStringList names;
        for (const MySinglePic* pic : controller.timelinesController().source_full()) {
            if (!thumbs.thumbCache().contains(pic->sessionUniqueId())) {
                names << pic->spName();
            }
        }
        const GridGeometry::Range range = grid->visibleThumbsRange(false);
        const std::vector<MySinglePic*>& source = grid->theTimelineView().source_filtered();
        for (int64_t i = std::max<int64_t>(range.location, 0); i < range.end(); ++i) {
            MySinglePic* pic = source[static_cast<size_t>(i)];
            if (!hasPicture(pic, grid->thumbCacheIndex())) {
                names << QStringLiteral("drawn:") + pic->spName();
            }
        }
        return names;
    };
    ASSERT_TRUE(waitUntil([&] { return grid->visibleThumbsRange(false).length >= 7; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return missing().isEmpty(); }, 60000)) << missing().join(u' ').toStdString();
    thumbs.cancelAllBuildsAndWait();
}
