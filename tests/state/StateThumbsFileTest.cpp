#include "state/StateThumbsFile.h"

#include "state/StagedFile.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <bit>

namespace {

using platform::Bytes;
using platform::PositionedReader;
using Record = StateThumbsFile::Record;

Bytes written(const std::vector<Record>& records, const std::atomic<bool>* cancelled = nullptr) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("savedThumbs"));
    auto file = StagedFile::create(path);
    EXPECT_TRUE(file);
    EXPECT_TRUE(StateThumbsFile::write(*file, records, cancelled));
    EXPECT_TRUE(file->finish());
    EXPECT_TRUE(file->commit(StagedFile::Replace::No));
    QFile in(path);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
}

std::vector<Record> readBack(const Bytes& bytes, int64_t items, std::optional<int64_t> versionOneCount = {}) {
    std::vector<Record> records;
    StateThumbsFile::read(PositionedReader::fromMemory(bytes), items, versionOneCount, [&records](Record&& record) {
        records.push_back(std::move(record));
        return true;
    });
    return records;
}

Bytes i64(int64_t value) {
    const int64_t little = qToLittleEndian(value);
    return Bytes(reinterpret_cast<const char*>(&little), 8);
}

TEST(StateThumbsFileTest, LayoutIsByteExact) {
    const Bytes file = written({{7, Bytes("ABC"), 0.0}, {7, Bytes("D"), 2.5}});
    ASSERT_EQ(file.size(), 27 + (3 + 24) + (1 + 24));
    EXPECT_EQ(file.left(11), Bytes("vexlaThumbs"));
    EXPECT_EQ(file.mid(11, 8), i64(4));
    EXPECT_EQ(file.mid(19, 8), i64(2));
    EXPECT_EQ(file.mid(27, 8), i64(3));
    EXPECT_EQ(file.mid(35, 8), i64(7));
    EXPECT_EQ(file.mid(43, 3), Bytes("ABC"));
    EXPECT_EQ(file.mid(46, 8), Bytes(8, '\0'));
    EXPECT_EQ(file.right(8), Bytes::fromHex("0000000000000440"));   // 2.5
    const std::vector<Record> back = readBack(file, 8);
    ASSERT_EQ(back.size(), 2U);
    EXPECT_EQ(back[1].data, Bytes("D"));
    EXPECT_EQ(back[1].seconds, 2.5);
}

TEST(StateThumbsFileTest, CancelledFileKeepsWholeGroupsAndItsCount) {
    std::vector<Record> records;
    for (int i = 0; i < 25; ++i) {
        records.push_back({i, Bytes(5, char('a' + i)), 0.0});
    }
    std::atomic<bool> cancelled{true};
    const Bytes file = written(records, &cancelled);
    EXPECT_EQ(file.size(), 27);
    EXPECT_EQ(file.mid(19, 8), i64(25));
}

// Lengths and indexes come from the file: every one is checked before anything is read or allocated.
TEST(StateThumbsFileTest, DamagedRecordsEndTheReading) {
    const Bytes good = written({{0, Bytes("AAAA"), 0.0}, {1, Bytes("BBBB"), 0.0}});
    const int64_t second = 27 + 4 + 24;
    auto withLength = [&](int64_t length) { return Bytes(good).replace(second, 8, i64(length)); };
    auto withIndex = [&](int64_t index) { return Bytes(good).replace(second + 8, 8, i64(index)); };
    const struct {
        const char* name;
        Bytes data;
        size_t records;
    } cases[] = {
        {"whole", good, 2},
        {"negative length", withLength(-4), 1},
        {"zero length", withLength(0), 1},
        {"length past the end", withLength(5), 1},
        {"huge length", withLength(INT64_MAX), 1},
        {"negative index", withIndex(-1), 1},
        {"index of no item", withIndex(2), 1},
        {"truncated record", good.left(good.size() - 3), 1},
        {"truncated head", good.left(20), 0},
        {"wrong magic", Bytes(good).replace(0, 1, "w"), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readBack(c.data, 2).size(), c.records) << c.name;
    }
}

TEST(StateThumbsFileTest, VersionOneTakesItsCountFromTheAdditionalData) {
    Bytes file("vexlaThumbs");
    file += i64(1);
    for (int i = 0; i < 3; ++i) {
        file += i64(2) + i64(i) + Bytes("xy");
    }
    EXPECT_EQ(readBack(file, 3, 2).size(), 2U);
    EXPECT_EQ(readBack(file, 3).size(), 0U);
    EXPECT_EQ(readBack(file, 3, 3)[2].seconds, 0.0);
}

}   // namespace
