#include "timeline/drawing/MediaTypeIcons.h"
#include "timeline/drawing/StripItemLook.h"
#include "timeline/drawing/StripPainter.h"
#include "timeline/drawing/TimelineColors.h"
#include "timeline/view/StripCalendar.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "tests/timeline/TimelineTestSupport.h"

#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using testing_support::utcDate;

TEST(StripItemLook, AlphaTable) {
    using DateView = StripItemLook::DateView;
    struct Case {
        std::string name;
        StripItemLook::Inputs in;
        bool active;
        double alpha;
    };
    const auto with = [](auto change) {
        StripItemLook::Inputs in;
        change(in);
        return in;
    };
    const std::vector<Case> cases = {
        {"SelectedFolder", with([](auto& in) { in.inDrawerSelection = true; }), true, 1.0},
        {"OtherFolder", with([](auto&) {}), false, 0.5},
        {"Importing", with([](auto& in) {
             in.inDrawerSelection = true;
             in.isImporting = true;
         }),
         false, 0.25},
        {"DateViewElsewhere", with([](auto& in) {
             in.inDrawerSelection = true;
             in.dateView = DateView::OpenElsewhere;
         }),
         false, 0.25},
        {"DateViewHereSelected", with([](auto& in) {
             in.dateView = DateView::OpenHere;
             in.inMultiSelection = true;
             in.multiSelectionCount = 2;
         }),
         true, 1.0},
        {"DateViewHereNotSelected", with([](auto& in) {
             in.dateView = DateView::OpenHere;
             in.inDrawerSelection = true;
             in.multiSelectionCount = 2;
         }),
         false, 0.25},
        {"DateViewHereSingleMain", with([](auto& in) {
             in.dateView = DateView::OpenHere;
             in.isMain = true;
         }),
         true, 1.0},
        {"Moving", with([](auto& in) {
             in.inDrawerSelection = true;
             in.isMoving = true;
         }),
         true, 0.15},
        {"MovingFolderMonoDark", with([](auto& in) {
             in.inDrawerSelection = true;
             in.isMoving = true;
             in.isFolderMode = true;
             in.monoFolderColors = true;
             in.isDark = true;
         }),
         true, 0.35},
        {"MovingFolderMonoLight", with([](auto& in) {
             in.inDrawerSelection = true;
             in.isMoving = true;
             in.isFolderMode = true;
             in.monoFolderColors = true;
         }),
         true, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StripItemLook look = StripItemLook::of(c.in);
        EXPECT_EQ(look.active, c.active);
        EXPECT_DOUBLE_EQ(look.alpha, c.alpha);
        EXPECT_EQ(look.marksHidden, c.in.isMoving);
        if (!look.hidden) {
            EXPECT_EQ(look.recordSelectionType == StripItemLook::kDimmedSelectionType, !c.active);
        }
    }
}

namespace {

QImage transparentCanvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

int opaqueCount(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return count;
}

StripScene emptyScene(const StripGeometry& g, double width, double height) {
    StripScene scene;
    scene.geometry = g;
    scene.rows = g.rows(height, true, true);
    scene.height = height;
    scene.visible = QRectF(0, 0, width, height);
    scene.isFullSourceEmpty = true;
    scene.lineColorEmptyTl = Qt::black;
    return scene;
}

}   // namespace

TEST(StripPainter, DirtyGateAndPlaceholdersOfAnEmptyStrip) {
    const StripGeometry g = StripGeometry::forStoredHeight(128.0, 400.0, false);
    const StripScene scene = emptyScene(g, 600, 200);
    StripPainter painter;
    // A dirty rectangle of 4 x 4 draws nothing; 5 x 1 is drawn.
    QImage image = transparentCanvas(600, 200);
    {
        QPainter p(&image);
        painter.paint(p, QRectF(0, 0, 4, 4), scene);
    }
    EXPECT_EQ(opaqueCount(image), 0);
    image = transparentCanvas(600, 200);
    {
        QPainter p(&image);
        painter.paint(p, QRectF(0, 0, 600, 200), scene);
    }
    EXPECT_GT(opaqueCount(image), 0);
    // 2 * half + 1 outlines: along a line through the raised row, count the outlines' left edges.
    const StripGeometry::Rows rows = scene.rows;
    const double raisedY = 200 - rows.activeMoveTop - g.thumbSize / 2.0;
    const double loweredY = 200 - rows.activeMoveBot - g.thumbSize / 2.0;
    const auto edgesAlong = [&](double y) {
        int edges = 0;
        bool inside = false;
        for (int x = 0; x < 600; ++x) {
            const bool ink = qAlpha(image.pixel(x, static_cast<int>(y))) > 60;
            edges += ink && !inside ? 1 : 0;
            inside = ink;
        }
        return edges;
    };
    // m = floor(640 / 81) = 7, half = 4: 9 outlines, 4 lowered on the left, 5 raised; both sides of each are hit.
    EXPECT_GT(edgesAlong(raisedY), 0);
    EXPECT_GT(edgesAlong(loweredY), 0);
    // The middle outline starts half a spacing right of the visible centre: no outline edge right at the centre.
    EXPECT_LT(qAlpha(image.pixel(300, static_cast<int>(raisedY))), 60);
}

TEST(StripPainter, ItemsOfOtherFoldersAreDimmedOverASilhouette) {
    folder_testing::RecordingHub hub;
    timeline_testing::Folders folders{hub};
    MySingleFolder& a = folders.add(QStringLiteral("A"), 1);
    MySingleFolder& b = folders.add(QStringLiteral("B"), 2);
    std::vector<MySinglePic*> source = {folder_testing::addItem(a, QStringLiteral("A.JPG"), utcDate(2024, 6, 1, 10)),
                                        folder_testing::addItem(b, QStringLiteral("B.JPG"), utcDate(2024, 6, 1, 11))};
    const StripGeometry g = StripGeometry::forStoredHeight(150.0, 400.0, false);
    StripScene scene = emptyScene(g, 400, 220);
    scene.isFullSourceEmpty = false;
    scene.source = &source;
    scene.drawerSelection = source[0]->spCategory();
    scene.displayLabels = false;
    const TimelineColors colors({QColor(Qt::red)}, false);
    scene.colors = &colors;
    scene.monoFolderColors = false;
    StripPainter painter;
    QImage image = transparentCanvas(400, 220);
    {
        QPainter p(&image);
        painter.paint(p, QRectF(0, 0, 400, 220), scene);
    }
    // The mats' centres: the active item's mat is white (light, unselected), the dimmed one's a half-alpha cell over
    // its opaque grey silhouette.
    const StripPainter::CellPlacement active = StripPainter::placeCell(scene, *source[0], 0);
    const StripPainter::CellPlacement dimmed = StripPainter::placeCell(scene, *source[1], 1);
    EXPECT_LT(active.frame.bottom(), dimmed.frame.bottom());   // raised above the other folder's item
    const QRgb activeMat = image.pixel(active.layerRect.center().toPoint());
    const QRgb dimmedMat = image.pixel(dimmed.layerRect.center().toPoint());
    EXPECT_EQ(qAlpha(activeMat), 255);
    EXPECT_EQ(qAlpha(dimmedMat), 255);   // the silhouette is opaque under the half-alpha cell
    EXPECT_GT(qRed(activeMat), 200);
    EXPECT_GT(qRed(dimmedMat), 200);

    // The thumb date view: open for this strip it leaves the selected folder's items (a folder shifted as a whole)
    // as they are; open for the other strip it dims them too. A dimmed mat shows the grey silhouette through.
    using DateView = StripItemLook::DateView;
    for (const auto& [dateView, dimmedToo] :
         {std::pair{DateView::OpenHere, false}, std::pair{DateView::OpenElsewhere, true}}) {
        SCOPED_TRACE(static_cast<int>(dateView));
        scene.dateView = dateView;
        QImage shown = transparentCanvas(400, 220);
        {
            QPainter p(&shown);
            painter.paint(p, QRectF(0, 0, 400, 220), scene);
        }
        const QRgb mat = shown.pixel(active.layerRect.center().toPoint());
        EXPECT_EQ(qRed(mat) < 250, dimmedToo);
        EXPECT_LT(qRed(shown.pixel(dimmed.layerRect.center().toPoint())), 250);
    }
}

// Cached type icons and cell backgrounds follow the screen's scale and the appearance: a switch never shows the
// icons made for the other one.
TEST(StripPainter, CachesAreKeptPerScaleAndAppearance) {
    folder_testing::RecordingHub hub;
    timeline_testing::Folders folders{hub};
    MySingleFolder& a = folders.add(QStringLiteral("A"), 1);
    std::vector<MySinglePic*> source = {
        folder_testing::addItem(a, QStringLiteral("M.MOV"), utcDate(2024, 6, 1), DateSource::MovieHeaderCreation)};
    ASSERT_TRUE(source[0]->isMovie());
    const StripGeometry g = StripGeometry::forStoredHeight(150.0, 400.0, false);
    StripScene scene = emptyScene(g, 300, 220);
    scene.isFullSourceEmpty = false;
    scene.source = &source;
    scene.drawerSelection = source[0]->spCategory();
    StripPainter painter;
    const auto paintOnce = [&] {
        QImage image = transparentCanvas(300, 220);
        QPainter p(&image);
        painter.paint(p, QRectF(0, 0, 300, 220), scene);
    };
    paintOnce();
    paintOnce();
    EXPECT_EQ(painter.cachedIconCount(), 1u);
    scene.isDark = true;
    paintOnce();
    EXPECT_EQ(painter.cachedIconCount(), 2u);
    const std::size_t cells = painter.cachedCellCount();
    scene.scale = 2.0;
    paintOnce();
    EXPECT_EQ(painter.cachedIconCount(), 3u);
    EXPECT_GT(painter.cachedCellCount(), cells);
}

// A movie's type icon goes to its picture's lower left corner: painted over a still at the same place, the two
// strips differ only there.
TEST(StripPainter, TypeIconSitsAtThePicturesLowerLeft) {
    folder_testing::RecordingHub hub;
    timeline_testing::Folders folders{hub};
    MySingleFolder& a = folders.add(QStringLiteral("A"), 1);
    std::vector<MySinglePic*> movie = {
        folder_testing::addItem(a, QStringLiteral("M.MOV"), utcDate(2024, 6, 1), DateSource::MovieHeaderCreation)};
    std::vector<MySinglePic*> still = {folder_testing::addItem(a, QStringLiteral("S.JPG"), utcDate(2024, 6, 1))};
    const StripGeometry g = StripGeometry::forStoredHeight(150.0, 400.0, false);
    StripScene scene = emptyScene(g, 300, 220);
    scene.isFullSourceEmpty = false;
    const auto paint = [&](std::vector<MySinglePic*>& source) {
        scene.source = &source;
        StripPainter painter;
        QImage image = transparentCanvas(300, 220);
        QPainter p(&image);
        painter.paint(p, QRectF(0, 0, 300, 220), scene);
        return image;
    };
    const QImage withIcon = paint(movie);
    const QImage without = paint(still);
    scene.source = &movie;
    const QRectF picture = StripPainter::placeCell(scene, *movie[0], 0).layerRect;
    QRect changed;
    for (int y = 0; y < withIcon.height(); ++y) {
        for (int x = 0; x < withIcon.width(); ++x) {
            if (withIcon.pixel(x, y) != without.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_NEAR(changed.left(), picture.left(), 1.0);
    EXPECT_NEAR(changed.bottom() + 1, picture.bottom(), 1.0);
    EXPECT_LE(changed.height(), 14);
    EXPECT_GT(changed.top(), picture.center().y());
}

// The band behind a strip and the tint of the active one of two strips, in light appearance.
TEST(StripPainter, BackgroundBandAndTheActiveStripsTint) {
    const StripGeometry g = StripGeometry::forStoredHeight(128.0, 400.0, false);
    StripScene scene = emptyScene(g, 100, 200);
    const TimelineColors colors({QColor::fromRgbF(0.5, 0, 0)}, false);
    scene.colors = &colors;
    scene.monoFolderColors = false;
    const auto paint = [&] {
        QImage image = transparentCanvas(100, 200);
        QPainter p(&image);
        StripPainter::paintBackground(p, QRectF(0, 0, 100, 200), scene);
        p.end();
        return image;
    };
    // One timeline: only the lower band, light grey at 0.15.
    QImage one = paint();
    EXPECT_EQ(qAlpha(one.pixel(50, 10)), 0);
    EXPECT_NEAR(qAlpha(one.pixel(50, 190)), 0.15 * 255, 2);
    // The inactive one of two: dark grey at 0.125 over everything, the band at 0.06 over it.
    scene.isHighlighted = true;
    QImage inactive = paint();
    EXPECT_NEAR(qAlpha(inactive.pixel(50, 10)), 0.125 * 255, 2);
    // The active one: the folder colour's tint at 0.045.
    scene.hasActiveHighlighting = true;
    QImage active = paint();
    EXPECT_NEAR(qAlpha(active.pixel(50, 10)), 0.045 * 255, 2);
}

TEST(TimelineColorsFocus, FocusRingColourFromTheAccent) {
    const QColor accent = QColor::fromRgbF(0.0, 0.5, 1.0);
    const QColor light = TimelineColors::customKeyboardFocusIndicatorColor(accent, false);
    EXPECT_NEAR(light.greenF(), 0.35 * 0.25 + 0.65 * 0.5, 0.005);
    EXPECT_NEAR(light.blueF(), 1.0, 0.005);
    const QColor dark = TimelineColors::customKeyboardFocusIndicatorColor(accent, true);
    EXPECT_NEAR(dark.greenF(), 0.8 * 0.75 + 0.1, 0.005);
    EXPECT_NEAR(dark.alphaF(), 0.298039, 0.003);
}

// The shapes' lines at their places (aliased, from the rectangle's integral origin), and the double-resolution form
// whose film-strip verticals reach one point higher.
TEST(MediaTypeIcons, ShapesStrokeTheirLines) {
    using Draw = std::function<void(QPainter&, bool)>;
    const QColor red(255, 0, 0);
    const auto drawn = [](const Draw& draw, bool doubleResolution) {
        QImage image(20, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        draw(painter, doubleResolution);
        painter.end();
        return image;
    };
    const QRectF rect(3.4, 2.7, 14, 12);   // the origin becomes (3, 2)
    const struct {
        const char* name;
        Draw draw;
        std::vector<QPoint> on;
        std::vector<QPoint> off;
    } cases[] = {
        {"movie",
         [&](QPainter& p, bool d) { media_type_icons::drawTypeIconShape(p, d, red, rect); },
         {{2, 6}, {11, 6}, {7, 3}, {7, 9}, {3, 5}},
         {{7, 6}, {2, 1}}},
        {"timeline pair",
         [&](QPainter& p, bool d) { media_type_icons::drawTimelineTypeIconFrame(p, d, red, rect); },
         {{2, 5}, {9, 5}, {4, 10}, {11, 6}},
         {{6, 5}, {11, 2}}},
        {"list pair",
         [&](QPainter& p, bool d) { media_type_icons::drawListTypeIconFrame(p, d, red, rect); },
         {{2, 7}, {9, 7}, {4, 3}, {11, 6}},
         {{6, 7}, {11, 10}}},
        {"single file",
         [&](QPainter& p, bool d) { media_type_icons::drawListTypeIconMark(p, d, red, rect); },
         {{2, 6}, {11, 6}},
         {{6, 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = drawn(c.draw, false);
        for (const QPoint& at : c.on) {
            EXPECT_EQ(image.pixelColor(at + QPoint(3, 2)), red) << at.x() << "," << at.y();
        }
        for (const QPoint& at : c.off) {
            EXPECT_EQ(image.pixelColor(at + QPoint(3, 2)).alpha(), 0) << at.x() << "," << at.y();
        }
    }
    const QImage twice =
        drawn([&](QPainter& p, bool d) { media_type_icons::drawTypeIconShape(p, d, red, rect); }, true);
    EXPECT_EQ(twice.pixelColor(QPoint(2, 1) + QPoint(3, 2)), red);
    const QImage white =
        drawn([&](QPainter& p, bool d) { media_type_icons::drawTypeIconShapeWhite(p, d, rect); }, false);
    EXPECT_EQ(white.pixelColor(QPoint(2, 6) + QPoint(3, 2)), QColor(Qt::white));
}

// The warning mark under a cell: red for a save or rename error, a light neutral one for any other warning the
// application reports, none otherwise.
TEST(StripPainter, WarningMarkIsRedForErrorsAndLightForOtherWarnings) {
    enum class Mark { None, Light, Red };
    struct Case {
        const char* name;
        bool renameError;
        bool otherWarning;
        Mark expected;
    };
    const Case cases[] = {
        {"clean", false, false, Mark::None},
        {"another warning", false, true, Mark::Light},
        {"rename error", true, false, Mark::Red},
        {"rename error and another warning", true, true, Mark::Red},
    };
    folder_testing::RecordingHub hub;
    timeline_testing::Folders folders{hub};
    MySingleFolder& a = folders.add(QStringLiteral("A"), 1);
    std::vector<MySinglePic*> source = {folder_testing::addItem(a, QStringLiteral("S.JPG"), utcDate(2024, 6, 1))};
    MySinglePic& pic = *source.front();
    const StripGeometry g = StripGeometry::forStoredHeight(150.0, 400.0, false);
    const auto paint = [&](bool renameError, bool otherWarning) {
        pic.setHasRenameError(renameError ? 1 : 0);
        StripScene scene = emptyScene(g, 300, 220);
        scene.isFullSourceEmpty = false;
        scene.isDark = true;
        scene.source = &source;
        if (otherWarning) {
            scene.hasStaticAlert = [&pic](const MySinglePic& item) { return &item == &pic; };
        }
        StripPainter painter;
        QImage image(300, 220, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        painter.paint(p, QRectF(0, 0, 300, 220), scene);
        p.end();
        return image;
    };
    const QImage plain = paint(false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = paint(c.renameError, c.otherWarning);
        int changed = 0;
        int reddest = 0;
        bool neutral = true;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor now = image.pixelColor(x, y);
                if (now == plain.pixelColor(x, y)) {
                    continue;
                }
                ++changed;
                reddest = std::max(reddest, now.red() - now.green());
                neutral = neutral && std::abs(now.red() - now.green()) <= 2 && std::abs(now.green() - now.blue()) <= 2;
            }
        }
        EXPECT_EQ(changed > 0, c.expected != Mark::None);
        EXPECT_EQ(reddest > 40, c.expected == Mark::Red);   // the item's look may fade the mark
        if (c.expected == Mark::Light) {
            EXPECT_TRUE(neutral);
        }
    }
}
