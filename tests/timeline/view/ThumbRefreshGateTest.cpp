#include "timeline/view/ThumbRefreshGate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pass = ThumbRefreshGate::Pass;
using SizingTick = ThumbRefreshGate::SizingTick;
using Knob = ThumbRefreshGate::Knob;

// The sizing tick, step by step: a size that stood still for one tick forces exactly one refresh; a moving size is
// only recorded; each layout in between drops the layers while they do not fit the size of the last refresh.
TEST(ThumbRefreshGate, SizingRendersOnceTheSizeStandsStill) {
    struct Step {
        const char* name;
        float thumbSize;   // the size at this tick
        SizingTick tick;
        Pass layoutAfter;   // a layout right after the tick (height 200)
    };
    const Step steps[] = {
        {"StillAtTheStartForcesOne", 57, SizingTick::ForceRefresh, Pass::Refresh},
        {"NothingMoreWhileStill", 57, SizingTick::Nothing, Pass::Keep},
        {"MovingIsRecorded", 60, SizingTick::Recorded, Pass::DropAllLayers},
        {"StillMoving", 70, SizingTick::Recorded, Pass::DropAllLayers},
        {"StillAgainForcesOne", 70, SizingTick::ForceRefresh, Pass::Refresh},
        {"OnceOnly", 70, SizingTick::Nothing, Pass::Keep},
        {"BackToAnEarlierSize", 57, SizingTick::Recorded, Pass::DropAllLayers},
        {"ItsRefreshComesAgain", 57, SizingTick::ForceRefresh, Pass::Refresh},
    };
    ThumbRefreshGate gate;
    ASSERT_TRUE(gate.startThumbSizing(57));
    EXPECT_FALSE(gate.startThumbSizing(57));   // already sizing: no second tick
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(gate.validateThumbSizing(s.thumbSize), s.tick);
        const Pass pass = gate.layout(200.0, s.thumbSize, false);
        EXPECT_EQ(pass, s.layoutAfter);
        if (pass == Pass::Refresh) {
            gate.refreshed();
        }
    }
    // Another height at the same size (the window grew) no longer fits either.
    EXPECT_EQ(gate.layout(210.0, 57, false), Pass::DropAllLayers);
    // Letting go ends sizing: layouts render, and a tick still on its way stops the timer.
    gate.disableThumbSizing();
    EXPECT_EQ(gate.layout(210.0, 57, false), Pass::Refresh);
    EXPECT_EQ(gate.validateThumbSizing(57), SizingTick::StopTimer);
    EXPECT_FALSE(gate.isSizingTimerRunning());
}

// Sizing without the size control (a menu step) has no tick: layouts keep dropping until the tracking ends. A tick
// still running from an earlier control session blocks a new start until it has stopped.
TEST(ThumbRefreshGate, SizingWithoutTheControl) {
    ThumbRefreshGate gate;
    gate.setIsThumbSizing(true);
    EXPECT_EQ(gate.layout(200.0, 70, false), Pass::DropAllLayers);
    gate.clearThumbSizing();
    EXPECT_EQ(gate.layout(200.0, 70, false), Pass::Refresh);

    ASSERT_TRUE(gate.startThumbSizing(70));
    gate.clearThumbSizing();   // the tracking ended; its tick has not run yet
    EXPECT_FALSE(gate.startThumbSizing(70));
    EXPECT_EQ(gate.validateThumbSizing(70), SizingTick::StopTimer);
    EXPECT_TRUE(gate.startThumbSizing(70));
}

// Dragging the knob: fast stretches (more than one thumb a tick) render nothing; the first slow tick after one
// renders once; the tick after the release ends live scrolling.
TEST(ThumbRefreshGate, KnobRendersOnSlowStretchesOnly) {
    struct Step {
        const char* name;
        double x;
        bool afterRelease;
        Knob knob;
        Pass layoutAfter;
    };
    const Step steps[] = {
        {"SlowFromTheStart", 30, false, Knob::Nothing, Pass::Keep},
        {"Fast", 200, false, Knob::Nothing, Pass::Keep},
        {"StillFast", 260, false, Knob::Nothing, Pass::Keep},
        {"SlowAfterFast", 300, false, Knob::Layout, Pass::Refresh},
        {"SlowAgainNothingDue", 310, false, Knob::Nothing, Pass::Keep},
        {"ExactlyOneThumbIsSlow", 360, false, Knob::Nothing, Pass::Keep},
        {"AfterReleaseEndsLiveScroll", 900, true, Knob::EndLiveScroll, Pass::Refresh},
        {"AfterReleaseAtRest", 900, true, Knob::Nothing, Pass::Refresh},
    };
    ThumbRefreshGate gate;
    gate.willStartLiveScroll();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(gate.redrawDuringKnobbing(s.x, s.afterRelease, 50.0f), s.knob);
        const Pass pass = gate.layout(200.0, 50, false);
        EXPECT_EQ(pass, s.layoutAfter);
        if (pass == Pass::Refresh) {
            gate.refreshed();
        }
    }
    // A knob refresh is taken even while a quick scroll holds the layers back.
    gate.willStartLiveScroll();
    EXPECT_EQ(gate.redrawDuringKnobbing(2000, false, 50.0f), Knob::Nothing);
    EXPECT_EQ(gate.redrawDuringKnobbing(2010, false, 50.0f), Knob::Layout);
    EXPECT_EQ(gate.layout(200.0, 50, true), Pass::Refresh);
    gate.refreshed();
    EXPECT_EQ(gate.layout(200.0, 50, true), Pass::Keep);
}

}   // namespace
