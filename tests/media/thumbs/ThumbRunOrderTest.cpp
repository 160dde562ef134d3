#include "media/thumbs/ThumbRunOrder.h"

#include "tests/media/thumbs/ThumbsTestHub.h"

#include <gtest/gtest.h>

using namespace thumbs_testing;

namespace {

// Positions of the items in `all`, in the order of `list`.
std::vector<int> positions(const std::vector<MySinglePic*>& list, const std::vector<MySinglePic*>& all) {
    std::vector<int> result;
    for (MySinglePic* pic : list) {
        result.push_back(int(std::find(all.begin(), all.end(), pic) - all.begin()));
    }
    return result;
}

TEST(ThumbRunOrder, QueueWidthGrowsOnlyWithProcessorsBeyondTheFifth) {
    const struct {
        int processors;
        int withBackground;
        int withoutBackground;
    } cases[] = {{1, 1, 3}, {4, 1, 3}, {6, 2, 4}, {8, 4, 6}, {12, 8, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.processors);
        EXPECT_EQ(ThumbRunOrder::maxCountWithAutoBG(true, c.processors), c.withBackground);
        EXPECT_EQ(ThumbRunOrder::maxCountWithAutoBG(false, c.processors), c.withoutBackground);
    }
}

TEST(ThumbRunOrder, ScrollDirection) {
    const struct {
        const char* name;
        double last, position;
        bool wasAlt, expected;
    } cases[] = {
        {"MovedBack", 300, 100, false, true},
        {"MovedOn", 100, 300, true, false},
        {"AtZeroAfterReload", 0, 0, true, false},
        {"StandingStill", 120, 120, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThumbRunOrder::isAltScrollDirAfter(c.last, c.position, c.wasAlt), c.expected);
    }
}

TEST(ThumbRunOrder, OneTimelineVisibleRangeFirstThenScrollDirectionEachItemOnce) {
    media_testing::FakeFolder folder(media_testing::neutralHub(), QStringLiteral("/photos"));
    const auto pics = makePics(10, &folder);
    const std::vector<MySinglePic*> all = rawPointers(pics);
    const struct {
        const char* name;
        bool autoBG, backwards;
        std::vector<int> expected;
    } cases[] = {
        {"VisibleOnly", false, false, {4, 5, 6}},
        {"Forwards", true, false, {4, 5, 6, 7, 8, 9, 3, 2, 1, 0}},
        {"Backwards", true, true, {6, 5, 4, 3, 2, 1, 0, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ThumbRunSource source{all, 4, 3, c.backwards};
        EXPECT_EQ(positions(ThumbRunOrder::orderedList(source, c.autoBG), all), c.expected);
    }
    EXPECT_TRUE(ThumbRunOrder::orderedList(ThumbRunSource{all, 12, 3, false}, true).empty());
}

TEST(ThumbRunOrder, TimelinesCombine) {
    media_testing::FakeFolder folder(media_testing::neutralHub(), QStringLiteral("/photos"));
    const auto pics = makePics(8, &folder);
    const std::vector<MySinglePic*> p = rawPointers(pics);
    const std::vector<MySinglePic*> first{p[0], p[1], p[2]};
    const std::vector<MySinglePic*> second{p[3], p[1], p[4], p[5]};
    const std::vector<MySinglePic*> previews{p[6], p[0]};
    const std::vector<MySinglePic*> full = p;
    const struct {
        const char* name;
        std::vector<std::vector<MySinglePic*>> lists;
        bool autoBG;
        int64_t filtered;
        std::vector<int> expected;
    } cases[] = {
        {"OneWithPreviewsOfTheMap", {first}, false, 0, {0, 1, 2, 6, 0}},
        {"OneWithBackgroundNoFilter", {first}, true, 0, {0, 1, 2}},
        {"OneWithBackgroundAndFilter", {first}, true, 5, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"TwoTakeTurns", {first, second}, true, 0, {0, 3, 1, 2, 4, 5}},
        {"TwoWithPreviewsOfTheMap", {first, second}, false, 0, {0, 3, 1, 2, 4, 5, 6}},
        {"NoneWithPreviewsOfTheMap", {}, false, 0, {6, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(positions(ThumbRunOrder::combinedList(c.lists, c.autoBG, c.filtered, previews, full), p), c.expected);
    }
}

TEST(ThumbRunOrder, RunsCountAtMost151ItemsIncludingThoseStillBuilding) {
    media_testing::FakeFolder folder(media_testing::neutralHub(), QStringLiteral("/photos"));
    const auto pics = makePics(300, &folder);
    std::unordered_set<int64_t> building{5, 7};
    int queued = 0;
    const int64_t counted = ThumbRunOrder::countRun(rawPointers(pics), building, [&queued](MySinglePic& pic) {
        if (pic.indexInSource_full() % 10 == 9) {
            return false;   // not eligible
        }
        ++queued;
        return true;
    });
    EXPECT_EQ(counted, 151);
    EXPECT_EQ(queued, 149);   // two of the counted were still building
    EXPECT_EQ(building.size(), 151u);
}

TEST(ThumbRunOrder, ListRuns) {
    const struct {
        const char* name;
        int64_t rows, location, length;
        bool autoBG, backwards;
        std::vector<int64_t> expected;
    } cases[] = {
        {"VisibleOnly", 10, 3, 2, false, false, {3, 4}},
        {"VisibleOnlyBackwards", 10, 3, 2, false, true, {4, 3}},
        {"Forwards", 6, 2, 2, true, false, {2, 3, 4, 5, 1, 0}},
        {"Backwards", 6, 2, 2, true, true, {3, 2, 1, 0, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int64_t> visited;
        ThumbRunOrder::countListRun(c.rows, c.location, c.length, c.autoBG, c.backwards, [&](int64_t row) {
            visited.push_back(row);
            return true;
        });
        EXPECT_EQ(visited, c.expected);
    }
    // The cap: 300 rows, every one eligible.
    int64_t visits = 0;
    EXPECT_EQ(ThumbRunOrder::countListRun(300, 100, 20, true, false, [&](int64_t) { return ++visits > 0; }), 151);
    EXPECT_EQ(visits, 151);
}

}   // namespace
