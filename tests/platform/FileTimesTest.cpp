#include "platform/FileTimes.h"

#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::Date;
using platform::FileTimes;

// The modification time keeps its nanoseconds (to the precision of a double), by path and by open descriptor;
// the birth time, where the file system reports one, is when the file was made.
TEST(FileTimes, SizeAndDatesByPathAndDescriptor) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("a.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("12345", 5) == 5);
    file.close();
    const Date made = Date::now();
    const QByteArray path = QFile::encodeName(file.fileName());
    const timespec times[2] = {{0, UTIME_OMIT}, {981173106, 123456789}};   // 2001-02-03 04:05:06.123456789 UTC
    ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), times, 0), 0);

    const auto byPath = FileTimes::atPath(file.fileName());
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->size, 5u);
    EXPECT_NEAR(byPath->modification.secondsSince1970(), 981173106.123456789, 1e-6);
    if (byPath->creation) {
        EXPECT_NEAR(byPath->creation->secondsSince1970(), made.secondsSince1970(), 60.0);
    }

    const int descriptor = ::open(path.constData(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    const auto byDescriptor = FileTimes::ofDescriptor(descriptor);
    ::close(descriptor);
    ASSERT_TRUE(byDescriptor);
    EXPECT_EQ(byDescriptor->size, byPath->size);
    EXPECT_EQ(byDescriptor->modification, byPath->modification);
    EXPECT_EQ(byDescriptor->creation, byPath->creation);

    EXPECT_FALSE(FileTimes::atPath(dir.filePath(QStringLiteral("missing.bin"))));
    EXPECT_FALSE(FileTimes::atPath(QString()));
    EXPECT_FALSE(FileTimes::ofDescriptor(-1));
}

// The setter keeps nanoseconds and leaves the birth time alone (Linux sets none); dates it cannot take are refused.
TEST(FileTimes, SetModificationTime) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("a.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("1", 1) == 1);
    file.close();
    const auto before = FileTimes::atPath(file.fileName());
    ASSERT_TRUE(before);

    // Before 1970, and a fraction that rounds up to the next whole second.
    const Date dates[] = {Date::fromSecondsSince1970(981173106.123456789), Date::fromSecondsSince1970(-86400.25),
                          Date::fromSecondsSince1970(12.9999999996)};
    for (const Date date : dates) {
        SCOPED_TRACE(date.secondsSince1970());
        ASSERT_TRUE(FileTimes::setModificationTime(file.fileName(), date));
        const auto after = FileTimes::atPath(file.fileName());
        ASSERT_TRUE(after);
        EXPECT_NEAR(after->modification.secondsSince1970(), date.secondsSince1970(), 1e-6);
        EXPECT_EQ(after->creation, before->creation);
    }
    EXPECT_FALSE(FileTimes::setModificationTime(file.fileName(), Date::fromSecondsSince1970(std::nan(""))));
    EXPECT_FALSE(FileTimes::setModificationTime(file.fileName(), Date::distantFuture().addingTimeInterval(1e13)));
    EXPECT_FALSE(FileTimes::setModificationTime(dir.filePath(QStringLiteral("missing.bin")), dates[0]));
    EXPECT_FALSE(FileTimes::setModificationTime(QString(), dates[0]));
}

}   // namespace
