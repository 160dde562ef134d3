#pragma once

#include "media/thumbs/ThumbLayerRenderQueue.h"
#include "timeline/view/StripGeometry.h"

#include <QtCore/QRectF>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class MySinglePic;

// Keeps one view's layer records (the items' MyThumbLayerCache of the view's slot) in step with what is on screen:
// items in the visible range widened by two on each side get a layer and a rendering of their picture, items that
// leave it lose their layer. Renderings run on the view's queue (at most three at once) and are applied on the main
// thread only while the record still wants them. Main thread only.
class TimelineThumbLayers {
public:
    // What the view wants a record to hold: the layer's frame in the view (empty: hidden), its opacity and the
    // selection type it is drawn with.
    struct Look {
        QRectF frame;
        double opacity = 1.0;
        int64_t selectionType = 0;
    };
    using LookFor = std::function<Look(MySinglePic& pic, int64_t index)>;

    // changed: a layer got a new picture or lost its layer (the view repaints the item).
    TimelineThumbLayers(int64_t thumbCacheIndex, std::function<void(MySinglePic&)> changed);
    ~TimelineThumbLayers();
    TimelineThumbLayers(const TimelineThumbLayers&) = delete;
    TimelineThumbLayers& operator=(const TimelineThumbLayers&) = delete;

    // The slice that carries layers: the visible range extended by 2, moved 2 further left and 4 longer, cut to the
    // list.
    static StripGeometry::Range layerRange(StripGeometry::Range extendedBy2, int64_t count);

    // One layer pass over `source` for the slice; answers the number of renderings queued.
    int updateThumbs(const std::vector<MySinglePic*>& source, StripGeometry::Range range, const LookFor& look,
                     double scale);
    // Every layer of this view goes (the records keep nothing of it).
    void removeAllThumbsLayers();
    // The item's layers in this view go, with its date and time labels: it leaves the view.
    void removePicLayers(MySinglePic& pic);
    [[nodiscard]] std::size_t layerCount() const { return m_withLayers.size(); }
    [[nodiscard]] bool hasLayer(MySinglePic* pic) const { return m_withLayers.count(pic) != 0; }
    [[nodiscard]] ThumbLayerRenderQueue& queue() { return *m_queue; }
    [[nodiscard]] int64_t thumbCacheIndex() const { return m_thumbCacheIndex; }

private:
    void removeLayerOf(MySinglePic& pic);

    int64_t m_thumbCacheIndex;
    std::function<void(MySinglePic&)> m_changed;
    std::unique_ptr<ThumbLayerRenderQueue> m_queue;
    // Held weakly: an item closed with its folder is simply forgotten.
    std::unordered_map<MySinglePic*, std::weak_ptr<MySinglePic>> m_withLayers;
};
