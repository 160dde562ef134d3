// The secondary text of a quick-selection cell after each frame change: 6 points after the own text, to the cell's
// right edge, on the own text's line.

#include "filters/MyFilterDatesCellView.h"

#include <gtest/gtest.h>

TEST(MyFilterDatesCellView, SecondaryTextFollowsEveryFrameChange) {
    struct Case {
        const char* name;
        QRectF frame;
        QRectF textField;
        QRectF secondary;
    };
    const Case cases[] = {
        {"80 wide at x 4", {0, 0, 200, 20}, {4, 2, 80, 16}, {90, 2, 110, 16}},
        {"the frame's origin plays no part", {30, 40, 200, 20}, {4, 2, 80, 16}, {90, 2, 110, 16}},
        {"own text reaching the edge leaves no room", {0, 0, 100, 20}, {4, 2, 96, 16}, {106, 2, 0, 16}},
        {"empty own text", {0, 0, 120, 18}, {20, 1, 0, 16}, {26, 1, 94, 16}},
    };
    for (const Case& c : cases) {
        MyFilterDatesCellView cell;
        cell.setTextFieldFrame(c.textField);
        cell.setFrame(c.frame);
        EXPECT_EQ(cell.secondaryTextFrame(), c.secondary) << c.name;
    }

    // A wider cell after a resize: the secondary text grows with it, the own text stays.
    MyFilterDatesCellView cell;
    cell.setTextFieldFrame({4, 2, 80, 16});
    cell.setFrame({0, 0, 150, 20});
    EXPECT_EQ(cell.secondaryTextFrame(), QRectF(90, 2, 60, 16));
    cell.setFrame({0, 0, 250, 20});
    EXPECT_EQ(cell.secondaryTextFrame(), QRectF(90, 2, 160, 16));
    EXPECT_EQ(cell.textFieldFrame(), QRectF(4, 2, 80, 16));
}
