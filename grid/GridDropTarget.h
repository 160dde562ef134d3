#pragma once

#include "grid/GridGeometry.h"
#include "timeline/source/ShownSource.h"
#include "timeline/view/DropPosition.h"
#include "timeline/view/StripInput.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <cstdint>
#include <vector>

class MediaFolder;
class MySinglePic;

// Where the grid's dragged items would land: the strip's drop rules (zones, "between" with Option, neighbour rules,
// the committed pair) over the grid's cells. The pointer's row and column are held to the list, so a point below the
// last row or right of a short last row aims at the last item; a point outside the visible part aims at nothing.
// No widget is involved.
class GridDropTarget {
public:
    using Result = timeline_drop::DropResult;

    struct Input : timeline_drop::DragState {
        QPointF point;   // the pointer in the grid's content (downward y)
        QRectF visible;   // the visible part of the content
        GridGeometry geometry;
        int64_t columns = 1;
        const std::vector<MySinglePic*>* source = nullptr;
    };

    // The drop position under the pointer. `shelfedAltDragDelay` carries the Option delay from tick to tick.
    static Result compute(const Input& in, int& shelfedAltDragDelay);
    // The item under the pointer with the row and column held to the list; -1 for an empty list.
    static int64_t heldIndex(const QPointF& point, const GridGeometry& geometry, int64_t columns, int64_t count);
};
