#include "shell/timeline/StripDragAndDrop.h"

#include "shell/controls/DroppedPaths.h"
#include "shell/timeline/MyTimelineView.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"
#include "timeline/drawing/DragOverlay.h"
#include "timeline/drawing/DrawingHelpers.h"
#include "timeline/drawing/StripPainter.h"
#include "timeline/view/DraggingSession.h"
#include "timeline/view/DropDates.h"
#include "timeline/view/DropIndicators.h"
#include "timeline/view/LiveMoveMarks.h"
#include "timeline/view/StripViewInput.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "sidebar/SidebarDrop.h"
#include "platform/NotificationNames.h"

#include <QtCore/QPointer>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

using timeline_drop::StripDropTarget;

// Ctrl stands for Command, Alt for Option and Meta for Control.
InputModifiers currentModifiers() {
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    return InputModifiers{.shift = mods.testFlag(Qt::ShiftModifier),
                          .control = mods.testFlag(Qt::MetaModifier),
                          .option = mods.testFlag(Qt::AltModifier),
                          .command = mods.testFlag(Qt::ControlModifier)};
}

const QString kGapKey = QStringLiteral("dragGapOuterEdges");
constexpr int kRedrawIntervalMs = 20;

// A polygon of upward y in the widget's downward y.
QPolygonF flippedPolygon(const QPolygonF& polygon, double height) {
    QPolygonF out;
    for (const QPointF& p : polygon) {
        out << QPointF(p.x(), height - p.y());
    }
    return out;
}

QColor rgbF(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

// The brackets and pointers of one arrow (upward y frames), in the colours of the appearance and mode.
struct ArrowPainter {
    QPainter& painter;
    double height;
    double thumbSize;
    bool dark;
    bool extendedArea;
    bool doubleHeight;
    bool leftOneUp;
    double rowLift;   // the raised row's height above the other

    void fill(const QPolygonF& upward, const QColor& color) const {
        painter.setBrush(color);
        painter.drawPolygon(flippedPolygon(upward, height));
    }
    void pointer(int type, double x, double y, const QColor& color) const {
        QPolygonF p;
        if (type == 1) {
            p << QPointF(x, y) << QPointF(x - 5, y - 5) << QPointF(x - 5, y + 5);
        } else {
            p << QPointF(x, y) << QPointF(x + 5, y - 5) << QPointF(x + 5, y + 5);
        }
        fill(p, color);
    }
    void draw(int k, int mode, QRectF g) const {
        const bool warn = mode != 1;
        QColor bracket = dark ? (warn ? rgbF(0.944, 0.48, 0.44) : QColor(Qt::white))
                              : (warn ? QColor(Qt::red) : QColor(Qt::darkGray));
        if (extendedArea) {
            bracket = QColor(255, 149, 0);
        }
        const QColor outer = warn ? rgbF(0.92, 0.618, 0.589) : (dark ? QColor(Qt::lightGray) : rgbF(0.67, 0.67, 0.67));
        const QColor inner = warn ? rgbF(0.944, 0.48, 0.44) : (dark ? QColor(Qt::white) : rgbF(0.52, 0.52, 0.52));
        painter.setPen(Qt::NoPen);
        switch (k) {
        case 0:
        case 4:
            fill(DrawingHelpers::dropBracketOfTypeWithSize(0, thumbSize, g), bracket);
            break;
        case 1:
        case 5:
            fill(DrawingHelpers::dropBracketOfTypeWithSize(1, thumbSize, g), bracket);
            break;
        case 2:
            fill(DrawingHelpers::dropBracketOfTypeWithSize(2, thumbSize, QRectF(g.right() + 1, g.y(), 2, g.height())),
                 bracket);
            break;
        case 3:
            fill(DrawingHelpers::dropBracketOfTypeWithSize(3, thumbSize, QRectF(g.x() - 3, g.y(), 2, g.height())),
                 bracket);
            break;
        default:
            break;
        }
        if (k != 4 && k != 5) {
            return;
        }
        QRectF r1 = g;
        QRectF r2 = g;
        if (doubleHeight) {
            r1.setHeight(r1.height() - rowLift);
            r2.setHeight(r2.height() - rowLift);
            (leftOneUp ? r1 : r2).translate(0, rowLift);
        }
        const bool tall = r1.height() > 90;
        for (QRectF* r : {&r1, &r2}) {
            const double inset = std::floor(r->height() * (tall ? 0.17 : 0.25));
            r->adjust(0, inset, 0, -inset);
        }
        const QRectF& r = k == 5 ? r1 : r2;
        const int type = k == 5 ? 1 : 2;
        const double innerX = k == 5 ? r.right() - 8 : r.x() + 8;
        const double outerX = k == 5 ? r.right() - 3 : r.x() + 3;
        std::vector<double> ys{r.bottom(), r.y()};
        if (tall) {
            ys.push_back(r.y() + std::floor(r.height() / 2));
        }
        for (double y : ys) {
            pointer(type, outerX, y, outer);
        }
        for (double y : ys) {
            pointer(type, innerX, y, inner);
        }
    }
};

}   // namespace

StripDragAndDrop::StripDragAndDrop(MyTimelineView& view) : m_view(view), m_liveMove(view.m_timeline) {
    m_liveMoveCheck.setInterval(500);
    QObject::connect(&m_liveMoveCheck, &QTimer::timeout, &m_view,
                     [this] { modifiersChanged(QGuiApplication::queryKeyboardModifiers()); });
    // The highlight is drawn anew some thirty times a second while it blinks.
    m_blinkTimer.setInterval(33);
    QObject::connect(&m_blinkTimer, &QTimer::timeout, &m_view, [this] { m_view.update(); });
    m_redrawTimer.setInterval(kRedrawIntervalMs);
    QObject::connect(&m_redrawTimer, &QTimer::timeout, &m_view, [this] { tick(); });
    m_autoScrollTimer.setInterval(DragAutoScroll::kTickMs);
    QObject::connect(&m_autoScrollTimer, &QTimer::timeout, &m_view, [this] { autoScrollTick(); });
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(drag_preview::Schedule::kDelayMs);
    QObject::connect(&m_previewTimer, &QTimer::timeout, &m_view, [this] { publishPreview(); });
}

StripDragAndDrop::~StripDragAndDrop() {
    if (m_hovering && m_hovering != this) {
        m_hovering->m_target = nullptr;
    }
    if (m_target && m_target != &m_view) {
        m_target->m_dnd->m_hovering = nullptr;
    }
}

QPointF StripDragAndDrop::widgetPointer() const {
    const MyTimelineView& view = m_target ? *m_target : m_view;
    return {m_pointerX + view.visibleRect().x(), m_pointerY};
}

MyTimelineView* StripDragAndDrop::stripAt(const QPointF& global) const {
    for (MyTimeline* shown : m_view.m_timeline.controller().visibleTimelines()) {
        auto* strip = dynamic_cast<MyTimelineView*>(shown->view());
        if (!strip || !strip->isVisible()) {
            continue;
        }
        const QWidget* viewport = strip->scrollArea()->viewport();
        if (viewport->rect().contains(viewport->mapFromGlobal(global).toPoint())) {
            return strip;
        }
    }
    return nullptr;
}

// The pointer went over another strip, or off the timelines: each strip paints the drag while it hovers it.
void StripDragAndDrop::setTarget(MyTimelineView* target) {
    if (target == m_target) {
        return;
    }
    if (m_target) {
        m_target->m_dnd->m_hovering = nullptr;
        m_target->update();
    }
    m_target = target;
    m_position = {};
    m_shelfedAltDragDelay = 0;
    m_schedule.reset();   // another list: the next position is a new one
    if (m_target) {
        m_lastStrip = m_target;
        m_target->m_dnd->m_hovering = this;
        m_target->update();
        // The strip a move drag enters takes the keyboard and becomes the one the previews follow.
        if (m_running) {
            m_target->setFocus(Qt::OtherFocusReason);
            m_view.m_timeline.controller().setLastFirstResp(&m_target->m_timeline);
        }
    }
}

double StripDragAndDrop::outerGap() const {
    platform::UserDefaults* defaults = m_view.m_context.defaults;
    const int index = defaults ? drop_dates::outerEdgeGapIndex(defaults->value(kGapKey)) : 0;
    return drop_dates::outerEdgeGap(index);
}

void StripDragAndDrop::begin(const QPointF& point) {
    MyTimeline& timeline = m_view.m_timeline;
    MyTimelinesController& controller = timeline.controller();
    TimelinesHub& hub = controller.hub();
    m_main = timeline.picSelection();
    if (!m_main) {
        return;
    }
    controller.dragStartedFrom(timeline, MyTimelinesController::Gesture::Move);
    m_running = true;
    m_cancelled = false;
    m_altOverridden = false;
    m_shelfedAltDragDelay = 0;
    m_published = 0;
    m_position = {};
    m_schedule.reset();
    m_preview = {};
    const std::optional<PicSet> all = timeline.allSelectedThumbs();
    m_dragged = all ? *all : PicSet{m_main};
    const std::vector<MySinglePic*> list = hub.selectedFolderMode() == EditMode::Folder
                                               ? timeline.sortedVisibleThumbsFromSelectedFolder()
                                               : timeline.sortedAllSelectedThumbsArray();
    m_presented = timeline_drop::presentedItems(list, m_main, m_view.visibleThumbsRange(0).length);
    drag_preview::clearTempDate(m_main);
    platform::NotificationCenter::main().post(notifications::kThumbDragWillStart, m_main);
    // With two timelines the other one hides its own selection until the drag ends.
    controller.redrawDraggedPics(m_presented, timeline);
    beginPresentation(point);
    setTarget(&m_view);
    moved(point);
    m_redrawTimer.start();
}

void StripDragAndDrop::beginPresentation(const QPointF& point) {
    MyTimeline& timeline = m_view.m_timeline;
    m_session = timeline.controller().hub().newDraggingSession();
    if (!m_session) {
        return;
    }
    DraggingSession::Start start;
    start.type = DraggingSession::Type::Timeline;
    start.pointer = m_view.mapToGlobal(point);
    start.selectionCount = drag_overlay::draggedCount(*m_main, timeline.multiSelectionNEW().size());
    const QColor accent = m_view.palette().color(QPalette::Highlight);
    // The shown pictures start where they are drawn; the main item is shown, it was pressed.
    for (MySinglePic* pic : m_presented) {
        if (!m_view.screenFrameOfPic(pic)) {
            continue;
        }
        const QRectF picture =
            StripPainter::placeCell(m_view.m_scene, *pic, mediaItem::indexInSource_filtered(*pic)).layerRect;
        start.items.push_back({QRectF(m_view.mapToGlobal(picture.topLeft()), picture.size()),
                               drag_overlay::dragImage(*pic, timeline.thumbCacheIndex(), picture.size(), pic == m_main,
                                                       accent, m_view.devicePixelRatioF())});
    }
    m_session->begin(std::move(start));
}

void StripDragAndDrop::moved(const QPointF& point) {
    const QPointF global = m_view.mapToGlobal(point);
    m_global = global;
    // Over the map the dragged pictures give way to the main item's pin, standing where the track snap would place
    // the items.
    TimelinesHub& hub = m_view.m_timeline.controller().hub();
    const QPointF snap = hub.snapCorrectionForMouseLocation(global.x(), global.y());
    if (m_session) {
        const std::optional<TimelinesHub::MapDragPin> pin =
            m_main ? hub.mapDragPinAt(global.x(), global.y(), *m_main) : std::nullopt;
        if (pin) {
            m_session->setActiveImage(pin->foot, pin->tip);
        }
        m_session->setIsActive(pin.has_value(), pin ? pin->head : QImage());
        m_session->refreshPosition(global + snap);
    }
    setTarget(stripAt(global));
    if (m_target) {
        const QPointF local = m_target->mapFromGlobal(global);
        m_pointerX = local.x() - m_target->visibleRect().x();
        m_pointerY = local.y();
    }
    tick();
}

StripDropTarget::Input StripDragAndDrop::dropInput(const MyTimelineView& view) const {
    const MyTimeline& timeline = view.m_timeline;
    MyTimelinesController& controller = timeline.controller();
    const StripScene& scene = view.m_scene;
    StripDropTarget::Input in;
    const QPointF p = widgetPointer();
    in.point = QPointF(p.x(), view.height() - p.y());
    const QRectF v = view.visibleRect();
    in.visible = QRectF(v.x(), 0.0, v.width(), view.height());
    in.geometry = view.m_geometry;
    in.rows = scene.rows;
    in.source = &view.source();
    in.drawerSelection = scene.drawerSelection;
    in.selectedFolder = controller.hub().selectedFolder();
    in.selectedFolderMode = controller.hub().selectedFolderMode();
    in.dragged = &m_dragged;
    in.multiSelectionOfTwoOrMore = timeline.multiSelectionNEW().size() >= 2;
    in.modifiers = currentModifiers();
    in.altDragOverridden = m_altOverridden;
    in.secondIsShelf = controller.isShelfed();
    in.selectionMoveType = m_selectionMoveType;
    return in;
}

void StripDragAndDrop::tick() {
    if (!m_running) {
        return;
    }
    if (!m_target) {
        // Off the timelines: no drop position; the last strip keeps scrolling while the pointer is past one of its
        // ends (or within its end zones), so that a drag can leave it and still reach further items.
        if (m_autoScroll.pointerMoved(autoScrollStrip())) {
            if (!m_autoScrollTimer.isActive()) {
                m_autoScrollTimer.start();
            }
        } else {
            m_autoScrollTimer.stop();
        }
        if (m_schedule.update(m_position.committed, 0.0)) {
            m_previewTimer.start();
        }
        if (m_session) {
            m_session->setDragOperation(0);
        }
        return;
    }
    MyTimelineView& target = *m_target;
    target.updateScene();
    // Over the other timeline the drop only moves the items to or from the shelf when that timeline shows nothing,
    // or when exactly Option and Command are held while a shelf is shown; otherwise it places them in time.
    m_selectionMoveType = timeline_drop::selectionMoveType(
        &target != &m_view, target.source().empty(), currentModifiers(), m_view.m_timeline.controller().isShelfed());
    const StripDropTarget::Result before = m_position;
    m_position = StripDropTarget::compute(dropInput(target), m_shelfedAltDragDelay);
    // A move to or from the shelf copies nothing, but shows the copy cursor all the same: the items change timeline.
    if (m_session) {
        m_session->setDragOperation(m_selectionMoveType == 1 ? 1 : 8);
    }
    if (m_position.clearsAltOverride) {
        m_altOverridden = false;
    }
    if (m_position.index != before.index || m_position.type != before.type ||
        m_position.needsDoubleHeightArrows != before.needsDoubleHeightArrows ||
        m_position.usesExtendedDrawArea != before.usesExtendedDrawArea) {
        target.update();
    }
    if (m_position.usesExtendedDrawArea != before.usesExtendedDrawArea) {
        updateStatusText();
    }
    // Near an end of the visible stretch the strip scrolls towards it.
    const QRectF v = target.visibleRect();
    if (m_autoScroll.pointerMoved(autoScrollStrip())) {
        if (!m_autoScrollTimer.isActive()) {
            m_autoScrollTimer.start();
        }
    } else {
        m_autoScrollTimer.stop();
    }
    if (m_schedule.update(m_position.committed, v.x())) {
        m_previewTimer.start();
    }
}

void StripDragAndDrop::autoScrollTick() {
    if (!m_running) {
        m_autoScrollTimer.stop();
        return;
    }
    MyTimelineView* strip = scrolledStrip();
    if (const std::optional<double> x = strip ? m_autoScroll.tick(autoScrollStrip()) : std::nullopt) {
        strip->scrollTo(*x);
    } else {
        m_autoScrollTimer.stop();
    }
    tick();
}

MyTimelineView* StripDragAndDrop::scrolledStrip() const {
    if (m_target) {
        return m_target;
    }
    return m_lastStrip && m_lastStrip->isVisible() ? m_lastStrip.data() : nullptr;
}

DragAutoScroll::Strip StripDragAndDrop::autoScrollStrip() const {
    const MyTimelineView* strip = scrolledStrip();
    if (!strip) {
        return {};
    }
    const QRectF v = strip->visibleRect();
    const double pointerX = m_target ? m_pointerX : strip->mapFromGlobal(m_global).x() - v.x();
    return {pointerX, v.x(), v.width(), static_cast<double>(strip->width())};
}

void StripDragAndDrop::publishPreview() {
    if (!m_running) {
        return;
    }
    MyTimeline& timeline = m_view.m_timeline;
    MyTimelinesController& controller = timeline.controller();
    TimelinesHub& hub = controller.hub();
    const timeline_drop::Committed position = m_position.committed;
    m_schedule.published(position);
    if (!position.isDrop() || !m_target) {
        m_preview = drag_preview::withoutDrop(m_main, false);
    } else {
        drag_preview::DropInput in;
        in.source = &m_target->source();
        in.fullSource = &controller.source_full();
        in.drop = position;
        in.main = m_main;
        in.multiSelection = timeline.sortedSelectedThumbsArray();
        in.folderItems = timeline.sortedVisibleThumbsFromSelectedFolder();
        in.selectedFolderMode = hub.selectedFolderMode();
        in.outerGap = outerGap();
        in.visiblePreviewsCount = hub.visiblePreviewsCount();
        in.listOrMapOpen = hub.isListOrMapOpen();
        m_preview = drag_preview::forDrop(in);
    }
    ++m_published;
    platform::NotificationCenter::main().post(notifications::kThumbDragUpdated, &m_preview);
    if (m_target) {
        m_target->update();
    }
}

void StripDragAndDrop::released(const QPointF& point) {
    if (m_cancelled) {
        m_cancelled = false;
        return;
    }
    if (!m_running) {
        return;
    }
    moved(point);
    MyTimeline& timeline = m_view.m_timeline;
    MyTimelinesController& controller = timeline.controller();
    if (!m_target) {
        // Let go over the map: the dates stay, the items take the location under the pointer.
        const QPointF global = m_global;
        if (controller.hub().dropSelectionOnMap(global.x(), global.y())) {
            m_droppedOnMap = true;
            m_redrawTimer.stop();
            m_previewTimer.stop();
            m_autoScrollTimer.stop();
            platform::NotificationCenter::main().post(notifications::kThumbDragWillEnd,
                                                      QVariantMap{{QStringLiteral("dropped"), false}});
            end(false);
            return;
        }
    }
    QPointer<MyTimelineView> target = m_target;
    m_redrawTimer.stop();
    m_previewTimer.stop();
    m_autoScrollTimer.stop();
    platform::NotificationCenter::main().post(notifications::kThumbDragWillEnd,
                                              QVariantMap{{QStringLiteral("dropped"), false}});
    MyTimelinesController::MoveDrop drop;
    drop.target = target ? &target->m_timeline : nullptr;
    drop.main = m_main;
    drop.drop = m_position.committed;
    drop.selectionMoveType = m_selectionMoveType;
    drop.outerGap = outerGap();
    const double dropX = target ? m_pointerX - target->m_geometry.thumbSize / 2.0 : 0.0;
    MySinglePic* main = m_main;
    const bool fromOther = target && target != &m_view;
    if (!controller.dropMovedSelection(timeline, drop, [this](bool dropped) { end(dropped); }) || !target) {
        return;
    }
    if (fromOther) {
        target->setFocus(Qt::OtherFocusReason);
    }
    // The dropped item stays where it was let go.
    if (main && mediaItem::indexInSource_filtered(*main) >= 0 && target->m_timeline.picSelection() == main) {
        target->focusPic(main, dropX, false);
    }
}

void StripDragAndDrop::end(bool dropped) {
    MyTimeline& timeline = m_view.m_timeline;
    MyTimelinesController& controller = timeline.controller();
    m_redrawTimer.stop();
    m_previewTimer.stop();
    m_autoScrollTimer.stop();
    m_running = false;
    for (MySinglePic* pic : m_preview.items) {
        drag_preview::clearTempDate(pic);
    }
    m_preview = {};
    const bool showedGap = m_position.usesExtendedDrawArea;
    m_position = {};
    if (showedGap) {
        updateStatusText();
    }
    m_schedule.reset();
    m_presented.clear();
    m_dragged.clear();
    m_main = nullptr;
    if (m_session) {
        m_session->endDraggingSession();
        m_session = nullptr;
    }
    setTarget(nullptr);
    m_lastStrip = nullptr;
    m_selectionMoveType = 0;
    if (!dropped) {
        platform::NotificationCenter::main().post(notifications::kThumbDragDidEndWithoutChange);
    }
    if (!m_droppedOnMap) {
        controller.hub().selectionDragEndedOffMap();
    }
    m_droppedOnMap = false;
    timeline.setMouseDownOnPicIndex(-1);
    controller.dragEnded();
    controller.setNeedsDisplayOnTimelines();
    m_view.redrawAll();
}

void StripDragAndDrop::stepOuterGap(bool up) {
    platform::UserDefaults* defaults = m_view.m_context.defaults;
    if (!defaults) {
        return;
    }
    const int index = drop_dates::outerEdgeGapIndex(defaults->value(kGapKey));
    defaults->setValue(kGapKey, drop_dates::steppedGapIndex(index, up));
    updateStatusText();
    publishPreview();
}

void StripDragAndDrop::updateStatusText() {
    m_view.m_timeline.controller().hub().updateStatusTextDuringDrag(
        m_position.usesExtendedDrawArea ? drop_dates::outerEdgeGapText(outerGap()) : QString());
}

bool StripDragAndDrop::keyPressed(QKeyEvent* event) {
    if (!m_running) {
        // The other strip's drag hovers this one, which took the keyboard: its keys belong to that drag.
        if (m_hovering && m_hovering != this && m_hovering->m_running) {
            return m_hovering->keyPressed(event);
        }
        return m_cancelled;
    }
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    // The paging keys scroll the strip the drag is over.
    MyTimelineView& strip = m_target ? *m_target : m_view;
    // Given up: the bar, the list and the map drop the order the drag previewed.
    const auto giveUp = [this] {
        m_cancelled = true;
        platform::NotificationCenter::main().post(notifications::kThumbDragWillEnd,
                                                  QVariantMap{{QStringLiteral("dropped"), false}});
        end(false);
    };
    switch (event->key()) {
    case Qt::Key_Escape:
        giveUp();
        return true;
    case Qt::Key_Period:
        if (event->modifiers().testFlag(Qt::ControlModifier)) {
            giveUp();
        }
        return true;
    case Qt::Key_Space:
        // No force click on Linux: Space toggles spreading the items between two neighbours.
        m_altOverridden = !m_altOverridden;
        tick();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (m_position.usesExtendedDrawArea) {
            stepOuterGap(event->key() == Qt::Key_Up);
        }
        return true;
    case Qt::Key_Home:
        strip.animatedScrollWithType(1);
        break;
    case Qt::Key_End:
        strip.animatedScrollWithType(2);
        break;
    case Qt::Key_PageUp:
        alt ? strip.scrollByDateChapter(false) : strip.animatedScrollWithType(3);
        break;
    case Qt::Key_PageDown:
        alt ? strip.scrollByDateChapter(true) : strip.animatedScrollWithType(4);
        break;
    default:
        break;
    }
    tick();
    return true;
}

void StripDragAndDrop::paint(QPainter& painter) const {
    // Files from outside are marked by the ring around the scroll area (MyTimelineView::focusRing).
    if (m_hovering && m_hovering->m_running) {
        paintHoveringDrag(painter, *m_hovering);
    }
    if (m_liveMove.isEnabled()) {
        paintLiveMove(painter);
    }
}

// The keyboard move: the blinking main item while armed, then the marks at the two items around the chosen place.
void StripDragAndDrop::paintLiveMove(QPainter& painter) const {
    const std::vector<MySinglePic*>& items = m_view.source();
    const StripScene& scene = m_view.m_scene;
    const StripGeometry& g = m_view.m_geometry;
    StripDropTarget::Input in;
    in.geometry = g;
    in.rows = scene.rows;
    in.source = &items;
    in.drawerSelection = scene.drawerSelection;
    const auto indexOf = [&items](const MySinglePic* pic) -> int64_t {
        const int64_t index = pic ? mediaItem::indexInSource_filtered(*pic) : -1;
        return index >= 0 && static_cast<size_t>(index) < items.size() && items[static_cast<size_t>(index)] == pic
                   ? index
                   : -1;
    };
    const double height = m_view.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    if (m_blink.isValid()) {
        if (const int64_t main = indexOf(m_view.m_timeline.picSelection()); main >= 0) {
            const QRectF frame = live_move_marks::highlightFrame(StripDropTarget::frameForPic(in, main, false),
                                                                 !m_view.m_timeline.multiSelectionNEW().empty(),
                                                                 g.addBorderSelection, g.addBorderMultiSelection);
            painter.setOpacity(live_move_marks::blinkOpacity(m_blink.elapsed()));
            painter.setBrush(scene.isDark ? QColor(Qt::black) : QColor(Qt::white));
            const double radius = g.roundValue + 4.0;
            painter.drawRoundedRect(StripGeometry::flipped(frame, height), radius, radius);
        }
        painter.restore();
        return;
    }
    if (!m_liveMove.isInProgress()) {
        painter.restore();
        return;
    }
    const ArrowPainter arrows{painter, height, g.thumbSize, scene.isDark, false, false, true, 0.0};
    const QColor bracket = scene.isDark ? QColor(Qt::white) : QColor(Qt::darkGray);
    const QColor outer = scene.isDark ? QColor(Qt::lightGray) : QColor::fromRgbF(0.52f, 0.52f, 0.52f);
    const QColor inner = scene.isDark ? QColor(Qt::white) : QColor(Qt::darkGray);
    for (MySinglePic* pic : {m_liveMove.keyMoveTempCacheA(), m_liveMove.keyMoveTempCacheB()}) {
        const int64_t index = indexOf(pic);
        if (index < 0) {
            continue;
        }
        const QRectF frame = StripDropTarget::frameForPic(in, index, false);
        const live_move_marks::Cell cell{index,
                                         g.thumbSize,
                                         g.theThumbMargin,
                                         g.borderMarginHorizontal,
                                         g.borderMarginVertical,
                                         frame.y() - g.borderMarginVertical};
        const bool isA = pic == m_liveMove.keyMoveTempCacheA();
        for (const live_move_marks::Mark& mark : live_move_marks::marksFor(cell, m_liveMove.dragType(), isA, !isA)) {
            if (mark.kind == live_move_marks::Mark::Kind::Bracket) {
                arrows.fill(DrawingHelpers::dropBracketOfTypeWithSize(mark.type, g.thumbSize, mark.frame), bracket);
            } else {
                arrows.pointer(mark.type, mark.tip.x(), mark.tip.y(), mark.inner ? inner : outer);
            }
        }
    }
    painter.restore();
}

void StripDragAndDrop::paintHoveringDrag(QPainter& painter, const StripDragAndDrop& session) const {
    const QRectF v = m_view.visibleRect();
    const timeline_drop::StripDropTarget::Result& position = session.m_position;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const StripScene& scene = m_view.m_scene;
    const StripGeometry& g = m_view.m_geometry;
    // The drop indicators beside the target.
    const StripDropTarget::Input in = session.dropInput(m_view);
    drop_indicators::Input arrows;
    arrows.target = position.index;
    arrows.type = position.type;
    arrows.source = &m_view.source();
    const size_t multi = session.m_view.m_timeline.multiSelectionNEW().size();
    arrows.multiSelectionCount = static_cast<int64_t>(multi);
    arrows.isDragAdjacentInMulti = position.isDragAdjacentInMulti;
    arrows.spacing = g.theThumbMargin;
    const bool tall = position.needsDoubleHeightArrows;
    arrows.frameOf = [&in, tall](int64_t i) { return StripDropTarget::frameForPic(in, i, tall); };
    const ArrowPainter arrowPainter{painter,
                                    static_cast<double>(m_view.height()),
                                    g.thumbSize,
                                    scene.isDark,
                                    position.usesExtendedDrawArea,
                                    tall,
                                    position.isLeftOneUp,
                                    scene.rows.activeMoveTop - scene.rows.activeMoveBot};
    for (const drop_indicators::Arrow& arrow : drop_indicators::plan(arrows)) {
        arrowPainter.draw(arrow.type, arrow.mode, arrow.frame);
    }
    // The dragged pictures themselves follow the pointer over the whole window (`DraggingSession`).
    const QPointF p = session.widgetPointer();
    const double side = drag_overlay::draggedPictureSide(g.thumbSize);
    // The previewed neighbours have their pictures in this strip.
    const int64_t slot = m_view.m_timeline.thumbCacheIndex();
    // Before the first or after the last item: the outer-edge gap, which Up and Down step.
    if (position.usesExtendedDrawArea) {
        const QString text = drop_dates::outerEdgeGapText(session.outerGap()) + QStringLiteral(" \u2191\u2193");
        painter.setPen(scene.isDark ? QColor(255, 159, 10) : QColor::fromRgbF(0.71f, 0.36f, 0.05f));
        painter.drawText(QRectF(p.x() - 150.0, p.y() + side / 2.0 + 4.0, 300.0, 20.0), Qt::AlignHCenter | Qt::AlignTop,
                         text);
    }
    // The previewed order: the moved items among their new neighbours, in a row along the top of the strip.
    const double mini = std::clamp(m_view.height() * 0.2, 16.0, 40.0);
    drag_overlay::paintPreviewRow(painter, v.x() + v.width() / 2.0, 4.0, mini, session.m_preview, slot,
                                  scene.accentColor);
    painter.restore();
}

// --- The keyboard move ----------------------------------------------------------------------------------------------

bool StripDragAndDrop::liveMoveKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool held = strip_view_input::holdsLiveMoveKeys(mods);
    if (!held || m_running) {
        return false;
    }
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        // Every other key is swallowed while the move is armed.
        return m_liveMove.isEnabled();
    }
    if (!m_liveMove.arm()) {
        return false;
    }
    m_liveMoveCheck.start();
    // The highlight goes with the first step.
    endLiveMoveHighlight();
    m_liveMove.step(event->key() == Qt::Key_Right, mods.testFlag(Qt::ControlModifier));
    m_view.update();
    return true;
}

void StripDragAndDrop::endLiveMoveHighlight() {
    if (m_blink.isValid()) {
        m_blink.invalidate();
        m_blinkTimer.stop();
        m_view.update();
    }
}

void StripDragAndDrop::restartLiveMoveHighlight() {
    if (m_blink.isValid()) {
        m_blink.restart();
        m_view.update();
    }
}

void StripDragAndDrop::modifiersChanged(Qt::KeyboardModifiers mods) {
    const bool held = strip_view_input::holdsLiveMoveKeys(mods);
    if (!m_liveMove.isEnabled()) {
        m_liveMoveCheck.stop();
        // Control and Option pressed arm the move: the main item blinks until the first step.
        if (held && !m_running && m_liveMove.arm()) {
            m_liveMoveCheck.start();
            m_blink.start();
            m_blinkTimer.start();
            m_view.update();
        }
        return;
    }
    if (!held) {
        m_liveMoveCheck.stop();
        endLiveMoveHighlight();
        m_liveMove.end();
        m_view.update();
    }
}

// --- Files from outside ----------------------------------------------------------------------------------------------

void StripDragAndDrop::fileDragEntered(QDragEnterEvent* event) {
    const bool wasHovering = m_fileHover;
    m_fileHover = false;
    const QStringList paths = droppedLocalPaths(event->mimeData());
    const auto& context = m_view.m_context;
    const bool taken = !m_running && !paths.isEmpty() && context.fileDropContext &&
                       sidebar::acceptsSidebarDrop(paths, context.fileDropContext());
    if (taken) {
        m_fileHover = true;
    }
    if (m_fileHover != wasHovering) {
        m_view.refreshFocusRing();
    }
    strip_view_input::answerFileDrag(*event, taken);
}

void StripDragAndDrop::fileDragMoved(QDragMoveEvent* event) { strip_view_input::answerFileDrag(*event, m_fileHover); }

void StripDragAndDrop::fileDragLeft(QDragLeaveEvent*) {
    if (m_fileHover) {
        m_fileHover = false;
        m_view.refreshFocusRing();
    }
}

void StripDragAndDrop::fileDropped(QDropEvent* event) {
    const bool wasHovering = m_fileHover;
    m_fileHover = false;
    m_view.refreshFocusRing();
    const QStringList paths = droppedLocalPaths(event->mimeData());
    const auto& context = m_view.m_context;
    const bool opened = wasHovering && !paths.isEmpty() && context.openDroppedPaths &&
                        context.openDroppedPaths(paths, m_view.m_timeline.isShelf());
    if (!strip_view_input::answerFileDrag(*event, opened)) {
        return;
    }
    if (QWidget* top = m_view.window()) {
        top->activateWindow();
    }
    m_view.setFocus(Qt::OtherFocusReason);
}
