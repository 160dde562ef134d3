#include "grid/GridKeyMap.h"
#include "grid/GridLabelPlanner.h"
#include "grid/GridRubberBand.h"
#include "grid/GridRules.h"
#include "grid/GridSplitState.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

TEST(GridRules, LargerScreenFrom1440By900) {
    struct Case {
        double w, h;
        bool larger;
    };
    for (const Case& c :
         {Case{1440, 900, true}, Case{1439, 900, false}, Case{1440, 899, false}, Case{2560, 1440, true}}) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(GridRules::isOnLargerScreen(QSizeF(c.w, c.h)), c.larger);
    }
}

// The bar's mode is only ever 0 or 1, whatever position is stored.
TEST(GridRules, PreviewBarModeIsZeroOrOne) {
    for (int64_t stored : {0, 1, 2, -1, 7}) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(GridRules::previewBarMode(stored), stored == 0 ? 0 : 1);
    }
}

TEST(GridRules, InfoSizeKeyBySideBarAndSettingsFamily) {
    struct Case {
        bool visible;
        int64_t mode;
        bool fullScreen;
        const char* key;
    };
    const Case cases[] = {
        {true, 1, true, "usePopoverAltSizePREV"},
        {true, 1, false, "usePopoverAltSizePREV_STD"},
        {true, 0, true, "usePopoverAltSizeVQS"},
        {false, 1, false, "usePopoverAltSizeVQS_STD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GridRules::infoSizeKey(c.visible, c.mode, c.fullScreen), QLatin1String(c.key));
    }
    EXPECT_EQ(GridRules::labelsKey(GridRules::kFullScreenGrid), QLatin1String("displayFspVqsLabels"));
    EXPECT_EQ(GridRules::labelsKey(GridRules::kSelectionGrid), QLatin1String("displayVqsLabels"));
    EXPECT_EQ(GridRules::previewsHeightKey(false), QLatin1String("vqsSelectionPreviewsHeight_STD"));
    EXPECT_EQ(GridRules::thumbSizeKey(GridRules::kSelectionGrid, false),
              QLatin1String("vqsThumbSizeTargetValueSelection_STD"));
}

TEST(GridRules, FreedSliderTakesTheTimelinesSpan) {
    struct Case {
        double target, stored, value;
    };
    for (const Case& c :
         {Case{150, 100, 150}, Case{0, 100, 100}, Case{300, 100, 222}, Case{40, 100, 82}, Case{0, 0, 82}}) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(GridRules::freedSizeSlider(c.target, c.stored), (GridRules::SliderSetup{82, 222, c.value}));
    }
    EXPECT_EQ(GridRules::grabbedSizeSlider(87), (GridRules::SliderSetup{50, 300, 87}));
}

TEST(GridRules, BeforeAndAfterDropsShowAsBetween) {
    struct Case {
        int64_t type, shown;
    };
    for (const Case& c : {Case{1, 5}, Case{4, 5}, Case{2, 2}, Case{3, 3}, Case{5, 5}, Case{-1, -1}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GridRules::shownDropType(c.type), c.shown);
    }
}

TEST(GridRules, PreviewsBarPlaceBottomOrSideNeverBelowTheMinimum) {
    using K = GridRules::PreviewsBarPlace::Kind;
    using P = GridRules::PreviewsBarPlace;
    EXPECT_EQ(GridRules::previewsBarPlace(1, 0, true, 300, 500), (P{K::Bottom, 300}));
    EXPECT_EQ(GridRules::previewsBarPlace(1, 0, true, 100, 500), (P{K::Bottom, 260}));
    EXPECT_EQ(GridRules::previewsBarPlace(1, 0, true, std::nan(""), 500), (P{K::Bottom, 260}));
    EXPECT_EQ(GridRules::previewsBarPlace(1, 1, true, 300, 500), (P{K::Side, 500}));
    EXPECT_EQ(GridRules::previewsBarPlace(1, 1, false, 300, 500), P{});
    EXPECT_EQ(GridRules::previewsBarPlace(2, 0, true, 300, 500), P{});
}

TEST(GridRules, PreviewsBarHeightCountsOnlyAtTheBottomOfTheSelectionGrid) {
    EXPECT_EQ(GridRules::currentPreviewsBarHeightOnlyIfRelevant(1, 0, true, 300), 300);
    EXPECT_EQ(GridRules::currentPreviewsBarHeightOnlyIfRelevant(1, 1, true, 300), 0);
    EXPECT_EQ(GridRules::currentPreviewsBarHeightOnlyIfRelevant(2, 0, true, 300), 0);
    EXPECT_EQ(GridRules::currentPreviewsBarHeightOnlyIfRelevant(1, 0, false, 300), 0);
    EXPECT_TRUE(GridRules::isSidePrevsBarVisible(1, 1, true));
    EXPECT_FALSE(GridRules::isSidePrevsBarVisible(2, 1, true));
}

TEST(GridKeyMap, ArmedLiveMoveTakesRowsAsSteps) {
    using K = GridKeyMap::Key;
    using M = GridKeyMap::LiveMove;
    EXPECT_EQ(GridKeyMap::liveMoveFor(K::Down, 6, 100), (M{true, 6}));
    EXPECT_EQ(GridKeyMap::liveMoveFor(K::Up, 6, 100), (M{false, 6}));
    EXPECT_EQ(GridKeyMap::liveMoveFor(K::Right, 6, 100), (M{true, 0}));
    EXPECT_EQ(GridKeyMap::liveMoveFor(K::Left, 6, 100), (M{false, 0}));
    // Never further than the list holds.
    EXPECT_EQ(GridKeyMap::liveMoveFor(K::Down, 6, 4), (M{true, 4}));
    EXPECT_EQ(GridKeyMap::liveMoveFor(K::Escape, 6, 4), std::nullopt);
}

TEST(GridKeyMap, UpAndDownMoveByARow) {
    using K = GridKeyMap::Key;
    // 10 items in rows of 4: 0-3, 4-7, 8-9.
    EXPECT_EQ(GridKeyMap::verticalTarget(K::Down, 1, 4, 10), 5);
    EXPECT_EQ(GridKeyMap::verticalTarget(K::Up, 5, 4, 10), 1);
    EXPECT_EQ(GridKeyMap::verticalTarget(K::Up, 2, 4, 10), std::nullopt);
    EXPECT_EQ(GridKeyMap::verticalTarget(K::Down, 7, 4, 10), 9);   // above the shorter last row
    EXPECT_EQ(GridKeyMap::verticalTarget(K::Down, 9, 4, 10), std::nullopt);
    EXPECT_EQ(GridKeyMap::verticalTarget(K::Down, -1, 4, 10), std::nullopt);
}

TEST(GridKeyMap, EscapeUndoesTheInnermostStateFirst) {
    using A = GridKeyMap::EscapeAction;
    GridKeyMap::EscapeState s;
    s.hasSelectionTarget = s.isSearchOpen = s.isInfoPopoverVisible = s.isStateTrayVisible = true;
    s.isGridOpen = s.isFullScreen = true;
    EXPECT_EQ(GridKeyMap::escapeAction(s), A::ClearSelectionTarget);
    s.hasSelectionTarget = false;
    EXPECT_EQ(GridKeyMap::escapeAction(s), A::CloseSearch);
    s.isSearchOpen = false;
    EXPECT_EQ(GridKeyMap::escapeAction(s), A::CloseInfoPopover);
    s.isInfoPopoverVisible = false;
    EXPECT_EQ(GridKeyMap::escapeAction(s), A::PassToStateTray);
    s.isStateTrayVisible = false;
    EXPECT_EQ(GridKeyMap::escapeAction(s), A::CloseGrid);
    s.isGridOpen = false;
    EXPECT_EQ(GridKeyMap::escapeAction(s), A::LeaveFullScreen);
    s.isFullScreen = false;
    EXPECT_EQ(GridKeyMap::escapeAction(s), A::None);
    // In the full-screen grid the target, the search and the popover are not Escape's.
    GridKeyMap::EscapeState fsp;
    fsp.isFullScreenGridMode = fsp.hasSelectionTarget = fsp.isGridOpen = true;
    EXPECT_EQ(GridKeyMap::escapeAction(fsp), A::CloseGrid);
}

TEST(GridSplitState, PanesBySplitTypeGuestsAndSecondTimeline) {
    using P = GridSplitState::Panes;
    GridSplitState s;
    EXPECT_EQ(s.panes(), (P{true, false, false, false, Qt::Horizontal}));
    s.setHasSecondTimeline(true);
    EXPECT_EQ(s.panes(), (P{true, true, false, false, Qt::Horizontal}));
    s.setDoesSplitHorizontal(true);
    EXPECT_EQ(s.panes().orientation, Qt::Vertical);
    // A guest takes the place of both grids and keeps the second aside.
    s.addGuestView(GridSplitState::Grid::Second);
    EXPECT_EQ(s.panes(), (P{false, false, true, false, Qt::Vertical}));
    EXPECT_TRUE(s.isSecondGridBackedUp());
    EXPECT_EQ(s.mainGridBeforeGuest(), GridSplitState::Grid::Second);
    s.addGuestView2(GridSplitState::Grid::Main);   // the first guest's record stays
    EXPECT_TRUE(s.panes().map);
    EXPECT_EQ(s.mainGridBeforeGuest(), GridSplitState::Grid::Second);
    s.removeGuestView2();
    s.removeGuestView();
    EXPECT_EQ(s.mainGridBeforeGuest(), GridSplitState::Grid::None);
    EXPECT_FALSE(s.isSecondGridBackedUp());

    s.setSplitType(SplitType::GridAndMap);
    EXPECT_TRUE(s.isSplitTypeVqs());
    EXPECT_EQ(s.panes(), (P{true, false, false, true, Qt::Vertical}));
    s.setSplitType(SplitType::ListAndMap);
    EXPECT_TRUE(s.isSplitButNotVqs());
    EXPECT_FALSE(s.isSplitTypeVqs());
    s.setSplitType(splitType::fromNumber(2));
    EXPECT_EQ(s.splitType(), SplitType::None);
}

// The stored split ("splitAtQuitType") comes back as it went; a number that names no split is no split. Each split
// shows the two panes its name says.
TEST(GridSplitState, SplitTypesByTheirStoredNumbersAndPanes) {
    const struct {
        SplitType type;
        int64_t stored;
        bool grid, list, map;
    } rows[] = {
        {SplitType::None, 0, false, false, false},
        {SplitType::GridAndList, 1, true, true, false},
        {SplitType::GridAndMap, 3, true, false, true},
        {SplitType::ListAndMap, 5, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(splitType::number(row.type), row.stored);
        EXPECT_TRUE(splitType::isKnownNumber(row.stored));
        EXPECT_EQ(splitType::fromNumber(row.stored), row.type);
        EXPECT_EQ(splitType::isSplit(row.type), row.type != SplitType::None);
        EXPECT_EQ(splitType::showsGrid(row.type), row.grid);
        EXPECT_EQ(splitType::showsList(row.type), row.list);
        EXPECT_EQ(splitType::showsMap(row.type), row.map);
        if (splitType::isSplit(row.type)) {
            GridSplitState s;
            s.setSplitType(row.type);
            const GridSplitState::Panes panes = s.panes();
            EXPECT_EQ(panes.mainGrid, row.grid);
            EXPECT_EQ(panes.list, row.list);
            EXPECT_EQ(panes.map, row.map);
        }
    }
    // Navigation tags and other numbers name no split.
    for (const int64_t n : {int64_t{-1}, int64_t{2}, int64_t{4}, int64_t{6}, int64_t{7}}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(splitType::isKnownNumber(n));
        EXPECT_EQ(splitType::fromNumber(n), SplitType::None);
    }
}

TEST(GridLabelPlanner, NewDaysAndTheTopRowGetLabels) {
    // Days of 14 items in rows of 4: rows 0 and 1 are day 1, row 2 starts day 2 at item 8, item 12 has no date.
    const std::vector<std::optional<int64_t>> days = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, std::nullopt, 3};
    GridLabelPlanner::Inputs in;
    in.columns = 4;
    in.count = static_cast<int64_t>(days.size());
    in.dayOf = [&](int64_t i) { return days[static_cast<size_t>(i)]; };
    in.textOf = [](int64_t i) { return QString::number(i); };
    in.firstRow = 1;
    in.lastRow = 10;
    using L = GridLabelPlanner::Label;
    EXPECT_EQ(GridLabelPlanner::plan(in), (std::vector<L>{{1, 4, "4", true}, {2, 8, "8", false}}));
    in.firstRow = 0;
    EXPECT_EQ(GridLabelPlanner::plan(in), (std::vector<L>{{0, 0, "0", false}, {2, 8, "8", false}}));
}

TEST(GridRubberBand, ReplacesAddsOrTogglesFromTheSelectionAtItsStart) {
    // Stand-ins: the band only compares and stores the pointers.
    std::array<int, 4> items{};
    const auto pic = [&](int i) { return reinterpret_cast<MySinglePic*>(&items[static_cast<size_t>(i)]); };
    const PicSet atStart{pic(0), pic(1)};
    const std::vector<MySinglePic*> covered{pic(1), pic(2)};
    using M = GridRubberBand::Mode;
    EXPECT_EQ(GridRubberBand::selectionFor(M::Replace, atStart, covered), (PicSet{pic(1), pic(2)}));
    EXPECT_EQ(GridRubberBand::selectionFor(M::Add, atStart, covered), (PicSet{pic(0), pic(1), pic(2)}));
    EXPECT_EQ(GridRubberBand::selectionFor(M::Toggle, atStart, covered), (PicSet{pic(0), pic(2)}));
    EXPECT_EQ(GridRubberBand::modeFor({.shift = true}), M::Add);
    EXPECT_EQ(GridRubberBand::modeFor({.command = true}), M::Toggle);
    EXPECT_EQ(GridRubberBand::modeFor({}), M::Replace);
    // The old main item stays main while selected; else the covered item last in the list.
    EXPECT_EQ(GridRubberBand::mainFor({pic(0), pic(2)}, pic(0), covered), pic(0));
    EXPECT_EQ(GridRubberBand::mainFor({pic(1), pic(2)}, pic(0), covered), pic(2));
    EXPECT_EQ(GridRubberBand::mainFor({}, pic(0), covered), nullptr);
}
