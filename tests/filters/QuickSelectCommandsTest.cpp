// Selecting by criteria: the one operation that turns a set into the selection (edit mode, main item), criteria,
// custom selections, the keepers of a folder, and the quick-selection menu built over the shown media.

#include "filters/QuickSelectCommands.h"
#include "filters/QuickSelectionMenuModel.h"

#include "platform/Localized.h"
#include "tests/timeline/TimelinesTestDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using timeline_testing::setOf;
using timeline_testing::TimelinesFixture;

struct CommandsFixture : TimelinesFixture {
    CommandsFixture() : TimelinesFixture(6, 4) {
        QuickSelectCommands::Host host;
        host.timeline = [this]() -> MyTimeline& { return main(); };
        host.selectedFolder = [this] { return hub.selected; };
        host.switchToSingleMode = [this] {
            ++switches;
            if (auto* folder = dynamic_cast<MySingleFolder*>(hub.selected)) {
                folder->setSfEditMode(2);
            }
        };
        host.beep = [this] { ++beeps; };
        host.isFullyVisible = [this](MySinglePic* pic) {
            const int64_t i = pic->indexInSource_filtered();
            return i >= view1.firstVisible && i <= view1.lastVisible;
        };
        commands = std::make_unique<QuickSelectCommands>(host);
    }
    std::unique_ptr<QuickSelectCommands> commands;
    int switches = 0;
    int beeps = 0;
};

} // namespace

TEST(QuickSelectCommands, SelectionFromASet) {
    CommandsFixture f;
    MyTimeline& t = f.main();
    t.setPicSelection(f.itemsA[0]);

    // Two or more: a multi-selection; the main item stays when it is among them.
    f.commands->setSelectionFromSet(setOf({f.itemsA[0], f.itemsA[2]}));
    EXPECT_EQ(t.multiSelectionNEW(), setOf({f.itemsA[0], f.itemsA[2]}));
    EXPECT_EQ(t.picSelection(), f.itemsA[0]);

    // One item that is not the main item: no multi-selection, it becomes the main item.
    f.commands->setSelectionFromSet(setOf({f.itemsA[3]}));
    EXPECT_TRUE(t.multiSelectionNEW().empty());
    EXPECT_EQ(t.picSelection(), f.itemsA[3]);

    // Without the main item among them: the first in timeline order becomes main. Then nothing: the multi-selection
    // empties, the main item stays.
    f.commands->setSelectionFromSet(setOf({f.itemsA[4], f.itemsA[1]}));
    EXPECT_EQ(t.picSelection(), f.itemsA[1]);
    f.commands->setSelectionFromSet({});
    EXPECT_TRUE(t.multiSelectionNEW().empty());
    EXPECT_EQ(t.picSelection(), f.itemsA[1]);

    // The first selected item is off screen: the one in the middle of those on screen becomes main.
    f.view1.firstVisible = 2;
    f.view1.lastVisible = 4;
    f.commands->setSelectionFromSet(setOf({f.itemsA[0], f.itemsA[2], f.itemsA[4], f.itemsA[5]}));
    EXPECT_EQ(t.picSelection(), f.itemsA[4]);
}

TEST(QuickSelectCommands, EditModeSwitchAndUnsavedFolders) {
    CommandsFixture f;
    f.hub.selected = f.b;   // shifted as a whole
    MyTimeline& t = f.main();
    f.commands->setSelectionFromSet(setOf({f.itemsB[0], f.itemsB[1]}));
    EXPECT_EQ(f.switches, 1);
    EXPECT_EQ(f.b->sfEditMode(), 2);
    EXPECT_EQ(t.multiSelectionNEW().size(), 2u);

    // A folder with a pending folder-wide shift never switches: the first item alone, and a beep.
    f.b->setSfEditMode(1);
    t.setSelectedThumbs({});
    f.b->setSfDateModificationsFromTimeInterval(60.0, false);
    ASSERT_TRUE(f.b->isUnsavedFolderIgnoringErrorsAndFixedDates());
    f.commands->setSelectionFromSet(setOf({f.itemsB[2], f.itemsB[3]}));
    EXPECT_EQ(f.switches, 1);
    EXPECT_EQ(f.b->sfEditMode(), 1);
    EXPECT_TRUE(t.multiSelectionNEW().empty());
    EXPECT_EQ(f.beeps, 1);
    EXPECT_EQ(t.picSelection(), f.itemsB[2]);
}

TEST(QuickSelectCommands, CriteriaCustomSelectionAndKeepers) {
    CommandsFixture f;
    MyTimeline& t = f.main();
    f.itemsA[1]->setIsKeeper(true);
    f.itemsA[4]->setIsKeeper(true);
    f.itemsB[0]->setIsKeeper(true);   // another folder: never chosen
    ASSERT_TRUE(f.commands->performCriterion(QStringLiteral("quickSelectionsSelectKeepers")));
    EXPECT_EQ(t.multiSelectionNEW(), setOf({f.itemsA[1], f.itemsA[4]}));
    EXPECT_FALSE(f.commands->performCriterion(QStringLiteral("noSuchCommand")));
    EXPECT_EQ(QuickSelectCommands::criteriaCommands().size(), 22);

    // A criterion that matches nothing empties the multi-selection and keeps the main item.
    MySinglePic* main = t.picSelection();
    f.commands->performCriterion(QStringLiteral("quickSelectionsSelectRejects"));
    EXPECT_TRUE(t.multiSelectionNEW().empty());
    EXPECT_EQ(t.picSelection(), main);

    // The custom selection: saved from the multi-selection, loaded back.
    f.commands->setSelectionFromSet(setOf({f.itemsA[0], f.itemsA[5]}));
    f.commands->saveCustomSelection();
    EXPECT_EQ(f.a->quickSelection()->size(), 2);
    t.setSelectedThumbs({});
    f.commands->loadCustomSelection();
    EXPECT_EQ(t.multiSelectionNEW(), setOf({f.itemsA[0], f.itemsA[5]}));

    // Keepers of a folder shifted as a whole: only with the mode change allowed.
    f.hub.selected = f.b;
    f.itemsB[2]->setIsKeeper(true);
    t.setPicSelection(f.itemsA[0]);
    f.commands->selectKeepersChangingEditModeIfNec(false);
    EXPECT_EQ(f.b->sfEditMode(), 1);
    f.commands->selectKeepersChangingEditModeIfNec(true);
    EXPECT_EQ(f.b->sfEditMode(), 2);
    EXPECT_EQ(t.multiSelectionNEW(), setOf({f.itemsB[0], f.itemsB[2]}));
}

TEST(QuickSelectionMenu, EditModeRulesAndAlternates) {
    CommandsFixture f;
    f.itemsB[0]->setIsKeeper(true);
    f.itemsB[1]->setIsKeeper(true);
    f.itemsB[2]->setIsKeeper(true);
    f.itemsB[3]->setIsRejected(true);
    const std::vector<MySinglePic*> pics = f.itemsB;
    const auto entry = [](const std::vector<QuickSelectionMenuEntry>& menu, int64_t tag) {
        return *std::find_if(menu.begin(), menu.end(), [tag](const QuickSelectionMenuEntry& e) { return e.tag == tag; });
    };
    const auto alternateAfter = [](const std::vector<QuickSelectionMenuEntry>& menu, int64_t tag) {
        const auto it = std::find_if(menu.begin(), menu.end(), [tag](const QuickSelectionMenuEntry& e) { return e.tag == tag; });
        return std::next(it) != menu.end() && std::next(it)->isAlternate ? std::optional(*std::next(it)) : std::nullopt;
    };

    QuickSelectionMenuFacts mode1;
    mode1.editMode = 1;
    std::vector<QuickSelectionMenuEntry> menu = quick_selection_menu::build(pics, f.b, mode1);
    // One reject: its own action. Three keepers: no action, a twin "(*) ..." with it, the title padded.
    EXPECT_EQ(entry(menu, 127).action, QStringLiteral("quickSelectionsSelectRejects"));
    EXPECT_FALSE(alternateAfter(menu, 127).has_value());
    const QuickSelectionMenuEntry keepers = entry(menu, 104);
    EXPECT_TRUE(keepers.action.isEmpty());
    EXPECT_TRUE(keepers.title.endsWith(QStringLiteral("      ")));
    ASSERT_TRUE(alternateAfter(menu, 104).has_value());
    EXPECT_EQ(alternateAfter(menu, 104)->title, QStringLiteral("(*) ") + keepers.title.chopped(6));
    EXPECT_EQ(alternateAfter(menu, 104)->action, QStringLiteral("quickSelectionsSelectKeepers"));
    EXPECT_TRUE(entry(menu, 138).hidden);   // no neutrals
    EXPECT_TRUE(entry(menu, 103).hidden);   // no changes
    EXPECT_TRUE(entry(menu, 112).hidden);   // something to select

    QuickSelectionMenuFacts mode2;
    mode2.editMode = 2;
    menu = quick_selection_menu::build(pics, f.b, mode2);
    EXPECT_EQ(entry(menu, 104).action, QStringLiteral("quickSelectionsSelectKeepers"));
    EXPECT_FALSE(alternateAfter(menu, 104).has_value());

    QuickSelectionMenuFacts blocked = mode1;
    blocked.isAppBlocked = true;
    menu = quick_selection_menu::build(pics, f.b, blocked);
    EXPECT_TRUE(entry(menu, 127).action.isEmpty());
    EXPECT_FALSE(alternateAfter(menu, 104).has_value());

    // Only a trailing highlight mark comes off a title.
    EXPECT_EQ(quick_selection_menu::removeHighlight(QStringLiteral("Align (*)")), QStringLiteral("Align"));
    EXPECT_EQ(quick_selection_menu::removeHighlight(QStringLiteral("Align by gaps")), QStringLiteral("Align by gaps"));
    EXPECT_EQ(quick_selection_menu::addHighlight(QStringLiteral("Align")), QStringLiteral("Align (*)"));
}

// The date-source submenu groups the shown media by the field their date came from: an XMP counterpart and tags to be
// added make keys of their own, metadata ignored (still or movie) is one entry, and each entry selects its media.
TEST(QuickSelectionMenu, DateSourcesGroupByFieldXmpAndTagsToAdd) {
    CommandsFixture f;
    const std::vector<MySinglePic*>& p = f.itemsB;   // four items
    p[0]->setSpType(DateSource::ExifOriginal);
    p[1]->setSpType(DateSource::ExifOriginal);
    p[1]->setIsCreaXmp(true);
    p[1]->setShouldAddExifDateTimeTags(true);
    p[2]->setSpType(DateSource::StillMetadataIgnored);
    p[3]->setSpType(DateSource::MovieMetadataIgnored);
    QuickSelectionMenuFacts mode2;
    mode2.editMode = 2;
    const std::vector<QuickSelectionMenuEntry> menu = quick_selection_menu::build(p, f.b, mode2);
    const auto it = std::find_if(menu.begin(), menu.end(), [](const QuickSelectionMenuEntry& e) { return e.tag == 102; });
    ASSERT_NE(it, menu.end());
    EXPECT_FALSE(it->hidden);
    ASSERT_EQ(it->submenu.size(), 3u);
    // Keys in the standard (number-aware) order: "1", "1x_add", "13" (the movie's 22 counted with it).
    const auto& rows = it->submenu;
    EXPECT_EQ(rows[0].title, platform::localized(QStringLiteral("imageType_1")) + QStringLiteral(" (1)"));
    EXPECT_EQ(rows[1].title, platform::localized(QStringLiteral("imageType_1x_add")) + QStringLiteral(" (1)"));
    EXPECT_EQ(rows[2].title, platform::localized(QStringLiteral("quickSelections_noDateSource")) + QStringLiteral(" (2)"));
    ASSERT_TRUE(rows[2].pics);
    EXPECT_EQ(*rows[2].pics, setOf({p[2], p[3]}));
    for (const QuickSelectionMenuEntry& row : rows) {
        EXPECT_EQ(row.action, QStringLiteral("quickSelectPicsFromRepresentedHash:"));
    }
}

TEST(QuickSelectionMenu, IdenticalTimesToTheWholeSecond) {
    TimelinesFixture f(3, 0);
    const platform::Date ten = testing_support::utcDate(2024, 6, 1, 10);
    f.itemsA[0]->setSpDateTimeOriginal(ten.addingTimeInterval(0.2));
    f.itemsA[1]->setSpDateTimeOriginal(ten.addingTimeInterval(0.9));
    f.itemsA[2]->setSpDateTimeOriginal(ten.addingTimeInterval(1.0));
    EXPECT_TRUE(quick_selection_menu::areThereIdenticalTimesIn({f.itemsA[0], f.itemsA[1]}));
    EXPECT_FALSE(quick_selection_menu::areThereIdenticalTimesIn({f.itemsA[1], f.itemsA[2]}));
    EXPECT_FALSE(quick_selection_menu::areThereIdenticalTimesIn({f.itemsA[0]}));
}
