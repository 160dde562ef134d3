#include "shell/AppController.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/MyThumbLayer.h"
#include "media/thumbs/MyThumbLayerCache.h"
#include "media/thumbs/ThumbsController.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>

using namespace shell_testing;

namespace {

// The item's own thumbnail (not the placeholder) is rendered into its layer in the strip's slot.
bool hasPicture(MySinglePic* pic, int64_t slot) {
    if (pic->thumbs().isThumbSuppressed()) {
        return false;
    }
    const auto& layer = pic->thumbs().thumbLayerCache(static_cast<std::size_t>(slot)).cacheLayer();
    return layer && !layer->upcomingContents().isNull() &&
           !pic->thumbs().thumbLayerCache(static_cast<std::size_t>(slot)).showsCachePrev();
}

// Writes `count` JPEG pictures of one colour into `dir`, named IMG_ with the index zero-padded to the width of the
// largest one so that they sort in order; false where one could not be written.
bool writePictures(const QTemporaryDir& dir, int count, QSize size, const QColor& color, int quality = -1) {
    const int digits = static_cast<int>(QString::number(std::max(count - 1, 0)).size());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("IMG_%1.JPG").arg(i, digits, 10, QLatin1Char('0'));
        if (!picture.save(QDir(dir.path()).filePath(name), "JPG", quality)) {
            return false;
        }
    }
    return true;
}

}   // namespace

// A folder of four red pictures opens as a strip: each thumbnail is built, rendered into its layer and painted in
// its cell, and the gaps between the cells stay free of it.
TEST(TimelineStripScreenshot, ByteBuiltFolderShowsAsAStripOfPictures) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(writePictures(dir, 4, QSize(300, 200), QColor(220, 20, 20), 90));
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1200, 800);
    controller.openFolders({dir.path()});
    MyTimelinesController& timelines = controller.timelinesController();
    ASSERT_TRUE(waitUntil([&] { return timelines.source_full().size() == 4; }, 20000));
    auto* strip = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip1"));
    ASSERT_NE(strip, nullptr);
    const std::vector<MySinglePic*> source = strip->timeline().source_filtered();
    ASSERT_EQ(source.size(), 4u);
    ASSERT_TRUE(waitUntil(
        [&] { return std::all_of(source.begin(), source.end(), [&](MySinglePic* pic) { return hasPicture(pic, 0); }); },
        20000));
    QCoreApplication::processEvents();

    const QImage shot = strip->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    for (MySinglePic* pic : source) {
        const QRectF picture = pic->thumbs().thumbLayerCache(0).cacheFrame();
        ASSERT_FALSE(picture.isEmpty());
        const QRgb centre = shot.pixel((picture.center() * shot.devicePixelRatio()).toPoint());
        // Red, paled by the dimming of items outside the selected folder.
        EXPECT_GT(qRed(centre), qGreen(centre) + 60) << pic->spName().toStdString();
        EXPECT_GT(qRed(centre), qBlue(centre) + 60) << pic->spName().toStdString();
    }
    // Between the first two cells, at the height of the pictures, nothing red.
    const QRectF first = source[0]->thumbs().thumbLayerCache(0).cacheFrame();
    const QRectF second = source[1]->thumbs().thumbLayerCache(0).cacheFrame();
    const QPointF gap((first.right() + second.left()) / 2.0, first.center().y());
    const QRgb between = shot.pixel((gap * shot.devicePixelRatio()).toPoint());
    EXPECT_LT(qRed(between), qGreen(between) + 30);
}

// The size slider's heights (82 to 222) change the thumbnails' size; the selected item stays on screen, and one cut by
// the right edge keeps about the part of it that was visible.
TEST(TimelineStripScreenshot, ThumbSizingKeepsTheSelectedItemInPlace) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(writePictures(dir, 40, QSize(30, 20), QColor(20, 20, 220)));
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1200, 800);
    controller.openFolders({dir.path()});
    ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == 40; }, 20000));
    auto* strip = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip1"));
    ASSERT_NE(strip, nullptr);
    MyTimeline& timeline = strip->timeline();
    MySinglePic* selected = timeline.source_filtered()[25];
    timeline.selectThumb(selected);
    strip->scrollIfNecessary();
    const auto fraction = [&] { return strip->visibleWidthOfThumb(25) / strip->thumbSize(); };
    ASSERT_DOUBLE_EQ(fraction(), 1.0);

    for (double height : {222.0, 82.0, 150.0}) {
        SCOPED_TRACE(height);
        const float before = strip->thumbSize();
        controller.setCurrentTimelineHeightTarget(height);
        QCoreApplication::processEvents();
        EXPECT_NE(strip->thumbSize(), before);
        EXPECT_DOUBLE_EQ(fraction(), 1.0);
    }
    // Cut in half by the right edge, then sized up: still about half of it shows.
    const QRectF visible = strip->visibleRect();
    const double imageX = strip->geometry().imageXAtIndex(25);
    const double half = strip->thumbSize() / 2.0;
    strip->scrollArea()->horizontalScrollBar()->setValue(static_cast<int>(imageX + half - visible.width()));
    ASSERT_NEAR(fraction(), 0.5, 0.05);
    controller.setCurrentTimelineHeightTarget(222.0);
    QCoreApplication::processEvents();
    EXPECT_GT(fraction(), 0.3);
    EXPECT_LT(fraction(), 1.0);
}

// Copies of the real JPEG, HEIC, QuickTime and MPEG-4 files in the main timeline and its mirror; the picture is kept
// in the build folder for a look by eye.
TEST(TimelineStripScreenshot, RealFilesInTwoTimelines) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    QStringList folders;
    size_t files = 0;
    for (const char* kind : {"jpeg", "heic", "mov", "mp4"}) {
        const QString target = QDir(copies.path()).filePath(QLatin1String(kind));
        QDir().mkpath(target);
        QDirIterator it(QDir(fixtures).filePath(QLatin1String(kind)), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFile::copy(path, QDir(target).filePath(QFileInfo(path).fileName()))) {
                ++files;
            }
        }
        folders.append(target);
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    controller.openFolders(folders);
    MyTimelinesController& timelines = controller.timelinesController();
    ASSERT_TRUE(waitUntil([&] { return timelines.source_full().size() >= files / 2; }, 60000));
    controller.perform(CommandId::AddTimelineMirror);
    ASSERT_EQ(timelines.visibleTimelines().size(), 2u);
    auto* main = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip1"));
    ASSERT_NE(main, nullptr);
    // Wait a while for the visible thumbnails; the picture is for the eye, the test asks only that it was written.
    waitUntil(
        [&] {
            const std::vector<MySinglePic*>& shown = main->timeline().source_filtered();
            const size_t n = std::min<size_t>(shown.size(), 5);
            return std::all_of(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(n),
                               [](MySinglePic* pic) { return hasPicture(pic, 0); });
        },
        30000);
    QCoreApplication::processEvents();
    const QString path =
        QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-timeline-strip.png"));
    ASSERT_TRUE(controller.mainWindow()->grab().save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}
