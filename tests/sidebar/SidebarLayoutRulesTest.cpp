#include "sidebar/SidebarLayoutRules.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SidebarLayoutRules, FolderListHeightMarginsAndDaysField) {
    struct Case {
        const char* name;
        double window;
        double rows;
        bool search;
        double expected;
    };
    const Case cases[] = {
        {"CappedAtHalfTheWindowLess70", 801.0, 500.0, false, 331.0},
        {"TheSearchBarTakes71More", 801.0, 500.0, true, 260.0},
        {"FewRowsTheirExtentPlus4", 801.0, 100.0, false, 104.0},
        {"NoRows", 801.0, 0.0, false, 4.0},
        {"TinyWindowNeverNegative", 100.0, 300.0, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sidebar::folderListHeight(c.window, c.rows, c.search), c.expected);
    }
    EXPECT_EQ(sidebar::marginTypeForWidth(350.0), 1);
    EXPECT_EQ(sidebar::marginTypeForWidth(351.0), 0);
    EXPECT_EQ(sidebar::daysFieldSample(QStringLiteral("1234567"), {}), QStringLiteral("999999"));
    EXPECT_EQ(sidebar::daysFieldSample({}, QStringLiteral("0")), QStringLiteral("9"));
    EXPECT_EQ(sidebar::daysFieldSample(QStringLiteral("-42"), {}), QStringLiteral("99"));
    EXPECT_EQ(sidebar::daysFieldWidth(5.0), 20.0);
    EXPECT_EQ(sidebar::daysFieldWidth(30.0), 38.0);
}

TEST(SidebarLayoutRules, ScrollEdgeLinesFollowWhatIsOutOfView) {
    struct Case {
        const char* name;
        double scrolled;
        double content;
        int rows;
        bool ignoreTop;
        bool ignoreBottom;
        sidebar::ScrollEdgeLines expected;
    };
    // A view 100 high.
    const Case cases[] = {
        {"AtTheTopMoreBelow", 0.0, 300.0, 8, false, false, {false, true}},
        {"OnePointDown", 1.0, 300.0, 8, false, false, {true, true}},
        {"AtTheBottom", 200.0, 300.0, 8, false, false, {true, false}},
        {"EverythingFits", 0.0, 100.0, 2, false, false, {false, false}},
        {"EmptyListWhateverItsScroll", 40.0, 300.0, 0, false, false, {false, false}},
        {"BottomIgnored", 1.0, 300.0, 8, false, true, {true, false}},
        {"TopIgnored", 1.0, 300.0, 8, true, false, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sidebar::scrollEdgeLines(c.scrolled, c.content, 100.0, c.rows, c.ignoreTop, c.ignoreBottom),
                  c.expected);
    }
}

TEST(SidebarLayoutRules, TheStatusAndImportBarsShareThePlace) {
    sidebar::SidebarBars bars;
    bars.setFoldersStatusBarUIType(2, true);
    EXPECT_FALSE(bars.isFoldersStatusBarOpen());   // hidden by the user
    bars.setFoldersStatusBarUIType(1, false);
    EXPECT_TRUE(bars.isFoldersStatusBarOpen());
    bars.openImportProgress();
    EXPECT_FALSE(bars.isFoldersStatusBarOpen());
    bars.openFoldersStatusBar(false);
    EXPECT_FALSE(bars.isFoldersStatusBarOpen());   // not while importing
    bars.closeImportProgress();
    bars.setFoldersStatusBarUIType(2, false);
    EXPECT_TRUE(bars.isFoldersStatusBarOpen());
    bars.setFoldersStatusBarUIType(100, false);
    EXPECT_FALSE(bars.isFoldersStatusBarOpen());
}

TEST(SidebarTabs, FirstSwitchGpxSegmentAndWrapping) {
    using sidebar::SidebarTabs;
    SidebarTabs tabs;
    EXPECT_EQ(tabs.switchCurrentTab(), SidebarTabs::kQuickSelections);   // tab bar closed: quick selections
    EXPECT_EQ(tabs.selectedIndex(), 1);   // ... but the map tab waits, once
    tabs.select(0);
    tabs.setTabBarOpen(true);
    EXPECT_EQ(tabs.switchCurrentTab(), SidebarTabs::kQuickSelections);   // visited: the user's choice stays

    SidebarTabs withTracks;
    withTracks.setTabBarOpen(true);
    withTracks.setGpxVisible(true, true, false);
    EXPECT_EQ(withTracks.switchCurrentTab(), SidebarTabs::kGpxTracks);
    EXPECT_EQ(withTracks.nextTab(), SidebarTabs::kQuickSelections);   // wraps
    EXPECT_EQ(withTracks.nextTab(), SidebarTabs::kMapFilters);

    // Hiding the tracks list while its tab is shown: the map tab when the map shows, else quick selections; during a
    // state change the GPX tab comes back with the list.
    withTracks.select(2);
    withTracks.setGpxVisible(false, false, true);
    EXPECT_EQ(withTracks.tags().size(), 2U);
    EXPECT_EQ(withTracks.selectedIndex(), 0);
    withTracks.setGpxVisible(true, true, false);
    EXPECT_EQ(withTracks.selectedIndex(), 2);
    withTracks.setGpxVisible(false, true, false);
    EXPECT_EQ(withTracks.selectedIndex(), 1);

    EXPECT_EQ(sidebar::mapFilterMainTitleKey(2, true, 3), QStringLiteral("sidebar_mapFilter_1_all"));
    EXPECT_EQ(sidebar::mapFilterMainTitleKey(1, true, 3), QStringLiteral("sidebar_mapFilter_1_folders"));
    EXPECT_EQ(sidebar::mapFilterMainTitleKey(1, false, 2), QStringLiteral("sidebar_mapFilter_1_folderWithPrev"));
    EXPECT_EQ(sidebar::mapFilterMainTitleKey(0, false, 2), QStringLiteral("sidebar_mapFilter_1_folder"));
    EXPECT_EQ(sidebar::mapFilterMainTitleKey(1, false, 1), QStringLiteral("sidebar_mapFilter_1_all"));
}

// The sidebar's fit width: the widest text's end by level (the folder outline's 10 points shorter, a warning row of
// the quick selections one indentation further in, a second text measured plainly), with the scroller when it takes
// room and the last column; the tracks list with 15 points after each text.
TEST(SidebarFitWidth, OutlinesMeasureTheirWidestText) {
    using namespace sidebar::fit_width;
    struct Case {
        const char* name;
        std::vector<OutlineRow> rows;
        OutlineKind kind;
        double scroller;
        double last;
        double width;
    };
    const OutlineRow top{.textX = 20, .textWidth = 100, .level = 0};
    const OutlineRow child{.textX = 20, .textWidth = 90, .level = 1};
    const OutlineRow alert{.textX = 20, .textWidth = 90, .level = 1, .alertChild = true};
    const OutlineRow second{.textX = 20, .textWidth = 50, .level = 2, .subTextX = 80, .subTextWidth = 70};
    const Case cases[] = {
        {"a child counts its indentation", {top, child}, OutlineKind::Other, 0, 0, 126},
        {"a child reaches further", {top, {.textX = 20, .textWidth = 110, .level = 1}}, OutlineKind::Other, 0, 0, 146},
        {"folder texts end 10 earlier", {top}, OutlineKind::Folders, 0, 0, 110},
        {"a warning row one indentation further", {alert}, OutlineKind::QuickSelections, 0, 0, 142},
        {"a plain child of the quick selections", {child}, OutlineKind::QuickSelections, 0, 0, 126},
        {"the second text counts without adjustment", {second}, OutlineKind::Folders, 0, 0, 182},
        {"scroller and count column", {top}, OutlineKind::QuickSelections, 15, 40, 175},
        {"no rows: the columns alone", {}, OutlineKind::Other, 0, 40, 40},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(minOutlineWidth(c.rows, 16.0, c.kind, c.scroller, c.last), c.width) << c.name;
    }
    EXPECT_DOUBLE_EQ(minTracksTableWidth({{.textX = 4, .textWidth = 80}, {.textX = 4, .textWidth = 120}}, 0, 60), 199);
}

// A double click on the sidebar's edge fits it (content + 40, at least the minimum) and the next one at that width
// goes back to the width before.
TEST(SidebarFitWidth, DoubleClicksToggleBetweenTheFitAndTheWidthBefore) {
    using sidebar::fit_width::dividerDoubleClick;
    struct Case {
        const char* name;
        double content;
        double current;
        double old;
        double target;
        double oldAfter;
    };
    const Case cases[] = {
        {"fits a wider content", 300.4, 260, 0, 340, 260},
        {"rounds half away from zero", 300.5, 260, 0, 341, 260},
        {"never under the minimum", 150, 300, 0, 250, 300},
        {"never over the maximum", 900, 300, 0, 500, 300},
        {"at the fit: back to before", 300, 340, 260, 260, 340},
        {"at the fit with nothing before: stays", 300, 340, 0, 340, 0},
    };
    for (const Case& c : cases) {
        const auto click = dividerDoubleClick(c.content, 250, 500, c.current, c.old);
        EXPECT_DOUBLE_EQ(click.target, c.target) << c.name;
        EXPECT_DOUBLE_EQ(click.oldWidthBeforeDoubleClick, c.oldAfter) << c.name;
    }
}
