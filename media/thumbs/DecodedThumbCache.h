#pragma once

#include "media/thumbs/ThumbCacheEntry.h"

#include <QtGui/QImage>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

// The small thumbnails ("prevThumb", "miniThumb") of the entries last asked for, decoded: an entry keeps them in
// compressed form only, so that a folder of many thousands of items holds a few kilobytes per item and decoded
// pixels only for what the views show. Bounded by a byte budget; the least recently used image goes first.
//
// Images are tied to the entry they were decoded from, not to its item: an entry that is replaced or gone is never
// answered for its successor (a stale image only waits for its turn to leave, or for forget()). Decoding runs
// outside the lock, so two threads may decode the same image at once; the second stored wins. Thread-safe.
class DecodedThumbCache {
public:
    enum class Kind : uint8_t { Prev, Mini };

    // Room for several hundred 126-pixel thumbnails: every list row, preview and placeholder in view at once.
    static constexpr int64_t kDefaultByteBudget = 32LL * 1024 * 1024;

    explicit DecodedThumbCache(int64_t byteBudget = kDefaultByteBudget);
    DecodedThumbCache(const DecodedThumbCache&) = delete;
    DecodedThumbCache& operator=(const DecodedThumbCache&) = delete;

    // The entry's image of that kind, decoded now unless kept; null when the entry has none of that kind. An image
    // larger than the whole budget is answered but not kept.
    [[nodiscard]] QImage image(const std::shared_ptr<const ThumbCacheEntry>& entry, Kind kind);
    // Drops what was decoded from the entry (it leaves the thumbnail cache).
    void forget(const ThumbCacheEntry& entry);
    void clear();

    [[nodiscard]] int64_t byteBudget() const;
    // A smaller budget drops the least recently used images beyond it.
    void setByteBudget(int64_t bytes);
    [[nodiscard]] int64_t bytes() const;
    [[nodiscard]] std::size_t count() const;

private:
    struct Key {
        const ThumbCacheEntry* entry;
        Kind kind;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept {
            return std::hash<const void*>()(key.entry) ^ static_cast<std::size_t>(key.kind);
        }
    };
    struct Slot {
        std::weak_ptr<const ThumbCacheEntry> source;
        QImage image;
        std::list<Key>::iterator position;
    };

    // The kept image, marked most recently used; none when absent or decoded from an entry now gone.
    [[nodiscard]] QImage lookup(const std::shared_ptr<const ThumbCacheEntry>& entry, Kind kind);
    void store(const std::shared_ptr<const ThumbCacheEntry>& entry, Kind kind, const QImage& image);
    // The caller holds m_mutex.
    void eraseLocked(const Key& key);
    void trimLocked();

    mutable std::mutex m_mutex;
    std::list<Key> m_order;   // front: the most recently used
    std::unordered_map<Key, Slot, KeyHash> m_slots;
    int64_t m_budget;
    int64_t m_bytes = 0;
};
