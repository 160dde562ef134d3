#include "shell/window/HubModeQueries.h"

#include <gtest/gtest.h>

#include <vector>

using namespace HubModeQueries;

TEST(HubModeQueries, PreviewModes) {
    PreviewState s;
    EXPECT_FALSE(isAnyPrevOpening(s));
    s.gridOpen = true;
    EXPECT_TRUE(isVqsSelectionModeFront(s));
    EXPECT_TRUE(isVqsSelectionModeVisibleNonSplit(s));
    // The list hosted beside the grid keeps the grid visible; list and map alone hide it.
    s.gridHostsGuestView = true;
    s.splitType = SplitType::GridAndList;
    EXPECT_TRUE(isVqsSelectionModeVisible(s));
    s.splitType = SplitType::ListAndMap;
    EXPECT_FALSE(isVqsSelectionModeVisible(s));
    s.splitType = SplitType::None;
    s.gridHostsGuestView = false;
    s.mapVisibleAndActive = true;
    EXPECT_FALSE(isVqsSelectionModeVisibleAndActive(s));
    // The grid inside the full-screen preview.
    s.gridType = 2;
    EXPECT_TRUE(isVqsFspModeFront(s));
    EXPECT_TRUE(isFspOrVqsFspInFront(s));
    EXPECT_FALSE(isVqsSelectionModeFront(s));
    s = {};
    s.fspOpen = true;
    EXPECT_TRUE(isFSPFront(s));
    s.gridOpen = true;
    EXPECT_FALSE(isFSPFront(s));
    s = {};
    s.fspKeepsAnyPrevOpeningAlive = true;
    EXPECT_TRUE(isAnyPrevOpening(s));
}

TEST(HubModeQueries, EscapeTakesOneStepPerPress) {
    EscapeState s{.locationSearchShowsResults = false,
                  .searchOpen = true,
                  .infoPopoverVisible = true,
                  .trayVisibleOverMainWindow = true,
                  .mainWindowFullScreen = true};
    EXPECT_EQ(cancelOperation(s), EscapeStep::CloseSearch);
    s.searchOpen = false;
    EXPECT_EQ(cancelOperation(s), EscapeStep::CloseInfoPopover);
    s.infoPopoverVisible = false;
    EXPECT_EQ(cancelOperation(s), EscapeStep::CancelTray);
    s.trayVisibleOverMainWindow = false;
    EXPECT_EQ(cancelOperation(s), EscapeStep::LeaveFullScreen);
    s.mainWindowFullScreen = false;
    EXPECT_EQ(cancelOperation(s), EscapeStep::None);
    s.locationSearchShowsResults = true;
    EXPECT_EQ(cancelOperation(s), EscapeStep::HideLocationSearchResults);
}

// With the map shown: a track time edit goes before everything, the map's selection mode right after the search.
TEST(HubModeQueries, EscapeOnTheMapEndsTheTimeEditFirstAndTheSelectionModeAfterTheSearch) {
    struct Case {
        const char* what;
        EscapeState state;
        EscapeStep step;
    };
    const Case cases[] = {
        {"time edit over everything",
         {.locationSearchShowsResults = true,
          .searchOpen = true,
          .infoPopoverVisible = true,
          .trackTimeEditing = true,
          .mapSelectionModeOn = true},
         EscapeStep::AbortTrackTimeEdit},
        {"search before the selection mode", {.searchOpen = true, .mapSelectionModeOn = true}, EscapeStep::CloseSearch},
        {"selection mode before the popover",
         {.infoPopoverVisible = true, .mapSelectionModeOn = true},
         EscapeStep::EndMapSelection},
        {"selection mode before full screen",
         {.mainWindowFullScreen = true, .mapSelectionModeOn = true},
         EscapeStep::EndMapSelection},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cancelOperation(c.state), c.step) << c.what;
    }
}

// An import brings the map up beside what shows: the list alone gets the list-and-map split, the full-screen preview
// without a grid the map by itself, anything else (the timelines, the grid, a split) the grid-and-map split.
TEST(HubModeQueries, TheMapOpensForAnImportBesideWhatShows) {
    struct Case {
        const char* what;
        PreviewState state;
        bool listVisible;
        OpenMapLayout layout;
    };
    const std::vector<Case> cases = {
        {"timelines only", {}, false, OpenMapLayout::SplitGridMap},
        {"grid", {.gridOpen = true}, false, OpenMapLayout::SplitGridMap},
        {"list alone in the grid area",
         {.gridOpen = true, .gridHostsGuestView = true},
         true,
         OpenMapLayout::SplitListMap},
        {"full-screen preview", {.fspOpen = true}, false, OpenMapLayout::MainNavigation},
        {"grid beside the list",
         {.gridOpen = true, .gridHostsGuestView = true, .splitType = SplitType::GridAndList},
         true,
         OpenMapLayout::SplitGridMap},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openMapLayout(c.state, c.listVisible), c.layout) << c.what;
    }
}
