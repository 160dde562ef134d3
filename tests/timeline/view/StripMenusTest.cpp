#include "timeline/view/StripMenus.h"

#include "tests/timeline/TimelinesTestDoubles.h"

#include "media/item/MySinglePic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace strip_menus;
using timeline_testing::TimelinesFixture;

std::set<int> tagsOf(const Menu& menu) {
    std::set<int> tags;
    for (const Item& item : menu.items) {
        if (!item.separator && item.tag != 0) {
            tags.insert(item.tag);
        }
    }
    return tags;
}

// A selection of two items of a single-item folder, the clicked one main; the map hidden.
ItemMenuInput activeInput() {
    ItemMenuInput in;
    in.active = true;
    in.inSelectedRow = true;
    in.mainFolderSingleMode = true;
    in.multiEmpty = false;
    PicFacts main;
    main.isMain = true;
    main.hasSinglePicModeDate = true;
    main.hasGroupLocationChange = true;
    main.exifTagsAddable = true;
    main.shouldAddExifTags = true;
    main.ambiguous = true;
    in.clicked = main;
    in.selected = {main, PicFacts{}};
    in.anyTracks = true;
    return in;
}

// The selection's summary line and the move parent stay in every active menu.
TEST(StripMenus, TheActiveMenuKeepsRemovesAndTitlesByTag) {
    struct Case {
        const char* name;
        std::function<void(ItemMenuInput&)> change;
        std::set<int> expected;
    };
    const Case cases[] = {
        {"a single-item folder, map hidden",
         [](ItemMenuInput&) {},
         {1, 3, 5, 6, 15, 18, 21, 23, 24, 30, 33, 40, 151, 200}},
        {"ignored metadata", [](ItemMenuInput& in) { in.folderIgnored = true; }, {18, 200}},
        {"ignored metadata, map visible",
         [](ItemMenuInput& in) { in.folderIgnored = in.mapVisible = true; },
         {18, 116, 200}},
        {"folder mode", [](ItemMenuInput& in) { in.folderMode = true; }, {1, 3, 6, 18, 21, 30, 33, 40, 200}},
        {"map visible, grid not split",
         [](ItemMenuInput& in) { in.mapVisible = true; },
         {1, 3, 5, 6, 18, 21, 23, 24, 25, 30, 33, 40, 116, 200}},
        {"map visible, grid split",
         [](ItemMenuInput& in) {
             in.mapVisible = true;
             in.gridSplitTypeZero = false;
         },
         {1, 3, 5, 6, 15, 18, 21, 23, 24, 25, 30, 33, 40, 116, 151, 200}},
        {"map visible with the date view open",
         [](ItemMenuInput& in) { in.mapVisible = in.tdvVisible = true; },
         {1, 3, 5, 6, 18, 21, 23, 24, 30, 33, 40, 116, 200}},
        {"nothing to reset, relocate, tag, link or correct",
         [](ItemMenuInput& in) {
             in.selected = {PicFacts{}, PicFacts{}};
             in.clicked = {};
             in.anyTracks = false;
         },
         {1, 3, 6, 15, 18, 40, 151, 200}},
        {"the date change and the align refused",
         [](ItemMenuInput& in) { in.changeDatesAllowed = in.alignByCopyingAllowed = false; },
         {3, 5, 6, 15, 18, 21, 23, 24, 30, 33, 40, 200}},
    };
    for (const Case& c : cases) {
        ItemMenuInput in = activeInput();
        c.change(in);
        EXPECT_EQ(tagsOf(itemMenu(in)), c.expected) << c.name;
    }

    // Folder mode takes the tag items from the clicked item alone.
    ItemMenuInput folderMode = activeInput();
    folderMode.folderMode = true;
    folderMode.clicked = {};
    folderMode.selected[1].exifTagsAddable = true;
    EXPECT_FALSE(itemMenu(folderMode).containsTag(33));

    // Titles: the align item is off without a multi-selection; the track link and ambiguity titles follow the
    // selection; the ambiguity count stops at 2.
    ItemMenuInput single = activeInput();
    single.multiEmpty = true;
    single.selected = {single.clicked};
    const Menu one = itemMenu(single);
    EXPECT_FALSE(one.itemWithTag(15)->enabled);
    EXPECT_EQ(one.itemWithTag(30)->titleKey, QStringLiteral("thumbCM_setTrackLinkState_single"));
    EXPECT_EQ(one.itemWithTag(21)->titleKey, QStringLiteral("ambiguityCorrection_mainMenu_single"));
    single.selected[0].dependentAmbiguous = true;
    EXPECT_EQ(itemMenu(single).itemWithTag(21)->titleKey, QStringLiteral("ambiguityCorrection_mainMenu_multi"));
    const Menu several = itemMenu(activeInput());
    EXPECT_TRUE(several.itemWithTag(15)->enabled);
    EXPECT_EQ(several.itemWithTag(30)->titleKey, QStringLiteral("thumbCM_setTrackLinkState_multi"));
    EXPECT_EQ(several.itemWithTag(21)->titleKey, QStringLiteral("ambiguityCorrection_mainMenu_selection"));
    PicFacts twice;
    twice.ambiguous = twice.dependentAmbiguous = true;
    EXPECT_EQ(ambiguityCount({twice, twice, twice}), 2);
    // The shelf item, for a single-item folder with a shelf shown.
    ItemMenuInput shelved = activeInput();
    shelved.shelfShown = true;
    EXPECT_NE(itemMenu(shelved).itemWithCommand(CommandId::ShelfMoveSelection), nullptr);
    shelved.folderMode = true;
    EXPECT_EQ(itemMenu(shelved).itemWithCommand(CommandId::ShelfMoveSelection), nullptr);
}

TEST(StripMenus, FileStateItems) {
    // One selected item restored from an older state that is not the main item: the single text with " (1)".
    ItemMenuInput in = activeInput();
    in.selected[1].unchangedState = FileState::Outdated;
    Menu menu = itemMenu(in);
    const Item* restored = menu.itemWithTag(8883);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->titleKey, QStringLiteral("menuItem_error_changed_5_file_single"));
    EXPECT_TRUE(restored->countOfOne);
    EXPECT_EQ(restored->command, CommandId::ReimportSelection);
    // No header for a single-item folder.
    EXPECT_TRUE(std::none_of(menu.items.begin(), menu.items.end(), [](const Item& item) {
        return item.titleKey == QStringLiteral("menuItem_error_changed_warning");
    }));
    // The main item itself: its text alone.
    in.selected[1].unchangedState = FileState::Unchanged;
    in.selected[0].unchangedState = FileState::Outdated;
    EXPECT_FALSE(itemMenu(in).itemWithTag(8883)->countOfOne);

    // Three restored items, pairs and single files: the mixed format with the count; a header in folder mode; the
    // changed and missing groups follow in that order.
    PicFacts pair;
    pair.unchangedState = FileState::Outdated;
    pair.isPair = true;
    PicFacts file;
    file.unchangedState = FileState::Outdated;
    in.selected = {pair, file, file, PicFacts{.unchangedState = FileState::SizeOrFileDatesChanged},
                   PicFacts{.unchangedState = FileState::Missing, .isPair = true}};
    in.mainFolderSingleMode = false;
    menu = itemMenu(in);
    std::vector<QString> keys;
    for (const Item& item : menu.items) {
        if (item.indentation == 1) {
            keys.push_back(item.titleKey);
        }
    }
    EXPECT_EQ(keys, (std::vector<QString>{QStringLiteral("menuItem_error_changed_warning"),
                                          QStringLiteral("menuItem_error_changed_5_mix_multi"),
                                          QStringLiteral("menuItem_error_changed_3_file_single"),
                                          QStringLiteral("menuItem_error_changed_1_bundle_single")}));
    EXPECT_EQ(menu.itemWithTag(8883)->count, 3);
    EXPECT_EQ(menu.itemWithCommand(CommandId::RemoveSelectionData)->titleKey,
              QStringLiteral("menuItem_error_changed_1_bundle_single"));
}

TEST(StripMenus, TheInactiveMenuAndTheViewOptions) {
    ItemMenuInput in;
    in.inSelectedRow = true;
    in.mainInSameRow = true;
    Menu menu = itemMenu(in);
    ASSERT_NE(menu.itemWithTag(1), nullptr);
    EXPECT_EQ(menu.itemWithTag(1)->titleKey, QStringLiteral("loaction_previewMenu_select"));
    EXPECT_EQ(menu.itemWithTag(1)->command, CommandId::ContextMenuThumbSelection);
    EXPECT_EQ(menu.itemWithTag(1)->target, Target::Timeline);
    EXPECT_EQ(menu.itemWithTag(2)->command, CommandId::ContextMenuExtendThumbSelection);
    EXPECT_FALSE(menu.containsTag(3));
    // The strip's view options follow: labels, gaps as the Alt alternate, the highlighting submenu.
    const Item* labels = menu.itemWithCommand(CommandId::ToggleTimeLabels);
    ASSERT_NE(labels, nullptr);
    const Item* gaps = menu.itemWithCommand(CommandId::ToggleTimeGaps);
    ASSERT_NE(gaps, nullptr);
    EXPECT_TRUE(gaps->alternate);
    EXPECT_EQ(gaps - labels, 1);
    EXPECT_TRUE(menu.delegateIsTimeline);
    // Nothing to add to: the extend item stays without a command.
    in.mainInSameRow = false;
    EXPECT_FALSE(itemMenu(in).itemWithTag(2)->enabled);
    // Another row: "select both", no extend item; a folder-mode folder: no extend item either.
    in.inSelectedRow = false;
    menu = itemMenu(in);
    EXPECT_EQ(menu.itemWithTag(1)->titleKey, QStringLiteral("loaction_previewMenu_selectBoth"));
    EXPECT_FALSE(menu.containsTag(2));
    in.inSelectedRow = true;
    in.folderMode = true;
    EXPECT_FALSE(itemMenu(in).containsTag(2));
    // With the live preview on there are no view options; other origins have none either.
    in.livePreviewOn = true;
    EXPECT_EQ(itemMenu(in).itemWithCommand(CommandId::ToggleTimeLabels), nullptr);
    in.livePreviewOn = false;
    in.origin = 2;
    EXPECT_EQ(itemMenu(in).itemWithTag(1)->titleKey, QStringLiteral("loaction_previewMenu_select"));
    EXPECT_EQ(itemMenu(in).itemWithCommand(CommandId::ToggleTimeLabels), nullptr);

    const Menu options = viewOptions();
    EXPECT_EQ(options.title, QStringLiteral("tlPassive"));
    ASSERT_EQ(options.items.size(), 4u);
    EXPECT_TRUE(options.items[2].separator);
    EXPECT_EQ(options.items[3].titleKey, QStringLiteral("menu_thumb_highlighting"));
    EXPECT_FALSE(options.items[3].submenu.empty());
}

TEST(StripMenus, RatingCheckMarksAndCommandEnabling) {
    const RatingFacts keeper{.keeper = true};
    const RatingFacts rejected{.rejected = true};
    const RatingFacts neutral{};
    struct Case {
        const char* name;
        std::optional<RatingFacts> main;
        std::vector<RatingFacts> multi;
        std::array<int, 6> expected;
    };
    const Case cases[] = {
        {"nothing selected", std::nullopt, {}, {0, 0, 0, 0, 0, 0}},
        {"a keeper alone", keeper, {}, {1, 1, 0, 0, 0, 0}},
        {"a neutral item alone", neutral, {}, {0, 0, 1, 1, 0, 0}},
        {"keepers all", keeper, {keeper, keeper}, {1, 1, 0, 0, 0, 0}},
        {"some keepers, some rejected", keeper, {keeper, rejected}, {1, -1, 0, 0, 0, -1}},
        {"a rejected main among neutral ones", rejected, {rejected, neutral, neutral}, {0, 0, 0, -1, 1, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ratingStates(c.main, c.multi), c.expected) << c.name;
    }

    EXPECT_FALSE(isCommandEnabled(CommandId::DecreaseSize, {.timelineHeight = 82.0}));
    EXPECT_TRUE(isCommandEnabled(CommandId::IncreaseSize, {.timelineHeight = 82.0}));
    EXPECT_FALSE(isCommandEnabled(CommandId::IncreaseSize, {.timelineHeight = 222.0}));
    EXPECT_TRUE(isCommandEnabled(CommandId::DecreaseSize, {.timelineHeight = 221.0}));
    EXPECT_FALSE(isCommandEnabled(CommandId::ContextMenuThumbSelection, {.appBlocked = true}));
    EXPECT_FALSE(isCommandEnabled(CommandId::ContextMenuExtendThumbSelection, {.fullScreenFront = true}));
    EXPECT_TRUE(isCommandEnabled(CommandId::ContextMenuThumbSelection, {}));
}

TEST(StripMenus, OpeningAMenuAndItsSelectionCommands) {
    TimelinesFixture f;
    f.hub.folderMode = EditMode::SingleItem;
    MyTimeline& tl = f.main();
    tl.selectThumb(f.itemsA[2]);
    tl.selectThumbWithAddingToMultiSelection(f.itemsA[4], false);
    ASSERT_EQ(tl.picSelection(), f.itemsA[4]);

    // A multi-selected item that is not main becomes main; an unselected one changes nothing and gets the
    // inactive menu.
    EXPECT_TRUE(itemMenuInput(tl, *f.itemsA[2]).active);
    EXPECT_TRUE(makeMainForMenu(tl, *f.itemsA[2]));
    EXPECT_EQ(tl.picSelection(), f.itemsA[2]);
    EXPECT_EQ(tl.multiSelectionNEW().size(), 2u);
    EXPECT_FALSE(makeMainForMenu(tl, *f.itemsA[7]));
    EXPECT_EQ(tl.picSelection(), f.itemsA[2]);
    const ItemMenuInput unselected = itemMenuInput(tl, *f.itemsA[7]);
    EXPECT_FALSE(unselected.active);
    EXPECT_TRUE(unselected.inSelectedRow);
    EXPECT_TRUE(unselected.mainInSameRow);
    EXPECT_FALSE(itemMenuInput(tl, *f.itemsB[0]).inSelectedRow);
    // While blocked the main item stays.
    f.hub.blocked = true;
    EXPECT_FALSE(makeMainForMenu(tl, *f.itemsA[4]));
    f.hub.blocked = false;

    // Extend: the item joins and is main; select: it alone.
    extendFromMenu(tl, *f.itemsA[7]);
    EXPECT_EQ(tl.picSelection(), f.itemsA[7]);
    EXPECT_EQ(tl.multiSelectionNEW().size(), 3u);
    selectFromMenu(tl, *f.itemsA[8]);
    EXPECT_EQ(tl.picSelection(), f.itemsA[8]);
    EXPECT_TRUE(tl.multiSelectionNEW().empty());
    // Extending a lone main item makes a pair.
    extendFromMenu(tl, *f.itemsA[9]);
    EXPECT_EQ(tl.multiSelectionNEW().size(), 2u);
    EXPECT_TRUE(tl.isMultiSelectionConsistent());
}

}   // namespace
