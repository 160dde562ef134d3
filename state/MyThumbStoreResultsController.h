#pragma once

#include "state/StateThumbsFile.h"

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// A batch of at most ten thumbnail records on their way into the thumbnails file: each record has a numbered
// slot (1 to 10), so that several workers can fill one batch, each its own slot; the batch is written in slot
// order and emptied. Not locked: `results` and `clearAllResults` run after every filling of the batch finished.
class MyThumbStoreResultsController {
public:
    using Record = StateThumbsFile::Record;
    static constexpr int kMaxResults = 10;

    // Stores the record in slot 1 to 10, replacing what was there; any other number changes nothing.
    void addObject(Record record, int64_t resultNumber);
    // Every filled slot's record in slot order (an empty first slot loses none of the others); none when every
    // slot is empty.
    [[nodiscard]] std::optional<std::vector<Record>> results() const;
    [[nodiscard]] static constexpr int maxResults() { return kMaxResults; }
    void clearAllResults();

private:
    std::array<std::optional<Record>, kMaxResults> m_slots;
};

// Fills one slot: encodes the thumbnail when run, unless cancelled before; an encoding that gives no bytes leaves
// the slot as it was.
class MyThumbStoreOperation {
public:
    MyThumbStoreOperation(std::function<platform::Bytes()> encode, int64_t index, double seconds, int64_t resultNumber,
                          MyThumbStoreResultsController& controller)
        : m_encode(std::move(encode)), m_index(index), m_seconds(seconds), m_result(resultNumber),
          m_controller(controller) {}

    void cancel() { m_cancelled.store(true); }
    void main();

private:
    std::function<platform::Bytes()> m_encode;
    int64_t m_index;
    double m_seconds;
    int64_t m_result;
    MyThumbStoreResultsController& m_controller;
    std::atomic<bool> m_cancelled{false};
};
