#include "media/thumbs/DecodedThumbCache.h"

DecodedThumbCache::DecodedThumbCache(int64_t byteBudget) : m_budget(byteBudget) {}

QImage DecodedThumbCache::image(const std::shared_ptr<const ThumbCacheEntry>& entry, Kind kind) {
    if (!entry) {
        return {};
    }
    if (QImage kept = lookup(entry, kind); !kept.isNull()) {
        return kept;
    }
    QImage decoded;
    if (kind == Kind::Prev) {
        decoded = entry->decodePrevThumb();
    } else {
        // The 126-pixel image is the cheaper source when it is kept; the 50-pixel one is not worth decoding it for.
        decoded = entry->decodeMiniThumb(entry->hasPrevThumb() ? lookup(entry, Kind::Prev) : QImage());
    }
    if (!decoded.isNull()) {
        store(entry, kind, decoded);
    }
    return decoded;
}

QImage DecodedThumbCache::lookup(const std::shared_ptr<const ThumbCacheEntry>& entry, Kind kind) {
    const std::lock_guard lock(m_mutex);
    const Key key{entry.get(), kind};
    const auto found = m_slots.find(key);
    if (found == m_slots.end()) {
        return {};
    }
    if (found->second.source.expired()) {
        // Decoded from an entry that is gone and whose address the asked one took over.
        eraseLocked(key);
        return {};
    }
    m_order.splice(m_order.begin(), m_order, found->second.position);
    return found->second.image;
}

void DecodedThumbCache::store(const std::shared_ptr<const ThumbCacheEntry>& entry, Kind kind, const QImage& image) {
    const std::lock_guard lock(m_mutex);
    const Key key{entry.get(), kind};
    eraseLocked(key);
    if (image.sizeInBytes() > m_budget) {
        return;
    }
    m_order.push_front(key);
    m_slots.emplace(key, Slot{entry, image, m_order.begin()});
    m_bytes += image.sizeInBytes();
    trimLocked();
}

void DecodedThumbCache::forget(const ThumbCacheEntry& entry) {
    const std::lock_guard lock(m_mutex);
    eraseLocked({&entry, Kind::Prev});
    eraseLocked({&entry, Kind::Mini});
}

void DecodedThumbCache::clear() {
    const std::lock_guard lock(m_mutex);
    m_slots.clear();
    m_order.clear();
    m_bytes = 0;
}

int64_t DecodedThumbCache::byteBudget() const {
    const std::lock_guard lock(m_mutex);
    return m_budget;
}

void DecodedThumbCache::setByteBudget(int64_t bytes) {
    const std::lock_guard lock(m_mutex);
    m_budget = bytes;
    trimLocked();
}

int64_t DecodedThumbCache::bytes() const {
    const std::lock_guard lock(m_mutex);
    return m_bytes;
}

std::size_t DecodedThumbCache::count() const {
    const std::lock_guard lock(m_mutex);
    return m_slots.size();
}

void DecodedThumbCache::eraseLocked(const Key& key) {
    const auto found = m_slots.find(key);
    if (found == m_slots.end()) {
        return;
    }
    m_bytes -= found->second.image.sizeInBytes();
    m_order.erase(found->second.position);
    m_slots.erase(found);
}

void DecodedThumbCache::trimLocked() {
    while (m_bytes > m_budget && !m_order.empty()) {
        eraseLocked(m_order.back());
    }
}
