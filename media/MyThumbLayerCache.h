#pragma once

#include <QtCore/QRectF>

#include <atomic>
#include <cstdint>

// What one view (a timeline or a grid) remembers of a media item it draws: whether the item's layer
// wants a new picture, the badge opacity and the selection state the layer was drawn with.
class MyThumbLayerCache {
public:
    // Bits of cacheSelectionType.
    static constexpr int64_t kSelectionMain = 1;    // the main item of the selection
    static constexpr int64_t kSelectionMulti = 2;   // a member of the multi-selection

    MyThumbLayerCache() = default;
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

private:
    std::atomic<bool> m_showsCachePrev{false};
    std::atomic<double> m_cacheOpacity{0.0};
    std::atomic<int64_t> m_cacheSubLayerRatingType{0};
    std::atomic<int64_t> m_cacheSelectionType{0};
    QRectF m_cacheFrame;
};
