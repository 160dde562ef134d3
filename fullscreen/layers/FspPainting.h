#pragma once

#include <QtCore/QString>

class FspLayerEngine;
class FspLoupe;
class QPainter;

namespace FspPainting {

// Paints the engine's layers back to front at their presentation values: each layer's background colour over its
// frame, then its picture scaled into the frame, at the layer's opacity. With `onlyNamed`, only the layers of that
// name (such as the status boxes over the grid inside the preview).
void paintLayers(QPainter& painter, const FspLayerEngine& engine, const QString& onlyNamed = {});

// Paints the open loupe in its own coordinates (origin at its frame's top left): the frame, the part of the picture
// under its viewport (only that part is scaled, whatever the picture's size) and the magnification badge;
// `previewOnlyText` (the preview-only badge) and the spinner when asked.
void paintLoupe(QPainter& painter, const FspLoupe& loupe, const QString& previewOnlyText, bool spinner);

}   // namespace FspPainting
