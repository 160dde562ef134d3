#include "timeline/view/DropPosition.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"

#include <algorithm>
#include <cmath>

namespace timeline_drop {

namespace {

// A point in a rectangle of upward y, the lower and left edges included.
bool holds(const QRectF& rect, const QPointF& point) {
    return point.x() >= rect.x() && point.x() < rect.x() + rect.width() && point.y() >= rect.y() &&
           point.y() < rect.y() + rect.height();
}

bool ignoresMetadata(const MySinglePic* pic) {
    const MediaFolder* folder = pic ? mediaItem::spSingleFolder(*pic) : nullptr;
    return folder && folder->isEXIFIgnored();
}

bool inFolder(MediaFolder* folder, const MySinglePic* pic) { return folder && pic && folder->holdsPic(pic); }

}   // namespace

Committed commit(int64_t index, int hoveringType) {
    switch (hoveringType) {
    case kBefore:
    case kSecondBefore:
    case kSecondAfter:
    case kAfter:
        return {index, hoveringType};
    case kBetweenPrevious:
        return {index - 1, kBetweenPrevious};
    case kBetweenNext:
        return {index, kBetweenPrevious};
    default:
        return {};
    }
}

int zoneType(const QPointF& point, const QRectF& slot, double gap, bool isFirst, bool isLast, bool between) {
    const double half = gap / 2.0;
    const QRectF thumb(slot.x() + half, slot.y(), slot.width() - gap, slot.height());
    QRectF a(slot.x(), thumb.y(), half, thumb.height());
    const QRectF b(thumb.x(), thumb.y(), thumb.width() / 2.0, thumb.height());
    const QRectF c(thumb.x() + thumb.width() / 2.0, thumb.y(), thumb.width() / 2.0, thumb.height());
    QRectF d(thumb.x() + thumb.width(), thumb.y(), half, thumb.height());
    if (isFirst) {
        a.adjust(-thumb.width(), 0.0, 0.0, 0.0);
    }
    if (isLast) {
        d.adjust(0.0, 0.0, thumb.width(), 0.0);
    }
    if (holds(a, point)) {
        return between ? kBetweenPrevious : kBefore;
    }
    if (holds(b, point)) {
        return between ? kBetweenPrevious : kSecondBefore;
    }
    if (holds(c, point)) {
        return between ? kBetweenNext : kSecondAfter;
    }
    if (holds(d, point)) {
        return between ? kBetweenNext : kAfter;
    }
    return kNoDrop;
}

NeighbourResult applyNeighbourRules(const NeighbourInput& in) {
    NeighbourResult r;
    r.type = in.type;
    const auto dragged = [&](const MySinglePic* pic) { return pic && in.isDragged && in.isDragged(pic); };
    const auto sameFolder = [](const MySinglePic* x, const MySinglePic* y) {
        return mediaItem::spSingleFolder(*x) == mediaItem::spSingleFolder(*y);
    };
    const bool targetSelected = inFolder(in.selectedFolder, in.target);
    const auto refuse = [&r] {
        r.type = kNoDrop;
        r.outerEdge = false;
        return r;
    };
    if (in.type == kBefore || in.type == kSecondBefore || in.type == kBetweenPrevious) {
        MySinglePic* left = in.previous;
        if (left && ignoresMetadata(left) && in.type != kSecondBefore) {
            return refuse();
        }
        if (!left) {
            if (in.type == kBetweenPrevious) {
                return refuse();
            }
            r.outerEdge = in.type == kBefore;
        } else if (dragged(left)) {
            if (in.type == kBetweenPrevious) {
                return refuse();
            }
            r.type = kSecondBefore;
        } else if (sameFolder(left, in.target)) {
        } else if (!inFolder(in.selectedFolder, left) && !targetSelected) {
        } else {
            r.leftOneUp = !targetSelected;
            if (in.folderMode && r.type == kBefore) {
                r.type = kSecondBefore;
                r.boundary = true;
            } else if (r.type == kSecondBefore) {
                r.boundary = true;
            } else {
                r.doubleHeightArrows = true;
            }
        }
    } else if (in.type == kSecondAfter || in.type == kAfter || in.type == kBetweenNext) {
        MySinglePic* right = in.next;
        if (!right) {
            if (in.type == kBetweenNext) {
                return refuse();
            }
            r.outerEdge = in.type == kAfter;
        } else if (dragged(right)) {
            if (in.type == kBetweenNext) {
                return refuse();
            }
            r.type = kSecondAfter;
        } else if (sameFolder(right, in.target)) {
        } else if (!inFolder(in.selectedFolder, right) && !targetSelected) {
        } else {
            r.leftOneUp = targetSelected;
            if (in.folderMode && r.type == kAfter) {
                r.type = kSecondAfter;
                r.boundary = true;
            } else if (r.type == kSecondAfter) {
                r.boundary = true;
            } else {
                r.doubleHeightArrows = true;
            }
        }
    } else {
        return refuse();
    }
    r.adjacentInMulti =
        (r.type == kSecondBefore && dragged(in.previous)) || (r.type == kSecondAfter && dragged(in.next));
    return r;
}

BetweenResult betweenBehaviour(const BetweenInput& in, int& shelfedAltDragDelay) {
    const InputModifiers& m = in.modifiers;
    const bool shelfMoveKeys = in.secondIsShelf && m.option && m.command;
    const bool keys = (m.option || m.command) && !m.shift && !m.control && !shelfMoveKeys;
    const bool possible = keys && in.singleItemMode && in.draggedCount >= 2;
    BetweenResult r;
    if (!possible || shelfMoveKeys) {
        shelfedAltDragDelay = 0;
    }
    if (possible) {
        if (!in.secondIsShelf || shelfedAltDragDelay >= 2) {
            r.on = true;
            r.clearsOverride = true;
        } else {
            ++shelfedAltDragDelay;
        }
    }
    // Spreading items between two neighbours is a single-item change: a folder shifted as a whole never does it.
    if (in.altDragOverridden && in.singleItemMode && !r.clearsOverride) {
        r.on = true;
    }
    return r;
}

bool wantsAutoScroll(double pointerX, double visibleWidth, double scrolledX, double stripWidth, double scrollZone) {
    return (pointerX < scrollZone && scrolledX > 1.0) ||
           (pointerX > visibleWidth - scrollZone && scrolledX < stripWidth - visibleWidth);
}

std::vector<MySinglePic*> presentedItems(const std::vector<MySinglePic*>& dragged, const MySinglePic* main,
                                         int64_t visibleSlots) {
    std::vector<MySinglePic*> result;
    if (!main) {
        return result;
    }
    result.push_back(const_cast<MySinglePic*>(main));
    const auto found = std::find(dragged.cbegin(), dragged.cend(), main);
    if (found == dragged.cend()) {
        return result;
    }
    const auto at = static_cast<int64_t>(found - dragged.cbegin());
    const auto count = static_cast<int64_t>(dragged.size());
    const auto rounds = static_cast<int64_t>(static_cast<double>(visibleSlots) * 1.5);
    for (int64_t k = 1; k <= rounds; ++k) {
        const bool after = at + k < count;
        const bool before = at - k >= 0;
        if (!after && !before) {
            break;
        }
        if (after) {
            result.push_back(dragged[static_cast<size_t>(at + k)]);
        }
        if (before) {
            result.push_back(dragged[static_cast<size_t>(at - k)]);
        }
    }
    return result;
}

// --- DragState ---------------------------------------------------------------------------------------------------

int selectionMoveType(bool fromOtherTimeline, bool targetIsEmpty, const InputModifiers& modifiers, bool shelfShown) {
    const bool shelfKeys = modifiers.option && modifiers.command && !modifiers.shift && !modifiers.control;
    return fromOtherTimeline && (targetIsEmpty || (shelfKeys && shelfShown)) ? 1 : 0;
}

bool DragState::isDragged(const MySinglePic* pic) const {
    return dragged && dragged->count(const_cast<MySinglePic*>(pic)) != 0;
}

bool DragState::takesDrop(const MySinglePic* target) const {
    return (selectedFolderMode == EditMode::Folder && !inFolder(selectedFolder, target)) ||
           (selectedFolderMode == EditMode::SingleItem && !isDragged(target));
}

BetweenInput DragState::betweenInput() const {
    BetweenInput between;
    between.modifiers = modifiers;
    between.altDragOverridden = altDragOverridden;
    between.singleItemMode = selectedFolderMode == EditMode::SingleItem;
    between.draggedCount = dragged ? static_cast<int64_t>(dragged->size()) : 0;
    between.secondIsShelf = secondIsShelf;
    return between;
}

NeighbourInput DragState::neighbourInput(int type, const std::vector<MySinglePic*>& items, int64_t index) const {
    const auto count = static_cast<int64_t>(items.size());
    NeighbourInput n;
    n.type = type;
    n.target = items[static_cast<size_t>(index)];
    n.previous = index > 0 ? items[static_cast<size_t>(index - 1)] : nullptr;
    n.next = index + 1 < count ? items[static_cast<size_t>(index + 1)] : nullptr;
    n.isDragged = [draggedItems = dragged](const MySinglePic* pic) {
        return draggedItems && draggedItems->count(const_cast<MySinglePic*>(pic)) != 0;
    };
    n.selectedFolder = selectedFolder;
    n.folderMode = selectedFolderMode == EditMode::Folder;
    return n;
}

void DragState::settle(DropResult& result, const NeighbourResult& neighbours) const {
    if (secondIsShelf && selectionMoveType == 1) {
        const bool clears = result.clearsAltOverride;
        result = DropResult();
        result.clearsAltOverride = clears;
        return;
    }
    if (result.type == kNoDrop) {
        result.index = -1;
    }
    result.isMultiAltDragging = result.type == kBetweenPrevious || result.type == kBetweenNext;
    result.committed = commit(result.index, result.type);
    result.usesExtendedDrawArea = neighbours.outerEdge && result.committed.isDrop();
}

// --- StripDropTarget ---------------------------------------------------------------------------------------------

bool StripDropTarget::inSelectedRow(const Input& in, const MySinglePic* pic) {
    return pic && in.drawerSelection >= 0 && mediaItem::spCategory(*pic) == in.drawerSelection;
}

QRectF StripDropTarget::frameForPic(const Input& in, int64_t index, bool checkingDoubleHeight) {
    const auto count = in.source ? static_cast<int64_t>(in.source->size()) : 0;
    if (index < 0 || index >= count) {
        return {};
    }
    const StripGeometry& g = in.geometry;
    const double t = g.thumbSize;
    const double x = (g.theThumbMargin + g.thumbSize) * static_cast<double>(index) + g.borderMarginHorizontal;
    if (checkingDoubleHeight) {
        return {x, in.rows.activeMoveBot + g.borderMarginVertical, t,
                t + (in.rows.activeMoveTop - in.rows.activeMoveBot)};
    }
    const MySinglePic* pic = (*in.source)[static_cast<size_t>(index)];
    const double row = inSelectedRow(in, pic) ? in.rows.activeMoveTop : in.rows.activeMoveBot;
    return {x, row + g.borderMarginVertical, t, t};
}

QRectF StripDropTarget::frameForPicDD(const Input& in, int64_t index, bool tall) {
    QRectF r = frameForPic(in, index, tall);
    if (r.width() > 0.0 && r.height() > 0.0) {
        const double g = in.geometry.theThumbMargin;
        const double t = in.geometry.thumbSize;
        r.adjust(-g / 2.0, -t / 2.0, g / 2.0, t / 2.0);
    }
    r.adjust(0.0, -StripGeometry::kThumbMarginAddition, 0.0, StripGeometry::kThumbMarginAddition);
    if (in.multiSelectionOfTwoOrMore) {
        const double m = in.geometry.addBorderMultiSelection;
        r.adjust(0.0, -m, 0.0, m);
    }
    return r;
}

QRectF StripDropTarget::extendedFrameForPic(const Input& in, int64_t index, bool tall) {
    QRectF r = frameForPic(in, index, tall);
    if (r.width() > 0.0 && r.height() > 0.0) {
        const double g = in.geometry.theThumbMargin;
        const double t = in.geometry.thumbSize;
        r.adjust(-g, -t / 2.0, g, t / 2.0);
    }
    return r;
}

StripDropTarget::Hit StripDropTarget::picAtLocalPointDD(const Input& in) {
    const std::vector<MySinglePic*>& items = *in.source;
    const auto count = static_cast<int64_t>(items.size());
    if (count == 0) {
        return {};
    }
    const StripGeometry& g = in.geometry;
    const double gap = g.theThumbMargin;
    const double pitch = static_cast<double>(g.thumbSize) + gap;
    const double x = in.point.x() - g.borderMarginHorizontal;
    const auto n = static_cast<int64_t>(std::ceil((x + gap / 2.0) / pitch));
    int64_t k = n - 1;
    if (n == 0) {
        k = static_cast<int64_t>(std::ceil((x + gap) / pitch)) - 1;
    }
    bool rightOfEnd = false;
    if (k == count) {
        k = static_cast<int64_t>(std::ceil(x / pitch)) - 1;
        rightOfEnd = true;
    }
    int64_t index = k;
    if (k == -1) {
        index = 0;
    } else if (k == count) {
        index = count - 1;
    } else if (k < -1 || k > count) {
        return {};
    }
    QRectF rect = frameForPicDD(in, index, false);
    if (k == -1) {
        rect.translate(-rect.width(), 0.0);
        rect.setWidth(rect.width() * 2.0);
    } else if (k == count) {
        rect.setWidth(rect.width() * 2.0);
    }
    if (n == 0) {
        rect.adjust(-gap / 2.0, 0.0, 0.0, 0.0);
    }
    if (rightOfEnd) {
        rect.adjust(0.0, 0.0, gap / 2.0, 0.0);
    }
    if (holds(rect, in.point)) {
        return {index, false};
    }
    const double d = in.rows.activeMoveTop - in.rows.activeMoveBot;
    if (inSelectedRow(in, items[static_cast<size_t>(index)])) {
        rect.adjust(0.0, -d, 0.0, 0.0);
    } else {
        rect.adjust(0.0, 0.0, 0.0, d);
    }
    if (holds(rect, in.point)) {
        return {index, true};
    }
    return {};
}

StripDropTarget::Result StripDropTarget::compute(const Input& in, int& shelfedAltDragDelay) {
    Result r;
    if (!in.source || in.source->empty()) {
        return r;
    }
    const std::vector<MySinglePic*>& items = *in.source;
    const auto count = static_cast<int64_t>(items.size());
    Hit hit;
    if (holds(in.visible, in.point)) {
        hit = picAtLocalPointDD(in);
        if (hit.index >= 0 && ignoresMetadata(items[static_cast<size_t>(hit.index)])) {
            hit = {};
        }
    }
    r.onlyIfDoubleHeight = hit.onlyIfDoubleHeight;
    MySinglePic* target = hit.index >= 0 ? items[static_cast<size_t>(hit.index)] : nullptr;
    if (target && !in.takesDrop(target)) {
        target = nullptr;
    }
    NeighbourResult neighbours;
    if (target) {
        const int64_t i = hit.index;
        const QRectF slot = frameForPicDD(in, i, hit.onlyIfDoubleHeight);
        const BetweenResult option = betweenBehaviour(in.betweenInput(), shelfedAltDragDelay);
        r.clearsAltOverride = option.clearsOverride;
        const int zone = zoneType(in.point, slot, in.geometry.theThumbMargin, i == 0, i == count - 1, option.on);
        if (zone != kNoDrop) {
            neighbours = applyNeighbourRules(in.neighbourInput(zone, items, i));
            r.isLeftOneUp = neighbours.leftOneUp;
            r.needsDoubleHeightArrows = neighbours.doubleHeightArrows;
            r.isDragAdjacentInMulti = neighbours.adjacentInMulti;
            if (neighbours.type != kNoDrop &&
                !(hit.onlyIfDoubleHeight && !neighbours.boundary && !neighbours.doubleHeightArrows)) {
                r.index = i;
                r.type = neighbours.type;
            }
        }
    }
    in.settle(r, neighbours);
    return r;
}

}   // namespace timeline_drop
