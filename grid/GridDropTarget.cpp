#include "grid/GridDropTarget.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"

#include <algorithm>
#include <cmath>

using namespace timeline_drop;

namespace {

bool ignoresMetadata(const MySinglePic* pic) {
    const MediaFolder* folder = pic ? mediaItem::spSingleFolder(*pic) : nullptr;
    return folder && folder->isEXIFIgnored();
}

}   // namespace

int64_t GridDropTarget::heldIndex(const QPointF& point, const GridGeometry& geometry, int64_t columns, int64_t count) {
    if (count <= 0 || columns <= 0 || geometry.cellWidth <= 0.0 || geometry.cellHeight <= 0.0) {
        return -1;
    }
    const auto row = static_cast<int64_t>(std::max(0.0, std::floor(point.y() / geometry.cellHeight)));
    const auto column = std::clamp<int64_t>(
        static_cast<int64_t>(std::max(0.0, std::floor(point.x() / geometry.cellWidth))), 0, columns - 1);
    // Far below the rows the product would overflow long before it matters: the last item.
    if (row > count / columns + 1) {
        return count - 1;
    }
    return std::min(count - 1, row * columns + column);
}

GridDropTarget::Result GridDropTarget::compute(const Input& in, int& shelfedAltDragDelay) {
    Result r;
    const bool inside = in.point.x() >= in.visible.left() && in.point.x() < in.visible.right() &&
                        in.point.y() >= in.visible.top() && in.point.y() < in.visible.bottom();
    if (!in.source || in.source->empty() || !inside) {
        return r;
    }
    const std::vector<MySinglePic*>& items = *in.source;
    const auto count = static_cast<int64_t>(items.size());
    const int64_t i = heldIndex(in.point, in.geometry, in.columns, count);
    MySinglePic* target = i >= 0 ? items[static_cast<size_t>(i)] : nullptr;
    // As on the strip (an item whose metadata is ignored takes none either).
    if (target && (ignoresMetadata(target) || !in.takesDrop(target))) {
        target = nullptr;
    }
    NeighbourResult neighbours;
    if (target) {
        const BetweenResult option = betweenBehaviour(in.betweenInput(), shelfedAltDragDelay);
        r.clearsAltOverride = option.clearsOverride;
        // The cell is the drop slot (the thumb and half the spacing on each side); the zones run across it.
        // Past the end of the list (below the rows, right of a short last row) aims after the last item.
        const QRectF slot = in.geometry.cellFrame(i, in.columns);
        const double lastX = std::nextafter(slot.right(), slot.left());
        const bool pastEnd = i == count - 1 && (in.point.y() >= slot.bottom() ||
                                                (in.point.y() >= slot.top() && in.point.x() >= slot.right()));
        const QPointF inSlot(pastEnd ? lastX : std::clamp(in.point.x(), slot.left(), lastX), slot.center().y());
        const int zone = zoneType(inSlot, slot, in.geometry.cell.theThumbMargin, false, false, option.on);
        if (zone != kNoDrop) {
            neighbours = applyNeighbourRules(in.neighbourInput(zone, items, i));
            r.isDragAdjacentInMulti = neighbours.adjacentInMulti;
            if (neighbours.type != kNoDrop) {
                r.index = i;
                r.type = neighbours.type;
            }
        }
    }
    in.settle(r, neighbours);
    return r;
}
