#include "fullscreen/layers/FspLayerCache.h"

#include "media/item/ItemQueries.h"

FspLayerCache::FspLayerCache(PreviewType previewType) : m_previewType(std::move(previewType)) {}

QString FspLayerCache::key(const QString& uniqueString, int64_t previewType) {
    return uniqueString + QLatin1Char('_') + QString::number(previewType);
}

QString FspLayerCache::layerCacheKeyForPic(const MySinglePic& pic) const {
    const int64_t type = mediaItem::isRaw(pic) && m_previewType ? m_previewType(pic) : 0;
    return key(mediaItem::uniqueString(pic), type);
}

std::optional<FspLayerCacheEntry> FspLayerCache::layerCacheDictionaryForPic(const MySinglePic& pic) {
    return m_cache.objectForUniqueString(layerCacheKeyForPic(pic));
}

void FspLayerCache::setEntry(const MySinglePic& pic, FspLayerCacheEntry entry) {
    m_cache.setObject(std::move(entry), layerCacheKeyForPic(pic));
}

void FspLayerCache::replaceEntry(const MySinglePic& pic, FspLayerCacheEntry entry) {
    m_cache.replaceObject(std::move(entry), layerCacheKeyForPic(pic));
}

void FspLayerCache::updateCachesFor(const MySinglePic& pic) {
    const QString unique = mediaItem::uniqueString(pic);
    m_cache.removedObjectForUniqueString(key(unique, 0));
    if (!mediaItem::isRaw(pic)) {
        return;
    }
    m_cache.removedObjectForUniqueString(key(unique, 1));
    m_cache.removedObjectForUniqueString(key(unique, 2));
    if (const MySinglePic* dependent = mediaItem::bundleDependentImage(pic)) {
        m_cache.removedObjectForUniqueString(layerCacheKeyForPic(*dependent));
    }
}

void FspLayerCache::changeCacheToTempMoviePreviewFor(const MySinglePic& pic) {
    const QString name = layerCacheKeyForPic(pic);
    if (!m_cache.contains(name)) {
        return;
    }
    std::optional<FspLayerCacheEntry> entry = m_cache.objectForUniqueString(name);
    if (entry && !entry->isTempMoviePreview) {
        entry->isTempMoviePreview = true;
        m_cache.replaceObject(std::move(*entry), name);
    }
}
