#include "timeline/source/SlicedRefilter.h"

#include "timeline/source/SourceFilter.h"

#include "platform/ParallelRanges.h"

#include <algorithm>
#include <atomic>

namespace {

// Items a thread tests between two looks at the clock: a slice ends within one block of its deadline on each thread,
// however the items' costs change along the source.
constexpr std::size_t kBlock = 32;

}   // namespace

SlicedRefilter::SlicedRefilter(std::chrono::microseconds sliceBudget, QObject* parent)
    : QObject(parent), m_budget(sliceBudget) {
    m_continuation.setSingleShot(true);
    m_continuation.setInterval(0);
    connect(&m_continuation, &QTimer::timeout, this, [this] { continuePass(); });
}

SlicedRefilter::~SlicedRefilter() = default;

void SlicedRefilter::start(std::vector<MySinglePic*> items, const SourceFilter& filter, Apply apply) {
    cancel();
    m_result.filter = &filter;
    m_result.predicateFormat = filter.predicateFormat();
    m_result.items = std::move(items);
    m_result.passed.assign(m_result.items.size(), 0);
    m_apply = std::move(apply);
    m_next = 0;
    m_slices = 0;
    m_running = true;
    continuePass();
}

void SlicedRefilter::cancel() {
    ++m_generation;
    m_continuation.stop();
    m_running = false;
    m_apply = nullptr;
}

void SlicedRefilter::continuePass() {
    if (!m_running) {
        return;
    }
    if (!runSlice()) {
        m_continuation.start();
        return;
    }
    m_running = false;
    const Apply apply = std::move(m_apply);
    m_apply = nullptr;
    const uint64_t generation = m_generation;
    if (apply) {
        apply(m_result);
    }
    // The hand-over may have started a new pass over the same vectors: they are left to it.
    if (generation == m_generation) {
        m_result.items.clear();
        m_result.passed.clear();
    }
}

bool SlicedRefilter::runSlice() {
    using Clock = std::chrono::steady_clock;
    ++m_slices;
    const Clock::time_point deadline = Clock::now() + m_budget;
    const std::size_t count = m_result.items.size();
    // The first slice tests the first chunk whatever its budget; every slice tests at least one block.
    const std::size_t least = m_slices == 1 ? std::min(count, kFirstChunk) : 0;
    const SourceFilter& filter = *m_result.filter;
    // Blocks are taken in order and each taken block is tested whole: once the threads are done, the items from the
    // first of the slice to the last taken are all tested.
    std::atomic<std::size_t> next{m_next};
    std::atomic<bool> stop{false};
    // One block; false once no block is left or the slice has spent its budget.
    const auto testBlock = [&] {
        if (stop.load(std::memory_order_relaxed)) {
            return false;
        }
        const std::size_t begin = next.fetch_add(kBlock);
        if (begin >= count) {
            return false;
        }
        const std::size_t end = std::min(count, begin + kBlock);
        for (std::size_t i = begin; i < end; ++i) {
            m_result.passed[i] = filter.evaluate(*m_result.items[i]) ? 1 : 0;
        }
        if (end >= least && Clock::now() >= deadline) {
            stop.store(true, std::memory_order_relaxed);
        }
        return true;
    };
    // The calling thread's first block tells whether the budget leaves room for more: when it does not (the items are
    // costly, or the budget small), no thread is made for the slice.
    if (testBlock() && !stop.load() && next.load() < count) {
        const std::size_t blocks = (count - std::min(next.load(), count) + kBlock - 1) / kBlock;
        platform::forEachRangeInParallel(blocks, 1, [&](std::size_t, std::size_t) {
            while (testBlock()) {}
        });
    }
    m_next = std::min(next.load(), count);
    return m_next == count;
}
