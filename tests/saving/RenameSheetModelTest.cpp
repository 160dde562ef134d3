#include "saving/PreSaveAlertModel.h"
#include "tests/media/MediaTestDoubles.h"
#include "saving/RenameSheetLayout.h"
#include "saving/RenameSheetModel.h"
#include "saving/TemplateMenu.h"

#include "media/AppHub.h"
#include "platform/Localized.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RenameSheetModelTest : public ::testing::Test {
protected:
    RenameSheetModelTest() { platform::RegisteredDefaults::registerAll(defaults); }
    platform::UserDefaults defaults;
    RenameSheetModel model{defaults};
};

RenameTemplate templateOf(std::vector<int> tokens) {
    std::vector<RenameTemplate::Part> parts;
    for (int token : tokens) {
        parts.push_back({false, RenameTemplate::tokenIdentifier(token)});
    }
    return RenameTemplate(parts, 1, 1, 3);
}

TEST_F(RenameSheetModelTest, SheetTypesHeadersAndModes) {
    RenameSheetModel::Facts facts;
    model.show(RenameSheetType::SaveCurrentEvenWithoutDateChanges, facts);
    EXPECT_EQ(model.renameSheetType(), RenameSheetType::SaveCurrent);
    EXPECT_EQ(model.headerKey(), u"renameSheetHeaderSaveEvenWithout"_s);
    EXPECT_TRUE(model.headerHasFolderAddOn());
    EXPECT_TRUE(model.headerHasMediaAddOn());
    EXPECT_EQ(model.mode(), RenameSheetModel::kModeSave);   // "renameAtSave" 0
    EXPECT_EQ(model.saveOptionTitleKey(), u"renameSheetSaveOption_single"_s);

    model.show(RenameSheetType::SaveAllEvenWithoutDateChanges, facts);
    EXPECT_EQ(model.renameSheetType(), RenameSheetType::SaveAll);
    EXPECT_EQ(model.headerKey(), u"renameSheetHeaderSaveEvenWithoutAll"_s);
    EXPECT_FALSE(model.headerHasFolderAddOn());
    EXPECT_TRUE(model.headerHasMediaAddOn());

    // No type keeps the stored type and header; the sheet is still prepared.
    model.show(RenameSheetType::None, facts);
    EXPECT_EQ(model.renameSheetType(), RenameSheetType::SaveAll);
    EXPECT_EQ(model.headerKey(), u"renameSheetHeaderSaveEvenWithoutAll"_s);

    model.show(RenameSheetType::RenameCurrent, facts);
    EXPECT_EQ(model.mode(), RenameSheetModel::kModeRename);
    EXPECT_EQ(model.mainButtonTitleKey(), u"renameSheetButtonRename"_s);
    defaults.setValue(u"renameAtSave"_s, 2);
    model.show(RenameSheetType::SaveAll, facts);
    EXPECT_EQ(model.mode(), RenameSheetModel::kModeSaveAndRename);
}

TEST_F(RenameSheetModelTest, OptionStorage) {
    RenameSheetModel::Facts compound;
    compound.selectedIsCompound = true;
    model.show(RenameSheetType::SaveCurrent, compound);
    EXPECT_TRUE(model.isCompoundSaveItemShown());

    // The compound item is stored as 1 with its flag; the sheet switches to save and rename.
    EXPECT_EQ(model.changeSaveWithRenameOption(RenameSheetModel::kSaveRenameCompound),
              std::optional<int>(RenameSheetModel::kModeSaveAndRename));
    EXPECT_EQ(defaults.integerForKey(u"renameAtSave"_s), 1);
    EXPECT_TRUE(defaults.boolForKey(u"renameAtSave_prefersCompoundAltOption"_s));
    EXPECT_EQ(model.selectedSaveTag(), RenameSheetModel::kSaveRenameCompound);
    // Between two renaming choices the mode stays; the compound flag goes.
    EXPECT_EQ(model.changeSaveWithRenameOption(RenameSheetModel::kSaveRenameAll), std::nullopt);
    EXPECT_FALSE(defaults.boolForKey(u"renameAtSave_prefersCompoundAltOption"_s));
    EXPECT_EQ(model.changeSaveWithRenameOption(RenameSheetModel::kSaveOnly),
              std::optional<int>(RenameSheetModel::kModeSave));

    // The counter's compound item: counter type 1 plus its flag; a single folder then shows tag 1.
    model.changeSaveWithRenameOption(RenameSheetModel::kSaveRenameSaved);
    EXPECT_TRUE(model.isCompoundCounterItemShown());
    model.changeCounterTypeOption(RenameSheetModel::kCounterCompound);
    EXPECT_EQ(defaults.integerForKey(u"counterType"_s), 1);
    EXPECT_TRUE(defaults.boolForKey(u"counterType_prefersCompoundAltOption"_s));
    EXPECT_TRUE(model.wantsCompoundAltCounter());
    model.show(RenameSheetType::SaveCurrent, RenameSheetModel::Facts{});
    EXPECT_FALSE(model.isCompoundCounterItemShown());
    EXPECT_EQ(model.selectedCounterTag(), 1);
}

// The restriction goes into a working state's window data as its number: the named ones come back from it, and a
// number that names none restricts nothing (no timeline's selection is taken).
TEST(RenameRestrictionNumbers, NamedComeBackOthersRestrictNothing) {
    const struct {
        int64_t stored;
        RenameRestriction restriction;
        int timeline;
    } rows[] = {
        {0, RenameRestriction::None, 0},
        {1, RenameRestriction::FirstTimelineSelection, 1},
        {2, RenameRestriction::SecondTimelineSelection, 2},
        {3, RenameRestriction::None, 0},
        {-1, RenameRestriction::None, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        const RenameRestriction read = renameRestriction::fromNumber(row.stored);
        EXPECT_EQ(read, row.restriction);
        EXPECT_EQ(renameRestriction::timeline(read), row.timeline);
        EXPECT_EQ(renameRestriction::isTimelineSelection(read), row.timeline != 0);
        EXPECT_EQ(renameRestriction::fromNumber(renameRestriction::number(read)), read);
    }
}

TEST_F(RenameSheetModelTest, RestrictionMenu) {
    RenameSheetModel::Facts facts;
    facts.hasValidSelection = {true, false};
    model.show(RenameSheetType::RenameCurrent, facts);
    model.chooseRestriction(1);
    EXPECT_EQ(model.restrictRenameType(), RenameRestriction::FirstTimelineSelection);
    model.setTemplateFlags(RenameSheetModel::flagsForTemplate(templateOf({7})));
    EXPECT_TRUE(model.isRestrictCounterVisible());

    // Two timelines: item 1 gives way to item 3 (timeline 1); item 2 is timeline 2, disabled without a selection.
    facts.timelinesCount = 2;
    model.show(RenameSheetType::RenameCurrent, facts);
    EXPECT_EQ(model.restrictionMenu().selectedIndex, 3);
    EXPECT_FALSE(model.restrictionMenu().shown[1]);
    EXPECT_FALSE(model.restrictionMenu().enabled[2]);
    EXPECT_EQ(model.restrictionMenu().titleKeys[3], u"renameSheetSelectionOnly_lower"_s);
    EXPECT_EQ(model.restrictRenameType(), RenameRestriction::FirstTimelineSelection);

    // Back to one timeline: index 3 becomes 1; no valid selection: no restriction is offered.
    facts.timelinesCount = 1;
    model.show(RenameSheetType::RenameCurrent, facts);
    EXPECT_EQ(model.restrictionMenu().selectedIndex, 1);
    facts.hasValidSelection = {false, false};
    model.show(RenameSheetType::RenameCurrent, facts);
    EXPECT_EQ(model.restrictRenameType(), RenameRestriction::None);
    // A save sheet offers it only while it renames the saved media.
    facts.hasValidSelection = {true, false};
    model.show(RenameSheetType::SaveCurrent, facts);
    EXPECT_FALSE(model.shouldShowRestrictionOptions());
    model.changeSaveWithRenameOption(RenameSheetModel::kSaveRenameSaved);
    EXPECT_TRUE(model.shouldShowRestrictionOptions());
}

TEST_F(RenameSheetModelTest, TemplateFlagsAndKeepControls) {
    struct Case {
        std::vector<int> tokens;
        RenameSheetModel::TemplateFlags flags;
    };
    const Case cases[] = {
        {{1, 2, 3}, {false, false, false, 0}},    {{7, 9}, {true, false, false, 1}},
        {{9, 9, 8}, {false, true, false, 2}},     {{9, 9, 9, 10}, {false, false, true, 3}},
        {{9, 9, 9, 9}, {false, false, false, 0}},   // four add-ons set none of the three flags
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RenameSheetModel::flagsForTemplate(templateOf(c.tokens)), c.flags);
    }
    EXPECT_EQ(RenameSheetModel::flagsForTemplate(std::nullopt), RenameSheetModel::TemplateFlags{});

    model.setTemplateFlags({false, false, false, 2});
    EXPECT_FALSE(model.keepControls().optionsBoxVisible);   // no old add-ons: no keep controls
    model.setOldAddOns({false, true, false});
    RenameSheetModel::KeepControls keep = model.keepControls();
    EXPECT_TRUE(keep.optionsBoxVisible);
    EXPECT_FALSE(keep.singleBoxVisible);
    EXPECT_FALSE(keep.thirdVisible);
    EXPECT_EQ(keep.enabled, (std::array<bool, 3>{false, true, true}));
    model.toggleKeepAddOn(2, true);
    EXPECT_EQ(model.keepOldAddOns(), (std::array<bool, 3>{false, true, false}));
    model.setTemplateFlags({false, false, false, 1});
    keep = model.keepControls();
    EXPECT_TRUE(keep.singleBoxVisible);
    EXPECT_EQ(model.keepOldAddOns(), (std::array<bool, 3>{false, false, false}));   // the box of two is gone
}

TEST_F(RenameSheetModelTest, SummaryKeys) {
    struct Case {
        int64_t media, sidecars, groups;
        const char* key;
        std::vector<int64_t> arguments;
    };
    const Case cases[] = {
        {1, 0, 0, "noGroups_single", {}},
        {4, 0, 0, "noGroups_multi", {4}},
        {1, 2, 1, "noSingles_single", {3}},
        {2, 2, 2, "noSingles_multi", {4, 2}},
        {2, 1, 1, "singlesAndGroups_singleSingle", {3}},
        {3, 2, 2, "singlesAndGroups_singleMulti", {5, 2}},
        {3, 1, 1, "singlesAndGroups_multiSingle", {4, 2}},
        {5, 3, 2, "singlesAndGroups_multiMulti", {8, 3, 2}},
    };
    for (const Case& c : cases) {
        const RenameSheetModel::Summary summary = RenameSheetModel::renameSummary(c.media, c.sidecars, c.groups);
        EXPECT_EQ(summary.key, u"renameSummary_"_s + QLatin1String(c.key)) << c.key;
        EXPECT_EQ(summary.arguments, c.arguments) << c.key;
    }
}

TEST_F(RenameSheetModelTest, AlertLine) {
    model.setTemplateFlags({true, false, false, 0});
    RenameSheetModel::Facts facts;
    facts.selectedIsUnsaved = true;
    facts.unsavedFolders = 2;
    model.show(RenameSheetType::RenameCurrent, facts);
    EXPECT_EQ(model.alertText(facts), std::optional<QString>(platform::localized(u"renameSheetAlertUnsaved_single"_s)));
    facts.selectedIsUnsaved = false;
    facts.expressFolders = 2;
    EXPECT_EQ(model.alertText(facts), platform::localized(u"renameSheetAlertUnsaved_multi"_s) + u'\n' +
                                          platform::localized(u"renameSheetAlertSlideshow_multi"_s));
    // A save without renaming leaves the line as it is.
    model.show(RenameSheetType::SaveCurrent, facts);
    EXPECT_EQ(model.alertText(facts), std::nullopt);
}

TEST(RenameSheetLayoutTest, FramesAndSizes) {
    using namespace RenameSheetLayout;
    const Frame moved = newFrameForSize({100, 200, 500, 300}, QSize(600, 175));
    EXPECT_EQ(moved, (Frame{50, 263, 600, 175}));
    // The same move in widget coordinates keeps the vertical centre too.
    EXPECT_EQ(newGeometryForSize(QRect(100, 200, 500, 300), QSize(600, 175)), QRect(50, 262, 600, 175));

    EXPECT_EQ(extraHeight(false, false, false, false), 90);
    EXPECT_EQ(extraHeight(true, true, true, true), -22);
    EXPECT_EQ(kMinSize, QSize(500, 175));

    platform::UserDefaults defaults;
    EXPECT_EQ(standardSize(defaults, false, kMinSize, QSize(720, 560)), QSize(720, 560));
    defaults.setValue(u"renameSheetSizeStd"_s, u"{400, 600}"_s);
    EXPECT_EQ(standardSize(defaults, false, kMinSize, QSize(720, 560)), QSize(500, 600));
    EXPECT_EQ(standardSize(defaults, true, kMinSize, QSize(720, 560)), QSize(500, 600));
    storeSize(defaults, true, QSize(800, 700));
    EXPECT_EQ(standardSize(defaults, true, kMinSize, QSize(720, 560)), QSize(800, 700));
    EXPECT_EQ(standardSize(defaults, false, kMinSize, QSize(720, 560)), QSize(500, 600));

    EXPECT_EQ(listAndAlert(300, false, 0, true).listHeight, 232);
    EXPECT_EQ(listAndAlert(300, true, 40, false).listHeight, 220);
}

TEST(RenameSheetLayoutTest, DisplayOptionsButtonOverTheFirstHeader) {
    EXPECT_EQ(RenameSheetLayout::displayOptionsButtonOrigin(QRect(0, 0, 300, 24), QSize(16, 16)), QPoint(280, 3));
    EXPECT_EQ(RenameSheetLayout::displayOptionsButtonOrigin(QRect(10, 2, 200, 30), QSize(12, 12)), QPoint(194, 15));
}

TEST(TemplateMenuTest, EntriesAreUniqueSortedAndFollowAPlaceholder) {
    const auto name = [](const QString& text) {
        FileNameBuilder::AttributedName attributed;
        attributed.spans.push_back({text, -1});
        return attributed;
    };
    const std::vector<TemplateMenu::Entry> entries =
        TemplateMenu::entriesForNames({name(u"X"_s), name(u"A10"_s), name(u"X"_s), name(u"A9"_s)});
    ASSERT_EQ(entries.size(), 5U);
    EXPECT_EQ(entries[0].name, u"-"_s);
    EXPECT_EQ(entries[0].tempIndex, -1);
    EXPECT_EQ(entries[1].name, u"A9"_s);
    EXPECT_EQ(entries[2].name, u"A10"_s);
    EXPECT_EQ(entries[3].name, u"X"_s);
    EXPECT_EQ(entries[3].tempIndex, 0);
    EXPECT_EQ(entries[4].name, u"X (2)"_s);
    EXPECT_EQ(entries[4].tempIndex, 2);
    EXPECT_EQ(entries[4].aName.text(), u"X (2)"_s);

    platform::UserDefaults defaults;
    platform::RegisteredDefaults::registerAll(defaults);
    TemplateMenu menu(media_testing::neutralHub());
    menu.update(defaults);
    ASSERT_EQ(menu.entries().size(), RenameTemplate::defaultTemplates().size() + 1);
    ASSERT_TRUE(menu.choose(defaults, 2));
    EXPECT_EQ(defaults.integerForKey(u"sortedTemplatesSelectedIndex"_s), 1);   // stored minus one
    EXPECT_EQ(TemplateMenu::sortedTemplatesSelectedIndex(defaults), 2);
    EXPECT_EQ(defaults.integerForKey(u"templateSelectedIndex"_s), menu.entries()[2].tempIndex);
    EXPECT_EQ(menu.indexOfSelectedTemplate(defaults), 2);
    EXPECT_FALSE(menu.choose(defaults, 0));
}

TEST(PreSaveAlertSizeTest, StepsStayInRange) {
    using Step = PreSaveAlertModel::SizeStep;
    EXPECT_EQ(Step::rowHeight(15), 49);
    EXPECT_EQ(Step::thumbColumnWidth(15), 130);
    EXPECT_EQ(Step::detailsThumbSide(15), 105);
    // Moves of 5 stop at the ends of 0...29.
    EXPECT_EQ(Step::increased(28), 29);
    EXPECT_EQ(Step::decreased(3), 0);
    EXPECT_EQ(Step::clamped(40), 29);
    EXPECT_FALSE(Step::canIncrease(29));
    EXPECT_FALSE(Step::canDecrease(0));
}

TEST(RawLocationsOptionTest, TheSaveReadsTheStoredChoice) {
    media_testing::FakeHub hub;   // answers the save options from its settings, as the application does
    EXPECT_TRUE(hub.addRawLocationsOnlyInSidecars());   // never stored: the registered YES
    hub.defaults.setValue(u"addRawLocationsOnlyInSidecars"_s, false);
    EXPECT_FALSE(hub.addRawLocationsOnlyInSidecars());
}

}   // namespace

TEST(PreSaveAlertViewRulesTest, DetailsLivePreviewMenuAndSize) {
    using Kind = PreSaveAlertModel::DetailsChoice::Kind;
    struct Case {
        int livePreviewIndex;
        bool running;
        std::vector<int> selected;
        PreSaveAlertModel::DetailsChoice choice;
    };
    const Case cases[] = {
        {-2, false, {3}, {Kind::Single, 3}},      {-2, false, {1, 3}, {Kind::Multi}}, {-2, false, {}, {Kind::None}},
        {5, true, {1, 3}, {Kind::Single, 5}},   // the row under the pointer wins
        {-1, true, {3}, {Kind::LivePreviewNone}},   // the pointer outside the table
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreSaveAlertModel::detailsChoice(c.livePreviewIndex, c.running, c.selected), c.choice)
            << c.livePreviewIndex << " " << c.running << " " << c.selected.size();
    }
    // The status line tells how to start a live preview, by the setting; not while one runs.
    const auto summary = PreSaveAlertModel::summaryDetails(Kind::None, {}, 1);
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(summary[1].text, platform::localized(u"tzc_ui_infoTextLivePreviewStatus_1"_s));
    EXPECT_EQ(PreSaveAlertModel::summaryDetails(Kind::LivePreviewNone, {}, 0).size(), 1u);

    // The live preview: starts with the keys, follows the pointer, stops without them; paused it changes nothing.
    PreSaveAlertModel::LivePreview live;
    EXPECT_FALSE(live.update(false, 2));
    EXPECT_TRUE(live.update(true, 2));
    EXPECT_EQ(live.index(), 2);
    EXPECT_FALSE(live.update(true, 2));
    EXPECT_TRUE(live.update(true, -5));
    EXPECT_EQ(live.index(), -1);
    live.setPaused(true);
    EXPECT_FALSE(live.update(false, 0));
    EXPECT_TRUE(live.isRunning());
    live.setPaused(false);
    EXPECT_TRUE(live.update(false, 0));
    EXPECT_FALSE(live.isRunning());
    EXPECT_EQ(live.index(), -2);

    // The context menu: none over a selected row or outside the rows.
    EXPECT_TRUE(PreSaveAlertModel::contextMenuShown(2, {0, 1}));
    EXPECT_FALSE(PreSaveAlertModel::contextMenuShown(1, {0, 1}));
    EXPECT_FALSE(PreSaveAlertModel::contextMenuShown(-1, {}));

    // The remembered size: full screen falls back on the standard one, raised to the minimum.
    platform::UserDefaults defaults;
    EXPECT_EQ(PreSaveAlertModel::standardSize(defaults, false, QSize(400, 300), QSize(640, 520)), QSize(640, 520));
    PreSaveAlertModel::saveWindowSize(defaults, false, QSize(350, 700));
    EXPECT_EQ(PreSaveAlertModel::standardSize(defaults, true, QSize(400, 300), QSize(640, 520)), QSize(400, 700));
    PreSaveAlertModel::saveWindowSize(defaults, true, QSize(900, 800));
    EXPECT_EQ(defaults.stringForKey(u"psaSheetSizeStd"_s), u"{350, 700}"_s);
    EXPECT_EQ(PreSaveAlertModel::standardSize(defaults, true, QSize(400, 300), QSize(640, 520)), QSize(900, 800));
    EXPECT_EQ(PreSaveAlertModel::standardSize(defaults, false, QSize(400, 300), QSize(640, 520)), QSize(400, 700));
}
