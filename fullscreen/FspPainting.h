#pragma once

class FspLayerEngine;
class QPainter;

namespace FspPainting {

// Paints the engine's layers back to front at their presentation values: each layer's background colour over its
// frame, then its picture scaled into the frame, at the layer's opacity.
void paintLayers(QPainter& painter, const FspLayerEngine& engine);

} // namespace FspPainting
