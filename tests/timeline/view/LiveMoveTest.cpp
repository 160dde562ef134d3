#include "timeline/view/LiveMoveMarks.h"
#include "timeline/view/KeyboardLiveMove.h"
#include "timeline/view/LiveMoveSearch.h"

#include "tests/timeline/TimelinesTestDoubles.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/NotificationNames.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

using live_move::Item;
using live_move::Pair;
using live_move::Place;

std::vector<Item> strip(std::initializer_list<std::pair<double, bool>> dates) {
    std::vector<Item> items;
    for (const auto& [date, moving] : dates) {
        items.push_back({date, moving, false});
    }
    return items;
}

// A hub that applies a move of items at once, with undo, and rebuilds the list; it can refuse like the date
// correction does for a date out of range.
class ApplyingHub : public timeline_testing::FakeTimelinesHub {
public:
    void applyDropDateChange(const DropDateChange& change) override {
        if (refuse || change.kind != DropDateChange::Kind::MoveItems || change.seconds == 0.0) {
            return;
        }
        for (MySinglePic* pic : change.items) {
            pic->dates().updateSinglePicModificationBy(change.seconds);
            const double by = change.seconds;
            undo->registerUndo(pic, [this, pic, by] {
                pic->dates().updateSinglePicModificationBy(-by);
                buildNewSource();
            });
        }
        buildNewSource();
    }
    ImportSilenceHold holdImportsWithoutBlockingThumbs() override {
        ++importHolds;
        return ImportSilenceHold([this] { --importHolds; });
    }
    void cacheFolderUIValues() override { folderFields.push_back('C'); }
    void updateFolderUIDuringKeyboardDragging() override { folderFields.push_back('U'); }
    void clearFullFolderUI() override { folderFields.push_back('E'); }
    platform::UndoManager* undo = nullptr;
    bool refuse = false;
    int importHolds = 0;   // imports are paused while above 0
    std::string folderFields;   // the folder fields' calls in order: C cache, U update, E end
};

// A grid presenting the timeline's list: the drop markers it was asked to show.
class MarkingGrid : public timeline_testing::RecordingView {
public:
    void setTimelineDragTargetIndex(int64_t index, int64_t type, int64_t direction) override {
        markers.push_back({index, type, direction});
    }
    std::vector<std::array<int64_t, 3>> markers;
};

double seconds(const MySinglePic* pic) { return pic->dates().spDateTimeModified_sort()->secondsSince1970(); }

}   // namespace

// The thumb searches: beside the next item at least 2 s away, then after it when the gap beyond is wide enough;
// items 1 s apart are never split; after the last item the next step finds nothing.
TEST(LiveMoveSearch, StepsBesideItemsAndIntoGaps) {
    // Fixed items at 0, 10, 30, 31, 40; the moving one at 20.
    std::vector<Item> items = strip({{0, false}, {10, false}, {20, true}, {30, false}, {31, false}, {40, false}});
    EXPECT_EQ(live_move::nextThumb(items, 2, 0, 0, {}), (Place{3, 2, {3, -1}}));   // one second before 30
    items[2].date = 29;
    EXPECT_EQ(live_move::nextThumb(items, 2, 0, 2, {3, -1}), (Place{4, 3, {-1, 4}}));   // 30 and 31: after 31
    EXPECT_EQ(live_move::previousThumb(items, 2, 0, 0, {}), (Place{1, 3, {-1, 1}}));   // one second after 10
    // After the last item: the last step stands after it already.
    std::vector<Item> end = strip({{0, false}, {10, false}, {11, true}});
    EXPECT_EQ(live_move::nextThumb(end, 2, 0, 3, {-1, 1}), (Place{-1, 0, {-1, 1}}));
    // A strip whose only other item is further left: Right lands after it.
    EXPECT_EQ(live_move::nextThumb(strip({{0, false}, {5, true}}), 1, 0, 0, {}), (Place{0, 3, {-1, 0}}));
    // Leftwards an item of an ignored folder stops the search.
    std::vector<Item> ignored = strip({{0, false}, {10, false}, {20, true}});
    ignored[1].ignored = true;
    EXPECT_FALSE(live_move::previousThumb(ignored, 2, 0, 0, {}).found());
}

// Command: the next gap wider than the number of moving items; the first step may take the gap it stands in.
TEST(LiveMoveSearch, GapsWiderThanTheMovingItems) {
    // Three moving items at 10..12; fixed gaps of 3 s (20..23) and 4 s (23..27).
    const std::vector<Item> items =
        strip({{0, false}, {10, true}, {11, true}, {12, true}, {20, false}, {23, false}, {27, false}});
    // First step: the gap the selection stands in (0..20).
    EXPECT_EQ(live_move::nextGap(items, 1, 0, 3, 0, {}), (Place{0, 0, {0, 4}}));
    // Later steps skip the 3-second gap and take the 4-second one.
    EXPECT_EQ(live_move::nextGap(items, 3, 0, 3, 5, {0, 4}), (Place{5, 0, {5, 6}}));
    EXPECT_EQ(live_move::previousGap(items, 1, 0, 3, 5, {}), (Place{-1, 0, {}}));
}

// The folder changed item by item and selected, shown by a timelines controller whose date changes are applied
// and undoable.
struct LiveMoveTimelines {
    LiveMoveTimelines(timeline_testing::Folders& folders, MySingleFolder& folder) {
        hub.undo = &appHub.undo;
        hub.selected = &folder;
        hub.folderMode = EditMode::SingleItem;
        hub.rebuild = [this, &folders] {
            ShownSourceBuilder::Inputs in;
            in.folders = folders.all();
            controller.setShownSource(ShownSourceBuilder::build(in));
        };
        controller.theTimelineView_1().setView(&view);
        hub.rebuild();
    }
    MyTimelinesController::Peers peers() {
        MyTimelinesController::Peers p;
        p.undoManager = &appHub.undo;
        p.defaults = &appHub.defaults;
        return p;
    }

    folder_testing::RecordingHub appHub;
    ApplyingHub hub;
    MyTimelinesController controller{hub, peers()};
    timeline_testing::RecordingView view;
};

// One item, its right neighbour 20 s away: Right lands 1 s before it, again 1 s after it; moving away and
// back leaves no undo step, moving elsewhere leaves exactly one.
TEST(KeyboardLiveMove, StepsCollapseIntoOneUndoStep) {
    timeline_testing::Folders folders;
    MySingleFolder& folder = folders.add(QStringLiteral("A"), 1, true);
    const platform::Date start = testing_support::utcDate(2024, 6, 1, 12);
    std::vector<MySinglePic*> pics;
    for (const double at : {0.0, 9.0, 10.0, 30.0, 40.0}) {
        pics.push_back(
            folder_testing::addItem(folder, QStringLiteral("P%1.JPG").arg(at), start.addingTimeInterval(at)));
    }
    LiveMoveTimelines t(folders, folder);
    ApplyingHub& hub = t.hub;
    MyTimeline& timeline = t.controller.theTimelineView_1();
    timeline.selectThumb(pics[2]);   // 12:00:10
    platform::UndoManager& undo = t.appHub.undo;

    // A grid presents the list: it marks each step's place at the target where the step put it, none at the end.
    MarkingGrid grid;
    timeline.setGridView(&grid);
    timeline.setShouldSendMultiSelectionChangeNotifications(true);

    // Arming and the end each end a live preview under the pointer, so that the previews follow the moved item.
    int endedViews = 0;
    const platform::ObserverToken ended = platform::NotificationCenter::main().observe(
        notifications::kEndedPicViewAtCurrentIndex, [&endedViews](const platform::Notification&) { ++endedViews; });

    KeyboardLiveMove move(timeline);
    ASSERT_TRUE(move.arm());
    EXPECT_EQ(endedViews, 1);
    EXPECT_TRUE(move.arm());   // armed already: nothing again
    EXPECT_EQ(endedViews, 1);
    EXPECT_EQ(hub.importHolds, 1);   // for the whole move, until it ends
    ASSERT_TRUE(move.step(true, false));
    EXPECT_EQ(seconds(pics[2]), seconds(pics[3]) - 1.0);   // 12:00:29, one second before 12:00:30
    ASSERT_TRUE(move.step(true, false));
    EXPECT_EQ(seconds(pics[2]), seconds(pics[3]) + 1.0);   // 12:00:31, after it: the gap to 12:00:40 is wide
    EXPECT_EQ(undo.undoStepCount(), 1u);
    const std::vector<std::array<int64_t, 3>> marked = {{3, 2, 2}, {2, 3, 2}};   // 12:00:30 at 3, then at 2
    EXPECT_EQ(grid.markers, marked);
    grid.reset();
    move.end();
    EXPECT_EQ(endedViews, 2);
    move.end();   // ended already
    EXPECT_EQ(endedViews, 2);
    EXPECT_EQ(hub.importHolds, 0);
    EXPECT_EQ(undo.undoStepCount(), 1u);
    EXPECT_EQ(grid.markers.back(), (std::array<int64_t, 3>{-1, -1, -1}));
    EXPECT_GT(grid.scrolls, 0);   // the grid brings the selection into view
    // Item by item the folder fields keep no start values; they follow each step and end plainly.
    EXPECT_EQ(hub.folderFields, "UUE");
    EXPECT_TRUE(timeline.tempFolderUIValues().empty());
    timeline.setGridView(nullptr);
    timeline.setShouldSendMultiSelectionChangeNotifications(false);
    undo.undo();
    EXPECT_EQ(seconds(pics[2]), start.secondsSince1970() + 10.0);

    // Away and back: no undo step at all.
    const std::size_t before = undo.undoStepCount();
    ASSERT_TRUE(move.arm());
    ASSERT_TRUE(move.step(true, false));   // 12:00:29
    ASSERT_TRUE(move.step(false, false));   // one second after 12:00:09: where it started
    EXPECT_EQ(seconds(pics[2]), start.secondsSince1970() + 10.0);
    move.end();
    EXPECT_EQ(undo.undoStepCount(), before);
    EXPECT_FALSE(undo.canUndo() && undo.undoStepCount() > before);

    // A folder shifted as a whole moves only against another open folder's items; arming keeps the folder fields'
    // start values (and the end drops them).
    folder.setSfEditMode(EditMode::Folder);
    EXPECT_FALSE(move.arm());
    MySingleFolder& other = folders.add(QStringLiteral("B"), 2, true);
    folder_testing::addItem(other, QStringLiteral("B.JPG"), start.addingTimeInterval(100.0));
    hub.rebuild();
    hub.folderFields.clear();
    timeline.setTempFolderUIValues({0, 0, 0, 0, 0});
    ASSERT_TRUE(move.arm());
    move.end();
    EXPECT_EQ(hub.folderFields, "CE");
    EXPECT_TRUE(timeline.tempFolderUIValues().empty());
}

// A step the date correction refuses registers nothing: the next step and the end never undo what the user did
// before the move.
TEST(KeyboardLiveMove, ARefusedStepNeverUndoesAnEarlierAction) {
    timeline_testing::Folders folders;
    MySingleFolder& folder = folders.add(QStringLiteral("A"), 1, true);
    const platform::Date start = testing_support::utcDate(2024, 6, 1, 12);
    std::vector<MySinglePic*> pics;
    for (int i = 0; i < 5; ++i) {
        pics.push_back(
            folder_testing::addItem(folder, QStringLiteral("P%1.JPG").arg(i), start.addingTimeInterval(10.0 * i)));
    }
    LiveMoveTimelines t(folders, folder);
    ApplyingHub& hub = t.hub;
    MyTimeline& timeline = t.controller.theTimelineView_1();
    platform::UndoManager& undo = t.appHub.undo;

    // The user's own earlier change: P0 one minute later.
    int earlierUndone = 0;
    pics[0]->dates().updateSinglePicModificationBy(60.0);
    undo.registerUndo(pics[0], [&] {
        ++earlierUndone;
        pics[0]->dates().updateSinglePicModificationBy(-60.0);
    });
    undo.closeEventGroup();
    hub.rebuild();
    timeline.selectThumb(pics[2]);

    KeyboardLiveMove move(timeline);
    ASSERT_TRUE(move.arm());
    hub.refuse = true;
    ASSERT_TRUE(move.step(true, false));   // found a place, but the date correction refused it
    ASSERT_TRUE(move.step(true, false));
    move.end();
    EXPECT_EQ(earlierUndone, 0);
    EXPECT_EQ(undo.undoStepCount(), 1u);
    EXPECT_EQ(seconds(pics[2]), start.secondsSince1970() + 20.0);
}

// Each step is announced as a keyboard move over the positions it changed (the take-back of the step before and the
// step itself each add where the item then stands), and only while it runs; the moving item holds its start date as
// its live date from the first step on, and the end announces the last positions once more, the live dates gone.
TEST(KeyboardLiveMove, StepsAnnounceTheirPositionsAndTheItemHoldsItsStartDate) {
    timeline_testing::Folders folders;
    MySingleFolder& folder = folders.add(QStringLiteral("A"), 1, true);
    const platform::Date start = testing_support::utcDate(2024, 6, 1, 12);
    std::vector<MySinglePic*> pics;
    for (const double at : {0.0, 9.0, 10.0, 30.0, 40.0}) {
        pics.push_back(
            folder_testing::addItem(folder, QStringLiteral("P%1.JPG").arg(at), start.addingTimeInterval(at)));
    }
    MySingleFolder& other = folders.add(QStringLiteral("B"), 2, true);
    MySinglePic* elsewhere = folder_testing::addItem(other, QStringLiteral("B.JPG"), start.addingTimeInterval(100.0));
    LiveMoveTimelines t(folders, folder);
    MyTimelinesController& controller = t.controller;
    MyTimeline& timeline = controller.theTimelineView_1();
    timeline.selectThumb(pics[2]);   // 12:00:10, position 2
    using Range = MyTimelinesController::AffectedRange;
    using Action = std::pair<CurrentAction, Range>;
    std::vector<Action> rebuilt;
    const std::function<void()> build = t.hub.rebuild;
    t.hub.rebuild = [&] {
        build();
        rebuilt.emplace_back(controller.currentActionAffectedType(), controller.currentActionAffectedObjectsRange());
    };
    const auto liveDatesSet = [&pics, elsewhere] {
        std::vector<MySinglePic*> set;
        for (MySinglePic* pic : pics) {
            if (pic->dates().tempTimeDuringLiveMod().has_value()) {
                set.push_back(pic);
            }
        }
        EXPECT_FALSE(elsewhere->dates().tempTimeDuringLiveMod().has_value());
        return set;
    };
    constexpr CurrentAction kMove = CurrentAction::KeyboardMove;

    KeyboardLiveMove move(timeline);
    ASSERT_TRUE(move.arm());
    EXPECT_TRUE(liveDatesSet().empty());   // armed, no step yet
    ASSERT_TRUE(move.step(true, false));   // 12:00:29, still at position 2
    EXPECT_EQ(rebuilt, (std::vector<Action>{{kMove, Range{2, 1}}}));
    EXPECT_EQ(controller.currentActionAffectedType(), CurrentAction::None);
    EXPECT_EQ(liveDatesSet(), std::vector<MySinglePic*>{pics[2]});
    EXPECT_EQ(pics[2]->dates().tempTimeDuringLiveModSave(), platform::OptionalDate(start.addingTimeInterval(10.0)));
    rebuilt.clear();
    ASSERT_TRUE(move.step(true, false));   // taken back to 12:00:10 at 2, then 12:00:31 at 3
    EXPECT_EQ(rebuilt, (std::vector<Action>{{kMove, Range{2, 1}}, {kMove, Range{2, 2}}}));
    EXPECT_EQ(pics[2]->indexInSource_filtered(), 3);
    EXPECT_EQ(pics[2]->dates().tempTimeDuringLiveModSave(), platform::OptionalDate(start.addingTimeInterval(10.0)));

    // What the moved item affects: the multi-selection's members when there is one; else, with the selected folder
    // shifted as a whole, that folder's items; else the main item.
    struct Case {
        const char* name;
        PicSet multi;
        EditMode mode;
        MySinglePic* pic;
        bool effected;
    };
    for (const Case& c : {Case{"the main item", {}, EditMode::SingleItem, pics[2], true},
                          Case{"another item", {}, EditMode::SingleItem, pics[3], false},
                          Case{"a member", {pics[0], pics[2]}, EditMode::SingleItem, pics[0], true},
                          Case{"not a member", {pics[0], pics[2]}, EditMode::SingleItem, pics[4], false},
                          Case{"the moved folder's item", {}, EditMode::Folder, pics[4], true},
                          Case{"another folder's item", {}, EditMode::Folder, elsewhere, false}}) {
        SCOPED_TRACE(c.name);
        timeline.multiSelectionReplaceAll(c.multi);
        t.hub.folderMode = c.mode;
        EXPECT_EQ(move.isPicEffected(*c.pic), c.effected);
    }
    timeline.multiSelectionReplaceAll({});
    t.hub.folderMode = EditMode::SingleItem;

    // The end: the list's refresh finds the move over its last positions once more, and no live date left.
    std::vector<Action> refreshed;
    std::vector<MySinglePic*> liveAtRefresh{nullptr};
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kRefreshSelectionListSourceIfVisible, [&](const platform::Notification&) {
            refreshed.emplace_back(controller.currentActionAffectedType(),
                                   controller.currentActionAffectedObjectsRange());
            liveAtRefresh = liveDatesSet();
        });
    move.end();
    EXPECT_EQ(refreshed, (std::vector<Action>{{kMove, Range{2, 2}}}));
    EXPECT_TRUE(liveAtRefresh.empty());
    EXPECT_EQ(controller.currentActionAffectedType(), CurrentAction::None);
    EXPECT_TRUE(liveDatesSet().empty());
}

// The keyboard move's marks: a bracket one second before A (type 2) or after B (type 3); pointers towards the chosen
// gap at A's right and B's left (types 1, 4, 5), two pairs in a cell up to 150 points high and three above; the
// highlight blinks from 0 to 0.5 and back every second and grows with a multi-selection.
TEST(LiveMoveMarks, BracketsPointersAndTheBlink) {
    using live_move_marks::Mark;
    // T 100, S 24, borders 40 and 10, raised 20: item 3's cell starts at x 399, y -21; 126 wide and 202 high.
    const live_move_marks::Cell cell{3, 100.0, 24.0, 40.0, 10.0, 20.0};
    EXPECT_EQ(live_move_marks::marksFor(cell, 2, true, false),
              (std::vector<Mark>{{Mark::Kind::Bracket, 3, QRectF(410, 29, 2, 102), {}, false}}));
    EXPECT_EQ(live_move_marks::marksFor(cell, 3, false, true),
              (std::vector<Mark>{{Mark::Kind::Bracket, 2, QRectF(512, 29, 2, 102), {}, false}}));
    const std::vector<Mark> a = live_move_marks::marksFor(cell, 4, true, false);
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0].tip.x(), 522.0);
    EXPECT_FALSE(a[0].inner);
    EXPECT_EQ(a[3].tip.x(), 517.0);
    EXPECT_TRUE(a[3].inner);
    EXPECT_NEAR(a[0].tip.y(), -21.0 + 202.0 - 202.0 / 3.0, 1e-9);
    EXPECT_EQ(a[2].tip.y(), -21.0 + 101.0);
    const std::vector<Mark> b = live_move_marks::marksFor(cell, 5, false, true);
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(b[0].type, 2);
    EXPECT_EQ(b[0].tip.x(), 404.0);
    EXPECT_EQ(b[3].tip.x(), 409.0);
    // A cell of at most 150 points: two pairs.
    EXPECT_EQ(live_move_marks::marksFor({3, 60.0, 24.0, 40.0, 10.0, 20.0}, 1, true, false).size(), 4u);
    // Nothing for the other item of a one-second step, nor without a step.
    EXPECT_TRUE(live_move_marks::marksFor(cell, 2, false, true).empty());
    EXPECT_TRUE(live_move_marks::marksFor(cell, 0, true, false).empty());

    EXPECT_EQ(live_move_marks::blinkOpacity(0), 0.0);
    EXPECT_DOUBLE_EQ(live_move_marks::blinkOpacity(500), 0.5);
    EXPECT_EQ(live_move_marks::blinkOpacity(1000), 0.0);
    EXPECT_LT(live_move_marks::blinkOpacity(250), 0.25);   // eases in
    EXPECT_DOUBLE_EQ(live_move_marks::blinkOpacity(750), live_move_marks::blinkOpacity(250));
    const QRectF thumb(100, 10, 80, 80);
    EXPECT_EQ(live_move_marks::highlightFrame(thumb, false, 7.0, 4.0), thumb);
    EXPECT_EQ(live_move_marks::highlightFrame(thumb, true, 7.0, 4.0), QRectF(98, 8, 84, 84));
}
