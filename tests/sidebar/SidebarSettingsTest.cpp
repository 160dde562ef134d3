#include "sidebar/SidebarLayoutRules.h"
#include "sidebar/FolderSelectionTitles.h"
#include "sidebar/SidebarSettings.h"

#include <gtest/gtest.h>

using namespace sidebar;

TEST(SidebarSettings, DisplayTypeChangesReloadOrRebuildTheRows) {
    struct Case {
        int64_t stored, chosen;
        OutlineRefresh refresh;
    };
    for (const Case& c :
         {Case{3, 5, OutlineRefresh::Reload}, Case{5, 3, OutlineRefresh::Reload}, Case{0, 3, OutlineRefresh::Rebuild},
          Case{3, 0, OutlineRefresh::Rebuild}, Case{5, 5, OutlineRefresh::None}, Case{0, 0, OutlineRefresh::None}}) {
        EXPECT_EQ(folderDisplayTypeChange(c.stored, c.chosen), c.refresh) << c.stored << " -> " << c.chosen;
    }
}

TEST(SidebarSettings, ScrollPositionsRestoreOnlyWhatWasKept) {
    SidebarScrollPositions positions;
    EXPECT_FALSE(positions.toRestore(SidebarScrollPositions::Folders));
    positions.save(SidebarScrollPositions::Folders, 120.0);
    positions.save(SidebarScrollPositions::Tracks, 0.0);
    EXPECT_EQ(positions.toRestore(SidebarScrollPositions::Folders), 120.0);
    EXPECT_EQ(positions.toRestore(SidebarScrollPositions::Tracks), 0.0);
    EXPECT_FALSE(positions.toRestore(SidebarScrollPositions::QuickSelections));
    positions.clear();
    for (auto list :
         {SidebarScrollPositions::Folders, SidebarScrollPositions::QuickSelections, SidebarScrollPositions::Tracks}) {
        EXPECT_FALSE(positions.toRestore(list));
    }
}

TEST(SidebarSettings, SettingsMenuShowsTheActiveTabsItems) {
    constexpr int gpx = SidebarTabs::kGpxTracks, map = SidebarTabs::kMapFilters, quick = SidebarTabs::kQuickSelections;
    struct Case {
        const char* identifier;
        bool tabBarOpen;
        int tag;
        bool hidden;
    };
    for (const Case& c :
         {Case{"gpx3", true, gpx, false}, Case{"gpx3", true, map, true}, Case{"gpx3", false, gpx, true},
          Case{"gpx1", true, gpx, true}, Case{"meta1", false, gpx, false}, Case{"meta1", true, quick, false},
          Case{"meta2", true, map, true}, Case{"folders1", true, map, false}}) {
        EXPECT_EQ(isSettingsItemHidden(QLatin1String(c.identifier), c.tabBarOpen, c.tag), c.hidden)
            << c.identifier << ' ' << c.tabBarOpen << ' ' << c.tag;
    }
    for (const SettingsMenuItem& item : settingsMenuItems()) {
        EXPECT_TRUE(validateSidebarItem(item.command, item.tag, {})) << item.identifier.toStdString();
    }
}

TEST(SidebarSettings, ValidationOfChecksTitlesAndEnabling) {
    SidebarMenuFacts facts;
    facts.folderDisplayType = 5;
    EXPECT_EQ(validateSidebarItem(CommandId::ChangeFolderDisplayType, 5, facts)->state, 1);
    EXPECT_EQ(validateSidebarItem(CommandId::ChangeFolderDisplayType, 3, facts)->state, 0);
    EXPECT_EQ(validateSidebarItem(CommandId::ChangeCamLensDisplayType, 1, facts)->state, 1);
    EXPECT_FALSE(validateSidebarItem(CommandId::ToggleRatingFilter, 0, facts));

    // The folders status bar: a selected folder with metadata, no import bar, nothing blocking.
    const auto toggle = [&facts] { return *validateSidebarItem(CommandId::ToggleFoldersStatusBar, 0, facts); };
    EXPECT_FALSE(toggle().enabled);
    facts.folderSelected = true;
    EXPECT_TRUE(toggle().enabled);
    EXPECT_EQ(toggle().titleKey, "sidebar_changesStatusHide");
    facts.importProgressOpen = true;
    EXPECT_FALSE(toggle().enabled);
    facts.importProgressOpen = false;
    facts.folderIgnoresMetadata = true;
    EXPECT_FALSE(toggle().enabled);
    facts.hideFoldersStatusBar = true;
    facts.gpxTabSelected = true;
    EXPECT_EQ(toggle().titleKey, "sidebar_changesStatusShow_folders");
    facts.hideTracksStatusBar = true;
    EXPECT_EQ(validateSidebarItem(CommandId::ToggleTracksStatusBar, 0, facts)->titleKey,
              "sidebar_changesStatusShow_tracks");

    const auto next = [&facts] { return validateSidebarItem(CommandId::NextSidebarTab, 0, facts)->enabled; };
    EXPECT_FALSE(next());
    facts.tabBarOpen = true;
    EXPECT_TRUE(next());
    facts.sidebarCollapsed = true;
    EXPECT_FALSE(next());
}

TEST(FolderSelectionTitles, SearchMarkAndShiftPopUps) {
    EXPECT_EQ(searchMarkRange(QStringLiteral("Holiday 2024"), QStringLiteral("DAY")),
              std::make_pair(qsizetype(4), qsizetype(3)));
    EXPECT_FALSE(searchMarkRange(QStringLiteral("Holiday"), QString()));
    EXPECT_FALSE(searchMarkRange(QStringLiteral("Holiday"), QStringLiteral("x")));

    const auto hours = shiftPopUpItems(ShiftUnit::Hours);
    ASSERT_EQ(hours.size(), 25u);
    EXPECT_EQ(hours.front().tag, -1);
    EXPECT_FALSE(hours.front().enabled);
    EXPECT_EQ(hours.front().title, QStringLiteral("hours"));
    EXPECT_EQ(hours[1].title, QStringLiteral("0"));
    EXPECT_EQ(hours.back().title, QStringLiteral("23"));
    EXPECT_EQ(hours.back().tag, 23);
    const auto seconds = shiftPopUpItems(ShiftUnit::Seconds);
    ASSERT_EQ(seconds.size(), 61u);
    EXPECT_EQ(seconds.back().tag, 59);
}
