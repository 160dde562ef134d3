#pragma once

#include "media/thumbs/ThumbCacheEntry.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// The application's thumbnail cache: one ThumbCacheEntry per media item, keyed by the item's sessionUniqueId, with a
// count limit. Every entry that leaves the cache (replaced, removed, dropped to keep within the limit, or evicted
// without being asked) is handed to the eviction handler, on the thread that caused it, after the cache's own lock
// is released, so the handler may use the cache. When the limit is reached the least recently used entry goes.
//
// The platform this design comes from drops cache entries under memory pressure. Linux gives no such signal, so
// only the count limit drops entries by itself; evictObjectForKey() and evictLeastRecentlyUsed() do what memory
// pressure would (tests use them). Thread-safe.
class ThumbCache {
public:
    using Key = uint32_t;
    using Entry = std::shared_ptr<const ThumbCacheEntry>;
    using EvictionHandler = std::function<void(const ThumbCacheEntry&)>;

    static constexpr int64_t kDefaultCountLimit = 1'000'000;

    // A limit of 0 means no limit.
    explicit ThumbCache(int64_t countLimit = kDefaultCountLimit);
    ThumbCache(const ThumbCache&) = delete;
    ThumbCache& operator=(const ThumbCache&) = delete;

    void setEvictionHandler(EvictionHandler handler);

    // None when the key holds no entry; a hit marks the entry as most recently used.
    [[nodiscard]] Entry objectForKey(Key key) const;
    [[nodiscard]] bool contains(Key key) const;
    // Stores the entry (none removes); an entry it replaces reaches the handler.
    void setObject(Entry entry, Key key);
    void removeObjectForKey(Key key);
    void removeAllObjects();

    [[nodiscard]] int64_t countLimit() const;
    // A smaller limit drops the least recently used entries beyond it.
    void setCountLimit(int64_t countLimit);
    [[nodiscard]] std::size_t count() const;

    // Drops entries unasked, as memory pressure would; answers whether the key held one.
    bool evictObjectForKey(Key key);
    void evictLeastRecentlyUsed(std::size_t count);

private:
    struct Slot {
        Entry entry;
        std::list<Key>::iterator position;
    };
    // Takes the least recently used entries beyond the limit out; the caller holds m_mutex.
    void trimLocked(std::vector<Entry>& dropped);
    void takeLocked(Key key, std::vector<Entry>& dropped);
    void report(const std::vector<Entry>& dropped) const;

    mutable std::mutex m_mutex;
    mutable std::list<Key> m_order;   // front: the most recently used
    std::unordered_map<Key, Slot> m_slots;
    int64_t m_countLimit;
    EvictionHandler m_handler;
};
