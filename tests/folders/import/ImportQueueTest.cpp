// The collection's import queue and its one analysis thread: folder records of a drop, subfolders after their parent,
// cancelling, the date sequence of a drop, and quitting while a sheet waits.

#include "folders/DroppedItem.h"
#include "folders/import/ImportRequest.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/MainThread.h"
#include "tests/folders/DropFixture.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/TestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using import_testing::runUntil;
using import_testing::writeFile;
using platform::ByteOrder;
using platform::Bytes;
using testing_support::utcDate;

using still_testing::jpegTaken;

// Folders completing their imports, in order, and nothing else of the real bookkeeping changed.
class OrderedBookkeeping : public import_testing::TestBookkeeping {
public:
    using TestBookkeeping::TestBookkeeping;
    void importCompleted(MySingleFolder& folder) override {
        completed.append(folder.sfFolder());
        TestBookkeeping::importCompleted(folder);
    }
    QStringList completed;
};

class ImportQueueTest : public import_testing::DropFixture<OrderedBookkeeping> {
protected:
    QStringList openNames() const {
        QStringList names;
        for (const MySingleFolder* folder : m_collection.droppedFolders()) {
            names.append(folder->sfFolder());
        }
        return names;
    }
};

// Three folders wait while a fourth is read. Cancelling takes the never-loaded ones out of the open folders, keeps an
// open folder that was only to receive files (without them), and lets the folder under import end cheaply. One
// analysis thread served every drop of the run.
TEST_F(ImportQueueTest, CancelWithThreeFoldersQueued) {
    m_hub.defaults.setValue("isAdvanced", true);
    const QString kept = folderWith("Kept", {"IMG_1.JPG"});
    m_collection.processDroppedFolders({itemOf(kept)});
    ASSERT_TRUE(importsEnded());
    writeFile(QDir(kept).filePath("IMG_2.JPG"), jpegTaken("2021:07:04 11:00:00"));

    // The folder under import waits in its first-date sheet, which the user keeps open.
    const QString busy = folderWith("Busy", {});
    writeFile(QDir(busy).filePath("empty.jpg"), jpegTaken("0000:00:00 00:00:00"));
    m_bookkeeping.ui.holdSheets = true;
    m_collection.processDroppedFolders({itemOf(busy)});
    ASSERT_TRUE(runUntil([this] { return m_bookkeeping.ui.firstDateSheets == 1; }));

    m_collection.processDroppedFolders(
        {itemOf(folderWith("Later1", {"a.jpg"})), itemOf(folderWith("Later2", {"b.jpg"}))});
    m_collection.processDroppedFolders({itemOf(QDir(kept).filePath("IMG_2.JPG"))});
    ASSERT_EQ(m_collection.dropQueue().size(), 3u);
    EXPECT_EQ(m_collection.currentlyImportingFolder(), open("Busy"));

    m_collection.cancelImports();
    EXPECT_TRUE(m_collection.dropQueue().empty());
    EXPECT_EQ(openNames(), (QStringList{"Kept", "Busy"}));
    EXPECT_TRUE(open("Busy")->shouldStopImport());
    m_bookkeeping.ui.closeHeldSheet();
    ASSERT_TRUE(importsEnded());

    EXPECT_EQ(open("Kept")->sfPics(), 1);   // its new file was not imported
    EXPECT_EQ(open("Busy")->sfPics(), 1);   // read to its end
    EXPECT_EQ(m_bookkeeping.foldersInImportProgress(), 0);
    EXPECT_EQ(m_bookkeeping.runsStarted, 2);   // the first import, then one run for everything after
    EXPECT_EQ(m_bookkeeping.runsEnded, 2);
    EXPECT_EQ(m_bookkeeping.overlappingRuns, 0);
}

// Drops arriving as a folder completes, just when the run may be ending, either join the running run or start the next
// one after it ended: runs never overlap, and every folder is loaded once.
TEST_F(ImportQueueTest, DropsAtTheEndOfARunNeverOverlapIt) {
    QStringList names;
    for (int i = 0; i < 6; ++i) {
        names.append(QStringLiteral("F%1").arg(i));
        folderWith(names.last(), {"a.jpg"});
    }
    qsizetype dropped = 1;
    m_collection.processDroppedFolders({itemOf(m_dir.filePath(names.first()))});
    ASSERT_TRUE(runUntil([&] {
        if (m_bookkeeping.completed.size() == dropped && dropped < names.size()) {
            m_collection.processDroppedFolders({itemOf(m_dir.filePath(names.at(dropped++)))});
        }
        return m_bookkeeping.completed.size() == names.size();
    }));
    ASSERT_TRUE(importsEnded());
    EXPECT_EQ(m_bookkeeping.completed, names);
    EXPECT_EQ(m_bookkeeping.overlappingRuns, 0);
    EXPECT_EQ(m_bookkeeping.runsStarted, m_bookkeeping.runsEnded);
    EXPECT_EQ(m_bookkeeping.foldersInImportProgress(), 0);
}

// Subfolders found by an import follow their parent in the open folders, in display-name order, and are imported
// after the folders queued before them.
TEST_F(ImportQueueTest, SubfoldersComeAfterTheirParent) {
    m_hub.defaults.setValue("isSubFolderAutoImportEnabled", true);
    const QString parent = folderWith("P", {"p.jpg"});
    folderWith("P/s10", {"x.jpg"});
    folderWith("P/s2", {"y.jpg"});
    const QString other = folderWith("Q", {"q.jpg"});
    m_collection.processDroppedFolders({itemOf(other), itemOf(parent)});
    ASSERT_TRUE(importsEnded());
    EXPECT_EQ(openNames(), (QStringList{"P", "s2", "s10", "Q"}));
    EXPECT_EQ(m_bookkeeping.completed, (QStringList{"P", "Q", "s2", "s10"}));
    EXPECT_EQ(open("s2")->sfPics(), 1);
}

// A drop with a date sequence dates its media, sorted by folder path and name, 10 minutes apart from 10:00; folders in
// folder mode switch to one-by-one mode, which is announced once.
TEST_F(ImportQueueTest, DateSequenceOfADelayedImport) {
    const QString b = folderWith("b", {"2.jpg", "1.jpg"});
    const QString a = folderWith("a", {"1.jpg", "2.jpg"});
    QVariantMap request = ImportRequest::fromKeys(1, 0, false, false, false, false);
    request.insert(ImportRequest::kDateSequenceEnabled, true);
    request.insert(ImportRequest::kDateSequenceDate, utcDate(2022, 3, 1, 10, 0, 0).secondsSince1970());
    request.insert(ImportRequest::kDateSequenceStepValue, 10);
    request.insert(ImportRequest::kDateSequenceStepperKind, 1);
    int modeChanges = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kChangedFolderEditMode, [&modeChanges](const platform::Notification&) { ++modeChanges; });
    m_collection.processDroppedFolders({itemOf(b), itemOf(a)}, nullptr, std::nullopt, request);
    ASSERT_TRUE(importsEnded());
    const struct {
        const char* folder;
        const char* name;
        int minute;
    } expected[] = {{"a", "1.jpg", 0}, {"a", "2.jpg", 10}, {"b", "1.jpg", 20}, {"b", "2.jpg", 30}};
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string(e.folder) + "/" + e.name);
        MySingleFolder* folder = open(e.folder);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->sfEditMode(), EditMode::SingleItem);
        const std::vector<MySinglePic*> pics = folder->sfPicDetails_fullArray();
        const auto pic =
            std::find_if(pics.cbegin(), pics.cend(), [&e](const MySinglePic* p) { return p->spName() == e.name; });
        ASSERT_NE(pic, pics.cend());
        EXPECT_EQ((*pic)->dates().spDateTimeModified(), utcDate(2022, 3, 1, 10, e.minute, 0));
    }
    EXPECT_EQ(modeChanges, 1);
}

// A sheet asked for while imports are silenced is not shown and keeps the analysis thread waiting; quitting cancels
// the hand-over, so the thread ends and nothing waits for it.
TEST_F(ImportQueueTest, SheetWaitingInSilenceNeverBlocksQuitting) {
    const QString busy = folderWith("Busy", {});
    writeFile(QDir(busy).filePath("empty.jpg"), jpegTaken("0000:00:00 00:00:00"));
    m_bookkeeping.silenceImports();
    m_collection.processDroppedFolders({itemOf(busy)});
    ASSERT_TRUE(runUntil([this] { return m_bookkeeping.isImportSheetPaused(); }));
    m_collection.shutDownImports();
    EXPECT_FALSE(m_collection.analyseThreadIsRunning());
    EXPECT_EQ(m_bookkeeping.ui.firstDateSheets, 0);
    EXPECT_FALSE(m_bookkeeping.isImportSheetPaused());
}

// Quitting while the analysis thread waits for the main thread, whose loop does not run: the thread ends with a message
// and a join, no event is processed meanwhile (the collection may be going, and with it what events would reach), and
// what the thread had asked of the main thread never runs afterwards.
TEST_F(ImportQueueTest, QuittingEndsTheAnalysisThreadWithoutAnEventLoop) {
    m_collection.processDroppedFolders({itemOf(folderWith("Busy", {"a.jpg"}))});
    bool eventRan = false;
    platform::runOnMainThreadLater([&eventRan] { eventRan = true; });
    m_collection.shutDownImports();
    EXPECT_FALSE(eventRan);
    EXPECT_FALSE(m_collection.analyseThreadIsRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(eventRan);
    EXPECT_EQ(m_bookkeeping.runsStarted, 0);
    EXPECT_EQ(m_bookkeeping.runsEnded, 0);
    ASSERT_NE(open("Busy"), nullptr);
    EXPECT_EQ(open("Busy")->sfPics(), -1);   // never loaded
}

// Files dropped for an open folder that holds one of them, or holds its name as a sidecar, leave only the others.
TEST_F(ImportQueueTest, NamesTheFolderHoldsAreNotImportedAgain) {
    const QString path = folderWith("Open", {"IMG_1.JPG", "IMG_2.JPG"});
    writeFile(QDir(path).filePath("IMG_2.xmp"), "<x:xmpmeta/>");
    m_collection.processDroppedFolders({itemOf(path)});
    ASSERT_TRUE(importsEnded());
    const MySingleFolder& folder = *open("Open");
    EXPECT_EQ(MyDroppedFolders::doublesRemovedFrom({"IMG_1.JPG", "IMG_3.JPG", "IMG_4.JPG"}, folder),
              (QStringList{"IMG_3.JPG", "IMG_4.JPG"}));
    EXPECT_EQ(MyDroppedFolders::doublesRemovedFrom({"IMG_2.xmp", "IMG_3.JPG"}, folder), QStringList{"IMG_3.JPG"});
}

}   // namespace
