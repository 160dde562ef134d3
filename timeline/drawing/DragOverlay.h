#pragma once

#include "timeline/view/DragPreview.h"

#include <QtCore/QPointF>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

class MySinglePic;
class QPainter;

// What the strip and the grid draw over themselves while their items are dragged: the dragged pictures under the
// pointer with their count, and the previewed order of a drop.
namespace drag_overlay {

// The picture the item's layer record holds in a view's slot; null when it holds none yet.
[[nodiscard]] QImage pictureOf(MySinglePic& pic, int64_t slot);

// Up to five of the presented items stacked 3 points apart under the pointer (the main item on top, at most 80
// points a side, three quarters opaque, framed: the main item in the accent colour), and the count badge when more
// than one item is dragged.
void paintDraggedPictures(QPainter& painter, QPointF pointer, const std::vector<MySinglePic*>& presented,
                          size_t draggedCount, double thumbSize, int64_t slot, const QColor& accent, double scale);
// The side of the dragged pictures for a thumb size.
[[nodiscard]] double draggedPictureSide(double thumbSize);

// The previewed order as small pictures in a row centred on `centreX` with its top at `top`; the moved items and
// the main item are framed in the accent colour.
void paintPreviewRow(QPainter& painter, double centreX, double top, double side, const drag_preview::Record& preview,
                     int64_t slot, const QColor& accent);

} // namespace drag_overlay
