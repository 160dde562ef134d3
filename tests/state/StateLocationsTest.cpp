#include "state/StagedFile.h"
#include "state/StateLocations.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Paths are compared after links and ".." are resolved, and by whole components.
TEST(StateLocationsTest, PackagesOutsideTheTrayRootAreNeverTaken) {
    QTemporaryDir dir;
    const QString support = dir.filePath(QStringLiteral("horaVane"));
    ASSERT_TRUE(QDir().mkpath(support));
    const QString root = StateLocations::trayRoot(support);
    ASSERT_FALSE(root.isEmpty());
    EXPECT_EQ(QFile::permissions(root) & 0x0077, 0);   // the owner's alone
    const QString inside = QDir(root).filePath(QStringLiteral("sub/a.vaneing"));
    const QString sibling = dir.filePath(QStringLiteral("horaVane/projectsTray-old/b.vaneing"));
    const QString link = dir.filePath(QStringLiteral("link"));
    for (const QString& path : {inside, sibling}) {
        ASSERT_TRUE(QDir().mkpath(path));
    }
    ASSERT_TRUE(QFile::link(QDir(root).filePath(QStringLiteral("sub")), link));

    const struct {
        const char* name;
        QString path;
        std::optional<QString> inside;
    } cases[] = {
        {"inside", inside, QStringLiteral("sub/a.vaneing")},
        {"sibling with the root as prefix", sibling, std::nullopt},
        {"through dot-dot", QDir(root).filePath(QStringLiteral("../projectsTray-old/b.vaneing")), std::nullopt},
        {"dot-dot back inside", QDir(root).filePath(QStringLiteral("sub/../sub/a.vaneing")),
         QStringLiteral("sub/a.vaneing")},
        {"through a link", link + QStringLiteral("/a.vaneing"), QStringLiteral("sub/a.vaneing")},
        {"the root itself", root, std::nullopt},
        {"missing", QDir(root).filePath(QStringLiteral("none.vaneing")), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StateLocations::pathInsideTrayRoot(c.path, root), c.inside) << c.name;
    }
    EXPECT_EQ(StateLocations::firstPackageInTray({sibling, link + QStringLiteral("/a.vaneing"), inside}, root),
              QFileInfo(inside).canonicalFilePath());
}

TEST(StateLocationsTest, StagedFilesAppearWholeOrNotAtAll) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("savedFolders_v6"));
    {
        auto staged = StagedFile::create(target);
        ASSERT_TRUE(staged);
        staged->write("half");
        // Destroyed before it was committed: nothing is left.
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    ASSERT_TRUE(StagedFile::writeFile(target, "first", StagedFile::Replace::No));
    const auto refused = StagedFile::writeFile(target, "second", StagedFile::Replace::No);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains(QStringLiteral("exists already")));
    ASSERT_TRUE(StagedFile::writeFile(target, "third", StagedFile::Replace::Yes));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("third"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("savedFolders_v6")});

    // A killed writer's temporary file is cleared away by the next writer.
    QFile leftover(dir.filePath(QStringLiteral(".savedFolders_v6.staged-abc")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    StagedFile::removeLeftovers(target);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("savedFolders_v6")});
}

// At a start, what killed saves and stores left is swept from the tray, packages' insides included: staged files and
// half-built packages of processes that no longer run (and of earlier builds, whose names carry no process).
// A running process's staging and everything else stay.
TEST(StateLocationsTest, StartSweepsWhatKilledSavesLeftAndNothingElse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tray = dir.filePath(QStringLiteral("projectsTray"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);   // a process id that runs no more
    const QString dead = QString::number(child);
    const QString alive = QString::number(::getpid());
    const QStringList kept{QStringLiteral("a.vaneing/savedFolders"), QStringLiteral("a.vaneing/.hidden"),
                           QStringLiteral("sub/b.vaneing/savedTrayPreviewData"),
                           QStringLiteral(".c.vaneing.staged-%1-k2/savedFolders").arg(alive),
                           QStringLiteral("notes.staged-1-x")};
    const QStringList swept{QStringLiteral(".d.vaneing.staged-%1-zz9/savedFolders").arg(dead),
                            QStringLiteral("sub/.e.vaneing.staged-q7/savedThumbs"),
                            QStringLiteral("sub/b.vaneing/.savedTrayPreviewData.staged-%1-a1").arg(dead)};
    for (const QString& relative : kept + swept) {
        const QString path = QDir(tray).filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(StagedFile::sweepLeftovers(tray, true), 3);
    for (const QString& relative : kept) {
        EXPECT_TRUE(QFile::exists(QDir(tray).filePath(relative))) << relative.toStdString();
    }
    for (const QString& relative : swept) {
        EXPECT_FALSE(QFileInfo::exists(QDir(tray).filePath(relative))) << relative.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(tray).filePath(QStringLiteral(".d.vaneing.staged-%1-zz9").arg(dead))));
    EXPECT_FALSE(QFileInfo::exists(QDir(tray).filePath(QStringLiteral("sub/.e.vaneing.staged-q7"))));
}

}   // namespace
