#pragma once

#include "media/MyFullScreenSimpleCache.h"

#include <QtCore/QRectF>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>
#include <optional>

class MySinglePic;

// One photo layer the preview built for an item: its picture, the rectangle it fills at full size and what it allows.
struct FspLayerCacheEntry {
    QImage contents;
    QRectF largeTargetRect;
    bool isTempMoviePreview = false;   // a temporary movie frame, not the one the movie will be shown with
    bool isLoupeable = false;
    bool isUpscaleable = false;
};

// The preview's layers of the six items shown most recently, keyed "<unique id>_<preview type>", so stepping back
// and forth reuses them instead of decoding the files again. Main thread only.
class FspLayerCache {
public:
    static constexpr int64_t kCountLimit = 6;
    // The preview type the view uses for an item: 0 for everything that is not a RAW file.
    using PreviewType = std::function<int64_t(const MySinglePic&)>;

    explicit FspLayerCache(PreviewType previewType = {});

    [[nodiscard]] static QString key(const QString& uniqueString, int64_t previewType);
    [[nodiscard]] QString layerCacheKeyForPic(const MySinglePic& pic) const;

    // A hit makes the item the most recent one.
    [[nodiscard]] std::optional<FspLayerCacheEntry> layerCacheDictionaryForPic(const MySinglePic& pic);
    // Stores a new entry; an entry already there only becomes the most recent one.
    void setEntry(const MySinglePic& pic, FspLayerCacheEntry entry);
    void replaceEntry(const MySinglePic& pic, FspLayerCacheEntry entry);
    // Drops the item's entries: _0, and for a RAW file also _1, _2 and its dependent's own key.
    void updateCachesFor(const MySinglePic& pic);
    // The item's entry becomes a temporary movie frame (nothing without an entry).
    void changeCacheToTempMoviePreviewFor(const MySinglePic& pic);
    void removeAllObjects() { m_cache.removeAllObjects(); }
    // By key ("<unique id>_<preview type>").
    [[nodiscard]] std::optional<FspLayerCacheEntry> entryForKey(const QString& name) {
        return m_cache.objectForUniqueString(name);
    }
    void setEntryForKey(const QString& name, FspLayerCacheEntry entry) {
        m_cache.replaceObject(std::move(entry), name);
    }
    void removeKey(const QString& name) { m_cache.removedObjectForUniqueString(name); }

    [[nodiscard]] QStringList order() const { return m_cache.order(); }
    [[nodiscard]] bool contains(const QString& key) const { return m_cache.contains(key); }

private:
    PreviewType m_previewType;
    MyFullScreenSimpleCache<FspLayerCacheEntry> m_cache{kCountLimit};
};
