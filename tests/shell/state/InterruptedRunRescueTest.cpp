#include "shell/state/InterruptedRunRescue.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QDateTime kNow(QDate(2024, 3, 9), QTime(14, 5, 6));

}   // namespace

// A run that parked its quit-time files to delete them and ended before: the files become a package to verify.
TEST(InterruptedRunRescue, ParkedQuitFilesBecomeAPackageToVerify) {
    QTemporaryDir support;
    const QDir temp(QDir(support.path()).filePath(InterruptedRunRescue::kTempStateFolderName));
    write(temp.filePath("savedFolders_v5"), "folders");
    write(temp.filePath("savedThumbs_v5"), "thumbs");
    const InterruptedRunRescue::Outcome outcome = InterruptedRunRescue::run(support.path(), kNow);
    ASSERT_TRUE(outcome.rescued);
    const QDir package(
        QDir(support.path()).filePath("projectsTray/statesToVerify.localized/2024-03-09 14-05-06.vaneing"));
    EXPECT_EQ(outcome.packagePath, package.path());
    EXPECT_EQ(read(package.filePath("savedFolders")), "folders");
    EXPECT_EQ(read(package.filePath("savedThumbs")), "thumbs");
    EXPECT_FALSE(QFileInfo::exists(package.filePath("savedAdditionalData")));
    const QByteArray preview = read(package.filePath("savedTrayPreviewData"));
    EXPECT_TRUE(preview.contains("<key>isUndeletedState</key>\n\t<true/>"));
    EXPECT_TRUE(preview.contains("<string>2024-03-09 14-05-06</string>"));
    EXPECT_TRUE(read(QDir(support.path()).filePath("projectsTray/statesToVerify.localized/.localized/en.strings"))
                    .contains("Please verify!"));
    EXPECT_FALSE(QFileInfo::exists(temp.path()));
    EXPECT_FALSE(outcome.temporaryFolderLeft);
}

TEST(InterruptedRunRescue, ParkedPackageMovesAndAnEmptyOneIsOnlyRemoved) {
    {
        QTemporaryDir support;
        const QDir temp(QDir(support.path()).filePath(InterruptedRunRescue::kTempStateFolderName));
        write(temp.filePath("_tempDeletedState.vaneing/savedFolders"), "f");
        const InterruptedRunRescue::Outcome outcome = InterruptedRunRescue::run(support.path(), kNow);
        ASSERT_TRUE(outcome.rescued);
        EXPECT_EQ(read(QDir(outcome.packagePath).filePath("savedFolders")), "f");
    }
    QTemporaryDir support;
    const QDir temp(QDir(support.path()).filePath(InterruptedRunRescue::kTempStateFolderName));
    QDir().mkpath(temp.filePath("_tempDeletedState.vaneing"));
    const InterruptedRunRescue::Outcome outcome = InterruptedRunRescue::run(support.path(), kNow);
    EXPECT_FALSE(outcome.rescued);
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("_tempDeletedState.vaneing")));
    EXPECT_FALSE(QFileInfo::exists(QDir(support.path()).filePath("projectsTray/statesToVerify.localized")));
}

TEST(InterruptedRunRescue, NothingParkedDoesNothing) {
    QTemporaryDir support;
    EXPECT_FALSE(InterruptedRunRescue::run(support.path(), kNow).rescued);
    QDir().mkpath(QDir(support.path()).filePath(InterruptedRunRescue::kTempStateFolderName));
    EXPECT_FALSE(InterruptedRunRescue::run(support.path(), kNow).rescued);
    // A package of that moment already waiting: the parked files are not mixed into it.
    write(QDir(support.path()).filePath(InterruptedRunRescue::kTempStateFolderName + "/savedFolders_v6"), "new");
    write(
        QDir(support.path()).filePath("projectsTray/statesToVerify.localized/2024-03-09 14-05-06.vaneing/savedFolders"),
        "old");
    EXPECT_FALSE(InterruptedRunRescue::run(support.path(), kNow).rescued);
    EXPECT_EQ(read(QDir(support.path())
                       .filePath("projectsTray/statesToVerify.localized/2024-03-09 14-05-06.vaneing/savedFolders")),
              "old");
}
