#include "media/thumbs/ThumbCacheEntry.h"

#include "codecs/ThumbImageCodec.h"

namespace {

// The image at exactly that size: smooth scaling where it differs. Null for a null image or an empty size.
QImage atSize(const QImage& image, const QSize& size) {
    if (image.isNull() || size.isEmpty()) {
        return {};
    }
    return image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}   // namespace

void ThumbCacheEntry::setMaxiThumb(const QImage& image) {
    maxiThumbData.clear();
    maxiThumbImage = QImage();
    if (image.isNull()) {
        return;
    }
    if (image.hasAlphaChannel()) {
        maxiThumbImage = image;
    } else {
        maxiThumbData = ThumbImageCodec::jpegData(image, ThumbImageCodec::kMaxiThumbFactor);
    }
}

QImage ThumbCacheEntry::decodePrevThumb() const {
    if (!hasPrevThumb()) {
        return {};
    }
    return atSize(ThumbImageCodec::imageFromData(prevThumbData.isEmpty() ? compressedData : prevThumbData),
                  prevThumbSize);
}

QImage ThumbCacheEntry::decodeMiniThumb(const QImage& prevThumb) const {
    if (miniThumbSize.isEmpty()) {
        return {};
    }
    if (!prevThumb.isNull()) {
        return atSize(prevThumb, miniThumbSize);
    }
    return atSize(ThumbImageCodec::imageFromData(prevThumbData.isEmpty() ? compressedData : prevThumbData),
                  miniThumbSize);
}

MadeThumbCacheEntry ThumbCacheEntry::fromImage(const QImage& image, bool downSizing, int cachedSide,
                                               bool keepsMaxiThumb) {
    MadeThumbCacheEntry made;
    if (image.isNull()) {
        return made;
    }
    const int w = image.width();
    const int h = image.height();
    made.largestThumbSize = QSizeF(w, h);

    ThumbCacheEntry entry;
    if (w > kPrevSide || h > kPrevSide) {
        entry.prevThumbSize = ThumbImageCodec::proportionalSize(image.size(), kPrevSide);
    }
    if (entry.hasPrevThumb() && keepsMaxiThumb && cachedSide == kMaxiCachedSide && w > kMaxiSide && h > kMaxiSide) {
        entry.setMaxiThumb(ThumbImageCodec::scaledProportionally(image, kMaxiSide));
    }
    const bool scaleDown = downSizing && (w > cachedSide || h > cachedSide);
    const QImage cached = scaleDown ? ThumbImageCodec::scaledProportionally(image, cachedSide) : image;
    entry.compressedData = ThumbImageCodec::compressedDataFromImage(cached);
    if (entry.hasPrevThumb() && cached.width() < entry.prevThumbSize.width()) {
        // The cached side is under 126: the 126-pixel thumbnail cannot come from the cached one.
        entry.prevThumbData =
            ThumbImageCodec::compressedDataFromImage(ThumbImageCodec::scaledProportionally(image, kPrevSide));
    }
    entry.miniThumbSize =
        ThumbImageCodec::proportionalSize(entry.hasPrevThumb() ? entry.prevThumbSize : image.size(), kMiniSide);
    made.entry = std::move(entry);
    return made;
}

MadeThumbCacheEntry ThumbCacheEntry::fromCompressedData(const QByteArray& data, bool keepsMaxiThumb) {
    MadeThumbCacheEntry made;
    const QImage image = ThumbImageCodec::imageFromData(data);
    made.largestThumbSize = QSizeF(image.size());
    if (image.isNull()) {
        return made;
    }
    ThumbCacheEntry entry;
    // Only the width counts here: a portrait image up to 252 pixels wide keeps no 252-pixel copy.
    if (image.width() > kMaxiSide && keepsMaxiThumb) {
        const QImage maxi = ThumbImageCodec::scaledProportionally(image, kMaxiSide);
        entry.prevThumbSize = ThumbImageCodec::proportionalSize(maxi.size(), kPrevSide);
        entry.setMaxiThumb(maxi);
    } else if (image.width() > kPrevSide || image.height() > kPrevSide) {
        entry.prevThumbSize = ThumbImageCodec::proportionalSize(image.size(), kPrevSide);
    }
    entry.miniThumbSize =
        ThumbImageCodec::proportionalSize(entry.hasPrevThumb() ? entry.prevThumbSize : image.size(), kMiniSide);
    if (entry.miniThumbSize.isEmpty()) {
        return made;
    }
    entry.compressedData = data;
    made.entry = std::move(entry);
    return made;
}
