#pragma once

#include "timeline/source/ShownSource.h"
#include "timeline/view/StripGeometry.h"
#include "timeline/view/StripInput.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MyTimeline;
class MySinglePic;

// The selection gestures of a strip while the mouse button is held: the rectangle (a rubber band from the press
// point; the selected folder's items inside it are selected, added with Shift, toggled with Command) and the
// extension (dragging over items: the single selection follows the pointer, Command toggles each item passed,
// Shift grows or shrinks the run around the pressed item). It also decides which gesture, if any, a drag from a
// press starts. Display-free: points are in the strip's own coordinates (upward y, 0 at the bottom edge), the
// widget converts; acts on the timeline's model.
class StripDragSelection {
public:
    enum class Kind { None, Rectangle, Move, Extension };

    // What a drag from the press needs to decide its kind.
    struct DragStart {
        QPointF start;   // where the button went down
        QPointF pointer;   // where it is now
        int clickCount = 1;
        int clicksForDoubleAction = 2;
        InputModifiers pressModifiers;   // held at the press
        InputModifiers modifiersNow;
        bool otherDragRunning = false;   // a drag of another strip (or a move of this one) runs
        bool isPotentialFileDropTarget = false;
        bool blocked = false;   // a sheet, the date view or the full-screen preview is in front
        bool canBeginNewDrag = false;   // the press was taken (the application was not blocked)
        bool wasDeselectOnNextClickPrevented = false;
        bool shouldStartRectSelection = false;
        bool isRemoveDrag = false;
        int64_t mouseDownOnPicIndex = -1;
        int64_t shiftDragStart = -1;
    };
    struct DragDecision {
        Kind kind = Kind::None;
        bool deselectFirst = false;   // the held-back deselection of an empty-space press happens now
        bool shiftFromDoubleClick = false;
    };
    // A drag needs 5 points along either axis.
    static constexpr double kDragDistance = 5.0;

    explicit StripDragSelection(MyTimeline& timeline) : m_timeline(timeline) {}

    [[nodiscard]] DragDecision decideDrag(const DragStart& in) const;

    // --- Per press.
    // Forgets the last gesture's state; the press's modifiers and kind.
    void pressed(InputModifiers modifiers, bool isRemoveDrag, bool isDragOLAllowed, int64_t pressedIndex,
                 int64_t mainOnMouseDown);
    // The run of selected items of the item's folder around it (with `limitedToStartPic` only the side towards the
    // main item of the press).
    void populateStartRanges(MySinglePic* pic, bool limitedToStartPic);
    [[nodiscard]] StripGeometry::Range startRange() const { return m_startRange; }
    void setCmdDeselect(int64_t index) { m_cmdDeselect = index; }

    // --- Gesture start and end.
    // The selection as the gesture began (the multi-selection with the main item).
    void takeStartSet();
    void beginRectangle(const QPointF& start);
    void beginExtension(bool shiftFromDoubleClick);
    // The rectangle is applied once more and the main item chosen (rectangle), the gesture state goes.
    void end(const QPointF& pointer, const std::function<QPointF(int64_t)>& centreOf);
    [[nodiscard]] bool isRectangle() const { return m_kind == Kind::Rectangle; }
    [[nodiscard]] bool isExtension() const { return m_kind == Kind::Extension; }

    // --- Rubber band.
    struct Band {
        QPointF start;
        QPointF pointer;
        QRectF visible;
        bool boxed = false;   // two strips shown in colour: the band stays inside the strip's box
        bool firstTimeline = true;
    };
    // The band's frame for the pointer, as drawn (normalized: the rectangle between the two corners).
    static QRectF rubberBand(const Band& band);
    // The rectangle `r` selects the selected folder's items whose slots it reaches in the raised row (image
    // bottom at `activeMoveTop`).
    void applyRectangle(const QRectF& r, const StripGeometry& geometry, float activeMoveTop);
    [[nodiscard]] const QRectF& rectangle() const { return m_rect; }
    void setRectangle(const QRectF& r) { m_rect = r; }
    // After a rectangle: the main item (Command's given-back item, else the one nearest to the pointer).
    void setNewMainIfNec(const QPointF& pointer, const std::function<QPointF(int64_t)>& centreOf);

    // --- Extension.
    // One step to the pointer, split into steps of at most half a thumb so that no item is passed over.
    void extensionStep(const QPointF& pointer, double thumbSize, const std::function<int64_t(const QPointF&)>& picAt);
    void extendAt(const QPointF& point, const std::function<int64_t(const QPointF&)>& picAt);

    // --- Neighbour rules.
    // Next to each other, or only items of other folders between them (the one just before the later is not
    // looked at).
    [[nodiscard]] bool isAdjacent(const MySinglePic* a, const MySinglePic* b) const;
    // The item that becomes main when `pic` leaves the selection: the farther of its two neighbours in the set
    // (the earlier on a tie), the only one, or none.
    [[nodiscard]] MySinglePic* nextMainAfterMultiDeselecting(MySinglePic* pic, const PicSet& selection) const;

    [[nodiscard]] const std::vector<MySinglePic*>& cmdDragAffectionOrder() const { return m_order; }
    [[nodiscard]] MySinglePic* wasMainCache() const { return m_wasMainCache; }

private:
    [[nodiscard]] bool inSelectedFolder(const MySinglePic* pic) const;
    [[nodiscard]] MySinglePic* itemAt(int64_t index) const;
    [[nodiscard]] bool singleItemMode() const;
    void commandDrag(MySinglePic* x);
    void shiftDrag(MySinglePic* x);

    MyTimeline& m_timeline;
    Kind m_kind = Kind::None;
    bool m_wasCmdOnDown = false;
    bool m_wasShiftOnDown = false;
    bool m_isRemoveDrag = false;
    bool m_isDragOLAllowed = false;
    int64_t m_shiftDragStart = -1;
    int64_t m_mainOnMouseDown = -1;
    int64_t m_cmdDragCurrent = -1;
    int64_t m_cmdDragLast = -1;
    int64_t m_cmdDeselect = -1;
    StripGeometry::Range m_startRange;
    std::optional<PicSet> m_startSet;
    std::vector<MySinglePic*> m_order;
    MySinglePic* m_wasMainCache = nullptr;
    QRectF m_rect;
    QPointF m_start;
    std::optional<QPointF> m_lastLocation;
};
