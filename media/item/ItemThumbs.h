#pragma once

#include "media/thumbs/MyThumbLayerCache.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

class MySinglePic;
class ThumbsController;
struct ThumbCacheEntry;

// The thumbnails of one media item and the records of the views that draw it.
//
// The item's thumbnails live in the application's thumbnail cache (ThumbsController, media/thumbs), as one
// ThumbCacheEntry under the item's sessionUniqueId; the item writes, replaces, reads and builds its own entry
// (media/item/ItemThumbs.cpp, media/item/ItemThumbsBuild.cpp). Getters answer on any thread and never build: while
// the item is isThumbSuppressed they answer the placeholder, and an item without entry answers the placeholder and
// puts itself on the list of items without thumbnail (unless its build failed). Writers hold the item's thumbnail
// lock and set isLegalCacheEviction around their cache write, so the eviction handling ignores the entry they replace.
class ItemThumbs {
public:
    // One record per view that draws the item: timelines 0 to 2, main grid 3, second grid 4.
    static constexpr std::size_t kThumbLayerCacheCount = 5;
    using ThumbLayerCaches = std::array<std::unique_ptr<MyThumbLayerCache>, kThumbLayerCacheCount>;

    explicit ItemThumbs(MySinglePic& pic);
    ~ItemThumbs();
    ItemThumbs(const ItemThumbs&) = delete;
    ItemThumbs& operator=(const ItemThumbs&) = delete;

    // Replaces the five per-view layer records with new ones.
    void setupThumbCaches();
    [[nodiscard]] MyThumbLayerCache& thumbLayerCache(std::size_t viewIndex) {
        return *m_thumbLayerCaches.at(viewIndex);
    }
    [[nodiscard]] const ThumbLayerCaches& thumbLayerCaches() const { return m_thumbLayerCaches; }

    // The 126-pixel thumbnail, else (with the flag set) the 50-pixel one.
    [[nodiscard]] QImage spThumb() const { return spThumbIsMiniFallBack(nullptr); }
    [[nodiscard]] QImage spThumbIsMiniFallBack(bool* isMiniFallBack) const;
    // The 252-pixel thumbnail when the entry keeps one, else as spThumbIsMiniFallBack().
    [[nodiscard]] QImage spMaxThumbIsMiniFallBack(bool* isMiniFallBack) const;
    [[nodiscard]] QImage spThumbMini() const;
    // The size of spThumb() without decoding it (the placeholder's while there is no entry).
    [[nodiscard]] QSize spThumbSize() const;
    // The thumbnail at the cached side, decoded afresh from the entry's compressed data (not kept).
    [[nodiscard]] QImage currentSizeImage() const { return currentSizeImageAcceptingMaxiThumb(false); }
    [[nodiscard]] QImage spMaxThumbOrCurrentSizeImage() const { return currentSizeImageAcceptingMaxiThumb(true); }
    [[nodiscard]] QImage currentSizeImageAcceptingMaxiThumb(bool acceptsMaxiThumb) const;
    // The entry's "maxiThumb" as an image: held as data, it is decoded once into the thumbnail compression cache.
    [[nodiscard]] QImage uncompressedImageFrom(const ThumbCacheEntry& entry, const QString& key) const;
    [[nodiscard]] QImage uncompressedImageFromData(const QByteArray& data, const QString& key) const;
    // The size of the image last stored as thumbnail; 200 x 200 while there is none.
    [[nodiscard]] QSizeF validatedThumbSize() const;
    [[nodiscard]] QSizeF validatedThumbSizeWithExtraVerification() const;
    // The item's entry in the thumbnail cache, or none (the state files store its "compressedData").
    [[nodiscard]] std::shared_ptr<const ThumbCacheEntry> thumbCacheEntry() const;

    // Builds and stores the entry from a decoded image (scaled down to the cached side); a null image or the
    // placeholder removes the entry.
    void setSpThumb(const QImage& image) { setSpThumb(image, true); }
    void setSpThumb(const QImage& image, bool withDownSizing);
    // Builds and stores the entry from stored compressed data (state files, a moved file's item); none: nothing.
    void setSpThumbFromCompressedData(const QByteArray& data);
    // The same, then the main-thread follow-up of a new thumbnail (not waited for).
    void setSpThumbFromCompressedDataWithRefresh(const QByteArray& data);
    // A movie position's image, kept compressed under the position key.
    void addMovPosImage(const QString& positionKey, const QImage& image);
    // Removes the item's entry from the service that holds it, as the item goes (the eviction handling ignores
    // that). An item that never had an entry, or whose service is gone (the program's end), reaches no service.
    void removeEntryAsItemGoes();

    // A new thumbnail and its main-thread follow-ups (posted, not waited for). A null image stands for a build
    // that gave none: the entry goes and the item is queued again.
    void updateThumb(const QImage& image) { updateThumb(image, false); }
    void updateThumb(const QImage& image, bool isImport);
    void updateThumbWithTempImage();
    void updatePreviewAndThumbWithPreviewImage(const QImage& image);
    // Main thread: the item has its thumbnail (leaves the list), is queued again, or failed for good.
    void updateThumbCleanupOnMain();
    void updateTempThumbCleanupOnMain();
    void updateThumbCleanupAndThumbOnMain();
    void hadBuildThumbError();
    void updateBuildThumbErrorOnMain();
    // Main thread: every view that draws the item draws it anew.
    void updateThumbOnMain();

    // Builds the thumbnail from the item's file when it is isThumbSuppressed and not trashed: its embedded
    // thumbnail, or a full decode where the automatic mode allows one. Background threads.
    void buildThumb() { buildThumb(false); }
    void buildThumbDuringImport() { buildThumb(true); }
    void buildThumb(bool isImport);

    // The item waits for its thumbnail: getters answer the placeholder and a build makes one.
    [[nodiscard]] bool isThumbSuppressed() const { return m_isThumbSuppressed.load(std::memory_order_relaxed); }
    void setIsThumbSuppressed(bool on) { m_isThumbSuppressed.store(on, std::memory_order_relaxed); }
    // The file has no embedded thumbnail, and the automatic mode allowed no full decode.
    [[nodiscard]] bool didEXIFThumbFail() const { return m_didEXIFThumbFail.load(std::memory_order_relaxed); }
    void setDidEXIFThumbFail(bool on) { m_didEXIFThumbFail.store(on, std::memory_order_relaxed); }
    // The build gave no thumbnail for good: the item is not queued again.
    [[nodiscard]] bool didBuildThumbFail() const { return m_didBuildThumbFail.load(std::memory_order_relaxed); }
    void setDidBuildThumbFail(bool on) { m_didBuildThumbFail.store(on, std::memory_order_relaxed); }
    // Set around the item's own writes to the cache.
    [[nodiscard]] bool isLegalCacheEviction() const { return m_isLegalCacheEviction.load(std::memory_order_relaxed); }
    void setIsLegalCacheEviction(bool on) { m_isLegalCacheEviction.store(on, std::memory_order_relaxed); }
    [[nodiscard]] bool lastPreviewWasError() const { return m_lastPreviewWasError.load(std::memory_order_relaxed); }
    void setLastPreviewWasError(bool on) { m_lastPreviewWasError.store(on, std::memory_order_relaxed); }
    [[nodiscard]] bool wasVisisbleInPreviewsWithoutThumb() const {
        return m_wasVisisbleInPreviewsWithoutThumb.load(std::memory_order_relaxed);
    }
    void setWasVisisbleInPreviewsWithoutThumb(bool on) {
        m_wasVisisbleInPreviewsWithoutThumb.store(on, std::memory_order_relaxed);
    }

private:
    MySinglePic& m_pic;
    ThumbLayerCaches m_thumbLayerCaches;
    // Held for the whole replacement of the item's thumbnail cache entry.
    mutable std::mutex m_thumbMutex;
    // The thumbnail service whose cache got the item's entry, held weakly (under m_thumbMutex): the item removes its
    // entry there when it goes, and asks no other service, nor one that is gone, for anything.
    std::weak_ptr<ThumbsController*> m_thumbEntryHolder;
    std::atomic<bool> m_isThumbSuppressed{false};
    std::atomic<bool> m_didEXIFThumbFail{false};
    std::atomic<bool> m_didBuildThumbFail{false};
    std::atomic<bool> m_isLegalCacheEviction{false};
    std::atomic<bool> m_lastPreviewWasError{false};
    std::atomic<bool> m_wasVisisbleInPreviewsWithoutThumb{false};
};
