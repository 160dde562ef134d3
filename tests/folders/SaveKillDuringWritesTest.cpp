// A save of real files killed at each of its writes in turn: once the undo journal the dead save left is rolled back
// (as the next start does), every file is byte for byte as it was before the save or as a complete save leaves it,
// never a mix, and every file left as it was is named (put back, or not saved because the save never came to it). The
// test runs this very program again as the saving process (the test SaveKillDuringWrites.SavingProcess,
// which runs only when HORAVANE_SAVE_KILL_CHILD names its folder); that process kills itself with SIGKILL right before
// its n-th write (HORAVANE_SAVE_KILL_AT), one past the last write right before the run puts its files on disk and
// removes its journal, or, with 0, saves everything and prints how many writes it made.
#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "folders/SingleItemSaveRun.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/InPlaceUndoJournal.h"
#include "platform/PositionedReader.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>

namespace {

constexpr const char* kChildVariable = "HORAVANE_SAVE_KILL_CHILD";
constexpr const char* kKillAtVariable = "HORAVANE_SAVE_KILL_AT";

// Files whose save writes in place only: dates and offset times, GPS stamps, XMP stamps, PNG checksums, fields
// spread over a RAW file's IFDs.
const QStringList kFiles = {
    QStringLiteral("jpeg/Google.jpg"), QStringLiteral("png/photoshop-8x12-rgb24-all-metadata.png"),
    QStringLiteral("raw/exiv2_IMG_1361_iPhone12Pro.dng"), QStringLiteral("webp/mei_Issue_473_iPhoneX.webp")};

std::atomic<int> g_writes{0};
int g_killAt = 0;

void countWrite() {
    if (++g_writes == g_killAt) {
        std::raise(SIGKILL);
    }
}

QString filesFolder(const QString& base) { return QDir(base).filePath(QStringLiteral("files")); }
QString journalFolder(const QString& base) { return QDir(base).filePath(QStringLiteral("journal")); }

// The saving process: every file shifted by one hour and saved in one run, its items told to the journal first.
TEST(SaveKillDuringWrites, SavingProcess) {
    const QString base = qEnvironmentVariable(kChildVariable);
    if (base.isEmpty()) {
        GTEST_SKIP() << "runs only as the process that SaveKillDuringWrites.EveryFileIsOldOrNew starts";
    }
    g_killAt = qEnvironmentVariableIntValue(kKillAtVariable);
    platform::PositionedWriter::setBeforeEveryWriteForTesting(&countWrite);
    import_testing::SettingsHub hub;
    MySingleFolder folder(hub, filesFolder(base), true);
    std::vector<MySinglePic*> pics;
    for (const QString& name : QDir(filesFolder(base)).entryList(QDir::Files, QDir::Name)) {
        MySinglePic* pic = MediaFileImport::importFile(folder, name);
        ASSERT_NE(pic, nullptr) << name.toStdString();
        pic->dates().updateSinglePicModificationBy(3600.0);
        pics.push_back(pic);
    }
    SingleItemSaveRun run(hub, hub.defaults, false, journalFolder(base));
    run.prepare(pics);
    for (MySinglePic* pic : pics) {
        EXPECT_TRUE(run.saveItem(*pic).errorIds.empty()) << pic->spPath().toStdString();
    }
    if (g_killAt == g_writes + 1) {
        std::raise(SIGKILL);   // every file written, nothing synced, the journal still there
    }
    EXPECT_TRUE(run.finish());
    std::printf("writes %d\n", g_writes.load());
    std::fflush(stdout);
}

std::map<QString, QByteArray> contentsOf(const QString& folder) {
    std::map<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        contents[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    return contents;
}

struct ChildRun {
    bool killed = false;
    int writes = -1;
    QString errors;
};

// Runs the saving process over fresh copies of the fixtures in `base`, killed before its write `killAt` (0: never).
ChildRun runChild(const QString& base, int killAt) {
    QDir(base).removeRecursively();
    QDir().mkpath(filesFolder(base));
    for (const QString& file : kFiles) {
        if (testing_support::copyRealFixture(file, filesFolder(base)).isEmpty()) {
            return {false, -1, QStringLiteral("cannot copy ") + file};
        }
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1StringView(kChildVariable), base);
    environment.insert(QLatin1StringView(kKillAtVariable), QString::number(killAt));
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SaveKillDuringWrites.SavingProcess")});
    if (!child.waitForStarted(30000) || !child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished(10000);
        return {false, -1, QStringLiteral("the saving process did not end")};
    }
    ChildRun run;
    run.killed = child.exitStatus() == QProcess::CrashExit;
    const QByteArray output = child.readAllStandardOutput();
    const qsizetype at = output.indexOf("writes ");
    if (at >= 0) {
        run.writes = output.mid(at + 7).split('\n').value(0).toInt();
    }
    if (!run.killed && child.exitCode() != 0) {
        run.errors = QString::fromLocal8Bit(output + child.readAllStandardError());
    }
    return run;
}

TEST(SaveKillDuringWrites, EveryFileIsOldOrNew) {
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        GTEST_SKIP() << "inside the saving process";
    }
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("run"));

    // The files before, and after a save that was not stopped: the only two states any file may be left in.
    const ChildRun complete = runChild(base, 0);
    ASSERT_FALSE(complete.killed);
    ASSERT_TRUE(complete.errors.isEmpty()) << complete.errors.toStdString();
    ASSERT_GT(complete.writes, static_cast<int>(kFiles.size()));   // more writes than files: some file has several
    const std::map<QString, QByteArray> saved = contentsOf(filesFolder(base));
    EXPECT_TRUE(QDir(journalFolder(base)).entryList(QDir::Files).isEmpty()) << "a complete save leaves no journal";
    std::map<QString, QByteArray> before;
    for (const QString& file : kFiles) {
        QFile original(QDir(fixtures).filePath(file));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        before[QFileInfo(file).fileName()] = original.readAll();
    }
    for (const auto& [name, bytes] : saved) {
        EXPECT_NE(bytes, before[name]) << name.toStdString() << " was not changed by the save";
    }

    int putBack = 0;
    int notSaved = 0;
    for (int killAt = 1; killAt <= complete.writes + 1; ++killAt) {
        SCOPED_TRACE("killed before write " + std::to_string(killAt));
        const ChildRun killed = runChild(base, killAt);
        ASSERT_TRUE(killed.killed) << killed.errors.toStdString();
        // What the next start does.
        const auto rolledBack = platform::InPlaceUndoJournal::rollBackLeftovers(journalFolder(base));
        std::map<QString, bool> named;   // by file name: true put back, false not saved
        for (const auto& file : rolledBack) {
            EXPECT_TRUE(file.restored != file.notSaved) << file.path.toStdString();
            named[QFileInfo(file.path).fileName()] = file.restored;
            putBack += file.restored ? 1 : 0;
            notSaved += file.notSaved ? 1 : 0;
        }
        EXPECT_TRUE(QDir(journalFolder(base)).entryList(QDir::Files).isEmpty());
        for (const auto& [name, bytes] : contentsOf(filesFolder(base))) {
            EXPECT_TRUE(bytes == before[name] || bytes == saved.at(name)) << name.toStdString() << " is half written";
            // Every file left as it was is named, put back or not saved; a saved one is never said to be unsaved.
            EXPECT_EQ(bytes == before[name], named.count(name) == 1) << name.toStdString();
        }
        if (killAt == complete.writes + 1) {
            // Killed after the last write: every file's writes were done, none is put back.
            EXPECT_TRUE(rolledBack.empty());
            EXPECT_EQ(contentsOf(filesFolder(base)), saved);
        }
    }
    // Some kills fell between two writes of one file, which was then put back; some before files the save had not
    // come to, which were named as not saved.
    EXPECT_GT(putBack, 0);
    EXPECT_GT(notSaved, 0);
}

}   // namespace
