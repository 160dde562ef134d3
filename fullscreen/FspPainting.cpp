#include "fullscreen/FspPainting.h"

#include "fullscreen/FspLayers.h"

#include <QtGui/QPainter>

namespace FspPainting {

void paintLayers(QPainter& painter, const FspLayerEngine& engine) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& layer : engine.layers()) {
        if (layer->hidden) {
            continue;
        }
        const double opacity = engine.presentationOpacity(*layer);
        if (opacity <= 0.0) {
            continue;
        }
        painter.setOpacity(opacity);
        const QRectF frame = engine.presentationFrame(*layer);
        if (layer->backgroundColor.isValid()) {
            painter.fillRect(frame, layer->backgroundColor);
        }
        if (!layer->contents.isNull()) {
            painter.drawImage(frame, layer->contents);
        }
    }
    painter.setOpacity(1.0);
}

} // namespace FspPainting
