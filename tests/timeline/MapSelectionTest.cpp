#include "tests/timeline/TimelinesTestDoubles.h"

#include "media/item/MySinglePic.h"

#include <gtest/gtest.h>

namespace {

using timeline_testing::TimelinesFixture;

// Folder A changes items one by one; A2, A5 and A8 have a location.
class MapSelectionTest : public testing::Test {
protected:
    MapSelectionTest() {
        for (const int i : {2, 5, 8}) {
            f.itemsA[static_cast<size_t>(i)]->location().setGpsLat(48.0 + i);
            f.itemsA[static_cast<size_t>(i)]->location().setGpsLong(11.0);
        }
    }
    MySinglePic* a(int i) { return f.itemsA[static_cast<size_t>(i)]; }
    TimelinesFixture f;
};

TEST_F(MapSelectionTest, ShiftClickSelectsTheRangeOfLocatedOrOfAllItems) {
    MyTimeline& main = f.main();
    main.selectThumb(a(2));
    main.toggleSelectionStateFor(a(8), 2, false);
    EXPECT_EQ(main.multiSelectionNEW(), PicSet({a(2), a(5), a(8)}));
    EXPECT_EQ(main.picSelection(), a(8));

    main.selectThumbRemovingMultiSelection_redrawing(a(2));
    main.toggleSelectionStateFor(a(5), 2, true);
    EXPECT_EQ(main.multiSelectionNEW(), PicSet({a(2), a(3), a(4), a(5)}));
    EXPECT_EQ(main.picSelection(), a(5));
}

TEST_F(MapSelectionTest, CommandClickTogglesAndPlainClickSelects) {
    MyTimeline& main = f.main();
    main.selectThumb(a(2));
    main.toggleSelectionStateFor(a(4), 1, false);
    EXPECT_EQ(main.multiSelectionNEW(), PicSet({a(2), a(4)}));
    EXPECT_EQ(main.picSelection(), a(4));
    main.toggleSelectionStateFor(a(4), 1, false);
    EXPECT_EQ(main.picSelection(), a(2));
    EXPECT_TRUE(main.multiSelectionNEW().empty());

    main.toggleSelectionStateFor(a(6), 0, false);
    EXPECT_EQ(main.picSelection(), a(6));
    // A folder shifted as a whole: the item alone.
    main.toggleSelectionStateFor(f.itemsB[1], 1, false);
    EXPECT_EQ(main.picSelection(), f.itemsB[1]);
    EXPECT_TRUE(main.multiSelectionNEW().empty());
}

TEST_F(MapSelectionTest, ACommandClickChoosesTheMainItemsFolderFirstWhenTheItemIsNotTheChosenFolders) {
    // Choosing the main item's folder makes A the selected folder again.
    f.hub.folderSwitch = [this] { f.hub.selected = f.a; };
    const struct {
        const char* name;
        MediaFolder* chosen;
        int folderSwitches;
    } cases[] = {
        {"no folder chosen in the sidebar", nullptr, 1},
        {"another folder chosen", f.b, 1},
        {"the item's own folder chosen", f.a, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MyTimeline& main = f.main();
        f.hub.selected = f.a;
        main.selectThumbRemovingMultiSelection_redrawing(a(2));
        f.hub.selected = c.chosen;
        f.hub.folderSwitches = 0;
        main.toggleSelectionStateFor(a(5), 1, false);
        EXPECT_EQ(f.hub.folderSwitches, c.folderSwitches);
        // Both the earlier main item and the clicked one are selected, the clicked one main.
        EXPECT_EQ(main.multiSelectionNEW(), PicSet({a(2), a(5)}));
        EXPECT_EQ(main.picSelection(), a(5));
    }
}

TEST_F(MapSelectionTest, ItemsWithoutLocationBetweenLocatedMembers) {
    MyTimeline& main = f.main();
    EXPECT_FALSE(main.unselectedMediaWithoutLocationBetweenSelection({}, true));
    // A located item that is not a member closes the stretch.
    EXPECT_EQ(main.unselectedMediaWithoutLocationBetweenSelection({a(2), a(8)}, true), PicSet{});
    EXPECT_EQ(main.unselectedMediaWithoutLocationBetweenSelection({a(2), a(5), a(8)}, true),
              PicSet({a(3), a(4), a(6), a(7)}));
    EXPECT_EQ(main.unselectedMediaWithoutLocationBetweenSelection({a(2), a(5)}, false), PicSet({a(3), a(4)}));

    main.selectThumb(a(5));
    main.setSelectedThumbs({a(2), a(5), a(8)});
    EXPECT_EQ(main.multiSelectedBefore(a(6)), a(5));
    EXPECT_EQ(main.multiSelectedBefore(a(1)), a(2));
    EXPECT_EQ(main.multiSelectedBefore(a(5)), a(2));
}

}   // namespace
