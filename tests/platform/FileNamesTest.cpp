#include "platform/FileNames.h"
#include "platform/RegularFile.h"

#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using platform::decodeFileName;
using platform::displayFileName;
using platform::encodeFileName;

// Every name goes back to its bytes; a valid one reads as UTF-8 and shows as it is, each byte of an invalid one shows
// as one replacement character.
TEST(FileNames, NamesGoBackToTheirBytes) {
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"IMG_0001.JPG", QStringLiteral("IMG_0001.JPG")},
        {"caf\xC3\xA9 \xF0\x9F\x93\xB7.heic", QStringLiteral("café 📷.heic")},
        {"caf\xE9.jpg", QStringLiteral("caf\uFFFD.jpg")},   // Latin-1
        {"a\xC3", QStringLiteral("a\uFFFD")},   // cut sequence at the end
        {"\xC0\xAF.jpg", QStringLiteral("\uFFFD\uFFFD.jpg")},   // overlong
        {"\xED\xA0\x80x", QStringLiteral("\uFFFD\uFFFD\uFFFDx")},   // an encoded surrogate
        {"\xF4\x90\x80\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")},   // above U+10FFFF
        {"\xFF\xFE", QStringLiteral("\uFFFD\uFFFD")},
        {"\xF0\x90\x82\x80\x80", QStringLiteral("\U00010080\uFFFD")},   // a pair whose low half is in the kept range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString name = decodeFileName(c.bytes);
        EXPECT_EQ(encodeFileName(name), c.bytes);
        EXPECT_EQ(displayFileName(name), c.shown);
        EXPECT_EQ(platform::hasUndecodableBytes(name), c.shown.contains(QChar(0xFFFD)));
    }
}

// A file whose name is not valid UTF-8 is listed, opened and read under that name.
TEST(FileNames, FolderListingKeepsNamesThatAreNotUtf8) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xE9.jpg";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);

    const auto names = platform::folderEntryNames(dir.path());
    ASSERT_TRUE(names);
    ASSERT_EQ(names->size(), 1);
    EXPECT_EQ(displayFileName(names->front()), QStringLiteral("caf\uFFFD.jpg"));
    const auto bytes = platform::readRegularFile(dir.path() + u'/' + names->front(), 10);
    ASSERT_TRUE(bytes) << bytes.error().toStdString();
    EXPECT_EQ(*bytes, QByteArray("abc"));
    EXPECT_FALSE(platform::folderEntryNames(dir.filePath(QStringLiteral("missing"))));
    ::unlink(raw.constData());   // Qt's own removal of the folder cannot name it
}

// What a path is, in words; nothing is waited for.
TEST(RegularFile, SaysWhatAPathIsThatCannotBeRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("file"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12345");
    }
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    const testing_support::ScopedFifo made(fifo);
    ASSERT_TRUE(made.isValid());
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(file, link));
    const struct {
        QString path;
        QString said;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing")), QStringLiteral("does not exist")},
        {dir.path(), QStringLiteral("is a folder, not a file")},
        {fifo, QStringLiteral("is a FIFO, not a file")},
        {link, QStringLiteral("is a symbolic link, not a file")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto read = platform::readRegularFile(c.path, 100);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.path + u' ' + c.said);
    }
    EXPECT_EQ(platform::describeUnreadableFile(link), QString());   // followed where asked
    EXPECT_EQ(platform::readRegularFile(file, 100).valueOr({}), QByteArray("12345"));
    const auto tooLarge = platform::readRegularFile(file, 4);
    ASSERT_FALSE(tooLarge);
    EXPECT_TRUE(tooLarge.error().contains(QStringLiteral("holds 5 bytes, more than it may (4)")));
}

}   // namespace
