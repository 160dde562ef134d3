#include "media/thumbs/MyTimelineThumbsOperation.h"

#include "media/item/ItemThumbs.h"
#include "media/item/ItemParts.h"
#include "media/thumbs/MyThumbLayer.h"
#include "platform/MainThread.h"
#include "platform/OperationQueue.h"

#include <QtGui/QPainter>

#include <cmath>

MyTimelineThumbsOperation::MyTimelineThumbsOperation(MySinglePic& pic, int64_t thumbCacheIndex,
                                                     std::shared_ptr<MyThumbLayer> cacheLayer, Delivery delivery)
    : m_pic(mediaItem::weak_from_this(pic)), m_thumbCacheIndex(thumbCacheIndex), m_cacheLayer(cacheLayer),
      m_delivery(std::move(delivery)) {
    const MyThumbLayerCache& record = mediaItem::thumbs(pic).thumbLayerCache(static_cast<std::size_t>(thumbCacheIndex));
    m_wantsPicture = cacheLayer && record.cacheLayer() == cacheLayer && record.showsCachePrev();
    m_frameSize = record.cacheFrame().size();
    m_scale = cacheLayer ? cacheLayer->contentsScale() : 0.0;
}

void MyTimelineThumbsOperation::main(const platform::Operation& operation) const {
    std::shared_ptr<MySinglePic> pic = m_pic.lock();
    if (!pic) {
        return;
    }
    Result result{std::move(pic), m_cacheLayer, QImage()};
    if (m_wantsPicture && !operation.isCancelled()) {
        const QImage image = mediaItem::thumbs(*result.pic).currentSizeImage();
        if (QImage rendered = renderedImage(image, m_frameSize, m_scale);
            !rendered.isNull() && !operation.isCancelled()) {
            result.image = std::move(rendered);
        }
    }
    platform::runOnMainThread([delivery = m_delivery, result = std::move(result)] { delivery(result); }, false);
}

QImage MyTimelineThumbsOperation::renderedImage(const QImage& image, QSizeF frameSize, double scale) {
    const double w = frameSize.width();
    const double h = frameSize.height();
    if (image.isNull() || !(w > 0.0) || !(h > 0.0) || !(scale > 0.0)) {
        return {};
    }
    const auto pixelWidth = static_cast<int>(std::trunc(w * scale));
    const auto pixelHeight = static_cast<int>(std::trunc(h * scale));
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        return {};
    }
    const bool hasAlpha = image.hasAlphaChannel();
    QImage bitmap(pixelWidth, pixelHeight, hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (bitmap.isNull()) {
        return {};
    }
    bitmap.fill(hasAlpha ? Qt::transparent : Qt::black);
    bitmap.setDevicePixelRatio(scale);   // its size in points is w x h
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QRectF(0.0, 0.0, w, h), image);
    painter.end();
    return bitmap;
}
