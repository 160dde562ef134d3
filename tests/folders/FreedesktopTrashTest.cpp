#include "folders/FreedesktopTrash.h"

#include "tests/support/ScopedTmpfs.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::MoveStatus;

namespace {

class FreedesktopTrashTest : public testing::Test {
protected:
    QString write(const QString& folder, const QString& name, const QByteArray& contents) {
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return file.fileName();
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
    testing_support::ScopedEnv m_dataHome{"XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(u"data"_s))};
};

TEST_F(FreedesktopTrashTest, TrashedFilesCarryTheirInfoAndComeBack) {
    const QString photos = m_dir.filePath(u"Photos 2024"_s);
    const QString first = write(photos, u"IMG 1%.jpg"_s, "first");
    const auto trashed = FreedesktopTrash::moveToTrash(first);
    ASSERT_TRUE(trashed);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(trashed->filePath, FreedesktopTrash::homeTrashPath() + u"/files/IMG 1%.jpg"_s);
    EXPECT_EQ(read(trashed->filePath), "first");
    const QByteArray info = read(trashed->infoPath);
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=")) << info.toStdString();
    EXPECT_TRUE(info.contains("/Photos%202024/IMG%201%25.jpg\n")) << info.toStdString();
    EXPECT_TRUE(info.contains("\nDeletionDate=20")) << info.toStdString();

    // A second file of the same name gets a name of its own; nothing in the Trash is replaced.
    const QString second = write(photos, u"IMG 1%.jpg"_s, "second");
    const auto trashedAgain = FreedesktopTrash::moveToTrash(second);
    ASSERT_TRUE(trashedAgain);
    EXPECT_NE(trashedAgain->filePath, trashed->filePath);
    EXPECT_EQ(read(trashed->filePath), "first");

    EXPECT_EQ(FreedesktopTrash::originalPathFromInfo(trashed->infoPath), first);
    EXPECT_EQ(FreedesktopTrash::restore(trashed->infoPath), MoveStatus::Moved);
    EXPECT_EQ(read(first), "first");
    EXPECT_FALSE(QFileInfo::exists(trashed->infoPath));
    // The other one finds its place taken and stays in the Trash.
    EXPECT_EQ(FreedesktopTrash::restore(trashedAgain->infoPath), MoveStatus::TargetExists);
    EXPECT_EQ(read(trashedAgain->filePath), "second");
    EXPECT_TRUE(QFileInfo::exists(trashedAgain->infoPath));
}

TEST_F(FreedesktopTrashTest, FilesOnAnotherVolumeGoToThatVolumesTrash) {
    testing_support::ScopedTmpfs volume(m_dir.filePath(u"volume"_s));
    if (!volume.isMounted()) {
        GTEST_SKIP() << "a tmpfs could not be mounted (needs the right to mount); the volume's trash is not tested";
    }
    const QString file = write(volume.path() + u"/DCIM"_s, u"a.jpg"_s, "on the card");
    const auto trashed = FreedesktopTrash::moveToTrash(file);
    ASSERT_TRUE(trashed);
    EXPECT_TRUE(trashed->filePath.startsWith(volume.path() + u"/.Trash-"_s)) << trashed->filePath.toStdString();
    // Paths in a volume's trash are relative to the volume, so that it can be mounted elsewhere.
    EXPECT_TRUE(read(trashed->infoPath).contains("\nPath=DCIM/a.jpg\n"));
    EXPECT_EQ(FreedesktopTrash::originalPathFromInfo(trashed->infoPath), file);
    EXPECT_TRUE(FreedesktopTrash::isInsideTrash(trashed->filePath, FreedesktopTrash::homeTrashPath(),
                                                FreedesktopTrash::topDirectoryOf(volume.path())));
    EXPECT_EQ(FreedesktopTrash::restore(trashed->infoPath), MoveStatus::Moved);
    EXPECT_EQ(read(file), "on the card");
}

}   // namespace
