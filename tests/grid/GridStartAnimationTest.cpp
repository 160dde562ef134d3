#include "grid/GridStartAnimation.h"

#include <gtest/gtest.h>

// The thumb grows around its cell's centre from the start size to the cell and fades in; out-of-range progress is
// taken as the nearer end; it slows down towards the end (more than half of the growth in the first half).
TEST(GridStartAnimation, TheThumbGrowsIntoItsCellAroundItsCentreWhileItFadesIn) {
    const QRectF cell(100, 40, 200, 120);
    const double s = GridStartAnimation::kStartScale;
    struct Case {
        double progress;
        QRectF rect;
        double opacity;
    };
    const QRectF start(200 - 100 * s, 100 - 60 * s, 200 * s, 120 * s);
    const Case cases[] = {
        {0.0, start, 0.0},
        {-0.5, start, 0.0},
        {1.0, cell, 1.0},
        {3.0, cell, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        const GridStartAnimation::Frame f = GridStartAnimation::at(cell, c.progress);
        EXPECT_NEAR(f.rect.x(), c.rect.x(), 1e-9);
        EXPECT_NEAR(f.rect.y(), c.rect.y(), 1e-9);
        EXPECT_NEAR(f.rect.width(), c.rect.width(), 1e-9);
        EXPECT_NEAR(f.rect.height(), c.rect.height(), 1e-9);
        EXPECT_DOUBLE_EQ(f.opacity, c.opacity);
    }
    double lastWidth = 0.0;
    double lastOpacity = -1.0;
    for (int step = 0; step <= 10; ++step) {
        const GridStartAnimation::Frame f = GridStartAnimation::at(cell, step / 10.0);
        EXPECT_EQ(f.rect.center(), cell.center());
        EXPECT_GT(f.rect.width(), lastWidth);
        EXPECT_GT(f.opacity, lastOpacity);
        lastWidth = f.rect.width();
        lastOpacity = f.opacity;
    }
    const double half = GridStartAnimation::at(cell, 0.5).rect.width();
    EXPECT_GT(half - start.width(), (cell.width() - start.width()) / 2);
}
