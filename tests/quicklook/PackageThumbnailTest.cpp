#include "quicklook/PackageThumbnail.h"

#include <QtGui/QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FitCase {
    QSizeF size;
    QSizeF area;
    QSizeF fitted;
    QPointF origin;   // of the fitted picture, y measured upwards from the bottom edge
};

}   // namespace

TEST(PackageThumbnail, NearestRoundsHalvesAwayFromZero) {
    EXPECT_EQ(PackageThumbnail::nearest(0.49999999999999994), 0.0);
    EXPECT_EQ(PackageThumbnail::nearest(0.5), 1.0);
    EXPECT_EQ(PackageThumbnail::nearest(2.5), 3.0);
    EXPECT_EQ(PackageThumbnail::nearest(-0.5), -1.0);
    EXPECT_EQ(PackageThumbnail::nearest(85.333), 85.0);
}

// The picture is fitted and centred; the design's origin is at the lower left, the image's rows run downwards.
TEST(PackageThumbnail, PicturesAreFittedAndCentred) {
    const FitCase cases[] = {
        {{4000, 3000}, {256, 256}, {256, 192}, {0, 32}},
        {{1000, 3000}, {300, 300}, {100, 300}, {100, 0}},
        {{300, 200}, {600, 400}, {600, 400}, {0, 0}},   // the area's own proportions fill it
        {{500, 499}, {256, 256}, {256, 255}, {0, 1}},   // an odd margin: half a pixel rounds away from zero
    };
    for (const FitCase& c : cases) {
        const auto placed = PackageThumbnail::placement(c.size, {256, 256}, c.area);
        ASSERT_TRUE(placed) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(placed->image.size(), c.fitted) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(placed->image.x(), c.origin.x());
        EXPECT_EQ(c.area.height() - placed->image.bottom(), c.origin.y());
    }
}

// A square icon fitted into a third of 256: the given width stays 256 / 3, only the computed side is rounded; it
// sits 5 pixels from the left and the bottom edge.
TEST(PackageThumbnail, TheIconTakesAThirdInTheLowerLeftCorner) {
    const auto placed = PackageThumbnail::placement({4000, 3000}, {512, 512}, {256, 256});
    ASSERT_TRUE(placed);
    EXPECT_DOUBLE_EQ(placed->icon.width(), 256.0 / 3.0);
    EXPECT_EQ(placed->icon.height(), 85.0);
    EXPECT_EQ(placed->icon.x(), 5.0);
    EXPECT_EQ(placed->icon.bottom(), 251.0);
}

// Sizes a forged package could carry: nothing to divide by, nothing finite, or a sliver that rounds to nothing.
TEST(PackageThumbnail, SizesThatAreNotPositiveAndFiniteAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QSizeF sizes[] = {{0, 100}, {100, 0}, {-4, 3}, {nan, 10}, {10, inf}};
    for (const QSizeF& size : sizes) {
        EXPECT_FALSE(PackageThumbnail::scaledSize(size, {256, 256})) << size.width() << "x" << size.height();
        EXPECT_FALSE(PackageThumbnail::scaledSize({256, 256}, size)) << size.width() << "x" << size.height();
    }
    EXPECT_FALSE(PackageThumbnail::scaledSize({1, 1e9}, {256, 256}));
    EXPECT_TRUE(PackageThumbnail::draw(QImage(), QImage(), 256).isNull());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    EXPECT_TRUE(PackageThumbnail::draw(picture, QImage(), 0).isNull());
    EXPECT_TRUE(PackageThumbnail::draw(picture, QImage(), PackageThumbnail::kMaxSide + 1).isNull());
}

// Black outside the picture, half the picture's colour inside it, the icon whole in its corner.
TEST(PackageThumbnail, DrawsTheDimmedPictureOnBlackWithTheIcon) {
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(200, 100, 60));
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(QColor(0, 255, 0));
    const QImage thumbnail = PackageThumbnail::draw(picture, icon, 256);
    ASSERT_EQ(thumbnail.size(), QSize(256, 256));

    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
               std::abs(a.blue() - b.blue()) <= 1;
    };
    // The picture covers rows 32 to 223.
    for (const QPoint p : {QPoint(128, 10), QPoint(0, 31), QPoint(200, 224), QPoint(250, 250)}) {
        EXPECT_EQ(thumbnail.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    }
    for (const QPoint p : {QPoint(128, 128), QPoint(0, 32), QPoint(255, 223)}) {
        EXPECT_TRUE(near(thumbnail.pixelColor(p), QColor(100, 50, 30))) << p.x() << "," << p.y();
    }
    // The icon: x from 5, rows up to 250 (5 above the bottom edge), 85 rows tall.
    for (const QPoint p : {QPoint(6, 250), QPoint(88, 167), QPoint(40, 200)}) {
        EXPECT_EQ(thumbnail.pixelColor(p), QColor(0, 255, 0)) << p.x() << "," << p.y();
    }
    for (const QPoint p : {QPoint(4, 250), QPoint(6, 251), QPoint(91, 240)}) {
        EXPECT_EQ(thumbnail.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    }
}
