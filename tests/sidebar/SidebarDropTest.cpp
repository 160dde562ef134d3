#include "sidebar/SidebarDrop.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

TEST(SidebarDrop, TakesFilesAndFoldersThatAreNotOpenInFullNorPackages) {
    QTemporaryDir dir;
    const QString open = dir.filePath("open");
    const QString chosen = dir.filePath("chosen");   // open, but only chosen files of it
    const QString fresh = dir.filePath("fresh");
    const QString package = dir.filePath("state.vaneing");
    for (const QString& folder : {open, chosen, fresh, package}) {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString file = dir.filePath("note.txt");   // any file is taken: the import decides
    QFile(file).open(QIODevice::WriteOnly);

    sidebar::SidebarDropContext context;
    context.isOpenInFull = [&](const QString& path) { return path == open; };
    context.isPackage = [](const QString& path) { return path.endsWith(QLatin1String(".vaneing")); };
    struct Case {
        const char* name;
        QStringList paths;
        bool accepted;
    };
    const Case cases[] = {
        {"open in full", {open}, false},
        {"open in full with a file", {open, file}, true},
        {"chosen files only", {chosen}, true},
        {"new folder", {fresh}, true},
        {"package alone", {package}, false},
        {"single file", {file}, true},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sidebar::acceptsSidebarDrop(c.paths, context), c.accepted) << c.name;
    }
    context.isAppBlocked = true;
    context.isAddingImportPossible = false;
    EXPECT_FALSE(sidebar::acceptsSidebarDrop({file}, context));
    context.isAddingImportPossible = true;
    EXPECT_TRUE(sidebar::acceptsSidebarDrop({file}, context));
}

TEST(SidebarDrop, TheHighlightLeavesTheTopFreeAndIsFourPointsWide) {
    const sidebar::DropHighlightFrame frame = sidebar::dropHighlightFrame(QRectF(0, 0, 250, 600));
    EXPECT_EQ(frame.outer, QRectF(3, 38, 247, 559));
    EXPECT_EQ(frame.inner, QRectF(7, 42, 239, 551));
    EXPECT_EQ(frame.inner.left() - frame.outer.left(), 4);
}
