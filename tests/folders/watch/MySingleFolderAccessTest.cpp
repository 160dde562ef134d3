// Reaching a folder: the first failure is handled once, the folder is repaired when it can be reached again, a
// directory that took the folder's path is adopted only when a granted folder covers it, and no thread holds the
// folder's lock while it waits for the main thread.

#include "folders/watch/FolderUnlockEvents.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using testing_support::utcDate;

struct RecordingEvents : FolderUnlockEvents {
    void handleFirstUnlockError(MySingleFolder& folder) override { ++lost; }
    void repairUnlockError(MySingleFolder& folder, const QString& path) override { repaired.append(path); }
    std::optional<QString> grantedFolderCovering(const QString& path) const override {
        return grants ? std::optional<QString>(path) : std::nullopt;
    }
    int lost = 0;
    QStringList repaired;
    bool grants = false;
};

class MySingleFolderAccessTest : public testing::Test {
protected:
    void SetUp() override {
        m_appHub.unlockEvents = &m_events;   // the folders made with the hub report to these events
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("trip")));
        m_folder = std::make_unique<MySingleFolder>(m_appHub, path(), false);
        m_pic = folder_testing::addItem(*m_folder, QStringLiteral("a.jpg"), utcDate(2021, 7, 4, 10, 0));
        m_folder->sfUpdatePicsFromAndTillMain();   // the media list exists
        ASSERT_GE(m_folder->sfPics(), 0);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("trip")); }
    QString away() const { return m_dir.filePath(QStringLiteral("elsewhere")); }

    folder_testing::RecordingHub m_appHub;
    RecordingEvents m_events;
    QTemporaryDir m_dir;
    std::unique_ptr<MySingleFolder> m_folder;
    MySinglePic* m_pic = nullptr;
};

// Lost: marked disconnected at once and reported once; found again at its path: connected, previews built anew,
// repaired once.
TEST_F(MySingleFolderAccessTest, AFolderLostIsReportedOnceAndRepairedWhenFoundAgain) {
    ASSERT_TRUE(QDir().rename(path(), away()));
    EXPECT_FALSE(m_folder->unlockedSecUrl());
    EXPECT_TRUE(m_folder->isDisconnected());
    EXPECT_FALSE(m_folder->unlockedSecUrl());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_events.lost, 1);

    m_pic->thumbs().setLastPreviewWasError(true);
    ASSERT_TRUE(QDir().rename(away(), path()));
    EXPECT_EQ(m_folder->unlockedSecUrl(), path());
    EXPECT_FALSE(m_folder->isDisconnected());
    EXPECT_FALSE(m_pic->thumbs().lastPreviewWasError());
    EXPECT_EQ(m_folder->unlockedSecUrl(), path());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_events.repaired, QStringList{path()});
    EXPECT_EQ(m_events.lost, 1);
}

// Another directory at the folder's path is taken over only when the user granted a folder covering it.
TEST_F(MySingleFolderAccessTest, ADirectoryThatTookThePathIsAdoptedOnlyWhenGranted) {
    auto granted = std::make_unique<MySingleFolder>(m_appHub, path(), false);   // a second record of the same directory
    ASSERT_TRUE(QDir().rename(path(), away()));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("trip")));
    EXPECT_FALSE(m_folder->unlockedSecUrl());
    EXPECT_TRUE(m_folder->isDisconnected());
    m_events.grants = true;
    EXPECT_EQ(granted->unlockedSecUrl(), path());
    EXPECT_FALSE(granted->isDisconnected());
    EXPECT_EQ(granted->sfFolderReference(), FolderReference::forPath(path()));
}

// A thread that finds the folder lost waits for the main thread to mark it; meanwhile another thread can still open
// the folder (the lock is not held across the wait).
TEST_F(MySingleFolderAccessTest, NoLockIsHeldWhileWaitingForTheMainThread) {
    ASSERT_TRUE(QDir().rename(path(), away()));
    std::atomic<bool> workerDone{false};
    std::future<std::optional<QString>> other;
    std::thread worker([this, &workerDone] {
        (void)m_folder->unlockedSecUrl();   // the first failure: waits for the main thread
        workerDone = true;
    });
    // The worker has met the failure; this thread serves no events yet, so it cannot get its answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_folder->didProcessUnlockError() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(m_folder->didProcessUnlockError());
    EXPECT_FALSE(workerDone.load());
    other = std::async(std::launch::async, [this] { return m_folder->unlockedSecUrl(); });
    const bool otherFinished = other.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Should either wait for good, the test fails here (the worker cannot be joined) instead of hanging.
    ASSERT_TRUE(testing_support::waitUntil([&] { return workerDone.load(); })) << "the worker never got its answer";
    worker.join();
    EXPECT_TRUE(otherFinished);
    EXPECT_TRUE(m_folder->isDisconnected());
}

}   // namespace
