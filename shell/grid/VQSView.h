#pragma once

#include "grid/GridAutoScroll.h"
#include "grid/GridDropTarget.h"
#include "grid/GridGeometry.h"
#include "grid/GridKeyMap.h"
#include "grid/GridLabelPlanner.h"
#include "grid/GridRubberBand.h"
#include "timeline/controller/TimelineView.h"
#include "timeline/drawing/StripPainter.h"
#include "timeline/source/ShownSource.h"
#include "timeline/view/StripCalendar.h"
#include "timeline/view/StripClicks.h"
#include "timeline/view/StripKeyNavigation.h"
#include "timeline/view/StripViewInput.h"
#include "timeline/view/TimelineDateFormatters.h"
#include "timeline/view/DragPreview.h"
#include "timeline/view/DropPosition.h"
#include "timeline/view/KeyboardLiveMove.h"
#include "timeline/view/TimelineThumbLayers.h"

#include "platform/NotificationCenter.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QListView>

#include <functional>
#include <memory>
#include <vector>

class DraggingSession;
class QMenu;
class GridListModel;
class MediaFolder;
class MyTimeline;
class TimelineColors;

namespace platform {
class UserDefaults;
}

// A grid view: a QListView in icon mode over a GridListModel of its timeline's shown list. Cells are painted by
// the strip's painter (frame, halo, mat and the picture the item's layer record holds, rendered on the view's own
// queue); the selection is the timeline's, so QListView's selection, drags and rubber band are off and the grid's
// clicks, keys and rectangle act through the timeline's engines. Row labels, the drop marker, the rectangle and the
// focus ring are painted over the viewport. The arithmetic is GridGeometry's.
class VQSView : public QListView, public TimelineView {
    Q_OBJECT
public:
    // The press of this time gives the view the keyboard focus: it keeps the selection when it hits no item.
    void setFocusingPressTime(quint64 timestamp) { m_focusingPressTime = timestamp; }

    // What the view reads of the application around it.
    struct Context : strip_view_input::ViewContext {
        // Escape: the state it reads and the actions beyond the grid's own target.
        std::function<GridKeyMap::EscapeState()> escapeState;
        std::function<void(GridKeyMap::EscapeAction)> escape;
        // The timeline's keyboard live move: whether it is armed, and a step of it. Without them the grid runs the
        // move itself (Control and Option held while it has the keys).
        std::function<bool()> isLiveMoveArmed;
        std::function<void(bool right, int64_t step)> liveMove;
        // The grid with the keyboard focus became the one the previews follow.
        std::function<void(VQSView*)> becameFirstResponder;
        // Files dragged in from outside: whether the import takes them, and handing them to it (with the shelf
        // flag of the grid's timeline); true when it took them.
        std::function<bool(const QStringList&)> acceptsFileDrop;
        std::function<bool(const QStringList&, bool addingToShelf)> openDroppedPaths;
        // The timeline the thumb date view is open for; none while it is closed. The grid dims what the view does
        // not change, as the strip does.
        std::function<const MyTimeline*()> dateViewTimeline;
        // Items the application adds to the menu of a clicked item (its markers, a movie's positions).
        std::function<void(QMenu&, MySinglePic&)> extendItemMenu;
        // Milliseconds that never go back, for the auto-scroll of a drag; a steady clock when none is given.
        GridAutoScroll::Clock clock;
    };

    // thumbCacheIndex: the items' layer record this grid uses (3 the main grid, 4 the second).
    VQSView(MyTimeline& timeline, int64_t thumbCacheIndex, Context context, QWidget* parent = nullptr);
    ~VQSView() override;

    [[nodiscard]] MyTimeline& theTimelineView() const { return *m_timeline; }
    // Shows another timeline's list (the split's grids swap timelines when the timelines do).
    void setTheTimelineView(MyTimeline& timeline);
    [[nodiscard]] GridListModel& gridModel() const { return *m_model; }
    [[nodiscard]] const GridGeometry& geometry() const { return m_geometry; }
    [[nodiscard]] int64_t columns() const;
    [[nodiscard]] int64_t thumbCacheIndex() const { return m_thumbCacheIndex; }
    [[nodiscard]] const TimelineThumbLayers& thumbLayers() const { return *m_layers; }
    [[nodiscard]] const StripPainter& painter() const { return m_painter; }

    // The base size of the thumbs (the size slider's value) and the row labels.
    void setThumbSize(double baseSize);
    void setLabelsShown(bool shown);
    [[nodiscard]] bool labelsShown() const { return m_geometry.labelBand > 0.0; }
    // Starts (or stops) presenting the timeline: it reports its changes to this grid while it is shown.
    void setPresenting(bool on);
    [[nodiscard]] bool isPresenting() const { return m_presenting; }
    // The grid inside the full-screen preview may dim every item that is not a keeper.
    void setDimsNonKeepers(bool dims);
    [[nodiscard]] bool dimsNonKeepers() const { return m_dimsNonKeepers; }
    static constexpr double kNonKeeperAlpha = 0.3;

    // --- TimelineView: what the timeline asks of the grid that presents it.
    void refreshPic(MySinglePic* pic) override;
    void redrawAll() override;
    void updateDateFormatters() override;
    void addDateTimeLayers() override;
    bool scrollIfNecessary() override;
    [[nodiscard]] double visibleWidthOfThumb(int64_t index) const override;
    [[nodiscard]] double thumbSize() const override { return m_geometry.cell.thumbSize; }
    void sourceChanged() override;
    void notifyJustRelatedGrid(const std::vector<MySinglePic*>& pics) override;
    // The main item (or the target) comes into view unless another party cares for the scrolling.
    void redrawAfterFocussingPossiblePicSelection() override { scrollIfNecessary(); }

    // --- The grid's services.
    // The item's thumb square in the grid's content (downward y from the first row); empty when not shown.
    [[nodiscard]] QRectF frameForPic(MySinglePic* pic) const;
    // The item at a viewport point; with snapping the nearest cell's item even between thumbs.
    [[nodiscard]] MySinglePic* picAtLocalPoint(QPointF point, bool snappingToGrid) const;
    // The visible part of the content.
    [[nodiscard]] QRectF trueVisibleRect() const;
    // Items of the rows in view (the rows touched; with trueVisible only those wholly in view).
    [[nodiscard]] GridGeometry::Range visibleThumbsRange(bool trueVisible) const;
    [[nodiscard]] double currentScrollPos() const;
    // Brings the main item (or the selection target) into view, whoever asks.
    void scrollMainVisible();
    // The same once the rows are laid out at the view's present size (a grid just shown or resized lays them out
    // later).
    void scrollMainVisibleLaidOut();
    // One item back or forward, as Left and Right with these modifiers step the grid (the previews bar's arrows and
    // wheel).
    void stepByArrow(bool right, Qt::KeyboardModifiers modifiers = {});
    // The context menu of the selection (its ratings), owned by the caller; none without a main item.
    [[nodiscard]] QMenu* selectionMenu(QWidget* parent);
    // The grid's whole context menu for its main item: the selection's items and what the application adds for the
    // item (markers, movie positions); owned by the caller, none without a main item.
    [[nodiscard]] QMenu* mainItemMenu(QWidget* parent);
    // While set, the grid does not scroll by itself when its timeline's selection changes (an undo restores a
    // selection and scrolls once it is complete).
    [[nodiscard]] bool isScrollingCaredFor() const { return m_isScrollingCaredFor; }
    void setIsScrollingCaredFor(bool caredFor) override { m_isScrollingCaredFor = caredFor; }
    // Across a rebuild of the shown list: the main item when it is in view, else the first item of the first row
    // wholly in view, with its top's distance from the viewport's top; and the item put back at that distance.
    [[nodiscard]] std::optional<Anchor> itemToKeepInPlace(bool isPreviewOrigin) const override;
    void focusPic(MySinglePic* pic, double y, bool animated) override;
    void centerMain();
    // Centres the item unless its thumb is wholly in view (an item the grid does not show changes nothing).
    void centerPicIfNotFullyVisible(MySinglePic* pic);
    // An item of another folder the grid marks as target (the timeline's), and its removal.
    [[nodiscard]] MySinglePic* currentSelectionTarget() const;
    void setCurrentSelectionTarget(MySinglePic* pic);
    void clearOldSelectionTarget(MySinglePic* pic);
    // The selection hidden while its items are dragged; held weakly.
    void setHiddenPicSelection(MySinglePic* pic);
    void setHiddenMultiSelection(const PicSet* pics);
    [[nodiscard]] MySinglePic* hiddenPicSelection() const;
    [[nodiscard]] PicSet hiddenMultiSelection() const;
    // A closed folder's items leave the rows, the hidden selection and the target.
    void forgetFolder(const MediaFolder* folder);
    // A timeline drag's drop marker: index, type (1 to 5) and direction; -1 clears it.
    void setTimelineDragTargetIndex(int64_t index, int64_t type, int64_t direction) override;
    [[nodiscard]] int64_t shownDropIndex() const { return m_dropIndex; }
    [[nodiscard]] int64_t shownDropType() const { return m_dropType; }
    // The grid's own keyboard move of its timeline's selection.
    [[nodiscard]] const KeyboardLiveMove& liveMove() const { return *m_liveMove; }
    // The keyboard move ends where it stands (a click or another key elsewhere in the application).
    void disableArrowsLiveMove() { endLiveMove(); }
    // A drag of the selection runs from this grid (from a press on a selected item of the selected folder).
    [[nodiscard]] bool isMovingSelection() const { return m_moving; }
    // The grid under the pointer while this grid's drag runs: this one, the other timeline's grid, or none.
    [[nodiscard]] VQSView* targetGrid() const { return m_dragOver; }
    // 1 while the drop would only move the items to or from the shelf, 0 while it places them in time.
    [[nodiscard]] int selectionMoveType() const { return m_selectionMoveType; }
    // The drag's drop position (in the target grid's list), its previewed order (published 0.05 s after the position
    // changed) and the items its pictures show under the pointer.
    [[nodiscard]] const GridDropTarget::Result& dropPosition() const { return m_position; }
    [[nodiscard]] const drag_preview::Record& dragPreview() const { return m_preview; }
    [[nodiscard]] int previewsPublished() const { return m_published; }
    [[nodiscard]] const std::vector<MySinglePic*>& presentedItems() const { return m_presented; }
    // The drop lies before the first or after the last item (the outer-edge gap shows under the pointer).
    [[nodiscard]] bool usesDdExtendedDrawArea() const { return m_moving && m_position.usesExtendedDrawArea; }
    [[nodiscard]] bool isRectSelecting() const { return m_rubberBandActive; }
    void endAutoScroll() { m_autoScroll->stop(); }
    // The highlight while acceptable files from outside hover over the grid.
    void showExternalDraggingFeedback();
    void hideExternalDraggingFeedback();
    [[nodiscard]] bool externalDraggingFeedback() const { return m_fileHover; }
    // The main item's thumb square in the viewport (the thumb date view points at it), after scrolling it into view.
    [[nodiscard]] QRectF selectedThumbRectCalculated() const;
    void revealPopover();
    // Keeps the main item in view while its date is edited.
    void scrollUpdateDuringTdv() { scrollMainVisible(); }
    // Selects the item that carries the jump marker (1 to 5), choosing its folder first when it belongs to another,
    // and centres it; during a drag over this grid the selection stays and the item's row comes under the pointer.
    // False when no shown item carries it.
    bool jumpToMarkedPhotoWithTag(int64_t tag);
    void removeAllThumbsLayers();
    // The item's layers and labels go: it leaves the view.
    void removePicLayers(MySinglePic& pic) { m_layers->removePicLayers(pic); }
    // The focus ring is dimmed while the main window is not the key window: it stays drawn, in grey, around the grid
    // that keeps its window's focus.
    void setCustomFocusRingDimmed(bool dimmed);
    [[nodiscard]] bool isCustomFocusRingDimmed() const { return m_isCustomFocusRingDimmed; }
    // While the pane beside the grid shows the split's focus ring, the grid draws none of its own, focused or not.
    void setFocusRingGivenAway(bool givenAway);
    [[nodiscard]] bool showsFocusRing() const;
    // Drops what marks the grid for a moment: the highlight of files dragged over it and a timeline drag's drop
    // marker.
    void clearHighlighting();
    // Holds the item at the top of the view (the main item while it is wholly in view) where it stands: through the
    // layouts while held, and once more after the layouts that the release finds pending.
    void fixScrollPosition(bool fix);
    [[nodiscard]] bool isScrollPositionFixed() const { return m_scrollFix.has_value(); }
    void removeAllDateLayers();
    void updateDateLayers();
    [[nodiscard]] const std::vector<GridLabelPlanner::Label>& rowLabels() const { return m_labels; }
    // Rows must be laid out again before the next drawing.
    [[nodiscard]] bool isMissingRowHeightValidation() const { return m_missingRowHeightValidation; }
    void setIsMissingRowHeightValidation(bool on) { m_missingRowHeightValidation = on; }

    // The opening animation: pending until the grid's controller sets it up, never played while held off; it plays on
    // the main item when the grid shows that item.
    void setIsStartAnim(bool pending) { m_startAnimPending = pending; }
    [[nodiscard]] bool isStartAnim() const { return m_startAnimPending; }
    void setForcePreventStartAnim(bool prevent) { m_startAnimPrevented = prevent; }
    [[nodiscard]] bool isForcePreventStartAnim() const { return m_startAnimPrevented; }
    // Plays the pending animation; it is no longer pending, and false when it does not play.
    bool playStartAnim();
    // The item the animation runs on; none while it does not run.
    [[nodiscard]] MySinglePic* startAnimItem() const;

    // Paints one cell (the delegate's call).
    void paintCell(QPainter& painter, const QRect& rect, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    static constexpr int kKeyboardKeptMilliseconds = 10;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The grid takes the wheel itself only to keep QListView from starting its own drags; scrolling is QListView's.
    void startDrag(Qt::DropActions) override {}

private:
    // Left, Right and the other navigation keys of the grid's timeline; false when the key is not the grid's.
    bool navigateByKey(StripKeyNavigation::Key key, InputModifiers modifiers, bool repeat);
    bool showMainItem();
    void relayout();
    void updateScene();
    void updateThumbs();
    void updateLabels();
    void press(QMouseEvent* event);
    void updateRubberBand(const QPointF& viewportPoint, bool final);
    void postBandPreview(PicSet selection, const std::vector<MySinglePic*>& covered, QPointF viewportPoint);
    void scrollToY(double y);
    // The drag of the selection: its start, the drop position under the pointer (with the auto-scroll near the top and
    // bottom edges), the previewed order, its keys, its drop and its end.
    void beginMove();
    // The grid whose viewport holds the point on the screen (this one first); the drag then hovers it.
    [[nodiscard]] VQSView* gridAt(const QPointF& global);
    void setDragOver(VQSView* grid);
    // The grid auto-scroll moves: the one under the pointer, else the last one the drag was over.
    [[nodiscard]] VQSView* scrolledGrid() const;
    [[nodiscard]] QPointF dragPointerIn(const VQSView& grid) const;
    // The drag this grid's keys belong to: its own, or the other grid's drag hovering it (which took the keyboard).
    [[nodiscard]] VQSView* keysDrag();
    // The drag's picture over the whole window, from the shown thumbnails of the presented items.
    void beginPresentation();
    void dragTick();
    void publishPreview();
    bool moveKeyPressed(QKeyEvent* event);
    // Control and Option going down arm the keyboard move, going up (or Shift) end it.
    void liveMoveModifiersChanged(Qt::KeyboardModifiers mods);
    void endLiveMove();
    void dropSelection();
    void endMove(bool dropped = false);
    // "thumbDragWillEnd", once per drag: at the drop, or at the end of a drag given up.
    void announceDragEnd();
    [[nodiscard]] double outerGap() const;
    // The status text names the outer-edge gap while a drop would use it.
    void updateDragStatusText();
    // A drag (of this grid or the other) hovering this grid: its pictures under the pointer and its previewed order.
    void paintDrag(QPainter& painter) const;
    [[nodiscard]] QPointF toContent(const QPointF& viewportPoint) const;
    [[nodiscard]] const std::vector<MySinglePic*>& source() const;
    [[nodiscard]] bool isDark() const;
    [[nodiscard]] bool inSelectedFolder(const MySinglePic* pic) const;

    MyTimeline* m_timeline;
    int64_t m_thumbCacheIndex;
    bool m_startAnimPending = false;
    bool m_startAnimPrevented = false;
    std::weak_ptr<MySinglePic> m_startAnimPic;
    QVariantAnimation* m_startAnim = nullptr;
    double m_startAnimProgress = 1.0;
    Context m_context;
    GridListModel* m_model;
    GridGeometry m_geometry;
    StripPainter m_painter;
    StripScene m_scene;
    std::vector<MySinglePic*> m_one;   // the one-item list a cell is painted from
    std::unique_ptr<TimelineColors> m_colors;
    std::unique_ptr<TimelineThumbLayers> m_layers;
    StripCalendar m_calendar;
    LazyTimelineDateFormatters m_formatters;
    std::vector<GridLabelPlanner::Label> m_labels;
    std::unique_ptr<StripClicks> m_clicks;
    quint64 m_focusingPressTime = 0;
    std::unique_ptr<StripKeyNavigation> m_keys;
    std::unique_ptr<KeyboardLiveMove> m_liveMove;
    std::vector<platform::ObserverToken> m_tokens;
    QTimer m_thumbsCheck;
    QTimer m_deselectTimer;
    QElapsedTimer m_lastPress;
    QElapsedTimer m_activated;
    QPointF m_lastPressPoint;
    int m_clickCount = 0;
    bool m_presenting = false;
    bool m_dimsNonKeepers = false;
    bool m_missingRowHeightValidation = false;
    // The rectangle being drawn: its start in content coordinates, its moving corner, the selection at its start.
    bool m_rubberBandActive = false;
    QPointF m_bandStart;
    QPointF m_bandEnd;
    InputModifiers m_bandModifiers;
    PicSet m_bandStartSelection;
    std::optional<GridRubberBand::Preview> m_bandPosted;   // the rectangle's selection last posted while drawn
    MySinglePic* m_bandStartMain = nullptr;
    std::weak_ptr<MySinglePic> m_hiddenMain;
    std::vector<std::weak_ptr<MySinglePic>> m_hiddenMulti;
    int64_t m_dropIndex = -1;
    int64_t m_dropType = -1;
    int64_t m_dropDirection = -1;
    bool m_dropMarkerAfter = false;   // the marker stands right of its item
    bool m_moveCandidate = false;
    bool m_moving = false;
    QPointF m_movePress;
    QPointF m_global;   // the drag's pointer on the screen (a grid may scroll under it)
    VQSView* m_dragOver = nullptr;   // the grid under the pointer while this grid's drag runs
    QPointer<VQSView> m_lastGrid;   // the last grid the drag was over: it scrolls while the pointer is off
    VQSView* m_hovering = nullptr;   // the drag (of this grid or the other) over this grid
    int m_selectionMoveType = 0;
    InputModifiers m_dragModifiers;   // the keys held, from the drag's last mouse or key event
    bool m_altOverridden = false;   // Space stands in for the force click that toggles "between"
    int m_shelfedAltDragDelay = 0;
    int m_published = 0;
    bool m_endAnnounced = false;   // "thumbDragWillEnd" went out for the running drag
    MySinglePic* m_moveMain = nullptr;
    PicSet m_moveDragged;
    bool m_droppedOnMap = false;   // the drag ended over the map, which places the items
    std::vector<MySinglePic*> m_presented;
    DraggingSession* m_session = nullptr;   // the hub's picture of the drag while it runs
    GridDropTarget::Result m_position;
    drag_preview::Schedule m_schedule;
    drag_preview::Record m_preview;
    QTimer m_dragTimer;
    QTimer m_previewTimer;
    QElapsedTimer m_steadyClock;
    std::unique_ptr<GridAutoScroll> m_autoScroll;
    bool m_fileHover = false;
    bool m_isCustomFocusRingDimmed = false;
    bool m_focusRingGivenAway = false;
    // The item held in place and its distance from the viewport's top while the scroll position is fixed.
    struct ScrollFix {
        std::weak_ptr<MySinglePic> pic;
        double y = 0.0;
        bool held = false;
    };
    std::optional<ScrollFix> m_scrollFix;
    void applyScrollFix();
    bool m_isScrollingCaredFor = false;
};
