// Watching open folders: an outside change to a file is seen and verified again, the application's own writes are
// not taken for outside changes, a folder deleted or renamed on disk is reported, and a failed watch leaves nothing
// open (never one of the standard streams).

#include "folders/watch/FolderWatchController.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/FolderWriteBrackets.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "tests/folders/CollectionPeerDoubles.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/media/StillFileBuilders.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The collection is made before its watcher: its watching reaches the controller made after it, the way the
// application wires them.
struct WatchingOf : FolderWatching {
    FolderWatching& to() const { return *controller; }
    int32_t watchDirectory(MySingleFolder& f) override { return to().watchDirectory(f); }
    void stopWatching(MySingleFolder& f) override { to().stopWatching(f); }
    void processDeletionOfFolder(MySingleFolder& f) override { to().processDeletionOfFolder(f); }
    void processRenamingOfFolder(MySingleFolder& f) override { to().processRenamingOfFolder(f); }
    void forceRevalidateFolder(MySingleFolder& f) override { to().forceRevalidateFolder(f); }
    void willModifyFolders(const std::vector<MySingleFolder*>& f) override { to().willModifyFolders(f); }
    void didModifyFolders(const std::vector<MySingleFolder*>& f) override { to().didModifyFolders(f); }
    void willModifyFolderExtraVerified(MySingleFolder& f) override { to().willModifyFolderExtraVerified(f); }
    void didModifyFolderExtraVerified(MySingleFolder& f) override { to().didModifyFolderExtraVerified(f); }
    FolderWatchController* controller = nullptr;
};

using FileState = MySinglePic::FileState;
using import_testing::runUntil;
using platform::ByteOrder;
using platform::Bytes;

using still_testing::jpegTaken;

bool appendTo(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

// Processes events for a while, whatever happens.
void runFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

int openDescriptorCount() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size()); }

// An application in front, with nothing restored and no previews or grids; the views' redraws are counted.
struct RecordingHost : FolderWatchHost {
    bool isApplicationActive() const override { return true; }
    bool isAutoBGThumbsPaused() const override { return false; }
    int64_t isRestoreInProgress() const override { return 0; }
    bool isRestoreErrorSheetObserving() const override { return false; }
    bool isSlideshowOnlyAltMode() const override { return false; }
    void changeSlideshowOnlyMode() override {}
    void loadMissingAllValues(const std::vector<MySingleFolder*>&, std::function<void()>) override {}
    void dropPreviewCaches(MySinglePic&) override {}
    void addImageWithoutThumb(MySinglePic&) override {}
    void setNeedsDisplayOnGridsIfSelectionModeVisible() override {}
    void setNeedsDisplayOnTimelines() override { ++timelineRedraws; }
    void revalidateStaticAlerts() override { ++alertRevalidations; }
    int timelineRedraws = 0;
    int alertRevalidations = 0;
};

class FolderWatchControllerTest : public testing::Test {
protected:
    void SetUp() override {
        m_watching.controller = &m_watch;
        m_hub.unlockEvents = &m_watch;   // as the application hands the folders' access events to the watching
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("trip")));
        for (const char* name : {"a.jpg", "b.jpg"}) {
            ASSERT_FALSE(
                import_testing::writeFile(path(QLatin1String(name)), jpegTaken("2021:07:04 10:30:00")).isEmpty());
        }
        m_folder = m_collection.appendFolder(m_collection.newFolderRecord(folderPath(), false));
        import_testing::loadFolder(*m_folder, m_bookkeeping);
        ASSERT_EQ(m_folder->sfPicDetails_fullArray().size(), 2u);
        if (!m_watch.kernelWatcher().isAvailable()) {
            GTEST_SKIP() << "the kernel's folder watch (inotify) is not available here";
        }
        m_folder->setFolderFileDescriptor(m_watch.watchDirectory(*m_folder));
        ASSERT_GT(m_folder->folderFileDescriptor(), STDERR_FILENO);
    }
    void TearDown() override {
        m_collection.deleteAllRows();
        m_hub.unlockEvents = nullptr;   // the watching ends before the hub
    }

    QString folderPath() const { return m_root.filePath(QStringLiteral("trip")); }
    QString path(const QString& name) const { return folderPath() + u'/' + name; }
    MySinglePic* item(const QString& name) const {
        for (MySinglePic* pic : m_folder->sfPicDetails_fullArray()) {
            if (pic->spName() == name) {
                return pic;
            }
        }
        return nullptr;
    }
    // Whatever comes, the folder is neither waiting for nor under verification.
    bool staysQuiet(int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (m_watch.isWaitingForVerification(m_folder) || m_watch.isVerifying() ||
                m_watch.isVerificationTimerActive()) {
                return false;
            }
        }
        return true;
    }

    import_testing::SettingsHub m_hub;
    import_testing::TestBookkeeping m_bookkeeping{m_hub.defaults};
    import_testing::StandInItemWork m_work{m_bookkeeping};
    QTemporaryDir m_root;
    folder_testing::FakeCollectionPeers m_peers;
    WatchingOf m_watching;
    MyDroppedFolders m_collection{
        m_hub,
        m_bookkeeping,
        {m_peers.hub, m_peers.sidebar, m_peers.timelines, m_peers.grids, m_watching, m_peers.fileBrowser}};
    RecordingHost m_host;
    FolderWatchController m_watch{m_collection, m_host, FolderWatchController::Timing{0.05, 1.0}};
    MySingleFolder* m_folder = nullptr;
};

// Another program changes one file: after the delay its item is verified again and marked changed, its neighbour
// stays unchanged, and the views follow.
TEST_F(FolderWatchControllerTest, AnOutsideChangeIsSeenAndVerifiedAgain) {
    MySinglePic* changed = item(QStringLiteral("a.jpg"));
    MySinglePic* kept = item(QStringLiteral("b.jpg"));
    ASSERT_TRUE(changed && kept);
    ASSERT_EQ(changed->verification().fileUnchangedState(), FileState::Unchanged);
    ASSERT_TRUE(appendTo(changed->spPath(), "trailing bytes of another program"));
    ASSERT_TRUE(runUntil([&] { return changed->verification().fileUnchangedState() != FileState::Unchanged; }, 5000));
    EXPECT_EQ(changed->verification().fileUnchangedState(), FileState::SizeOrFileDatesChanged);
    EXPECT_EQ(kept->verification().fileUnchangedState(), FileState::Unchanged);
    ASSERT_TRUE(runUntil([&] { return !m_watch.isVerifying(); }, 5000));
    EXPECT_GE(m_host.timelineRedraws, 1);
    EXPECT_GE(m_host.alertRevalidations, 1);

    // A file removed by another program makes its item missing.
    ASSERT_TRUE(QFile::remove(kept->spPath()));
    ASSERT_TRUE(runUntil([&] { return kept->verification().fileUnchangedState() == FileState::Missing; }, 5000));
}

// The application's own writes, bracketed by a run or by an item's save, start no verification, neither while they
// run nor in the quiet second after; a change by another program after that is verified again.
TEST_F(FolderWatchControllerTest, OwnWritesAreNotTakenForOutsideChanges) {
    MySinglePic* saved = item(QStringLiteral("a.jpg"));
    MySinglePic* other = item(QStringLiteral("b.jpg"));
    ASSERT_TRUE(saved && other);
    struct Case {
        const char* name;
        std::function<void(const std::function<void()>&)> bracket;
    };
    const Case cases[] = {
        {"SaveRunBrackets",
         [this](const std::function<void()>& write) {
             m_collection.willModifyFolders({m_folder});
             write();
             m_collection.didModifyFolders({m_folder});
         }},
        {"ItemSaveScope",   // the in-place save of one item brackets its own writes
         [this](const std::function<void()>& write) {
             const FolderWriteBrackets::Scope own(m_folder);
             write();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runFor(1100);   // past the quiet time of an earlier case
        c.bracket([&] {
            ASSERT_TRUE(appendTo(saved->spPath(), "bytes the application wrote"));
            ASSERT_TRUE(import_testing::writeFile(path(QStringLiteral("a.tmp")), "temporary") != QString());
            ASSERT_TRUE(QFile::remove(path(QStringLiteral("a.tmp"))));
        });
        EXPECT_TRUE(staysQuiet(1300));   // longer than the verification's delay
        EXPECT_EQ(saved->verification().fileUnchangedState(), FileState::Unchanged);
    }

    // Past the quiet time, another program's change is seen again.
    runFor(1100);
    ASSERT_TRUE(appendTo(other->spPath(), "another program"));
    ASSERT_TRUE(runUntil(
        [&] { return other->verification().fileUnchangedState() == FileState::SizeOrFileDatesChanged; }, 5000));
}

// A folder deleted on disk is marked disconnected with all its items missing.
TEST_F(FolderWatchControllerTest, ADeletedFolderIsReported) {
    ASSERT_TRUE(QDir(folderPath()).removeRecursively());
    ASSERT_TRUE(runUntil([&] { return m_folder->isDisconnected(); }, 5000));
    ASSERT_TRUE(runUntil([&] { return !m_watch.isVerifying(); }, 5000));
    for (MySinglePic* pic : m_folder->sfPicDetails_fullArray()) {
        EXPECT_EQ(pic->verification().fileUnchangedState(), FileState::Missing) << pic->spName().toStdString();
        EXPECT_FALSE(pic->verification().lastCheckedAt().has_value());
    }
    EXPECT_GE(m_host.timelineRedraws, 1);
}

// An empty folder removed by another program is reported too, although no entry inside it changed.
TEST_F(FolderWatchControllerTest, ADeletedEmptyFolderIsReported) {
    for (MySinglePic* pic : m_folder->sfPicDetails_fullArray()) {
        ASSERT_TRUE(QFile::remove(pic->spPath()));
    }
    ASSERT_TRUE(runUntil([&] { return !m_watch.isVerifying() && !m_watch.isVerificationTimerActive(); }, 5000));
    ASSERT_TRUE(QDir(m_root.path()).rmdir(QStringLiteral("trip")));
    ASSERT_TRUE(runUntil([&] { return m_folder->isDisconnected(); }, 5000));
}

// A folder renamed on disk, or moved into another directory of the same volume, follows its directory: its path and
// name change, its items are found under the new path, and "processedRenamingOfFolder" is posted.
TEST_F(FolderWatchControllerTest, ARenamedOrMovedFolderIsFollowed) {
    struct Case {
        const char* what;
        const char* to;   // under the temporary root
    };
    static constexpr Case kCases[] = {{"renamed in its parent", "holiday"},
                                      {"moved into another directory", "elsewhere/deeper/trip"},
                                      {"moved and renamed", "elsewhere/summer"}};
    ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("elsewhere/deeper")));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        int renamed = 0;
        const platform::ObserverToken token = platform::NotificationCenter::main().observe(
            notifications::kProcessedRenamingOfFolder,
            [&](const platform::Notification& n) { renamed += n.object == m_folder ? 1 : 0; });
        const QString moved = m_root.filePath(QLatin1String(c.to));
        ASSERT_TRUE(QDir().rename(m_folder->sfFolderPath(), moved));
        ASSERT_TRUE(runUntil([&] { return renamed == 1; }, 5000));
        EXPECT_EQ(m_folder->sfFolderPath(), moved);
        EXPECT_EQ(m_folder->sfFolder(), QFileInfo(moved).fileName());
        EXPECT_FALSE(m_folder->isDisconnected());
        MySinglePic* pic = item(QStringLiteral("a.jpg"));
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->spPath(), moved + QStringLiteral("/a.jpg"));
        EXPECT_EQ(pic->verification().updatedUnchangedFileState(), FileState::Unchanged);
    }
}

// A path that cannot be watched answers -1 and leaves no descriptor open; a watch is never one of the standard
// streams, and ending a watch never closes a descriptor the watcher did not hand out.
TEST_F(FolderWatchControllerTest, FailedWatchesLeaveNothingOpenAndStandardStreamsAreNeverClosed) {
    MyFolderWatcher& watcher = m_watch.kernelWatcher();
    const int before = openDescriptorCount();
    EXPECT_EQ(watcher.watchDirectory(m_root.filePath(QStringLiteral("nowhere"))), -1);
    EXPECT_EQ(watcher.watchDirectory(path(QStringLiteral("a.jpg"))), -1);   // not a directory
    EXPECT_EQ(watcher.watchDirectory(QString()), -1);
    EXPECT_EQ(openDescriptorCount(), before);

    // With standard input closed the lowest free descriptor is 0: the watch still takes one above 2.
    const int savedInput = ::dup(STDIN_FILENO);
    ASSERT_GE(savedInput, 0);
    ::close(STDIN_FILENO);
    const int32_t watch = watcher.watchDirectory(m_root.path());
    const bool inputStillClosed = ::fcntl(STDIN_FILENO, F_GETFD) == -1;
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    EXPECT_GT(watch, STDERR_FILENO);
    EXPECT_TRUE(inputStillClosed);
    watcher.stopWatching(watch);

    watcher.stopWatching(STDIN_FILENO);
    EXPECT_NE(::fcntl(STDIN_FILENO, F_GETFD), -1);
    EXPECT_EQ(openDescriptorCount(), before);
}

}   // namespace
