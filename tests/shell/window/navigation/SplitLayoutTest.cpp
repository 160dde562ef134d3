#include "shell/window/navigation/MySplitViewAnimation.h"
#include "shell/window/navigation/SplitLayout.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <gtest/gtest.h>

using namespace SplitLayout;

TEST(SplitLayout, CustomAnimationOnlyWhenTheMainContentKeepsItsMinimum) {
    ToggleWidths widths;
    widths.windowWidth = 1200.7;
    widths.previewsCollapsed = false;
    widths.previewsWidth = 300;
    widths.rememberedSidebarWidth = 300;
    EXPECT_TRUE(canUseCustomAnimation(1, widths));   // 1200 - 300 - 300 = 600
    widths.rememberedSidebarWidth = 520;
    EXPECT_FALSE(canUseCustomAnimation(1, widths));   // 380 < 390
    EXPECT_EQ(animKindForToggle(1, true, false), AnimKind::None);
    EXPECT_EQ(animKindForToggle(1, true, true), AnimKind::SidebarExpands);
    // Collapsing always animates.
    EXPECT_EQ(animKindForToggle(2, false, false), AnimKind::PreviewsCollapse);
    // The side previews bar is measured against the sidebar now and the previews' remembered width.
    widths = {};
    widths.windowWidth = 1000;
    widths.sidebarWidth = 300;
    widths.rememberedPreviewsWidth = 300;
    EXPECT_TRUE(canUseCustomAnimation(2, widths));
    widths.rememberedPreviewsWidth = 311;
    EXPECT_FALSE(canUseCustomAnimation(2, widths));
}

TEST(SplitLayout, TimelineAreaWithOneAndTwoTimelines) {
    // H = pane height - 25 - inset.
    const TimelineArea odd = timelineArea(326, 0, true);   // H = 301
    EXPECT_EQ(odd.mainTimelineHeight, 150);
    EXPECT_EQ(odd.secondTimelineHeight, 150);
    EXPECT_TRUE(odd.pixelPeeperException);
    EXPECT_EQ(odd.statusBarY, 301);
    EXPECT_EQ(odd.mainTimelineY, 151);
    EXPECT_EQ(*odd.dividerLineY, 150);
    EXPECT_FALSE(timelineArea(325, 0, true).pixelPeeperException);   // H = 300
    const TimelineArea one = timelineArea(500, 40, false);
    EXPECT_EQ(one.mainTimelineHeight, 435);
    EXPECT_EQ(one.mainTimelineY, 40);
    EXPECT_FALSE(one.secondTimelineY);
    EXPECT_FALSE(one.dividerLineY);
    EXPECT_EQ(keptSafeAreaInsetTop(40, 28), 40);
    EXPECT_EQ(keptSafeAreaInsetTop(40, 52), 52);
}

TEST(SplitLayout, DividerPositionAndDoubleClickWidths) {
    // A distance from the bottom of 0 falls back to the older position from the top.
    EXPECT_EQ(timelineDividerPosition(900, 0, 400), 400);
    EXPECT_EQ(timelineDividerPosition(900, 286, 400), 614);
    // Content 200 wide: the fitting width is 240; the first double click goes there, the second back.
    DoubleClickResult first = sidebarDoubleClick(330, 199.6, 0);
    EXPECT_EQ(first.targetWidth, 250);   // 240 is below the minimum
    first = sidebarDoubleClick(330, 230, 0);
    EXPECT_EQ(first.targetWidth, 270);
    EXPECT_EQ(first.oldWidthBeforeDoubleClick, 330);
    const DoubleClickResult second = sidebarDoubleClick(270, 230, first.oldWidthBeforeDoubleClick);
    EXPECT_EQ(second.targetWidth, 330);
    EXPECT_EQ(second.oldWidthBeforeDoubleClick, 270);
    // Already at the fitting width with no earlier double click: the same width again.
    EXPECT_EQ(sidebarDoubleClick(270, 230, 0).targetWidth, 270);
}

// The completion runs exactly once however the animation ends: at its end, when stopped early, or when its
// last frame falls just short of 1.
TEST(MySplitViewAnimation, CompletionRunsOnceWhenStoppedOrEndingShort) {
    std::vector<int> sizes;
    int completions = 0;
    {
        MySplitViewAnimation animation(
            100, 300, [&sizes](int v) { sizes.push_back(v); }, [&completions] { ++completions; });
        animation.setCurrentProgress(0.5);
        animation.setCurrentProgress(0.99999);
        EXPECT_EQ(completions, 0);
        animation.stop();
        EXPECT_EQ(completions, 1);
        animation.setCurrentProgress(1.0);
        animation.stop();
        EXPECT_EQ(completions, 1);
    }
    EXPECT_EQ(sizes, (std::vector<int>{200, 300}));

    completions = 0;
    MySplitViewAnimation exact(0, 10, {}, [&completions] { ++completions; });
    exact.setCurrentProgress(1.0);
    EXPECT_EQ(completions, 1);

    // A real run ends with its completion, once.
    completions = 0;
    int last = -1;
    MySplitViewAnimation run(
        0, 50, [&last](int v) { last = v; }, [&completions] { ++completions; });
    run.start();
    QElapsedTimer timer;
    timer.start();
    while (completions == 0 && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(last, 50);
    EXPECT_FALSE(run.isRunning());
}
