#include "timeline/controller/FolderRowActions.h"
#include "timeline/controller/ThumbDateViewAnchor.h"

#include "tests/timeline/TimelinesTestDoubles.h"

#include "media/item/MySinglePic.h"
#include "platform/NotificationNames.h"

#include <gtest/gtest.h>

namespace {

using timeline_testing::TimelinesFixture;

// Counts the rating notifications in the order they come, and the current action each finds.
class RatingPosts {
public:
    explicit RatingPosts(const MyTimelinesController* controller = nullptr) {
        for (const char* name : {"updatedThumbMarker", "expertRelevantChangeWasMade", "filterRelevantChangeWasMade"}) {
            m_tokens.push_back(platform::NotificationCenter::main().observe(
                QLatin1String(name), [this, controller](const platform::Notification& n) {
                    names.push_back(n.name);
                    if (controller) {
                        actions.emplace_back(controller->currentActionAffectedType(),
                                             controller->currentActionAffectedObjects());
                    }
                    if (const auto* pics = n.objectAs<const std::vector<MySinglePic*>>()) {
                        markerCounts.push_back(pics->size());
                    }
                    if (n.userInfo.contains("changeType")) {
                        changeType = n.userInfo.value("changeType").toLongLong();
                    }
                    if (n.userInfo.contains("object")) {
                        filterObject = n.userInfo.value("object").toString();
                    }
                }));
        }
    }
    std::vector<QString> names;
    std::vector<std::pair<CurrentAction, std::vector<MySinglePic*>>> actions;
    std::vector<size_t> markerCounts;
    qint64 changeType = 0;
    QString filterObject;

private:
    std::vector<platform::ObserverToken> m_tokens;
};

TEST(TimelineRating, SingleItemCommandsKeepTheFolderCounters) {
    TimelinesFixture f;
    MyTimeline& main = f.main();
    MySinglePic* pic = f.itemsA[0];
    pic->setIsRejected(true);
    f.a->setRejects(1);
    RatingPosts posts(f.controller.get());
    EXPECT_TRUE(main.toggleKeeper(pic));
    EXPECT_TRUE(pic->isKeeper());
    EXPECT_FALSE(pic->isRejected());
    EXPECT_EQ(f.a->keepers(), 1);
    EXPECT_EQ(f.a->rejects(), 0);
    EXPECT_EQ(posts.names, (std::vector<QString>{"updatedThumbMarker", "expertRelevantChangeWasMade",
                                                 "filterRelevantChangeWasMade"}));
    // Each announcement finds the change as the current action: a rating change of the item; none afterwards.
    const std::pair<CurrentAction, std::vector<MySinglePic*>> rating{CurrentAction::Rating, {pic}};
    EXPECT_EQ(posts.actions, (std::vector{rating, rating, rating}));
    EXPECT_EQ(f.controller->currentActionAffectedType(), CurrentAction::None);
    EXPECT_TRUE(f.controller->currentActionAffectedObjects().empty());
    EXPECT_EQ(posts.changeType, 5);
    EXPECT_EQ(posts.filterObject, "filter_rating");
    EXPECT_EQ(f.view1.refreshed, std::vector<MySinglePic*>{pic});

    // Setting what is already set changes and posts nothing; toggling it off lowers the counter.
    posts.names.clear();
    EXPECT_TRUE(main.setKeeper(pic));
    EXPECT_TRUE(posts.names.empty());
    EXPECT_FALSE(main.toggleKeeper(pic));
    EXPECT_EQ(f.a->keepers(), 0);
    EXPECT_TRUE(main.setNeutral(pic));
    EXPECT_EQ(posts.names.size(), 3u);
    EXPECT_FALSE(main.toggleKeeper(nullptr));
}

TEST(TimelineRating, SelectionCommandsChangeOnlyWhatDiffers) {
    TimelinesFixture f;
    MyTimeline& main = f.main();
    for (int i = 0; i < 3; ++i) {
        f.itemsA[static_cast<size_t>(i)]->setIsKeeper(true);
    }
    f.itemsA[3]->setIsRejected(true);
    f.a->setKeepers(3);
    f.a->setRejects(1);
    main.setPicSelectionSilentExtreme(f.itemsA[0]);
    main.setSelectedThumbs({f.itemsA[0], f.itemsA[1], f.itemsA[2], f.itemsA[3]});
    RatingPosts posts;
    main.setRejectedSelection();
    EXPECT_EQ(posts.markerCounts, std::vector<size_t>{3});
    EXPECT_EQ(f.a->rejects(), 4);
    EXPECT_EQ(f.a->keepers(), 0);

    // All already rejected: still announced, with an empty list.
    main.setRejectedSelection();
    EXPECT_EQ(posts.markerCounts, (std::vector<size_t>{3, 0}));

    // Without a multi-selection the command acts on the main item alone.
    f.controller->multiSelectionRemoveAll(main, false);
    main.setNeutralSelection();
    EXPECT_FALSE(f.itemsA[0]->isRejected());
    EXPECT_EQ(f.a->rejects(), 3);
}

TEST(ThumbDateViewAnchor, AnchorTable) {
    using A = ThumbDateViewAnchor;
    struct Case {
        const char* name;
        A::State state;
        A::Anchor anchor;
        int edge;
        A::FocusView focus;
    };
    A::State open;
    open.isTdvActivated = true;
    A::State listOnMain = open;
    listOnMain.isListOpenOnMain = true;
    listOnMain.isListActive = true;
    A::State listNoPreviews = listOnMain;
    listNoPreviews.arePreviewsVisible = false;
    A::State gridMode = open;
    gridMode.isVqsSelectionModeVisible = true;
    A::State gridModeAskedForPreview = gridMode;
    gridModeAskedForPreview.shouldBePrevTdv = true;
    A::State mapSplit5 = open;
    mapSplit5.isMapOpenOnMain = true;
    mapSplit5.splitType = SplitType::ListAndMap;
    mapSplit5.firstResponder = A::FocusView::MapBackground;
    const Case cases[] = {
        {"Timeline", open, A::Anchor::Timeline, 1, A::FocusView::None},
        {"ListOnMainUsesThePreviewsBar", listOnMain, A::Anchor::PreviewsBar, 1, A::FocusView::ListTable},
        {"WithoutPreviewsTheMapThumbnail", listNoPreviews, A::Anchor::MapThumbnail, 1, A::FocusView::ListTable},
        {"GridSelectionMode", gridMode, A::Anchor::Grid, 3, A::FocusView::None},
        {"GridModeButPreviewAsked", gridModeAskedForPreview, A::Anchor::PreviewsBar, 1, A::FocusView::None},
        {"MapAndListSplitKeepsTheFocusedView", mapSplit5, A::Anchor::PreviewsBar, 1, A::FocusView::MapBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const A::Placement p = A::fullRefresh(c.state);
        EXPECT_EQ(p.anchor, c.anchor);
        EXPECT_EQ(p.preferredEdge, c.edge);
        EXPECT_EQ(p.firstRespAtSplitPrevTdv, c.focus);
        EXPECT_FALSE(p.unchanged);
    }
    A::State changing = listOnMain;
    changing.isFullscreenChanging = true;
    EXPECT_TRUE(A::fullRefresh(changing).unchanged);
    EXPECT_EQ(A::fullRefresh(changing).anchor, A::Anchor::None);
}

// The view is dark over a satellite map (unless the grid's selection mode or the previews hide it), else as the
// application without a split grid, or as the grid.
TEST(ThumbDateViewAnchor, LookTable) {
    using L = ThumbDateViewAnchor::Look;
    L satellite;
    satellite.isMapVisible = true;
    satellite.arePreviewsVisible = false;
    satellite.isMapSatellite = true;
    L satelliteWithPreviews = satellite;
    satelliteWithPreviews.arePreviewsVisible = true;
    L satelliteUnderGridMode = satellite;
    satelliteUnderGridMode.isVqsSelectionModeVisible = true;
    L appDark;
    appDark.isAppDark = true;
    L appDarkGridLightSplit = appDark;
    appDarkGridLightSplit.splitType = SplitType::GridAndMap;
    L gridDarkSplit;
    gridDarkSplit.isGridDark = true;
    gridDarkSplit.splitType = SplitType::GridAndMap;
    const struct {
        const char* name;
        L look;
        bool dark;
    } cases[] = {
        {"Light", L{}, false},
        {"SatelliteMap", satellite, true},
        {"SatelliteBehindThePreviews", satelliteWithPreviews, false},
        {"SatelliteUnderTheGridMode", satelliteUnderGridMode, false},
        {"DarkApplication", appDark, true},
        {"SplitGridFollowsTheGrid", appDarkGridLightSplit, false},
        {"DarkSplitGrid", gridDarkSplit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThumbDateViewAnchor::isDarkLook(c.look), c.dark);
    }
}

TEST(FolderRowActions, DoubleAndTripleClicks) {
    TimelinesFixture f;
    MyTimeline& main = f.main();
    // Shift, or a folder without media: nothing.
    EXPECT_FALSE(FolderRowActions::doubleClickedRow(main, f.b, true, true));
    EXPECT_FALSE(FolderRowActions::doubleClickedRow(main, f.b, false, false));
    EXPECT_EQ(main.picSelection(), nullptr);
    f.posts = 0;
    EXPECT_TRUE(FolderRowActions::doubleClickedRow(main, f.b, true, false));
    EXPECT_EQ(main.picSelection(), f.itemsB[0]);
    EXPECT_EQ(f.posts, 1);

    // A folder whose items are all filtered out: nothing, not even the focus.
    main.setSource_filtered(f.itemsA);
    main.setPicSelectionSilentExtreme(nullptr);
    EXPECT_FALSE(FolderRowActions::doubleClickedRow(main, f.b, true, false));
    EXPECT_EQ(main.picSelection(), nullptr);

    // Triple click: folder mode with Option and no unsaved work switches and selects every shown item.
    bool switched = false;
    FolderRowActions::TripleClickState state;
    state.optionHeld = true;
    main.selectThumb(f.itemsA[0]);
    EXPECT_EQ(FolderRowActions::tripleClickedRow(main, f.a, state, [&] { switched = true; }),
              FolderRowActions::TripleClick::SelectedAll);
    EXPECT_TRUE(switched);
    EXPECT_EQ(main.multiSelectionNEW().size(), f.itemsA.size());
    state.hasUnsavedWork = true;
    switched = false;
    EXPECT_EQ(FolderRowActions::tripleClickedRow(main, f.a, state, [&] { switched = true; }),
              FolderRowActions::TripleClick::Nothing);
    EXPECT_FALSE(switched);
    // One shown item: the multi-selection stays as it is.
    main.setSource_filtered({f.itemsA[0]});
    f.controller->multiSelectionRemoveAll(main, false);
    state.singleItemMode = true;
    FolderRowActions::tripleClickedRow(main, f.a, state, [] {});
    EXPECT_TRUE(main.multiSelectionNEW().empty());
}

TEST(FolderRowActions, FullScreenToggleWaitsForAnOpenPopover) {
    FolderRowActions::ToggleState state;
    EXPECT_TRUE(FolderRowActions::isTogglePossible(state).possible);
    state.isTdvVisible = true;
    const FolderRowActions::ToggleAnswer waiting = FolderRowActions::isTogglePossible(state);
    EXPECT_FALSE(waiting.possible);
    EXPECT_TRUE(waiting.wasPopoverShown);
    state.isMainWindowKey = false;
    EXPECT_TRUE(FolderRowActions::isTogglePossible(state).possible);
    state = {};
    state.isBivActivated = true;
    state.hasMainSelection = true;
    EXPECT_FALSE(FolderRowActions::isTogglePossible(state).possible);
    state.isBivGuest = true;
    EXPECT_TRUE(FolderRowActions::isTogglePossible(state).possible);
}

TEST(FullScreenNavigation, StartSetLoopsAndRandomPeek) {
    TimelinesFixture f;
    f.hub.fullScreen = true;
    MyTimeline& main = f.main();
    int loops = 0;
    platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kFspLooped, [&](const platform::Notification&) { ++loops; });
    main.selectThumb(f.itemsA[2]);
    main.setSelectedThumbs({f.itemsA[2], f.itemsA[5], f.itemsA[7]});
    main.fspStarted();
    EXPECT_EQ(main.source_fsp(), (std::vector<MySinglePic*>{f.itemsA[2], f.itemsA[5], f.itemsA[7]}));
    main.selectNextThumb();
    main.selectNextThumb();
    EXPECT_EQ(main.picSelection(), f.itemsA[7]);
    EXPECT_EQ(loops, 0);
    main.selectNextThumb();
    EXPECT_EQ(main.picSelection(), f.itemsA[2]);
    EXPECT_EQ(loops, 1);
    main.selectPreviousThumb();
    EXPECT_EQ(main.picSelection(), f.itemsA[7]);
    EXPECT_EQ(loops, 2);
    main.fspEnded();

    // Everything selected: the whole strip. Random play resumes where an ordered peek began.
    main.setPicSelectionSilentExtreme(f.itemsA[0]);
    main.setSelectedThumbs(f.controller->source_full());
    main.fspStarted();
    EXPECT_EQ(main.source_fsp().size(), f.controller->source_full().size());
    f.controller->seedRandomGenerator(11);
    main.enableRandomPlay();
    EXPECT_EQ(main.source_currentFsp().front(), f.itemsA[0]);
    MySinglePic* peekStart = main.picSelection();
    main.selectNextThumbDisablingRandom();
    main.selectNextThumbDisablingRandom();
    EXPECT_EQ(main.picSelection(), f.itemsA[2]);
    main.selectNextThumb();
    EXPECT_EQ(main.picSelection(), main.source_currentFsp()[1]);
    EXPECT_NE(peekStart, nullptr);
    main.fspEnded();
    EXPECT_EQ(main.isRandomModeEnabled(), 0);
}

TEST(FullScreenNavigation, SearchesAndKeeperStep) {
    TimelinesFixture f;
    MyTimeline& main = f.main();
    // The nearest member: a tie goes to the later item.
    EXPECT_EQ(main.nearestVisibleTo(f.itemsA[5], {f.itemsA[3], f.itemsA[7]}), f.itemsA[7]);
    EXPECT_EQ(main.nearestVisibleTo(f.itemsA[5], {f.itemsA[0], f.itemsA[9]}), f.itemsA[9]);
    EXPECT_EQ(main.nearestVisibleTo(nullptr, {f.itemsA[0]}), nullptr);
    EXPECT_EQ(main.previousVisibleBefore(f.itemsA[0], true, nullptr), f.controller->source_full().back());
    EXPECT_EQ(main.nextVisibleAfter(f.controller->source_full().back(), false),
              f.controller->source_full()[f.controller->source_full().size() - 2]);

    // The keeper step in a multi-selection without keepers answers no and leaves the selection alone.
    main.selectThumb(f.itemsA[1]);
    main.setSelectedThumbs({f.itemsA[1], f.itemsA[2]});
    EXPECT_FALSE(main.selectNextFspKeeper());
    EXPECT_EQ(main.picSelection(), f.itemsA[1]);
    f.itemsA[2]->setIsKeeper(true);
    EXPECT_TRUE(main.selectNextFspKeeper());
    EXPECT_EQ(main.picSelection(), f.itemsA[2]);
    EXPECT_TRUE(main.isMultiSelectionConsistent());
}

}   // namespace

namespace {

// A folder whose import completes during random play joins the random order without moving its first item.
TEST(FullScreenNavigationRandom, AddedFolderKeepsTheFirstItemFirst) {
    TimelinesFixture f(10, 0);
    MyTimeline& main = f.main();
    main.selectThumb(f.itemsA[4]);
    f.controller->seedRandomGenerator(5);
    main.fspStarted();
    main.enableRandomPlay();
    ASSERT_TRUE(f.controller->source_full_random());
    EXPECT_EQ(f.controller->source_full_random()->front(), f.itemsA[4]);

    MySingleFolder& later = f.folders.add(QStringLiteral("C"), 3);
    std::vector<MySinglePic*> added;
    for (int i = 0; i < 6; ++i) {
        added.push_back(folder_testing::addItem(later, QStringLiteral("C%1.JPG").arg(i),
                                                testing_support::utcDate(2024, 6, 2, 0, 0, i)));
    }
    f.rebuild();
    main.addFolderToRandomSource(later);
    const std::vector<MySinglePic*>& order = *f.controller->source_full_random();
    EXPECT_EQ(order.size(), 16u);
    EXPECT_EQ(order.front(), f.itemsA[4]);
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), f.controller->source_full().begin()));
    main.addFolderToRandomSource(later);
    EXPECT_EQ(f.controller->source_full_random()->size(), 16u);
}

}   // namespace
