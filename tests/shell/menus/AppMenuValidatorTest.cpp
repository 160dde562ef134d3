#include "shell/menus/AppMenuValidator.h"

#include "platform/Localized.h"

#include <QtCore/QHash>

#include <gtest/gtest.h>

namespace {

MenuItemValidation validate(const char* action, const MenuValidationContext& context, int64_t tag = 0,
                            bool alternate = false) {
    MenuItemInfo item;
    item.action = QLatin1String(action);
    item.tag = tag;
    item.isAlternate = alternate;
    return AppMenuValidator::validate(item, context);
}

// A selected single folder with unsaved media, a selection, nothing blocked.
MenuValidationContext workingContext() {
    MenuValidationContext c;
    c.hasSelectedFolder = true;
    c.folderIsUnsaved = true;
    c.folderSfPics = 10;
    c.folderCount = 10;
    c.folderMediaTypesState = 1;
    c.openFoldersCount = 1;
    c.anyFolderUnsavedAndConnected = true;
    c.anyFolderSaveableEvenWithout = true;
    c.anyFolderWithMediaConnected = true;
    c.hasPic = true;
    c.picIndex = 3;
    c.picFolderIsSelected = true;
    c.isWindowBlocked = false;
    c.isWindowOrKeyBlocked = false;
    c.areCurrentSelectionFilesFullyMissing = false;
    return c;
}

}   // namespace

// With a sheet up the save items are disabled; the item that is shown but disabled still gets its title.
TEST(AppMenuValidator, BlockedStageDisablesSavesButKeepsTitles) {
    MenuValidationContext c = workingContext();
    EXPECT_TRUE(validate("dateValuesSave:", c).enabled);
    EXPECT_TRUE(validate("dateValuesSaveEvenWithoutDateChanges:", c).enabled);
    c.isAppBlocked = true;
    c.isStandardBlocked = true;
    const MenuItemValidation save = validate("dateValuesSave:", c);
    EXPECT_FALSE(save.enabled);
    EXPECT_FALSE(save.titleKey);
    EXPECT_FALSE(save.titleText);
    EXPECT_FALSE(validate("dateValuesSaveAll:", c).enabled);
    const MenuItemValidation even = validate("dateValuesSaveEvenWithoutDateChanges:", c);
    EXPECT_FALSE(even.enabled);
    ASSERT_TRUE(even.titleText);
    EXPECT_FALSE(even.titleText->contains("<MediaType>"));
    EXPECT_FALSE(validate("openFolders:", c).enabled);
    c.isTdvVisible = true;   // the thumb date view keeps some commands usable
    EXPECT_TRUE(validate("openMap:", c).enabled);
}

TEST(AppMenuValidator, GridInFrontKeepsItsListAndTheQuickSelections) {
    MenuValidationContext c = workingContext();
    c.isVqsSelectionModeFront = true;
    c.isVqsSelectionModeVisible = true;
    EXPECT_FALSE(validate("toggleTimeGaps:", c).enabled);
    EXPECT_TRUE(validate("quickSelectionsSelectKeepers", c).enabled);
    c.isAppBlocked = true;
    EXPECT_TRUE(validate("quickSelectionsSelectKeepers", c).enabled);
    c.isAppBlocked = false;
    EXPECT_TRUE(validate("movePicSelectionToTrash:", c).enabled);
    c.gridHasCurrentSelectionTarget = true;
    EXPECT_FALSE(validate("movePicSelectionToTrash:", c).enabled);
}

TEST(AppMenuValidator, FullScreenPreviewStage) {
    MenuValidationContext c = workingContext();
    c.isFspOrVqsFspInFront = true;
    c.isFSPFront = true;
    EXPECT_TRUE(validate("copy:", c).enabled);
    EXPECT_FALSE(validate("copy:", c, 0, true).enabled);
    const MenuItemValidation info = validate("showPicInfos:", c);
    EXPECT_FALSE(info.enabled);
    EXPECT_EQ(info.titleKey, "menu_picInfo_open");
    c.isBivGuest = true;
    EXPECT_TRUE(validate("showPicInfos:", c).enabled);
    EXPECT_FALSE(validate("openSearch:", c).enabled);
    c.isTrayWindowKey = true;
    EXPECT_TRUE(validate("openSearch:", c).enabled);
    EXPECT_FALSE(validate("rateKeeper:", c).enabled);
    EXPECT_TRUE(validate("showPrefPanel:", c).enabled);
}

TEST(AppMenuValidator, PerCommandRules) {
    MenuValidationContext c = workingContext();
    QHash<QString, int64_t> settings{
        {"displayTimelineDstMarkers", 1}, {"previewType", 2}, {"savingStateIsDefaultOption", 0}};
    c.integerDefault = [&settings](const QString& key) { return settings.value(key); };

    EXPECT_EQ(validate("toggleDstMarkers:", c).state, MenuItemState::On);
    EXPECT_EQ(validate("changePreviewType:", c, 2).state, MenuItemState::On);
    EXPECT_EQ(validate("changePreviewType:", c, 1).state, MenuItemState::Off);
    EXPECT_EQ(validate("terminateCustom:", c, 1).titleKey, "terminateAPP_withState");
    settings["savingStateIsDefaultOption"] = 1;
    EXPECT_EQ(validate("terminateCustom:", c, 1).titleKey, "terminateAPP_withoutState");
    EXPECT_FALSE(validate("terminateCustom:", c, 0).titleKey);

    // Removing all: an empty selected folder gets its own title; a running import disables it.
    c.folderSfPics = 0;
    EXPECT_EQ(validate("removeCurrentFolder:", c, 22).titleKey, "menu_removeAllEmpty");
    EXPECT_TRUE(validate("removeCurrentFolder:", c, 22).enabled);
    c.foldersInImportCount = 1;
    EXPECT_FALSE(validate("removeCurrentFolder:", c, 22).enabled);

    // Selections modes need two timelines: off, not indented and disabled with one.
    const MenuItemValidation modes = validate("toggleTimelinesSelectionsMode:", c, 1);
    EXPECT_EQ(modes.state, MenuItemState::Off);
    EXPECT_EQ(modes.indentationLevel, 0);
    EXPECT_FALSE(modes.enabled);
    c.timelinesCount = 2;
    c.selectionsMode = SelectionsMode::Independent;
    EXPECT_EQ(validate("toggleTimelinesSelectionsMode:", c, 1).state, MenuItemState::On);
    EXPECT_EQ(validate("toggleTimelinesSelectionsMode:", c, 1).indentationLevel, 1);

    // A compound folder: several available harmonisations are mixed, one alone is on, the others off.
    c.folderIsCompound = true;
    c.folderHasRawJpgPairs = true;
    c.folderAvailableHarmonizingTypes = {true, false, true};
    EXPECT_EQ(validate("toggleGroupHarmonizationRawJpg:", c, 0).state, MenuItemState::Mixed);
    EXPECT_EQ(validate("toggleGroupHarmonizationRawJpg:", c, 1).state, MenuItemState::Off);
    c.folderAvailableHarmonizingTypes = {false, false, true};
    EXPECT_EQ(validate("toggleGroupHarmonizationRawJpg:", c, 2).state, MenuItemState::On);

    // Pasting while a location could be pasted but none was copied.
    c.isPastingLocationPossible = true;
    EXPECT_FALSE(validate("paste:", c).enabled);
    EXPECT_TRUE(validate("unknownCommand:", c).enabled);
}

TEST(AppMenuValidator, Helpers) {
    EXPECT_FALSE(AppMenuValidator::hasMultipleValuesIn({true, false}));
    EXPECT_TRUE(AppMenuValidator::hasMultipleValuesIn({false, true, false, true}));
    EXPECT_EQ(AppMenuValidator::folderCountifiedString("Change (*)", true, 3), "Change (3 folders)");
    EXPECT_EQ(AppMenuValidator::folderCountifiedString("Change (*)", false, 0), "Change (folder)");
}

// Commands that act on media one by one are off in a folder shifted as a whole and say why; in a folder changed one
// by one, or while a sheet blocks everything, they give no such reason.
TEST(AppMenuValidator, OneByOneCommandsOffInAFolderShiftedAsAWholeSayWhy) {
    const QString reason = platform::localized(QStringLiteral("menuReason_mediaOneByOne"));
    ASSERT_FALSE(reason.isEmpty());
    ASSERT_NE(reason, QStringLiteral("menuReason_mediaOneByOne"));
    const struct {
        const char* action;
        int64_t tag;
    } commands[] = {
        {"selectAll:", 0},
        {"invertSelection:", 0},
        {"realignSelection:", 5},
        {"removeDate:", 0},
        {"removeSelectedDates:", 0},
        {"removeLocation:", 0},
        {"removeSelectedLocations:", 0},
        {"removeAllLocations:", 0},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.action);
        MenuValidationContext c = workingContext();
        c.folderEditMode = EditMode::Folder;
        const MenuItemValidation whole = validate(command.action, c, command.tag);
        EXPECT_FALSE(whole.enabled);
        EXPECT_EQ(whole.disabledReason, reason);
        c.isAppBlocked = true;
        EXPECT_TRUE(validate(command.action, c, command.tag).disabledReason.isEmpty());
        c = workingContext();
        c.folderEditMode = EditMode::SingleItem;
        c.isSelectAllThumbsPossible = true;
        EXPECT_TRUE(validate(command.action, c, command.tag).disabledReason.isEmpty());
    }
    MenuValidationContext c = workingContext();
    c.folderEditMode = EditMode::SingleItem;
    c.isSelectAllThumbsPossible = true;
    EXPECT_TRUE(validate("selectAll:", c).enabled);
    c.folderEditMode = EditMode::Folder;
    EXPECT_TRUE(validate("deselectAll:", c).enabled);
    EXPECT_TRUE(validate("deselectAll:", c).disabledReason.isEmpty());
}
