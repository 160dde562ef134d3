#include "shell/state/MyTrayTableModel.h"
#include "shell/state/MyTrayTableView.h"

#include "platform/UserDefaults.h"
#include "state/MyAppStateTrayController.h"
#include "codecs/PropertyList.h"
#include "state/StateLocations.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

void writePackage(const QString& package, const QString& name) {
    ASSERT_TRUE(QDir().mkpath(package));
    const auto bytes = PropertyList::xmlData(QVariantMap{{"activeFolderName", name}, {"folderCount", 1}});
    ASSERT_TRUE(bytes);
    QFile file(StateLocations::packageMembers(package).trayPreviewData);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*bytes);
}

// Whether the table shows the controller's rows, each whole and at its full height.
bool showsTheRowsWhole(const MyAppStateTrayController& tray, const MyTrayTableModel& model) {
    if (model.rowCount() != static_cast<int>(tray.rows().size())) {
        return false;
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (index.data(Qt::SizeHintRole).toSize().height() != tray.rowHeight(row) ||
            index.data(MyTrayTableModel::GapAboveRole).toInt() != 0 ||
            index.data(MyTrayTableModel::OpacityRole).toDouble() != 1.0 ||
            (tray.rows()[static_cast<size_t>(row)].kind == MyAppStateTrayController::RowKind::State &&
             model.keys().at(row) != tray.rows()[static_cast<size_t>(row)].data.statePath)) {
            return false;
        }
    }
    return true;
}

}   // namespace

// A deleted state fades out of its gap while the rows below close it; a second delete during the fade ends the first
// animation at once, and when all is done the table holds exactly the controller's rows at their full heights.
TEST(StateTrayTable, DeletedRowsFadeAndAChangeDuringTheFadeKeepsTheTableRight) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("tray"));
    for (const char* name : {"a", "b", "c", "d"}) {
        writePackage(root + u'/' + QLatin1String(name) + QStringLiteral(".vaneing"), QString::fromLatin1(name));
    }
    platform::UserDefaults defaults;
    MyAppStateTrayController* trayPointer = nullptr;
    MyTrayTableView* viewPointer = nullptr;
    MyAppStateTrayController::Peers peers;
    peers.trayRoot = root;
    peers.defaults = &defaults;
    peers.openFolderCount = [] { return int64_t{0}; };
    peers.isStandardBlocked = [] { return false; };
    peers.moveToTrash = [](const QString& path) { return QDir(path).removeRecursively(); };
    peers.changed = [&] {
        if (viewPointer) {
            viewPointer->reloadRows(trayPointer->takeRowAnimation());
        }
    };
    MyAppStateTrayController tray(std::move(peers));
    trayPointer = &tray;
    MyTrayTableModel model(tray);
    MyTrayTableView view(model);
    view.resize(500, 900);
    view.show();
    viewPointer = &view;
    tray.refreshData();
    ASSERT_TRUE(showsTheRowsWhole(tray, model));
    EXPECT_FALSE(view.isAnimatingRows());   // reading the folder shows the rows at once

    const auto rowOf = [&](const char* name) {
        return static_cast<int>(model.keys().indexOf(root + u'/' + QLatin1String(name) + QStringLiteral(".vaneing")));
    };
    const int b = rowOf("b");
    ASSERT_GE(b, 0);
    tray.selectRow(b);
    tray.deleteSelectedState();
    ASSERT_TRUE(view.isAnimatingRows());
    ASSERT_EQ(model.rowCount(), static_cast<int>(tray.rows().size()));
    // The row that followed the deleted one is pushed down by the gap, which closes as the ghost fades on the view's
    // own clock: its height is read between two readings of the gap, which the fade may narrow in between.
    const QModelIndex after = model.index(b);
    const int gapBefore = after.data(MyTrayTableModel::GapAboveRole).toInt();
    const int height = after.data(Qt::SizeHintRole).toSize().height();
    const int gapAfter = after.data(MyTrayTableModel::GapAboveRole).toInt();
    EXPECT_GT(gapBefore, 0);
    EXPECT_LE(height, tray.rowHeight(b) + gapBefore);
    EXPECT_GE(height, tray.rowHeight(b) + gapAfter);
    view.viewport()->grab();   // the ghost is drawn without the rows it left

    // Another delete while the first fades.
    tray.selectRow(rowOf("d"));
    tray.deleteSelectedState();
    EXPECT_EQ(model.rowCount(), static_cast<int>(tray.rows().size()));
    EXPECT_EQ(rowOf("b"), -1);
    EXPECT_EQ(rowOf("d"), -1);
    view.viewport()->grab();
    ASSERT_TRUE(waitUntil([&] { return !view.isAnimatingRows(); }, 3000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(showsTheRowsWhole(tray, model));

    // A change the tray does not animate (a new selection) while nothing moves leaves every row whole.
    tray.selectRow(rowOf("a"));
    EXPECT_FALSE(view.isAnimatingRows());
    EXPECT_TRUE(showsTheRowsWhole(tray, model));
}
