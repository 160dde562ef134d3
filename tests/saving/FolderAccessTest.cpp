// The access a file operation checks before it changes a folder: the folder's own directory, readable and writable,
// with the reason of a refusal.

#include "saving/FolderAccess.h"

#include "folders/MySingleFolder.h"
#include "tests/folders/FolderTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A directory that took the folder's path is not the folder: nothing is written there. A file where a folder should
// be, and a folder that is gone, are refused with their own reasons, each naming the folder.
TEST(FolderAccessTest, OnlyTheFoldersOwnDirectoryIsOpenedAndRefusalsSayWhy) {
    folder_testing::RecordingHub appHub;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("trip")));
    const QString path = dir.filePath(QStringLiteral("trip"));
    MySingleFolder folder(appHub, path, false);
    EXPECT_TRUE(FolderAccess::unlock(folder));
    EXPECT_EQ(FolderAccess::problemOf(folder), FolderAccess::Problem::None);

    ASSERT_TRUE(QDir().rename(path, dir.filePath(QStringLiteral("old"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("trip")));   // another directory under the same name
    EXPECT_FALSE(FolderAccess::unlock(folder));
    EXPECT_EQ(FolderAccess::problemOf(folder), FolderAccess::Problem::Unreachable);

    QFile file(dir.filePath(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(FolderAccess::problemOfPath(file.fileName()), FolderAccess::Problem::NotAFolder);
    EXPECT_EQ(FolderAccess::problemOfPath(dir.filePath(QStringLiteral("nowhere"))), FolderAccess::Problem::Unreachable);
    for (const auto problem : {FolderAccess::Problem::Unreachable, FolderAccess::Problem::NotAFolder,
                               FolderAccess::Problem::NotReadable, FolderAccess::Problem::NotWritable}) {
        const QString text = FolderAccess::problemText(problem, path);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
    }
    EXPECT_TRUE(FolderAccess::problemText(FolderAccess::Problem::None, path).isEmpty());
}

}   // namespace
