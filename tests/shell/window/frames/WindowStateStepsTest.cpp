#include "shell/window/frames/WindowStateSteps.h"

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
        {"two strips, another window key",
         {false, 2, false, false, false, false},
         {true, false, false, false, false},
         {false, false, false, false, true}},
        {"two strips, the main window key",
         {false, 2, false, true, false, false},
         {},
         {false, false, true, false, false}},
        {"one colour for all folders", {true, 2, true, false, false, true}, {}, {}},
        {"one strip", {false, 1, false, false, false, false}, {}, {}},
        {"one strip, split grid", {false, 1, true, false, true, true}, {false, true, false, false, false}, {}},
        {"two strips, grid in front", {false, 2, false, true, true, true}, {}, {false, false, false, true, false}},
        {"two strips, grid in front, another window key",
         {false, 2, false, false, true, true},
         {false, true, false, false, false},
         {false, false, false, false, true}},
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
        {"another window of ours",
         {TrayKey::OtherOwn, false, true, false, false, false, true},
         {true, true, false, false, true}},
        {"another window over a full-screen preview",
         {TrayKey::OtherOwn, false, true, false, true, false, true},
         {true, false, false, false, true}},
        {"the same key window again", {TrayKey::OtherOwn, true, true, false, false, false, true}, {}},
        {"a window not of ours", {TrayKey::NotOwn, false, true, false, false, false, true}, {}},
        {"the main window, tray shown",
         {TrayKey::Main, false, true, false, false, false, true},
         {false, false, false, false, true}},
        {"back to the main window",
         {TrayKey::Main, false, false, true, false, true, true},
         {false, false, true, false, true}},
        {"back, the other window gone, the tray was key",
         {TrayKey::Main, false, false, true, false, true, false},
         {false, false, true, true, true}},
        {"the main window, tray closed by the user",
         {TrayKey::Main, false, false, false, false, false, true},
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

// Over the full-screen main window with a preview open, another of our windows coming closes the tray, else the
// preferences; a sheet, a window not of ours and the main window change nothing; the grid's selection mode and every
// other situation leave it to the tray's rule. The floaters turn dark only over a full-screen preview in front.
TEST(WindowStateSteps, FloatersOverTheFullScreenPreview) {
    using window_state::FloaterContext;
    using window_state::FloaterStep;
    const auto over = [](auto change) {
        FloaterContext c;
        c.mainWindowFullScreen = true;
        c.isAnyPrevOpening = true;
        c.isOwnWindow = true;
        c.trayShown = true;
        c.prefsShownAbove = true;
        change(c);
        return c;
    };
    struct Case {
        const char* name;
        FloaterContext context;
        FloaterStep step;
    };
    const Case cases[] = {
        {"the log comes: the tray goes", over([](FloaterContext&) {}), FloaterStep::CloseTray},
        {"the tray itself: the preferences go", over([](FloaterContext& c) { c.trayIsWindow = true; }),
         FloaterStep::ClosePreferences},
        {"no tray shown: the preferences go", over([](FloaterContext& c) { c.trayShown = false; }),
         FloaterStep::ClosePreferences},
        {"the preferences themselves, no tray", over([](FloaterContext& c) {
             c.trayShown = false;
             c.prefsIsWindow = true;
         }),
         FloaterStep::None},
        {"a sheet is up", over([](FloaterContext& c) { c.hasTempSheetParent = true; }), FloaterStep::None},
        {"a window not of ours", over([](FloaterContext& c) { c.isOwnWindow = false; }), FloaterStep::None},
        {"the main window", over([](FloaterContext& c) { c.isMainWindow = true; }), FloaterStep::None},
        {"the grid's selection mode", over([](FloaterContext& c) { c.gridSelectionFront = true; }),
         FloaterStep::HandleTray},
        {"not full screen", over([](FloaterContext& c) { c.mainWindowFullScreen = false; }), FloaterStep::HandleTray},
        {"no preview open", over([](FloaterContext& c) { c.isAnyPrevOpening = false; }), FloaterStep::HandleTray},
        {"on another screen", over([](FloaterContext& c) { c.onMainWindowSpace = false; }), FloaterStep::HandleTray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window_state::floatersAfterWindowChange(c.context), c.step);
    }
    EXPECT_TRUE(window_state::floaterIsDark(true, true, true));
    EXPECT_FALSE(window_state::floaterIsDark(false, true, true));
    EXPECT_FALSE(window_state::floaterIsDark(true, false, true));
    EXPECT_FALSE(window_state::floaterIsDark(true, true, false));
}

// A new screen frame reaches the full-screen main window under a sheet only when its size no longer matches.
TEST(WindowStateSteps, TheFullScreenSheetParentFollowsItsScreen) {
    const QRect screen(1920, 0, 2560, 1440);
    struct Case {
        const char* name;
        bool fullScreen;
        bool sheet;
        QSize window;
        std::optional<QRect> frame;
    };
    const Case cases[] = {
        {"a new resolution", true, true, {1920, 1080}, screen},
        {"the same size", true, true, {2560, 1440}, std::nullopt},
        {"no sheet", true, false, {1920, 1080}, std::nullopt},
        {"not full screen", false, true, {1920, 1080}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sheetParentFrameAfterScreenChange(c.fullScreen, c.sheet, c.window, screen), c.frame);
    }
    EXPECT_EQ(sheetParentFrameAfterScreenChange(true, true, {1920, 1080}, QRect()), std::nullopt);
}
