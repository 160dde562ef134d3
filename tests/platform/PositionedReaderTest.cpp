// Bounded reads of a file opened for reading: the first bytes come from the head read at the open (or are viewed
// there), the rest from the file, a read across the boundary from both, and nothing that does not lie wholly inside
// the file; one shared open
// answers every open of its path while it lives; a check and the writes after it share one open while the path names
// the checked file unchanged.

#include "platform/PositionedReader.h"
#include "platform/SharedFileUpdate.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

namespace {

using platform::ByteOrder;
using platform::PositionedReader;
using platform::PositionedWriter;
using platform::SharedFileOpen;
using platform::SharedFileUpdate;

// A file whose byte at offset i is i * 7 mod 251, so that every read can be checked against its offset.
QByteArray patterned(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7) % 251);
    }
    return bytes;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? file.fileName() : QString();
}

TEST(PositionedReader, ReadsInsideAcrossAndPastTheHeadAsTheFileHoldsThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto head = static_cast<qsizetype>(PositionedReader::kHeadLength);
    for (const qsizetype size : {qsizetype(0), qsizetype(10), head - 1, head, head + 1, 3 * head + 5}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = patterned(size);
        const QString path = writeFile(dir, QStringLiteral("file-%1").arg(size), bytes);
        const auto file = PositionedReader::open(path);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->size(), uint64_t(size));
        // In this order: past the head, across the end of the bytes kept from there, far on, and back.
        const std::pair<qsizetype, qsizetype> reads[] = {
            {0, 4},        {head - 2, 4}, {head, 16}, {2 * head - 4, 8},
            {size - 3, 3}, {head + 8, 8}, {0, size},  {size / 2, size - size / 2}};
        for (const auto& [offset, length] : reads) {
            if (offset < 0 || offset + length > size) {
                continue;
            }
            const auto read = file->bytesAt(uint64_t(offset), uint64_t(length));
            ASSERT_TRUE(read) << offset << "+" << length;
            EXPECT_EQ(*read, bytes.mid(offset, length)) << offset << "+" << length;
            // A view shows the same bytes: from the head without a copy when they lie in it, else read for it.
            platform::Bytes storage;
            const auto view = file->viewAt(uint64_t(offset), uint64_t(length), storage);
            ASSERT_TRUE(view) << offset << "+" << length;
            EXPECT_EQ(*view, bytes.mid(offset, length)) << offset << "+" << length;
            const bool inHead = offset + length <= head;
            EXPECT_EQ(storage.isNull(), inHead) << offset << "+" << length;
            EXPECT_EQ(file->viewInHeadAt(uint64_t(offset), uint64_t(length)).has_value(), inHead);
        }
        EXPECT_EQ(file->headLength(), uint64_t(std::min(size, head)));
        EXPECT_FALSE(file->bytesAt(uint64_t(size), 1));
        EXPECT_FALSE(file->bytesAt(0, uint64_t(size) + 1));
        platform::Bytes storage;
        EXPECT_FALSE(file->viewAt(0, uint64_t(size) + 1, storage));
        EXPECT_FALSE(file->viewInHeadAt(uint64_t(size), 1));
        if (size >= head + 1) {
            const uint16_t expected = uint16_t(uint8_t(bytes[head - 1])) << 8 | uint8_t(bytes[head]);
            EXPECT_EQ(file->u16At(uint64_t(head - 1), ByteOrder::Big), expected);
        }
    }
}

// Readers opened one after another, the earlier one gone or still open, each read their own file's bytes: a small file
// after a large one shows none of the large one's, two open together do not share their heads.
TEST(PositionedReader, ReadersInTurnAndTogetherReadTheirOwnFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto head = static_cast<qsizetype>(PositionedReader::kHeadLength);
    const QByteArray large = patterned(2 * head);
    QByteArray small(20, 'x');
    const QString largePath = writeFile(dir, QStringLiteral("large"), large);
    const QString smallPath = writeFile(dir, QStringLiteral("small"), small);
    {
        const auto first = PositionedReader::open(largePath);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->bytesAt(0, uint64_t(head)), large.first(head));
    }
    const auto second = PositionedReader::open(smallPath);
    const auto third = PositionedReader::open(largePath);
    ASSERT_TRUE(second && third);
    EXPECT_EQ(second->bytesAt(0, 20), small);
    EXPECT_FALSE(second->bytesAt(0, 21));
    EXPECT_EQ(third->bytesAt(0, uint64_t(2 * head)), large);
    EXPECT_EQ(second->bytesAt(0, 20), small);
}

// Only a regular file opens for reading: a folder does not, nor a FIFO, whose open does not wait for a writer.
TEST(PositionedReader, OpensOnlyRegularFilesAndNeverWaitsForAFifo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(PositionedReader::open(fifo));
    EXPECT_FALSE(PositionedReader::open(dir.path()));
    EXPECT_FALSE(PositionedReader::open(dir.filePath(QStringLiteral("missing"))));
}

// A writer reads what it wrote, inside the head, across its end and past it (where it read before: the bytes it
// keeps from there follow), and the file holds the same.
TEST(PositionedReader, WriterReadsItsOwnWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray expected = patterned(2 * PositionedReader::kHeadLength);
    const QString path = writeFile(dir, QStringLiteral("file"), expected);
    const auto writer = PositionedWriter::open(path);
    ASSERT_TRUE(writer);
    for (const uint64_t at : {uint64_t(8), PositionedReader::kHeadLength - 2, PositionedReader::kHeadLength + 8}) {
        EXPECT_EQ(writer->reader().bytesAt(at - 4, 12), expected.sliced(qsizetype(at) - 4, 12)) << at;
        ASSERT_TRUE(writer->writeAt(at, "abcd"));
        expected.replace(qsizetype(at), 4, "abcd");
        EXPECT_EQ(writer->reader().bytesAt(at, 4), QByteArray("abcd")) << at;
    }
    EXPECT_EQ(writer->reader().bytesAt(0, uint64_t(expected.size())), expected);
    const auto reader = PositionedReader::open(path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->bytesAt(0, uint64_t(expected.size())), expected);
}

// A writer hands on what it wrote when it is moved, and whichever writer closes a file, by going or by being
// replaced, leaves every write in it; a moved-from writer closes nothing.
TEST(PositionedReader, WritersMovedAndReplacedLeaveEveryWriteInTheirFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray original = patterned(3 * PositionedReader::kHeadLength);
    const QString first = writeFile(dir, QStringLiteral("first"), original);
    const QString second = writeFile(dir, QStringLiteral("second"), original);
    const uint64_t far = 2 * PositionedReader::kHeadLength + 5;
    {
        std::optional<PositionedWriter> a = PositionedWriter::open(first);
        std::optional<PositionedWriter> b = PositionedWriter::open(second);
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(a->writeAt(far, "far1") && a->writeAt(3, "near"));
        ASSERT_TRUE(b->writeAt(7, "b---"));
        PositionedWriter moved = std::move(*a);   // `a` is moved from and goes last
        ASSERT_TRUE(moved.writeAt(100, "more"));
        moved = std::move(*b);   // closes the first file; writes on into the second
        ASSERT_TRUE(moved.writeAt(far, "far2"));
        b.reset();
    }
    const auto expect = [&original](std::initializer_list<std::pair<uint64_t, const char*>> writes) {
        QByteArray bytes = original;
        for (const auto& [at, text] : writes) {
            bytes.replace(qsizetype(at), 4, text);
        }
        return bytes;
    };
    const struct {
        QString path;
        QByteArray expected;
    } files[] = {
        {first, expect({{far, "far1"}, {3, "near"}, {100, "more"}})},
        {second, expect({{7, "b---"}, {far, "far2"}})},
    };
    for (const auto& file : files) {
        QFile read(file.path);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly)) << qPrintable(file.path);
        EXPECT_EQ(read.readAll(), file.expected) << qPrintable(file.path);
    }
}

// A reader or writer opened with a span keeps only those bytes (views there and nowhere else) and reads every other
// byte from the file: before the span, across both its edges, past it; the writer's writes inside, across and outside
// the span read back as the file holds them. A span past the end or empty reads nothing up front.
TEST(PositionedReader, ASpanOpenReadsEveryByteAsTheFileHoldsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto head = static_cast<qsizetype>(PositionedReader::kHeadLength);
    const qsizetype size = 3 * head;
    const QByteArray bytes = patterned(size);
    const QString path = writeFile(dir, QStringLiteral("file"), bytes);
    struct Case {
        uint64_t offset;
        uint64_t length;
        qsizetype viewFrom;   // the bytes a view shows without a copy: [viewFrom, viewTo)
        qsizetype viewTo;
    };
    const Case cases[] = {
        {1000, 200, 1000, 1200},   // a few fields in the first block
        {uint64_t(head) + 5, 64, head + 5, head + 69},   // past the head
        {100, uint64_t(2 * head), 100, 100 + head},   // longer than a head: its first kHeadLength bytes
        {uint64_t(size) - 10, 100, size - 10, size},   // cut at the end of the file
        {0, 0, 0, 0},   // nothing up front
        {uint64_t(size) + 5, 10, 0, 0},   // wholly past the end
    };
    const std::pair<qsizetype, qsizetype> reads[] = {{0, 8},          {990, 20},     {1000, 200},
                                                     {1190, 20},      {head, 16},    {head + 60, 20},
                                                     {size - 12, 12}, {head - 4, 8}, {0, size}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.length));
        const auto file = PositionedReader::open(path, {c.offset, c.length});
        ASSERT_TRUE(file);
        EXPECT_EQ(file->size(), uint64_t(size));
        EXPECT_EQ(file->headLength(), c.viewFrom == 0 ? uint64_t(c.viewTo) : 0U);
        for (const auto& [offset, length] : reads) {
            EXPECT_EQ(file->bytesAt(uint64_t(offset), uint64_t(length)), bytes.mid(offset, length))
                << offset << "+" << length;
            const bool inSpan = offset >= c.viewFrom && offset + length <= c.viewTo;
            const auto view = file->viewInHeadAt(uint64_t(offset), uint64_t(length));
            EXPECT_EQ(view.has_value(), inSpan) << offset << "+" << length;
            if (view) {
                EXPECT_EQ(*view, bytes.mid(offset, length));
            }
        }

        QByteArray expected = bytes;
        const QString copy = writeFile(dir, QStringLiteral("copy"), bytes);
        const auto writer = PositionedWriter::open(copy, {c.offset, c.length});
        ASSERT_TRUE(writer);
        const auto at = static_cast<qsizetype>(std::min<uint64_t>(c.offset, uint64_t(size) - 8));
        for (const qsizetype where : {at - 2, at + 4, qsizetype(c.viewTo) - 2, qsizetype(10)}) {
            if (where < 0 || where + 4 > size) {
                continue;
            }
            ASSERT_TRUE(writer->writeAt(uint64_t(where), "wxyz"));
            expected.replace(where, 4, "wxyz");
            const qsizetype from = std::max<qsizetype>(0, where - 3);
            const qsizetype length = std::min<qsizetype>(10, size - from);
            EXPECT_EQ(writer->reader().bytesAt(uint64_t(from), uint64_t(length)), expected.mid(from, length)) << where;
        }
        EXPECT_EQ(writer->reader().bytesAt(0, uint64_t(size)), expected);
        const auto reread = PositionedReader::open(copy);
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->bytesAt(0, uint64_t(size)), expected);
    }
}

// An open tells which file it found, as stat() names it; memory has no identity.
TEST(PositionedReader, AnOpenTellsTheDeviceAndInodeItFound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, QStringLiteral("file"), patterned(100));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    const auto reader = PositionedReader::open(path);
    const auto writer = PositionedWriter::open(path);
    ASSERT_TRUE(reader && writer);
    for (const PositionedReader* opened : {&*reader, &writer->reader()}) {
        ASSERT_TRUE(opened->identity());
        EXPECT_EQ(opened->identity()->device, uint64_t(status.st_dev));
        EXPECT_EQ(opened->identity()->inode, uint64_t(status.st_ino));
    }
    const QByteArray memory = patterned(10);
    EXPECT_FALSE(PositionedReader::fromMemory(memory).identity());
}

TEST(SharedFileOpen, AnswersEveryOpenOfItsPathWhileItLives) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, QStringLiteral("file"), patterned(100));
    const QString other = writeFile(dir, QStringLiteral("other"), patterned(50));
    {
        const SharedFileOpen shared(path);
        ASSERT_TRUE(shared.reader());
        const auto again = PositionedReader::open(QDir(dir.path()).filePath(QStringLiteral("file")));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->descriptor(), shared.reader()->descriptor());
        const auto otherFile = PositionedReader::open(other);
        ASSERT_TRUE(otherFile);
        EXPECT_NE(otherFile->descriptor(), shared.reader()->descriptor());
    }
    const auto fresh = PositionedReader::open(path);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->bytesAt(0, 100), patterned(100));
    const SharedFileOpen missing(dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(missing.reader());
    EXPECT_FALSE(PositionedReader::open(dir.filePath(QStringLiteral("missing"))));
}

// A walk's answer is kept for the shared file while the scope lives, and for no other reader.
TEST(SharedFileOpen, KeepsAnswersForItsFileWhileItLives) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, QStringLiteral("file"), patterned(100));
    const QString question = QStringLiteral("dates 1 0 0");
    {
        const SharedFileOpen shared(path);
        const auto file = PositionedReader::open(path);
        ASSERT_TRUE(file);
        EXPECT_FALSE(SharedFileOpen::answerFor(*file, question));
        SharedFileOpen::keepAnswer(*file, question, QVariant(42));
        EXPECT_EQ(SharedFileOpen::answerFor(*file, question), QVariant(42));
        EXPECT_EQ(SharedFileOpen::answerFor(*shared.reader(), question), QVariant(42));
        const QByteArray bytes = patterned(100);
        const PositionedReader memory = PositionedReader::fromMemory(bytes);
        EXPECT_FALSE(SharedFileOpen::answerFor(memory, question));
        SharedFileOpen::keepAnswer(memory, QStringLiteral("other"), QVariant(1));
        EXPECT_FALSE(SharedFileOpen::answerFor(*file, QStringLiteral("other")));
    }
    const auto file = PositionedReader::open(path);
    ASSERT_TRUE(file);
    EXPECT_FALSE(SharedFileOpen::answerFor(*file, question));
}

// A scope of the same path opened inside another (the import's inside an inspection's) shares the outer one's open and
// its answers, both ways, while the outer one lives; a scope of another open keeps its own.
TEST(SharedFileOpen, AScopeInsideAnotherOfTheSamePathSharesItsAnswers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, QStringLiteral("file"), patterned(100));
    const QString other = writeFile(dir, QStringLiteral("other"), patterned(50));
    const QString before = QStringLiteral("dates 1 0 0");
    const QString inside = QStringLiteral("xmp 1 0");
    {
        const SharedFileOpen outer(path);
        ASSERT_TRUE(outer.reader());
        SharedFileOpen::keepAnswer(*outer.reader(), before, QVariant(1));
        {
            const SharedFileOpen inner(QDir(dir.path()).filePath(QStringLiteral("file")));
            ASSERT_TRUE(inner.reader());
            EXPECT_EQ(SharedFileOpen::answerFor(*inner.reader(), before), QVariant(1));
            SharedFileOpen::keepAnswer(*inner.reader(), inside, QVariant(2));
            const SharedFileOpen another(other);
            ASSERT_TRUE(another.reader());
            EXPECT_FALSE(SharedFileOpen::answerFor(*another.reader(), before));
        }
        EXPECT_EQ(SharedFileOpen::answerFor(*outer.reader(), inside), QVariant(2));
    }
    const auto file = PositionedReader::open(path);
    ASSERT_TRUE(file);
    EXPECT_FALSE(SharedFileOpen::answerFor(*file, before));
    EXPECT_FALSE(SharedFileOpen::answerFor(*file, inside));
}

// The writes after a check take the checked open only while the path names that file with the size and modification
// time the check saw; otherwise, and for a second writer, the file is opened anew. Every write lands in the file the
// path names, and scopes of two paths nest.
TEST(SharedFileUpdate, WritesTakeTheCheckedOpenOnlyWhileThePathNamesThatFileUnchanged) {
    enum class Between { Nothing, Replaced, Grown, Retimed };
    struct Case {
        const char* name;
        Between between;
        bool shared;
    };
    const Case cases[] = {
        {"nothing in between", Between::Nothing, true},
        {"another file renamed over it", Between::Replaced, false},
        {"grown through another handle", Between::Grown, false},
        {"modification time moved", Between::Retimed, false},
    };
    const PositionedReader::Span fields{10, 20};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = writeFile(dir, QStringLiteral("file"), patterned(100));
        const QString partner = writeFile(dir, QStringLiteral("partner"), patterned(60));
        const SharedFileUpdate update(path);
        const SharedFileUpdate partnerUpdate(partner);
        const auto checked = PositionedReader::open(path, fields);
        const auto partnerChecked = PositionedReader::open(partner);
        ASSERT_TRUE(checked && partnerChecked) << c.name;
        EXPECT_EQ(checked->bytesAt(10, 20), patterned(100).sliced(10, 20)) << c.name;
        const auto readAgain = PositionedReader::open(path, fields);
        ASSERT_TRUE(readAgain) << c.name;
        EXPECT_NE(readAgain->descriptor(), checked->descriptor()) << c.name;
        switch (c.between) {
        case Between::Nothing:
            break;
        case Between::Replaced: {
            const QString replacement = writeFile(dir, QStringLiteral("replacement"), patterned(100));
            ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()), 0);
            break;
        }
        case Between::Grown: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::Append) && file.write("x", 1) == 1) << c.name;
            break;
        }
        case Between::Retimed: {
            const timespec times[2] = {{0, UTIME_OMIT}, {checked->identity()->modifiedSeconds - 1, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            break;
        }
        }
        const auto writer = PositionedWriter::open(path, fields);
        ASSERT_TRUE(writer) << c.name;
        EXPECT_EQ(writer->reader().descriptor() == checked->descriptor(), c.shared) << c.name;
        ASSERT_TRUE(writer->writeAt(12, "abcd")) << c.name;
        const auto second = PositionedWriter::open(path, fields);
        ASSERT_TRUE(second) << c.name;
        EXPECT_NE(second->reader().descriptor(), writer->reader().descriptor()) << c.name;
        EXPECT_EQ(second->reader().bytesAt(12, 4), QByteArray("abcd")) << c.name;
        const auto partnerWriter = PositionedWriter::open(partner);
        ASSERT_TRUE(partnerWriter) << c.name;
        EXPECT_EQ(partnerWriter->reader().descriptor(), partnerChecked->descriptor()) << c.name;
    }
    // Outside every scope nothing is shared.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFile(dir, QStringLiteral("file"), patterned(100));
    const auto checked = PositionedReader::open(path);
    const auto writer = PositionedWriter::open(path);
    ASSERT_TRUE(checked && writer);
    EXPECT_NE(writer->reader().descriptor(), checked->descriptor());
}

}   // namespace
