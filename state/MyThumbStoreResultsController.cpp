#include "state/MyThumbStoreResultsController.h"

void MyThumbStoreResultsController::addObject(Record record, int64_t resultNumber) {
    if (resultNumber >= 1 && resultNumber <= kMaxResults) {
        m_slots[static_cast<size_t>(resultNumber - 1)] = std::move(record);
    }
}

std::optional<std::vector<MyThumbStoreResultsController::Record>> MyThumbStoreResultsController::results() const {
    std::vector<Record> records;
    for (const auto& slot : m_slots) {
        if (slot) {
            records.push_back(*slot);
        }
    }
    if (records.empty()) {
        return std::nullopt;
    }
    return records;
}

void MyThumbStoreResultsController::clearAllResults() {
    for (auto& slot : m_slots) {
        slot.reset();
    }
}

void MyThumbStoreOperation::main() {
    if (m_cancelled.load() || !m_encode) {
        return;
    }
    platform::Bytes data = m_encode();
    if (data.isEmpty()) {
        return;
    }
    m_controller.addObject(MyThumbStoreResultsController::Record{m_index, std::move(data), m_seconds}, m_result);
}
