// What a run wrote is put on disk with one syncfs per file system, whatever the number of files written there.

#include "platform/FileSystemSync.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using platform::FileSystemSync;

QString writtenFile(const QTemporaryDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write("x", 1) == 1 ? file.fileName() : QString();
}

TEST(FileSystemSync, SyncsEachFileSystemOnceAndForgetsWhatNothingWasWrittenTo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileSystemSync sync;
    sync.add(writtenFile(dir, QStringLiteral("a.jpg")));
    sync.add(writtenFile(dir, QStringLiteral("b.jpg")));
    sync.add(dir.filePath(QStringLiteral("renamed-away.jpg")));   // gone: its folder's file system still counts
    sync.add(QStringLiteral("/no/such/folder/c.jpg"));
    EXPECT_EQ(sync.fileSystemCount(), 1u);

    // A second file system when the machine has one at hand (the shared-memory tmpfs).
    struct stat tmp {
    }, shm{};
    const bool hasSecond = ::stat(QFile::encodeName(dir.path()).constData(), &tmp) == 0 &&
                           ::stat("/dev/shm", &shm) == 0 && tmp.st_dev != shm.st_dev;
    std::unique_ptr<QTemporaryDir> other;
    if (hasSecond) {
        other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/horavane-sync-XXXXXX"));
        if (other->isValid()) {
            sync.add(writtenFile(*other, QStringLiteral("d.jpg")));
            EXPECT_EQ(sync.fileSystemCount(), 2u);
        }
    }

    EXPECT_TRUE(sync.syncAll().isEmpty());
    EXPECT_EQ(sync.fileSystemCount(), 0u);
    EXPECT_TRUE(sync.syncAll().isEmpty());   // nothing left to sync

    // Named again after a sync, and given up without one: the sync started early for it is waited for.
    sync.add(writtenFile(dir, QStringLiteral("e.jpg")));
    EXPECT_EQ(sync.fileSystemCount(), 1u);
}

}   // namespace
