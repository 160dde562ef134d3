#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "state/MyAppStateTrayController.h"
#include "codecs/PropertyList.h"
#include "state/StateLocations.h"
#include "state/StateTrayBookmark.h"
#include "state/StateTrayChanges.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <tuple>

using Controller = MyAppStateTrayController;
using RowKind = Controller::RowKind;

namespace {

void writePreview(const QString& package, const QVariantMap& preview) {
    ASSERT_TRUE(QDir().mkpath(package));
    const auto bytes = PropertyList::xmlData(preview);
    ASSERT_TRUE(bytes);
    QFile file(StateLocations::packageMembers(package).trayPreviewData);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*bytes);
}

QVariantMap readPreview(const QString& package) {
    QFile file(StateLocations::packageMembers(package).trayPreviewData);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return PropertyList::fromXmlData(file.readAll())->toMap();
}

// A tray over a temporary support folder whose workspace is a count of open folders; saving writes a package
// named after its first folder, restoring opens one folder.
class StateTrayControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.filePath(QStringLiteral("projectsTray"));
        ASSERT_TRUE(QDir().mkpath(m_root));
        Controller::Peers peers;
        peers.trayRoot = m_root;
        peers.tempStateFolder = m_dir.filePath(QStringLiteral("_tempState_willBeDeleted!"));
        peers.defaults = &m_defaults;
        peers.openFolderCount = [this] { return m_openFolders; };
        peers.isStandardBlocked = [] { return false; };
        peers.saveState = [this](const QString& path, std::function<void(bool)> done) {
            m_savedPaths.append(path);
            if (m_saveSucceeds) {
                writePreview(path, {{"activeFolderName", "DCIM"}, {"folderCount", 1}});
            }
            done(m_saveSucceeds);
            return true;
        };
        peers.restoreState = [this](const QString& path, std::function<void(int)> done) {
            m_restoredPaths.append(path);
            if (m_restoreResult == 2) {
                m_openFolders = 1;
            }
            done(m_restoreResult);
            return true;
        };
        peers.emptyWorkspace = [this] { m_openFolders = 0; };
        // The application asks before it closes; the user answers Cancel when m_keepFoldersOnClose is set.
        peers.closeWorkspace = [this] {
            ++m_closeRequests;
            if (!m_keepFoldersOnClose && m_tray->shouldProceed(StateTrayChanges::Context::ClosingWorkspace)) {
                m_openFolders = 0;
            }
        };
        peers.moveToTrash = [this](const QString& path) {
            m_trashed.append(path);
            return !m_trashRefuses && QDir(path).removeRecursively();
        };
        peers.alert = [this](const QString& message, const QString& informative) {
            m_alerts.append(message);
            m_informatives.append(informative);
        };
        peers.askChanges = [this](const StateTrayChanges::Alert& alert, std::function<void(int)> answered) {
            m_askedButtons = alert.buttonKeys;
            answered(static_cast<int>(alert.buttonKeys.indexOf(m_answerKey)));
        };
        peers.replyToQuit = [this](bool quit) { m_quitReplies.append(quit); };
        peers.now = [] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); };
        peers.openFolderPopUp = [this](int row) { m_poppedUpRows.append(row); };
        peers.showExpertModeHint = [this](std::function<void(bool)> done) {
            ++m_hints;
            done(m_suppressHint);
        };
        peers.deleteSound = [this] { ++m_sounds; };
        // The table takes the rows' animation with the change it belongs to.
        peers.changed = [this] {
            if (m_tray) {
                if (auto hint = m_tray->takeRowAnimation(); !hint.isEmpty()) {
                    m_rowAnimations.push_back(std::move(hint));
                }
            }
        };
        m_tray = std::make_unique<Controller>(std::move(peers));
    }

    QString at(const QString& relative) const { return m_root + u'/' + relative; }
    int rowOf(const QString& path) const {
        const auto& rows = m_tray->rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].data.statePath == path) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QStringList packagesIn(const QString& folder) const {
        return QDir(folder).entryList({QStringLiteral("*.vaneing")}, QDir::Dirs, QDir::Name);
    }

    QTemporaryDir m_dir;
    QString m_root;
    platform::UserDefaults m_defaults;
    int64_t m_openFolders = 0;
    bool m_saveSucceeds = true;
    int m_restoreResult = 2;
    int m_closeRequests = 0;
    bool m_keepFoldersOnClose = false;
    QStringList m_savedPaths, m_restoredPaths, m_trashed, m_alerts, m_informatives, m_askedButtons;
    bool m_trashRefuses = false;
    QString m_answerKey;
    QList<bool> m_quitReplies;
    QList<int> m_poppedUpRows;
    int m_hints = 0;
    bool m_suppressHint = false;
    int m_sounds = 0;
    std::vector<StateTrayRowAnimation::Hint> m_rowAnimations;
    std::unique_ptr<Controller> m_tray;
};

TEST_F(StateTrayControllerTest, RowHeightsFollowTheSizeModeWithinItsLimits) {
    for (const auto& [size, height] : {std::pair{100, 150}, {110, 163}, {200, 280}}) {
        EXPECT_EQ(Controller::stateRowHeight(size), height) << size;
    }
    m_tray->setSize(250);
    EXPECT_EQ(m_tray->sizeMode(), 200);
    m_tray->increaseSize();
    EXPECT_EQ(m_tray->sizeMode(), 200);
    m_tray->setSize(100);
    m_tray->decreaseSize();
    EXPECT_EQ(m_tray->sizeMode(), 100);
    m_defaults.setValue(QStringLiteral("stateTrayUISizeMode"), 7);   // edited by hand
    EXPECT_EQ(m_tray->sizeMode(), 100);
}

TEST_F(StateTrayControllerTest, SelectionRulesOfRootRowEmptyRowAndNormalModeWithOpenFolders) {
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("A"))));
    m_tray->refreshData();
    // Root row, folder A, the empty-folder row.
    ASSERT_EQ(m_tray->rows().size(), 3u);
    EXPECT_EQ(m_tray->rows()[2].kind, RowKind::Empty);
    m_tray->selectRow(0);
    EXPECT_EQ(m_tray->selectedRow(), 1);   // the root's own row passes the selection on
    m_tray->selectRow(2);
    EXPECT_EQ(m_tray->selectedRow(), 1);   // the empty-folder row is never selected

    writePreview(at(QStringLiteral("s.vaneing")), {{"altFolderName", "Trip"}});
    m_tray->refreshData();
    const int state = rowOf(at(QStringLiteral("s.vaneing")));
    ASSERT_GE(state, 0);
    m_openFolders = 2;
    EXPECT_FALSE(m_tray->shouldSelectRow(state));
    EXPECT_TRUE(m_tray->isRowDimmed(state));
    m_defaults.setValue(QStringLiteral("stateTrayIsExpertModeEnabled"), true);
    EXPECT_TRUE(m_tray->shouldSelectRow(state));
    EXPECT_FALSE(m_tray->isRowDimmed(state));
}

TEST_F(StateTrayControllerTest, NormalModeButtonsFollowTheWorkspace) {
    writePreview(at(QStringLiteral("s.vaneing")), {{"altFolderName", "Trip"}});
    m_tray->refreshData();
    m_tray->selectRow(rowOf(at(QStringLiteral("s.vaneing"))));
    auto b = m_tray->buttons();
    EXPECT_FALSE(b.store.visible);
    EXPECT_TRUE(b.resume.visible && b.resume.enabled && b.resume.returnDefault);

    m_openFolders = 1;
    m_tray->folderCountDidChange();
    b = m_tray->buttons();
    EXPECT_EQ(m_tray->selectedRow(), -1);
    EXPECT_TRUE(b.store.visible && b.store.enabled && b.discard.enabled);
    EXPECT_FALSE(b.resume.visible);
    EXPECT_FALSE(b.store.returnDefault);   // Return alone does not store
    m_tray->setOptionOnly(true);
    EXPECT_TRUE(m_tray->buttons().store.returnDefault);
}

TEST_F(StateTrayControllerTest, ManualModeStoreButtonTitleSaysWhatHappensToTheLoadedPackage) {
    m_defaults.setValue(QStringLiteral("stateTrayIsExpertModeEnabled"), true);
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("Other"))));
    m_tray->refreshData();
    EXPECT_EQ(m_tray->buttons().store.titleKey, "trayButton_expert_store");   // disabled: nothing open
    m_openFolders = 1;
    EXPECT_EQ(m_tray->buttons().store.titleKey, "trayButton_expert_storeAndNew");
    m_tray->storeCurrentState();   // the new package is the loaded state
    ASSERT_TRUE(m_tray->expertBookmarkPath());
    platform::NotificationCenter::main().post(notifications::kExpertRelevantChangeWasMade, {{"changeType", 1}});
    EXPECT_EQ(m_tray->buttons().store.titleKey, "trayButton_expert_store");
    m_tray->enterSubfolderAtRow(rowOf(at(QStringLiteral("Other"))));
    EXPECT_EQ(m_tray->buttons().store.titleKey, "trayButton_expert_storeAndMove");
}

TEST_F(StateTrayControllerTest, MovingUpSelectsTheFolderTheUserCameFromAndKeysNavigate) {
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("A/B"))));
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("Z"))));
    m_defaults.setValue(QStringLiteral("stateTraySubfolderPath"), QStringLiteral("/A/B"));
    m_tray->refreshData();
    EXPECT_EQ(m_tray->subfolderPath(), "/A/B");
    m_tray->moveFolderUp();
    EXPECT_EQ(m_tray->subfolderPath(), "/A");
    EXPECT_EQ(m_tray->selectedRow(), rowOf(at(QStringLiteral("A/B"))));
    m_tray->moveFolderUp();
    EXPECT_EQ(m_tray->subfolderPath(), "/");
    EXPECT_EQ(m_tray->selectedRow(), rowOf(at(QStringLiteral("A"))));

    EXPECT_TRUE(m_tray->keyDown(Controller::Key::Right));   // enters A
    EXPECT_EQ(m_tray->subfolderPath(), "/A");
    m_tray->selectRow(rowOf(at(QStringLiteral("A/B"))));
    EXPECT_TRUE(m_tray->keyDown(Controller::Key::Left));   // below the root: the folder's own row
    EXPECT_EQ(m_tray->selectedRow(), 0);
    EXPECT_TRUE(m_tray->keyDown(Controller::Key::Left));   // on the folder's own row: up
    EXPECT_EQ(m_tray->subfolderPath(), "/");

    writePreview(at(QStringLiteral("s.vaneing")), {});
    m_tray->refreshData();
    m_tray->selectRow(rowOf(at(QStringLiteral("s.vaneing"))));
    EXPECT_FALSE(m_tray->keyDown(Controller::Key::Left));   // a state row at the root
    EXPECT_FALSE(m_tray->keyDown(Controller::Key::Right));

    m_tray->moveUpTo(QStringLiteral("/../.."));   // never outside the root
    EXPECT_EQ(m_tray->subfolderPath(), "/");
}

TEST_F(StateTrayControllerTest, FolderPopUpsStandForTheSubfoldersAndListTheSiblings) {
    for (const char* folder : {"A/B", "A/C", "A/D", "Z"}) {
        ASSERT_TRUE(QDir().mkpath(at(QLatin1String(folder))));
    }
    m_defaults.setValue(QStringLiteral("stateTrayUseFolderPopUps"), true);
    m_tray->refreshData();
    const auto titles = [](const std::vector<Controller::FolderMenuEntry>& entries) {
        QStringList list;
        for (const auto& entry : entries) {
            list.append(entry.marked ? u'*' + entry.title : entry.title);
        }
        return list;
    };
    // At the root: its own row, one row for A and Z, the empty-folder row.
    ASSERT_EQ(m_tray->rows().size(), 3u);
    EXPECT_EQ(m_tray->rowHeight(1), 34);
    const QStringList atRoot = titles(m_tray->subfolderMenu());
    ASSERT_EQ(atRoot.size(), 2);
    EXPECT_TRUE(atRoot.contains(u'*' + m_tray->rows()[1].data.displayName)) << atRoot.join(u',').toStdString();
    EXPECT_TRUE(m_tray->superfolderMenu().empty());   // the root has no siblings

    m_tray->navigateFolderFromMenu(static_cast<int>(atRoot.indexOf(QRegularExpression(QStringLiteral("^\\*?Z$")))));
    EXPECT_EQ(m_tray->subfolderPath(), "/Z");
    const QStringList siblings = titles(m_tray->superfolderMenu());
    EXPECT_EQ(siblings.size(), 2);
    EXPECT_TRUE(siblings.contains(QStringLiteral("*Z")) && siblings.contains(QStringLiteral("A")));
    m_tray->navigateSuperfolderFromMenu(static_cast<int>(siblings.indexOf(QStringLiteral("A"))));
    EXPECT_EQ(m_tray->subfolderPath(), "/A");
    EXPECT_EQ(m_tray->selectedRow(), 0);

    // Into C through the pop-up, back up: the pop-up row shows C and is selected; Right goes into it again.
    const QStringList inA = titles(m_tray->subfolderMenu());
    ASSERT_EQ(inA.size(), 3);
    m_tray->navigateFolderFromMenu(static_cast<int>(inA.indexOf(QRegularExpression(QStringLiteral("^\\*?C$")))));
    EXPECT_EQ(m_tray->subfolderPath(), "/A/C");
    m_tray->moveFolderUp();
    ASSERT_EQ(m_tray->rows().size(), 3u);
    EXPECT_EQ(m_tray->rows()[1].data.displayName, "C");
    EXPECT_EQ(m_tray->selectedRow(), 1);
    EXPECT_TRUE(titles(m_tray->subfolderMenu()).contains(QStringLiteral("*C")));
    EXPECT_TRUE(m_tray->keyDown(Controller::Key::Space));
    EXPECT_TRUE(m_tray->keyDown(Controller::Key::Return));   // Return on a pop-up row opens it too
    EXPECT_EQ(m_poppedUpRows, (QList<int>{1, 1}));
    EXPECT_TRUE(m_tray->keyDown(Controller::Key::Right));
    EXPECT_EQ(m_tray->subfolderPath(), "/A/C");

    m_defaults.setValue(QStringLiteral("stateTrayUseFolderPopUps"), false);
    m_tray->moveFolderUp();
    EXPECT_EQ(m_tray->rows().size(), 5u);   // every subfolder has its row again
    EXPECT_EQ(m_tray->rowHeight(1), 26);
    EXPECT_FALSE(m_tray->keyDown(Controller::Key::Space));   // no pop-up to open
    EXPECT_EQ(m_poppedUpRows.size(), 2);
}

TEST_F(StateTrayControllerTest, AltAloneInsideASubfolderShowsThePathWhosePartsMoveUp) {
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("A/B"))));
    m_tray->refreshData();
    m_tray->setOptionOnly(true);
    EXPECT_FALSE(m_tray->isPathControlActive());   // at the root
    m_defaults.setValue(QStringLiteral("stateTraySubfolderPath"), QStringLiteral("/A/B"));
    m_tray->refreshData();
    EXPECT_TRUE(m_tray->isPathControlActive());
    const auto items = m_tray->pathControlItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], std::make_pair(platform::localized(QStringLiteral("tray_pathRoot")), QStringLiteral("/")));
    EXPECT_EQ(items[1], std::make_pair(QStringLiteral("A"), QStringLiteral("/A")));
    EXPECT_EQ(items[2], std::make_pair(QStringLiteral("B"), QStringLiteral("/A/B")));
    m_tray->setSearchText(QStringLiteral("x"));
    EXPECT_FALSE(m_tray->isPathControlActive());
    m_tray->setSearchText({});
    m_tray->setOptionOnly(false);
    EXPECT_FALSE(m_tray->isPathControlActive());
    m_tray->setOptionOnly(true);
    m_tray->moveUpTo(items[1].second);
    EXPECT_EQ(m_tray->subfolderPath(), "/A");
}

TEST_F(StateTrayControllerTest, ManualModeHintUntilSuppressedAndTheDeleteSound) {
    m_tray->refreshData();
    m_tray->toggleExpertMode();
    EXPECT_EQ(m_hints, 1);
    m_tray->toggleExpertMode();   // back to normal mode: no hint
    EXPECT_EQ(m_hints, 1);
    m_suppressHint = true;
    m_tray->toggleExpertMode();
    EXPECT_EQ(m_hints, 2);
    EXPECT_TRUE(m_defaults.boolForKey(QStringLiteral("stateTrayIsExpertModeHintSuppressed")));
    m_tray->toggleExpertMode();
    m_tray->toggleExpertMode();
    EXPECT_EQ(m_hints, 2);

    writePreview(at(QStringLiteral("a.vaneing")), {});
    writePreview(at(QStringLiteral("b.vaneing")), {});
    m_tray->refreshData();
    m_tray->selectRow(rowOf(at(QStringLiteral("a.vaneing"))));
    m_tray->deleteSelectedState();
    EXPECT_EQ(m_sounds, 1);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("a.vaneing"))));
}

// A package the Trash does not take stays listed and selected, and the user is told so; nothing else happens.
TEST_F(StateTrayControllerTest, APackageTheTrashRefusesStaysListedAndTheUserIsTold) {
    writePreview(at(QStringLiteral("a.vaneing")), {});
    writePreview(at(QStringLiteral("b.vaneing")), {});
    m_tray->refreshData();
    const int row = rowOf(at(QStringLiteral("a.vaneing")));
    m_tray->selectRow(row);
    m_rowAnimations.clear();
    m_trashRefuses = true;
    m_tray->deleteSelectedState();
    EXPECT_EQ(m_trashed, QStringList{at(QStringLiteral("a.vaneing"))});
    EXPECT_EQ(m_alerts, QStringList{QStringLiteral("trayAlert_deletingImpossible_message")});
    EXPECT_EQ(m_informatives, QStringList{QStringLiteral("trayAlert_trashRefused_informative")});
    EXPECT_FALSE(platform::localized(m_informatives.value(0)).startsWith(QStringLiteral("trayAlert_")));
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("a.vaneing"))));
    EXPECT_EQ(rowOf(at(QStringLiteral("a.vaneing"))), row);
    EXPECT_EQ(m_tray->selectedRow(), row);
    EXPECT_EQ(m_sounds, 0);
    EXPECT_TRUE(m_rowAnimations.empty());

    // Once the Trash takes it, the same command removes it without an alert.
    m_trashRefuses = false;
    m_tray->deleteSelectedState();
    EXPECT_EQ(m_alerts.size(), 1);
    EXPECT_EQ(rowOf(at(QStringLiteral("a.vaneing"))), -1);
    EXPECT_EQ(m_sounds, 1);
}

TEST_F(StateTrayControllerTest, NormalStoreWritesAUniquePackageCarriesTheNameAndEmptiesTheWorkspace) {
    writePreview(at(QStringLiteral("2024-05-06 07-08-09.vaneing")), {{"altFolderName", "Earlier"}});
    m_defaults.setValue(QStringLiteral("stateTraySortType"), 1);
    m_tray->refreshData();
    m_openFolders = 2;
    m_tray->storeCurrentState();
    // The same second as an existing package: a name of its own, the existing package untouched.
    ASSERT_EQ(m_savedPaths.size(), 1);
    EXPECT_EQ(m_savedPaths[0], at(QStringLiteral("2024-05-06 07-08-09 2.vaneing")));
    EXPECT_EQ(readPreview(at(QStringLiteral("2024-05-06 07-08-09.vaneing"))).value("altFolderName"), "Earlier");
    EXPECT_EQ(m_openFolders, 0);
    EXPECT_EQ(m_tray->selectedStatePath(), m_savedPaths[0]);
    EXPECT_FALSE(m_tray->isStateChangingInProgress());

    // A failed save leaves no package and says so.
    m_openFolders = 1;
    m_saveSucceeds = false;
    m_tray->storeCurrentState();
    EXPECT_FALSE(QFileInfo::exists(m_savedPaths.last()));
    EXPECT_EQ(m_alerts, QStringList{"trayAlert_saveUnsuccessful_message"});
    EXPECT_EQ(m_openFolders, 1);
}

TEST_F(StateTrayControllerTest, NormalResumeConsumesThePackageEveryTime) {
    for (const char* name : {"a.vaneing", "b.vaneing"}) {
        writePreview(at(QLatin1String(name)), {{"altFolderName", "Trip"}, {"additionalInfos", "note"}});
    }
    m_tray->refreshData();
    for (const char* name : {"a.vaneing", "b.vaneing"}) {
        m_openFolders = 0;
        m_tray->selectRow(rowOf(at(QLatin1String(name))));
        m_tray->resumeSelectedState();
        EXPECT_FALSE(QFileInfo::exists(at(QLatin1String(name)))) << name;
    }
    EXPECT_TRUE(m_alerts.isEmpty());   // the second consumption found room too
    EXPECT_EQ(m_tray->userDataCurrentState().value("additionalInfos"), "note");
    EXPECT_EQ(m_tray->rows().back().kind, RowKind::Empty);

    // A failed restore keeps the package and tells the user.
    writePreview(at(QStringLiteral("c.vaneing")), {});
    m_openFolders = 0;
    m_restoreResult = 0;
    m_tray->refreshData();
    m_tray->selectRow(rowOf(at(QStringLiteral("c.vaneing"))));
    m_tray->resumeSelectedState();
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("c.vaneing"))));
    EXPECT_EQ(m_alerts, QStringList{"trayAlert_restoreUnsuccessful_message"});
}

TEST_F(StateTrayControllerTest, ClosingFromTheTrayGoesThroughTheApplicationsQuestions) {
    writePreview(at(QStringLiteral("s.vaneing")), {});
    m_tray->refreshData();
    m_openFolders = 2;
    m_keepFoldersOnClose = true;   // unsaved changes: the user keeps the folders
    m_tray->discardCurrentState();
    EXPECT_EQ(m_closeRequests, 1);
    EXPECT_EQ(m_openFolders, 2);
    // Manual mode: a resume into a workspace the user does not let go of does not start.
    m_defaults.setValue(QStringLiteral("stateTrayIsExpertModeEnabled"), true);
    m_tray->selectRow(rowOf(at(QStringLiteral("s.vaneing"))));
    m_tray->resumeSelectedState();
    EXPECT_TRUE(m_restoredPaths.isEmpty());
    EXPECT_FALSE(m_tray->isStateChangingInProgress());
    m_keepFoldersOnClose = false;
    m_tray->resumeSelectedState();
    EXPECT_EQ(m_restoredPaths, QStringList{at(QStringLiteral("s.vaneing"))});
}

// The application's questions are sheets: the resume waits for the closing's end, and goes on only into an
// empty workspace.
TEST_F(StateTrayControllerTest, AResumeWaitsForTheApplicationsClosingToEnd) {
    writePreview(at(QStringLiteral("s.vaneing")), {});
    m_tray->refreshData();
    m_defaults.setValue(QStringLiteral("stateTrayIsExpertModeEnabled"), true);
    m_openFolders = 2;
    m_keepFoldersOnClose = true;   // a question is up
    m_tray->selectRow(rowOf(at(QStringLiteral("s.vaneing"))));
    m_tray->resumeSelectedState();
    EXPECT_TRUE(m_restoredPaths.isEmpty());
    m_tray->removeAllFoldersEnded();   // cancelled: the folders stay, nothing is resumed
    EXPECT_TRUE(m_restoredPaths.isEmpty());
    m_openFolders = 0;
    m_tray->removeAllFoldersEnded();   // a later closing of the user's own resumes nothing either
    EXPECT_TRUE(m_restoredPaths.isEmpty());

    m_openFolders = 2;
    m_tray->resumeSelectedState();
    EXPECT_TRUE(m_restoredPaths.isEmpty());
    m_openFolders = 0;   // "Don't Save", or the save the question started has ended
    m_tray->removeAllFoldersEnded();
    EXPECT_EQ(m_restoredPaths, QStringList{at(QStringLiteral("s.vaneing"))});
}

TEST_F(StateTrayControllerTest, ManualStoreAgainReplacesTheLoadedPackageUnderItsName) {
    m_defaults.setValue(QStringLiteral("stateTrayIsExpertModeEnabled"), true);
    writePreview(at(QStringLiteral("Trip.vaneing")), {{"altFolderName", "My trip"}, {"additionalInfos", "keep"}});
    m_tray->refreshData();
    m_tray->selectRow(rowOf(at(QStringLiteral("Trip.vaneing"))));
    m_tray->resumeSelectedState();
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("Trip.vaneing"))));   // manual mode keeps the package
    EXPECT_EQ(m_tray->expertBookmarkPath(), at(QStringLiteral("Trip.vaneing")));
    EXPECT_EQ(m_tray->appClearState(), 1);

    platform::NotificationCenter::main().post(notifications::kExpertRelevantChangeWasMade, {{"changeType", 3}});
    EXPECT_EQ(m_tray->appClearState(), 2);
    m_tray->storeCurrentState();
    EXPECT_EQ(packagesIn(m_root), QStringList{"Trip.vaneing"});
    const QVariantMap preview = readPreview(at(QStringLiteral("Trip.vaneing")));
    EXPECT_EQ(preview.value("activeFolderName"), "DCIM");   // the new version
    EXPECT_EQ(preview.value("altFolderName"), "My trip");
    EXPECT_EQ(preview.value("additionalInfos"), "keep");
    EXPECT_EQ(m_tray->appClearState(), 1);   // stored: no changes left
    EXPECT_EQ(m_tray->selectedStatePath(), at(QStringLiteral("Trip.vaneing")));
}

TEST_F(StateTrayControllerTest, ChangesAlertAnswers) {
    m_defaults.setValue(QStringLiteral("stateTrayIsExpertModeEnabled"), true);
    writePreview(at(QStringLiteral("Trip.vaneing")), {});
    m_tray->refreshData();
    m_tray->selectRow(rowOf(at(QStringLiteral("Trip.vaneing"))));
    m_tray->resumeSelectedState();
    using Context = StateTrayChanges::Context;

    m_tray->expertRelevantChangeWasMade(ExpertChange::ItemDates);
    m_answerKey = QStringLiteral("trayAlert_buttonCancel");
    EXPECT_FALSE(m_tray->shouldProceed(Context::Quitting));
    EXPECT_EQ(m_askedButtons.size(), 4);
    EXPECT_EQ(m_quitReplies, QList<bool>{false});   // Cancel keeps the application running
    EXPECT_EQ(m_openFolders, 1);

    m_tray->expertRelevantChangeWasMade(ExpertChange::Trashed);
    m_answerKey = QStringLiteral("trayAlert_buttonSave");
    EXPECT_FALSE(m_tray->shouldProceed(Context::Quitting));
    EXPECT_EQ(m_askedButtons,
              (QStringList{"trayAlert_buttonSave", "trayAlert_buttonDelete", "trayAlert_buttonCancel"}));
    EXPECT_EQ(m_quitReplies, (QList<bool>{false, true}));   // saved, then the quit goes on
    EXPECT_EQ(packagesIn(m_root), QStringList{"Trip.vaneing"});

    m_tray->expertRelevantChangeWasMade(ExpertChange::Ratings);
    m_answerKey = QStringLiteral("trayAlert_buttonDelete");
    EXPECT_FALSE(m_tray->shouldProceed(Context::ClosingWorkspace));
    EXPECT_EQ(m_trashed, QStringList{at(QStringLiteral("Trip.vaneing"))});
    EXPECT_EQ(m_openFolders, 0);
    EXPECT_EQ(m_tray->appClearState(), 0);
    EXPECT_TRUE(m_tray->shouldProceed(Context::Quitting));
}

// A kind that names none, announced or read back with the loaded state's bookmark, is no change: before, it
// counted as one while the alert listed nothing for it.
TEST_F(StateTrayControllerTest, AChangeKindThatNamesNoneIsNoChange) {
    m_defaults.setValue(QStringLiteral("stateTrayIsExpertModeEnabled"), true);
    writePreview(at(QStringLiteral("Trip.vaneing")), {});
    m_tray->refreshData();
    m_tray->selectRow(rowOf(at(QStringLiteral("Trip.vaneing"))));
    m_tray->resumeSelectedState();
    ASSERT_EQ(m_tray->appClearState(), 1);
    for (const QVariantMap& info : {QVariantMap{{"changeType", 9}}, QVariantMap{{"changeType", 156}}, QVariantMap{}}) {
        platform::NotificationCenter::main().post(notifications::kExpertRelevantChangeWasMade, info);
    }
    EXPECT_EQ(m_tray->appClearState(), 1);

    platform::NotificationCenter::main().post(notifications::kExpertRelevantChangeWasMade, {{"changeType", 5}});
    QVariantList data = m_tray->bookmarkAndChangesData().toList();
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data[1], QVariantList{qint64(5)});
    struct Row {
        QVariantList stored;
        StateTrayChanges::Kinds kinds;
        int64_t clearState;
    };
    const Row rows[] = {
        {{qint64(9), qint64(-1)}, {}, 1},
        {{qint64(9), qint64(5), qint64(101)}, {ExpertChange::Ratings, ExpertChange::Renamed}, 3},
    };
    for (const Row& row : rows) {
        data[1] = row.stored;
        m_tray->setNewExpertBookmarkFromData(data);
        EXPECT_EQ(m_tray->expertRelevantChangesTypes(), row.kinds);
        EXPECT_EQ(m_tray->appClearState(), row.clearState);
    }
}

TEST(StateTrayChangesTest, ClearStateSummaryOrderAndAlertButtons) {
    using Kinds = StateTrayChanges::Kinds;
    using enum ExpertChange;
    EXPECT_EQ(StateTrayChanges::clearState(false, Kinds{ItemDates}), 0);
    EXPECT_EQ(StateTrayChanges::clearState(true, {}), 1);
    EXPECT_EQ(StateTrayChanges::clearState(true, Kinds{ItemDates, FolderShift}), 2);
    EXPECT_EQ(StateTrayChanges::clearState(true, Kinds{Trashed}), 3);
    EXPECT_EQ(StateTrayChanges::clearState(true, Kinds{Renamed}), 3);
    EXPECT_EQ(StateTrayChanges::clearState(true, Kinds{Removed, RemovedFromView, CachesCleared}), 2);

    const QString summary = StateTrayChanges::summary(Kinds{ItemDates, FolderShift, Trashed, Renamed});
    const auto line = [](const char* key) { return platform::localized(QLatin1String(key)); };
    EXPECT_EQ(summary, line("tray_changesSummary_invalid_renamed") + line("tray_changesSummary_remediable_trashed") +
                           line("tray_changesSummary_datetime") + u'\n');

    const auto two = StateTrayChanges::alert(2, Kinds{ItemDates});
    EXPECT_EQ(two.buttonKeys, (QStringList{"trayAlert_buttonSave", "trayAlert_buttonDelete", "trayAlert_buttonDiscard",
                                           "trayAlert_buttonCancel"}));
    EXPECT_EQ(two.destructiveButton, 2);
    const auto three = StateTrayChanges::alert(3, Kinds{Saved});
    EXPECT_EQ(three.buttonKeys.size(), 3);
    EXPECT_EQ(three.informativeKey, "trayAlert_changes_informative_major");
}

TEST_F(StateTrayControllerTest, BookmarkFollowsARenameInsideTheRootOnly) {
    const QString package = at(QStringLiteral("A/s.vaneing"));
    ASSERT_TRUE(QDir().mkpath(package));
    auto bookmark = StateTrayBookmark::make(package);
    ASSERT_TRUE(bookmark);
    ASSERT_TRUE(QDir().rename(package, at(QStringLiteral("A/renamed.vaneing"))));
    EXPECT_EQ(bookmark->resolve(m_root), at(QStringLiteral("A/renamed.vaneing")));
    // Kept with the working state and read back.
    auto copy = StateTrayBookmark::fromData(bookmark->toData());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->resolve(m_root), at(QStringLiteral("A/renamed.vaneing")));
    // Moved out of the tray: gone; a sibling folder whose name merely starts like the root is outside.
    ASSERT_TRUE(QDir().rename(at(QStringLiteral("A/renamed.vaneing")), m_root + QStringLiteral("X")));
    EXPECT_FALSE(bookmark->resolve(m_root));
    EXPECT_FALSE(StateTrayBookmark::isInside(m_root + QStringLiteral("X/s.vaneing"), m_root));
    EXPECT_TRUE(StateTrayBookmark::isInside(m_root + QStringLiteral("/s.vaneing"), m_root));
}

TEST_F(StateTrayControllerTest, NamesAndNotesAreWrittenIntoThePackage) {
    const QString package = at(QStringLiteral("s.vaneing"));
    writePreview(package, {{"activeFolderName", "DCIM"}, {"altFolderName", "Trip"}});
    m_tray->refreshData();
    const auto row = [&] { return rowOf(package); };
    EXPECT_TRUE(m_tray->setStateName(row(), QStringLiteral("Jour d'automne")));
    EXPECT_EQ(readPreview(package).value("altFolderName"), "Jour d'automne");
    EXPECT_TRUE(m_tray->setStateNote(row(), QStringLiteral("  a note ")));
    EXPECT_EQ(readPreview(package).value("additionalInfos"), "a note");

    // The search is a plain substring: a quote in the text is just a character.
    m_tray->setSearchText(QStringLiteral("d'a"));
    EXPECT_EQ(rowOf(package), 1);
    m_tray->setSearchText(QStringLiteral("\"x"));
    EXPECT_EQ(rowOf(package), -1);
    m_tray->setSearchText({});

    // The automatic name and an empty note remove the user's values.
    EXPECT_TRUE(m_tray->setStateName(row(), QStringLiteral("DCIM")));
    EXPECT_TRUE(m_tray->setStateNote(row(), QString()));
    const QVariantMap preview = readPreview(package);
    EXPECT_FALSE(preview.contains("altFolderName"));
    EXPECT_FALSE(preview.contains("additionalInfos"));

    // A package that cannot be written keeps its values, and the caller learns it.
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(package, QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_FALSE(m_tray->setStateName(row(), QStringLiteral("New")));
        EXPECT_FALSE(readPreview(package).contains("altFolderName"));
        QFile::setPermissions(package, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(StateTrayControllerTest, StoredResumedDeletedAndRenamedStatesNameTheirRowsAnimation) {
    using StateTrayRowAnimation::Effect;
    using Named = std::vector<std::pair<QString, Effect>>;
    writePreview(at(QStringLiteral("a.vaneing")), {{"activeFolderName", "A"}});
    writePreview(at(QStringLiteral("b.vaneing")), {{"activeFolderName", "B"}});
    m_tray->refreshData();
    EXPECT_TRUE(m_rowAnimations.empty());   // reading a folder animates nothing

    // Normal store: the new state slides in, once (the selection after it is a change of its own).
    m_openFolders = 1;
    m_tray->storeCurrentState();
    ASSERT_EQ(m_rowAnimations.size(), 1u);
    EXPECT_EQ(m_rowAnimations[0].inserted, (Named{{m_savedPaths.last(), Effect::SlideLeft}}));
    EXPECT_TRUE(m_rowAnimations[0].removed.empty());

    // Normal resume: the consumed state slides out to the left.
    m_rowAnimations.clear();
    m_tray->selectRow(rowOf(at(QStringLiteral("b.vaneing"))));
    m_tray->resumeSelectedState();
    ASSERT_EQ(m_rowAnimations.size(), 1u);
    EXPECT_EQ(m_rowAnimations[0].removed, (Named{{at(QStringLiteral("b.vaneing")), Effect::SlideLeft}}));

    // A resume that fails leaves the row where it was: nothing moves.
    m_rowAnimations.clear();
    m_openFolders = 0;
    m_restoreResult = 0;
    m_tray->selectRow(rowOf(at(QStringLiteral("a.vaneing"))));
    m_tray->resumeSelectedState();
    EXPECT_TRUE(m_rowAnimations.empty());

    // Renaming names the row to move (or fade out of a search); deleting fades it.
    m_tray->setStateName(rowOf(at(QStringLiteral("a.vaneing"))), QStringLiteral("Zed"));
    ASSERT_EQ(m_rowAnimations.size(), 1u);
    EXPECT_EQ(m_rowAnimations[0].inserted, (Named{{at(QStringLiteral("a.vaneing")), Effect::Grow}}));
    EXPECT_EQ(m_rowAnimations[0].removed, (Named{{at(QStringLiteral("a.vaneing")), Effect::Fade}}));
    m_rowAnimations.clear();
    m_tray->selectRow(rowOf(at(QStringLiteral("a.vaneing"))));
    m_tray->deleteSelectedState();
    ASSERT_EQ(m_rowAnimations.size(), 1u);
    EXPECT_EQ(m_rowAnimations[0].removed, (Named{{at(QStringLiteral("a.vaneing")), Effect::Fade}}));

    // Manual mode, storing again: the loaded package slides out to the right where its new version slides in.
    m_rowAnimations.clear();
    m_tray->toggleExpertMode();
    m_openFolders = 1;
    m_tray->storeCurrentState();
    const QString loaded = m_savedPaths.last();
    m_rowAnimations.clear();
    m_tray->storeCurrentState();
    ASSERT_EQ(m_rowAnimations.size(), 1u);
    EXPECT_EQ(m_rowAnimations[0].inserted, (Named{{loaded, Effect::SlideLeft}}));
    EXPECT_EQ(m_rowAnimations[0].removed, (Named{{loaded, Effect::SlideRight}}));
    EXPECT_EQ(rowOf(loaded), m_tray->selectedRow());
}

}   // namespace

#include "state/StateTrayGeometry.h"

namespace {

TEST(StateTrayGeometryTest, PictureAreasScaleFromTheOutline) {
    EXPECT_EQ(StateTrayGeometry::targetRectSmall(244, 234), QRect(5, 5, 236, 208));
    EXPECT_EQ(StateTrayGeometry::targetRectSmall(104, 100), QRect(2, 2, 100, 89));
    EXPECT_EQ(StateTrayGeometry::targetRectSmall(244, 117), QRect(5, 3, 236, 103));
    EXPECT_EQ(StateTrayGeometry::imageViewSize(120), QSize(104, 100));
    // Drawn from the top: the picture sits below the folder's tab, inside the outline.
    EXPECT_EQ(StateTrayGeometry::pictureRect(244, 234), QRect(5, 21, 236, 208));
    EXPECT_TRUE(
        StateTrayGeometry::folderOutline(244, 234).contains(QRectF(StateTrayGeometry::pictureRect(244, 234)).center()));
}

}   // namespace

#include "state/StateTraySkimming.h"

#include <QtCore/QtEndian>

namespace {

QByteArray int64Bytes(qint64 value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian<qint64>(value, bytes.data());
    return bytes;
}

TEST(StateTrayGeometryTest, PagesAreTheVisibleHeightLessAFolderRowWithinTheTable) {
    struct Case {
        int offset, visible, maximum;
        bool down;
        int target;
    };
    for (const Case& c :
         {Case{0, 500, 2000, true, 466}, Case{466, 500, 2000, false, 0}, Case{1900, 500, 2000, true, 2000},
          Case{100, 500, 2000, false, 0}, Case{0, 20, 2000, true, 1}, Case{0, 500, 0, true, 0}}) {
        EXPECT_EQ(StateTrayGeometry::pageScrollTarget(c.offset, c.visible, c.maximum, c.down), c.target)
            << c.offset << ' ' << c.visible << ' ' << c.maximum << ' ' << c.down;
    }
}

TEST(StateTraySkimmingTest, PointerPositionPicksTheThumbnail) {
    const std::pair<double, qsizetype> cases[] = {{0.0, 0}, {0.05, 0}, {0.1, 0}, {0.11, 1},
                                                  {0.5, 4}, {1.0, 9},  {1.5, 9}, {-0.2, 0}};
    for (const auto& [fraction, expected] : cases) {
        EXPECT_EQ(StateTraySkimming::index(10, fraction), expected) << fraction;
    }
    // [all, placeholder, excluded]: the subset is all without the excluded offsets.
    const auto lists = StateTraySkimming::locations(
        QVariantList{QVariantList{27, 40, 60, 80, 100}, QVariantList{}, QVariantList{40, 80}});
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->back(), (std::vector<int64_t>{27, 60, 100}));
    EXPECT_EQ(lists->front().size(), 5u);
    EXPECT_FALSE(StateTraySkimming::locations(QVariantList{QVariantList{-5}}));
}

TEST(StateTraySkimmingTest, RecordsAreReadOnlyWithinTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString package = dir.filePath(QStringLiteral("s.vaneing"));
    ASSERT_TRUE(QDir().mkpath(package));
    const auto members = StateLocations::packageMembers(package);
    // A good record, then one that claims far more bytes than the file holds.
    QByteArray thumbs = QByteArray("vexlaThumbs") + int64Bytes(4) + int64Bytes(2);
    const qint64 good = thumbs.size();
    thumbs += int64Bytes(3) + int64Bytes(0) + QByteArray("abc") + int64Bytes(0);
    const qint64 bad = thumbs.size();
    thumbs += int64Bytes(qint64(1) << 40) + int64Bytes(1) + QByteArray("xy");
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(members.thumbs, thumbs);
    write(members.thumbsLocations, *PropertyList::xmlData(QVariantList{QVariantList{good, bad}}));
    auto skimming = StateTraySkimming::open(package);
    ASSERT_TRUE(skimming);
    EXPECT_EQ(skimming->recordAt(true, 0.2), QByteArray("abc"));
    EXPECT_FALSE(skimming->recordAt(true, 0.9));

    // An offset past the end, a file of version 3 (archived records), and a file without the magic.
    write(members.thumbsLocations, *PropertyList::xmlData(QVariantList{QVariantList{thumbs.size() + 100}}));
    EXPECT_FALSE(StateTraySkimming::open(package)->recordAt(true, 0.5));
    write(members.thumbs, QByteArray("vexlaThumbs") + int64Bytes(3) + thumbs.mid(19));
    write(members.thumbsLocations, *PropertyList::xmlData(QVariantList{QVariantList{good}}));
    EXPECT_FALSE(StateTraySkimming::open(package)->recordAt(true, 0.5));
    write(members.thumbs, QByteArray("otherMagic!") + thumbs.mid(11));
    EXPECT_FALSE(StateTraySkimming::open(package));
}

}   // namespace

#include "state/StateErrorTree.h"

namespace {

TEST(StateErrorTreeTest, MissingFoldersShareOneCompactedPathRowAndReconnectUnderANewParent) {
    const auto tree =
        StateErrorTree::build({QStringLiteral("/Users/me/Pictures/A"), QStringLiteral("/Users/me/Pictures/B"),
                               QStringLiteral("/media/me/Disk/X")});
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].key, "Users/me/Pictures/");
    EXPECT_EQ(StateErrorTree::pathRowText(tree[0].key), QStringLiteral("Users \uFE65 me \uFE65 Pictures \uFE65"));
    ASSERT_EQ(tree[0].children.size(), 2u);
    EXPECT_EQ(tree[0].children[0].key, "A/");
    EXPECT_EQ(tree[0].children[1].folder, 1);
    EXPECT_EQ(tree[1].key, "Disk/");   // a mounted volume begins with its name
    ASSERT_EQ(tree[1].children.size(), 1u);
    EXPECT_EQ(tree[1].children[0].folder, 2);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pictures = dir.filePath(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir().mkpath(pictures + QStringLiteral("/A")));
    ASSERT_TRUE(QDir().mkpath(pictures + QStringLiteral("/B")));
    auto matched = StateErrorTree::match(tree[0], pictures, {});
    ASSERT_EQ(matched.size(), 2u);
    EXPECT_EQ(matched[1], std::make_pair(1, pictures + QStringLiteral("/B")));
    // A file where the folder should be is no folder; a path another open folder has is left to it.
    ASSERT_TRUE(QDir(pictures + QStringLiteral("/B")).removeRecursively());
    QFile file(pictures + QStringLiteral("/B"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    matched = StateErrorTree::match(tree[0], pictures,
                                    [&](const QString& path) { return path.endsWith(QStringLiteral("/A")); });
    EXPECT_TRUE(matched.empty());
}

}   // namespace

#include "state/MyThumbStoreResultsController.h"

namespace {

TEST(MyThumbStoreResultsControllerTest, EveryFilledSlotIsWrittenInSlotOrder) {
    MyThumbStoreResultsController results;
    EXPECT_FALSE(results.results());
    results.addObject({7, QByteArray("three"), 0.0}, 3);
    // The first slot failed: the third's record is not lost.
    ASSERT_TRUE(results.results());
    EXPECT_EQ(results.results()->size(), 1u);
    results.addObject({5, QByteArray("one"), 1.5}, 1);
    results.addObject({9, QByteArray("none"), 0.0}, 0);
    results.addObject({9, QByteArray("none"), 0.0}, 11);
    const auto batch = results.results();
    ASSERT_TRUE(batch);
    ASSERT_EQ(batch->size(), 2u);
    EXPECT_EQ(batch->at(0).data, QByteArray("one"));
    EXPECT_EQ(batch->at(1).index, 7);

    MyThumbStoreOperation cancelled([] { return QByteArray("x"); }, 1, 0.0, 2, results);
    cancelled.cancel();
    cancelled.main();
    MyThumbStoreOperation empty([] { return QByteArray(); }, 1, 0.0, 4, results);
    empty.main();
    EXPECT_EQ(results.results()->size(), 2u);
    MyThumbStoreOperation filled([] { return QByteArray("two"); }, 2, 0.0, 2, results);
    filled.main();
    EXPECT_EQ(results.results()->at(1).data, QByteArray("two"));
    results.clearAllResults();
    EXPECT_FALSE(results.results());
}

}   // namespace

#include "platform/IndexSet.h"
#include "state/StateInterfaceRestore.h"

namespace {

// Records what a restore asks of the views.
struct RecordedInterface : RestoredInterface {
    int64_t rows = 3;
    std::vector<int64_t> folderRows{-1};
    std::vector<int64_t> selection;
    std::optional<int64_t> current;
    std::array<std::optional<int64_t>, 5> markers;
    std::optional<std::vector<int64_t>> random;
    double scroll = -1.0;
    QVariant bookmark;
    [[nodiscard]] int64_t folderRowCount() const override { return rows; }
    void selectFolderRows(const std::vector<int64_t>& r) override { folderRows = r; }
    std::optional<int64_t> centerIndex;
    void setMainScroll(const StoredTimelineScroll& stored) override {
        scroll = stored.position;
        centerIndex = stored.centerIndex;
    }
    // The second timeline, as the calls came: "shelf 1,3", "mirror", then its scroll and selection.
    QStringList second;
    void addSecondTimeline(bool shelf, const std::vector<int64_t>& items) override {
        QStringList numbers;
        for (const int64_t item : items) {
            numbers.append(QString::number(item));
        }
        second.append(shelf ? QStringLiteral("shelf ") + numbers.join(u',') : QStringLiteral("mirror"));
    }
    void setSecondScroll(const StoredTimelineScroll& stored) override {
        second.append(QStringLiteral("scroll %1 of %2 in %3 centre %4")
                          .arg(stored.position)
                          .arg(stored.completeWidth)
                          .arg(stored.viewWidth)
                          .arg(stored.centerIndex.value_or(-1)));
    }
    void setSecondSelection(const std::vector<int64_t>& items, std::optional<int64_t> c, bool focused) override {
        QStringList numbers;
        for (const int64_t item : items) {
            numbers.append(QString::number(item));
        }
        second.append(QStringLiteral("select %1 main %2%3")
                          .arg(numbers.join(u','))
                          .arg(c.value_or(-1))
                          .arg(focused ? " focused" : ""));
    }
    void setMainSelection(const std::vector<int64_t>& items, std::optional<int64_t> c) override {
        selection = items;
        current = c;
    }
    void setMarkers(const std::array<std::optional<int64_t>, 5>& m) override { markers = m; }
    void setRandomOrder(const std::vector<int64_t>& order) override { random = order; }
    void setTrayBookmarkAndChanges(const QVariant& data) override { bookmark = data; }
    std::optional<int64_t> thumbSizeMode;
    void setThumbSizeMode(int64_t mode, bool) override { thumbSizeMode = mode; }
    // The date view, the map's settings and the resumed state's name, as the calls came.
    QStringList popovers;
    void setUserDataCurrentState(const QVariantMap& data) override {
        popovers.append(QStringLiteral("name %1").arg(data.value("altFolderName").toString()));
    }
    void reopenThumbDateView(platform::OptionalDate date, int calUnit) override {
        popovers.append(QStringLiteral("date view %1 unit %2")
                            .arg(date ? QString::number(date->secondsSince1970()) : QStringLiteral("none"))
                            .arg(calUnit));
    }
    void restoreShownMap(bool filterUIVisible, std::optional<double> radius) override {
        popovers.append(QStringLiteral("map filter %1 radius %2").arg(filterUIVisible).arg(radius.value_or(-1.0)));
    }
};

TEST(StateInterfaceRestoreTest, TheSecondTimelineComesBackAsShelfOrMirrorWithItsScrollAndSelection) {
    const auto i = [](qint64 value) { return QVariant::fromValue<qint64>(value); };
    const QVariantMap shelf{
        {"subTLIsShelf", true},
        {"subTLShelfSourceIndexSet", QVariant::fromValue(platform::IndexSet{1, 3})},
        {"tlv_subCompleteWidth", 900.0},
        {"tlvScrollPosition", 40.0},
        {"picSelectionCurrentIndex", i(3)},
        {"altThumbToCenterIndex", i(-1)},
        {"selectedThumbsIndexSet", QVariant::fromValue(platform::IndexSet{1, 3})},
    };
    QVariantMap data{{"tlvViewWidth", 500.0},
                     {"subTLs", QVariantList{shelf}},
                     {"indexOfFirstResponderedTL", i(1)},
                     {"stateAtQuitType", i(1)}};
    RecordedInterface views;
    StateInterfaceRestore::apply(data, {5, true}, views);
    EXPECT_EQ(views.second,
              (QStringList{"shelf 1,3", "scroll 40 of 900 in 500 centre -1", "select 1,3 main 3 focused"}));

    // A shelf whose items are gone comes back as a mirror; an unfocused timeline's item beyond the source clears
    // its selection; a resume from the tray outside the timelines starts at the beginning.
    QVariantMap gone = shelf;
    gone.insert("subTLShelfSourceIndexSet", QVariant::fromValue(platform::IndexSet{4, 9}));
    gone.insert("picSelectionCurrentIndex", i(9));
    gone.remove("altThumbToCenterIndex");
    data.insert("subTLs", QVariantList{gone});
    data.insert("indexOfFirstResponderedTL", i(0));
    data.insert("stateAtQuitType", i(3));
    RecordedInterface mirror;
    StateInterfaceRestore::apply(data, {5, true}, mirror);
    EXPECT_EQ(mirror.second, (QStringList{"mirror", "scroll 0 of 0 in 500 centre -1", "select  main -1"}));

    data.insert("subTLs", QVariantList{});
    RecordedInterface one;
    StateInterfaceRestore::apply(data, {5, true}, one);
    EXPECT_TRUE(one.second.isEmpty());
}

// The thumb date view opens again unless the information popover was up; the map's own settings come back only
// when the map had been shown (the older key stands in for the newer), and neither they nor the resumed state's
// name replace what a state resumed from the tray has.
TEST(StateInterfaceRestoreTest, TheDateViewTheMapAndTheStatesNameComeBackAsTheStateLeftThem) {
    const auto i = [](qint64 value) { return QVariant::fromValue<qint64>(value); };
    const QVariant date = QVariant::fromValue(platform::Date::fromSecondsSince1970(1000.0));
    const QVariantMap name{{"altFolderName", "Trip"}};
    struct Case {
        const char* what;
        QVariantMap data;
        bool fromTray;
        QStringList expected;
    };
    const Case cases[] = {
        {"date view with its date and unit",
         {{"isThumbDateViewActive", true}, {"tdvDate", date}, {"tdvRememberedElementCalUnit", i(32)}},
         false,
         {"name ", "date view 1000 unit 32"}},
        {"date view without a date",
         {{"isThumbDateViewActive", true}, {"tdvDate", QVariant()}},
         true,
         {"date view none unit 0"}},
        {"information popover instead", {{"isThumbDateViewActive", true}, {"isPicInfoPopoverShown", true}}, true, {}},
        {"map shown",
         {{"locationWindowVisibilityState_8", i(1)},
          {"isFilterUIVisible", true},
          {"selectionRadius", 250.0},
          {"userDataCurrentState", name}},
         false,
         {"name Trip", "map filter 1 radius 250"}},
        {"map shown, older key", {{"locationWindowVisibilityState", i(1)}}, false, {"name ", "map filter 0 radius -1"}},
        {"map never shown", {{"locationWindowVisibilityState_8", i(0)}, {"selectionRadius", 250.0}}, false, {"name "}},
        {"newer key wins",
         {{"locationWindowVisibilityState_8", i(0)}, {"locationWindowVisibilityState", i(1)}},
         false,
         {"name "}},
        {"map shown, resumed from the tray",
         {{"locationWindowVisibilityState_8", i(1)}, {"userDataCurrentState", name}},
         true,
         {}},
    };
    for (const Case& c : cases) {
        RecordedInterface views;
        StateInterfaceRestore::apply(c.data, {5, c.fromTray}, views);
        EXPECT_EQ(views.popovers, c.expected) << c.what;
    }
}

TEST(StateInterfaceRestoreTest, PositionsThatDoNotExistAreLeftOutOneByOne) {
    const auto i = [](qint64 value) { return QVariant::fromValue<qint64>(value); };
    RecordedInterface views;
    const QVariantMap data{
        {"selectedFolderIndex", i(7)},   // 7 of 3 rows
        {"markedPhotosToSave", QVariantList{QVariant(), i(3), i(99)}},
        {"randomIndexes", QVariantList{i(1), i(0)}},   // shorter than the source
        {"selectedThumbsIndexSet", QVariant::fromValue(platform::IndexSet{2, 4})},
        {"picSelectionCurrentIndex", i(4)},
        {"tlvScrollPosition", 120.0},
        {"stateAtQuitType", i(1)},
        {"trayExpertBookmarkAndChanges", QVariantList{QVariantList{"/p", 1, 2}, QVariantList{}}},
    };
    StateInterfaceRestore::apply(data, {5, false}, views);
    EXPECT_TRUE(views.folderRows.empty());
    EXPECT_EQ(views.markers[0], std::nullopt);
    EXPECT_EQ(views.markers[1], 3);
    EXPECT_EQ(views.markers[2], std::nullopt);
    EXPECT_FALSE(views.random);
    EXPECT_EQ(views.selection, (std::vector<int64_t>{2, 4}));
    EXPECT_EQ(views.current, 4);
    EXPECT_EQ(views.scroll, 120.0);
    EXPECT_EQ(views.centerIndex, 4);
    EXPECT_TRUE(views.bookmark.isValid());

    // A full permutation is taken; one with a repeated item is not. From the tray, the loaded state of the quit is
    // not taken, and a state left outside the timelines starts at the beginning.
    QVariantMap tray = data;
    tray.insert("randomIndexes", QVariantList{i(4), i(3), i(2), i(1), i(0)});
    tray.insert("selectedFolderIndex", i(2));
    tray.insert("stateAtQuitType", i(3));
    RecordedInterface fromTray;
    StateInterfaceRestore::apply(tray, {5, true}, fromTray);
    EXPECT_EQ(fromTray.random, (std::vector<int64_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(fromTray.folderRows, std::vector<int64_t>{2});
    EXPECT_EQ(fromTray.scroll, 0.0);
    EXPECT_FALSE(fromTray.bookmark.isValid());
    tray.insert("randomIndexes", QVariantList{i(4), i(4), i(2), i(1), i(0)});
    RecordedInterface repeated;
    StateInterfaceRestore::apply(tray, {5, true}, repeated);
    EXPECT_FALSE(repeated.random);
}

}   // namespace

TEST_F(StateTrayControllerTest, SearchReachesSubfoldersOrTheWholeTrayAndEndsInTheResultsFolder) {
    const QString a1 = at(QStringLiteral("A/a1.vaneing"));
    const QString b1 = at(QStringLiteral("A/B/b1.vaneing"));
    const QString c1 = at(QStringLiteral("C/c1.vaneing"));
    const QString r1 = at(QStringLiteral("r1.vaneing"));
    writePreview(a1, {{"altFolderName", "Trip north"}});
    writePreview(b1, {{"altFolderName", "Cape"}, {"additionalInfos", "far NORTH"}});
    writePreview(c1, {{"altFolderName", "North sea"}});
    writePreview(r1, {{"altFolderName", "Root"}});
    m_defaults.setValue(QStringLiteral("stateTraySubfolderPath"), QStringLiteral("/A"));
    m_tray->refreshData();
    const auto found = [&](const QString& text) {
        m_tray->setSearchText(text);
        EXPECT_TRUE(testing_support::waitUntil([&] { return !m_tray->isSearchScanning(); })) << text.toStdString();
        QCoreApplication::processEvents();
        QStringList paths;
        for (const auto& row : m_tray->rows()) {
            if (row.kind == RowKind::State) {
                paths.append(QDir(m_root).relativeFilePath(row.data.statePath));
            }
        }
        paths.sort();
        return paths;
    };
    using Scope = StateTraySearch::Scope;
    m_tray->setSearchScope(Scope::ShownFolder);
    EXPECT_EQ(found(QStringLiteral("north")), QStringList({"A/a1.vaneing"}));
    EXPECT_FALSE(m_tray->isSearchScanning());
    m_tray->setSearchText({});

    m_tray->setSearchScope(Scope::Subfolders);
    EXPECT_EQ(found(QStringLiteral("north")), QStringList({"A/B/b1.vaneing", "A/a1.vaneing"}));
    // Started in a subfolder, the whole tray reads the other folders, the start folder only once.
    m_tray->setSearchScope(Scope::WholeTray);
    EXPECT_EQ(found(QStringLiteral("north")), QStringList({"A/B/b1.vaneing", "A/a1.vaneing", "C/c1.vaneing"}));
    EXPECT_EQ(found(QStringLiteral("o")),
              QStringList({"A/B/b1.vaneing", "A/a1.vaneing", "C/c1.vaneing", "r1.vaneing"}));
    m_tray->setSearchScope(Scope::Subfolders);
    EXPECT_EQ(found(QStringLiteral("o")), QStringList({"A/B/b1.vaneing", "A/a1.vaneing"}));
    m_tray->setSearchScope(Scope::WholeTray);
    EXPECT_EQ(found(QStringLiteral("sea")), QStringList({"C/c1.vaneing"}));

    // A note edited on a result of another folder shows at once.
    ASSERT_TRUE(m_tray->setStateNote(rowOf(c1), QStringLiteral("cold water")));
    EXPECT_EQ(found(QStringLiteral("cold")), QStringList({"C/c1.vaneing"}));

    // Ending the search on that result opens its folder with it selected.
    m_tray->selectRow(rowOf(c1));
    m_tray->setSearchText({});
    EXPECT_EQ(m_tray->subfolderPath(), QStringLiteral("/C"));
    EXPECT_EQ(m_tray->selectedStatePath(), c1);
}

TEST(StateInterfaceRestoreTest, TheStoredScrollIsTakenOnlyWhileTheWidthsAreWhatTheyWere) {
    const StoredTimelineScroll stored{500.0, 3000.0, 800.0, 0.0, std::nullopt};
    struct Case {
        double storedExtra, extra, strip, view;
        std::optional<double> expected;
    } cases[] = {
        {0, 0, 3000, 800, 500.0},        {0, 0, 3000, 900, std::nullopt},   // the window is wider now: centre instead
        {0, 0, 3100, 800, std::nullopt},   // more items
        {0, 40, 3080, 800, 540.0},   // an extra area came: it shifts the strip
        {40, 0, 2920, 800, 460.0},   // and went
    };
    for (const Case& c : cases) {
        StoredTimelineScroll s = stored;
        s.extraAreaWidth = c.storedExtra;
        EXPECT_EQ(StateInterfaceRestore::scrollPosition(s, c.extra, c.strip, c.view), c.expected)
            << c.strip << ' ' << c.view;
    }
    // A position beyond the end is held at the end, a negative one at the start; a strip that fitted its view
    // still fits whatever its width.
    EXPECT_EQ(StateInterfaceRestore::scrollPosition({2900.0, 3000.0, 800.0, 0.0, {}}, 0, 3000, 800), 2200.0);
    EXPECT_EQ(StateInterfaceRestore::scrollPosition({-5.0, 3000.0, 800.0, 0.0, {}}, 0, 3000, 800), 0.0);
    EXPECT_EQ(StateInterfaceRestore::scrollPosition({0.0, 800.0, 800.0, 0.0, {}}, 0, 600, 800), 0.0);

    // The centring item: the stored one, else the selection; the first item never.
    const auto i = [](qint64 value) { return QVariant::fromValue<qint64>(value); };
    struct Recorder : RecordedInterface {
        std::optional<int64_t> center{-1};
        void setMainScroll(const StoredTimelineScroll& s) override { center = s.centerIndex; }
    };
    for (const auto& [data, expected] : std::vector<std::pair<QVariantMap, std::optional<int64_t>>>{
             {{{"altThumbToCenterIndex", i(3)}, {"picSelectionCurrentIndex", i(2)}}, 3},
             {{{"picSelectionCurrentIndex", i(2)}}, 2},
             {{{"altThumbToCenterIndex", i(0)}, {"picSelectionCurrentIndex", i(2)}}, std::nullopt},
             {{{"picSelectionCurrentIndex", i(9)}}, std::nullopt}}) {
        Recorder views;
        StateInterfaceRestore::apply(data, {5, false}, views);
        EXPECT_EQ(views.center, expected);
    }
}

// A restored state's filter settings: the rating option and the display types come with the quick selections (the
// folders' display not while a tray restore ignores the window's settings); the predicate comes back unless such a
// restore finds no quick selection was on; the filters combine again only while the extended filter is available.
TEST(StateInterfaceRestoreTest, TheFilterSettingsComeBackWithTheQuickSelectionsAndThePredicate) {
    const auto i = [](qint64 value) { return QVariant::fromValue<qint64>(value); };
    const QVariantMap full{{"filterSelectionsAndLockState", QVariantMap{{"rows", QVariantList{}}}},
                           {"ratingFilterSelectedOption", i(1)},
                           {"folderDisplayType", i(2)},
                           {"camLensDisplayType", i(0)},
                           {"areFiltersCombined", true},
                           {"isAnySidebarFilterActive", false},
                           {"filterPredicate", QStringLiteral("filter_rating != -1")}};
    QVariantMap withoutSelections = full;
    withoutSelections.remove("filterSelectionsAndLockState");
    QVariantMap sidebarFilterOn = full;
    sidebarFilterOn.insert("isAnySidebarFilterActive", true);
    // What came back: rating option, folder display, camera display (-1: left), rebuilt, predicate, combined.
    using Outcome = std::tuple<int64_t, int64_t, int64_t, bool, bool, bool>;
    struct Case {
        const char* what;
        QVariantMap data;
        StateInterfaceRestore::FilterContext context;
        Outcome expected;
    };
    const Case cases[] = {
        {"a launch", full, {true, false, false}, {1, 2, 0, true, true, true}},
        {"without the extended filter", full, {false, false, true}, {1, 2, 0, true, true, false}},
        {"a tray restore ignoring the window", full, {true, true, true}, {1, -1, 0, true, false, true}},
        {"the same with a quick selection on", sidebarFilterOn, {true, true, true}, {1, -1, 0, true, true, true}},
        {"a launch ignoring the window", full, {true, true, false}, {1, 2, 0, true, false, true}},
        {"without quick selections", withoutSelections, {true, false, false}, {-1, -1, -1, false, true, true}},
    };
    for (const Case& c : cases) {
        const RestoredFilters filters = StateInterfaceRestore::filtersOf(c.data, c.context);
        const Outcome got{filters.ratingOption.value_or(-1),
                          filters.folderDisplayType.value_or(-1),
                          filters.camLensDisplayType.value_or(-1),
                          filters.rebuildQuickSelections,
                          filters.restorePredicate && filters.predicate == c.data.value("filterPredicate"),
                          filters.combined};
        EXPECT_EQ(got, c.expected) << c.what;
    }
}
