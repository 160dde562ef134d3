// A save killed at any moment: the next start finds either the complete earlier states or the complete new one,
// never a mix, and the next save goes through. The test runs this very program again as the saving process (the
// test StateKillDuringSave.SavingProcess, which runs only when HORAVANE_STATE_KILL_CHILD names its folder) and
// kills it with SIGKILL at 20 moments drawn from a fixed series.
#include "state/StagedFile.h"
#include "state/StateController.h"
#include "state/StateLocations.h"
#include "state/StateRestorer.h"
#include "state/StateSaver.h"

#include "tests/state/StateTestSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

namespace {

// These items have no files: verifying them again would find every file missing.
StateRestorer::Options optionsWithoutVerification() {
    StateRestorer::Options options;
    options.verifyFiles = false;
    return options;
}

using state_testing::FolderView;
using state_testing::makeFolder;
using state_testing::pointers;

constexpr const char* kChildVariable = "HORAVANE_STATE_KILL_CHILD";

// The state both processes build: three folders whose movies' positions have thumbnails, so that every member of
// a save is written (and a save can be hit in every phase).
std::vector<std::unique_ptr<MySingleFolder>> buildState(const QString& base) {
    std::vector<std::unique_ptr<MySingleFolder>> folders;
    int n = 0;
    for (const char* name : {"A", "B", "C"}) {
        folders.push_back(makeFolder(QDir(base).filePath(QLatin1StringView(name)), 100));
        for (MySinglePic* pic : folders.back()->sfPicDetails_fullArray()) {
            MySinglePic::MovPositionThumbs thumbs;
            thumbs.insert(QStringLiteral("1.000"), QByteArray(1024, char('a' + n++ % 26)));
            pic->setMovPositionThumbs(thumbs);
            pic->setMovPositions({{QStringLiteral("1.000"), QVariantMap{{QStringLiteral("seconds"), 1.0}}}});
        }
    }
    return folders;
}

StateSaver::Request request(const std::vector<std::unique_ptr<MySingleFolder>>& folders, StateSaver::Kind kind,
                            const QString& destination) {
    StateSaver::Request request;
    request.kind = kind;
    request.destination = destination;
    request.folders = pointers(folders);
    request.additionalData = {{QStringLiteral("stateVersion"), QVariant::fromValue<qint64>(903)},
                              {QStringLiteral("picSelectionCurrentIndex"), QVariant::fromValue<qint64>(7)}};
    request.windowsData = {{QStringLiteral("uiDataStateFileVersion"), QVariant::fromValue<qint64>(5)}};
    return request;
}

// The saving process: saves one after another until it is killed. Each round consumes the quit-time state as a
// start does (moved aside and removed), saves it anew, then stores a package in the tray.
TEST(StateKillDuringSave, SavingProcess) {
    const QString base = qEnvironmentVariable(kChildVariable);
    if (base.isEmpty()) {
        GTEST_SKIP() << "runs only as the process that StateKillDuringSave.KilledSaveLeavesOldOrNewState starts";
    }
    folder_testing::RecordingHub hub;
    const auto folders = buildState(QDir(base).filePath(QStringLiteral("photos")));
    const QString support = QDir(base).filePath(QStringLiteral("support"));
    const QString tray = StateLocations::trayRoot(support);
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        StateController::removeStateFiles(support, StateLocations::quitTimeMembers(support));
        const auto quitTime = StateSaver::save(request(folders, StateSaver::Kind::QuitTime, support));
        ASSERT_TRUE(quitTime) << quitTime.error().toStdString();
        const QString package =
            QDir(tray).filePath(QStringLiteral("state %1 %2.vaneing").arg(QCoreApplication::applicationPid()).arg(i));
        const auto saved = StateSaver::save(request(folders, StateSaver::Kind::Package, package));
        ASSERT_TRUE(saved) << saved.error().toStdString();
    }
}

// Every state the support folder shows restores whole, to exactly what was saved.
void expectWholeState(AppHub& hub, const StateLocations::Members& members, const std::vector<FolderView>& expected,
                      const std::string& what) {
    const auto restored = StateRestorer::restore(hub, members, optionsWithoutVerification());
    ASSERT_TRUE(restored) << what << ": " << restored.error().toStdString();
    EXPECT_TRUE(restored->failedFolders.isEmpty() && restored->problems.isEmpty()) << what;
    std::vector<FolderView> views;
    for (const auto& folder : restored->folders) {
        views.push_back(state_testing::viewOf(*folder));
    }
    EXPECT_TRUE(views == expected) << what;
    ASSERT_TRUE(restored->additionalData) << what;
    EXPECT_EQ(restored->additionalData->value(QStringLiteral("picSelectionCurrentIndex")).toLongLong(), 7) << what;
    // Every movie position's thumbnail came back: the thumbnails file belongs to these folders.
    EXPECT_EQ(restored->thumbsApplied, 300) << what;
}

TEST(StateKillDuringSave, KilledSaveLeavesOldOrNewState) {
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        GTEST_SKIP() << "inside the saving process";
    }
    folder_testing::RecordingHub hub;
    QTemporaryDir dir;
    const auto folders = buildState(dir.filePath(QStringLiteral("photos")));
    const QString support = dir.filePath(QStringLiteral("support"));
    QDir().mkpath(support);
    // One save of each kind beforehand: the moments to kill at are drawn from the time they take.
    QTemporaryDir timing;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(StateSaver::save(request(folders, StateSaver::Kind::QuitTime, timing.path())));
    ASSERT_TRUE(
        StateSaver::save(request(folders, StateSaver::Kind::Package, timing.filePath(QStringLiteral("x.vaneing")))));
    const int roundTime = int(clock.elapsed());
    std::vector<FolderView> expected;   // after writing, which marks what the items' readers expect
    for (const auto& folder : folders) {
        expected.push_back(state_testing::viewOf(*folder));
    }
    const QString tray = StateLocations::trayRoot(support);

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delay(0, 2 * roundTime + 20);   // milliseconds after the saving began
    int quitTimeStates = 0;
    QSet<QString> checkedPackages;
    // Twenty rounds, and more while no whole state of each kind was seen: on a loaded machine the child saves more
    // slowly than the timing above, so the later rounds wait longer before the kill.
    for (int round = 0; round < 20 || ((quitTimeStates == 0 || checkedPackages.empty()) && round < 60); ++round) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1StringView(kChildVariable), dir.path());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=StateKillDuringSave.SavingProcess")});
        ASSERT_TRUE(child.waitForStarted(10000));
        QElapsedTimer waited;
        waited.start();
        while (!child.readAllStandardOutput().contains("saving") && waited.elapsed() < 20000) {
            ASSERT_NE(child.state(), QProcess::NotRunning) << child.readAllStandardError().toStdString();
            child.waitForReadyRead(50);
        }
        const int stretch = round < 20 ? 1 : 2 + (round - 20) / 5;
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random) * stretch));
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "round " << round << ": the saving process ended itself";

        // What the next start finds: a quit-time state is whole, or there is none.
        const StateLocations::Members quitTime = StateLocations::quitTimeMembers(support);
        if (QFile::exists(quitTime.folders)) {
            ++quitTimeStates;
            expectWholeState(hub, quitTime, expected, "quit-time state, round " + std::to_string(round));
        }
        // Every package in the tray is whole; a package being written is not there under a package's name.
        for (const QString& name : QDir(tray).entryList({QStringLiteral("*.vaneing")}, QDir::Dirs)) {
            if (checkedPackages.contains(name)) {
                continue;
            }
            checkedPackages.insert(name);
            expectWholeState(hub, StateLocations::packageMembers(QDir(tray).filePath(name)), expected,
                             name.toStdString() + ", round " + std::to_string(round));
        }
    }
    EXPECT_GT(quitTimeStates, 0);
    EXPECT_GT(checkedPackages.size(), 0);
    // A save after all those kills goes through and leaves no temporary file behind.
    StateController::removeStateFiles(support, StateLocations::quitTimeMembers(support));
    const auto saved = StateSaver::save(request(folders, StateSaver::Kind::QuitTime, support));
    ASSERT_TRUE(saved) << saved.error().toStdString();
    expectWholeState(hub, StateLocations::quitTimeMembers(support), expected, "after the kills");
    EXPECT_TRUE(QDir(support).entryList({QStringLiteral(".*staged*")}, QDir::Files | QDir::Hidden).isEmpty());
    // The next start sweeps the packages the killed stores left half-built; every whole package stays.
    const QStringList packages = QDir(tray).entryList({QStringLiteral("*.vaneing")}, QDir::Dirs);
    StagedFile::sweepLeftovers(tray, true);
    EXPECT_TRUE(QDir(tray).entryList({QStringLiteral(".*staged*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_EQ(QDir(tray).entryList({QStringLiteral("*.vaneing")}, QDir::Dirs), packages);
}

}   // namespace
