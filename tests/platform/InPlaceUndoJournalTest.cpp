#include "platform/InPlaceUndoJournal.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using platform::InPlaceUndoJournal;
using platform::PositionedWriter;
using platform::WriteGuard;

class InPlaceUndoJournalTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("photo.jpg"));
        ASSERT_TRUE(writeFile(m_file, kBefore));
    }
    static bool writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    [[nodiscard]] QByteArray contents() const {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    [[nodiscard]] QStringList journals() const { return QDir(m_journals).entryList(QDir::Files | QDir::Hidden); }
    // Writes through the journal as a save does: the date at 4, then the offset at 12. The journal object goes
    // without its files being done, as when the process dies.
    void writeAndDie(const std::vector<InPlaceUndoJournal::FileRecord>& told, bool done = false) {
        auto journal = std::make_unique<InPlaceUndoJournal>(m_journals);
        ASSERT_TRUE(journal->prepare(told));
        {
            const WriteGuard::Scope guard(*journal);
            auto writer = PositionedWriter::open(m_file);
            ASSERT_TRUE(writer);
            ASSERT_TRUE(writer->writeAt(4, "2024"));
            ASSERT_TRUE(writer->writeAt(12, "+09"));
        }
        if (done) {
            journal->markDone();
        }
        journal.reset();
    }

    static inline const QByteArray kBefore = "....2017....+02:00....";
    static inline const QByteArray kWritten = "....2024....+09:00....";
    QTemporaryDir m_dir;
    QString m_journals = m_dir.filePath(QStringLiteral("journal"));
    QString m_file;
};

TEST_F(InPlaceUndoJournalTest, WritesOfAFileNotDoneArePutBackWithOrWithoutATellingBeforehand) {
    const InPlaceUndoJournal::FileRecord told{
        m_file, static_cast<uint64_t>(kBefore.size()), {{4, "2017"}, {12, "+02"}}};
    for (const bool tellBeforehand : {false, true}) {
        SCOPED_TRACE(tellBeforehand);
        ASSERT_TRUE(writeFile(m_file, kBefore));
        writeAndDie(tellBeforehand ? std::vector{told} : std::vector<InPlaceUndoJournal::FileRecord>{});
        EXPECT_EQ(contents(), kWritten);
        ASSERT_EQ(journals().size(), 1);

        const auto rolledBack = InPlaceUndoJournal::rollBackLeftovers(m_journals);
        ASSERT_EQ(rolledBack.size(), 1u);
        EXPECT_EQ(rolledBack[0].path, m_file);
        EXPECT_TRUE(rolledBack[0].restored);
        EXPECT_EQ(contents(), kBefore);
        EXPECT_TRUE(journals().isEmpty());
    }
}

TEST_F(InPlaceUndoJournalTest, ToldFilesTheSaveNeverCameToAreNamedAsNotSaved) {
    const QString other = m_dir.filePath(QStringLiteral("other.jpg"));
    const QString reached = m_dir.filePath(QStringLiteral("reached.jpg"));
    for (const QString& path : {other, reached}) {
        ASSERT_TRUE(writeFile(path, kBefore));
    }
    const auto toldOf = [](const QString& path) {
        return InPlaceUndoJournal::FileRecord{path, static_cast<uint64_t>(kBefore.size()), {{4, "2017"}, {12, "+02"}}};
    };
    auto journal = std::make_unique<InPlaceUndoJournal>(m_journals);
    ASSERT_TRUE(journal->prepare({toldOf(reached), toldOf(m_file), toldOf(other)}));
    // The first file's save ended without a write in place (ExifTool wrote it, say): it is not named.
    journal->markDone({reached});
    {
        const WriteGuard::Scope guard(*journal);
        auto writer = PositionedWriter::open(m_file);
        ASSERT_TRUE(writer && writer->writeAt(4, "2024"));
    }
    journal.reset();   // killed before the other file

    const auto rolledBack = InPlaceUndoJournal::rollBackLeftovers(m_journals);
    ASSERT_EQ(rolledBack.size(), 2u);
    EXPECT_EQ(rolledBack[0].path, m_file);
    EXPECT_TRUE(rolledBack[0].restored);
    EXPECT_FALSE(rolledBack[0].notSaved);
    EXPECT_EQ(rolledBack[1].path, other);
    EXPECT_TRUE(rolledBack[1].notSaved);
    EXPECT_FALSE(rolledBack[1].restored);
    EXPECT_EQ(contents(), kBefore);
}

TEST_F(InPlaceUndoJournalTest, FilesToldTogetherAreNamedRightlyWhereverTheSaveDied) {
    // Three files told at once, named on disk as the files whose writes may begin; the first one is written. Then the
    // second one is met as in each case below and the save dies (the first one's writes not yet done).
    enum class Second {
        NeverWritten,
        HalfWritten,
        TouchedBeforeItsWrite,
        ReplacedBeforeItsWrite,
        ChangedInPlaceBeforeItsWrite,
    };
    struct Case {
        Second second;
        QByteArray afterRollBack;   // the second file's bytes once the next start rolled back
        bool restored;
        bool notSaved;
    };
    const QByteArray other = "....1999....-05:00....";
    const QByteArray changed = "....2019....+02:00....";
    const Case cases[] = {
        {Second::NeverWritten, kBefore, false, true},
        {Second::HalfWritten, kBefore, true, false},
        // Its modification time changed, its bytes not: no longer the file named, its write is kept on its own.
        {Second::TouchedBeforeItsWrite, kBefore, true, false},
        // Another file in its place: not the one named, so left as it is, its changes not saved.
        {Second::ReplacedBeforeItsWrite, other, false, true},
        // Rewritten since it was told: its write keeps the bytes it held then, which go back.
        {Second::ChangedInPlaceBeforeItsWrite, changed, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.second));
        ASSERT_TRUE(QDir(m_journals).removeRecursively());
        const QString second = m_dir.filePath(QStringLiteral("second.jpg"));
        const QString third = m_dir.filePath(QStringLiteral("third.jpg"));
        for (const QString& path : {m_file, second, third}) {
            ASSERT_TRUE(writeFile(path, kBefore));
        }
        const auto toldOf = [](const QString& path) {
            return InPlaceUndoJournal::FileRecord{
                path, static_cast<uint64_t>(kBefore.size()), {{4, "2017"}, {12, "+02"}}};
        };
        auto journal = std::make_unique<InPlaceUndoJournal>(m_journals);
        ASSERT_TRUE(journal->prepare({toldOf(m_file), toldOf(second), toldOf(third)}));
        {
            const WriteGuard::Scope guard(*journal);
            auto writer = PositionedWriter::open(m_file);
            ASSERT_TRUE(writer && writer->writeAt(4, "2024") && writer->writeAt(12, "+09"));
        }
        if (test.second == Second::ReplacedBeforeItsWrite) {
            const QString replacement = m_dir.filePath(QStringLiteral("replacement"));
            ASSERT_TRUE(writeFile(replacement, other));
            ASSERT_TRUE(QFile::remove(second));
            ASSERT_TRUE(QFile::rename(replacement, second));
        } else if (test.second == Second::TouchedBeforeItsWrite) {
            const struct timespec times[2] = {{0, UTIME_OMIT}, {1500000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(second).constData(), times, 0), 0);
        } else if (test.second == Second::ChangedInPlaceBeforeItsWrite) {
            QFile file(second);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(4) && file.write("2019") == 4);
        }
        if (test.second == Second::HalfWritten || test.second == Second::TouchedBeforeItsWrite ||
            test.second == Second::ChangedInPlaceBeforeItsWrite) {
            const WriteGuard::Scope guard(*journal);
            auto writer = PositionedWriter::open(second);
            ASSERT_TRUE(writer && writer->writeAt(4, "2024"));
        }
        journal.reset();

        const auto rolledBack = InPlaceUndoJournal::rollBackLeftovers(m_journals);
        ASSERT_EQ(rolledBack.size(), 3u);
        EXPECT_EQ(rolledBack[0].path, m_file);
        EXPECT_TRUE(rolledBack[0].restored);
        EXPECT_EQ(contents(), kBefore);
        EXPECT_EQ(rolledBack[1].path, second);
        EXPECT_EQ(rolledBack[1].restored, test.restored);
        EXPECT_EQ(rolledBack[1].notSaved, test.notSaved);
        EXPECT_EQ(rolledBack[2].path, third);
        EXPECT_TRUE(rolledBack[2].notSaved);
        QFile file(second);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), test.afterRollBack);
        if (test.second == Second::TouchedBeforeItsWrite) {
            struct stat status {};
            ASSERT_EQ(::stat(QFile::encodeName(second).constData(), &status), 0);
            EXPECT_EQ(status.st_mtim.tv_sec, 1500000000);   // the time it had when its write began
        }
        EXPECT_TRUE(journals().isEmpty());
    }
}

TEST_F(InPlaceUndoJournalTest, AFilePutBackTakesBackItsModificationTime) {
    const InPlaceUndoJournal::FileRecord told{
        m_file, static_cast<uint64_t>(kBefore.size()), {{4, "2017"}, {12, "+02"}}};
    // Before the save: a time with nanoseconds, long ago.
    const struct timespec before = {1500000000, 123456789};
    for (const bool tellBeforehand : {false, true}) {
        SCOPED_TRACE(tellBeforehand);
        ASSERT_TRUE(writeFile(m_file, kBefore));
        const struct timespec times[2] = {{0, UTIME_OMIT}, before};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(m_file).constData(), times, 0), 0);
        writeAndDie(tellBeforehand ? std::vector{told} : std::vector<InPlaceUndoJournal::FileRecord>{});
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(m_file).constData(), &status), 0);
        ASSERT_NE(status.st_mtim.tv_sec, before.tv_sec);   // the killed save's time

        ASSERT_EQ(InPlaceUndoJournal::rollBackLeftovers(m_journals).size(), 1u);
        EXPECT_EQ(contents(), kBefore);
        ASSERT_EQ(::stat(QFile::encodeName(m_file).constData(), &status), 0);
        EXPECT_EQ(status.st_mtim.tv_sec, before.tv_sec);
        EXPECT_EQ(status.st_mtim.tv_nsec, before.tv_nsec);
    }
}

TEST_F(InPlaceUndoJournalTest, AJournalWithoutTimesStillPutsBytesBack) {
    // As journals were written before they kept the time: "S" ends after the inode.
    ASSERT_TRUE(writeFile(m_file, kWritten));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(m_file).constData(), &status), 0);
    ASSERT_TRUE(QDir().mkpath(m_journals));
    const QByteArray path = QFile::encodeName(m_file).toHex();
    ASSERT_TRUE(writeFile(QDir(m_journals).filePath(QStringLiteral("journal-old")),
                          "R 1 " + QByteArray::number(kBefore.size()) + ' ' + path + "\nE 1 4 " +
                              QByteArray("2017").toHex() + "\nC 1 1\nS 1 " +
                              QByteArray::number(qulonglong(status.st_dev)) + ' ' +
                              QByteArray::number(qulonglong(status.st_ino)) + '\n'));
    const auto rolledBack = InPlaceUndoJournal::rollBackLeftovers(m_journals);
    ASSERT_EQ(rolledBack.size(), 1u);
    EXPECT_TRUE(rolledBack[0].restored);
    EXPECT_EQ(contents(), "....2017....+09:00....");
}

TEST_F(InPlaceUndoJournalTest, DoneOrFinishedFilesStayAndALivingJournalIsLeftAlone) {
    writeAndDie({}, true);
    EXPECT_TRUE(InPlaceUndoJournal::rollBackLeftovers(m_journals).empty());
    EXPECT_EQ(contents(), kWritten);
    EXPECT_TRUE(journals().isEmpty());

    ASSERT_TRUE(writeFile(m_file, kBefore));
    InPlaceUndoJournal living(m_journals);
    {
        const WriteGuard::Scope guard(living);
        auto writer = PositionedWriter::open(m_file);
        ASSERT_TRUE(writer && writer->writeAt(4, "2024"));
    }
    EXPECT_TRUE(InPlaceUndoJournal::rollBackLeftovers(m_journals).empty());   // its process holds it
    EXPECT_EQ(journals().size(), 1);
    living.markDone();
    living.finish();
    EXPECT_TRUE(journals().isEmpty());
}

TEST_F(InPlaceUndoJournalTest, StaleTellingIsNotTrustedAndAReplacedFileIsLeftAlone) {
    // Told with bytes the file no longer holds (it was rewritten since): the write keeps what the file holds.
    const QByteArray rewritten = "....2019....+02:00....";
    ASSERT_TRUE(writeFile(m_file, rewritten));
    writeAndDie({{m_file, static_cast<uint64_t>(kBefore.size()), {{4, "2017"}, {12, "+02"}}}});
    auto rolledBack = InPlaceUndoJournal::rollBackLeftovers(m_journals);
    ASSERT_EQ(rolledBack.size(), 1u);
    EXPECT_EQ(contents(), rewritten);

    // A file put in its place since (another file of the same name and size) is not written into.
    ASSERT_TRUE(writeFile(m_file, kBefore));
    writeAndDie({});
    const QString other = m_dir.filePath(QStringLiteral("other"));
    ASSERT_TRUE(writeFile(other, kWritten));
    ASSERT_TRUE(QFile::remove(m_file));
    ASSERT_TRUE(QFile::rename(other, m_file));
    rolledBack = InPlaceUndoJournal::rollBackLeftovers(m_journals);
    ASSERT_EQ(rolledBack.size(), 1u);
    EXPECT_FALSE(rolledBack[0].restored);
    EXPECT_EQ(contents(), kWritten);
    EXPECT_TRUE(journals().isEmpty());
}

}   // namespace
