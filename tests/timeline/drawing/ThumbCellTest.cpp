#include "timeline/drawing/CountBadge.h"
#include "timeline/drawing/FixedSizeThumbs.h"
#include "timeline/drawing/ThumbCellGeometry.h"
#include "timeline/drawing/ThumbCellRenderer.h"
#include "timeline/drawing/TimelineColors.h"
#include "timeline/drawing/UIValues.h"

#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "tests/media/thumbs/ThumbTestImages.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "tests/timeline/TimelineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

StripGeometry geometryFor(double height) { return StripGeometry::forStoredHeight(height, 1000.0, false); }

}   // namespace

TEST(ThumbCellGeometry, CanvasFrameAndFittedPicture) {
    const StripGeometry g = geometryFor(128.0);   // thumbSize 55, spacing 26: C = floor(55 + 52) = 107
    for (int64_t selection : {0, 1, 2, 3}) {
        SCOPED_TRACE(selection);
        const ThumbCellGeometry cell = ThumbCellGeometry::forStripCell(g, selection, 0, QSizeF(4000, 3000));
        // Selected frames grow inside the same cell.
        EXPECT_EQ(cell.canvas, QSizeF(107, 157));
    }
    const ThumbCellGeometry plain = ThumbCellGeometry::forStripCell(g, 0, 0, QSizeF(4000, 3000));
    // Unselected: W = 2 + 55; the mat is 55 wide; 4000 x 3000 fills its width and is centred vertically.
    EXPECT_EQ(plain.width, 57.0);
    EXPECT_EQ(plain.layerRect.width(), plain.matRect.width());
    EXPECT_NEAR(plain.layerRect.center().y(), plain.matRect.center().y(), 1.0);
    EXPECT_LT(plain.layerRect.height(), plain.matRect.height());
    // 1000 x 1050 is shrunk on both axes: its longer side about 90 % of the mat.
    const ThumbCellGeometry nearSquare = ThumbCellGeometry::forStripCell(g, 0, 0, QSizeF(1000, 1050));
    EXPECT_NEAR(nearSquare.layerRect.height(), 0.9 * nearSquare.matRect.height(), 2.0);
    EXPECT_LT(nearSquare.layerRect.width(), nearSquare.matRect.width());
    // An unknown picture size: a square at 90 %.
    const ThumbCellGeometry unknown = ThumbCellGeometry::forStripCell(g, 0, 0, QSizeF());
    EXPECT_NEAR(unknown.layerRect.width(), 0.9 * unknown.matRect.width(), 2.0);
    // Modifications narrow an unselected frame by 10 on the right or the left; a selected one ignores them; 4 keeps 0.
    const ThumbCellGeometry right = ThumbCellGeometry::forStripCell(g, 0, 1, QSizeF(4000, 3000));
    const ThumbCellGeometry left = ThumbCellGeometry::forStripCell(g, 0, 2, QSizeF(4000, 3000));
    EXPECT_EQ(right.frameRect, plain.frameRect.adjusted(0, 0, -10, 0));
    EXPECT_EQ(left.frameRect, plain.frameRect.adjusted(10, 0, 0, 0));
    EXPECT_EQ(ThumbCellGeometry::forStripCell(g, 1, 1, QSizeF(4000, 3000)).frameRect,
              ThumbCellGeometry::forStripCell(g, 1, 0, QSizeF(4000, 3000)).frameRect);
    EXPECT_EQ(ThumbCellGeometry::forStripCell(g, 0, 4, QSizeF(4000, 3000)).frameRect, plain.frameRect);
}

TEST(ThumbCellRenderer, PixelsAtTheScaleAHoleForThePictureAndDarkening) {
    const StripGeometry g = geometryFor(128.0);
    ThumbCellRenderer::Inputs in;
    in.cell = ThumbCellGeometry::forStripCell(g, 1, 0, QSizeF(4000, 3000));
    in.selection = 1;
    in.frameColor = QColor(200, 40, 40);
    in.ui = UIValues::forAppearance(false, false);
    in.cornerRadius = g.roundValue;
    in.spacing = g.theThumbMargin;
    in.scale = 2.0;
    const QImage image = ThumbCellRenderer::render(in);
    EXPECT_EQ(image.size(), QSize(214, 314));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(107, 157));
    const QRectF frame = ThumbCellRenderer::toImage(in.cell.frameRect, in.cell.canvas);
    const QRectF picture = ThumbCellRenderer::toImage(in.cell.layerRect, in.cell.canvas);
    // The picture's place stays transparent; the frame's edge carries the folder colour.
    EXPECT_EQ(qAlpha(image.pixel((picture.center() * 2).toPoint())), 0);
    const QRgb edge = image.pixel(QPointF((frame.left() + 1.5) * 2, frame.center().y() * 2).toPoint());
    EXPECT_GT(qRed(edge), qGreen(edge) + 60);
    // Below the frame the shadow shows; far above it nothing.
    EXPECT_GT(qAlpha(image.pixel(QPointF(frame.center().x() * 2, (frame.bottom() + 4) * 2).toPoint())), 0);
    EXPECT_EQ(qAlpha(image.pixel(4, 4)), 0);
    // Darkened: black at 0.6 over everything.
    in.mod = ThumbCellGeometry::kDarkened;
    const QImage dark = ThumbCellRenderer::render(in);
    EXPECT_NEAR(qAlpha(dark.pixel(4, 4)), 153, 1);
}

TEST(TimelineColors, PaletteLightFormsComplementsAndTint) {
    const TimelineColors colors({QColor(Qt::white), QColor::fromRgbF(0.2, 0.2, 0.6)}, false);
    // Outside the palette: white 0.1, and its light form as the last light entry.
    EXPECT_EQ(colors.colorAtIndex(5), TimelineColors::white(0.1));
    EXPECT_EQ(colors.colorAtIndex(-1), TimelineColors::white(0.1));
    EXPECT_EQ(colors.lightColorAtIndex(9), TimelineColors::lightColorFromColor(TimelineColors::white(0.1)));
    EXPECT_EQ(colors.lightColorAtIndex(0), QColor(Qt::white));
    // A dark colour is lightened by (1 - 2b) * 0.75 towards white.
    const QColor light = colors.lightColorAtIndex(1);
    EXPECT_GT(light.redF(), 0.2);
    EXPECT_GT(light.blueF(), 0.6);
    // The complement of white is black at the given alpha.
    const auto complement = colors.complementaryColorFor(Qt::white, 0.55, false, true, Qt::blue);
    ASSERT_TRUE(complement);
    EXPECT_EQ(complement->rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(complement->alphaF(), 0.55, 0.001);
    // The tint scales the brightest channel to 1; black has none and tints neutral grey, never NaN.
    const QColor tint = TimelineColors::backgroundTint(QColor::fromRgbF(0.5, 0, 0));
    EXPECT_DOUBLE_EQ(tint.redF(), 1.0);
    EXPECT_NEAR(tint.alphaF(), 0.035, 0.002);
    const QColor black = TimelineColors::backgroundTint(Qt::black);
    EXPECT_TRUE(std::isfinite(black.redF()) && std::isfinite(black.greenF()));
    EXPECT_NEAR(black.redF(), 0.5, 0.01);
    EXPECT_NEAR(black.greenF(), 0.5, 0.01);
    EXPECT_NEAR(black.blueF(), 0.5, 0.01);
}

TEST(CountBadge, LocaleGroupingCircleOrCapsuleAndScale) {
    EXPECT_EQ(CountBadge::text(1234, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("1,234"));
    EXPECT_EQ(CountBadge::text(1234, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("1.234"));
    // A fixed metric: 7 wide, 14 high -> a circle; 40 wide -> a capsule.
    const QRectF one = CountBadge::badgeRect(7.0, 14.0);
    EXPECT_EQ(one, QRectF(5.5, 3.5, 16, 16));
    EXPECT_TRUE(CountBadge::isCircle(one));
    EXPECT_FALSE(CountBadge::isCircle(CountBadge::badgeRect(40.0, 14.0)));
    // Scale 2: twice as many pixels each way as points.
    const QImage badge = CountBadge::image(7, Qt::red, 2.0);
    EXPECT_EQ(badge.width(), static_cast<int>(badge.deviceIndependentSize().width() * 2));
    EXPECT_EQ(badge.height(), static_cast<int>(badge.deviceIndependentSize().height() * 2));
}

TEST(ThumbCellGeometry, DragAndFixedSizeImages) {
    const StripGeometry g = geometryFor(128.0);   // thumbSize 55, spacing 26
    // A drag image outside folder mode has no margin; in folder mode it is wider by half the spacing, made even.
    const ThumbCellGeometry plain =
        ThumbCellGeometry::forImage(g, 1, ThumbCellGeometry::kDragImage, 0, QSizeF(40, 30), false);
    EXPECT_EQ(plain.canvas.width(), plain.width);
    EXPECT_EQ(static_cast<int>(plain.width) % 2, 0);
    const ThumbCellGeometry folder =
        ThumbCellGeometry::forImage(g, 1, ThumbCellGeometry::kDragImage, 0, QSizeF(40, 30), true);
    EXPECT_EQ(folder.canvas.width() - folder.width, 14.0);
    EXPECT_EQ(folder.frameRect.x(), 7.0);
    // A fixed-size image is as wide and high as asked.
    const ThumbCellGeometry fixed =
        ThumbCellGeometry::forImage(g, 0, ThumbCellGeometry::kFixedSize, 50, QSizeF(40, 30), false);
    EXPECT_EQ(fixed.canvas, QSizeF(50, 50));

    // The connecting line of a folder-mode drag image runs through the full width, margins included.
    ThumbCellRenderer::Inputs in;
    in.cell = folder;
    in.selection = 1;
    in.imageType = ThumbCellGeometry::kDragImage;
    in.hasShadow = false;
    in.folderMode = true;
    in.frameColor = QColor(0, 0, 200);
    in.ui = UIValues::forAppearance(false, false);
    in.hidePicture = false;
    const QImage image = ThumbCellRenderer::render(in);
    const int lineY = static_cast<int>(folder.canvas.height() - std::floor(folder.width / 2.0) - 1);
    EXPECT_GT(qBlue(image.pixel(1, lineY)), 150);
    EXPECT_GT(qBlue(image.pixel(image.width() - 2, lineY)), 150);
    EXPECT_EQ(qAlpha(image.pixel(1, 2)), 0);
}

// Fixed-size images carry one bitmap per screen scale (duplicates once); the grid animation's picture is 250 points,
// darkened by 0.6 black when asked; a jump marker is 50 points and shows the item's picture over its mat; a movie
// gets its type icon at the picture's lower left corner.
TEST(FixedSizeThumbs, OneBitmapPerScaleWithPictureDimmingAndIcon) {
    folder_testing::RecordingHub hub;
    timeline_testing::Folders folders;
    MySingleFolder& folder = folders.add(QStringLiteral("A"), 1);
    MySinglePic* pic =
        folder_testing::addItem(folder, QStringLiteral("A.JPG"), testing_support::utcDate(2024, 6, 1, 10));
    pic->thumbs().setSpThumb(thumbs_testing::filledImage(400, 300, false, QColor(0, 200, 0)));
    const TimelineColors colors({QColor(Qt::red)}, false);
    FixedSizeThumbs::Inputs in;
    in.geometry = geometryFor(128.0);
    in.colors = &colors;
    in.monoFolderColors = false;
    in.scales = {1.0, 2.0, 2.0};

    const ScaledThumbImage marker = FixedSizeThumbs::jumpMarkerImageForPic(*pic, in);
    EXPECT_EQ(marker.size, QSizeF(50, 50));
    ASSERT_EQ(marker.representations.size(), 2u);
    struct Pick {
        double asked;
        double got;
    };
    for (const Pick p : {Pick{1.0, 1.0}, Pick{1.5, 2.0}, Pick{2.0, 2.0}, Pick{3.0, 2.0}}) {
        SCOPED_TRACE(p.asked);
        const QImage* bitmap = marker.forScale(p.asked);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->devicePixelRatio(), p.got);
        EXPECT_EQ(bitmap->size(), QSize(static_cast<int>(50 * p.got), static_cast<int>(50 * p.got)));
    }
    const QImage& small = *marker.forScale(1.0);
    const QRgb centre = small.pixel(25, 25);
    EXPECT_GT(qGreen(centre), 150);
    EXPECT_LT(qRed(centre), 60);

    const ScaledThumbImage full = FixedSizeThumbs::fullsizeFor(*pic, false, in);
    const ScaledThumbImage dimmed = FixedSizeThumbs::fullsizeFor(*pic, true, in);
    EXPECT_EQ(full.size, QSizeF(250, 250));
    const QRgb bright = full.forScale(1.0)->pixel(125, 125);
    const QRgb dark = dimmed.forScale(1.0)->pixel(125, 125);
    EXPECT_NEAR(qGreen(dark), qGreen(bright) * 0.4, 3.0);

    // A movie: the icon's dark plate sits at the picture's lower left corner, none at its upper left.
    MySinglePic* clip = folder_testing::addItem(folder, QStringLiteral("M.MOV"), testing_support::utcDate(2024, 6, 1),
                                                DateSource::MovieHeaderCreation);
    clip->thumbs().setSpThumb(thumbs_testing::filledImage(400, 300, false, QColor(0, 200, 0)));
    ASSERT_TRUE(clip->isMovie());
    pic = clip;
    const QImage movie = *FixedSizeThumbs::jumpMarkerImageForPic(*pic, QSizeF(120, 120), in).forScale(1.0);
    const ThumbCellGeometry cell = ThumbCellGeometry::forImage(in.geometry, 0, ThumbCellGeometry::kFixedSize, 120,
                                                               pic->thumbs().validatedThumbSize(), false);
    const QRectF q = ThumbCellRenderer::toImage(cell.layerRect, cell.canvas);
    EXPECT_LT(qGreen(movie.pixel(static_cast<int>(q.left()) + 1, static_cast<int>(q.bottom()) - 2)), 120);
    EXPECT_GT(qGreen(movie.pixel(static_cast<int>(q.left()) + 1, static_cast<int>(q.top()) + 2)), 150);
}
