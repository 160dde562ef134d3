#include "sidebar/SidebarLayoutRules.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(tabs.selectedIndex(), 1);                                  // ... but the map tab waits, once
    tabs.select(0);
    tabs.setTabBarOpen(true);
    EXPECT_EQ(tabs.switchCurrentTab(), SidebarTabs::kQuickSelections);   // visited: the user's choice stays

    SidebarTabs withTracks;
    withTracks.setTabBarOpen(true);
    withTracks.setGpxVisible(true, true, false);
    EXPECT_EQ(withTracks.switchCurrentTab(), SidebarTabs::kGpxTracks);
    EXPECT_EQ(withTracks.nextTab(), SidebarTabs::kQuickSelections);      // wraps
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
