#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class MySinglePic;
class SourceFilter;

// Evaluates a re-filter's predicate over the full source a slice at a time, so that a costly filter (a long typed
// value over a hundred thousand items) never holds the event loop for more than a slice's budget. Each slice tests
// items on every processor while the main thread waits for it, each thread looking at the clock after every few items
// (an item's cost may change along the source), then hands the event loop back; the next slice runs from a zero timer. The answers are handed over only once every item has been tested, in one piece.
//
// A new start replaces the pass that runs: its answers are never handed over. A pass whose items all fit in the
// first chunk (or are cheap enough to all be tested within the budget) ends inside start(), which is the common case
// of a small source: the answers are handed over before start() returns, as a synchronous build would.
//
// The items are read, not kept alive: whoever removes items from the full source cancels the pass first.
class SlicedRefilter : public QObject {
    Q_OBJECT
public:
    struct Result {
        const SourceFilter* filter = nullptr;
        // The filter's text form when the pass started: answers of a changed filter do not count.
        QString predicateFormat;
        std::vector<MySinglePic*> items;
        // One answer per item, in the items' order: 1 when the item passes.
        std::vector<uint8_t> passed;
    };
    using Apply = std::function<void(const Result&)>;

    // Items a first slice tests whatever its budget; a source no larger is always filtered inside start().
    static constexpr std::size_t kFirstChunk = 1024;

    explicit SlicedRefilter(std::chrono::microseconds sliceBudget, QObject* parent = nullptr);
    ~SlicedRefilter() override;

    void start(std::vector<MySinglePic*> items, const SourceFilter& filter, Apply apply);
    // The pass that runs ends without handing anything over.
    void cancel();
    [[nodiscard]] bool isRunning() const { return m_running; }
    // The slices the last (or running) pass took; the first counts.
    [[nodiscard]] int slicesTaken() const { return m_slices; }
    void setSliceBudget(std::chrono::microseconds budget) { m_budget = budget; }

private:
    // Tests the next items until the budget is spent; true once every item has been tested.
    bool runSlice();
    void continuePass();

    std::chrono::microseconds m_budget;
    Result m_result;
    Apply m_apply;
    std::size_t m_next = 0;
    bool m_running = false;
    int m_slices = 0;
    // Raised by every start and cancel: a hand-over in progress notices that it was replaced.
    uint64_t m_generation = 0;
    QTimer m_continuation;
};
