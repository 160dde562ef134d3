#include "grid/GridDropTarget.h"

#include "media/MediaFolder.h"
#include "media/item/MySinglePic.h"

#include <algorithm>
#include <cmath>

using namespace timeline_drop;

namespace {

bool ignoresMetadata(const MySinglePic* pic) {
    const MediaFolder* folder = pic ? pic->spSingleFolder() : nullptr;
    return folder && folder->isEXIFIgnored();
}

bool inFolder(MediaFolder* folder, const MySinglePic* pic) { return folder && pic && folder->holdsPic(pic); }

} // namespace

int64_t GridDropTarget::heldIndex(const QPointF& point, const GridGeometry& geometry, int64_t columns, int64_t count) {
    if (count <= 0 || columns <= 0 || geometry.cellWidth <= 0.0 || geometry.cellHeight <= 0.0) {
        return -1;
    }
    const auto row = static_cast<int64_t>(std::max(0.0, std::floor(point.y() / geometry.cellHeight)));
    const auto column =
        std::clamp<int64_t>(static_cast<int64_t>(std::max(0.0, std::floor(point.x() / geometry.cellWidth))), 0, columns - 1);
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
    const auto isDragged = [&](const MySinglePic* pic) {
        return in.dragged && in.dragged->count(const_cast<MySinglePic*>(pic)) != 0;
    };
    // As on the strip: in folder mode only another folder's items take a drop, item by item only undragged ones.
    if (target && (ignoresMetadata(target) ||
                   !((in.selectedFolderMode == 1 && !inFolder(in.selectedFolder, target)) ||
                     (in.selectedFolderMode == 2 && !isDragged(target))))) {
        target = nullptr;
    }
    NeighbourResult neighbours;
    if (target) {
        BetweenInput between;
        between.modifiers = in.modifiers;
        between.altDragOverridden = in.altDragOverridden;
        between.singleItemMode = in.selectedFolderMode == 2;
        between.draggedCount = in.dragged ? static_cast<int64_t>(in.dragged->size()) : 0;
        between.secondIsShelf = in.secondIsShelf;
        const BetweenResult option = betweenBehaviour(between, shelfedAltDragDelay);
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
            NeighbourInput n;
            n.type = zone;
            n.target = target;
            n.previous = i > 0 ? items[static_cast<size_t>(i - 1)] : nullptr;
            n.next = i + 1 < count ? items[static_cast<size_t>(i + 1)] : nullptr;
            n.isDragged = isDragged;
            n.selectedFolder = in.selectedFolder;
            n.folderMode = in.selectedFolderMode == 1;
            neighbours = applyNeighbourRules(n);
            r.isDragAdjacentInMulti = neighbours.adjacentInMulti;
            if (neighbours.type != kNoDrop) {
                r.index = i;
                r.type = neighbours.type;
            }
        }
    }
    if (r.type == kNoDrop) {
        r.index = -1;
    }
    r.isMultiAltDragging = r.type == kBetweenPrevious || r.type == kBetweenNext;
    r.committed = commit(r.index, r.type);
    r.usesExtendedDrawArea = neighbours.outerEdge && r.committed.isDrop();
    return r;
}
