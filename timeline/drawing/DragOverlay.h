#pragma once

#include "timeline/view/DragPreview.h"

#include <QtCore/QPointF>
#include <QtCore/QSizeF>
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

// What a dragged item shows in the drag's picture (`DraggingSession`): its thumbnail's picture at `size`, framed (the
// main item in the accent colour), grey while the picture is not made yet.
[[nodiscard]] QImage dragImage(MySinglePic& pic, int64_t slot, QSizeF size, bool isMain, const QColor& accent,
                               double scale);
// The count the drag's badge shows: the folder's media when the main item's folder moves as a whole, else the
// multi-selection's items (0 with one item alone).
[[nodiscard]] int64_t draggedCount(const MySinglePic& main, size_t multiSelectionCount);
// The side the texts under the pointer keep clear of, for a thumb size.
[[nodiscard]] double draggedPictureSide(double thumbSize);

// The previewed order as small pictures in a row centred on `centreX` with its top at `top`; the moved items and
// the main item are framed in the accent colour.
void paintPreviewRow(QPainter& painter, double centreX, double top, double side, const drag_preview::Record& preview,
                     int64_t slot, const QColor& accent);

}   // namespace drag_overlay
