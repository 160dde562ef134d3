#include "media/thumbs/MyThumbLayerCache.h"

#include "platform/MainThread.h"

MyThumbLayerCache::~MyThumbLayerCache() {
    if (!m_cacheLayer && !m_cacheSubLayerType && !m_cacheSubLayerRating) {
        return;
    }
    // The layers stay alive until the main thread has taken them out of their view.
    platform::runOnMainThread(
        [layer = std::move(m_cacheLayer), type = std::move(m_cacheSubLayerType),
         rating = std::move(m_cacheSubLayerRating)] {
            for (ThumbViewLayer* each :
                 {static_cast<ThumbViewLayer*>(layer.get()), static_cast<ThumbViewLayer*>(type.get()),
                  static_cast<ThumbViewLayer*>(rating.get())}) {
                if (each) {
                    each->removeFromSuperlayer();
                }
            }
        },
        false);
}
