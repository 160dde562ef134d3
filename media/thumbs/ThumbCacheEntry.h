#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <memory>
#include <optional>

class MySinglePic;
struct MadeThumbCacheEntry;

// What the thumbnail cache keeps for one media item: the thumbnail at the cached side in compressed form, decoded
// small thumbnails of 50 and 126 pixels, and with the setting "vqsFspUsesHigherResScrollingAtTheCostOfMuchRam" a
// 252-pixel one. Values are immutable once stored; an item replaces its entry as a whole.
struct ThumbCacheEntry {
    // The side of "miniThumb" and "prevThumb", and of the optional "maxiThumb".
    static constexpr int kMiniSide = 50;
    static constexpr int kPrevSide = 126;
    static constexpr int kMaxiSide = 252;
    // The cached side at which an image is stored with a "maxiThumb".
    static constexpr int kMaxiCachedSide = 500;

    // "compressedData": JPEG at 0.75 without alpha, LZW TIFF with alpha (or the stored data handed in).
    QByteArray compressedData;
    // "miniThumb": larger edge 50 pixels; every stored entry has one.
    QImage miniThumb;
    // "prevThumb": larger edge 126 pixels; null when the source was not larger than 126 on either edge.
    QImage prevThumb;
    // "maxiThumb": JPEG data at 0.5 for an image without alpha, else the image itself; both empty when absent.
    QByteArray maxiThumbData;
    QImage maxiThumbImage;
    // "selfInHash": the item, held without keeping it alive, so that an eviction can find whose entry went.
    std::weak_ptr<MySinglePic> selfInHash;

    [[nodiscard]] bool hasMaxiThumb() const { return !maxiThumbData.isEmpty() || !maxiThumbImage.isNull(); }

    // From a decoded image. With downSizing, an image larger than cachedSide is scaled to it before it is
    // compressed; keepsMaxiThumb is the setting that keeps 252-pixel images. A null image makes no entry.
    [[nodiscard]] static MadeThumbCacheEntry fromImage(const QImage& image, bool downSizing, int cachedSide, bool keepsMaxiThumb);
    // From stored compressed data (a state file, a moved file's item), which becomes "compressedData" unchanged.
    // Data that does not decode makes no entry.
    [[nodiscard]] static MadeThumbCacheEntry fromCompressedData(const QByteArray& data, bool keepsMaxiThumb);

    // JPEG data at 0.5 in maxiThumbData for an image without alpha, else the image in maxiThumbImage.
    void setMaxiThumb(const QImage& image);
};

// An entry and the size of the image it was made of (the item's largestThumbSize).
struct MadeThumbCacheEntry {
    std::optional<ThumbCacheEntry> entry;   // none: nothing is stored
    QSizeF largestThumbSize;
};
