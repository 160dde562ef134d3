#include "timeline/view/StripClicks.h"
#include "timeline/view/StripKeyNavigation.h"
#include "timeline/view/StripScrolling.h"

#include "tests/timeline/TimelinesTestDoubles.h"

#include "media/item/MySinglePic.h"
#include "platform/NotificationNames.h"

#include <gtest/gtest.h>

namespace {

using timeline_testing::idx;
using timeline_testing::kCommand;
using timeline_testing::kNone;
using timeline_testing::kShift;
using timeline_testing::setOf;
using timeline_testing::TimelinesFixture;
using Key = StripKeyNavigation::Key;
using Action = StripClicks::ReleaseAction;

constexpr InputModifiers kOption{.option = true};

// The shown list is A0..A9 (folder A, selected) then B0..B3.

void click(StripClicks& clicks, int64_t index, InputModifiers mods = {}, int count = 1) {
    clicks.press({.index = index, .modifiers = mods, .clickCount = count});
    clicks.release({.index = index, .modifiers = mods, .clickCount = count});
}

TEST(StripClicks, PlainPressesSelectKeepOrEmptyTheMultiSelection) {
    TimelinesFixture f;
    MyTimeline& tl = f.main();
    StripClicks clicks(tl);
    tl.selectThumb(f.itemsA[1]);
    tl.selectThumbWithAddingToMultiSelection(f.itemsA[2], false);
    tl.selectThumbWithAddingToMultiSelection(f.itemsA[3], false);

    // On a multi-selected item: the main selection moves, the multi-selection stays.
    click(clicks, idx(f.itemsA[1]));
    EXPECT_EQ(tl.picSelection(), f.itemsA[1]);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[1], f.itemsA[2], f.itemsA[3]}));
    // On another item: the multi-selection empties first.
    click(clicks, idx(f.itemsA[6]));
    EXPECT_EQ(tl.picSelection(), f.itemsA[6]);
    EXPECT_TRUE(tl.multiSelectionNEW().empty());
    // Outside single-item mode an item of another folder becomes the target at once.
    click(clicks, idx(f.itemsB[1]));
    EXPECT_EQ(tl.picSelection(), nullptr);
    EXPECT_EQ(tl.currentSelectionTarget(), f.itemsB[1]);
    // Empty space clears everything.
    click(clicks, -1);
    EXPECT_EQ(tl.picSelection(), nullptr);
    EXPECT_EQ(tl.currentSelectionTarget(), nullptr);
    EXPECT_EQ(tl.mouseDownOnPicIndex(), -1);
}

TEST(StripClicks, CommandAndShiftInSingleItemMode) {
    TimelinesFixture f;
    f.hub.folderMode = EditMode::SingleItem;
    MyTimeline& tl = f.main();
    StripClicks clicks(tl);
    int deselectedMain = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kCmdClickDeselectedMain, [&](const platform::Notification&) { ++deselectedMain; });

    click(clicks, idx(f.itemsA[2]));
    // Command on an unselected item: both join the multi-selection, the pressed one is main.
    click(clicks, idx(f.itemsA[5]), kCommand);
    EXPECT_EQ(tl.picSelection(), f.itemsA[5]);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[2], f.itemsA[5]}));
    // Command on the main item of the multi-selection: it leaves, the main selection passes on.
    const StripClicks::PressResult removing = clicks.press({.index = idx(f.itemsA[5]), .modifiers = kCommand});
    EXPECT_TRUE(removing.isRemoveDrag);
    EXPECT_EQ(tl.picSelection(), f.itemsA[2]);
    EXPECT_TRUE(tl.multiSelectionNEW().empty());
    EXPECT_TRUE(tl.isMultiSelectionConsistent());
    // Command on the main item alone: the main selection goes and is announced.
    click(clicks, idx(f.itemsA[2]), kCommand);
    EXPECT_EQ(tl.picSelection(), nullptr);
    EXPECT_EQ(deselectedMain, 1);

    // Shift: the range from the old main item to the pressed one; without an old main item only the pressed one.
    click(clicks, idx(f.itemsA[4]), kShift);
    EXPECT_EQ(tl.picSelection(), f.itemsA[4]);
    EXPECT_TRUE(tl.multiSelectionNEW().empty());
    click(clicks, idx(f.itemsA[7]), kShift);
    EXPECT_EQ(tl.picSelection(), f.itemsA[7]);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[4], f.itemsA[5], f.itemsA[6], f.itemsA[7]}));
    // Shift with Command counts as Shift.
    click(clicks, idx(f.itemsA[9]), InputModifiers{.shift = true, .command = true});
    EXPECT_EQ(tl.multiSelectionNEW().size(), 6u);
}

TEST(StripClicks, AnItemOfAnotherFolderBecomesTheTargetOnRelease) {
    TimelinesFixture f;
    f.hub.folderMode = EditMode::SingleItem;
    MyTimeline& tl = f.main();
    StripClicks clicks(tl);
    click(clicks, idx(f.itemsA[3]));

    // Plain: the selection goes at the press, the item is the target after the release in place.
    const StripClicks::PressResult press = clicks.press({.index = idx(f.itemsB[1])});
    EXPECT_TRUE(press.startsRectSelection);
    EXPECT_EQ(tl.picSelection(), nullptr);
    EXPECT_EQ(tl.currentSelectionTarget(), nullptr);
    clicks.release({.index = idx(f.itemsB[1])});
    EXPECT_EQ(tl.currentSelectionTarget(), f.itemsB[1]);

    // Released elsewhere: no target.
    click(clicks, idx(f.itemsA[3]));
    clicks.press({.index = idx(f.itemsB[1])});
    clicks.release({.index = idx(f.itemsB[2])});
    EXPECT_EQ(tl.currentSelectionTarget(), nullptr);

    // The list changed between press and release: another item now stands at the index, and it is no target.
    clicks.press({.index = idx(f.itemsB[1])});
    std::vector<MySinglePic*> shorter = tl.source_filtered();
    shorter.erase(shorter.begin());
    tl.setSource_filtered(shorter);
    clicks.release({.index = 11});
    EXPECT_EQ(tl.currentSelectionTarget(), nullptr);
    f.rebuild();

    // With Command the selection stays and, as there is a main item, no target comes.
    click(clicks, idx(f.itemsA[3]));
    click(clicks, idx(f.itemsB[1]), kCommand);
    EXPECT_EQ(tl.picSelection(), f.itemsA[3]);
    EXPECT_EQ(tl.currentSelectionTarget(), nullptr);
}

TEST(StripClicks, DoubleActionsAndTheWindowActivatingPress) {
    TimelinesFixture f;
    MyTimeline& tl = f.main();
    StripClicks clicks(tl);
    const int64_t a2 = idx(f.itemsA[2]);
    const int64_t b1 = idx(f.itemsB[1]);
    struct Row {
        int64_t index;
        InputModifiers mods;
        int dateLabel;
        Action action;
    };
    const Row rows[] = {
        {a2, kNone, 0, Action::ChangeDates},
        {b1, kNone, 0, Action::SelectFolderAndItem},
        {b1, kCommand, 0, Action::AddFolderToFolderSelection},
        {-1, kNone, 1, Action::ScrollLabelItemToFront},
        {-1, kNone, 2, Action::ChapterPrevious},
        {-1, kOption, 2, Action::ChapterNext},
        {-1, kShift, 2, Action::None},
    };
    for (const Row& row : rows) {
        click(clicks, a2);
        clicks.press({.index = row.index, .modifiers = row.mods, .clickCount = 1, .dateLabel = row.dateLabel});
        clicks.release({.index = row.index, .modifiers = row.mods, .clickCount = 1, .dateLabel = row.dateLabel});
        clicks.press({.index = row.index, .modifiers = row.mods, .clickCount = 2, .dateLabel = row.dateLabel});
        const StripClicks::ReleaseResult r =
            clicks.release({.index = row.index, .modifiers = row.mods, .clickCount = 2, .dateLabel = row.dateLabel});
        EXPECT_EQ(r.action, row.action) << "row at index " << row.index << " label " << row.dateLabel;
    }

    // The press that brings the window forward needs a third click.
    click(clicks, a2);
    clicks.setPressFromOutside();
    click(clicks, a2, kNone, 1);
    EXPECT_EQ(clicks.clicksForDoubleAction(), 3);
    clicks.press({.index = a2, .clickCount = 2});
    EXPECT_EQ(clicks.release({.index = a2, .clickCount = 2}).action, Action::None);
    clicks.press({.index = a2, .clickCount = 3});
    EXPECT_EQ(clicks.release({.index = a2, .clickCount = 3}).action, Action::ChangeDates);
}

TEST(StripClicks, ADateLabelClickDeselectsLaterAndABlockedAppChangesNothing) {
    TimelinesFixture f;
    MyTimeline& tl = f.main();
    StripClicks clicks(tl);
    click(clicks, idx(f.itemsA[2]));

    const StripClicks::PressResult single = clicks.press({.index = -1, .dateLabel = 1});
    EXPECT_TRUE(single.armDeselectTimer);
    EXPECT_EQ(tl.picSelection(), f.itemsA[2]) << "the press itself keeps the selection";
    const StripClicks::PressResult second = clicks.press({.index = -1, .clickCount = 2, .dateLabel = 1});
    EXPECT_TRUE(second.cancelDeselectTimer);
    EXPECT_FALSE(second.armDeselectTimer);
    EXPECT_EQ(tl.picSelection(), f.itemsA[2]);
    clicks.press({.index = -1, .dateLabel = 1});
    clicks.deselectTimerFired();
    EXPECT_EQ(tl.picSelection(), nullptr);

    f.hub.blocked = true;
    const StripClicks::PressResult blocked = clicks.press({.index = idx(f.itemsA[4])});
    EXPECT_FALSE(blocked.canBeginDrag);
    EXPECT_EQ(tl.picSelection(), nullptr);
    EXPECT_EQ(clicks.release({.index = idx(f.itemsA[4]), .clickCount = 2}).action, Action::None);
}

TEST(StripKeyNavigation, ArrowsStepSelectAndReachTheEnds) {
    TimelinesFixture f;
    MyTimeline& tl = f.main();
    StripKeyNavigation keys(tl);

    // Nothing focused: Right takes the selected folder's first item, Left its last.
    keys.keyDown(Key::Right, kNone, false);
    EXPECT_EQ(tl.picSelection(), f.itemsA[0]);
    tl.selectThumb(nullptr);
    keys.keyDown(Key::Left, kNone, false);
    EXPECT_EQ(tl.picSelection(), f.itemsA[9]);

    // A step onto another folder's item empties the multi-selection and makes the item the target.
    tl.selectThumb(f.itemsA[8]);
    tl.selectThumbWithAddingToMultiSelection(f.itemsA[9], false);
    const StripKeyNavigation::Result repeat = keys.keyDown(Key::Right, kNone, true);
    EXPECT_EQ(repeat.fastRedraw, 1);
    EXPECT_EQ(tl.picSelection(), nullptr);
    EXPECT_EQ(tl.currentSelectionTarget(), f.itemsB[0]);
    EXPECT_TRUE(tl.multiSelectionNEW().empty());
    EXPECT_EQ(keys.keyDown(Key::Return, kNone, false).request, StripKeyNavigation::Request::SelectFolderOfItem);
    EXPECT_EQ(keys.keyDown(Key::Return, kCommand, false).request,
              StripKeyNavigation::Request::AddFolderToFolderSelection);
    EXPECT_EQ(keys.keyDown(Key::Return, kShift, false).request, StripKeyNavigation::Request::None);

    // The last item: the strip scrolls to its very end instead.
    tl.changeSelectionToJustTarget_redrawing(f.itemsB[3]);
    const StripKeyNavigation::Result end = keys.keyDown(Key::Right, kNone, false);
    EXPECT_EQ(end.animatedScroll, 2);
    EXPECT_TRUE(end.ignoringExtraScrollArea);
    EXPECT_EQ(end.fastRedraw, 0);
    EXPECT_EQ(tl.currentSelectionTarget(), f.itemsB[3]);

    keys.keyDown(Key::Left, kNone, false);
    EXPECT_EQ(tl.currentSelectionTarget(), f.itemsB[2]);
    tl.selectThumb(f.itemsA[0]);
    EXPECT_EQ(keys.keyDown(Key::Left, kNone, false).animatedScroll, 1);
    EXPECT_EQ(keys.keyDown(Key::Return, kNone, false).request, StripKeyNavigation::Request::ChangeDates);
    // Control with Option never navigates.
    keys.keyDown(Key::Right, InputModifiers{.control = true, .option = true}, false);
    EXPECT_EQ(tl.picSelection(), f.itemsA[0]);
}

TEST(StripKeyNavigation, ShiftGrowsAndShrinksOptionJumpsToRunEnds) {
    TimelinesFixture f;
    f.hub.folderMode = EditMode::SingleItem;
    MyTimeline& tl = f.main();
    StripKeyNavigation keys(tl);

    tl.selectThumb(f.itemsA[5]);
    keys.keyDown(Key::Left, kShift, false);
    keys.keyDown(Key::Left, kShift, false);
    EXPECT_EQ(tl.picSelection(), f.itemsA[3]);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[3], f.itemsA[4], f.itemsA[5]}));
    // The main item is the leftmost of the run: Shift+Right shrinks it.
    keys.keyDown(Key::Right, kShift, false);
    EXPECT_EQ(tl.picSelection(), f.itemsA[4]);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[4], f.itemsA[5]}));
    // Command grows too; Control+Command moves the main item, the old one leaving the selection.
    keys.keyDown(Key::Left, kCommand, false);
    keys.keyDown(Key::Left, kCommand, false);
    EXPECT_EQ(tl.picSelection(), f.itemsA[2]);
    EXPECT_EQ(tl.multiSelectionNEW(), setOf({f.itemsA[2], f.itemsA[3], f.itemsA[4], f.itemsA[5]}));
    keys.keyDown(Key::Right, InputModifiers{.control = true, .command = true}, false);
    EXPECT_EQ(tl.picSelection(), f.itemsA[3]);
    EXPECT_TRUE(tl.isMultiSelectionConsistent());

    // Option: with a multi-selection the jumps walk its runs; without one, the runs of the selected folder.
    tl.selectThumbWithAddingToMultiSelection(f.itemsA[8], false);
    tl.selectThumb(f.itemsA[3]);
    tl.multiSelectionReplaceAll(setOf({f.itemsA[3], f.itemsA[4], f.itemsA[5], f.itemsA[8], f.itemsA[9]}));
    keys.keyDown(Key::Right, kOption, false);
    EXPECT_EQ(tl.picSelection(), f.itemsA[5]);
    keys.keyDown(Key::Right, kOption, false);
    EXPECT_EQ(tl.picSelection(), f.itemsA[8]);
    EXPECT_EQ(tl.multiSelectionNEW().size(), 5u);
    tl.selectThumb(f.itemsA[2]);
    keys.keyDown(Key::Right, kOption, false);
    EXPECT_EQ(tl.picSelection(), f.itemsA[9]);
    const StripKeyNavigation::Result none = keys.keyDown(Key::Right, kOption, false);
    EXPECT_EQ(none.fastRedraw, 0);
    EXPECT_EQ(tl.picSelection(), f.itemsA[9]);
    keys.keyDown(Key::Left, kOption, false);
    EXPECT_EQ(tl.picSelection(), f.itemsA[0]);
}

TEST(StripKeyNavigation, ScrollKeysAndAnEmptyStrip) {
    TimelinesFixture f;
    StripKeyNavigation keys(f.main());
    struct Row {
        Key key;
        InputModifiers mods;
        int scroll;
        int chapter;
    };
    const Row rows[] = {{Key::Home, kNone, 1, 0},       {Key::End, kShift, 2, 0},     {Key::PageUp, kNone, 3, 0},
                        {Key::PageUp, kCommand, 0, -1}, {Key::PageDown, kNone, 4, 0}, {Key::PageDown, kCommand, 0, 1}};
    for (const Row& row : rows) {
        const StripKeyNavigation::Result r = keys.keyDown(row.key, row.mods, false);
        EXPECT_EQ(r.animatedScroll, row.scroll);
        EXPECT_EQ(r.chapter, row.chapter);
    }
    EXPECT_TRUE(keys.keyDown(Key::Other, kNone, false).passOn);

    TimelinesFixture empty(0, 0);
    StripKeyNavigation none(empty.main());
    EXPECT_FALSE(none.keyDown(Key::Right, kNone, false).passOn);
    EXPECT_EQ(none.keyDown(Key::Home, kNone, false).animatedScroll, 0);
    EXPECT_TRUE(none.keyDown(Key::Home, kNone, false).passOn);
}

TEST(StripScrolling, WheelStepsSideways) {
    using strip_scrolling::WheelInput;
    struct Row {
        WheelInput in;
        std::optional<double> x;
        bool primes;
    };
    const auto at = [](double dx, double dy, bool precise, bool option, double x0 = 500.0) {
        return WheelInput{.deltaX = dx,
                          .deltaY = dy,
                          .precise = precise,
                          .option = option,
                          .stripWidth = 3000.0,
                          .visibleX = x0,
                          .visibleWidth = 800.0};
    };
    const Row rows[] = {
        {at(0, 1, false, false), 460.0, false},   // one line: 4 x 10 points
        {at(0, -3, false, false), 620.0, true},   // 30 points of magnitude prime quick scrolling
        {at(0, 1, false, true), 400.0, false},   // Option: 10 x the page unit
        {at(0, 15, true, false), 485.0, false},   // precise deltas as they are
        {at(0, 25, true, false), 475.0, true},
        {at(-30, 5, true, false), 530.0, true},   // the larger delta wins
        {at(5, -5, true, false), 505.0, false},   // a tie takes the vertical one
        {at(0, 0.5, true, false, 100.7), 100.0, false},   // whole points
        {at(0, 9, false, false), 140.0, true},
        {at(0, 5, false, false, 100.0), 0.0, true},   // never below 0 ...
        {at(0, -100, false, false), 2200.0, true},   // ... nor beyond W - w
    };
    for (const Row& row : rows) {
        const auto step = strip_scrolling::wheelStep(row.in);
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(step->x, *row.x) << row.in.deltaX << "/" << row.in.deltaY;
        EXPECT_EQ(step->primesQuickScroll, row.primes) << row.in.deltaX << "/" << row.in.deltaY;
    }
    WheelInput fits = at(0, 1, false, false, 0.0);
    fits.stripWidth = 800.0;
    EXPECT_FALSE(strip_scrolling::wheelStep(fits).has_value());
}

TEST(StripScrolling, FollowingASelectionStep) {
    using strip_scrolling::FollowInput;
    using Kind = strip_scrolling::FollowPlan::Kind;
    // T 100, S 24, B 40: slot x of i is 124 i + 40; h = 62.
    const auto in = [](int64_t index, int64_t old, double vx, bool alt = false) {
        return FollowInput{.index = index,
                           .oldIndex = old,
                           .thumbSize = 100.0f,
                           .spacing = 24.0f,
                           .border = 40.0f,
                           .visibleX = vx,
                           .visibleWidth = 500.0,
                           .stripWidth = 5000.0,
                           .altKeyNavigation = alt};
    };
    struct Row {
        FollowInput in;
        Kind kind;
        double x;
    };
    const Row rows[] = {
        {in(2, 1, 0.0), Kind::None, 0.0},   // fully visible
        {in(3, 2, 0.0), Kind::Edge, 327.0},   // cut at the right: xi - S + 1 - h (page turn)
        {in(3, 2, 0.0, true), Kind::Edge, 35.0},   // reveal: xi + S + T - vw - 1
        {in(4, 5, 600.0), Kind::Edge, 221.0},   // cut at the left: xi + S + T + h - vw - 1
        {in(4, 5, 600.0, true), Kind::Edge, 513.0},   // reveal: xi - S + 1
        {in(5, 3, 0.0), Kind::Centre, 460.0},   // a jump of two: centred
        {in(3, -1, 0.0), Kind::Centre, 212.0},   // no old position: centred
        {in(0, 8, 900.0), Kind::Centre, 0.0},   // never below 0
        {in(39, 37, 0.0), Kind::Centre, 4500.0},   // never beyond W - vw
    };
    for (const Row& row : rows) {
        const strip_scrolling::FollowPlan plan = strip_scrolling::followSelection(row.in);
        EXPECT_EQ(plan.kind, row.kind) << row.in.index << " from " << row.in.oldIndex;
        EXPECT_EQ(plan.x, row.x) << row.in.index << " from " << row.in.oldIndex;
    }
}

// Focusing the selection without a step (T 100, S 24, B 40, a stretch of 500): an item any of whose slot shows stays
// where it is; one out of view is centred, within the strip's ends.
TEST(StripScrolling, FocusingTheSelection) {
    struct Row {
        int64_t index;
        double vx;
        std::optional<double> x;
    };
    const Row rows[] = {
        {3, 0.0, std::nullopt},   // xi 412, within the stretch
        {2, 350.0, std::nullopt},   // xi 288: its slot's right end (372) still shows
        {4, 0.0, 336.0},   // xi 536, right of the stretch: 536 + 50 - 250
        {2, 400.0, 88.0},   // left of the stretch: 288 + 50 - 250
        {0, 900.0, 0.0},   // never below 0
        {-1, 0.0, std::nullopt},   // no item
    };
    for (const Row& row : rows) {
        const strip_scrolling::FollowInput in{.index = row.index,
                                              .thumbSize = 100.0f,
                                              .spacing = 24.0f,
                                              .border = 40.0f,
                                              .visibleX = row.vx,
                                              .visibleWidth = 500.0,
                                              .stripWidth = 5000.0};
        EXPECT_EQ(strip_scrolling::focusSelectionX(in), row.x) << row.index << " at " << row.vx;
    }
}

}   // namespace

// Centring on an item (T 100, S 24, B 40: item 10's middle at 1330): in the middle of an 800-point stretch, or under
// a drag's pointer kept 62 points inside the stretch; never before the start or past the end.
TEST(StripScrolling, CentringOnAnItem) {
    struct Row {
        int64_t index;
        std::optional<double> pointer;
        double x;
    };
    const Row rows[] = {
        {10, std::nullopt, 930.0},   // 1330 - 400
        {10, 300.0, 1030.0},   // under the pointer
        {10, 10.0, 1268.0},   // the pointer held 62 points in from the left ...
        {10, 790.0, 592.0},   // ... and from the right
        {0, std::nullopt, 0.0},   // never before the start
        {39, std::nullopt, 4200.0},   // nor past W - w
    };
    for (const Row& row : rows) {
        EXPECT_EQ(strip_scrolling::centreOnItemX(row.index, 100.0f, 24.0f, 40.0f, 800.0, 5000.0, row.pointer), row.x)
            << row.index << " " << row.pointer.value_or(-1);
    }
}
