#include "timeline/source/RandomOrderSource.h"

#include "tests/timeline/TimelineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using folder_testing::addItem;
using folder_testing::RecordingHub;
using timeline_testing::Folders;

class RandomOrderSourceTest : public testing::Test {
protected:
    std::vector<MySinglePic*> items(MySingleFolder& folder, int count) {
        std::vector<MySinglePic*> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(
                addItem(folder, QStringLiteral("IMG_%1.JPG").arg(i), testing_support::utcDate(2024, 1, 1, 0, 0, i)));
        }
        return made;
    }
    RecordingHub hub;
    Folders folders;
};

TEST_F(RandomOrderSourceTest, SeededReshuffleIsAPermutationWithTheMainItemFirst) {
    const std::vector<MySinglePic*> all = items(folders.add("A", 1), 50);
    RandomOrderSource::Generator generator(7);
    const std::vector<MySinglePic*> order = RandomOrderSource::reshuffled(all, all[30], generator);
    ASSERT_EQ(order.size(), all.size());
    EXPECT_EQ(order.front(), all[30]);
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), all.begin()));
    EXPECT_NE(order, all);
    // The same seed gives the same order; a main item that is not among the items changes nothing of it.
    RandomOrderSource::Generator again(7);
    EXPECT_EQ(RandomOrderSource::reshuffled(all, all[30], again), order);
    RandomOrderSource::Generator withoutMain(7);
    const std::vector<MySinglePic*> plain = RandomOrderSource::reshuffled(all, nullptr, withoutMain);
    EXPECT_TRUE(std::is_permutation(plain.begin(), plain.end(), all.begin()));

    RandomOrderSource::Generator single(7);
    EXPECT_TRUE(RandomOrderSource::reshuffled({all[0]}, all[0], single).empty());
}

TEST_F(RandomOrderSourceTest, RotationKeepsTheCyclicOrderAndFolderRemoval) {
    MySingleFolder& a = folders.add("A", 1);
    MySingleFolder& b = folders.add("B", 2);
    std::vector<MySinglePic*> order = items(a, 3);
    const std::vector<MySinglePic*> fromB = items(b, 2);
    order.insert(order.begin() + 1, fromB.begin(), fromB.end());   // a0 b0 b1 a1 a2
    const std::vector<MySinglePic*> before = order;

    RandomOrderSource::rotateToFocus(order, before[3]);
    EXPECT_EQ(order, (std::vector<MySinglePic*>{before[3], before[4], before[0], before[1], before[2]}));
    MySinglePic* absent = addItem(a, QStringLiteral("X.JPG"), std::nullopt);
    const std::vector<MySinglePic*> rotated = order;
    RandomOrderSource::rotateToFocus(order, absent);
    EXPECT_EQ(order, rotated);

    RandomOrderSource::removeFolder(order, &b);
    EXPECT_EQ(order, (std::vector<MySinglePic*>{before[3], before[4], before[0]}));

    RandomOrderSource::Generator generator(3);
    RandomOrderSource::insertAtRandomPlaces(order, fromB, generator);
    EXPECT_EQ(order.size(), 5u);
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), before.begin()));
}

}   // namespace
