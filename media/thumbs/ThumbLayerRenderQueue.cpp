#include "media/thumbs/ThumbLayerRenderQueue.h"

#include "media/item/ItemThumbs.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "platform/OperationQueue.h"

ThumbLayerRenderQueue::ThumbLayerRenderQueue(int64_t thumbCacheIndex, bool isFullScreenGrid,
                                             std::function<void(MySinglePic&)> refreshTypeLayer)
    : m_thumbCacheIndex(thumbCacheIndex), m_isFullScreenGrid(isFullScreenGrid),
      m_refreshTypeLayer(std::move(refreshTypeLayer)), m_alive(std::make_shared<ThumbLayerRenderQueue*>(this)) {}

ThumbLayerRenderQueue::~ThumbLayerRenderQueue() {
    m_alive.reset();
    m_queue.reset();
}

void ThumbLayerRenderQueue::addOperationFor(MySinglePic& pic) {
    const MyThumbLayerCache& record =
        mediaItem::thumbs(pic).thumbLayerCache(static_cast<std::size_t>(m_thumbCacheIndex));
    if (record.cacheFrame() == QRectF() || mediaItem::isMovedToTrash(pic) || mediaItem::weak_from_this(pic).expired()) {
        return;
    }
    if (!m_queue) {
        m_queue = std::make_unique<platform::OperationQueue>(kMaxConcurrentRenders, QStringLiteral("thumbLayers"));
    }
    if (const auto found = m_pending.find(&pic); found != m_pending.end()) {
        const Pending& pending = found->second;
        if (pending.pic.lock().get() == &pic && !pending.operation->isFinished()) {
            if (!pending.operation->isExecuting()) {
                return;   // the waiting one will render the latest state
            }
            pending.operation->cancel();
        }
    }
    const std::shared_ptr<MyThumbLayer> layer = record.cacheLayer();
    if (!layer) {
        return;
    }
    auto slot = std::make_shared<std::weak_ptr<platform::Operation>>();
    auto rendering = std::make_shared<MyTimelineThumbsOperation>(
        pic, m_thumbCacheIndex, layer,
        [alive = std::weak_ptr(m_alive), slot](MyTimelineThumbsOperation::Result result) {
            if (const auto self = alive.lock()) {
                (*self)->deliver(result, *slot);
            }
        });
    auto operation =
        std::make_shared<platform::Operation>([rendering](const platform::Operation& op) { rendering->main(op); });
    *slot = operation;
    m_pending[&pic] = Pending{mediaItem::weak_from_this(pic), operation};
    m_queue->addOperation(operation);
}

void ThumbLayerRenderQueue::deliver(const MyTimelineThumbsOperation::Result& result,
                                    const std::weak_ptr<platform::Operation>& operation) {
    const std::shared_ptr<platform::Operation> op = operation.lock();
    if (const auto found = m_pending.find(result.pic.get());
        found != m_pending.end() && op && found->second.operation == op) {
        m_pending.erase(found);
    }
    if (!result.pic) {
        return;
    }
    if (result.image.isNull() || (op && op->isCancelled())) {
        refreshTypeLayerAfterOPForPic(*result.pic);
        return;
    }
    finishedImageForPic(result.image, *result.pic, result.cacheLayer.lock());
}

void ThumbLayerRenderQueue::finishedImageForPic(const QImage& image, MySinglePic& pic,
                                                const std::shared_ptr<MyThumbLayer>& layer) {
    MyThumbLayerCache& record = mediaItem::thumbs(pic).thumbLayerCache(static_cast<std::size_t>(m_thumbCacheIndex));
    if (!layer || record.cacheLayer() != layer || !record.showsCachePrev()) {
        refreshTypeLayerAfterOPForPic(pic);   // the layer was replaced or already served meanwhile
        return;
    }
    layer->setUpcomingContents(image);
    record.setShowsCachePrev(false);
    layer->setNeedsDisplay();
    const double opacity = !m_isFullScreenGrid && record.cacheOpacity() > 0.0 ? record.cacheOpacity() : 1.0;
    for (const auto& badge : {record.cacheSubLayerType(), record.cacheSubLayerRating()}) {
        if (badge) {
            badge->setOpacity(opacity);
        }
    }
    if (m_applied) {
        m_applied(pic);
    }
}

void ThumbLayerRenderQueue::refreshTypeLayerAfterOPForPic(MySinglePic& pic) {
    if (m_refreshTypeLayer) {
        m_refreshTypeLayer(pic);
    }
}

bool ThumbLayerRenderQueue::hasOperationFor(const MySinglePic& pic) const {
    const auto found = m_pending.find(const_cast<MySinglePic*>(&pic));
    return found != m_pending.end() && found->second.pic.lock().get() == &pic && !found->second.operation->isFinished();
}

int ThumbLayerRenderQueue::operationCount() const { return m_queue ? m_queue->operationCount() : 0; }

void ThumbLayerRenderQueue::waitUntilAllOperationsAreFinished() {
    if (m_queue) {
        m_queue->waitUntilAllOperationsAreFinished();
    }
}
