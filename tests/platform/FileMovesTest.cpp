#include "platform/FileMoves.h"

#include "tests/support/ScopedTmpfs.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using platform::MoveStatus;
namespace moves = platform::FileMoves;

namespace {

class FileMovesTest : public testing::Test {
protected:
    QString write(const QString& name, const QByteArray& contents) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(FileMovesTest, AnExistingTargetIsNeverReplaced) {
    const QString a = write(u"a.jpg"_s, "A");
    const QString b = write(u"b.jpg"_s, "B");
    EXPECT_EQ(moves::renameNoReplace(a, b), MoveStatus::TargetExists);
    EXPECT_EQ(moves::moveNoReplace(a, b), MoveStatus::TargetExists);
    EXPECT_EQ(read(a), "A");
    EXPECT_EQ(read(b), "B");
    EXPECT_EQ(moves::renameNoReplace(a, path(u"c.jpg"_s)), MoveStatus::Moved);
    EXPECT_EQ(read(path(u"c.jpg"_s)), "A");
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(moves::renameNoReplace(a, path(u"d.jpg"_s)), MoveStatus::SourceMissing);
}

TEST_F(FileMovesTest, MovingTogetherKeepsCompanionsAndRefusesTakenNames) {
    const QString raw = write(u"IMG_1.CR2"_s, "raw");
    const QString jpeg = write(u"IMG_1.JPG"_s, "jpeg");
    const QString xmp = write(u"IMG_1.xmp"_s, "xmp");
    write(u"new.JPG"_s, "someone else's");
    const auto statuses = moves::moveTogetherNoReplace({{raw, path(u"new.CR2"_s)},
                                                        {jpeg, path(u"new.JPG"_s)},
                                                        {xmp, path(u"new.xmp"_s)},
                                                        {path(u"IMG_1.aae"_s), path(u"new.aae"_s)}});
    EXPECT_EQ(statuses,
              (std::vector{MoveStatus::Moved, MoveStatus::TargetExists, MoveStatus::Moved, MoveStatus::SourceMissing}));
    EXPECT_EQ(read(path(u"new.CR2"_s)), "raw");
    EXPECT_EQ(read(path(u"new.xmp"_s)), "xmp");
    EXPECT_EQ(read(path(u"new.JPG"_s)), "someone else's");
    EXPECT_EQ(read(jpeg), "jpeg");
    EXPECT_FALSE(QFileInfo::exists(raw));

    // The medium's own name taken: nothing moves.
    const QString other = write(u"x.CR2"_s, "x");
    const QString otherXmp = write(u"x.xmp"_s, "x xmp");
    const auto refused = moves::moveTogetherNoReplace({{other, path(u"new.CR2"_s)}, {otherXmp, path(u"free.xmp"_s)}});
    EXPECT_EQ(refused[0], MoveStatus::TargetExists);
    EXPECT_EQ(read(other), "x");
    EXPECT_EQ(read(otherXmp), "x xmp");
    EXPECT_FALSE(QFileInfo::exists(path(u"free.xmp"_s)));
}

TEST_F(FileMovesTest, AcrossFileSystemsTheFileIsCopiedFlushedAndRemoved) {
    testing_support::ScopedTmpfs other(m_dir.filePath(u"mnt"_s));
    if (!other.isMounted()) {
        GTEST_SKIP() << "a tmpfs could not be mounted (needs the right to mount); the move between file systems is "
                        "not tested here";
    }
    const QString from = write(u"movie.mov"_s, QByteArray(3 * 1024 * 1024 + 17, 'm'));
    ::chmod(QFile::encodeName(from).constData(), 0640);
    const QString to = other.path() + u"/movie.mov"_s;
    EXPECT_EQ(moves::renameNoReplace(from, to), MoveStatus::CrossDevice);
    EXPECT_EQ(moves::moveNoReplace(from, to), MoveStatus::Moved);
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(read(to), QByteArray(3 * 1024 * 1024 + 17, 'm'));
    EXPECT_EQ(
        QFileInfo(to).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    // Across file systems too, an existing target stays and so does the original.
    const QString again = write(u"again.mov"_s, "new");
    QFile taken(other.path() + u"/again.mov"_s);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("old");
    taken.close();
    EXPECT_EQ(moves::moveNoReplace(again, taken.fileName()), MoveStatus::TargetExists);
    EXPECT_EQ(read(again), "new");
    EXPECT_EQ(read(taken.fileName()), "old");
    // Files that belong together move each on their own when links cannot cross.
    const QString a = write(u"a.cr2"_s, "a");
    const QString ax = write(u"a.xmp"_s, "ax");
    EXPECT_EQ(moves::moveTogetherNoReplace({{a, other.path() + u"/a.cr2"_s}, {ax, other.path() + u"/a.xmp"_s}}),
              (std::vector{MoveStatus::Moved, MoveStatus::Moved}));
    EXPECT_EQ(read(other.path() + u"/a.xmp"_s), "ax");
}

}   // namespace
