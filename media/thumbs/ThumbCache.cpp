#include "media/thumbs/ThumbCache.h"

ThumbCache::ThumbCache(int64_t countLimit) : m_countLimit(countLimit) {}

void ThumbCache::setEvictionHandler(EvictionHandler handler) {
    const std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

ThumbCache::Entry ThumbCache::objectForKey(Key key) const {
    const std::lock_guard lock(m_mutex);
    const auto found = m_slots.find(key);
    if (found == m_slots.end()) {
        return nullptr;
    }
    m_order.splice(m_order.begin(), m_order, found->second.position);
    return found->second.entry;
}

bool ThumbCache::contains(Key key) const {
    const std::lock_guard lock(m_mutex);
    return m_slots.contains(key);
}

void ThumbCache::setObject(Entry entry, Key key) {
    if (!entry) {
        removeObjectForKey(key);
        return;
    }
    std::vector<Entry> dropped;
    {
        const std::lock_guard lock(m_mutex);
        takeLocked(key, dropped);
        m_order.push_front(key);
        m_slots.emplace(key, Slot{std::move(entry), m_order.begin()});
        trimLocked(dropped);
    }
    report(dropped);
}

void ThumbCache::removeObjectForKey(Key key) {
    std::vector<Entry> dropped;
    {
        const std::lock_guard lock(m_mutex);
        takeLocked(key, dropped);
    }
    report(dropped);
}

void ThumbCache::removeAllObjects() {
    std::vector<Entry> dropped;
    {
        const std::lock_guard lock(m_mutex);
        dropped.reserve(m_slots.size());
        for (const Key key : m_order) {
            dropped.push_back(std::move(m_slots.at(key).entry));
        }
        m_slots.clear();
        m_order.clear();
    }
    report(dropped);
}

int64_t ThumbCache::countLimit() const {
    const std::lock_guard lock(m_mutex);
    return m_countLimit;
}

void ThumbCache::setCountLimit(int64_t countLimit) {
    std::vector<Entry> dropped;
    {
        const std::lock_guard lock(m_mutex);
        m_countLimit = countLimit;
        trimLocked(dropped);
    }
    report(dropped);
}

std::size_t ThumbCache::count() const {
    const std::lock_guard lock(m_mutex);
    return m_slots.size();
}

bool ThumbCache::evictObjectForKey(Key key) {
    std::vector<Entry> dropped;
    {
        const std::lock_guard lock(m_mutex);
        takeLocked(key, dropped);
    }
    report(dropped);
    return !dropped.empty();
}

void ThumbCache::evictLeastRecentlyUsed(std::size_t count) {
    std::vector<Entry> dropped;
    {
        const std::lock_guard lock(m_mutex);
        while (count-- > 0 && !m_order.empty()) {
            takeLocked(m_order.back(), dropped);
        }
    }
    report(dropped);
}

void ThumbCache::trimLocked(std::vector<Entry>& dropped) {
    while (m_countLimit > 0 && m_slots.size() > static_cast<std::size_t>(m_countLimit)) {
        takeLocked(m_order.back(), dropped);
    }
}

void ThumbCache::takeLocked(Key key, std::vector<Entry>& dropped) {
    const auto found = m_slots.find(key);
    if (found == m_slots.end()) {
        return;
    }
    m_order.erase(found->second.position);
    dropped.push_back(std::move(found->second.entry));
    m_slots.erase(found);
}

void ThumbCache::report(const std::vector<Entry>& dropped) const {
    if (dropped.empty()) {
        return;
    }
    EvictionHandler handler;
    {
        const std::lock_guard lock(m_mutex);
        handler = m_handler;
    }
    if (!handler) {
        return;
    }
    for (const Entry& entry : dropped) {
        handler(*entry);
    }
}
