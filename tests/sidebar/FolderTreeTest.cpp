#include "sidebar/FolderTree.h"
#include "tests/media/MediaTestDoubles.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

using sidebar::FolderRow;
using sidebar::FolderTree;

namespace {

FolderRow folder(int idx, EditMode editMode, bool exifIgnored, int64_t pics = 10) {
    FolderRow row;
    row.title = QStringLiteral("F%1").arg(idx);
    row.idx = idx;
    row.editMode = editMode;
    row.exifIgnored = exifIgnored;
    row.pics = pics;
    return row;
}

std::vector<int> kindsOf(const FolderTree& tree) {
    std::vector<int> kinds;
    for (const auto& group : tree.groups())
        kinds.push_back(group.kind);
    return kinds;
}

}   // namespace

TEST(FolderTree, GroupsKindsInOrderOneThreeTwoFourKeepingListOrderInside) {
    // kinds: 0 -> 4, 1 -> 2, 2 -> 1, 3 -> 3, 4 -> 1, 5 -> 3
    const FolderTree tree(
        std::vector<FolderRow>{folder(0, EditMode::SingleItem, true), folder(1, EditMode::Folder, true),
                               folder(2, EditMode::Folder, false), folder(3, EditMode::SingleItem, false),
                               folder(4, EditMode::Folder, false), folder(5, EditMode::SingleItem, false)});
    EXPECT_EQ(kindsOf(tree), (std::vector<int>{1, 3, 2, 4}));
    ASSERT_EQ(tree.groups()[0].children.size(), 2u);
    EXPECT_EQ(tree.groups()[0].children[0].idx, 2);
    EXPECT_EQ(tree.groups()[0].children[1].idx, 4);
    EXPECT_EQ(tree.groups()[1].titleKey, QStringLiteral("sidebar_folderType_sep"));
    EXPECT_EQ(tree.groups()[3].titleKey, QStringLiteral("sidebar_folderType_sepSlide"));

    // Flat rows: group title, its folders, next group title ...
    ASSERT_EQ(tree.flatRows().size(), 10u);
    EXPECT_EQ(tree.folderAtRow(0), nullptr);
    EXPECT_EQ(tree.folderAtRow(1)->idx, 2);
    EXPECT_EQ(tree.folderAtRow(3), nullptr);
    EXPECT_EQ(tree.rowOfFolderIndex(0), 9);
    EXPECT_EQ(tree.rowOfFolderIndex(42), -1);
}

TEST(FolderTree, OnlyNonEmptyGroupsAppear) {
    EXPECT_EQ(kindsOf(FolderTree(
                  std::vector<FolderRow>{folder(0, EditMode::Folder, true), folder(1, EditMode::SingleItem, false)})),
              (std::vector<int>{3, 2}));
    const FolderTree empty(std::vector<FolderRow>{});
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.flatRows().empty());
}

TEST(FolderTree, CountColumnFitsTheWidestCountOfTheSameDigits) {
    EXPECT_EQ(sidebar::countColumnSample(FolderTree(std::vector<FolderRow>{})), 9);
    EXPECT_EQ(sidebar::countColumnSample(FolderTree(std::vector<FolderRow>{folder(0, EditMode::Folder, false, -1)})),
              9);
    EXPECT_EQ(sidebar::countColumnSample(FolderTree(std::vector<FolderRow>{folder(0, EditMode::Folder, false, 1234),
                                                                           folder(1, EditMode::SingleItem, false, 7)})),
              9999);
    EXPECT_EQ(sidebar::countColumnSample(FolderTree(std::vector<FolderRow>{folder(0, EditMode::Folder, false, 10)})),
              99);
}

TEST(FolderTree, RowHeightIsTwoLinesOnlyForLoadedFoldersWithMetadata) {
    const FolderRow withMedia = folder(0, EditMode::Folder, false, 3);
    const FolderRow noMetadata = folder(1, EditMode::Folder, true, 3);
    const FolderRow loading = folder(2, EditMode::Folder, false, -1);
    EXPECT_EQ(sidebar::rowHeight(&withMedia, 3), 42.0);
    EXPECT_EQ(sidebar::rowHeight(&withMedia, 0), 24.0);
    EXPECT_EQ(sidebar::rowHeight(&noMetadata, 3), 24.0);
    EXPECT_EQ(sidebar::rowHeight(&loading, 3), 24.0);
    EXPECT_EQ(sidebar::rowHeight(nullptr, 3), 24.0);
}

TEST(FolderTree, AllowedSelectionKeepsOnlyLoadedFoldersOfOneKind) {
    // Flat rows: 0 group(1), 1 A(1), 2 B(1), 3 L(1, loading), 4 group(3), 5 C(3), 6 group(2), 7 D(2)
    const FolderTree tree(std::vector<FolderRow>{
        folder(0, EditMode::Folder, false), folder(1, EditMode::Folder, false), folder(2, EditMode::Folder, false, -1),
        folder(3, EditMode::SingleItem, false), folder(4, EditMode::Folder, true)});
    ASSERT_EQ(tree.flatRows().size(), 8u);
    const FolderRow* kindThree = tree.folderAtRow(5);

    struct Case {
        const char* name;
        std::vector<int> proposed;
        const FolderRow* reference;
        bool keepCurrent;
        std::vector<int> rows;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"group rows only clear the selection", {0, 4}, nullptr, false, {}, false},
        {"one loaded folder", {5}, nullptr, false, {5}, false},
        {"one loading folder keeps the current selection", {3}, nullptr, true, {}, false},
        {"two alike folders form a compound folder", {1, 2}, nullptr, false, {1, 2}, false},
        {"group row in the proposal is ignored", {0, 1, 2}, nullptr, false, {1, 2}, false},
        {"mixed kinds: first loaded folder decides", {1, 5, 7}, nullptr, false, {1}, true},
        {"selected folder decides over row order", {1, 2, 5}, kindThree, false, {5}, true},
        {"loading folder is dropped from a group", {1, 2, 3}, nullptr, false, {1, 2}, true},
        {"nothing like the selected folder keeps the current selection", {1, 2}, kindThree, true, {}, true},
        {"no loaded folder at all keeps the current selection", {3, 0}, nullptr, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decision = sidebar::allowedSelection(tree, c.proposed, c.reference);
        EXPECT_EQ(decision.keepCurrent, c.keepCurrent);
        EXPECT_EQ(decision.rows, c.rows);
        EXPECT_EQ(decision.refused, c.refused);
    }
}

TEST(FolderTree, RowCopiesTheFolderFacts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MySingleFolder folder(media_testing::neutralHub(), dir.path(), false);
    folder.setSfEditMode(EditMode::SingleItem);
    folder.setIsEXIFIgnored(true);
    folder.setColorIndex(7);
    folder.setIsDisconnected(true);
    const FolderRow row = FolderTree::rowForFolder(folder, 4);
    EXPECT_EQ(row.idx, 4);
    EXPECT_EQ(row.type, 4);
    EXPECT_EQ(row.colorIdx, 7);
    EXPECT_TRUE(row.isDisconnected);
    EXPECT_EQ(row.path, folder.sfFolderPath());
    EXPECT_FALSE(row.isLoaded());
}

// The unsaved state and the corrections that change how a loaded folder's dates read come with its row.
TEST(FolderTree, RowCarriesTheUnsavedStateAndTheCorrections) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MySingleFolder folder(media_testing::neutralHub(), dir.path(), false);
    folder.addPic(std::make_unique<MySinglePic>(QStringLiteral("a.jpg"), folder, DateSource::ExifOriginal,
                                                platform::Date::fromSecondsSince1970(1.6e9)));
    folder.sfUpdatePicsFromAndTill();
    FolderRow row = FolderTree::rowForFolder(folder, 0);
    EXPECT_FALSE(row.isUnsaved);
    EXPECT_TRUE(row.correctionsTooltip.isEmpty());

    folder.setSfDateModificationsFromTimeInterval(3600.0, false);
    folder.setTimeZonesDefaultName(false, QStringLiteral("Pacific/Chatham"));
    row = FolderTree::rowForFolder(folder, 0);
    EXPECT_TRUE(row.isUnsaved);
    EXPECT_EQ(row.correctionsTooltip, platform::localized(QStringLiteral("formatType_correction_tzc_description")));
}
