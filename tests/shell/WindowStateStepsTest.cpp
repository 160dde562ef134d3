#include "shell/window/WindowStateSteps.h"

#include <gtest/gtest.h>

using namespace window_state;

TEST(WindowStateSteps, FocusRingsFollowTheKeyWindow) {
    EXPECT_TRUE(mayShowCustomFocusRing(KeyWindow::Main, false));
    EXPECT_FALSE(mayShowCustomFocusRing(KeyWindow::Other, true));
    EXPECT_TRUE(mayShowCustomFocusRing(KeyWindow::None, true));
    EXPECT_FALSE(mayShowCustomFocusRing(KeyWindow::None, false));

    struct Case {
        const char* name;
        RingContext context;
        RingSteps resign;
        RingSteps become;
    };
    // context: mono, timelines, grid split, may show, preview open, grid selection visible.
    // steps: dim strips, dim grids, undim focused strip, undim focused grid, look again later.
    const Case cases[] = {
        {"two strips, another window key", {false, 2, false, false, false, false}, {true, false, false, false, false},
         {false, false, false, false, true}},
        {"two strips, the main window key", {false, 2, false, true, false, false}, {},
         {false, false, true, false, false}},
        {"one colour for all folders", {true, 2, true, false, false, true}, {}, {}},
        {"one strip", {false, 1, false, false, false, false}, {}, {}},
        {"one strip, split grid", {false, 1, true, false, true, true}, {false, true, false, false, false}, {}},
        {"two strips, grid in front", {false, 2, false, true, true, true}, {}, {false, false, false, true, false}},
        {"two strips, grid in front, another window key", {false, 2, false, false, true, true},
         {false, true, false, false, false}, {false, false, false, false, true}},
    };
    const auto same = [](const RingSteps& a, const RingSteps& b) {
        return a.dimTimelines == b.dimTimelines && a.dimGrids == b.dimGrids &&
               a.unDimFocusedTimeline == b.unDimFocusedTimeline && a.unDimFocusedGrid == b.unDimFocusedGrid &&
               a.delayedUnhide == b.delayedUnhide;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(same(didResignMainOrKey(c.context), c.resign));
        EXPECT_TRUE(same(didBecomeMainOrKey(c.context), c.become));
    }
}


TEST(WindowStateSteps, TheTrayFollowsTheMainWindow) {
    struct Case {
        const char* name;
        TrayContext context;
        TraySteps steps;
    };
    // context: key window, key seen last time, tray visible, tray hidden by us, full-screen preview in front, tray
    // key when hidden, last key window visible. steps: hide, mark hidden, show, as key, remember the key window.
    const Case cases[] = {
        {"another window of ours", {TrayKey::OtherOwn, false, true, false, false, false, true},
         {true, true, false, false, true}},
        {"another window over a full-screen preview", {TrayKey::OtherOwn, false, true, false, true, false, true},
         {true, false, false, false, true}},
        {"the same key window again", {TrayKey::OtherOwn, true, true, false, false, false, true}, {}},
        {"a window not of ours", {TrayKey::NotOwn, false, true, false, false, false, true}, {}},
        {"the main window, tray shown", {TrayKey::Main, false, true, false, false, false, true},
         {false, false, false, false, true}},
        {"back to the main window", {TrayKey::Main, false, false, true, false, true, true},
         {false, false, true, false, true}},
        {"back, the other window gone, the tray was key", {TrayKey::Main, false, false, true, false, true, false},
         {false, false, true, true, true}},
        {"the main window, tray closed by the user", {TrayKey::Main, false, false, false, false, false, true},
         {false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TraySteps steps = handleTray(c.context);
        EXPECT_EQ(steps.hide, c.steps.hide);
        EXPECT_EQ(steps.markHidden, c.steps.markHidden);
        EXPECT_EQ(steps.show, c.steps.show);
        EXPECT_EQ(steps.showAsKey, c.steps.showAsKey);
        EXPECT_EQ(steps.rememberKey, c.steps.rememberKey);
    }
}
