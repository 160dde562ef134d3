// "Select all" over a timeline that records what it was asked: the folder's shown items join the multi-selection, a
// shorter list given by a caller replaces it, the main item stays when it belongs to the folder, and the map as the
// active pane selects its located items.

#include "datetime/NavigationCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Stand-ins for items: only their addresses matter.
MySinglePic* item(int n) { return reinterpret_cast<MySinglePic*>(static_cast<uintptr_t>(0x1000 + 16 * n)); }

class RecordingTimeline : public navigation::SelectAllTarget {
public:
    MySinglePic* picSelection() const override { return main; }
    size_t multiSelectionCount() const override { return multi.size(); }
    bool multiSelectionContains(MySinglePic* pic) const override { return multi.count(pic) > 0; }
    std::vector<MySinglePic*> sortedVisibleThumbsFromSelectedFolder() const override { return shown; }
    void multiSelectionReplaceAll(const std::vector<MySinglePic*>& pics) override {
        multi = {pics.begin(), pics.end()};
    }
    void multiSelectionAddFromArray(const std::vector<MySinglePic*>& pics) override {
        multi.insert(pics.begin(), pics.end());
    }
    bool isSelectionFromActiveFolder() const override {
        return main && std::find(shown.begin(), shown.end(), main) != shown.end();
    }
    void showUnchangedMainSelection() override { ++shownUnchanged; }
    void selectThumbPossiblyKeepingMultiSelection(MySinglePic* pic) override {
        main = pic;
        if (!multi.count(pic)) {
            multi.clear();
        }
    }
    void clearPreFilterValues() override { ++preFilterCleared; }
    bool isMapActive() const override { return mapActive; }
    std::vector<MySinglePic*> mapSelectAllSet() const override { return located; }
    void setSelectionFromSet(const std::vector<MySinglePic*>& pics) override {
        multi = {pics.begin(), pics.end()};
        if (!multi.count(main)) {
            main = pics.front();
        }
    }

    std::vector<MySinglePic*> shown;
    MySinglePic* main = nullptr;
    std::set<MySinglePic*> multi;
    bool mapActive = false;
    std::vector<MySinglePic*> located;
    int shownUnchanged = 0;
    int preFilterCleared = 0;
};

TEST(SelectAll, FolderItemsJoinTheMultiSelection) {
    RecordingTimeline timeline;
    timeline.shown = {item(1), item(2), item(3)};
    timeline.main = item(2);
    navigation::selectAll(timeline);
    EXPECT_EQ(timeline.main, item(2));
    EXPECT_EQ(timeline.multi, (std::set<MySinglePic*>{item(1), item(2), item(3)}));
    EXPECT_EQ(timeline.shownUnchanged, 1);
    EXPECT_EQ(timeline.preFilterCleared, 1);   // the same main item, a larger multi-selection

    // No main item of the folder: the first shown item becomes the main item and keeps the multi-selection.
    RecordingTimeline other;
    other.shown = {item(1), item(2)};
    other.main = item(9);
    navigation::selectAll(other);
    EXPECT_EQ(other.main, item(1));
    EXPECT_EQ(other.multi.size(), 2u);
    EXPECT_EQ(other.preFilterCleared, 0);

    // One shown item: it becomes the main item, without a multi-selection.
    RecordingTimeline single;
    single.shown = {item(1)};
    navigation::selectAll(single);
    EXPECT_EQ(single.main, item(1));
    EXPECT_TRUE(single.multi.empty());

    // Nothing shown: nothing selected.
    RecordingTimeline empty;
    navigation::selectAll(empty);
    EXPECT_EQ(empty.main, nullptr);
}

TEST(SelectAll, GivenItemsReplaceOrJoinTheSelection) {
    // Fewer than the folder shows: they replace the multi-selection; the main item outside them moves to the first.
    RecordingTimeline timeline;
    timeline.shown = {item(1), item(2), item(3), item(4)};
    timeline.main = item(1);
    timeline.multi = {item(1), item(4)};
    navigation::selectAll(timeline, std::vector<MySinglePic*>{item(2), item(3)});
    EXPECT_EQ(timeline.main, item(2));
    EXPECT_EQ(timeline.multi, (std::set<MySinglePic*>{item(2), item(3)}));
    EXPECT_EQ(timeline.shownUnchanged, 0);

    // A main item among them stays.
    RecordingTimeline keeping;
    keeping.shown = {item(1), item(2), item(3), item(4)};
    keeping.main = item(3);
    navigation::selectAll(keeping, std::vector<MySinglePic*>{item(2), item(3)});
    EXPECT_EQ(keeping.main, item(3));
    EXPECT_EQ(keeping.shownUnchanged, 1);

    // As many as the folder shows: they join the multi-selection.
    RecordingTimeline joining;
    joining.shown = {item(1), item(2)};
    joining.main = item(1);
    joining.multi = {item(1), item(7)};
    navigation::selectAll(joining, std::vector<MySinglePic*>{item(1), item(2)});
    EXPECT_EQ(joining.multi, (std::set<MySinglePic*>{item(1), item(2), item(7)}));
}

TEST(SelectAll, MapSelectsItsLocatedItems) {
    RecordingTimeline timeline;
    timeline.mapActive = true;
    timeline.shown = {item(1), item(2)};
    timeline.main = item(1);
    navigation::selectAll(timeline);   // no located item: nothing happens
    EXPECT_TRUE(timeline.multi.empty());
    EXPECT_EQ(timeline.main, item(1));

    timeline.located = {item(1), item(5)};
    navigation::selectAll(timeline);
    EXPECT_EQ(timeline.multi, (std::set<MySinglePic*>{item(1), item(5)}));
    EXPECT_EQ(timeline.main, item(1));
    EXPECT_EQ(timeline.preFilterCleared, 1);
}

}   // namespace
