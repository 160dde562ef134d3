#include "folders/import/ImportSheetHandover.h"

ImportSheetHandover::Outcome ImportSheetHandover::wait() {
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_outcome != Outcome::Pending; });
    return m_outcome;
}

ImportSheetHandover::Outcome ImportSheetHandover::outcome() const {
    std::lock_guard lock(m_mutex);
    return m_outcome;
}

void ImportSheetHandover::finish(Outcome outcome) {
    {
        std::lock_guard lock(m_mutex);
        if (m_outcome != Outcome::Pending) {
            return;
        }
        m_outcome = outcome;
    }
    m_finished.notify_all();
}
