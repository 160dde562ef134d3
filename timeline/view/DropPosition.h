#pragma once

#include "media/EditMode.h"
#include "timeline/source/ShownSource.h"
#include "timeline/view/StripGeometry.h"
#include "timeline/view/StripInput.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <cstdint>
#include <functional>
#include <vector>

class MediaFolder;
class MySinglePic;

// Where dragged items would land when released over a list of items in date order. The rules are the strip's and
// the grid's alike: the zones around one target item, the drop types, the neighbour rules, the committed form a drop
// applies, the "between" behaviour of Option, the auto-scroll zones and the items a drag image shows. The strip's own
// hit test (StripDropTarget) sits on top. No widget is involved.
namespace timeline_drop {

// Hovering drop types; a committed drop uses 1 to 5 (5: between the target and the item after it).
enum DropType : int {
    kNoDrop = -1,
    kBefore = 1,   // halfway into the gap before the target
    kSecondBefore = 2,   // one second before the target
    kSecondAfter = 3,   // one second after the target
    kAfter = 4,   // halfway into the gap after the target
    kBetweenPrevious = 5,   // spread between the item before the target and the target
    kBetweenNext = 6,   // spread between the target and the item after it
};

// The committed pair a drop applies: the target's index and a type 1 to 5; index -2 and type 0 for none.
struct Committed {
    int64_t index = -2;
    int type = 0;
    [[nodiscard]] bool isDrop() const { return index >= -1 && type > 0; }
    bool operator==(const Committed&) const = default;
};
// Type 6 becomes 5 at the same index, 5 becomes 5 at the index before; none for no type.
Committed commit(int64_t index, int hoveringType);

// The type of the zone a point falls in. `slot` is the target's drop slot (its thumb plus half of each gap); the
// thumb is the slot narrowed by half a gap on both sides. Left gap half → 1, left thumb half → 2, right thumb half →
// 3, right gap half → 4; with `between` the left zones give 5 and the right ones 6. The first item's left zone and
// the last item's right zone reach one thumb width further out. kNoDrop outside every zone.
int zoneType(const QPointF& point, const QRectF& slot, double gap, bool isFirst, bool isLast, bool between);

// The neighbour rules that refine a zone's type (or refuse it) by the items left and right of the target.
struct NeighbourInput {
    int type = kNoDrop;
    MySinglePic* target = nullptr;
    MySinglePic* previous = nullptr;   // none for the first item
    MySinglePic* next = nullptr;   // none for the last item
    std::function<bool(const MySinglePic*)> isDragged;
    MediaFolder* selectedFolder = nullptr;
    bool folderMode = false;   // the selected folder is shifted as a whole
};
struct NeighbourResult {
    int type = kNoDrop;
    bool outerEdge = false;   // before the first or after the last item: the outer-edge gap applies
    bool adjacentInMulti = false;   // a one-second drop next to a dragged item
    bool doubleHeightArrows = false;   // at the boundary of the selected folder's row: the tall indicator
    bool leftOneUp = true;   // at such a boundary the item on the left is in the raised row
    bool boundary = false;   // a one-second drop at such a boundary
};
NeighbourResult applyNeighbourRules(const NeighbourInput& in);

// The Option ("between") behaviour of one tick of the drop position. `shelfedAltDragDelay` counts ticks while a
// shelf is shown (the keys count from the third).
struct BetweenInput {
    InputModifiers modifiers;
    bool altDragOverridden = false;   // the stand-in for a force click toggled it
    bool singleItemMode = false;
    int64_t draggedCount = 0;
    bool secondIsShelf = false;
};
struct BetweenResult {
    bool on = false;
    bool clearsOverride = false;   // the keys took over from the toggle
};
BetweenResult betweenBehaviour(const BetweenInput& in, int& shelfedAltDragDelay);

// Auto-scroll during a drag: the pointer x from the strip's left edge within `scrollZone` of an edge that can
// still scroll.
bool wantsAutoScroll(double pointerX, double visibleWidth, double scrolledX, double stripWidth,
                     double scrollZone = 50.0);

// The items a move drag shows under the pointer: the main item, then alternately the item k places after and the
// item k places before it in the dragged list, for k up to 1.5 times the visible slots. Every dragged item still
// moves on the drop.
std::vector<MySinglePic*> presentedItems(const std::vector<MySinglePic*>& dragged, const MySinglePic* main,
                                         int64_t visibleSlots);

// The drop position of one tick under the pointer, the strip's and the grid's (whose cells have no double height).
struct DropResult {
    int64_t index = -1;   // the hovering target; -1 none
    int type = kNoDrop;   // hovering type 1 to 6
    Committed committed;
    bool isMultiAltDragging = false;
    bool isDragAdjacentInMulti = false;
    bool needsDoubleHeightArrows = false;
    bool isLeftOneUp = true;
    bool onlyIfDoubleHeight = false;
    bool usesExtendedDrawArea = false;   // an outer-edge drop
    bool clearsAltOverride = false;
};

// 1 when a move drag let go over `target` only moves the items to or from the shelf: the drag came from the other
// timeline and that one shows nothing, or exactly Option and Command are held (Alt and Ctrl) while a shelf is shown.
// 0 when the drop places them in time.
int selectionMoveType(bool fromOtherTimeline, bool targetIsEmpty, const InputModifiers& modifiers, bool shelfShown);

// What a drop target of the strip or the grid knows of the drag besides the pointer, and the rules that read it.
struct DragState {
    MediaFolder* selectedFolder = nullptr;
    EditMode selectedFolderMode = EditMode::None;
    const PicSet* dragged = nullptr;   // every item of the drag
    InputModifiers modifiers;
    bool altDragOverridden = false;   // Space toggled "between"
    bool secondIsShelf = false;
    int selectionMoveType = 0;   // 1: the drop only moves items to or from the shelf

    [[nodiscard]] bool isDragged(const MySinglePic* pic) const;
    // Whether `target` may take the drop: in folder mode only another folder's items, item by item only undragged
    // ones.
    [[nodiscard]] bool takesDrop(const MySinglePic* target) const;
    // The input of the Option ("between") behaviour.
    [[nodiscard]] BetweenInput betweenInput() const;
    // The input of the neighbour rules for a zone of `type` over item `index` of `items`.
    [[nodiscard]] NeighbourInput neighbourInput(int type, const std::vector<MySinglePic*>& items, int64_t index) const;
    // Completes `result` once its slot is chosen (index and type; kNoDrop for none): no type means no index, the
    // "between" types set the Option flag, the committed form follows, and the outer-edge gap applies when the
    // neighbour rules found the outer edge and there is a drop. A shelf move (with a shelf shown) has no position;
    // only the Option keys' take-over of the toggle stays.
    void settle(DropResult& result, const NeighbourResult& neighbours) const;
};

// --- The strip's drop target.
class StripDropTarget {
public:
    struct Input : DragState {
        QPointF point;   // the pointer in the strip's upward-y coordinates
        QRectF visible;   // the visible stretch (upward y)
        StripGeometry geometry;
        StripGeometry::Rows rows;
        const std::vector<MySinglePic*>* source = nullptr;
        int64_t drawerSelection = -1;   // the folder row chosen in the sidebar (spCategory)
        bool multiSelectionOfTwoOrMore = false;   // this strip's multi-selection (the slots grow for its frames)
    };
    using Result = DropResult;

    // The drop position under the pointer. `shelfedAltDragDelay` carries the Option delay from tick to tick.
    static Result compute(const Input& in, int& shelfedAltDragDelay);

    // The item whose drop zone holds the point (its stretch runs from the middle of the gap before it to the middle
    // of the gap after it; the first and last reach further out), and whether only the tall band over both rows
    // held it. -1 for none.
    struct Hit {
        int64_t index = -1;
        bool onlyIfDoubleHeight = false;
    };
    static Hit picAtLocalPointDD(const Input& in);

    // The item's thumb frame (upward y), or the tall frame over both rows; zero outside the list.
    static QRectF frameForPic(const Input& in, int64_t index, bool checkingDoubleHeight);
    // The drop slot: the frame widened to the middle of both gaps, raised by half a thumb and 8 points on both
    // sides, and grown by the multi-selection frame when the strip shows one.
    static QRectF frameForPicDD(const Input& in, int64_t index, bool tall);
    // The area to redraw around the item.
    static QRectF extendedFrameForPic(const Input& in, int64_t index, bool tall);

private:
    [[nodiscard]] static bool inSelectedRow(const Input& in, const MySinglePic* pic);
};

}   // namespace timeline_drop
