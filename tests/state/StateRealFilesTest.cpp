// Real fixture folders, imported as the application imports them, changed, saved as the quit-time state, and
// restored as the next start restores them.
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "state/StateController.h"
#include "state/StateLocations.h"
#include "state/StateRestorer.h"
#include "state/StateSaver.h"

#include "folders/DroppedItem.h"
#include "folders/MyDroppedFolders.h"
#include "tests/folders/CollectionPeerDoubles.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/MediaInspector.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using state_testing::FolderView;
using state_testing::viewOf;
using testing_support::copyFixtureFolders;

// Everything a user sees of the state: every stored value of every folder and item, and each item's report.
struct StateView {
    std::vector<FolderView> folders;
    QMap<QString, QVariantMap> reports;
    bool operator==(const StateView&) const = default;
};

StateView viewOf(const std::vector<MySingleFolder*>& folders) {
    StateView view;
    for (const MySingleFolder* folder : folders) {
        view.folders.push_back(state_testing::viewOf(*folder));
        for (const MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            for (const MySinglePic* item : {pic, static_cast<const MySinglePic*>(pic->bundleDependentImage())}) {
                if (!item) {
                    continue;
                }
                QVariantMap report = MediaInspector::itemReport(*item);
                if (const auto date = item->dates().spDateTimeModified_sort()) {
                    report.insert(QStringLiteral("new"), date->secondsSince1970());
                }
                report.insert(QStringLiteral("unsaved"), item->changeStates().isUnsaved());
                view.reports.insert(item->spPath(), report);
            }
        }
    }
    return view;
}

class StateRealFilesTest : public testing::Test {
protected:
    import_testing::SettingsHub m_hub;
    import_testing::TestBookkeeping m_bookkeeping{m_hub.defaults};
    folder_testing::FakeCollectionPeers m_collectionPeers;
    QTemporaryDir m_dir;
};

TEST_F(StateRealFilesTest, ImportedShiftedAndPinnedFoldersComeBackAfterAQuit) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    const QStringList paths =
        copyFixtureFolders(fixtures, m_dir.filePath(QStringLiteral("photos")), {"jpeg", "heic", "mov", "raw"});
    const QString support = m_dir.filePath(QStringLiteral("support"));
    QDir().mkpath(support);

    StateView before;
    platform::Bytes archiveBefore;
    {
        MyDroppedFolders collection(m_hub, m_bookkeeping, m_collectionPeers.peers());
        std::vector<DroppedItem> items;
        for (const QString& path : paths) {
            items.push_back(*MyDroppedFolders::pathAndBookmarkFromAccessable(path));
        }
        collection.processDroppedFolders(items);
        ASSERT_TRUE(import_testing::runUntil(
            [&] {
                return !collection.analyseThreadIsRunning() && !m_bookkeeping.isImportInProgress() &&
                       !m_bookkeeping.isImporting() && collection.count() == paths.size();
            },
            120000));
        const std::vector<MySingleFolder*> folders = collection.droppedFolders();
        ASSERT_EQ(folders.size(), size_t(paths.size()));
        // The first folder shifted by five hours; an item of the second placed on the map.
        folders[0]->setSfDateModificationsFromTimeInterval(5 * 3600.0, false);
        MySinglePic& pinned = *folders[1]->sfPicDetails_fullArray().at(0);
        // As the map does before the first move: the position before it (or the marker of none) is kept.
        if (!pinned.location().hasLocation()) {
            pinned.location().setGpsLat(MySinglePic::kNoLocationBeforeChange);
            pinned.location().setGpsLong(MySinglePic::kNoLocationBeforeChange);
            pinned.location().setHasAddedLocation(AddedLocation::ByUser);
        }
        pinned.location().setGpsLatOld(pinned.location().gpsLat());
        pinned.location().setGpsLongOld(pinned.location().gpsLong());
        pinned.location().updateCoord(MySinglePic::Coordinate{48.1372, 11.5755}, true, true, std::nullopt);
        ASSERT_TRUE(pinned.changeStates().isUnsaved());
        // A zone map on the third.
        FolderZoneMap zones(QStringLiteral("America/New_York"));
        zones.addPic(*folders[2]->sfPicDetails_fullArray().at(0), QStringLiteral("Asia/Tokyo"));
        folders[2]->setZoneMaps({zones, std::nullopt});

        auto archive = StateSaver::foldersArchive(folders);
        ASSERT_TRUE(archive);
        archiveBefore = *archive;
        before = viewOf(folders);   // after writing, which marks what the items' readers expect

        StateController::Peers peers;
        peers.openFolders = [&collection] { return collection.droppedFolders(); };
        StateController controller(m_hub, support, peers);
        std::optional<StateController::Outcome> saved;
        ASSERT_TRUE(controller.saveAtQuit([&saved](const StateController::Outcome& outcome) { saved = outcome; }));
        ASSERT_TRUE(import_testing::runUntil([&saved] { return saved.has_value(); }));
        ASSERT_TRUE(saved->ok) << saved->error.toStdString();
    }
    ASSERT_TRUE(QFile::exists(StateLocations::quitTimeMembers(support).folders));

    // The next start.
    MyDroppedFolders collection(m_hub, m_bookkeeping, m_collectionPeers.peers());
    StateController::Peers peers;
    peers.openFolders = [&collection] { return collection.droppedFolders(); };
    peers.installFolders = [&collection](std::vector<std::shared_ptr<MySingleFolder>> folders) {
        collection.setDroppedFolders(std::move(folders));
    };
    StateController controller(m_hub, support, peers);
    std::optional<StateController::Outcome> restored;
    ASSERT_TRUE(controller.restore(StateLocations::quitTimeMembers(support), false,
                                   [&restored](const StateController::Outcome& outcome) { restored = outcome; }));
    ASSERT_TRUE(import_testing::runUntil([&restored] { return restored.has_value(); }));
    ASSERT_TRUE(restored->ok) << restored->error.toStdString();
    EXPECT_TRUE(restored->notes.isEmpty()) << restored->notes.join(u'\n').toStdString();
    EXPECT_EQ(viewOf(collection.droppedFolders()), before);
    // The restored state is consumed, and a save now writes what a save without quitting wrote.
    EXPECT_FALSE(QFile::exists(StateLocations::quitTimeMembers(support).folders));
    EXPECT_FALSE(QFile::exists(StateLocations::tempStateFolder(support)));
    const auto archiveAfter = StateSaver::foldersArchive(collection.droppedFolders());
    ASSERT_TRUE(archiveAfter);
    EXPECT_TRUE(*archiveAfter == archiveBefore);
}

// Files changed outside while the state waited are seen at the restore: their items are verified again.
TEST_F(StateRealFilesTest, FilesChangedWhileTheStateWaitedAreVerifiedAgain) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    const QStringList paths = copyFixtureFolders(fixtures, m_dir.filePath(QStringLiteral("photos")), {"jpeg"});
    const QString package = m_dir.filePath(QStringLiteral("state.vaneing"));
    QString changed;
    {
        MyDroppedFolders collection(m_hub, m_bookkeeping, m_collectionPeers.peers());
        collection.processDroppedFolders({*MyDroppedFolders::pathAndBookmarkFromAccessable(paths[0])});
        ASSERT_TRUE(import_testing::runUntil(
            [&] {
                return !collection.analyseThreadIsRunning() && !m_bookkeeping.isImportInProgress() &&
                       !m_bookkeeping.isImporting() && collection.count() == 1;
            },
            120000));
        StateSaver::Request request;
        request.kind = StateSaver::Kind::Package;
        request.destination = package;
        request.folders = collection.droppedFolders();
        ASSERT_TRUE(StateSaver::save(request));
        changed = collection.droppedFolders().front()->sfPicDetails_fullArray().front()->spPath();
    }
    // Unchanged: nothing to report.
    const auto whole = StateRestorer::restore(m_hub, StateLocations::packageMembers(package), {});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->changedFiles, 0);
    // One file rewritten, and the folder's own date moved (a file came and went).
    QFile file(changed);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("x");
    file.close();
    QFile passing(QDir(paths[0]).filePath(QStringLiteral("passing.tmp")));
    ASSERT_TRUE(passing.open(QIODevice::WriteOnly));
    passing.close();
    passing.remove();
    const auto restored = StateRestorer::restore(m_hub, StateLocations::packageMembers(package), {});
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->changedFiles, 1);
}

}   // namespace
