#pragma once

#include "timeline/source/ShownSource.h"
#include "timeline/view/DragAutoScroll.h"
#include "timeline/view/DragPreview.h"
#include "timeline/view/DropPosition.h"
#include "timeline/view/KeyboardLiveMove.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QPointF>
#include <QtCore/QTimer>

#include <vector>

class DraggingSession;
class MyTimelineView;
class MySinglePic;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QPainter;

// The strip's side of dragging: a move drag of the selected items started on the strip (the drop position under the
// pointer 50 times a second, auto-scroll near the ends, the previewed order 0.05 s after the position changed, the
// indicators drawn over the strip, the dragged pictures over the whole window, the date change on release), and
// files dragged in from outside, which go to the import. The rules are the display-free drop engines; this class
// turns events and timers into their inputs and carries out what they answer.
class StripDragAndDrop {
public:
    explicit StripDragAndDrop(MyTimelineView& view);
    ~StripDragAndDrop();
    StripDragAndDrop(const StripDragAndDrop&) = delete;
    StripDragAndDrop& operator=(const StripDragAndDrop&) = delete;

    // --- The move drag (the button stays down on the strip for its whole life).
    void begin(const QPointF& point);
    [[nodiscard]] bool isRunning() const { return m_running; }
    // Until the button goes up after a cancelled drag, its events are swallowed.
    [[nodiscard]] bool isSwallowing() const { return m_running || m_cancelled; }
    void moved(const QPointF& point);
    // The button went up: the drop, when there is a drop position.
    void released(const QPointF& point);
    // Keys while the drag runs; true when taken.
    bool keyPressed(QKeyEvent* event);
    void paint(QPainter& painter) const;

    // The strip under the pointer (this one, the other timeline's, or none outside the timelines).
    [[nodiscard]] MyTimelineView* targetView() const { return m_target; }
    // The pointer's x in this strip's visible stretch while a move drag hovers it.
    [[nodiscard]] std::optional<double> hoveringPointerX() const {
        return m_hovering && m_hovering->m_running ? std::optional<double>(m_hovering->m_pointerX) : std::nullopt;
    }
    // 1 while the drop would only move the items to or from the shelf, 0 while it places them in time.
    [[nodiscard]] int selectionMoveType() const { return m_selectionMoveType; }
    [[nodiscard]] const timeline_drop::StripDropTarget::Result& position() const { return m_position; }
    [[nodiscard]] const drag_preview::Record& preview() const { return m_preview; }
    [[nodiscard]] int previewsPublished() const { return m_published; }

    // --- The keyboard move: Left and Right with Control and Option (Meta and Alt) held; with Command (Ctrl) to the next
    // wide enough gap. True when the key was taken.
    bool liveMoveKey(QKeyEvent* event);
    // The held modifiers changed: the move ends once Control and Option are no longer both held (or Shift is).
    void modifiersChanged(Qt::KeyboardModifiers mods);
    [[nodiscard]] const KeyboardLiveMove& liveMove() const { return m_liveMove; }
    // The main item blinks while the move is armed and no step was made yet.
    [[nodiscard]] bool isLiveMoveHighlighted() const { return m_blink.isValid(); }
    // The highlight of an armed move blinks again from its start; nothing while it is not showing.
    void restartLiveMoveHighlight();

    // --- Files from outside.
    void fileDragEntered(QDragEnterEvent* event);
    void fileDragMoved(QDragMoveEvent* event);
    void fileDragLeft(QDragLeaveEvent* event);
    void fileDropped(QDropEvent* event);
    [[nodiscard]] bool isPotentialFileDropTarget() const { return m_fileHover; }

private:
    [[nodiscard]] timeline_drop::StripDropTarget::Input dropInput(const MyTimelineView& view) const;
    [[nodiscard]] MyTimelineView* stripAt(const QPointF& global) const;
    void setTarget(MyTimelineView* target);
    // The drag's picture over the whole window, from the shown thumbnails of the presented items.
    void beginPresentation(const QPointF& point);
    // The drop view's own painting of a drag that hovers it.
    void paintHoveringDrag(QPainter& painter, const StripDragAndDrop& session) const;
    void tick();
    void autoScrollTick();
    [[nodiscard]] DragAutoScroll::Strip autoScrollStrip() const;
    // The strip auto-scroll moves: the one under the pointer, else the last one it was over.
    [[nodiscard]] MyTimelineView* scrolledStrip() const;
    void publishPreview();
    void end(bool dropped);
    [[nodiscard]] double outerGap() const;
    void stepOuterGap(bool up);
    void endLiveMoveHighlight();
    void paintLiveMove(QPainter& painter) const;
    void updateStatusText();
    // The pointer in the drop view.
    [[nodiscard]] QPointF widgetPointer() const;

    MyTimelineView& m_view;
    MyTimelineView* m_target = nullptr;   // the drop view while the pointer is over a strip
    QPointer<MyTimelineView> m_lastStrip;   // the last strip the drag was over: it scrolls while off
    QPointF m_global;   // the pointer on the screen
    StripDragAndDrop* m_hovering = nullptr;   // the drag (of this strip or the other) over this strip
    int m_selectionMoveType = 0;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_droppedOnMap = false;   // let go over the map, which places the items once the drag has ended
    bool m_fileHover = false;
    bool m_altOverridden = false;   // Space stands in for the force click that toggles "between"
    int m_shelfedAltDragDelay = 0;
    int m_published = 0;
    double m_pointerX = 0.0;   // the pointer in the drop view's viewport (the strip may scroll under it)
    double m_pointerY = 0.0;
    std::vector<MySinglePic*> m_presented;
    DraggingSession* m_session = nullptr;   // the hub's picture of this drag while it runs
    PicSet m_dragged;
    MySinglePic* m_main = nullptr;
    timeline_drop::StripDropTarget::Result m_position;
    drag_preview::Schedule m_schedule;
    drag_preview::Record m_preview;
    QTimer m_redrawTimer;
    DragAutoScroll m_autoScroll;
    QTimer m_autoScrollTimer;
    QTimer m_previewTimer;
    KeyboardLiveMove m_liveMove;
    QTimer m_liveMoveCheck;   // the modifiers can go up while the strip has no focus
    QElapsedTimer m_blink;   // since the highlight began; invalid while none shows
    QTimer m_blinkTimer;
};
