#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <list>
#include <optional>

// The key a media item answers while its pixel size is not known; a cache never stores it, so such an
// item is rendered again once its size is known.
inline const QString kNoCachedImagePossibleKey = QStringLiteral("_no_cached_image_possible!_");

// Recency order and count limit of a MyFullScreenSimpleCache, independent of the stored type.
class MyFullScreenSimpleCacheOrder {
public:
    explicit MyFullScreenSimpleCacheOrder(int64_t countLimit);

    [[nodiscard]] bool contains(const QString& key) const { return m_positions.contains(key); }
    // Moves a stored key to the front; false when the key is not stored.
    bool touch(const QString& key);
    // Puts a new key at the front. Answers the key evicted to keep within the limit, if any: the least
    // recently used key, or the new key itself when the limit is 0.
    std::optional<QString> insert(const QString& key);
    void remove(const QString& key);
    void clear();
    // Answers the keys dropped, least recently used first.
    QStringList resetLimit(int64_t countLimit);

    [[nodiscard]] int64_t countLimit() const { return m_countLimit; }
    [[nodiscard]] qsizetype count() const { return m_positions.size(); }
    // The keys, the most recently used first.
    [[nodiscard]] QStringList order() const;

private:
    std::list<QString> m_order;   // front: the most recently used key
    QHash<QString, std::list<QString>::iterator> m_positions;
    int64_t m_countLimit;
};

// A count-limited object cache keyed by strings unique per cached thing (an item id joined with a size
// or kind, a folder path and type). The least recently used key goes first when the limit is reached.
// Every operation is O(1) except resetLimit(), which drops what exceeds the new limit.
// Takes no lock: each instance belongs to one thread (the owning view's, normally the main thread).
template <typename T>
class MyFullScreenSimpleCache {
public:
    explicit MyFullScreenSimpleCache(int64_t countLimit = 10) : m_order(countLimit) {
        m_content.reserve(static_cast<qsizetype>(m_order.countLimit()) + 1);
    }

    // Inserts when the key is absent; otherwise only marks the key as most recently used and keeps the
    // object already stored.
    void setObject(T object, const QString& key) { insert(std::move(object), key, false); }
    // Inserts when the key is absent; otherwise marks it as most recently used and stores the new object.
    void replaceObject(T object, const QString& key) { insert(std::move(object), key, true); }

    // A hit marks the key as most recently used; a miss changes nothing.
    [[nodiscard]] std::optional<T> objectForUniqueString(const QString& key) {
        const auto found = m_content.constFind(key);
        if (found == m_content.constEnd()) {
            return std::nullopt;
        }
        m_order.touch(key);
        return *found;
    }

    void removedObjectForUniqueString(const QString& key) {
        m_order.remove(key);
        m_content.remove(key);
    }
    void removeAllObjects() {
        m_order.clear();
        m_content.clear();
    }
    // A smaller limit drops the least recently used keys beyond it; 0 keeps what is stored but stores
    // nothing new.
    void resetLimit(int64_t countLimit) {
        for (const QString& dropped : m_order.resetLimit(countLimit)) {
            m_content.remove(dropped);
        }
    }

    [[nodiscard]] int64_t countLimit() const { return m_order.countLimit(); }
    [[nodiscard]] qsizetype count() const { return m_order.count(); }
    [[nodiscard]] bool contains(const QString& key) const { return m_order.contains(key); }
    // The stored keys, the most recently used first.
    [[nodiscard]] QStringList order() const { return m_order.order(); }

private:
    void insert(T object, const QString& key, bool replacing) {
        if (key.isNull() || key == kNoCachedImagePossibleKey) {
            return;
        }
        if (m_order.touch(key)) {
            if (replacing) {
                m_content.insert(key, std::move(object));
            }
            return;
        }
        m_content.insert(key, std::move(object));
        if (const std::optional<QString> evicted = m_order.insert(key)) {
            m_content.remove(*evicted);
        }
    }

    MyFullScreenSimpleCacheOrder m_order;
    QHash<QString, T> m_content;
};
