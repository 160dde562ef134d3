#include "timeline/source/SlicedRefilter.h"

#include "timeline/source/SourceFilter.h"

#include "platform/ParallelRanges.h"

#include <algorithm>

namespace {

// The items a thread takes at least inside a slice; below it, starting threads costs more than they save.
constexpr std::size_t kItemsPerSliceRange = 256;
// A slice past its first chunk still tests this many items: it always advances.
constexpr std::size_t kLeastChunk = 256;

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
    m_nanosPerItem = 0.0;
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
    const Clock::time_point sliceStart = Clock::now();
    const std::size_t count = m_result.items.size();
    const SourceFilter& filter = *m_result.filter;
    while (m_next < count) {
        std::size_t chunk = kFirstChunk;
        if (m_nanosPerItem > 0.0) {
            const double left =
                std::chrono::duration<double, std::nano>(m_budget - (Clock::now() - sliceStart)).count();
            chunk = left > 0.0 ? static_cast<std::size_t>(left / m_nanosPerItem) : 0;
            chunk = std::max(chunk, kLeastChunk);
        }
        chunk = std::min(chunk, count - m_next);
        const std::size_t first = m_next;
        const Clock::time_point chunkStart = Clock::now();
        platform::forEachRangeInParallel(chunk, kItemsPerSliceRange, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = first + begin; i < first + end; ++i) {
                m_result.passed[i] = filter.evaluate(*m_result.items[i]) ? 1 : 0;
            }
        });
        const double took = std::chrono::duration<double, std::nano>(Clock::now() - chunkStart).count();
        m_nanosPerItem = std::max(took / static_cast<double>(chunk), 1.0);
        m_next += chunk;
        if (Clock::now() - sliceStart >= m_budget) {
            break;
        }
    }
    return m_next == count;
}
