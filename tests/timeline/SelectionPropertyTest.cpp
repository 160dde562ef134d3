#include "tests/timeline/TimelinesTestDoubles.h"

#include "media/item/MySinglePic.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using timeline_testing::TimelinesFixture;

// Random sequences of the selection operations, on two timelines in every selections mode, with ratings changing
// underneath: after each step every shown timeline's multi-selection is empty or holds two or more items with the
// main item, and a main item never stands beside a target.
TEST(SelectionProperty, RandomOperationsKeepTheMultiSelectionRule) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        TimelinesFixture f(12, 5, seed % 2 == 0);
        MyTimelinesController& c = *f.controller;
        MyTimeline* second = c.addTimelineForMode(SecondTimeline::Mirror);
        second->setView(&f.view2);
        std::mt19937_64 random(seed);
        const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
        const auto anyItem = [&]() -> MySinglePic* {
            const std::vector<MySinglePic*>& full = c.source_full();
            return full[pick(full.size())];
        };
        const auto someItems = [&] {
            std::vector<MySinglePic*> items;
            for (size_t n = pick(5); n > 0; --n) {
                items.push_back(anyItem());
            }
            return items;
        };
        std::vector<std::string> trail;
        for (int step = 0; step < 300; ++step) {
            MyTimeline& t = pick(2) == 0 ? f.main() : *second;
            c.setLastFirstResp(&t);
            const size_t op = pick(24);
            trail.push_back(std::to_string(op));
            switch (op) {
            case 0:
                t.selectThumb(anyItem());
                break;
            case 1:
                t.selectThumbOrTarget(anyItem());
                break;
            case 2:
                t.selectThumbPossiblyKeepingMultiSelection(anyItem(), pick(2) == 0);
                break;
            case 3:
                t.selectThumbRemovingMultiSelection_redrawing(anyItem());
                break;
            case 4:
                t.selectThumbWithAddingToMultiSelection(anyItem(), pick(2) == 0);
                break;
            case 5:
                c.selectThumbRemovingOldMainWithAddingToMultiSelection(anyItem(), t);
                break;
            case 6:
                c.multiSelectionAdd(anyItem(), t, true);
                break;
            case 7:
                c.multiSelectionRemove(anyItem(), t, true);
                break;
            case 8:
                c.multiSelectionAddFromSet(someItems(), t);
                break;
            case 9:
                c.multiSelectionRemoveFromSet(someItems(), t);
                break;
            case 10:
                c.multiSelectionRemoveAll(t, pick(2) == 0);
                break;
            case 11:
                t.deselectAll_redrawing();
                break;
            case 12:
                t.clearSelection();
                break;
            case 13:
                t.invertSelection();
                break;
            case 14:
                t.selectNextIsKeeper(pick(2) == 0);
                break;
            case 15:
                t.selectNextThumbBeforeRemovingFromMultiSelection();
                break;
            case 16:
                t.multiSelectAllFrom(nullptr, t.picSelection() ? t.picSelection() : anyItem(), anyItem(), true);
                break;
            case 17:
                t.changeSelectionToJustTarget_redrawing(anyItem());
                break;
            case 18:
                c.toggleTimelinesSelectionsMode(selectionsMode::fromNumber(static_cast<int64_t>(1 + pick(3))));
                break;
            case 19:
                t.toggleKeeper(anyItem());
                break;
            case 20:
                t.setKeeperSelection();
                break;
            case 21:
                t.selectNextFspKeeper();
                break;
            case 22:
                c.redrawDraggedPics(t.sortedAllSelectedThumbsArray(), t);
                c.dragEnded();
                break;
            case 23:
                t.simpleSelectThumbWithIndex(static_cast<int64_t>(pick(t.source_filtered().size() + 1)) - 1);
                break;
            }
            for (MyTimeline* timeline : c.visibleTimelines()) {
                ASSERT_TRUE(timeline->isMultiSelectionConsistent())
                    << "timeline " << timeline->slot() << " after " << testing::PrintToString(trail);
                ASSERT_FALSE(timeline->picSelection() && timeline->currentSelectionTarget())
                    << "timeline " << timeline->slot() << " after " << testing::PrintToString(trail);
            }
        }
    }
}

}   // namespace
