#include "media/MyFullScreenSimpleCache.h"

#include <algorithm>

namespace {

// A negative limit would ask to keep fewer than no keys; it counts as 0.
int64_t sanitizedLimit(int64_t countLimit) { return std::max<int64_t>(countLimit, 0); }

}   // namespace

MyFullScreenSimpleCacheOrder::MyFullScreenSimpleCacheOrder(int64_t countLimit)
    : m_countLimit(sanitizedLimit(countLimit)) {
    m_positions.reserve(static_cast<qsizetype>(m_countLimit) + 1);
}

bool MyFullScreenSimpleCacheOrder::touch(const QString& key) {
    const auto found = m_positions.constFind(key);
    if (found == m_positions.constEnd()) {
        return false;
    }
    m_order.splice(m_order.begin(), m_order, found.value());
    return true;
}

std::optional<QString> MyFullScreenSimpleCacheOrder::insert(const QString& key) {
    m_order.push_front(key);
    m_positions.insert(key, m_order.begin());
    if (count() <= m_countLimit) {
        return std::nullopt;
    }
    // With limit 0 the new key itself is the one beyond the limit.
    const QString evicted = m_countLimit == 0 ? m_order.front() : m_order.back();
    remove(evicted);
    return evicted;
}

void MyFullScreenSimpleCacheOrder::remove(const QString& key) {
    const auto found = m_positions.constFind(key);
    if (found == m_positions.constEnd()) {
        return;
    }
    m_order.erase(found.value());
    m_positions.erase(found);
}

void MyFullScreenSimpleCacheOrder::clear() {
    m_order.clear();
    m_positions.clear();
}

QStringList MyFullScreenSimpleCacheOrder::resetLimit(int64_t countLimit) {
    m_countLimit = sanitizedLimit(countLimit);
    QStringList dropped;
    // Limit 0 pauses caching without discarding what is held.
    if (m_countLimit == 0) {
        return dropped;
    }
    while (count() > m_countLimit) {
        dropped.append(m_order.back());
        m_positions.remove(m_order.back());
        m_order.pop_back();
    }
    return dropped;
}

QStringList MyFullScreenSimpleCacheOrder::order() const {
    QStringList keys;
    keys.reserve(count());
    for (const QString& key : m_order) {
        keys.append(key);
    }
    return keys;
}
