#pragma once

#include "media/thumbs/MyTimelineThumbsOperation.h"

#include <QtGui/QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class MySinglePic;
class MyThumbLayer;

namespace platform {
class Operation;
class OperationQueue;
}   // namespace platform

// What a timeline or a grid does with the rendering of its thumbnail layers: one queue per view, at most three
// renderings at once, only the latest request per item, and a rendered picture applied only to the layer it was
// rendered for while that layer still wants one. The view owns one and tells it which record of the items it uses
// (thumbCacheIndex: 0 to 2 timelines, 3 main grid, 4 second grid). Main thread only.
class ThumbLayerRenderQueue {
public:
    static constexpr int kMaxConcurrentRenders = 3;

    // refreshTypeLayer: the view redraws the item's type badge when no picture came. A full-screen grid keeps its
    // badges opaque.
    ThumbLayerRenderQueue(int64_t thumbCacheIndex, bool isFullScreenGrid,
                          std::function<void(MySinglePic&)> refreshTypeLayer);
    // Cancels what waits and waits for what renders; results still on their way are dropped.
    ~ThumbLayerRenderQueue();
    ThumbLayerRenderQueue(const ThumbLayerRenderQueue&) = delete;
    ThumbLayerRenderQueue& operator=(const ThumbLayerRenderQueue&) = delete;

    // Queues a rendering for the item's layer: none while the item has no frame or layer in the view or is trashed.
    // A rendering already waiting for the item stays and no other is added; one already rendering is cancelled and
    // a new one queued.
    void addOperationFor(MySinglePic& pic);
    // A rendered picture arrived: used only when the layer is still the record's layer and still wants a picture.
    void finishedImageForPic(const QImage& image, MySinglePic& pic, const std::shared_ptr<MyThumbLayer>& layer);
    void refreshTypeLayerAfterOPForPic(MySinglePic& pic);
    // Called after a rendered picture was applied to its layer (the view repaints the item).
    void setPictureAppliedHandler(std::function<void(MySinglePic&)> applied) { m_applied = std::move(applied); }

    [[nodiscard]] int operationCount() const;
    // A rendering for the item waits or runs.
    [[nodiscard]] bool hasOperationFor(const MySinglePic& pic) const;
    void waitUntilAllOperationsAreFinished();

private:
    struct Pending {
        std::weak_ptr<MySinglePic> pic;
        std::shared_ptr<platform::Operation> operation;
    };
    void deliver(const MyTimelineThumbsOperation::Result& result, const std::weak_ptr<platform::Operation>& operation);

    int64_t m_thumbCacheIndex;
    bool m_isFullScreenGrid;
    std::function<void(MySinglePic&)> m_refreshTypeLayer;
    std::function<void(MySinglePic&)> m_applied;
    std::unique_ptr<platform::OperationQueue> m_queue;
    std::unordered_map<MySinglePic*, Pending> m_pending;
    // Results posted to the main thread hold this weakly: they do nothing once the queue is gone.
    std::shared_ptr<ThumbLayerRenderQueue*> m_alive;
};
