#include "sidebar/FolderOutlineClicks.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

using sidebar::FolderOutlineModel;
using sidebar::FolderRow;
using sidebar::FolderSelectionModel;
using sidebar::FolderTree;

namespace {

FolderRow selectableFolder(int idx, EditMode editMode, int64_t pics = 5) {
    FolderRow row;
    row.title = QStringLiteral("F%1").arg(idx);
    row.idx = idx;
    row.editMode = editMode;
    row.pics = pics;
    return row;
}

// Flat rows: 0 group (mode 1), 1 F0, 2 F1, 3 F3 (loading), 4 group (mode 2), 5 F2, 6 F4.
FolderTree sampleTree() {
    return FolderTree(
        std::vector<FolderRow>{selectableFolder(0, EditMode::Folder), selectableFolder(1, EditMode::Folder),
                               selectableFolder(2, EditMode::SingleItem), selectableFolder(3, EditMode::Folder, -1),
                               selectableFolder(4, EditMode::SingleItem)});
}

QItemSelection rowsSelection(const FolderOutlineModel& model, std::initializer_list<int> rows) {
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = model.indexOfFlatRow(row);
        selection.select(index, index.siblingAtColumn(1));
    }
    return selection;
}

}   // namespace

// Whatever the view proposes, several selected rows are always loaded folders of one kind; the signal reports the
// narrowed change only, and a refusal is reported.
TEST(FolderSelectionModel, EveryChangeIsNarrowedToFoldersThatGoTogether) {
    FolderOutlineModel model;
    model.setTree(sampleTree());
    FolderSelectionModel selection(model);
    std::vector<bool> refusals;
    selection.setRefusalHandler([&](bool refused) { refusals.push_back(refused); });
    QSignalSpy changed(&selection, &QItemSelectionModel::selectionChanged);

    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(model.flatRowOf(model.indexOfFlatRow(row)), row);
    }
    selection.select(rowsSelection(model, {1}), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(selection.selectedFlatRows(), (std::vector<int>{1}));

    // Extending by a folder of the other kind and one still loading keeps only the like folder.
    selection.select(rowsSelection(model, {2, 3, 5}), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(selection.selectedFlatRows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(refusals.back(), true);

    // A range over everything from a mode-2 start is judged against the folders selected now.
    selection.select(rowsSelection(model, {0, 1, 2, 3, 4, 5, 6}),
                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(selection.selectedFlatRows(), (std::vector<int>{1, 2}));

    // One unlike folder alone replaces the selection; a loading one alone keeps it.
    selection.select(rowsSelection(model, {5}), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(selection.selectedFlatRows(), (std::vector<int>{5}));
    EXPECT_EQ(refusals.back(), false);
    const int signalsBefore = static_cast<int>(changed.count());
    selection.select(rowsSelection(model, {3}), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(selection.selectedFlatRows(), (std::vector<int>{5}));
    EXPECT_EQ(changed.count(), signalsBefore);   // nothing changed, nothing announced

    // A replacement is judged on its own: a whole group of the other kind.
    selection.selectFlatRows({1, 2, 3});
    EXPECT_EQ(selection.selectedFlatRows(), (std::vector<int>{1, 2}));
    // Group titles alone clear.
    selection.select(rowsSelection(model, {0, 4}), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(selection.selectedFlatRows().empty());
}

TEST(FolderOutlineClicks, PressesDragsAndDoubleClicks) {
    using sidebar::OutlinePress;
    struct Case {
        const char* name;
        sidebar::OutlinePressFacts facts;
        OutlinePress expected;
    };
    const auto facts = [](int row, bool selected, bool group = false) {
        sidebar::OutlinePressFacts f;
        f.flatRow = row;
        f.isSelected = selected;
        f.isGroupRow = group;
        return f;
    };
    auto disabled = facts(1, true);
    disabled.enabled = false;
    auto blocked = facts(1, false);
    blocked.blocked = true;
    auto modifier = facts(1, true);
    modifier.selectionModifier = true;
    const Case cases[] = {
        {"SelectedRowWaits", facts(1, true), OutlinePress::LateSelect},
        {"OtherRowSelectsAtOnce", facts(2, false), OutlinePress::Platform},
        {"GroupTitleDoesNothing", facts(0, false, true), OutlinePress::Ignore},
        {"EmptySpaceDoesNothing", facts(-1, false), OutlinePress::Ignore},
        {"DisabledOutline", disabled, OutlinePress::Ignore},
        {"BlockedApplication", blocked, OutlinePress::Ignore},
        {"ModifierExtendsAtOnce", modifier, OutlinePress::Platform},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sidebar::outlinePress(c.facts), c.expected);
    }
    EXPECT_FALSE(sidebar::isOutlineDrag(4.0, -4.9));
    EXPECT_TRUE(sidebar::isOutlineDrag(0.0, -5.0));

    const FolderTree tree = sampleTree();
    EXPECT_EQ(sidebar::rowsUpToNextGroup(tree, 0), (std::vector<int>{1, 2, 3}));   // a group title: its folders
    EXPECT_EQ(sidebar::rowsUpToNextGroup(tree, 4), (std::vector<int>{5, 6}));
    EXPECT_EQ(sidebar::rowsUpToNextGroup(tree, 6), std::vector<int>{});
    EXPECT_EQ(sidebar::rowsUpToNextGroup(tree, -1), std::vector<int>{});   // below the last row: none
}
