#include "previews/PreviewsScrollStepper.h"

#include <gtest/gtest.h>

using Step = PreviewsScrollStepper::Step;
using Event = PreviewsScrollStepper::Event;

TEST(PreviewsScrollStepper, TrackpadDistanceAccumulatesTo75AndMomentumEndForgetsIt) {
    PreviewsScrollStepper stepper;
    EXPECT_EQ(stepper.feed({.deltaX = 30, .precise = true}, false), std::nullopt);
    EXPECT_EQ(stepper.feed({.deltaX = 30, .deltaY = 500, .precise = true}, false), std::nullopt);
    EXPECT_EQ(stepper.feed({.deltaX = 20, .precise = true}, false), Step::Back);
    EXPECT_EQ(stepper.accumulated(), 0);

    EXPECT_EQ(stepper.feed({.deltaX = -70, .precise = true, .momentumEnded = true}, false), std::nullopt);
    EXPECT_EQ(stepper.feed({.deltaX = -10, .precise = true}, false), std::nullopt);   // 10, not 80
    // At the side of an open preview the vertical distance counts.
    EXPECT_EQ(stepper.feed({.deltaX = 0, .deltaY = -70, .precise = true}, true), Step::Forward);
    EXPECT_EQ(stepper.feed({.deltaX = 500, .precise = true, .magnify = true}, false), std::nullopt);
    EXPECT_EQ(stepper.accumulated(), 0);
}

TEST(PreviewsScrollStepper, WheelStepsByItsVerticalDelta) {
    PreviewsScrollStepper stepper;
    EXPECT_EQ(stepper.feed({.deltaX = 5, .deltaY = -1}, false), Step::Forward);
    EXPECT_EQ(stepper.feed({.deltaY = 0.5}, false), std::nullopt);
    EXPECT_EQ(stepper.feed({.deltaY = 0.5}, false), Step::Back);
}
