#include "fullscreen/FspOpening.h"

#include "media/item/MySinglePic.h"
#include "tests/media/MediaTestDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

std::shared_ptr<MySinglePic> openingItem(const char* name) {
    return std::make_shared<MySinglePic>(media_testing::neutralHub(), QLatin1String(name), DateSource::ExifOriginal,
                                         platform::OptionalDate());
}

}   // namespace

// The origin is the navigation's segment, except that in a split the active list or map wins.
TEST(FspOpeningTest, Origins) {
    struct Row {
        int64_t tag;
        SplitType split;
        bool listActive;
        bool mapActive;
        int64_t origin;
    };
    for (const Row& row : {Row{1, SplitType::None, false, false, 1}, Row{3, SplitType::None, false, false, 3},
                           Row{4, SplitType::None, true, false, 4}, Row{2, SplitType::None, false, true, 2},
                           Row{3, SplitType::ListAndMap, true, false, 4}, Row{3, SplitType::GridAndMap, false, true, 2},
                           Row{3, SplitType::GridAndMap, false, false, 3}, Row{0, SplitType::None, false, false, 0},
                           // Without a split an active list does not change the segment's origin.
                           Row{3, SplitType::None, true, false, 3}}) {
        EXPECT_EQ(fsp_opening::originFor(row.tag, row.split, row.listActive, row.mapActive), row.origin)
            << row.tag << " " << splitType::number(row.split) << " " << row.listActive << row.mapActive;
    }
}

// Which item the preview starts with, rule by rule from the strongest.
TEST(FspOpeningTest, StartItem) {
    const auto listFirst = openingItem("list.jpg");
    const auto multiFirst = openingItem("multi1.jpg");
    const auto multiSecond = openingItem("multi2.jpg");
    const auto filtered = openingItem("first.jpg");
    const auto target = openingItem("target.jpg");
    const auto gridTarget = openingItem("grid.jpg");
    const auto full = [&] {
        fsp_opening::StartInputs in;
        in.origin = 4;
        in.listFirstSelectable = listFirst.get();
        in.sortedMultiSelection = {multiFirst.get(), multiSecond.get()};
        in.firstFiltered = filtered.get();
        in.selectionTarget = target.get();
        in.gridSelectionTarget = gridTarget.get();
        return in;
    };
    struct Row {
        const char* name;
        std::function<void(fsp_opening::StartInputs&)> change;
        MySinglePic* expected;
        bool stop;
    };
    const Row rows[] = {
        {"list origin", [](auto&) {}, listFirst.get(), false},
        {"multi-selection", [](auto& in) { in.origin = 1; }, multiFirst.get(), false},
        {"multi-selection over the list's absent item", [](auto& in) { in.listFirstSelectable = nullptr; },
         multiFirst.get(), false},
        {"from the front",
         [](auto& in) {
             in.origin = 1;
             in.sortedMultiSelection.clear();
             in.fromFront = true;
         },
         filtered.get(), false},
        {"selection target",
         [](auto& in) {
             in.origin = 3;
             in.sortedMultiSelection.clear();
         },
         target.get(), false},
        {"grid's target while a preview opens",
         [](auto& in) {
             in.origin = 3;
             in.sortedMultiSelection.clear();
             in.isAnyPrevOpening = true;
         },
         gridTarget.get(), false},
        {"first filtered while a preview opens",
         [](auto& in) {
             in.origin = 1;
             in.sortedMultiSelection.clear();
             in.isAnyPrevOpening = true;
         },
         filtered.get(), false},
        {"first filtered without targets",
         [](auto& in) {
             in.origin = 3;
             in.sortedMultiSelection.clear();
             in.selectionTarget = nullptr;
             in.gridSelectionTarget = nullptr;
         },
         filtered.get(), false},
        {"a main item stays", [](auto& in) { in.hasMainSelection = true; }, nullptr, false},
        {"a main item gives way from the front",
         [](auto& in) {
             in.hasMainSelection = true;
             in.fromFront = true;
             in.origin = 1;
         },
         multiFirst.get(), false},
        {"empty source", [](auto& in) { in.firstFiltered = nullptr; }, nullptr, true},
        {"empty source of a restored preview",
         [](auto& in) {
             in.firstFiltered = nullptr;
             in.isEmptyFspAllowed = true;
             in.origin = 1;
             in.sortedMultiSelection.clear();
             in.selectionTarget = nullptr;
         },
         nullptr, false},
    };
    for (const Row& row : rows) {
        fsp_opening::StartInputs in = full();
        row.change(in);
        const fsp_opening::Start start = fsp_opening::chooseStartItem(in);
        EXPECT_EQ(start.pic, row.expected) << row.name;
        EXPECT_EQ(start.stop, row.stop) << row.name;
    }
}

// A first item for an empty selection: the list's while it shows alone or is active, else the first visible item of
// the shown folder, else (not with the map alone) the first filtered item, which may be a target in another folder.
TEST(FspOpeningTest, FirstItemForAnEmptySelection) {
    const auto listFirst = openingItem("list.jpg");
    const auto visible = openingItem("visible.jpg");
    const auto filtered = openingItem("first.jpg");
    struct Row {
        const char* name;
        std::function<void(fsp_opening::FirstItemInputs&)> change;
        MySinglePic* expected;
        bool orTarget;
    };
    const Row rows[] = {
        {"visible item of the folder", [](auto&) {}, visible.get(), false},
        {"list alone", [](auto& in) { in.listVisible = true; }, listFirst.get(), false},
        {"list alone without a selectable item",
         [](auto& in) {
             in.listVisible = true;
             in.listFirstSelectable = nullptr;
         },
         nullptr, false},
        {"inactive list in a split",
         [](auto& in) {
             in.listVisible = true;
             in.split = true;
         },
         visible.get(), false},
        {"active list in a split",
         [](auto& in) {
             in.listVisible = true;
             in.split = true;
             in.listActive = true;
         },
         listFirst.get(), false},
        {"first filtered as target", [](auto& in) { in.firstVisibleOfSelectedFolder = nullptr; }, filtered.get(), true},
        {"map alone",
         [](auto& in) {
             in.firstVisibleOfSelectedFolder = nullptr;
             in.mapVisible = true;
         },
         nullptr, false},
        {"map in a split",
         [](auto& in) {
             in.firstVisibleOfSelectedFolder = nullptr;
             in.mapVisible = true;
             in.split = true;
         },
         filtered.get(), true},
        {"blocked", [](auto& in) { in.blocked = true; }, nullptr, false},
    };
    for (const Row& row : rows) {
        fsp_opening::FirstItemInputs in;
        in.listFirstSelectable = listFirst.get();
        in.firstVisibleOfSelectedFolder = visible.get();
        in.firstFiltered = filtered.get();
        row.change(in);
        const fsp_opening::FirstItem first = fsp_opening::firstActiveThumb(in);
        EXPECT_EQ(first.pic, row.expected) << row.name;
        EXPECT_EQ(first.orTarget, row.orTarget) << row.name;
    }
}
