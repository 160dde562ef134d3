#include "platform/IndexSet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using platform::IndexSet;

namespace {

struct InsertCase {
    std::string name;
    std::vector<std::pair<uint64_t, uint64_t>> inserts;   // start, length
    std::vector<IndexSet::Range> ranges;
};

const InsertCase kInsertCases[] = {
    {"Single", {{5, 1}}, {{5, 1}}},
    {"TouchingRangesMerge", {{1, 2}, {3, 2}}, {{1, 4}}},
    {"TouchingFromBelowMerge", {{3, 2}, {1, 2}}, {{1, 4}}},
    {"OverlappingRangesMerge", {{1, 5}, {3, 5}}, {{1, 7}}},
    {"GapFilledJoinsNeighbours", {{0, 2}, {5, 2}, {2, 3}}, {{0, 7}}},
    {"DisjointStaySorted", {{10, 1}, {0, 1}, {5, 1}}, {{0, 1}, {5, 1}, {10, 1}}},
    {"ContainedRangeChangesNothing", {{0, 10}, {2, 3}}, {{0, 10}}},
    {"WideRangeSwallowsSeveral", {{1, 1}, {3, 1}, {5, 1}, {0, 10}}, {{0, 10}}},
    {"EmptyRangeChangesNothing", {{4, 0}}, {}},
};

}   // namespace

class IndexSetInsert : public testing::TestWithParam<InsertCase> {};

// Every query agrees with a plain std::set of the same indexes.
TEST_P(IndexSetInsert, KeepsDisjointSortedRangesThatAgreeWithAPlainSet) {
    IndexSet set;
    std::set<uint64_t> plain;
    for (const auto& [start, length] : GetParam().inserts) {
        EXPECT_TRUE(set.insertRange(start, length));
        for (uint64_t i = start; i < start + length; ++i) {
            plain.insert(i);
        }
    }
    EXPECT_EQ(set.ranges(), GetParam().ranges);
    EXPECT_EQ(set.count(), plain.size());
    EXPECT_EQ(set.isEmpty(), plain.empty());
    for (uint64_t i = 0; i < 16; ++i) {
        EXPECT_EQ(set.contains(i), plain.count(i) == 1) << i;
    }
    EXPECT_EQ(std::vector<uint64_t>(set.begin(), set.end()), std::vector<uint64_t>(plain.begin(), plain.end()));
}

INSTANTIATE_TEST_SUITE_P(Ranges, IndexSetInsert, testing::ValuesIn(kInsertCases),
                         [](const auto& info) { return info.param.name; });

TEST(IndexSet, RefusesIndexesPastTheLargestAndCountsTheFullRange) {
    IndexSet set;
    EXPECT_FALSE(set.insert(UINT64_MAX));
    EXPECT_FALSE(set.insertRange(IndexSet::kMaxIndex, 2));
    EXPECT_TRUE(set.isEmpty());

    EXPECT_TRUE(set.insert(IndexSet::kMaxIndex));
    EXPECT_TRUE(set.contains(IndexSet::kMaxIndex));
    EXPECT_TRUE(set.insertRange(0, UINT64_MAX));
    EXPECT_EQ(set.count(), UINT64_MAX);
    EXPECT_EQ(set.ranges().size(), 1u);
}
