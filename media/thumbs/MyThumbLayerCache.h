#pragma once

#include "media/thumbs/MyThumbLayer.h"
#include "media/thumbs/MyThumbSublayer.h"

#include <QtCore/QRectF>

#include <atomic>
#include <cstdint>
#include <memory>

// What one view (a timeline or a grid) remembers of a media item it draws: the item's layers in that view, whether
// the picture layer wants a new picture, the badge opacity and the selection state the layer was drawn with.
//
// The flags may be read from any thread; the frame and the layers belong to the main thread. A record that goes
// takes its picture and badge layers out of the view (on the main thread, whichever thread destroys it).
class MyThumbLayerCache {
public:
    // Bits of cacheSelectionType (ThumbSelectionType).
    static constexpr int64_t kSelectionMain = 1;   // the main item of the selection
    static constexpr int64_t kSelectionMulti = 2;   // a member of the multi-selection

    MyThumbLayerCache() = default;
    ~MyThumbLayerCache();
    MyThumbLayerCache(const MyThumbLayerCache&) = delete;
    MyThumbLayerCache& operator=(const MyThumbLayerCache&) = delete;

    // Set when the item's thumbnail changed or the view laid the thumbs out anew; cleared by the view
    // when the rendered picture arrived.
    [[nodiscard]] bool showsCachePrev() const { return m_showsCachePrev.load(std::memory_order_relaxed); }
    void setShowsCachePrev(bool on) { m_showsCachePrev.store(on, std::memory_order_relaxed); }

    // Values of 2 or more are codes the badge layer turns into 0.6 or 0.4.
    [[nodiscard]] double cacheOpacity() const { return m_cacheOpacity.load(std::memory_order_relaxed); }
    void setCacheOpacity(double opacity) { m_cacheOpacity.store(opacity, std::memory_order_relaxed); }

    [[nodiscard]] int64_t cacheSubLayerRatingType() const {
        return m_cacheSubLayerRatingType.load(std::memory_order_relaxed);
    }
    void setCacheSubLayerRatingType(int64_t type) { m_cacheSubLayerRatingType.store(type, std::memory_order_relaxed); }

    [[nodiscard]] int64_t cacheSelectionType() const { return m_cacheSelectionType.load(std::memory_order_relaxed); }
    void setCacheSelectionType(int64_t type) { m_cacheSelectionType.store(type, std::memory_order_relaxed); }

    // The layer's frame in the view; the null rectangle while the item has no layer there. Main thread only.
    [[nodiscard]] QRectF cacheFrame() const { return m_cacheFrame; }
    void setCacheFrame(const QRectF& frame) { m_cacheFrame = frame; }

    // The item's layers in this view; none while it has none there. Main thread only.
    [[nodiscard]] const std::shared_ptr<MyThumbLayer>& cacheLayer() const { return m_cacheLayer; }
    void setCacheLayer(std::shared_ptr<MyThumbLayer> layer) { m_cacheLayer = std::move(layer); }
    [[nodiscard]] const std::shared_ptr<MyThumbSublayer>& cacheSubLayerType() const { return m_cacheSubLayerType; }
    void setCacheSubLayerType(std::shared_ptr<MyThumbSublayer> layer) { m_cacheSubLayerType = std::move(layer); }
    [[nodiscard]] const std::shared_ptr<MyThumbSublayer>& cacheSubLayerRating() const { return m_cacheSubLayerRating; }
    void setCacheSubLayerRating(std::shared_ptr<MyThumbSublayer> layer) { m_cacheSubLayerRating = std::move(layer); }
    // The date and time labels a timeline adds to the thumb.
    [[nodiscard]] const std::shared_ptr<ThumbViewLayer>& tempDateLayer() const { return m_tempDateLayer; }
    void setTempDateLayer(std::shared_ptr<ThumbViewLayer> layer) { m_tempDateLayer = std::move(layer); }
    [[nodiscard]] const std::shared_ptr<ThumbViewLayer>& tempTimeLayer() const { return m_tempTimeLayer; }
    void setTempTimeLayer(std::shared_ptr<ThumbViewLayer> layer) { m_tempTimeLayer = std::move(layer); }

private:
    std::atomic<bool> m_showsCachePrev{false};
    std::atomic<double> m_cacheOpacity{0.0};
    std::atomic<int64_t> m_cacheSubLayerRatingType{0};
    std::atomic<int64_t> m_cacheSelectionType{0};
    QRectF m_cacheFrame;
    std::shared_ptr<MyThumbLayer> m_cacheLayer;
    std::shared_ptr<MyThumbSublayer> m_cacheSubLayerType;
    std::shared_ptr<MyThumbSublayer> m_cacheSubLayerRating;
    std::shared_ptr<ThumbViewLayer> m_tempDateLayer;
    std::shared_ptr<ThumbViewLayer> m_tempTimeLayer;
};
