#include "platform/ParallelRanges.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace platform {

namespace {

// The processors the calling thread may run on (the threads made for a call inherit its set): a process limited to
// two processors that made a thread for each of eight would have them wait for each other.
std::size_t processorsOfCaller() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        if (const int count = CPU_COUNT(&allowed); count > 0) {
            return static_cast<std::size_t>(count);
        }
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}   // namespace

void forEachRangeInParallel(std::size_t count, std::size_t grain,
                            const std::function<void(std::size_t begin, std::size_t end)>& work) {
    grain = std::max<std::size_t>(grain, 1);
    const std::size_t processors = processorsOfCaller();
    // Four ranges a thread, taken in turn: a thread that was kept from running leaves its share to the others.
    const std::size_t ranges = std::min(count / grain, processors * 4);
    const std::size_t threads = std::min(processors, ranges);
    if (threads <= 1) {
        if (count > 0) {
            work(0, count);
        }
        return;
    }
    const std::size_t size = (count + ranges - 1) / ranges;   // at least the grain: ranges <= count / grain
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t range = next.fetch_add(1); range < ranges; range = next.fetch_add(1)) {
            const std::size_t begin = range * size;
            if (begin < count) {
                work(begin, std::min(count, begin + size));
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t i = 1; i < threads; ++i) {
        helpers.emplace_back(run);
    }
    run();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

}   // namespace platform
