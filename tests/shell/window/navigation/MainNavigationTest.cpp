#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigationViews.h"
#include "shell/window/navigation/MainNavigator.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

using namespace MainNavigation;

TEST(MainNavigation, SplitTagsAndSegments) {
    const auto gridList = splitForTag(5);
    ASSERT_TRUE(gridList);
    EXPECT_EQ(gridList->modeTag, 4);
    EXPECT_EQ(gridList->splitType, SplitType::GridAndList);
    EXPECT_EQ(splitForTag(6)->modeTag, 2);
    EXPECT_EQ(splitForTag(6)->splitType, SplitType::GridAndMap);
    EXPECT_EQ(splitForTag(7)->splitType, SplitType::ListAndMap);
    EXPECT_FALSE(splitForTag(3));
    EXPECT_EQ(segmentsForSplitType(SplitType::GridAndList), (std::vector<int>{1, 2}));
    EXPECT_EQ(segmentsForSplitType(SplitType::GridAndMap), (std::vector<int>{1, 3}));
    EXPECT_EQ(segmentsForSplitType(SplitType::ListAndMap), (std::vector<int>{2, 3}));
    EXPECT_TRUE(segmentsForSplitType(SplitType::None).empty());
    EXPECT_EQ(segmentForTag(kMap), 3);
    EXPECT_EQ(splitTagForSplitType(SplitType::GridAndMap), 6);
    EXPECT_EQ(splitTagForSplitType(SplitType::None), 0);
}

TEST(MainNavigation, OptionClickRules) {
    using Kind = NavigationCommand::Kind;
    struct Case {
        const char* name;
        int64_t clicked;
        OptionClickState state;
        NavigationCommand expected;
    };
    const Case cases[] = {
        {"MapWhileGridAndMapEndsSplit",
         kMap,
         {true, SplitType::GridAndMap, false, false},
         {Kind::ToggleMainNavi, kGrid, std::nullopt}},
        {"MapWhileListAndMapShowsList",
         kMap,
         {true, SplitType::ListAndMap, false, false},
         {Kind::ToggleMainNavi, kList, std::nullopt}},
        {"MapWithGridAlone",
         kMap,
         {true, SplitType::None, false, false},
         {Kind::ToggleWithoutEndingSplit, kMap, SplitType::GridAndMap}},
        {"GridWhileGridAndMap",
         kGrid,
         {true, SplitType::GridAndMap, false, false},
         {Kind::ToggleWithoutEndingSplit, kMap, SplitType::ListAndMap}},
        {"GridWhileGridAndList", kGrid, {true, SplitType::GridAndList, false, false}, {}},
        {"ListWhileGridAndList",
         kList,
         {true, SplitType::GridAndList, false, false},
         {Kind::ToggleMainNavi, kGrid, std::nullopt}},
        {"ListWhileListAndMap",
         kList,
         {true, SplitType::ListAndMap, false, false},
         {Kind::ToggleWithoutEndingSplit, kMap, SplitType::GridAndMap}},
        {"ListWithGridAlone",
         kList,
         {true, SplitType::None, false, false},
         {Kind::ToggleWithoutEndingSplit, kList, SplitType::GridAndList}},
        {"GridWithMapOnMain",
         kGrid,
         {true, SplitType::None, true, false},
         {Kind::ToggleWithoutEndingSplit, kMap, SplitType::GridAndMap}},
        {"GridWithListOnMain",
         kGrid,
         {true, SplitType::None, false, true},
         {Kind::ToggleWithoutEndingSplit, kList, SplitType::GridAndList}},
        {"MapWithListOnMain",
         kMap,
         {true, SplitType::None, false, true},
         {Kind::ToggleWithoutEndingSplit, kMap, SplitType::ListAndMap}},
        {"ListWithMapOnMain",
         kList,
         {true, SplitType::None, true, false},
         {Kind::ToggleWithoutEndingSplit, kMap, SplitType::ListAndMap}},
        {"MapWithMapOnMain", kMap, {true, SplitType::None, true, false}, {}},
        {"TimelinesNever", kTimelines, {true, SplitType::GridAndMap, false, false}, {}},
        {"NoPreviewNoRule", kMap, {false, SplitType::None, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(optionClickRule(c.clicked, c.state), c.expected);
    }
}

TEST(MainNavigation, ValidationOfTheNavigationItems) {
    NavigationMenuState state;
    state.selectedSegmentTag = kMap;
    state.splitType = SplitType::ListAndMap;
    const auto validate = [&state](const char* action, int64_t tag) {
        MenuItemInfo item;
        item.action = QLatin1String(action);
        item.tag = tag;
        return *validateNavigationItem(item, state);
    };
    // The pane in front of a split is mixed; the split's own item is on.
    EXPECT_EQ(validate("toggleMainNavi:", kMap).state, MenuItemState::Mixed);
    EXPECT_EQ(validate("toggleMainNavi:", kGrid).state, MenuItemState::Off);
    EXPECT_EQ(validate("toggleSplits:", 7).state, MenuItemState::On);
    EXPECT_EQ(validate("toggleSplits:", 6).state, MenuItemState::Off);
    state.splitType = SplitType::None;
    state.selectedSegmentTag = kGrid;
    EXPECT_EQ(validate("toggleMainNavi:", kGrid).state, MenuItemState::On);
    state.isFspOrVqsFspInFront = true;
    EXPECT_EQ(validate("toggleMainNavi:", kGrid).state, MenuItemState::Mixed);
    // Swapping panes needs two timelines.
    EXPECT_FALSE(validate("swapMultiView:", 0).enabled);
    state.isFspOrVqsFspInFront = false;
    state.timelinesCount = 2;
    EXPECT_TRUE(validate("swapMultiView:", 0).enabled);
    EXPECT_EQ(validate("swapMultiView:", 0).titleKey, "timelinesSplit_swapActive");
    state.isAppBlocked = true;
    EXPECT_FALSE(validate("toggleMainNavi:", kGrid).enabled);
    MenuItemInfo copy;
    copy.action = "copy:";
    EXPECT_FALSE(validateNavigationItem(copy, state));
}

namespace {

// The views as a recording: the operations in order, the state as the operations leave it.
class RecordingViews : public MainNavigationViews {
public:
    bool isAnyPrevOpening() const override { return gridOpen; }
    bool hasGuestView() const override { return list || map; }
    bool hasTwoGuestViews() const override { return list && map; }
    bool isListOpenOnMain() const override { return list; }
    bool isMapVisible() const override { return map; }
    bool isFspOrVqsFspInFront() const override { return fullScreen; }
    SplitType splitType() const override { return split; }
    void setSplitType(SplitType s) override { split = s; }
    void showVQSPreview() override {
        calls << "grid";
        gridOpen = !gridOpen;
        if (!gridOpen) {
            list = map = false;
        }
    }
    void showSelectionList() override {
        calls << "list";
        list = !list;
    }
    void openMap() override {
        calls << "map";
        map = true;
    }
    void removeGuestView2() override {
        calls << "removeMap";
        map = false;
    }
    void fullscreenGoTo(int64_t tag) override { calls << QString("goTo%1").arg(tag); }
    bool isMapActive() const override { return map; }
    bool isGridOrigin() const override { return gridOrigin; }
    int64_t timelinesCount() const override { return timelines; }
    void gridSetJustTempState(bool) override {}
    void populateMainNaviScrollFocus() override {}
    void gridSetPreventStartAnim(bool) override {}
    void gridSetupStartAnimIfPending() override {}
    void mapSetAutoCamBlocked(bool) override {}
    void keepMapCamera() override {}
    void restoreMapCamera() override {}
    void didChangeMode() override {}
    // What the grid and the list are told around a change, apart from the views' own operations.
    void gridFixScrollPosition(bool fixed) override { marks << (fixed ? "gridFix" : "gridFree"); }
    void gridClearAllHighlighting() override { marks << "clearHighlights"; }
    void gridSetShouldShowRightFocusRing(bool show) override { marks << (show ? "ringRight" : "ringBack"); }
    void listFixScrollPosition(bool fixed) override { marks << (fixed ? "listFix" : "listFree"); }
    void listSetSourceRecyclingEnabled(bool enabled) override { marks << (enabled ? "recycle" : "noRecycle"); }

    QStringList calls;
    QStringList marks;
    bool gridOrigin = false;
    int64_t timelines = 1;
    bool gridOpen = false;
    bool list = false;
    bool map = false;
    bool fullScreen = false;
    SplitType split = SplitType::None;
};

}   // namespace

TEST(MainNavigator, ModeChangesRunTheViewsOperationsInOrder) {
    RecordingViews views;
    MainNavigator navigator(views);
    navigator.toggleMainNavi(kList);
    EXPECT_EQ(views.calls, (QStringList{"grid", "list"}));
    EXPECT_EQ(navigator.selectedSegments(), (std::set<int>{2}));

    views.calls.clear();
    navigator.toggleSplits(kSplitListMap);
    // The list stays and the map joins it.
    EXPECT_EQ(views.calls, (QStringList{"map"}));
    EXPECT_TRUE(views.list);
    EXPECT_EQ(views.split, SplitType::ListAndMap);
    EXPECT_EQ(navigator.selectedSegments(), (std::set<int>{2, 3}));
    EXPECT_EQ(navigator.lastSplitType(), SplitType::ListAndMap);
    // The split already shown: nothing happens.
    views.calls.clear();
    navigator.toggleSplits(kSplitListMap);
    EXPECT_TRUE(views.calls.isEmpty());

    // Back to the timelines: the split ends and the grid closes.
    navigator.toggleMainNavi(kTimelines);
    EXPECT_EQ(views.split, SplitType::None);
    EXPECT_FALSE(views.gridOpen);
    EXPECT_EQ(navigator.selectedSegmentTag(), kTimelines);

    // A menu item of the mode already shown does nothing; the control always runs the change.
    views.calls.clear();
    navigator.toggleMainNavi(kTimelines, MainNavigator::Source::MenuItem);
    EXPECT_TRUE(views.calls.isEmpty());

    // In a full-screen mode the target is handed over and nothing else happens.
    views.fullScreen = true;
    navigator.toggleMainNavi(kGrid);
    EXPECT_EQ(views.calls, (QStringList{"goTo3"}));
}

TEST(MainNavigator, OptionClickOnTheControlFollowsTheRules) {
    RecordingViews views;
    MainNavigator navigator(views);
    navigator.toggleMainNavi(kGrid);
    views.calls.clear();
    navigator.toggleMainNavi(kMap, MainNavigator::Source::Control, true);
    EXPECT_EQ(views.split, SplitType::GridAndMap);
    EXPECT_EQ(views.calls, (QStringList{"map"}));
    EXPECT_EQ(navigator.selectedSegments(), (std::set<int>{1, 3}));
    // Without Alt the same click ends the split and shows the map alone.
    navigator.toggleMainNavi(kMap, MainNavigator::Source::Control, false);
    EXPECT_EQ(views.split, SplitType::None);
    EXPECT_EQ(navigator.selectedSegments(), (std::set<int>{3}));
}

// Around a change that keeps the grid in place the grid holds its scroll position: going to a split beside it only
// while it is the grid the previews follow among two timelines, coming from the map beside it always. The list's rows
// survive it leaving and coming back; a split clears the grids' highlighting and every change takes the split's focus
// ring back to the grid. The count of timelines shown is kept after each change.
TEST(MainNavigator, TheGridAndTheListKeepTheirPlaceAroundAChange) {
    struct Case {
        const char* name;
        std::vector<int64_t> before;   // shown first (split tags as splits)
        bool origin;
        int64_t tag;
        QStringList marks;
    };
    const Case cases[] = {
        {"grid to grid and list, origin",
         {kGrid},
         true,
         kSplitGridList,
         {"ringBack", "clearHighlights", "gridFix", "gridFree"}},
        {"grid to grid and list, other grid",
         {kGrid},
         false,
         kSplitGridList,
         {"ringBack", "clearHighlights", "gridFree"}},
        {"grid to grid and map, origin",
         {kGrid},
         true,
         kSplitGridMap,
         {"ringBack", "clearHighlights", "gridFix", "gridFree"}},
        {"grid to grid and map, other grid",
         {kGrid},
         false,
         kSplitGridMap,
         {"ringBack", "clearHighlights", "gridFree"}},
        {"grid and map to grid and list",
         {kSplitGridMap},
         false,
         kSplitGridList,
         {"ringBack", "clearHighlights", "gridFix", "gridFree"}},
        {"list again", {kList}, false, kList, {"ringBack", "recycle", "listFree", "noRecycle"}},
        {"grid and list to list and map",
         {kSplitGridList},
         false,
         kSplitListMap,
         {"ringBack", "clearHighlights", "gridFix", "recycle", "listFix", "gridFree", "listFree", "noRecycle"}},
    };
    const auto show = [](MainNavigator& navigator, int64_t tag) {
        if (splitForTag(tag)) {
            navigator.toggleSplits(tag);
        } else {
            navigator.toggleMainNavi(tag, MainNavigator::Source::Control);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingViews views;
        views.gridOrigin = c.origin;
        views.timelines = c.origin ? 2 : 1;
        MainNavigator navigator(views);
        for (const int64_t tag : c.before) {
            show(navigator, tag);
        }
        views.marks.clear();
        show(navigator, c.tag);
        EXPECT_EQ(views.marks, c.marks);
        EXPECT_EQ(navigator.lastTlCount(), views.timelines);
    }
}
