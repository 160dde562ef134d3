#include "previews/PreviewsMediaIcons.h"

#include <gtest/gtest.h>

TEST(PreviewsMediaIcons, ThreeScalesTemplatesAndTheRedAlert) {
    const PreviewsMediaIcons icons = PreviewsMediaIcons::build();
    EXPECT_EQ(icons.movieIcon.representations[0].size(), QSize(14, 12));
    EXPECT_EQ(icons.movieIcon.representations[1].size(), QSize(28, 24));
    EXPECT_EQ(icons.movieIcon.representations[2].size(), QSize(56, 48));
    EXPECT_EQ(icons.movieIcon.forScale(1.5).devicePixelRatio(), 2.0);
    EXPECT_TRUE(icons.movieIcon.isTemplate);
    EXPECT_FALSE(icons.trackIconAlert.isTemplate);
    EXPECT_EQ(icons.trackIconAlert.representations[2].size(), QSize(48, 48));

    // The alert is red exactly where it is drawn; a template takes the tint where it has alpha.
    const QImage alert = icons.trackIconAlert.representations[1].convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < alert.height(); ++y) {
        for (int x = 0; x < alert.width(); ++x) {
            const QColor c = alert.pixelColor(x, y);
            if (c.alpha() > 0) {
                ++drawn;
                EXPECT_EQ(c.green(), 0);
                EXPECT_EQ(c.blue(), 0);
            }
        }
    }
    EXPECT_GT(drawn, 0);
    const QImage tinted = icons.movieIcon.tinted(1, Qt::blue).convertToFormat(QImage::Format_ARGB32);
    bool anyBlue = false;
    for (int y = 0; y < tinted.height(); ++y) {
        for (int x = 0; x < tinted.width(); ++x) {
            const QColor c = tinted.pixelColor(x, y);
            anyBlue = anyBlue || (c.alpha() > 0 && c.blue() > 0 && c.red() == 0);
            if (c.alpha() > 0) {
                EXPECT_EQ(c.red(), 0);
            }
        }
    }
    EXPECT_TRUE(anyBlue);
}
