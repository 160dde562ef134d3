#include "shell/window/frames/FrameStrings.h"

#include <gtest/gtest.h>

TEST(FrameStrings, SimpleFrameStringTruncatesAndLeavesOutTheMenuBar) {
    EXPECT_EQ(FrameStrings::simpleFrameString(QRectF(100.7, 50.2, 1200.9, 800.5), QRectF(0, 0, 1440, 900)),
              "100 50 1200 800 0 0 1440 877 ");
    EXPECT_EQ(FrameStrings::simpleFrameString(QRectF(-10.9, 0, 10, 10), QRectF()), "-10 0 10 10 0 0 0 -23 ");
}

TEST(FrameStrings, RectanglesFromTheirTexts) {
    EXPECT_EQ(FrameStrings::rectFromString("{{1.5, -2}, {300, 200}}"), QRectF(1.5, -2, 300, 200));
    EXPECT_EQ(FrameStrings::rectFromString("10 20 640 480 0 0 1440 877 "), QRectF(10, 20, 640, 480));
    EXPECT_FALSE(FrameStrings::rectFromString("{{1, 2}, {3}}"));
    EXPECT_EQ(FrameStrings::stringFromSize(QSizeF(640, 480.5)), "{640, 480.5}");
}
