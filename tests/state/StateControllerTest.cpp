#include "state/StateController.h"
#include "state/StateArchives.h"
#include "state/StateRestorer.h"
#include "state/StateViews.h"

#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbCacheEntry.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "state/StateThumbsFile.h"
#include "platform/RegisteredDefaults.h"
#include "codecs/PropertyList.h"
#include "platform/UserDefaults.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

using state_testing::makeFolder;
using state_testing::pointers;
using state_testing::viewOf;

// The views' side, recording what a restore applied.
class RecordingViews : public StateViews {
public:
    QVariantMap interfaceData(int popoverType) override {
        return {{QStringLiteral("picSelectionCurrentIndex"), qint64(3)},
                {QStringLiteral("isThumbDateViewActive"), popoverType == 2}};
    }
    int popoverTypeAtSave() override { return popoverAtSave; }
    int popoverAtSave = 0;
    void restoreBegins() override { calls.push_back(QStringLiteral("begins")); }
    void applyInterfaceData(const QVariantMap& data) override {
        calls.push_back(QStringLiteral("applies"));
        appliedInterface.push_back(data);
    }
    QVariantMap windowData() override {
        return {{QStringLiteral("mainWindowFrame"), QStringLiteral("{{0, 0}, {1200, 800}}")}};
    }
    void applyWindowData(const QVariantMap& data) override { appliedWindow.push_back(data); }
    MySinglePic* previewItem() override { return preview; }
    MySinglePic* preview = nullptr;
    std::vector<QVariantMap> appliedInterface;
    QStringList calls;   // the restore's steps, in order
    std::vector<QVariantMap> appliedWindow;
};

class StateControllerTest : public testing::Test {
protected:
    void SetUp() override {
        platform::RegisteredDefaults::registerAll(m_hub.defaults);
        m_support = m_dir.filePath(QStringLiteral("support"));
        QDir().mkpath(m_support);
        m_folders.push_back(makeFolder(m_hub, m_dir.filePath(QStringLiteral("Trip")), 30));
        m_folders.push_back(makeFolder(m_hub, m_dir.filePath(QStringLiteral("Home")), 5));
    }

    StateController::Peers peers() {
        StateController::Peers peers;
        peers.openFolders = [this] { return pointers(m_folders); };
        peers.installFolders = [this](std::vector<std::shared_ptr<MySingleFolder>> folders) {
            m_installed = std::move(folders);
        };
        peers.views = &m_views;
        peers.defaults = &m_hub.defaults;
        peers.verifyFiles = false;   // the items have no files
        peers.alert = [this](const QString& key, const QStringList& details) {
            m_alerts.append(key);
            m_alertDetails += details;
        };
        return peers;
    }

    static StateController::Outcome waitFor(std::optional<StateController::Outcome>& outcome) {
        EXPECT_TRUE(import_testing::runUntil([&outcome] { return outcome.has_value(); }));
        return outcome.value_or(StateController::Outcome{});
    }

    folder_testing::RecordingHub m_hub;
    QTemporaryDir m_dir;
    QString m_support;
    std::vector<std::unique_ptr<MySingleFolder>> m_folders;
    std::vector<std::shared_ptr<MySingleFolder>> m_installed;
    RecordingViews m_views;
    QStringList m_alerts;
    QStringList m_alertDetails;
};

// A package stores the layout too; restoring it puts the layout back before the folders come.
TEST_F(StateControllerTest, PackageBringsBackItsLayoutFoldersAndInterface) {
    m_hub.defaults.setValue(QStringLiteral("timelineHeight_STD"), 150.0);
    m_views.popoverAtSave = 2;   // the thumb date view is up as the state is saved
    StateController controller(m_hub, m_support, peers());
    const QString package = QDir(StateLocations::trayRoot(m_support)).filePath(QStringLiteral("p.vaneing"));
    std::optional<StateController::Outcome> saved;
    ASSERT_TRUE(controller.saveToPackage(package, [&saved](const StateController::Outcome& o) { saved = o; }));
    ASSERT_TRUE(waitFor(saved).ok) << saved->error.toStdString();
    std::vector<state_testing::FolderView> expected;
    for (const auto& folder : m_folders) {
        expected.push_back(viewOf(*folder));
    }

    m_hub.defaults.setValue(QStringLiteral("timelineHeight_STD"), 100.0);
    std::optional<StateController::Outcome> restored;
    ASSERT_TRUE(controller.restorePackage(package, [&restored](const StateController::Outcome& o) { restored = o; }));
    ASSERT_TRUE(waitFor(restored).ok) << restored->error.toStdString();
    EXPECT_EQ(m_hub.defaults.doubleForKey(QStringLiteral("timelineHeight_STD")), 150.0);
    ASSERT_EQ(m_views.appliedWindow.size(), 1U);
    EXPECT_EQ(m_views.appliedWindow[0].value(QStringLiteral("mainWindowFrame")).toString(),
              QStringLiteral("{{0, 0}, {1200, 800}}"));
    ASSERT_EQ(m_installed.size(), 2U);
    EXPECT_EQ(viewOf(*m_installed[0]), expected[0]);
    EXPECT_EQ(viewOf(*m_installed[1]), expected[1]);
    ASSERT_EQ(m_views.appliedInterface.size(), 1U);
    EXPECT_EQ(m_views.calls, QStringList({"begins", "applies"}));   // no filter of before stays while it loads
    const QVariantMap& data = m_views.appliedInterface[0];
    EXPECT_EQ(data.value(QStringLiteral("picSelectionCurrentIndex")).toLongLong(), 3);
    EXPECT_TRUE(data.value(QStringLiteral("isThumbDateViewActive")).toBool());
    EXPECT_EQ(data.value(QStringLiteral("stateVersion")).toLongLong(), 903);
    EXPECT_FALSE(data.value(QStringLiteral("systemTimeZoneId")).toString().isEmpty());
    EXPECT_TRUE(QFileInfo(package).isDir());   // a package stays where it is
    EXPECT_TRUE(m_alerts.isEmpty());
}

// A package's picture is the thumbnail of the item the views choose, and that item's folder names it; without a
// choice, the state's first item (not whichever item happens to have a thumbnail).
TEST_F(StateControllerTest, PackagePictureIsTheChosenItemsThumbnail) {
    const auto cacheThumb = [this](const MySinglePic& pic, const char* bytes) {
        auto entry = std::make_shared<ThumbCacheEntry>();
        entry->compressedData = QByteArray(bytes);
        m_hub.thumbsController().thumbCache().setObject(entry, pic.sessionUniqueId());
    };
    MySinglePic* chosen = m_folders[1]->sfPicDetails_fullArray()[2];
    cacheThumb(*chosen, "chosen");
    cacheThumb(*m_folders[0]->sfPicDetails_fullArray()[4], "some other");
    StateController controller(m_hub, m_support, peers());
    const auto store = [&](const QString& name) {
        const QString package = QDir(StateLocations::trayRoot(m_support)).filePath(name);
        std::optional<StateController::Outcome> saved;
        EXPECT_TRUE(controller.saveToPackage(package, [&saved](const StateController::Outcome& o) { saved = o; }));
        EXPECT_TRUE(waitFor(saved).ok);
        const StateLocations::Members members = StateLocations::packageMembers(package);
        QFile picture(members.previewImage);
        QFile preview(members.trayPreviewData);
        EXPECT_TRUE(picture.open(QIODevice::ReadOnly) && preview.open(QIODevice::ReadOnly));
        const auto data = PropertyList::fromXmlData(preview.readAll());
        return std::pair{picture.readAll(),
                         data ? data->toMap().value(QStringLiteral("activeFolderName")).toString() : QString()};
    };
    m_views.preview = chosen;
    EXPECT_EQ(store(QStringLiteral("a.vaneing")), std::pair(QByteArray("chosen"), QStringLiteral("Home")));
    m_views.preview = nullptr;   // the first item has no thumbnail: the transparent picture
    const auto [picture, name] = store(QStringLiteral("b.vaneing"));
    EXPECT_EQ(picture.left(2), QByteArray("II"));
    EXPECT_EQ(name, QStringLiteral("Trip"));
    for (const MySinglePic* pic : {chosen, m_folders[0]->sfPicDetails_fullArray()[4]}) {
        m_hub.thumbsController().thumbCache().removeObjectForKey(pic->sessionUniqueId());
    }
}

// The overlay tells how far the thumbnails got, as they are stored and as they are read back: at every hundredth
// and at the last; once they are read, the folders come.
TEST_F(StateControllerTest, TheOverlayCountsTheThumbnailsStoredAndRead) {
    m_folders.clear();
    m_folders.push_back(makeFolder(m_hub, m_dir.filePath(QStringLiteral("Many")), 250));
    for (const MySinglePic* pic : m_folders[0]->sfPicDetails_fullArray()) {
        auto entry = std::make_shared<ThumbCacheEntry>();
        entry->compressedData = QByteArray("thumb");
        m_hub.thumbsController().thumbCache().setObject(entry, pic->sessionUniqueId());
    }
    StateController::Peers hooks = peers();
    QStringList texts;
    hooks.progressText = [&texts](const QString& text) { texts.append(text); };
    StateController controller(m_hub, m_support, std::move(hooks));
    std::optional<StateController::Outcome> saved;
    ASSERT_TRUE(controller.saveAtQuit([&saved](const StateController::Outcome& o) { saved = o; }));
    ASSERT_TRUE(waitFor(saved).ok);
    const auto counted = [](const char* key, const std::vector<int>& counts) {
        QStringList expected;
        for (const int n : counts) {
            expected.append(platform::localized(QLatin1String(key)).arg(n).arg(250));
        }
        return expected;
    };
    EXPECT_EQ(texts, counted("dimmProgress_saveThumbsDetails", {100, 200, 250}));

    texts.clear();
    std::optional<StateController::Outcome> restored;
    ASSERT_TRUE(controller.restore(StateLocations::quitTimeMembers(m_support), false,
                                   [&restored](const StateController::Outcome& o) { restored = o; }));
    ASSERT_TRUE(waitFor(restored).ok);
    EXPECT_EQ(texts, counted("dimmProgress_loadThumbsDetails", {100, 200, 250}) +
                         QStringList{platform::localized(QStringLiteral("dimmProgress_restoreFolder"))});
    for (const MySinglePic* pic : m_folders[0]->sfPicDetails_fullArray()) {
        m_hub.thumbsController().thumbCache().removeObjectForKey(pic->sessionUniqueId());
    }
}

// At launch, a state that is not wholly restored is kept for the user to look at; a whole one is consumed.
TEST_F(StateControllerTest, LaunchRestoreKeepsAStateItCouldNotRestoreWhole) {
    StateController controller(m_hub, m_support, peers());
    std::optional<StateController::Outcome> saved;
    ASSERT_TRUE(controller.saveAtQuit([&saved](const StateController::Outcome& o) { saved = o; }));
    ASSERT_TRUE(waitFor(saved).ok);
    const StateLocations::Members members = StateLocations::quitTimeMembers(m_support);
    // The second folder's record damaged.
    QFile file(members.folders);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto root =
        platform::KeyedUnarchiver::unarchivedObject<SavedFolders>(file.readAll(), SavedFolders::archiveClasses());
    file.close();
    ASSERT_TRUE(root);
    (*root)->folders[1] = (*root)->folders[1].left(64);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(*platform::KeyedArchiver::archivedData(**root));
    file.close();

    std::optional<StateController::Outcome> restored;
    ASSERT_TRUE(controller.restore(members, false, [&restored](const StateController::Outcome& o) { restored = o; }));
    ASSERT_TRUE(waitFor(restored).ok);
    EXPECT_EQ(m_installed.size(), 1U);
    // The interface data comes back with the positions of what came back: the current item is in the first folder.
    ASSERT_EQ(m_views.appliedInterface.size(), 1U);
    EXPECT_EQ(m_views.appliedInterface[0].value(QStringLiteral("picSelectionCurrentIndex")).toLongLong(), 3);
    EXPECT_EQ(m_alerts, QStringList{QStringLiteral("stateRestore_foldersKept")});
    ASSERT_FALSE(m_alertDetails.isEmpty());
    const QString kept = m_alertDetails.front();
    EXPECT_TRUE(kept.contains(QStringLiteral("statesToVerify.localized"))) << kept.toStdString();
    EXPECT_TRUE(QFile::exists(StateLocations::packageMembers(kept).folders));
    EXPECT_TRUE(QFile::exists(StateLocations::packageMembers(kept).additionalData));
    EXPECT_FALSE(QFile::exists(members.folders));

    // A whole state is consumed: nothing stays in the support folder.
    m_alerts.clear();
    saved.reset();
    ASSERT_TRUE(controller.saveAtQuit([&saved](const StateController::Outcome& o) { saved = o; }));
    ASSERT_TRUE(waitFor(saved).ok);
    restored.reset();
    ASSERT_TRUE(controller.restore(members, false, [&restored](const StateController::Outcome& o) { restored = o; }));
    ASSERT_TRUE(waitFor(restored).ok);
    EXPECT_TRUE(m_alerts.isEmpty());
    EXPECT_FALSE(QFile::exists(members.folders));
    EXPECT_FALSE(QFile::exists(members.additionalData));
    EXPECT_FALSE(QFile::exists(StateLocations::tempStateFolder(m_support)));
}

// A state saved before version 5 is converted folder by folder on the restoring thread; the restore's progress says
// which folder of how many is being converted.
TEST_F(StateControllerTest, AnOlderStateSaysWhichFolderItConverts) {
    StateController::Peers hooks = peers();
    QStringList texts;
    hooks.progressText = [&texts](const QString& text) { texts.append(text); };
    StateController controller(m_hub, m_support, std::move(hooks));
    std::optional<StateController::Outcome> saved;
    ASSERT_TRUE(controller.saveAtQuit([&saved](const StateController::Outcome& o) { saved = o; }));
    ASSERT_TRUE(waitFor(saved).ok);
    const StateLocations::Members members = StateLocations::quitTimeMembers(m_support);
    // The additional data as a version before 5 wrote it: without a state version.
    QFile file(members.additionalData);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto additional = platform::KeyedUnarchiver::unarchivedObject<SavedAdditionalData>(
        file.readAll(), SavedAdditionalData::archiveClasses());
    file.close();
    ASSERT_TRUE(additional);
    (*additional)->additionalData.remove(QStringLiteral("stateVersion"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(*platform::KeyedArchiver::archivedData(**additional));
    file.close();

    std::optional<StateController::Outcome> restored;
    ASSERT_TRUE(controller.restore(members, false, [&restored](const StateController::Outcome& o) { restored = o; }));
    ASSERT_TRUE(waitFor(restored).ok);
    EXPECT_TRUE(restored->notes.contains(QStringLiteral("the state was converted from a version before 5")));
    const QString format = platform::localized(QStringLiteral("import_old_states_info"));
    EXPECT_EQ(texts, (QStringList{format.arg(1).arg(2), format.arg(2).arg(2)}));
}

// While the files are verified again the overlay says how far it got: at every fifth folder and at the last.
TEST_F(StateControllerTest, TheVerificationSaysWhichFolderItChecks) {
    std::vector<std::shared_ptr<MySingleFolder>> twelve;
    for (int k = 0; k < 12; ++k) {
        twelve.push_back(makeFolder(m_dir.filePath(QStringLiteral("F%1").arg(k)), 1));
    }
    std::vector<int64_t> reached;
    StateRestorer::verifyUnchangedFiles(twelve, [&reached](int64_t folder, int64_t total) {
        EXPECT_EQ(total, 12);
        reached.push_back(folder);
    });
    EXPECT_EQ(reached, (std::vector<int64_t>{5, 10, 12}));

    StateController::Peers hooks = peers();
    hooks.verifyFiles = true;
    QStringList texts;
    hooks.progressText = [&texts](const QString& text) { texts.append(text); };
    StateController controller(m_hub, m_support, std::move(hooks));
    std::optional<StateController::Outcome> saved;
    ASSERT_TRUE(controller.saveAtQuit([&saved](const StateController::Outcome& o) { saved = o; }));
    ASSERT_TRUE(waitFor(saved).ok);
    std::optional<StateController::Outcome> restored;
    ASSERT_TRUE(controller.restore(StateLocations::quitTimeMembers(m_support), false,
                                   [&restored](const StateController::Outcome& o) { restored = o; }));
    ASSERT_TRUE(waitFor(restored).ok);
    const QString format = platform::localized(QStringLiteral("dimmProgress_verifyFileChanged"));
    EXPECT_EQ(texts, QStringList{format.arg(2).arg(2)});
}

// Thumbnails written by a version before 4 make the restore count as a conversion for the tray (change kind 34);
// those of version 4 or none at all do not.
TEST_F(StateControllerTest, OlderThumbnailsCountAsAConvertedState) {
    std::vector<int64_t> kinds;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kExpertRelevantChangeWasMade, [&kinds](const platform::Notification& n) {
            kinds.push_back(n.userInfo.value(QStringLiteral("changeType")).toLongLong());
        });
    for (const int64_t version : {int64_t{3}, int64_t{4}, int64_t{0}}) {
        SCOPED_TRACE(version);
        kinds.clear();
        StateController controller(m_hub, m_support, peers());
        std::optional<StateController::Outcome> saved;
        ASSERT_TRUE(controller.saveAtQuit([&saved](const StateController::Outcome& o) { saved = o; }));
        ASSERT_TRUE(waitFor(saved).ok);
        StateLocations::Members members = StateLocations::quitTimeMembers(m_support);
        QFile::remove(members.thumbs);
        if (version != 0) {
            // A thumbnails file without records, of that version.
            QByteArray head(StateThumbsFile::kMagic, StateThumbsFile::kMagicLength);
            for (const int64_t value : {version, int64_t{0}}) {
                for (int i = 0; i < 8; ++i) {
                    head.append(static_cast<char>((value >> (8 * i)) & 0xFF));
                }
            }
            QFile file(members.thumbs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(head);
        } else {
            members.thumbs.clear();
        }
        std::optional<StateController::Outcome> restored;
        ASSERT_TRUE(
            controller.restore(members, false, [&restored](const StateController::Outcome& o) { restored = o; }));
        ASSERT_TRUE(waitFor(restored).ok);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 34), version == 3 ? 1 : 0);
    }
}

// A package whose members are damaged or replaced: what can be restored is, the user is told what was left out and
// why, and nothing in a member's place (a FIFO above all) is waited for.
TEST_F(StateControllerTest, DamagedPackageRestoresWhatItCanAndSaysWhatWasLeftOut) {
    StateController controller(m_hub, m_support, peers());
    const QString tray = StateLocations::trayRoot(m_support);
    const QString clean = QDir(tray).filePath(QStringLiteral("clean.vaneing"));
    std::optional<StateController::Outcome> saved;
    ASSERT_TRUE(controller.saveToPackage(clean, [&saved](const StateController::Outcome& o) { saved = o; }));
    ASSERT_TRUE(waitFor(saved).ok);
    const StateLocations::Members cleanMembers = StateLocations::packageMembers(clean);
    QFile foldersFile(cleanMembers.folders);
    ASSERT_TRUE(foldersFile.open(QIODevice::ReadOnly));
    const QByteArray folders = foldersFile.readAll();
    foldersFile.close();
    auto root = platform::KeyedUnarchiver::unarchivedObject<SavedFolders>(folders, SavedFolders::archiveClasses());
    ASSERT_TRUE(root);
    const qsizetype homeRecord = folders.indexOf((*root)->folders.at(1));
    ASSERT_GT(homeRecord, 0);

    std::vector<std::unique_ptr<testing_support::ScopedFifo>> fifos;
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto fifoAt = [&fifos](const QString& path) {
        QFile::remove(path);
        fifos.push_back(std::make_unique<testing_support::ScopedFifo>(path));
        ASSERT_TRUE(fifos.back()->isValid());
    };
    // A thumbnails file: magic, version 4, two records announced; the first whole, then `tail`.
    const auto thumbs = [](const QByteArray& tail) {
        QByteArray bytes("vexlaThumbs");
        const auto number = [&bytes](int64_t value) { bytes.append(reinterpret_cast<const char*>(&value), 8); };
        number(4);
        number(2);
        number(3);
        number(0);
        bytes.append("abc");
        number(0);
        return bytes + tail;
    };
    QByteArray cutShort = thumbs(QByteArray());
    cutShort.append(QByteArray::fromHex("6400000000000000"
                                        "0100000000000000") +
                    QByteArray(10, 'x'));
    const QByteArray forged = thumbs(QByteArray::fromHex("0500000000000000"
                                                         "0f27000000000000") +
                                     "abcde" + QByteArray(8, '\0'));   // index 9999: no such item

    using Members = StateLocations::Members;
    const struct {
        const char* name;
        std::function<void(const Members&)> damage;
        bool ok;
        size_t folders;
        QString said;
    } cases[] = {
        {"a folder's record",
         [&](const Members& m) {
             QByteArray bytes = folders;
             bytes[homeRecord + 40] = char(bytes[homeRecord + 40] ^ 0x20);
             write(m.folders, bytes);
         },
         true, 1, m_dir.filePath(QStringLiteral("Home"))},
        {"the window data a FIFO", [&](const Members& m) { fifoAt(m.windowsData); }, true, 2,
         QStringLiteral("is a FIFO")},
        {"the additional data a folder",
         [&](const Members& m) {
             QFile::remove(m.additionalData);
             ASSERT_TRUE(QDir().mkdir(m.additionalData));
         },
         true, 2, QStringLiteral("is a folder")},
        {"the thumbnails cut short", [&](const Members& m) { write(m.thumbs, cutShort); }, true, 2,
         QStringLiteral("is cut short")},
        {"the thumbnails forged", [&](const Members& m) { write(m.thumbs, forged); }, true, 2,
         QStringLiteral("is damaged")},
        {"the thumbnails a FIFO", [&](const Members& m) { fifoAt(m.thumbs); }, true, 2, QStringLiteral("is a FIFO")},
        {"the folders a FIFO", [&](const Members& m) { fifoAt(m.folders); }, false, 0, QStringLiteral("is a FIFO")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString package = QDir(tray).filePath(QStringLiteral("damaged %1.vaneing").arg(++n));
        ASSERT_TRUE(QDir().mkdir(package));
        const Members members = StateLocations::packageMembers(package);
        for (const QString& name : QDir(clean).entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(QDir(clean).filePath(name), QDir(package).filePath(name)));
        }
        c.damage(members);
        m_installed.clear();
        m_alerts.clear();
        m_alertDetails.clear();
        std::optional<StateController::Outcome> restored;
        ASSERT_TRUE(
            controller.restorePackage(package, [&restored](const StateController::Outcome& o) { restored = o; }));
        const StateController::Outcome outcome = waitFor(restored);
        EXPECT_EQ(outcome.ok, c.ok) << outcome.error.toStdString();
        EXPECT_EQ(m_installed.size(), c.folders);
        EXPECT_EQ(m_alerts, QStringList{c.ok ? QStringLiteral("stateRestore_partsLeftOut")
                                             : QStringLiteral("stateRestore_failed")});
        EXPECT_TRUE(m_alertDetails.join(u'\n').contains(c.said)) << m_alertDetails.join(u'\n').toStdString();
    }
}

// Quitting while a save runs: the controller ends without waiting for the main thread, and the save's outcome,
// which would reach a controller that is gone, is dropped.
TEST_F(StateControllerTest, EndingWhileASaveRunsNeitherHangsNorCallsBack) {
    bool called = false;
    {
        StateController controller(m_hub, m_support, peers());
        ASSERT_TRUE(controller.saveAtQuit([&called](const StateController::Outcome&) { called = true; }));
        EXPECT_TRUE(controller.isBusy());
        // A second save while one runs is refused.
        EXPECT_FALSE(controller.saveAtQuit([](const StateController::Outcome&) {}));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

}   // namespace
