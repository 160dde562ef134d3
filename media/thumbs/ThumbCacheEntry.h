#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <memory>
#include <optional>

class MySinglePic;
struct MadeThumbCacheEntry;

// What the thumbnail cache keeps for one media item: the thumbnail at the cached side in compressed form, the sizes
// of the small thumbnails of 50 and 126 pixels (decoded from the compressed data when asked for, see
// DecodedThumbCache), and with the setting "vqsFspUsesHigherResScrollingAtTheCostOfMuchRam" a 252-pixel one.
// Values are immutable once stored; an item replaces its entry as a whole.
struct ThumbCacheEntry {
    // The side of "miniThumb" and "prevThumb", and of the optional "maxiThumb".
    static constexpr int kMiniSide = 50;
    static constexpr int kPrevSide = 126;
    static constexpr int kMaxiSide = 252;
    // The cached side at which an image is stored with a "maxiThumb".
    static constexpr int kMaxiCachedSide = 500;

    // "compressedData": JPEG at 0.75 without alpha, LZW TIFF with alpha (or the stored data handed in).
    QByteArray compressedData;
    // "prevThumb": larger edge 126 pixels; empty when the source was not larger than 126 on either edge.
    QSize prevThumbSize;
    // "miniThumb": larger edge 50 pixels; every stored entry has one.
    QSize miniThumbSize;
    // "prevThumb" compressed on its own, only where "compressedData" is smaller than it (cached sides under 126).
    QByteArray prevThumbData;
    // "maxiThumb": JPEG data at 0.5 for an image without alpha, else the image itself; both empty when absent.
    QByteArray maxiThumbData;
    QImage maxiThumbImage;
    // "selfInHash": the item, held without keeping it alive, so that an eviction can find whose entry went.
    std::weak_ptr<MySinglePic> selfInHash;

    [[nodiscard]] bool hasMaxiThumb() const { return !maxiThumbData.isEmpty() || !maxiThumbImage.isNull(); }
    [[nodiscard]] bool hasPrevThumb() const { return !prevThumbSize.isEmpty(); }

    // The small thumbnails, decoded afresh (null where the entry has none): "prevThumb" from its own data or from
    // "compressedData"; "miniThumb" from the decoded "prevThumb" when one is handed in, else decoded likewise.
    [[nodiscard]] QImage decodePrevThumb() const;
    [[nodiscard]] QImage decodeMiniThumb(const QImage& prevThumb = {}) const;

    // From a decoded image. With downSizing, an image larger than cachedSide is scaled to it before it is
    // compressed; keepsMaxiThumb is the setting that keeps 252-pixel images. A null image makes no entry.
    [[nodiscard]] static MadeThumbCacheEntry fromImage(const QImage& image, bool downSizing, int cachedSide,
                                                       bool keepsMaxiThumb);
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
