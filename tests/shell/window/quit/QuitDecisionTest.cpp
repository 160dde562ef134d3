#include "shell/window/quit/QuitDecision.h"

#include <gtest/gtest.h>

using namespace QuitDecision;

TEST(QuitDecision, QuitCommandsTruthTable) {
    EXPECT_EQ(customQuitStateForTag(0, false), kWithoutState);
    EXPECT_EQ(customQuitStateForTag(0, true), kWithState);
    EXPECT_EQ(customQuitStateForTag(1, false), kWithState);
    EXPECT_EQ(customQuitStateForTag(1, true), kWithoutState);
}

TEST(QuitDecision, ShouldTerminateInItsOrder) {
    struct Case {
        const char* name;
        Request request;
        Reply reply;
        bool startStateSave;
        bool normalPath;
    };
    const Case cases[] = {
        {"ForcedQuit", {.forceQuitAllowed = true, .isStandardBlocked = true}, Reply::Now, false, false},
        {"Blocked",
         {.customQuitState = kWithState, .isStandardBlocked = true, .openFoldersCount = 2},
         Reply::Cancel,
         false,
         false},
        {"SaveWithoutFolders", {.customQuitState = kWithState}, Reply::Now, false, false},
        {"SaveWithFolders", {.customQuitState = kWithState, .openFoldersCount = 1}, Reply::Later, true, false},
        {"SettingSaves", {.savingStateIsDefault = true, .openFoldersCount = 1}, Reply::Later, true, false},
        {"WithoutState",
         {.customQuitState = kWithoutState, .savingStateIsDefault = true, .openFoldersCount = 1},
         Reply::Now,
         false,
         true},
        {"FailedSaveTakesNormalPath",
         {.customQuitState = kWithState, .hasStateSavingFailed = true, .openFoldersCount = 1},
         Reply::Now,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QuitDecision::Decision decision = shouldTerminate(c.request);
        EXPECT_EQ(decision.reply, c.reply);
        EXPECT_EQ(decision.startStateSave, c.startStateSave);
        EXPECT_EQ(decision.normalPath, c.normalPath);
    }
    EXPECT_TRUE(shouldTerminate({.isStandardBlocked = true}).beep);
    EXPECT_TRUE(shouldTerminate({.customQuitState = kWithState, .hasStateSavingFailed = true}).saveStateThisQuit);
}

TEST(QuitDecision, UnsavedAlertForConnectedAndDisconnectedFolders) {
    const UnsavedAlert single = unsavedChangesAlert({{"Trip", false}});
    EXPECT_EQ(single.messageKey, "appQuitMessageText_single");
    EXPECT_EQ(single.messageArgument, "Trip");
    EXPECT_EQ(single.buttonKeys,
              (QStringList{"appQuitDefaultButton_single", "appQuitOtherButton", "appQuitAlternateButton_single"}));
    EXPECT_TRUE(single.defaultButtonEnabled);
    EXPECT_EQ(single.informativeKeys, QStringList{"appQuitInformativeText"});

    // Every folder disconnected: nothing can be saved.
    const UnsavedAlert gone = unsavedChangesAlert({{"A", true}, {"B", true}});
    EXPECT_EQ(gone.messageKey, "appQuitMessageText_multi");
    EXPECT_EQ(gone.messageArgument, "2");
    EXPECT_FALSE(gone.defaultButtonEnabled);
    EXPECT_EQ(gone.informativeKeys,
              (QStringList{"appQuitInformativeText", "appQuitInformativeTextImpossibleAddOn_multi"}));
    EXPECT_TRUE(unsavedChangesAlert({{"A", true}, {"B", false}}).defaultButtonEnabled);
    EXPECT_EQ(unsavedChangesAlert({{"A", true}}).informativeKeys.last(), "appQuitInformativeTextImpossibleAddOn");
}

TEST(QuitDecision, RatingsWarningAndNavigationRecord) {
    EXPECT_TRUE(needsRatingsWarning({10, 3, 0}));
    EXPECT_FALSE(needsRatingsWarning({10, 10, 0}));   // every medium a keeper
    EXPECT_TRUE(needsRatingsWarning({10, 0, 9}));
    EXPECT_FALSE(needsRatingsWarning({10, 0, 0}));

    EXPECT_EQ(stateAtQuitType(2, false, true), 202);
    EXPECT_EQ(stateAtQuitType(5, true, false), 105);
    EXPECT_EQ(stateAtQuitType(3, false, false), 3);
    EXPECT_EQ(decodeStateAtQuit(302), (QuitNavigation{2, true, true}));
    EXPECT_EQ(decodeStateAtQuit(202), (QuitNavigation{2, false, true}));
    EXPECT_EQ(decodeStateAtQuit(105), (QuitNavigation{5, true, false}));
    EXPECT_EQ(decodeStateAtQuit(0), (QuitNavigation{0, false, false}));

    // The saved state's view kind: only the grid's split type counts once a preview is open.
    struct UiCase {
        bool open;
        SplitType split;
        bool list, map;
        int64_t expected;
    };
    for (const UiCase& c :
         {UiCase{false, SplitType::GridAndList, true, true, 1}, UiCase{true, SplitType::None, true, true, 3},
          UiCase{true, SplitType::None, false, true, 4}, UiCase{true, SplitType::None, false, false, 2},
          UiCase{true, SplitType::GridAndList, true, false, 5}, UiCase{true, SplitType::GridAndMap, false, false, 6},
          UiCase{true, SplitType::ListAndMap, true, true, 7}}) {
        EXPECT_EQ(uiStateType(c.open, c.split, c.list, c.map), c.expected)
            << c.open << " " << splitType::number(c.split);
    }
}
