// Ranges run in parallel: every index is run once, in ranges of at least the grain but the last, and small counts
// stay on the calling thread.

#include "platform/ParallelRanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

TEST(ParallelRanges, EveryIndexRunsOnceInRangesOfAtLeastTheGrain) {
    struct Case {
        std::size_t count;
        std::size_t grain;
        bool callingThreadOnly;
    };
    const Case cases[] = {
        {0, 16, true},   {1, 16, true},          {16, 16, true},      {31, 16, true},
        {32, 16, false}, {100'003, 4096, false}, {100'000, 1, false}, {5000, 0, false},   // a grain of 0 counts as 1
    };
    for (const Case& c : cases) {
        const auto runs = std::make_unique<std::atomic<int>[]>(c.count + 1);
        std::mutex mutex;
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        bool otherThread = false;
        const std::thread::id caller = std::this_thread::get_id();
        platform::forEachRangeInParallel(c.count, c.grain, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                runs[i].fetch_add(1);
            }
            const std::lock_guard lock(mutex);
            ranges.emplace_back(begin, end);
            otherThread = otherThread || std::this_thread::get_id() != caller;
        });
        for (std::size_t i = 0; i < c.count; ++i) {
            ASSERT_EQ(runs[i].load(), 1) << c.count << " " << i;
        }
        for (const auto& [begin, end] : ranges) {
            EXPECT_LT(begin, end) << c.count;
            if (end != c.count) {
                EXPECT_GE(end - begin, std::max<std::size_t>(c.grain, 1)) << c.count;
            }
        }
        if (c.callingThreadOnly) {
            EXPECT_FALSE(otherThread) << c.count;
            EXPECT_LE(ranges.size(), 1u) << c.count;
        }
    }
}
