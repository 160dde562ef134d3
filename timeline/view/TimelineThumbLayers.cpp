#include "timeline/view/TimelineThumbLayers.h"

#include "media/item/ItemThumbs.h"
#include "media/item/ItemParts.h"
#include "media/thumbs/MyThumbLayer.h"
#include "media/thumbs/MyThumbLayerCache.h"

#include <algorithm>
#include <unordered_set>

TimelineThumbLayers::TimelineThumbLayers(int64_t thumbCacheIndex, std::function<void(MySinglePic&)> changed)
    : m_thumbCacheIndex(thumbCacheIndex), m_changed(std::move(changed)),
      m_queue(std::make_unique<ThumbLayerRenderQueue>(thumbCacheIndex, false, [this](MySinglePic& pic) {
          if (m_changed) {
              m_changed(pic);
          }
      })) {
    m_queue->setPictureAppliedHandler([this](MySinglePic& pic) {
        if (m_changed) {
            m_changed(pic);
        }
    });
}

TimelineThumbLayers::~TimelineThumbLayers() {
    m_queue.reset();   // waits for what renders; results on their way are dropped
    removeAllThumbsLayers();
}

StripGeometry::Range TimelineThumbLayers::layerRange(StripGeometry::Range r, int64_t count) {
    if (count <= 0 || r.length <= 0) {
        return {0, 0};
    }
    const int64_t s = r.location >= 2 ? r.location - 2 : r.location;
    int64_t n = r.length + 4;
    if (s + n > count) {
        n = count - s;
    }
    return {s, std::max<int64_t>(0, n)};
}

void TimelineThumbLayers::removeLayerOf(MySinglePic& pic) {
    MyThumbLayerCache& record = mediaItem::thumbs(pic).thumbLayerCache(static_cast<std::size_t>(m_thumbCacheIndex));
    for (const auto& layer : {std::static_pointer_cast<ThumbViewLayer>(record.cacheLayer()),
                              std::static_pointer_cast<ThumbViewLayer>(record.cacheSubLayerRating()),
                              std::static_pointer_cast<ThumbViewLayer>(record.cacheSubLayerType())}) {
        if (layer) {
            layer->removeFromSuperlayer();
        }
    }
    record.setCacheLayer(nullptr);
    record.setCacheSubLayerRating(nullptr);
    record.setCacheSubLayerType(nullptr);
    record.setCacheFrame(QRectF());
}

int TimelineThumbLayers::updateThumbs(const std::vector<MySinglePic*>& source, StripGeometry::Range range,
                                      const LookFor& look, double scale) {
    const auto count = static_cast<int64_t>(source.size());
    const int64_t begin = std::clamp<int64_t>(range.location, 0, count);
    const int64_t end = std::clamp<int64_t>(range.end(), begin, count);
    // Layers of items that left the slice (or the list) go first.
    std::unordered_set<MySinglePic*> slice;
    for (int64_t i = begin; i < end; ++i) {
        slice.insert(source[static_cast<size_t>(i)]);
    }
    std::unordered_map<MySinglePic*, std::weak_ptr<MySinglePic>> kept;
    for (auto& [raw, weak] : m_withLayers) {
        const std::shared_ptr<MySinglePic> pic = weak.lock();
        if (!pic) {
            continue;
        }
        if (slice.count(raw) != 0) {
            kept.emplace(raw, weak);
        } else {
            removeLayerOf(*pic);
            if (m_changed) {
                m_changed(*pic);
            }
        }
    }
    m_withLayers = std::move(kept);

    int queued = 0;
    for (int64_t i = begin; i < end; ++i) {
        MySinglePic* pic = source[static_cast<size_t>(i)];
        MyThumbLayerCache& record =
            mediaItem::thumbs(*pic).thumbLayerCache(static_cast<std::size_t>(m_thumbCacheIndex));
        const Look wanted = look(*pic, i);
        record.setCacheFrame(wanted.frame);
        record.setCacheOpacity(wanted.opacity);
        record.setCacheSelectionType(wanted.selectionType);
        bool needsRender = false;
        std::shared_ptr<MyThumbLayer> layer = record.cacheLayer();
        if (!layer) {
            layer = std::make_shared<MyThumbLayer>();
            layer->setContentsScale(scale);
            layer->setUpcomingOpacity(wanted.opacity);
            layer->setCurrentSelectionType(wanted.selectionType);
            layer->setSuperlayerRemoval([] {});
            record.setCacheLayer(layer);
            record.setShowsCachePrev(true);
            m_withLayers.emplace(pic, mediaItem::weak_from_this(*pic));
            needsRender = true;
        } else {
            const QImage& shown = layer->upcomingContents();
            // A new scale or a picture of another size no longer fits the frame: rendered again, replacing a
            // rendering still running for the old size.
            if (layer->contentsScale() != scale ||
                (!shown.isNull() && shown.deviceIndependentSize() != wanted.frame.size())) {
                layer->setContentsScale(scale);
                record.setShowsCachePrev(true);
                needsRender = true;
            } else {
                needsRender = record.showsCachePrev() && !m_queue->hasOperationFor(*pic);
            }
            if (layer->upcomingOpacity() != wanted.opacity || layer->currentSelectionType() != wanted.selectionType) {
                layer->setUpcomingOpacity(wanted.opacity);
                layer->setCurrentSelectionType(wanted.selectionType);
                layer->setNeedsDisplay();
            }
        }
        if (needsRender && !wanted.frame.isEmpty()) {
            m_queue->addOperationFor(*pic);
            ++queued;
        }
    }
    return queued;
}

void TimelineThumbLayers::removePicLayers(MySinglePic& pic) {
    removeLayerOf(pic);
    MyThumbLayerCache& record = mediaItem::thumbs(pic).thumbLayerCache(static_cast<std::size_t>(m_thumbCacheIndex));
    for (const std::shared_ptr<ThumbViewLayer>& label : {record.tempDateLayer(), record.tempTimeLayer()}) {
        if (label) {
            label->removeFromSuperlayer();
        }
    }
    record.setTempDateLayer(nullptr);
    record.setTempTimeLayer(nullptr);
    m_withLayers.erase(&pic);
}

void TimelineThumbLayers::removeAllThumbsLayers() {
    for (auto& [raw, weak] : m_withLayers) {
        if (const std::shared_ptr<MySinglePic> pic = weak.lock()) {
            removeLayerOf(*pic);
        }
    }
    m_withLayers.clear();
}
