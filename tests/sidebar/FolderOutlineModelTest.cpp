#include "sidebar/FolderOutlineModel.h"

#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>

using sidebar::FolderOutlineModel;
using sidebar::FolderRow;
using sidebar::FolderTree;

namespace {

FolderRow outlineFolder(int idx, EditMode editMode, int64_t pics, double fromSeconds) {
    FolderRow row;
    row.title = QStringLiteral("F%1").arg(idx);
    row.idx = idx;
    row.editMode = editMode;
    row.pics = pics;
    row.from = row.till = platform::Date::fromSecondsSince1970(fromSeconds);
    return row;
}

}   // namespace

TEST(FolderOutlineModel, GroupsOverFoldersWithCountsAgesAndSelectableLoadedFolders) {
    constexpr double kNow = 1781517600.0;   // 2026-06-15 12:00 in Berlin
    FolderOutlineModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setClock([] { return platform::Date::fromSecondsSince1970(kNow); },
                   std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone("Europe/Berlin")));
    model.setFolderDisplayType(5);
    model.setTree(FolderTree(std::vector<FolderRow>{outlineFolder(0, EditMode::SingleItem, 3, kNow - 86400.0),
                                                    outlineFolder(1, EditMode::Folder, -1, kNow),
                                                    outlineFolder(2, EditMode::Folder, 12, kNow)}));

    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex together = model.index(0, 0);
    const QModelIndex separate = model.index(1, 0);
    EXPECT_TRUE(model.data(together, FolderOutlineModel::IsGroupRole).toBool());
    EXPECT_EQ(model.data(together).toString(), QStringLiteral("Folders shifted as a whole"));
    EXPECT_FALSE(model.flags(together) & Qt::ItemIsSelectable);
    ASSERT_EQ(model.rowCount(together), 2);
    ASSERT_EQ(model.rowCount(separate), 1);

    const QModelIndex loading = model.index(0, 0, together);
    const QModelIndex today = model.index(1, 0, together);
    const QModelIndex yesterday = model.index(0, 0, separate);
    EXPECT_EQ(model.data(loading).toString(), QStringLiteral("F1"));
    EXPECT_EQ(model.data(model.index(0, 1, together)).toString(), QStringLiteral("0"));
    EXPECT_FALSE(model.flags(loading) & Qt::ItemIsSelectable);
    EXPECT_TRUE(model.flags(today) & Qt::ItemIsSelectable);
    EXPECT_EQ(model.data(loading, FolderOutlineModel::SecondLineRole), QVariant());
    EXPECT_EQ(model.data(today, FolderOutlineModel::SecondLineRole).toString(), QStringLiteral("Today"));
    EXPECT_EQ(model.data(yesterday, FolderOutlineModel::SecondLineRole).toString(), QStringLiteral("Yesterday"));
    EXPECT_EQ(model.data(today, Qt::SizeHintRole).toSize().height(), 42);
    EXPECT_EQ(model.data(loading, Qt::SizeHintRole).toSize().height(), 24);
    EXPECT_EQ(model.parent(yesterday), separate);
    EXPECT_EQ(model.indexOfFolder(0), yesterday);
    EXPECT_EQ(model.folderAt(model.indexOfFolder(2))->pics, 12);

    model.setFolderDisplayType(0);
    EXPECT_EQ(model.data(model.index(1, 0, model.index(0, 0)), Qt::SizeHintRole).toSize().height(), 24);
}

// A folder with unsaved work carries the mark before its icon; corrections behind its dates end the date line in " *"
// and explain themselves on it; the count of a loading folder is fainter than a loaded one's.
TEST(FolderOutlineModel, UnsavedMarkCorrectedDatesAndTheLoadingCountsTone) {
    constexpr double kNow = 1781517600.0;
    FolderOutlineModel model;
    model.setClock([] { return platform::Date::fromSecondsSince1970(kNow); },
                   std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone("Europe/Berlin")));
    model.setFolderDisplayType(5);
    FolderRow corrected = outlineFolder(0, EditMode::Folder, 3, kNow);
    corrected.isUnsaved = true;
    corrected.correctionsTooltip = QStringLiteral("time-zone correction");
    FolderRow plain = outlineFolder(1, EditMode::Folder, 5, kNow);
    FolderRow loading = outlineFolder(2, EditMode::Folder, -1, kNow);
    loading.correctionsTooltip = QStringLiteral("time-zone correction");
    model.setTree(FolderTree(std::vector<FolderRow>{corrected, plain, loading}));

    const QModelIndex group = model.index(0, 0);
    const QModelIndex first = model.indexOfFolder(0);
    const QModelIndex second = model.indexOfFolder(1);
    const QModelIndex third = model.indexOfFolder(2);
    EXPECT_EQ(model.data(first, FolderOutlineModel::SecondLineRole).toString(), QStringLiteral("Today *"));
    EXPECT_EQ(model.data(first, FolderOutlineModel::SecondLineToolTipRole).toString(), corrected.correctionsTooltip);
    EXPECT_TRUE(model.data(first, FolderOutlineModel::IsUnsavedRole).toBool());
    EXPECT_EQ(model.data(second, FolderOutlineModel::SecondLineRole).toString(), QStringLiteral("Today"));
    EXPECT_TRUE(model.data(second, FolderOutlineModel::SecondLineToolTipRole).toString().isEmpty());
    EXPECT_FALSE(model.data(second, FolderOutlineModel::IsUnsavedRole).toBool());
    EXPECT_TRUE(model.data(third, FolderOutlineModel::SecondLineToolTipRole).toString().isEmpty());   // one line
    EXPECT_FALSE(model.data(group, FolderOutlineModel::IsUnsavedRole).toBool());

    const QColor loaded = model.data(second.siblingAtColumn(1), Qt::ForegroundRole).value<QColor>();
    const QColor loadingTone = model.data(third.siblingAtColumn(1), Qt::ForegroundRole).value<QColor>();
    EXPECT_LT(loadingTone.alphaF(), loaded.alphaF());
}
