#pragma once

#include "timeline/controller/TimelineView.h"
#include "timeline/view/StripViewInput.h"
#include "timeline/drawing/FixedSizeThumbs.h"
#include "timeline/drawing/StripPainter.h"
#include "timeline/view/DragAutoScroll.h"
#include "timeline/view/LiveResizeTracking.h"
#include "timeline/view/StripCalendar.h"
#include "timeline/view/StripClicks.h"
#include "timeline/view/StripDragSelection.h"
#include "timeline/view/StripFocusRing.h"
#include "timeline/view/StripScrolling.h"
#include "timeline/view/StripKeyNavigation.h"
#include "timeline/view/StripLivePreview.h"
#include "timeline/view/StripGeometry.h"
#include "timeline/view/TimelineDateFormatters.h"
#include "timeline/view/ThumbRefreshGate.h"
#include "timeline/view/TimelineThumbLayers.h"

#include "platform/NotificationCenter.h"
#include "sidebar/SidebarDrop.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <vector>

class MediaFolder;
class MyTimeline;
class QMenu;
class StripDragAndDrop;

namespace platform {
class UserDefaults;
}

// The timeline strip: one row of thumbnails of a timeline's shown list in a horizontal scroll area. It gathers a
// scene (geometry, selection, switches, labels) and paints it with StripPainter; the pictures come from the items'
// layer records, rendered on the view's own queue. Clicks, keys and the wheel go to the display-free input engines
// (StripClicks, StripKeyNavigation, strip_scrolling), which act on the timeline's model; the view carries out the
// scrolls and requests they answer.
class MyTimelineView : public QWidget, public TimelineView {
    Q_OBJECT
public:
    // The press of this time gives the view the keyboard focus: it keeps the selection when it hits no item.
    void setFocusingPressTime(quint64 timestamp) { m_focusingPressTime = timestamp; }

    // What the view reads of the application around it.
    struct Context : strip_view_input::ViewContext {
        std::function<bool()> isFullSourceEmpty;
        // "Today" of the relative day names ("today", "yesterday").
        std::function<platform::Date()> now;
        std::function<double()> storedHeight;   // the height the size slider asks for (82 to 222)
        std::function<double()> mainStripHeight;   // the room of the main timeline (B)
        std::function<bool()> hasSecondTimeline;
        // The timeline the thumb date view is open for; none while it is closed.
        std::function<const MyTimeline*()> dateViewTimeline;
        // The right-click menu for an item (none: empty strip); none when no menu is offered.
        std::function<QMenu*(MySinglePic*, bool livePreviewOn, QWidget* parent)> itemMenu;
        // The held keys switch the live preview on.
        std::function<bool(Qt::KeyboardModifiers)> livePreviewWanted;
        // Files dragged in from outside: whether they can be opened, and opening them (on the shelf for a shelf strip).
        std::function<sidebar::SidebarDropContext()> fileDropContext;
        std::function<bool(const QStringList&, bool)> openDroppedPaths;
    };

    MyTimelineView(MyTimeline& timeline, Context context, QWidget* parent = nullptr);
    ~MyTimelineView() override;

    // The scroll area that holds the view (created with it; the caller puts it in its layout).
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scrollArea; }
    [[nodiscard]] MyTimeline& timeline() const { return m_timeline; }
    [[nodiscard]] const StripGeometry& geometry() const { return m_geometry; }
    [[nodiscard]] QRectF visibleRect() const;
    // The frame of the item on the screen (global coordinates) while it shows in the visible stretch; none otherwise.
    [[nodiscard]] std::optional<QRect> screenFrameOfPic(const MySinglePic* pic) const;
    [[nodiscard]] StripGeometry::Range visibleThumbsRange(int64_t extendedBy) const;
    [[nodiscard]] const TimelineThumbLayers& thumbLayers() const { return *m_layers; }
    [[nodiscard]] const StripScene& lastScene() const { return m_scene; }
    [[nodiscard]] const StripDragAndDrop& dragAndDrop() const { return *m_dnd; }

    // --- TimelineView.
    void refreshPic(MySinglePic* pic) override;
    void redrawAll() override;
    void updateDateFormatters() override;
    void addDateTimeLayers() override;
    bool scrollIfNecessary() override;
    [[nodiscard]] double visibleWidthOfThumb(int64_t index) const override;
    [[nodiscard]] double thumbSize() const override { return m_geometry.thumbSize; }
    void sourceChanged() override;
    [[nodiscard]] std::optional<Anchor> itemToKeepInPlace(bool isPreviewOrigin) const override;
    void focusPic(MySinglePic* pic, double x, bool animated) override;
    void redrawAfterFocussingPossiblePicSelection() override;
    // The strip is no grid: it redraws its items through refreshPic, scrolls only when its timeline asks, and its
    // keyboard move draws its own target.
    void notifyJustRelatedGrid(const std::vector<MySinglePic*>&) override {}
    void setIsScrollingCaredFor(bool) override {}
    void setTimelineDragTargetIndex(int64_t, int64_t, int64_t) override {}
    // While the thumb date view previews a date: the main item, when not fully visible in its previewed place, is
    // centred.
    void scrollUpdateDuringTdv();

    // Recomputes sizes from the stored height and the room, then width, layers and labels; keeps the selected item
    // in place when the sizes change.
    void changedTimelineViewHeight();
    // Width, layer records and labels for the present scroll position.
    void layoutStrip();
    // Every layer of this view goes; the visible ones come back rendered afresh.
    void removeAllThumbsLayers();
    // The item's layers and labels go: it leaves the view.
    void removePicLayers(MySinglePic& pic) { m_layers->removePicLayers(pic); }
    // Covered by the full-screen preview: the thumbnail layers go and nothing is drawn until it is uncovered.
    void setInvisible(bool invisible);
    [[nodiscard]] bool isInvisible() const { return m_scene.isInvisible; }
    // The pixel ratio changed: layers and the pictures and icons drawn for the old one go, the strip is laid out and
    // drawn anew.
    void backingPropertiesChanged();
    // The keyboard focus ring (the timeline scroll view's, while two timelines show) is dimmed while the main
    // window is not the key window.
    void setCustomFocusRingDimmed(bool dimmed);
    [[nodiscard]] bool isCustomFocusRingDimmed() const { return m_isCustomFocusRingDimmed; }
    // The ring drawn around the scroll area now: the keyboard focus ring of the strip that last had the keyboard
    // while two timelines show, or the highlight while files from outside hover over the strip.
    [[nodiscard]] strip_focus_ring::Ring focusRing() const;
    // The ring follows the strip's focus, dimming, file hover, appearance and the scroll area's frame.
    void refreshFocusRing();
    // The main window lost the keyboard: a running live preview looks at the keys again (and ends when they are
    // up), and the keyboard move ends.
    void updateUnderCursorLivePreview();
    void disableArrowsLiveMove();
    // The keyboard move's highlight blinks again from its start when it shows (the main item changed).
    void restartLiveMoveAnim();
    [[nodiscard]] bool isLiveMoveHighlighted() const;
    // One item back or forward, as Left and Right step the strip.
    void stepByArrow(bool right);

    // Pictures of an item for other windows in this strip's colours, one bitmap per screen scale: the grid's opening
    // animation (250 points, darkened when asked) and a jump marker (50 points unless a size is given).
    [[nodiscard]] ScaledThumbImage fullsizeFor(MySinglePic& pic, bool needsDimming) const;
    [[nodiscard]] ScaledThumbImage jumpMarkerImageForPic(MySinglePic& pic, QSizeF size = {50.0, 50.0}) const;

    // A size tracking of the main window: from the size control the thumbnails are rendered once the size has
    // stood still for a tick (0.25 s), else when the tracking ends; the selected item keeps its place throughout.
    void startThumbSizing(bool fromSizeControl);
    void endThumbSizing(bool fromSizeControl);
    [[nodiscard]] const ThumbRefreshGate& refreshGate() const { return m_refreshGate; }

    // The scroll area's viewport changed size (a window resize, another timeline added or removed).
    void viewportResized(const QSize& oldSize);
    // Forwarded from the other strip of the mirrored mode.
    void refreshOwnPic(MySinglePic* pic);
    void redrawOwn();

    // Runs `work` once the strip shows items: now when it does, else after the next source that brings some
    // (after the selection was kept in place for it). A later request replaces one still waiting.
    void whenSourceArrives(std::function<void()> work);

    // The live preview: the item under the pointer while the preview keys are held.
    [[nodiscard]] const StripLivePreview& livePreview() const { return m_livePreview; }
    // The modifier keys changed (held keys as they are now).
    void flagsChanged(Qt::KeyboardModifiers modifiers);
    // The preview moves here from the other strip.
    void takeOverLivePreview();
    // The menu last opened on the strip, while it is open.
    [[nodiscard]] QMenu* openMenu() const { return m_openMenu; }
    [[nodiscard]] bool isQuickScrolling() const { return m_quickScroll.shouldQuickScroll(); }

    // Scrolls: 1 to the start, 2 to the end, 3 one page back, 4 one page forward.
    void animatedScrollWithType(int type);
    void scrollByDateChapter(bool next);
    // Brings the item to the pointer during a drag over this strip (the selection stays as it is), else centres it
    // and makes it the selection (the main item in the selected folder, else the target).
    // False when the strip does not show the item.
    bool scrollToCenterImage(MySinglePic* pic);
    // The pointer's x in the visible stretch while a drag of any kind holds it over this strip; none otherwise.
    [[nodiscard]] std::optional<double> dragPointerX() const;
    // One tick of the scroll that follows a rubber band or an extension drag near an end (a timer runs them).
    void selectionAutoScrollTick();
    [[nodiscard]] bool isSelectionAutoScrolling() const { return m_selectionAutoScroll.isRunning(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The context hears when the view still has the keyboard a moment after taking it.
    void tellWhenKeyboardKept();
    static constexpr int kKeyboardKeptMilliseconds = 10;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public:
    // The selected item's menu, as a right click on it opens it, popped up at a point on the screen.
    void showSelectionMenu(const QPoint& globalPos);

private:
    friend class StripDragAndDrop;
    // Left, Right and the other navigation keys; false when the key is not the strip's.
    bool navigateByKey(StripKeyNavigation::Key key, InputModifiers modifiers, bool repeat);
    void scrolled();
    void updateScene();
    void updateThumbs();
    void updateLabels();
    void scrollTo(double x);
    // The strip's geometry and visible stretch as the scrolling rules read them, for the item at `index`.
    [[nodiscard]] strip_scrolling::FollowInput followInputFor(int64_t index) const;
    // A scroll of the strip's own: thumbnails wait until it is at rest.
    void scrollProgrammatically(double x);
    void quickScrollTick();
    void sizingTick();
    // The scroll bar's knob: every tick while it is held, and once a tick after it was let go.
    void knobTick(bool afterRelease);
    void showMenuFor(MySinglePic* pic, const QPoint& globalPos);
    void applyLivePreview(const StripLivePreview::Answer& answer);
    void checkLivePreview();
    [[nodiscard]] StripLivePreview::Pointer livePreviewPointer() const;
    [[nodiscard]] bool isLivePreviewWanted(Qt::KeyboardModifiers modifiers) const;
    void press(QMouseEvent* event);
    void pressPrepared(const StripClicks::Press& in, const StripClicks::PressResult& result, size_t multiBefore,
                       int64_t mainBefore, const QPointF& point);
    [[nodiscard]] int64_t picAtStripPoint(const QPointF& point) const;
    // --- Drags from a press: the rectangle and the extension run here; a move drag starts in beginMoveDrag.
    void beginMoveDrag(QMouseEvent* event);
    void dragMoved(const QPointF& point);
    // A rubber band or an extension drag at the pointer (widget coordinates); `fromScroll`: the strip moved under it.
    void selectionDragAt(const QPointF& point, bool fromScroll = false);
    [[nodiscard]] DragAutoScroll::Strip selectionAutoScrollStrip() const;
    void applyRectangle();
    void endSelectionDrag(const QPointF& point);
    // A widget point in the strip's own coordinates (upward y), x limited to the visible stretch.
    [[nodiscard]] QPointF stripPoint(const QPointF& point, bool limited) const;
    [[nodiscard]] int dateLabelTypeAt(const QPointF& point) const;
    [[nodiscard]] LiveResizeTracking::Inputs trackingInputs() const;
    // The shown list: the timeline's, or the order the thumb date view previews.
    [[nodiscard]] const std::vector<MySinglePic*>& source() const;
    // The item's place in the shown list; -1 when it is not there.
    [[nodiscard]] int64_t shownIndexOf(const MySinglePic* pic) const;
    [[nodiscard]] bool isDark() const;
    [[nodiscard]] MyTimelineView* mirroredPartner() const;
    [[nodiscard]] FixedSizeThumbs::Inputs fixedSizeInputs() const;

    MyTimeline& m_timeline;
    Context m_context;
    QScrollArea* m_scrollArea = nullptr;
    StripGeometry m_geometry;
    StripCalendar m_calendar;
    LazyTimelineDateFormatters m_formatters;
    StripPainter m_painter;
    std::unique_ptr<TimelineThumbLayers> m_layers;
    LiveResizeTracking m_tracking;
    bool m_isSizingTracked = false;   // a size tracking set the tracking values at its start
    ThumbRefreshGate m_refreshGate;
    QTimer m_sizingTimer;
    QTimer m_knobTimer;
    StripScene m_scene;
    std::unique_ptr<TimelineColors> m_colors;
    QTimer m_thumbsCheck;
    std::vector<platform::ObserverToken> m_tokens;
    bool m_inLayout = false;
    std::function<void()> m_afterSource;
    StripClicks m_clicks;
    quint64 m_focusingPressTime = 0;
    bool m_isCustomFocusRingDimmed = false;
    bool m_hasCustomFocusRing = false;   // the keyboard focus ring stands around this strip
    QPointer<QWidget> m_focusRingOverlay;   // a sibling over the scroll area, made the first time a ring shows
    StripKeyNavigation m_keys;
    QTimer m_deselectTimer;
    QElapsedTimer m_lastPress;
    QElapsedTimer m_activated;   // since the window last became active
    QPointF m_lastPressPoint;
    int m_clickCount = 0;
    // The press a drag may start from.
    StripDragSelection m_dragSelection;
    QTimer m_rectTimer;   // applies the rubber band every 0.05 s
    DragAutoScroll m_selectionAutoScroll;
    QTimer m_selectionScrollTimer;
    QPointF m_selectionPointer;   // the pointer in the viewport during a selection drag
    StripClicks::PressResult m_pressResult;
    InputModifiers m_pressModifiers;
    bool m_pressTaken = false;   // the button is down from a press on this strip
    bool m_dragDecided = false;   // this press's drag (or its absence) is decided
    StripLivePreview m_livePreview;
    QTimer m_livePreviewCheck;
    QPointF m_lastGlobal;   // the pointer as the last mouse event saw it
    StripQuickScroll m_quickScroll;
    QTimer m_quickScrollTimer;
    QMenu* m_openMenu = nullptr;
    // Move drags of the selection and files dropped from outside.
    std::unique_ptr<StripDragAndDrop> m_dnd;
};
