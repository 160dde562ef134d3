#include "shell/sidebar/FolderRemoval.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace {

// Records what the dialogue did; answers its questions from a script.
struct Script {
    std::deque<std::pair<int, bool>> answers;
    std::vector<FolderRemoval::Question> asked;
    std::vector<std::vector<MySingleFolder*>> closed;
    std::vector<bool> saved;
    std::set<QString> suppressed;
    int silenced = 0;
    int resumed = 0;
    int cancelled = 0;
    int allEnded = 0;

    FolderRemoval::Hooks hooks() {
        FolderRemoval::Hooks h;
        h.silenceImports = [this] { ++silenced; };
        h.resumeImports = [this] { ++resumed; };
        h.isSuppressed = [this](const QString& key) { return suppressed.count(key) != 0; };
        h.suppress = [this](const QString& key) { suppressed.insert(key); };
        h.ask = [this](const FolderRemoval::Question& q, std::function<void(int, bool)> answered) {
            asked.push_back(q);
            const auto [response, suppress] = answers.front();
            answers.pop_front();
            answered(response, suppress);
        };
        h.close = [this](const std::vector<MySingleFolder*>& folders) { closed.push_back(folders); };
        h.save = [this](bool all) { saved.push_back(all); };
        h.cancelled = [this] { ++cancelled; };
        h.allEnded = [this] { ++allEnded; };
        return h;
    }
    void run(std::vector<FolderRemoval::Folder> folders, bool all = false,
             FolderRemoval::Purpose purpose = FolderRemoval::Purpose::Closing) {
        std::make_shared<FolderRemoval>(hooks())->start(std::move(folders), all, purpose);
    }
    void closeAll(std::vector<FolderRemoval::Folder> folders, bool askNothing = false) {
        std::make_shared<FolderRemoval>(hooks())->startClosingAll(std::move(folders), askNothing);
    }
};

MySingleFolder* const kFolderA = reinterpret_cast<MySingleFolder*>(0x10);
MySingleFolder* const kFolderB = reinterpret_cast<MySingleFolder*>(0x20);

FolderRemoval::Folder folder(bool unsaved, QuitDecision::RatingCounts ratings = {}, bool chapter = false) {
    return {kFolderA, QStringLiteral("Trip"), unsaved, false, ratings, chapter};
}

}   // namespace

TEST(FolderRemoval, QuestionsComeInOrderAndEveryEndResumesImports) {
    struct Case {
        const char* name;
        FolderRemoval::Folder folder;
        std::deque<std::pair<int, bool>> answers;
        std::vector<QString> expectedMessages;
        bool closes;
    };
    const QString ratings = QStringLiteral("confirmRemoveFolderWithRatingsMessageTextSingle");
    const QString chapters = QStringLiteral("confirmRemoveFolderWithChaptersMessageTextSingle");
    const QString unsaved = QStringLiteral("appQuitMessageText_single");
    const Case cases[] = {
        {"clean folder closes at once", folder(false), {}, {}, true},
        {"all keepers need no question", folder(false, {3, 3, 0}), {}, {}, true},
        {"some keepers: ratings, then close", folder(false, {3, 1, 0}), {{1000, false}}, {ratings}, true},
        {"ratings cancelled", folder(true, {3, 0, 2}), {{1001, false}}, {ratings}, false},
        {"chapters then unsaved, not saved",
         folder(true, {}, true),
         {{1000, false}, {1002, false}},
         {chapters, unsaved},
         true},
        {"unsaved cancelled", folder(true), {{1001, false}}, {unsaved}, false},
    };
    for (const Case& c : cases) {
        Script script;
        script.answers = c.answers;
        script.run({c.folder});
        std::vector<QString> messages;
        for (const auto& q : script.asked) {
            messages.push_back(q.messageKey);
        }
        EXPECT_EQ(messages, c.expectedMessages) << c.name;
        EXPECT_EQ(script.closed.size(), c.closes ? 1U : 0U) << c.name;
        EXPECT_EQ(script.silenced, 1) << c.name;
        EXPECT_EQ(script.resumed, 1) << c.name;
    }
}

TEST(FolderRemoval, SuppressionSavingAndDisconnectedFolders) {
    Script script;
    script.answers = {{1000, true}};
    script.run({folder(false, {2, 1, 0})});
    EXPECT_EQ(script.suppressed.count(QStringLiteral("removeKeepersAlertSuppressed")), 1U);
    script.asked.clear();
    script.run({folder(false, {2, 1, 0})});
    EXPECT_TRUE(script.asked.empty());   // not asked again
    EXPECT_EQ(script.closed.size(), 2U);

    // Saving first keeps the folders open.
    Script saving;
    saving.answers = {{1000, false}};
    saving.run({folder(true), folder(true)}, true);
    ASSERT_EQ(saving.asked.size(), 1U);
    EXPECT_EQ(saving.asked[0].messageKey, QStringLiteral("appQuitMessageText_multi"));
    EXPECT_EQ(saving.saved, std::vector<bool>{true});
    EXPECT_TRUE(saving.closed.empty());

    // A disconnected folder cannot be saved: the first button is off.
    Script disconnected;
    disconnected.answers = {{1002, false}};
    FolderRemoval::Folder gone = folder(true);
    gone.isDisconnected = true;
    disconnected.run({gone});
    ASSERT_EQ(disconnected.asked.size(), 1U);
    EXPECT_FALSE(disconnected.asked[0].firstButtonEnabled);
    EXPECT_EQ(disconnected.closed.size(), 1U);
}

// Before quitting the questions name the quit; a save first leaves the imports held for the save, which answers the
// quit; without folders the quit goes on at once.
TEST(FolderRemoval, QuittingAsksInItsOwnWordsAndWaitsForTheSave) {
    using Purpose = FolderRemoval::Purpose;
    Script rated;
    rated.answers = {{1000, false}, {1001, false}};
    rated.run({folder(true, {4, 1, 0}, true)}, true, Purpose::Quitting);
    ASSERT_EQ(rated.asked.size(), 2U);
    EXPECT_EQ(rated.asked[0].messageKey, QStringLiteral("confirmQuitWithRatingsMessageTextSingle"));
    EXPECT_EQ(rated.asked[0].buttonKeys.front(), QStringLiteral("confirmQuitWithRatingsDefaultButton"));
    EXPECT_EQ(rated.asked[0].informativeArgument, QStringLiteral("Trip"));
    EXPECT_EQ(rated.asked[1].messageKey, QStringLiteral("confirmQuitWithChaptersMessageTextSingle"));
    EXPECT_EQ(rated.asked[1].buttonKeys.front(), QStringLiteral("confirmQuitWithChaptersDefaultButton"));
    EXPECT_EQ(rated.cancelled, 1);
    EXPECT_TRUE(rated.closed.empty());

    Script saving;
    saving.answers = {{1000, false}};
    saving.run({folder(true)}, true, Purpose::Quitting);
    EXPECT_EQ(saving.saved, std::vector<bool>{true});
    EXPECT_EQ(saving.resumed, 0);
    EXPECT_EQ(saving.cancelled, 0);
    EXPECT_TRUE(saving.closed.empty());

    Script empty;
    empty.run({}, true, Purpose::Quitting);
    EXPECT_TRUE(empty.asked.empty());
    EXPECT_EQ(empty.closed.size(), 1U);
}

// Closing every folder: the same questions over all folders, in their order; every end but a save first ends the
// closing of all (the save's own end does that), and the imports held by the dialogue are always given back.
TEST(FolderRemoval, ClosingAllFoldersAsksOnceForAllAndAlwaysEnds) {
    struct Case {
        const char* name;
        std::vector<FolderRemoval::Folder> folders;
        std::deque<std::pair<int, bool>> answers;
        std::vector<QString> expectedMessages;
        bool closes;
        bool saves;
    };
    const QString ratings = QStringLiteral("confirmRemoveFolderWithRatingsMessageTextSingle");
    const QString chapters = QStringLiteral("confirmRemoveFolderWithChaptersMessageTextSingle");
    const QString unsavedOne = QStringLiteral("appQuitMessageText_single");
    const QString unsavedMany = QStringLiteral("appQuitMessageText_multi");
    FolderRemoval::Folder clean = folder(false);
    clean.folder = kFolderB;
    clean.name = QStringLiteral("Home");
    const Case cases[] = {
        {"nothing unsaved closes at once", {folder(false), clean}, {}, {}, true, false},
        {"save first", {folder(true), clean}, {{1000, false}}, {unsavedOne}, false, true},
        {"close without saving", {folder(true), clean}, {{1002, false}}, {unsavedOne}, true, false},
        {"cancel keeps everything", {folder(true), clean}, {{1001, false}}, {unsavedOne}, false, false},
        {"two unsaved folders, one question",
         {folder(true), folder(true)},
         {{1002, false}},
         {unsavedMany},
         true,
         false},
        {"ratings and chapters come first",
         {folder(true, {3, 1, 0}), folder(false, {}, true)},
         {{1000, false}, {1000, false}, {1002, false}},
         {ratings, chapters, unsavedOne},
         true,
         false},
        {"ratings cancelled asks nothing more", {folder(true, {3, 1, 0})}, {{1001, false}}, {ratings}, false, false},
        {"chapters cancelled", {folder(true, {}, true), clean}, {{1001, false}}, {chapters}, false, false},
        {"no folders: nothing to close", {}, {}, {}, false, false},
    };
    for (const Case& c : cases) {
        Script script;
        script.answers = c.answers;
        script.closeAll(c.folders);
        std::vector<QString> messages;
        for (const auto& q : script.asked) {
            messages.push_back(q.messageKey);
        }
        EXPECT_EQ(messages, c.expectedMessages) << c.name;
        EXPECT_TRUE(script.answers.empty()) << c.name;
        ASSERT_EQ(script.closed.size(), c.closes ? 1U : 0U) << c.name;
        if (c.closes) {
            EXPECT_EQ(script.closed.front().size(), c.folders.size()) << c.name;   // every folder, not a selection
        }
        EXPECT_EQ(script.saved, c.saves ? std::vector<bool>{true} : std::vector<bool>{}) << c.name;
        EXPECT_EQ(script.allEnded, c.saves ? 0 : 1) << c.name;
        EXPECT_EQ(script.silenced, 1) << c.name;
        EXPECT_EQ(script.resumed, 1) << c.name;
    }
    // The buttons of the several-folders questions speak of all folders.
    Script rated;
    rated.answers = {{1001, false}};
    rated.closeAll({folder(false, {3, 1, 0}), clean});
    ASSERT_EQ(rated.asked.size(), 1U);
    EXPECT_EQ(rated.asked[0].buttonKeys.front(), QStringLiteral("confirmRemoveFolderWithRatingsDefaultButton_multi"));

    // A loaded state unchanged since it was loaded holds everything: no question, even with unsaved changes.
    Script loaded;
    loaded.closeAll({folder(true, {3, 1, 0}, true), clean}, true);
    EXPECT_TRUE(loaded.asked.empty());
    EXPECT_EQ(loaded.closed.size(), 1U);
    EXPECT_EQ(loaded.allEnded, 1);
    EXPECT_EQ(loaded.resumed, 1);

    // Closing one folder is no closing of all.
    Script one;
    one.answers = {{1001, false}};
    one.run({folder(true)});
    EXPECT_EQ(one.allEnded, 0);
}

TEST(FolderRemoval, TheRemoveAllItemClosesOnlyEmptyFoldersWhenAnEmptyOneIsSelected) {
    struct Case {
        std::optional<int64_t> selectedMedia;
        bool anyFolderHasMedia;
        bool onlyEmpty;
    };
    const Case cases[] = {
        {0, true, true},   // the selected folder is empty, another has media
        {0, false, false},   // every folder is empty: all of them close
        {3, true, false},   // the selected folder has media
        {-1, true, false},   // still loading
        {std::nullopt, true, false},   // no folder selected
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderRemoval::closesEmptyFoldersOnly(c.selectedMedia, c.anyFolderHasMedia), c.onlyEmpty)
            << c.selectedMedia.value_or(-2) << " " << c.anyFolderHasMedia;
    }
}
