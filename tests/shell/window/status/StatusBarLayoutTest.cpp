#include "shell/window/status/StatusBarLayout.h"

#include <gtest/gtest.h>

using namespace StatusBarLayout;

TEST(StatusBarLayout, SliderShiftIsIdempotent) {
    SliderShift shift = setResizerPosition(100, 0, 1);
    EXPECT_EQ(shift.x, 80);
    shift = setResizerPosition(shift.x, shift.correction, 1);
    EXPECT_EQ(shift.x, 80);
    shift = setResizerPosition(shift.x, shift.correction, 0);
    EXPECT_EQ(shift.x, 115);
    shift = setResizerPosition(shift.x, shift.correction, 0);
    EXPECT_EQ(shift.x, 115);
}

TEST(StatusBarLayout, KnobCentredOnTheValue) {
    const QRectF knob(0, 0, 20, 20);
    EXPECT_EQ(correctKnobRect(knob, QRectF(0, 0, 200, 20), 152, 82, 222).x(), 90);
    // Out-of-range values are clamped; minimum = maximum puts the knob at the track's left end.
    EXPECT_EQ(correctKnobRect(knob, QRectF(0, 0, 200, 20), 500, 82, 222).x(), 180);
    EXPECT_EQ(correctKnobRect(knob, QRectF(0, 0, 200, 20), 100, 100, 100).x(), 0);
}

TEST(StatusBarLayout, StatusTextCentredBetweenTheControls) {
    // A = 800 - 327 = 473, R = 70, B = 403: x = 70 + 163 + round((403 - 270) / 2).
    const TextPlacement withProgress = bottomStatusTextPlacement(800, 200, true, false);
    EXPECT_EQ(withProgress.x, 300);
    EXPECT_EQ(withProgress.width, 200);
    // Wider than the room: cut to it.
    const TextPlacement cut = bottomStatusTextPlacement(800, 500, false, true);
    EXPECT_EQ(cut.x, 193);
    EXPECT_EQ(cut.width, 443);
    EXPECT_EQ(bottomStatusTextPlacement(800, 100, false, false).x, 163 + 187);
}

TEST(StatusBarLayout, ButtonBits) {
    EXPECT_EQ(toggledButtonStates(0, 1), 1);
    EXPECT_EQ(toggledButtonStates(1, 1), 0);
    EXPECT_EQ(toggledButtonStates(0, 7), 64);
    EXPECT_EQ(toggledButtonStates(5, 8), 5);
    EXPECT_EQ(toggledButtonStates(5, 0), 5);
}
