#include "media/thumbs/ThumbCacheEntry.h"

#include "codecs/ThumbImageCodec.h"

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
        entry.prevThumb = ThumbImageCodec::scaledProportionally(image, kPrevSide);
    }
    if (!entry.prevThumb.isNull() && keepsMaxiThumb && cachedSide == kMaxiCachedSide && w > kMaxiSide &&
        h > kMaxiSide) {
        entry.setMaxiThumb(ThumbImageCodec::scaledProportionally(image, kMaxiSide));
    }
    const bool scaleDown = downSizing && (w > cachedSide || h > cachedSide);
    entry.compressedData = ThumbImageCodec::compressedDataFromImage(
        scaleDown ? ThumbImageCodec::scaledProportionally(image, cachedSide) : image);
    entry.miniThumb =
        ThumbImageCodec::scaledProportionally(entry.prevThumb.isNull() ? image : entry.prevThumb, kMiniSide);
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
    QImage maxi;
    // Only the width counts here: a portrait image up to 252 pixels wide keeps no 252-pixel copy.
    if (image.width() > kMaxiSide && keepsMaxiThumb) {
        maxi = ThumbImageCodec::scaledProportionally(image, kMaxiSide);
    }
    if (!maxi.isNull()) {
        entry.prevThumb = ThumbImageCodec::scaledProportionally(maxi, kPrevSide);
        entry.setMaxiThumb(maxi);
    } else if (image.width() > kPrevSide || image.height() > kPrevSide) {
        entry.prevThumb = ThumbImageCodec::scaledProportionally(image, kPrevSide);
    }
    entry.miniThumb =
        ThumbImageCodec::scaledProportionally(entry.prevThumb.isNull() ? image : entry.prevThumb, kMiniSide);
    if (entry.miniThumb.isNull()) {
        return made;
    }
    entry.compressedData = data;
    made.entry = std::move(entry);
    return made;
}
