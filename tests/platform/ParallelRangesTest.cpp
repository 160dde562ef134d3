// Ranges run in parallel: every index is run once, in ranges of at least the grain but the last, and small counts
// stay on the calling thread.

#include "platform/ParallelRanges.h"

#include <gtest/gtest.h>

#include <sched.h>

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

// A thread allowed on one processor runs every range itself, however many the machine has: threads made for the call
// would only wait for each other there.
TEST(ParallelRanges, AThreadAllowedOnOneProcessorRunsEveryRangeItself) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) {
        ++first;
    }
    std::atomic<int> otherThreads{0};
    std::atomic<std::size_t> indexes{0};
    std::thread limited([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        const std::thread::id self = std::this_thread::get_id();
        platform::forEachRangeInParallel(100'000, 16, [&](std::size_t begin, std::size_t end) {
            indexes += end - begin;
            otherThreads += std::this_thread::get_id() != self ? 1 : 0;
        });
    });
    limited.join();
    EXPECT_EQ(indexes.load(), 100'000u);
    EXPECT_EQ(otherThreads.load(), 0);
}
