#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

class MySinglePic;

// The media a drop with a date sequence imports, held back from their folders until every folder of the drop has
// been loaded; then they are dated in one sequence and listed (MyDroppedFolders::finishDelayedImport). The items stay
// owned by their folders; the loads of the drop's folders add to it from the analysis thread.
class ImportDelayer {
public:
    void add(MySinglePic* pic) {
        std::lock_guard lock(m_mutex);
        m_pics.push_back(pic);
    }
    // Takes the items out (the grouping made them dependents).
    void remove(const std::vector<MySinglePic*>& pics) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_pics,
                      [&pics](MySinglePic* pic) { return std::find(pics.cbegin(), pics.cend(), pic) != pics.cend(); });
    }
    [[nodiscard]] std::vector<MySinglePic*> pics() const {
        std::lock_guard lock(m_mutex);
        return m_pics;
    }
    [[nodiscard]] bool isEmpty() const {
        std::lock_guard lock(m_mutex);
        return m_pics.empty();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<MySinglePic*> m_pics;
};
