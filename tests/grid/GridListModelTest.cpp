#include "grid/GridListModel.h"

#include "tests/timeline/TimelinesTestDoubles.h"

#include <QtTest/QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace timeline_testing;

// The model stays consistent for views through a rebuild of the source and the close of a folder whose items lie
// in several runs of the list.
TEST(GridListModel, StaysConsistentThroughRebuildAndFolderClose) {
    TimelinesFixture fixture(6, 3);
    GridListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSource(fixture.main().source_filtered());
    ASSERT_EQ(model.rowCount(), 9);
    EXPECT_EQ(model.picAt(0), fixture.itemsA[0]);
    EXPECT_EQ(model.data(model.index(8), Qt::DisplayRole).toString(), QStringLiteral("B2.JPG"));
    EXPECT_FALSE(model.flags(model.index(0)).testFlag(Qt::ItemIsSelectable));

    // The same list again changes no rows.
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    model.setSource(fixture.main().source_filtered());
    EXPECT_EQ(resets, 0);

    // Interleaved folders: A B A B ... so that closing A removes several runs.
    std::vector<MySinglePic*> mixed;
    for (size_t i = 0; i < 3; ++i) {
        mixed.push_back(fixture.itemsA[i]);
        mixed.push_back(fixture.itemsB[i]);
    }
    mixed.push_back(fixture.itemsA[5]);
    model.setSource(mixed);
    EXPECT_EQ(resets, 1);
    model.removeFolder(fixture.a);
    ASSERT_EQ(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model.picAt(row), fixture.itemsB[static_cast<size_t>(row)]);
    }
    model.removeFolder(fixture.b);
    EXPECT_EQ(model.rowCount(), 0);
    model.setSource({});
}
