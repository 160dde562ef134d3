#include "shell/AppController.h"
#include "shell/datetime/DateShiftWidgets.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/fullscreen/FullScreenPreviewWidget.h"
#include "shell/filters/FilterWindow.h"
#include "shell/info/MediaInfoPopover.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/state/ShellStateViews.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/MainWindow.h"
#include "shell/window/FloaterStyle.h"
#include "shell/preferences/PrefWindow.h"
#include "shell/saving/LogController.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyTrayTableModel.h"
#include "shell/state/MyTrayTableView.h"
#include "shell/state/MyTrayWindow.h"

#include "fullscreen/FullScreenPreviewController.h"
#include "fullscreen/layers/FspLayerCache.h"
#include "filters/QuickSelections.h"
#include "previews/PreviewsBarController.h"
#include "shell/sidebar/MySidebarController.h"
#include "folders/FreedesktopTrash.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "grid/GridListModel.h"
#include "tests/shell/DragTestSupport.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/MyThumbLayer.h"
#include "media/thumbs/MyThumbLayerCache.h"
#include "platform/NotificationCenter.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/fullscreen/ContextMenuProbe.h"
#include "tests/shell/StripTestSupport.h"
#include "platform/Localized.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QStyleHints>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace shell_testing;

namespace {

// Copies of the real JPEG files open on the main timeline of a shown, active window.
class JpegFolderWindow {
public:
    // `extra`: fixture files copied into the folder as well.
    bool open(const QString& fixtures, const QStringList& extra = {}) {
        const QStringList folders = testing_support::copyFixtureFolders(fixtures, m_copies.path(), {"jpeg"});
        if (folders.size() != 1) {
            return false;
        }
        for (const QString& file : extra) {
            const QString copy = QDir(folders.front()).filePath(QFileInfo(file).fileName());
            if (!QFile::copy(QDir(fixtures).filePath(file), copy) ||
                !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner)) {
                return false;
            }
        }
        controller.applicationDidFinishLaunching();
        window = controller.mainWindow();
        window->resize(1300, 850);
        if (!shownAndActive(window)) {
            return false;
        }
        strip = openedOnStrip(controller, folders.front(),
                              static_cast<size_t>(QDir(folders.front()).entryList(QDir::Files).size()));
        return strip != nullptr;
    }
    FullScreenPreviewController& preview() { return controller.fullScreenPreview()->controller(); }
    FullScreenPreviewWidget* widget() { return controller.fullScreenPreview()->widget(); }
    bool isOpen() { return preview().isPrevOpening() && !preview().isOpeneningOrClosing(); }
    bool isClosed() { return !preview().isPrevOpening() && !preview().isOpeneningOrClosing(); }

    ShellEnvironment environment;
    AppController controller;
    MainWindow* window = nullptr;
    MyTimelineView* strip = nullptr;

private:
    QTemporaryDir m_copies;
};

}   // namespace

// Space opens the main item full screen over the main window, Right steps to the next item of the timeline and
// Escape closes back onto the strip with that item selected.
TEST(FullScreenPreviewShell, SpaceOpensRightStepsAndEscapeReturnsWithTheItemSelected) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MyTimeline& timeline = shell.strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_GE(items.size(), 3u);
    // The step lands on the picture with the most pixels (most fixtures keep only a tiny image).
    const auto pixels = [](const MySinglePic* pic) { return int64_t{pic->pivImageWidth()} * pic->pivImageHeight(); };
    ASSERT_TRUE(waitUntil(
        [&] { return std::any_of(items.begin() + 1, items.end(), [&](auto* pic) { return pixels(pic) > 1000000; }); },
        20000));
    const size_t next = static_cast<size_t>(
        std::max_element(items.begin() + 1, items.end(), [&](auto* a, auto* b) { return pixels(a) < pixels(b); }) -
        items.begin());
    timeline.selectThumb(items[next - 1]);
    shell.strip->setFocus();

    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    EXPECT_EQ(shell.preview().oldSelection(), items[next - 1]);
    ASSERT_NE(shell.widget(), nullptr);
    EXPECT_TRUE(shell.widget()->isVisible());
    EXPECT_EQ(shell.widget()->geometry(), shell.window->centralWidget()->geometry());
    EXPECT_TRUE(shell.widget()->hasFocus());
    EXPECT_TRUE(shell.controller.isFspOrVqsFspInFront());

    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(timeline.picSelection(), items[next]);
    EXPECT_EQ(shell.preview().oldSelection(), items[next]);
    // The full picture arrives from the image queue and replaces the thumbnail.
    const int thumbWidth = items[next]->thumbs().spThumb().width();
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto& photo = shell.preview().view().photoLayer();
            return photo && photo->contents.width() > thumbWidth;
        },
        20000));

    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));
    EXPECT_FALSE(shell.widget()->isVisible());
    EXPECT_EQ(timeline.picSelection(), items[next]);
    EXPECT_TRUE(shell.strip->hasFocus());
    EXPECT_FALSE(shell.controller.isFspOrVqsFspInFront());
    // The menu's command opens it again.
    shell.controller.perform(CommandId::ShowFullScreenPreview, 0);
    EXPECT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
}

// The grid opens inside the open preview on its timeline; Escape closes the grid, not the preview. The picture is
// kept as screenshot-fullscreen-grid.png in the build folder.
TEST(FullScreenPreviewShell, TheGridOpensInsideThePreview) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MyTimeline& timeline = shell.strip->timeline();
    timeline.selectThumb(timeline.source_filtered().front());
    shell.controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));

    shell.preview().showVQSPreviewFspOnly();
    VQSController* grid = shell.controller.fullScreenPreview()->gridInside();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->type(), 2);
    EXPECT_TRUE(HubModeQueries::isVqsFspModeFront(shell.controller.previewState()));
    VQSView* view = grid->theView();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->size(), shell.widget()->size());
    const auto pictured = [&] {
        const GridGeometry::Range range = view->visibleThumbsRange(false);
        const std::vector<MySinglePic*>& source = timeline.source_filtered();
        return range.location >= 0 &&
               std::all_of(source.begin() + range.location, source.begin() + range.end(), [&](MySinglePic* pic) {
                   const auto& layer =
                       pic->thumbs().thumbLayerCache(static_cast<size_t>(view->thumbCacheIndex())).cacheLayer();
                   return pic->thumbs().isThumbSuppressed() || (layer && !layer->upcomingContents().isNull());
               });
    };
    EXPECT_TRUE(waitUntil(pictured, 60000));
    QCoreApplication::processEvents();
    const QImage shot = shell.widget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-fullscreen-grid.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    // Held "i" over the grid: the information's box shows over the grid at the corner.
    QTest::keyPress(shell.window->windowHandle(), Qt::Key_I);
    ASSERT_TRUE(shell.preview().isPicInfoLayerVisible());
    ASSERT_TRUE(shell.preview().markers().infoLayer());
    EXPECT_EQ(shell.preview().markers().infoLayer()->frame().topLeft(), QPointF(10, 10));
    QCoreApplication::processEvents();
    const QImage withInfo = shell.widget()->grab().toImage();
    const QPoint inBox(14, static_cast<int>(shell.preview().markers().infoLayer()->frame().bottom()) - 6);
    EXPECT_NE(withInfo.pixel(inBox), shot.pixel(inBox));
    QTest::keyRelease(shell.window->windowHandle(), Qt::Key_I);
    EXPECT_FALSE(shell.preview().isPicInfoLayerVisible());

    // The previews bar redraws from its cache after the grid, until a step key (Ctrl+arrow) is let go.
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return shell.controller.fullScreenPreview()->gridInside() == nullptr; }, 10000));
    EXPECT_TRUE(shell.isOpen());
    EXPECT_FALSE(shell.preview().view().photoLayer()->hidden);
    EXPECT_TRUE(shell.controller.prevUsesFastRedraw());
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return !shell.controller.prevUsesFastRedraw(); }, 10000));
}

// In the grid inside the preview a picture dragged onto the right half of another takes the date one second after
// it (the picture is changed item by item); the preview, once the grid closes, shows the moved picture. A drag given
// up with Escape changes no date.
TEST(FullScreenPreviewShell, ADragInTheGridInsideThePreviewMovesThePicture) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    shell.controller.changeEditMode(EditMode::SingleItem);
    MyTimeline& timeline = shell.strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_GE(items.size(), 8u);
    timeline.selectThumb(items.front());
    shell.controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    shell.preview().showVQSPreviewFspOnly();
    VQSController* grid = shell.controller.fullScreenPreview()->gridInside();
    ASSERT_NE(grid, nullptr);
    VQSView& view = *grid->theView();
    ASSERT_TRUE(waitUntil([&] { return view.isVisible() && view.gridModel().rowCount() == int(items.size()); }));
    QWidget& viewport = *view.viewport();
    const auto at = [&](int index, double fraction) {
        const QRectF thumb = view.geometry().thumbFrame(index, view.columns());
        const QRectF cell = view.geometry().cellFrame(index, view.columns());
        return QPointF(cell.left() + cell.width() * fraction, thumb.center().y() - view.verticalScrollBar()->value());
    };
    MySinglePic* moved = view.gridModel().picAt(1);
    MySinglePic* target = view.gridModel().picAt(5);
    const double before = secondsOf(moved);
    const auto dragFrom1To5 = [&] {
        const QPointF from = at(1, 0.5);
        mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(viewport, QEvent::MouseButtonRelease, from, Qt::NoButton);
        wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);   // the next press is no double click
        mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(viewport, QEvent::MouseMove, from + QPointF(6, 0), Qt::LeftButton);
        mouse(viewport, QEvent::MouseMove, at(5, 0.7), Qt::LeftButton);
        return view.isMovingSelection();
    };

    ASSERT_TRUE(dragFrom1To5());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &escape);
    mouse(viewport, QEvent::MouseButtonRelease, at(5, 0.7), Qt::NoButton);
    EXPECT_FALSE(view.isMovingSelection());
    EXPECT_EQ(secondsOf(moved), before);

    ASSERT_TRUE(dragFrom1To5());
    mouse(viewport, QEvent::MouseButtonRelease, at(5, 0.7), Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return secondsOf(moved) == secondsOf(target) + 1.0; }, 5000));
    EXPECT_EQ(timeline.picSelection(), moved);
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shell.controller.fullScreenPreview()->gridInside() == nullptr; }, 10000));
    EXPECT_TRUE(shell.isOpen());
    EXPECT_EQ(shell.preview().oldSelection(), moved);
}

namespace {

// The photo layer shows the decoded picture (more pixels than the thumbnail that stood in).
bool showsDecodedPicture(JpegFolderWindow& shell, MySinglePic* pic) {
    const auto& photo = shell.preview().view().photoLayer();
    return photo && shell.preview().oldSelection() == pic && photo->contents.width() > pic->thumbs().spThumb().width();
}

}   // namespace

// A HEIF photo rated keeper opens sharp with its badge; the toolbar comes with the mouse and goes, with the cursor,
// a second after the mouse rests; a wheel swipe slides to the next item. The picture is kept as
// screenshot-fullscreen-preview.png in the build folder.
TEST(FullScreenPreviewShell, KeeperBadgeToolbarAndCursorAndAWheelSwipe) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures, {QStringLiteral("heic/mei_IMG_2927_iPhone11Pro.HEIC")}));
    MyTimeline& timeline = shell.strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    const auto heic = std::find_if(items.begin(), items.end(),
                                   [](MySinglePic* pic) { return pic->spName().endsWith(QLatin1String(".HEIC")); });
    ASSERT_NE(heic, items.end());
    timeline.selectThumb(*heic);
    shell.controller.perform(CommandId::RateKeeper, 0);
    ASSERT_TRUE((*heic)->isKeeper());

    shell.controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return showsDecodedPicture(shell, *heic); }, 60000));
    // A portrait photo fills the view's height.
    const QRectF frame = shell.preview().view().photoLayer()->frame();
    EXPECT_NEAR(frame.height(), shell.widget()->height(), 1.0);
    EXPECT_LT(frame.width(), frame.height());
    EXPECT_TRUE(shell.preview().markers().keeperLayer());

    FspChrome& chrome = shell.preview().chrome();
    const QPoint inside = shell.widget()->rect().center() - QPoint(200, 100);
    QCursor::setPos(shell.widget()->mapToGlobal(inside));
    QTest::mouseMove(shell.widget(), inside);
    ASSERT_TRUE(waitUntil(
        [&] {
            return shell.widget()->toolbar()->isVisible() &&
                   shell.preview().view().engine().presentationOpacity(*chrome.toolbarLayer()) == 1.0;
        },
        5000));
    QCoreApplication::processEvents();
    const QImage shot = shell.widget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-fullscreen-preview.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    // The mouse rests: the toolbar fades out after a second and the cursor goes with it, until the mouse moves.
    EXPECT_TRUE(waitUntil([&] { return !chrome.isToolbarInView(); }, 5000));
    EXPECT_FALSE(shell.widget()->toolbar()->isVisible());
    if (shell.window->isActiveWindow()) {
        EXPECT_TRUE(waitUntil(
            [&] {
                return QGuiApplication::overrideCursor() &&
                       QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor;
            },
            2000));
    }
    QCursor::setPos(shell.widget()->mapToGlobal(inside + QPoint(30, 0)));
    QTest::mouseMove(shell.widget(), inside + QPoint(30, 0));
    EXPECT_TRUE(waitUntil([&] { return chrome.isToolbarInView(); }, 2000));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The rating commands rate the shown item and its badge follows.
    shell.controller.perform(CommandId::RateDown, 0);
    EXPECT_TRUE((*heic)->isNeutral());
    EXPECT_FALSE(shell.preview().markers().keeperLayer());
    shell.controller.perform(CommandId::RateKeeper, 0);
    EXPECT_TRUE((*heic)->isKeeper());
    EXPECT_TRUE(shell.preview().markers().keeperLayer());

    // A trackpad swipe towards the next item slides the pictures.
    const QPointF at(inside);
    for (const Qt::ScrollPhase phase : {Qt::ScrollBegin, Qt::ScrollUpdate, Qt::ScrollUpdate, Qt::ScrollEnd}) {
        QWheelEvent wheel(at, shell.widget()->mapToGlobal(at), QPoint(phase == Qt::ScrollUpdate ? -40 : 0, 0), QPoint(),
                          Qt::NoButton, Qt::NoModifier, phase, false);
        QCoreApplication::sendEvent(shell.widget(), &wheel);
        if (phase == Qt::ScrollUpdate && shell.preview().view().isSwipeAnimRunning()) {
            break;
        }
    }
    EXPECT_TRUE(shell.preview().view().isSwipeAnimRunning());
    EXPECT_NE(timeline.picSelection(), *heic);
    EXPECT_TRUE(waitUntil([&] { return !shell.preview().view().isSwipeAnimRunning(); }, 5000));
}

// Alt+Space and the menu's alternative start from the front: the preview opens on the first item, and while it is
// open goes back to the first item. With "shouldEnterFullscreenForSlideshow" 2 the window goes full screen with the
// preview and leaves it with the closing.
TEST(FullScreenPreviewShell, AltSpaceStartsFromTheFrontAndQuickFullScreenComesAlong) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MyTimeline& timeline = shell.strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_GE(items.size(), 3u);
    timeline.selectThumb(items[2]);
    shell.strip->setFocus();

    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    EXPECT_EQ(shell.preview().oldSelection(), items[0]);
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(shell.preview().oldSelection(), items[1]);
    shell.controller.perform(CommandId::ShowFullScreenPreviewAltMode, 0);
    EXPECT_TRUE(shell.isOpen());
    EXPECT_EQ(timeline.picSelection(), items[0]);
    EXPECT_EQ(shell.preview().oldSelection(), items[0]);
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));

    ASSERT_FALSE(shell.window->isFullScreen());
    shell.controller.userDefaults().setValue(QStringLiteral("shouldEnterFullscreenForSlideshow"), QStringLiteral("2"));
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen() && shell.window->isFullScreen(); }, 10000));
    EXPECT_TRUE(shell.preview().didQuickFspFSToggleFullscreen());
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));
    EXPECT_FALSE(shell.window->isFullScreen());
    EXPECT_FALSE(shell.widget()->isVisible());
}

// A slideshow started in the preview takes the window into full screen; closing the preview while it runs ends the
// slideshow and gives the window its frame back.
TEST(FullScreenPreviewShell, ClosingDuringASlideshowLeavesItsFullScreen) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    shell.controller.userDefaults().setValue(QStringLiteral("shouldEnterFullscreenForSlideshow"), QStringLiteral("1"));
    shell.strip->setFocus();
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    ASSERT_FALSE(shell.window->isFullScreen());
    shell.controller.perform(CommandId::ToggleSlideshow, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.window->isFullScreen() && shell.preview().isSlideShowActive(); }, 10000));
    shell.controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));
    EXPECT_FALSE(shell.preview().isSlideShowActive());
    EXPECT_TRUE(waitUntil([&] { return !shell.window->isFullScreen(); }, 10000));
}

// A quit that keeps no working state during a slideshow that took the window into full screen: the next launch
// starts in the window, as it was before the slideshow.
TEST(FullScreenPreviewShell, AQuitWithoutTheStateDuringASlideshowDoesNotComeBackInFullScreen) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    shell.controller.userDefaults().setValue(QStringLiteral("shouldEnterFullscreenForSlideshow"), QStringLiteral("1"));
    shell.controller.userDefaults().setValue(QStringLiteral("savingStateIsDefaultOption"), false);
    shell.strip->setFocus();
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    shell.controller.perform(CommandId::ToggleSlideshow, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.window->isFullScreen() && shell.preview().isSlideShowActive(); }, 10000));
    shell.controller.requestTermination();
    ASSERT_TRUE(waitUntil([&] { return shell.controller.isTerminating(); }, 10000));
    EXPECT_FALSE(shell.controller.userDefaults().boolForKey(QStringLiteral("wasFullScreenOnQuit")));
}

// Space with the information popover open: the popover closes first and the preview opens on the selected item once
// it has (well within the 0.75 s the opening waits at most), never twice; closing the preview brings the popover back.
TEST(FullScreenPreviewShell, SpaceWaitsForTheInformationPopoverToClose) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MyTimeline& timeline = shell.strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_GE(items.size(), 3u);
    ASSERT_TRUE(waitUntil([&] { return shell.strip->screenFrameOfPic(items[1]).has_value(); }, 10000));
    timeline.selectThumb(items[1]);
    shell.controller.timelinesController().postSelectionChanged();
    shell.strip->setFocus();
    shell.controller.perform(CommandId::ShowPicInfos, 0);
    MyPicInfoController* info = shell.controller.existingPicInfoController();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(waitUntil([&] { return info->isBivVisible(); }, 5000));
    int opened = 0;
    const platform::ObserverToken counting = platform::NotificationCenter::main().observe(
        notifications::kFspDidOpen, [&](const platform::Notification&) { ++opened; });

    // Whether the preview had begun to open when the popover reported its close.
    std::optional<bool> openingAtClose;
    QObject::connect(info, &MyPicInfoController::bivVisibilityChanged, info, [&](bool visible) {
        if (!visible && !openingAtClose) {
            openingAtClose = shell.preview().isPrevOpening();
        }
    });
    // The wait limit far beyond any close, however loaded the machine: the opening can only follow the close.
    shell.controller.setPicInfosCloseWaitLimit(std::chrono::minutes(10));
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shell.preview().isPrevOpening(); }, 10000));
    ASSERT_TRUE(openingAtClose.has_value());
    EXPECT_FALSE(*openingAtClose);
    EXPECT_EQ(shell.controller.tempHiddenPicInfosAtIndex(), 1);
    EXPECT_FALSE(info->popover()->isVisible());
    EXPECT_FALSE(info->isBivActivated());
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    EXPECT_EQ(shell.preview().oldSelection(), items[1]);
    // The wait ended with the opening: its limit cannot run the opening a second time.
    EXPECT_FALSE(shell.controller.isOpeningWaitingForPicInfosClose());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(shell.isOpen());

    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return info->isBivActivated(); }, 5000));
    EXPECT_EQ(shell.controller.tempHiddenPicInfosAtIndex(), -1);
}

// Space on a photo, then the loupe: it follows the mouse over the photo, its size keys and its magnification keys
// act on it, and Escape closes it before the preview. The loupe at 200 % over Canon.jpg is kept as
// screenshot-fullscreen-loupe.png in the build folder.
TEST(FullScreenPreviewShell, TheLoupeFollowsTheMouseAndEscapeClosesItFirst) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MyTimeline& timeline = shell.strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    const auto canon = std::find_if(items.begin(), items.end(),
                                    [](MySinglePic* pic) { return pic->spName() == QLatin1String("Canon.jpg"); });
    ASSERT_NE(canon, items.end());
    timeline.selectThumb(*canon);
    shell.strip->setFocus();
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    FullScreenPreviewController& preview = shell.preview();
    ASSERT_TRUE(waitUntil([&] { return preview.isStdOrAltLoupeable() && preview.oldSelection() == *canon; }, 30000));

    const QPoint inside = shell.widget()->rect().center() + QPoint(-40, 20);
    QCursor::setPos(shell.widget()->mapToGlobal(inside));
    EXPECT_FALSE(shell.widget()->testAttribute(Qt::WA_SetCursor));
    shell.controller.perform(CommandId::ToggleLoupe, 0);
    ASSERT_TRUE(preview.isLoupeOpen());
    // A crosshair over the preview while the loupe is up.
    EXPECT_TRUE(shell.widget()->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(shell.widget()->cursor().shape(), Qt::CrossCursor);
    const FspLoupe& loupe = preview.loupe();
    const QPoint moved = inside + QPoint(60, -30);
    QTest::mouseMove(shell.widget(), moved);
    EXPECT_TRUE(waitUntil(
        [&] { return loupe.frame().center().toPoint() == moved || loupe.frame().contains(QPointF(moved)); }, 2000));
    EXPECT_NEAR(loupe.frame().center().x(), moved.x(), 1.0);
    EXPECT_NEAR(loupe.frame().center().y(), moved.y(), 1.0);
    // The photo shown at its own size: the loupe starts at 200 %.
    if (loupe.step() == 0.0) {
        shell.controller.perform(CommandId::AltIncreaseSize, 0);
    }
    EXPECT_EQ(FspLoupe::badgeText(loupe.step()), QStringLiteral("200 %"));
    const QSizeF side = loupe.frame().size();
    shell.controller.perform(CommandId::IncreaseSize, 0);
    EXPECT_GT(loupe.frame().width(), side.width());
    ASSERT_TRUE(waitUntil([&] { return !preview.isLoupeSpinnerShown() && !loupe.image().isNull(); }, 20000));
    QTest::qWait(300);   // the size key's animation
    QCoreApplication::processEvents();
    const QImage shot = shell.widget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-fullscreen-loupe.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    // A click on the toolbar between its buttons stays there: the loupe under it stays open.
    auto* toolbar = shell.widget()->findChild<QWidget*>(QStringLiteral("fullScreenToolbar"));
    ASSERT_NE(toolbar, nullptr);
    preview.chrome().showToolBarInstantly();
    ASSERT_TRUE(waitUntil([&] { return toolbar->isVisible(); }, 2000));
    const QPoint margin(4, toolbar->height() / 2);
    QTest::mouseMove(shell.widget(), toolbar->mapToParent(margin));
    ASSERT_TRUE(waitUntil([&] { return loupe.frame().contains(QPointF(toolbar->mapToParent(margin))); }, 2000));
    QTest::mouseClick(toolbar, Qt::LeftButton, {}, margin);
    EXPECT_TRUE(preview.isLoupeOpen());

    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(preview.isLoupeOpen());
    EXPECT_FALSE(shell.widget()->testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(shell.isOpen());
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));
}

// Delete in the preview asks first; confirmed, the shown file goes to the Trash (the test's own) and the preview
// shows the next item.
TEST(FullScreenPreviewShell, DeleteMovesTheShownFileToTheTrashAfterTheConfirmation) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MyTimeline& timeline = shell.strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_GE(items.size(), 3u);
    MySinglePic* shown = items[1];
    MySinglePic* next = items[2];
    const QString path = shown->spPath();
    timeline.selectThumb(shown);
    shell.controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));

    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Delete);
    QMessageBox* confirmation = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            confirmation = shell.window->findChild<QMessageBox*>(QStringLiteral("runConfirmation"));
            return confirmation && confirmation->isVisible();
        },
        10000));
    EXPECT_TRUE(QFileInfo::exists(path)) << "nothing moves before the answer";
    confirmation->defaultButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(path); }, 10000));
    const QStringList trashed =
        QDir(FreedesktopTrash::homeTrashPath() + QStringLiteral("/files")).entryList(QDir::Files);
    EXPECT_TRUE(trashed.contains(QFileInfo(path).fileName())) << trashed.join(u',').toStdString();
    EXPECT_TRUE(waitUntil([&] { return shell.preview().oldSelection() == next; }, 10000));
    EXPECT_TRUE(shell.isOpen());
    EXPECT_EQ(timeline.picSelection(), next);
    // The trashed item is no longer shown nor counted.
    const std::vector<MySinglePic*>& left = timeline.source_filtered();
    EXPECT_EQ(left.size(), items.size() - 1);
    EXPECT_EQ(std::find(left.begin(), left.end(), shown), left.end());
}

// A double click on a neighbour's tile in the previews bar opens the preview on that item, zooming out of the tile;
// the selection moves to it once the preview is open.
TEST(FullScreenPreviewShell, ADoubleClickOnAPreviewsBarTileOpensOnItsItem) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MyTimeline& timeline = shell.controller.timelinesController().timeline_previewOrigin();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_GE(items.size(), 4u);
    timeline.selectThumb(items[1]);
    shell.controller.timelinesController().postSelectionChanged();
    ASSERT_NE(shell.controller.previewsBar(), nullptr);
    PreviewsBarController& bar = shell.controller.previewsBar()->controller();
    PreviewsBarView* view = shell.controller.previewsBar()->view();
    ASSERT_TRUE(view->isVisible());
    const auto tileOf = [&](const MySinglePic* pic) -> const PreviewTile* {
        for (const PreviewTile& tile : bar.tiles()) {
            if (tile.pic == pic && !tile.hidden && !tile.frame.isEmpty()) {
                return &tile;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return bar.tiles()[0].pic == items[1] && tileOf(items[2]); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return !shell.controller.isAppBlocked(); }, 60000));
    const QPoint at = tileOf(items[2])->frame.center().toPoint();

    // Two clicks, as a mouse sends them (the bar counts the presses).
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(
        waitUntil([&] { return shell.preview().isOpeneningOrClosing() || shell.preview().isPrevOpening(); }, 10000));
    EXPECT_EQ(shell.preview().oldSelection(), items[2]);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return timeline.picSelection() == items[2]; }, 10000));
    EXPECT_EQ(shell.preview().oldSelection(), items[2]);
    EXPECT_TRUE(shell.widget()->hasFocus());
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(std::find(items.begin(), items.end(), shell.preview().oldSelection()) - items.begin(), 3);
    EXPECT_EQ(timeline.picSelection(), items[3]);
}

// Removing items from the view while the preview shows all of them steps to the next one; while it shows two of
// them, the first removal shows the other one and the second leaves nothing to show and closes the preview; never a
// countdown of a filter that hides everything, neither while it closes nor after.
TEST(FullScreenPreviewShell, RemovingTheLastShownItemClosesThePreview) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MyTimeline& timeline = shell.strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_GE(items.size(), 3u);
    timeline.selectThumb(items[items.size() - 2]);
    shell.controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    shell.preview().fileMenuWillOpen();
    shell.controller.perform(CommandId::RemovePicSelection, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.preview().oldSelection() == items.back(); }, 10000));
    EXPECT_EQ(timeline.picSelection(), items.back());
    EXPECT_FALSE(shell.preview().filterStatus().isCountdownRunning());
    shell.preview().fspCloseAll();
    ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));

    timeline.selectThumb(items[0]);
    shell.controller.timelinesController().multiSelectionAddFromSet({items[0], items[1]}, timeline);
    shell.controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    ASSERT_EQ(shell.preview().oldSelection(), items[0]);

    // Chosen from the File menu, opened while the item shows (so the safety rule for early keys lets it through).
    shell.preview().fileMenuWillOpen();
    shell.controller.perform(CommandId::RemovePicSelection, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.preview().oldSelection() == items[1]; }, 10000));
    EXPECT_TRUE(shell.isOpen());
    EXPECT_EQ(timeline.picSelection(), items[1]);
    EXPECT_FALSE(shell.preview().filterStatus().isCountdownRunning());
    shell.preview().fileMenuWillOpen();
    shell.controller.perform(CommandId::RemovePicSelection, 0);
    EXPECT_FALSE(shell.preview().filterStatus().isCountdownRunning());
    EXPECT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));
    EXPECT_FALSE(shell.preview().filterStatus().isCountdownRunning());
    EXPECT_EQ(shell.preview().filterStatus().secondsLeft(), 0) << "a countdown would switch the filters off";
    const std::vector<MySinglePic*>& left = timeline.source_filtered();
    EXPECT_EQ(left.size(), items.size() - 3);
    EXPECT_EQ(std::find(left.begin(), left.end(), items[1]), left.end());
}

// The folder bar under the sidebar cannot be used while a run blocks the application or while the preview is in
// front (selecting the shown folder again keeps it so); afterwards its controls come back, the save button as the
// folder's changes say.
TEST(FullScreenPreviewShell, TheFolderBarIsOutOfUseWhileBlockedOrUnderThePreview) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    AppController& controller = shell.controller;
    const FolderDateShiftBar* bar = shell.window->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->uiType(), shiftbar::Face::FolderMode);
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    const auto usable = [bar] {
        return bar->direction()->isEnabled() && bar->days()->isEnabled() && bar->hours()->isEnabled();
    };
    ASSERT_TRUE(usable());
    EXPECT_FALSE(bar->saveTogetherButton()->isEnabled());

    controller.setIsStandardBlocked(true);
    EXPECT_FALSE(bar->direction()->isEnabled());
    EXPECT_FALSE(bar->seconds()->isEnabled());
    folder->setSfDateModificationsFromTimeInterval(3600.0, false);   // the run left a change to save
    controller.setIsStandardBlocked(false);
    EXPECT_TRUE(usable());
    EXPECT_TRUE(bar->saveTogetherButton()->isEnabled());

    shell.strip->timeline().selectThumb(shell.strip->timeline().source_filtered().front());
    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    EXPECT_FALSE(usable());
    EXPECT_FALSE(bar->saveTogetherButton()->isEnabled());
    controller.selectFolder(folder, true);
    EXPECT_FALSE(usable());

    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));
    EXPECT_TRUE(usable());
    EXPECT_TRUE(bar->saveTogetherButton()->isEnabled());
}

// Over the full-screen preview of the full-screen main window the floating windows take the dark look; once the
// preview closes they inherit the application's look again.
TEST(FullScreenPreviewShell, FloatingWindowsOverThePreviewAreDark) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    AppController& controller = shell.controller;
    controller.perform(CommandId::ToggleFullScreen);
    ASSERT_TRUE(waitUntil([&] { return shell.window->isFullScreen(); }));
    shell.strip->setFocus();
    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    controller.perform(CommandId::ShowAppStateTray);
    QWidget* tray = controller.stateTray()->window();
    ASSERT_TRUE(waitUntil([&] { return tray->isVisible(); }));
    const QColor dark = floater_style::darkPalette().color(QPalette::Window);
    EXPECT_EQ(tray->palette().color(QPalette::Window), dark);

    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return tray->palette().color(QPalette::Window) != dark; }));
}

// The tray and the preview: in a window, a tray shown before the preview opens stays, in the application's look. In
// full screen the opening preview closes it, and the filter window and the error log with it; opened over the
// preview the tray takes the dark look, its empty folder's text light on the dark ground.
TEST(FullScreenPreviewShell, TheTrayStaysBesideAWindowedPreviewAndIsLightOnDarkOverAFullScreenOne) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    AppController& controller = shell.controller;
    controller.perform(CommandId::ShowAppStateTray);
    auto* tray = static_cast<MyTrayWindow*>(controller.stateTray()->window());
    ASSERT_TRUE(waitUntil([&] { return tray->isVisible(); }));
    const QColor look = tray->palette().color(QPalette::Window);
    ASSERT_TRUE(shownAndActive(shell.window));
    shell.strip->setFocus();
    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(tray->isVisible());
    EXPECT_EQ(tray->palette().color(QPalette::Window), look);
    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));

    controller.perform(CommandId::ToggleFullScreen);
    ASSERT_TRUE(waitUntil([&] { return shell.window->isFullScreen(); }));
    ASSERT_TRUE(tray->isVisible());
    controller.userDefaults().setValue(
        QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"), true);
    controller.perform(CommandId::CustomizeFilter, 0);
    controller.perform(CommandId::ShowErrorLog, 0);
    QPointer<FilterWindow> filterWindow = FilterWindow::existing();
    QPointer<LogController> log = controller.logController();
    ASSERT_TRUE(filterWindow && log);
    ASSERT_TRUE(waitUntil([&] { return filterWindow->isVisible() && log->isVisible(); }));
    ASSERT_TRUE(shownAndActive(shell.window));
    shell.strip->setFocus();
    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    EXPECT_FALSE(tray->isVisible());
    EXPECT_FALSE(filterWindow && filterWindow->isVisible());
    EXPECT_FALSE(log && log->isVisible());

    controller.perform(CommandId::ShowAppStateTray);
    const QColor dark = floater_style::darkPalette().color(QPalette::Window);
    ASSERT_TRUE(waitUntil([&] { return tray->isVisible() && tray->palette().color(QPalette::Window) == dark; }));
    MyTrayTableView& table = tray->table();
    auto& model = static_cast<MyTrayTableModel&>(*table.model());
    int empty = -1;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row).data(MyTrayTableModel::KindRole).toInt() ==
            static_cast<int>(MyAppStateTrayController::RowKind::Empty)) {
            empty = row;
        }
    }
    ASSERT_GE(empty, 0);
    const QRect text = MyTrayTableCellDelegate::textArea(table.visualRect(model.index(empty)));
    const QImage picture = table.viewport()->grab().toImage();
    int lightest = 0;
    for (int y = std::max(0, text.top()); y <= std::min(picture.height() - 1, text.bottom()); ++y) {
        for (int x = std::max(0, text.left()); x <= std::min(picture.width() - 1, text.right()); ++x) {
            lightest = std::max(lightest, picture.pixelColor(x, y).lightness());
        }
    }
    EXPECT_GT(lightest, dark.lightness() + 50);
    // The search field's ground is dark as well, its text and its empty field's hint light on it.
    QLineEdit* search = tray->searchField();
    for (const QString& typed : {QString(), QStringLiteral("WWW")}) {
        SCOPED_TRACE(typed.toStdString());
        search->setText(typed);
        const QImage field = search->grab().toImage();
        const QRect inside = field.rect().adjusted(4, 4, -4, -4);
        const QColor ground = field.pixelColor(inside.right() - 30, inside.center().y());
        EXPECT_LT(ground.lightness(), 100) << ground.name().toStdString();
        int brightest = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x < inside.left() + inside.width() / 2; ++x) {
                brightest = std::max(brightest, field.pixelColor(x, y).lightness());
            }
        }
        EXPECT_GT(brightest, ground.lightness() + 60);
    }
}

// An item's previews dropped elsewhere while the preview is in front (its file went or came back, its movie shows
// another time): the preview drops its own picture of the item as well, and shows the item anew when it is the one
// shown.
TEST(FullScreenPreviewShell, PreviewsDroppedElsewhereAreDroppedInThePreviewToo) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    MyTimeline& timeline = shell.strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_GE(items.size(), 2u);
    timeline.selectThumb(items[0]);
    shell.strip->setFocus();
    shell.controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    FspLayerCache& cache = shell.preview().layerCache();
    const QString shownKey = cache.layerCacheKeyForPic(*items[0]);
    ASSERT_TRUE(waitUntil([&] { return cache.contains(shownKey); }, 10000));
    PreviewsBarController& bar = shell.controller.previewsBar()->controller();

    // Another item's picture kept by the preview goes.
    const QString otherKey = cache.layerCacheKeyForPic(*items[1]);
    FspLayerCacheEntry standIn = *cache.entryForKey(shownKey);
    standIn.contents = QImage(8, 8, QImage::Format_RGB32);
    standIn.contents.fill(Qt::red);
    cache.setEntryForKey(otherKey, standIn);
    bar.clearCachesForImage(*items[1]);
    EXPECT_FALSE(cache.contains(otherKey));
    // The shown item's picture is made again from its file.
    cache.setEntryForKey(shownKey, standIn);
    bar.clearCachesForImage(*items[0]);
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::optional<FspLayerCacheEntry> entry = cache.entryForKey(shownKey);
            return entry && entry->contents.size() != QSize(8, 8);
        },
        10000));
    EXPECT_EQ(shell.preview().oldSelection(), items[0]);
    // Asked by the preview itself, nothing of its own goes.
    cache.setEntryForKey(otherKey, standIn);
    bar.clearCachesForImage(*items[1], true);
    EXPECT_TRUE(cache.contains(otherKey));
}

// A state stored while the preview plays in random order keeps that order's mode and its first item on their own;
// without random play, or with the preview closed, there is nothing of it to keep.
TEST(FullScreenPreviewShell, AStateStoredDuringRandomPlayKeepsItsModeAndFirstItem) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    AppController& controller = shell.controller;
    StateViews& views = controller.stateViews();
    shell.strip->setFocus();
    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    EXPECT_TRUE(views.interfaceData(0).value(QStringLiteral("fspLocalRestoreSettings")).isNull());

    controller.perform(CommandId::ToggleRandomPlay);
    MyTimeline* timeline = shell.preview().theTimelineView();
    ASSERT_TRUE(timeline && timeline->isRandomModeEnabled() != 0);
    const QVariantMap local = views.interfaceData(0).value(QStringLiteral("fspLocalRestoreSettings")).toMap();
    EXPECT_EQ(local.value(QStringLiteral("randomPlay")).toLongLong(), timeline->isRandomModeEnabled());
    if (MySinglePic* first = timeline->fspRandomPeekStart()) {
        const std::vector<MySinglePic*>& full = controller.timelinesController().source_full();
        EXPECT_EQ(local.value(QStringLiteral("randomPeekStartIndex")).toLongLong(),
                  std::find(full.begin(), full.end(), first) - full.begin());
    }

    controller.perform(CommandId::ShowFullScreenPreview, 0);
    ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));
    EXPECT_TRUE(views.interfaceData(0).value(QStringLiteral("fspLocalRestoreSettings")).isNull());
}

// Quitting with the state kept while the preview plays in random order: the next start restores the folder and,
// once the restore no longer blocks the interface, opens the preview again in random order.
TEST(FullScreenPreviewShell, AStartAfterAQuitDuringRandomPlayOpensThePreviewInRandomOrder) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
    ASSERT_EQ(folders.size(), 1);
    const auto fileCount = static_cast<size_t>(QDir(folders.front()).entryList(QDir::Files).size());
    {
        AppController controller;
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1300, 850);
        ASSERT_TRUE(shownAndActive(controller.mainWindow()));
        MyTimelineView* strip = openedOnStrip(controller, folders.front(), fileCount);
        ASSERT_NE(strip, nullptr);
        strip->setFocus();
        FullScreenPreviewController& preview = controller.fullScreenPreview()->controller();
        controller.perform(CommandId::ShowFullScreenPreview, 0);
        ASSERT_TRUE(waitUntil([&] { return preview.isPrevOpening() && !preview.isOpeneningOrClosing(); }, 10000));
        controller.perform(CommandId::ToggleRandomPlay);
        ASSERT_EQ(preview.theTimelineView()->isRandomModeEnabled(), 1);
        controller.perform(CommandId::TerminateCustom, 1);   // quit and keep the state
        ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }, 10000));
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    FullScreenPreviewController& preview = controller.fullScreenPreview()->controller();
    ASSERT_TRUE(waitUntil([&] { return preview.isPrevOpening() && !preview.isOpeneningOrClosing(); }, 15000));
    EXPECT_EQ(controller.timelinesController().source_full().size(), fileCount);
    ASSERT_NE(preview.theTimelineView(), nullptr);
    EXPECT_EQ(preview.theTimelineView()->isRandomModeEnabled(), 1);
}

// A state stored during random play, with an ordered peek open, opens the preview again in random play and resumes
// at the item the peek began on; a state that kept the random play only on its own ("fspLocalRestoreSettings")
// brings it back as well.
TEST(FullScreenPreviewShell, ARestoredStateResumesRandomPlayAtThePeekStart) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    for (const bool onlyLocal : {false, true}) {
        SCOPED_TRACE(onlyLocal ? "only the local settings" : "both settings");
        JpegFolderWindow shell;
        ASSERT_TRUE(shell.open(fixtures));
        AppController& controller = shell.controller;
        StateViews& views = controller.stateViews();
        shell.strip->setFocus();
        controller.perform(CommandId::ShowFullScreenPreview, 0);
        ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
        controller.perform(CommandId::ToggleRandomPlay);
        MyTimeline* timeline = shell.preview().theTimelineView();
        ASSERT_TRUE(timeline && timeline->isRandomModeEnabled() == 1);
        // An ordered step opens a peek; the random order goes on from its start.
        timeline->selectNextThumbDisablingRandom();
        MySinglePic* peekStart = timeline->fspRandomPeekStart();
        ASSERT_NE(peekStart, nullptr);
        const std::vector<MySinglePic*> randomOrder = timeline->source_currentFsp();
        QVariantMap data = views.interfaceData(0);
        if (onlyLocal) {
            data.insert(QStringLiteral("fspRestoreSettings"), QVariant());
        }
        ASSERT_FALSE(data.value(QStringLiteral("fspLocalRestoreSettings")).isNull());

        controller.perform(CommandId::ShowFullScreenPreview, 0);
        ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));
        ASSERT_EQ(timeline->isRandomModeEnabled(), 0);
        views.applyInterfaceData(data);
        ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
        timeline = shell.preview().theTimelineView();
        EXPECT_EQ(timeline->isRandomModeEnabled(), 1);
        EXPECT_EQ(timeline->source_currentFsp(), randomOrder);
        EXPECT_EQ(timeline->fspRandomPeekStart(), peekStart);
        // The next plain step goes on in random order from the peek's start.
        const auto at = std::find(randomOrder.begin(), randomOrder.end(), peekStart);
        ASSERT_NE(at, randomOrder.end());
        timeline->selectNextThumb();
        const auto next = std::next(at) == randomOrder.end() ? randomOrder.begin() : std::next(at);
        EXPECT_EQ(timeline->picSelection(), *next);
    }
}

// A state stored while the slideshow runs, or with the loupe open, stops the playback as it is stored and brings
// the slideshow (of the same kind) or the loupe back when the preview opens again from that state.
TEST(FullScreenPreviewShell, AStoredStateBringsBackTheSlideshowAndTheLoupe) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    struct Case {
        bool slideshow;
        bool loupe;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.slideshow ? "slideshow" : "loupe");
        JpegFolderWindow shell;
        ASSERT_TRUE(shell.open(fixtures));
        AppController& controller = shell.controller;
        controller.userDefaults().setValue(QStringLiteral("shouldEnterFullscreenForSlideshow"), QStringLiteral("0"));
        MyTimeline& timeline = shell.strip->timeline();
        const std::vector<MySinglePic*> items = timeline.source_filtered();
        const auto canon = std::find_if(items.begin(), items.end(),
                                        [](MySinglePic* pic) { return pic->spName() == QLatin1String("Canon.jpg"); });
        ASSERT_NE(canon, items.end());
        timeline.selectThumb(*canon);
        shell.strip->setFocus();
        controller.perform(CommandId::ShowFullScreenPreview, 0);
        ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
        FullScreenPreviewController& preview = shell.preview();
        if (c.loupe) {
            ASSERT_TRUE(waitUntil([&] { return preview.isStdOrAltLoupeable(); }, 30000));
            controller.perform(CommandId::ToggleLoupe, 0);
            ASSERT_TRUE(preview.isLoupeOpen());
        }
        if (c.slideshow) {
            controller.perform(CommandId::ToggleSlideshow, 0);
            ASSERT_TRUE(preview.isSlideShowActive());
        }
        const bool stillsOnly = preview.isStillsSlideshow();
        const QVariantMap data = controller.stateViews().interfaceData(0);
        EXPECT_FALSE(preview.isSlideShowActive()) << "storing the state stops the slideshow";
        // A package's window data, built next in the same save, keeps the same record, not one of nothing playing.
        const QVariantMap record = data.value(QStringLiteral("fspRestoreSettings")).toMap();
        EXPECT_EQ(record.value(QStringLiteral("isSildeShowPlaying")).toLongLong() != 0, c.slideshow);
        EXPECT_EQ(controller.stateViews().windowData().value(QStringLiteral("FSPState")).toMap(), record);

        if (preview.isLoupeOpen()) {
            controller.perform(CommandId::ToggleLoupe, 0);
        }
        controller.perform(CommandId::ShowFullScreenPreview, 0);
        ASSERT_TRUE(waitUntil([&] { return shell.isClosed(); }, 10000));
        controller.stateViews().applyInterfaceData(data);
        ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
        if (c.slideshow) {
            EXPECT_TRUE(waitUntil([&] { return preview.isSlideShowActive(); }, 5000));
            EXPECT_EQ(preview.isStillsSlideshow(), stillsOnly);
        } else {
            EXPECT_FALSE(preview.isSlideShowActive());
        }
        if (c.loupe) {
            EXPECT_TRUE(waitUntil([&] { return preview.isLoupeOpen(); }, 30000));
        } else {
            EXPECT_FALSE(preview.isLoupeOpen());
        }
    }
}

// The slideshow menu chooses how one slide gives way to the next: with "Swipe to the Next Slide" the running
// slideshow brings its slides in with the swipe, with the plain change it exchanges them.
TEST(FullScreenPreviewShell, TheSlideshowMenuChoosesHowSlidesGiveWay) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    shell.controller.userDefaults().setValue(QStringLiteral("shouldEnterFullscreenForSlideshow"), QStringLiteral("0"));
    MyTimeline& timeline = shell.strip->timeline();
    shell.strip->setFocus();
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    for (int i = 0; i < 10 && shell.preview().slideDuration() > 1; ++i) {
        shell.preview().durationDown();
    }
    ASSERT_EQ(shell.preview().slideDuration(), 1);
    QAction* swipe = shell.window->findChild<QAction*>(QStringLiteral("toggleAnimatedTransition:1"));
    QAction* plain = shell.window->findChild<QAction*>(QStringLiteral("toggleAnimatedTransition:0"));
    ASSERT_NE(swipe, nullptr);
    ASSERT_NE(plain, nullptr);
    swipe->trigger();
    EXPECT_EQ(shell.controller.userDefaults().integerForKey(QStringLiteral("useAnimatedTransitionDuringSlideshow")), 1);
    shell.controller.perform(CommandId::ToggleSlideshow, 0);
    ASSERT_TRUE(shell.preview().isSlideShowActive());

    // Waits for the next slide, noting whether a swipe brought it in.
    const auto nextSlide = [&](bool& swiped) {
        MySinglePic* shown = timeline.picSelection();
        swiped = false;
        return waitUntil(
            [&] {
                swiped = swiped || shell.preview().view().isSwipeAnimRunning();
                return timeline.picSelection() != shown && !shell.preview().view().isSwipeAnimRunning();
            },
            10000);
    };
    bool swiped = false;
    ASSERT_TRUE(nextSlide(swiped));
    EXPECT_TRUE(swiped);
    plain->trigger();
    EXPECT_EQ(shell.controller.userDefaults().integerForKey(QStringLiteral("useAnimatedTransitionDuringSlideshow")), 0);
    ASSERT_TRUE(nextSlide(swiped));
    EXPECT_FALSE(swiped);
    shell.controller.perform(CommandId::ToggleSlideshow, 0);
    EXPECT_FALSE(shell.preview().isSlideShowActive());
}

// A right click in the preview opens its menu in place of the information overlay; with the markers hidden always,
// the item that says so comes first and checked (choosing it shows them again).
TEST(FullScreenPreviewShell, TheContextMenuTakesThePlaceOfTheInformationAndFrontsTheMarkersChoice) {
    struct Case {
        int64_t hideMode;
        const char* firstKey;
        bool firstChecked;
    };
    const Case cases[] = {
        {0, "menu_fspHideMarkers_play", false},
        {1, "menu_fspHideMarkers_play", true},
        {2, "menu_fspHideMarkers_always", true},
    };
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    shell.strip->setFocus();
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    const QPoint centre = shell.widget()->rect().center();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hideMode);
        shell.controller.userDefaults().setValue(QStringLiteral("fspHideAllMarkersOnPlayback"),
                                                 QString::number(c.hideMode));
        shell.preview().displayPicInfoLayer();
        ASSERT_TRUE(shell.preview().isPicInfoLayerVisible());
        std::vector<std::pair<QString, bool>> markers;
        bool infoShownWithMenu = true;
        const bool seen = readContextMenu(*shell.widget(), centre, [&](QMenu& menu) {
            infoShownWithMenu = shell.preview().isPicInfoLayerVisible();
            for (QAction* action : menu.actions()) {
                const qint64 tag = action->property("hvTag").toLongLong();
                if (tag == 410 || tag == 411) {
                    markers.emplace_back(action->text(), action->isChecked());
                }
            }
        });
        ASSERT_TRUE(seen);
        EXPECT_FALSE(infoShownWithMenu);
        ASSERT_EQ(markers.size(), 2u);
        EXPECT_EQ(markers[0].first, platform::localized(QLatin1String(c.firstKey)));
        EXPECT_EQ(markers[0].second, c.firstChecked);
        EXPECT_FALSE(markers[1].second);
    }
}

// While "i" is held the information stands at the preview's upper left corner and the keeper badge the user hides
// shows with it. Releasing the key, a menu opening or the window going to the background ends it: the overlay and the
// badge fade out.
TEST(FullScreenPreviewShell, HeldInformationShowsHiddenMarkersUntilTheKeyOrTheKeyboardGoes) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    shell.controller.userDefaults().setValue(QStringLiteral("fspHideAllMarkersOnPlayback"), QStringLiteral("2"));
    MyTimeline& timeline = shell.strip->timeline();
    ASSERT_FALSE(timeline.source_filtered().empty());
    timeline.selectThumb(timeline.source_filtered().front());
    shell.controller.perform(CommandId::RateKeeper, 0);
    shell.strip->setFocus();
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));
    FspMarkers& markers = shell.preview().markers();
    const FspLayerEngine& engine = shell.preview().view().engine();
    const auto keeperOpacity = [&] {
        return markers.keeperLayer() ? engine.presentationOpacity(*markers.keeperLayer()) : -1.0;
    };
    ASSERT_TRUE(waitUntil([&] { return keeperOpacity() == 0.0; }, 5000));

    QWidget other;
    other.resize(200, 100);
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"key released", [&] { QTest::keyRelease(shell.window->windowHandle(), Qt::Key_I); }},
        {"menu opens",
         [&] {
             QMenu* menu = shell.window->menuBar()->actions().front()->menu();
             ASSERT_NE(menu, nullptr);
             menu->popup(shell.window->mapToGlobal(QPoint(20, 20)));
             ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }, 2000));
             menu->close();
         }},
        {"window deactivates",
         [&] {
             other.show();
             other.activateWindow();
             ASSERT_TRUE(waitUntil([&] { return !shell.window->isActiveWindow(); }, 2000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyPress(shell.window->windowHandle(), Qt::Key_I);
        ASSERT_TRUE(shell.preview().isPicInfoLayerVisible());
        const std::shared_ptr<FspLayer> info = markers.infoLayer();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->frame().topLeft(), QPointF(10, 10));
        EXPECT_GT(info->frame().width(), 100);
        EXPECT_EQ(keeperOpacity(), 1.0);
        c.end();
        EXPECT_FALSE(shell.preview().isPicInfoLayerVisible());
        EXPECT_TRUE(waitUntil([&] { return !engine.contains(info) && keeperOpacity() == 0.0; }, 5000));
        // The keyboard back with the preview, the key up.
        other.hide();
        shell.window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return shell.window->isActiveWindow(); }, 2000));
        shell.widget()->setFocus();
        QTest::keyRelease(shell.window->windowHandle(), Qt::Key_I);
    }
}

// With the rating filter a filter of its own (the filters not combined), the preview's context menu carries the
// filter menu's first two entries after its first item: the quick selections' switch and its separator, so that a
// quick selection can be ended from the preview (the no-filter row is selected again). With the filters combined
// the menu goes on with its own items.
TEST(FullScreenPreviewShell, TheContextMenuOffersTheFilterSwitchUnlessTheFiltersAreCombined) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    for (const bool combined : {false, true}) {
        SCOPED_TRACE(combined);
        JpegFolderWindow shell;
        shell.environment.defaults().setValue(
            QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"), true);
        shell.environment.defaults().setValue(QStringLiteral("areFiltersCombined"), combined);
        ASSERT_TRUE(shell.open(fixtures));
        MyTimeline& timeline = shell.strip->timeline();
        MySinglePic* keeper = timeline.source_filtered().front();
        timeline.setKeeper(keeper);
        QuickSelections& qs = shell.controller.sidebarController()->quickSelections();
        const QString keepers = QStringLiteral("rating/keepers");
        ASSERT_TRUE(waitUntil([&] { return qs.rowForKey(keepers) > 0; }));
        qs.selectRows({qs.rowForKey(keepers)}, false);
        ASSERT_TRUE(waitUntil([&] { return timeline.source_filtered() == std::vector<MySinglePic*>{keeper}; }));
        shell.strip->setFocus();
        QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));

        std::vector<QString> head;   // the actions of the menu's first three entries; "-" for a separator
        const bool seen = readContextMenu(*shell.widget(), shell.widget()->rect().center(), [&](QMenu& menu) {
            for (QAction* action : menu.actions().mid(0, 3)) {
                head.push_back(action->isSeparator() ? QStringLiteral("-") : action->property("hvAction").toString());
            }
            if (!combined) {
                menu.actions().at(1)->trigger();
            }
        });
        ASSERT_TRUE(seen);
        ASSERT_EQ(head.size(), 3u);
        EXPECT_EQ(head[0], QStringLiteral("toggleSlideshow:"));
        if (combined) {
            EXPECT_EQ(head[1], QStringLiteral("toggleRandomPlay:"));
            EXPECT_EQ(qs.selectedRows(), std::vector<int>{qs.rowForKey(keepers)});
        } else {
            EXPECT_EQ(head[1], QStringLiteral("deactivateExpressFilter:"));
            EXPECT_EQ(head[2], QStringLiteral("-"));
            EXPECT_EQ(qs.selectedRows(), std::vector<int>{0});
            EXPECT_TRUE(waitUntil([&] { return timeline.source_filtered().size() > 1; }));
        }
    }
}

// A quit asked for while the preview shrinks back into the window waits for the closing to end, then the
// application terminates; what the next launch comes back to is the window the closing left (not the preview).
TEST(FullScreenPreviewShell, AQuitDuringTheClosingTerminatesOnceTheClosingHasEnded) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    JpegFolderWindow shell;
    ASSERT_TRUE(shell.open(fixtures));
    shell.strip->setFocus();
    QTest::keyClick(shell.window->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shell.isOpen(); }, 10000));

    shell.preview().fspCloseAll();
    ASSERT_TRUE(shell.preview().isOpeneningOrClosing());
    ASSERT_FALSE(shell.preview().isPrevOpening());
    shell.controller.requestTermination();
    EXPECT_FALSE(shell.controller.isTerminating());
    EXPECT_TRUE(shell.preview().isFspQuitting());
    ASSERT_TRUE(waitUntil([&] { return shell.controller.isTerminating(); }, 30000));
    EXPECT_TRUE(shell.isClosed());
    EXPECT_FALSE(shell.preview().isFspQuitting());
    EXPECT_LT(shell.controller.userDefaults().integerForKey(QStringLiteral("stateAtQuitType")), 100);
}
