// A movie's positions menu in the running application: the previews bar's tile offers it, its thumbnails are the
// movie's frames at the positions, choosing a position moves the movie there.

#include "shell/AppController.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/MoviePositionMenus.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/MainWindow.h"

#include "codecs/ThumbImageCodec.h"
#include "fullscreen/movie/MoviePositions.h"
#include "media/images/MovieAsset.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemMovie.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <cmath>

using namespace shell_testing;
using platform::MediaTime;

namespace {

// The mean difference of two pictures' grey values at a common small size (0 to 255).
double meanDifference(const QImage& a, const QImage& b) {
    const QSize size(48, 27);
    const QImage x =
        a.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
    const QImage y =
        b.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int row = 0; row < size.height(); ++row) {
        for (int column = 0; column < size.width(); ++column) {
            sum += std::abs(int(x.pixelColor(column, row).value()) - int(y.pixelColor(column, row).value()));
        }
    }
    return sum / (size.width() * size.height());
}

}   // namespace

// Two positions saved on the real iPhone movie: the tile's menu lists both with the frames MovieAsset::frameAt gives
// as thumbnails (made while it is open and kept with the movie); choosing the second moves the movie's current time
// there. The open menu is kept as screenshot-movie-positions.png in the build folder.
TEST(MoviePositionMenusShell, PositionsWithTheirFrames) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QString folder = copies.filePath(QStringLiteral("movie"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString movieFile = QDir(folder).filePath(QStringLiteral("mei_with-gps_iPhone6.mov"));
    ASSERT_TRUE(QFile::copy(QDir(fixtures).filePath(QStringLiteral("mov/mei_with-gps_iPhone6.mov")), movieFile));
    ASSERT_TRUE(QFile::setPermissions(movieFile, QFile::ReadOwner | QFile::WriteOwner));
    AppController controller;
    controller.applicationDidFinishLaunching();
    MainWindow* window = controller.mainWindow();
    window->resize(1300, 850);
    ASSERT_TRUE(shownAndActive(window));
    MyTimelineView* strip = openedOnStrip(controller, folder, 1);
    ASSERT_NE(strip, nullptr);
    MySinglePic* movie = strip->timeline().source_filtered().front();
    strip->timeline().selectThumb(movie);
    controller.timelinesController().postSelectionChanged();
    movie->movie().loadChapters();
    const MediaTime first = MediaTime::fromSeconds(0.5, 600);
    const MediaTime second = MediaTime::fromSeconds(1.5, 600);
    const QString firstKey = MoviePositions::savePosition(*movie, first, {});
    const QString secondKey = MoviePositions::savePosition(*movie, second, {});
    movie->setMovPositionThumbs({});
    movie->setCurrentMovPosKey(QString());
    movie->setMovCurrentTime(MediaTime::zero());

    // The centre tile of the previews bar offers the movie's menu.
    AppPreviewsBar* bar = controller.previewsBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->controller().picInActivePreview() == movie; }, 10000));
    QPoint centre;
    for (const PreviewTile& tile : bar->controller().tiles()) {
        if (tile.pic == movie && tile.isActive) {
            centre = tile.frame.center().toPoint();
        }
    }
    const PreviewsBarView::MenuChoice choice = bar->view()->menuForPoint(centre);
    ASSERT_NE(choice.menu, nullptr);
    std::unique_ptr<QMenu> menu(choice.menu);
    EXPECT_EQ(menu->objectName(), QStringLiteral("moviePositionsMenu"));
    // It opens on the next position after the movie's time.
    ASSERT_NE(choice.at, nullptr);
    EXPECT_EQ(choice.at->text(), QStringLiteral(" 00:00:01"));
    std::vector<QAction*> positions;
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->text().startsWith(QLatin1String(" 00:"))) {
            positions.push_back(action);
        }
    }
    ASSERT_EQ(positions.size(), 2u);

    // The thumbnails are made while the menu is open; each is the movie's frame at its position.
    menu->popup(window->mapToGlobal(QPoint(200, 200)));
    // A refresh of the bar while the menu is open (a thumbnail arriving late) leaves the menu's frames coming.
    bar->controller().refreshJustImages();
    ASSERT_TRUE(waitUntil(
        [&] {
            const MySinglePic::MovPositionThumbs thumbs = movie->movPositionThumbs();
            return thumbs.contains(firstKey) && thumbs.contains(secondKey);
        },
        30000));
    const auto asset = MovieAsset::open(movie->spPath());
    ASSERT_TRUE(asset);
    for (const auto& [key, time] : {std::pair{firstKey, first}, std::pair{secondKey, second}}) {
        const QImage stored = ThumbImageCodec::imageFromData(movie->movPositionThumbs().value(key));
        const QImage frame = asset->frameAt(time);
        ASSERT_FALSE(stored.isNull()) << key.toStdString();
        ASSERT_FALSE(frame.isNull()) << key.toStdString();
        EXPECT_NEAR(double(stored.width()) / stored.height(), double(frame.width()) / frame.height(), 0.02);
        EXPECT_LT(meanDifference(stored, frame), 6.0) << key.toStdString();
    }
    QTest::qWait(50);
    const QImage shot = menu->grab().toImage();
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-movie-positions.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    // Choosing the second position: the movie stands there.
    positions[1]->trigger();
    EXPECT_EQ(movie->currentMovPosKey(), secondKey);
    EXPECT_DOUBLE_EQ(movie->movCurrentTime().seconds(), 1.5);
    menu->close();
}
