#include "shell/timeline/MyTimelineView.h"

#include "shell/timeline/StripDragAndDrop.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"
#include "timeline/drawing/StripItemLook.h"
#include "timeline/drawing/TimelineColors.h"
#include "timeline/view/DateChapters.h"
#include "timeline/view/DateDisplayMode.h"
#include "timeline/view/StripScrolling.h"
#include "timeline/view/StripViewInput.h"
#include "timeline/view/TimelineLabelPlanner.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtGui/QCursor>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtGui/QWheelEvent>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Labels look back this many items for the start of the leftmost item's day.
constexpr int64_t kLabelLookBack = 64;
// Thumbnails are checked for building once scrolling pauses this long.
constexpr int kThumbsCheckDelayMs = 100;
// The rubber band is applied to the selection this often.
constexpr int kRectSelectionIntervalMs = 50;

// Tells the strip when its viewport changes size.
class StripScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    MyTimelineView* strip = nullptr;

protected:
    // The viewport is resized before the area's own resize event arrives (and alone when a scroll bar comes or
    // goes), so its own resize event is the one that tells.
    bool viewportEvent(QEvent* event) override {
        const bool handled = QScrollArea::viewportEvent(event);
        if (strip && event->type() == QEvent::Resize) {
            strip->viewportResized(static_cast<QResizeEvent*>(event)->oldSize());
        }
        return handled;
    }
    // The focus ring is laid over the area from outside, so it follows the area's geometry and visibility.
    bool event(QEvent* event) override {
        const bool handled = QScrollArea::event(event);
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            if (strip) {
                strip->refreshFocusRing();
            }
            break;
        default:
            break;
        }
        return handled;
    }
};

// The focus ring over a strip's scroll area. A sibling of the scroll area laid over it, so that the ring may reach a
// little beyond the area's frame; it takes no input.
class FocusRingOverlay : public QWidget {
public:
    FocusRingOverlay(QWidget* parent, const MyTimelineView& strip) : QWidget(parent), m_strip(strip) {
        setObjectName(strip.objectName() + QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const strip_focus_ring::Ring ring = m_strip.focusRing();
        if (!ring.drawn) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(ring.opacity);
        painter.fillPath(ring.path(), ring.fill());
    }

private:
    const MyTimelineView& m_strip;
};

bool folderIgnoresMetadata(const MySinglePic& pic) {
    const MediaFolder* folder = mediaItem::spSingleFolder(pic);
    return folder && folder->isEXIFIgnored();
}

}   // namespace

MyTimelineView::MyTimelineView(MyTimeline& timeline, Context context, QWidget* parent)
    : QWidget(nullptr), m_timeline(timeline), m_context(std::move(context)), m_clicks(timeline), m_keys(timeline),
      m_dragSelection(timeline) {
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_dnd = std::make_unique<StripDragAndDrop>(*this);
    m_rectTimer.setInterval(kRectSelectionIntervalMs);
    m_livePreviewCheck.setInterval(StripLivePreview::kCheckIntervalMs);
    connect(&m_livePreviewCheck, &QTimer::timeout, this, [this] { checkLivePreview(); });
    m_quickScrollTimer.setInterval(StripQuickScroll::kTickMs);
    connect(&m_quickScrollTimer, &QTimer::timeout, this, [this] { quickScrollTick(); });
    connect(&m_rectTimer, &QTimer::timeout, this, [this] { applyRectangle(); });
    m_selectionScrollTimer.setInterval(DragAutoScroll::kTickMs);
    connect(&m_selectionScrollTimer, &QTimer::timeout, this, [this] { selectionAutoScrollTick(); });
    m_deselectTimer.setSingleShot(true);
    connect(&m_deselectTimer, &QTimer::timeout, this, [this] { m_clicks.deselectTimerFired(); });
    setObjectName(timeline.slot() == 1 ? QStringLiteral("timelineStrip1") : QStringLiteral("timelineStrip2"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    auto* area = new StripScrollArea(parent);
    area->strip = this;
    area->setObjectName(objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(this);
    m_scrollArea = area;
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // The background band stands still: the whole visible stretch is drawn again.
        scrolled();
    });
    // Dragging the knob is live scrolling: thumbnails wait for a slow stretch or for the end.
    m_sizingTimer.setInterval(ThumbRefreshGate::kTickMs);
    connect(&m_sizingTimer, &QTimer::timeout, this, [this] { sizingTick(); });
    m_knobTimer.setInterval(ThumbRefreshGate::kTickMs);
    connect(&m_knobTimer, &QTimer::timeout, this, [this] { knobTick(false); });
    connect(area->horizontalScrollBar(), &QScrollBar::sliderPressed, this, [this] {
        m_refreshGate.willStartLiveScroll();
        m_knobTimer.start();
    });
    connect(area->horizontalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
        m_knobTimer.stop();
        m_refreshGate.didEndLiveScroll();
        redrawOwn();
        QTimer::singleShot(ThumbRefreshGate::kTickMs, this, [this] { knobTick(true); });
    });

    m_layers = std::make_unique<TimelineThumbLayers>(timeline.thumbCacheIndex(),
                                                     [this](MySinglePic& pic) { refreshPic(&pic); });
    m_thumbsCheck.setSingleShot(true);
    m_thumbsCheck.setInterval(kThumbsCheckDelayMs);
    connect(&m_thumbsCheck, &QTimer::timeout, this, [this] {
        if (m_context.requestThumbsCheck) {
            m_context.requestThumbsCheck();
        }
    });

    platform::NotificationCenter& center = platform::NotificationCenter::main();
    // A thumbnail changed (its records already want a new picture) or every strip is to be drawn again.
    m_tokens.push_back(center.observe(notifications::kRefreshTimelineView, [this](const platform::Notification&) {
        updateThumbs();
        update();
    }));
    m_tokens.push_back(
        center.observe(notifications::kUpdatedFolderSelection, [this](const platform::Notification&) { redrawAll(); }));
    if (m_context.defaults) {
        for (const char* key : {"displayTimelineLabels", "displayTimelineGaps", "displayTimelineDstMarkers",
                                "useMonoFolderColors", "extraTLsScrollArea"}) {
            m_tokens.push_back(m_context.defaults->observe(QLatin1String(key), [this](const QVariant&) {
                layoutStrip();
                refreshFocusRing();
            }));
        }
    }
    changedTimelineViewHeight();
}

MyTimelineView::~MyTimelineView() {
    delete m_focusRingOverlay.data();
    if (m_timeline.view() == this) {
        m_timeline.setView(nullptr);
    }
    m_tokens.clear();
    m_layers.reset();
}

const std::vector<MySinglePic*>& MyTimelineView::source() const {
    const std::optional<std::vector<MySinglePic*>>& temporary = m_timeline.tempSource();
    return temporary ? *temporary : m_timeline.source_filtered();
}

int64_t MyTimelineView::shownIndexOf(const MySinglePic* pic) const {
    if (!pic) {
        return -1;
    }
    if (const std::optional<std::vector<MySinglePic*>>& temporary = m_timeline.tempSource()) {
        const auto at = std::find(temporary->cbegin(), temporary->cend(), pic);
        return at == temporary->cend() ? -1 : at - temporary->cbegin();
    }
    return mediaItem::indexInSource_filtered(*pic);
}

bool MyTimelineView::isDark() const { return palette().color(QPalette::Window).lightnessF() < 0.5; }

QRectF MyTimelineView::visibleRect() const {
    const QWidget* viewport = m_scrollArea->viewport();
    return {static_cast<double>(m_scrollArea->horizontalScrollBar()->value()), 0.0,
            static_cast<double>(viewport->width()), static_cast<double>(viewport->height())};
}

StripGeometry::Range MyTimelineView::visibleThumbsRange(int64_t extendedBy) const {
    const QRectF v = visibleRect();
    return m_geometry.visibleThumbsRange(v.x(), v.width(), static_cast<int64_t>(source().size()), extendedBy);
}

LiveResizeTracking::Inputs MyTimelineView::trackingInputs() const {
    LiveResizeTracking::Inputs in;
    MySinglePic* selected = m_timeline.targetOrPicSelection();
    const auto count = static_cast<int64_t>(source().size());
    const int64_t index = shownIndexOf(selected);
    in.hasSelection = index >= 0 && index < count && source()[static_cast<size_t>(index)] == selected;
    if (in.hasSelection) {
        const QRectF frame = m_geometry.thumbRectCalculatedAtIndex(index, count, 0.0f);
        in.selectedWidened = frame.adjusted(-10.0, 0.0, 10.0, 0.0);
    }
    in.visible = visibleRect();
    in.frameWidth = width();
    in.xtraScrollAreaWidth = m_geometry.xtraScrollAreaWidth();
    return in;
}

std::optional<QRect> MyTimelineView::screenFrameOfPic(const MySinglePic* pic) const {
    const std::vector<MySinglePic*>& items = source();
    const auto count = static_cast<int64_t>(items.size());
    const int64_t index = shownIndexOf(pic);
    if (index < 0 || index >= count || items[static_cast<size_t>(index)] != pic) {
        return std::nullopt;
    }
    // Raised or lowered as the painter and the hit test place it: the selected folder's row or the others'.
    const bool inDrawer = m_scene.drawerSelection >= 0 && mediaItem::spCategory(*pic) == m_scene.drawerSelection;
    const float raise = inDrawer ? m_scene.rows.activeMoveTop : m_scene.rows.activeMoveBot;
    const QRectF frame = m_geometry.thumbRectCalculatedAtIndex(index, count, raise);
    const QRectF v = visibleRect();
    if (frame.isNull() || frame.right() < v.left() || frame.left() > v.right()) {
        return std::nullopt;
    }
    const QRect local = StripGeometry::flipped(frame, height()).toAlignedRect();
    return QRect(mapToGlobal(local.topLeft()), local.size());
}

void MyTimelineView::scrollTo(double x) {
    QScrollBar* bar = m_scrollArea->horizontalScrollBar();
    bar->setValue(static_cast<int>(std::clamp(std::floor(x), 0.0, static_cast<double>(bar->maximum()))));
}

void MyTimelineView::scrollProgrammatically(double x) {
    QScrollBar* bar = m_scrollArea->horizontalScrollBar();
    if (std::abs(std::clamp(std::floor(x), 0.0, double(bar->maximum())) - bar->value()) > 0.5 &&
        m_quickScroll.enable(bar->value(), bar->isSliderDown())) {
        m_quickScrollTimer.start();
    }
    scrollTo(x);
}

void MyTimelineView::quickScrollTick() {
    QScrollBar* bar = m_scrollArea->horizontalScrollBar();
    switch (m_quickScroll.tick(bar->value(), bar->isSliderDown())) {
    case StripQuickScroll::Tick::Continue:
        return;
    case StripQuickScroll::Tick::RestLayout:
        m_quickScrollTimer.stop();
        updateThumbs();
        update();
        m_thumbsCheck.start();
        return;
    case StripQuickScroll::Tick::StopWithoutLayout:
        m_quickScrollTimer.stop();
        return;
    }
}

FixedSizeThumbs::Inputs MyTimelineView::fixedSizeInputs() const {
    FixedSizeThumbs::Inputs in;
    in.geometry = m_geometry;
    in.colors = m_colors.get();
    in.isDark = isDark();
    in.monoFolderColors = m_scene.monoFolderColors;
    in.activeHighlighting = m_scene.hasActiveHighlighting;
    in.accentColor = palette().color(QPalette::Highlight);
    in.showLocationIcons = m_scene.showLocationIcons;
    // One bitmap for each scale of the screens there are.
    in.scales.clear();
    for (const QScreen* screen : QGuiApplication::screens()) {
        in.scales.push_back(screen->devicePixelRatio());
    }
    return in;
}

ScaledThumbImage MyTimelineView::fullsizeFor(MySinglePic& pic, bool needsDimming) const {
    return FixedSizeThumbs::fullsizeFor(pic, needsDimming, fixedSizeInputs());
}

ScaledThumbImage MyTimelineView::jumpMarkerImageForPic(MySinglePic& pic, QSizeF size) const {
    return FixedSizeThumbs::jumpMarkerImageForPic(pic, size, fixedSizeInputs());
}

void MyTimelineView::startThumbSizing(bool fromSizeControl) {
    if (!fromSizeControl) {
        m_refreshGate.setIsThumbSizing(true);
    } else if (m_refreshGate.startThumbSizing(m_geometry.thumbSize)) {
        m_sizingTimer.start();
    }
    if (m_geometry.thumbSize > 0.0f && !source().empty()) {
        LiveResizeTracking::Inputs in = trackingInputs();
        in.isThumbSizing = true;
        m_tracking.setLiveResizeTrackingValues(in);
        m_isSizingTracked = true;
    }
}

void MyTimelineView::endThumbSizing(bool fromSizeControl) {
    m_tracking.clearLiveResizeTrackingValues();
    m_isSizingTracked = false;
    m_refreshGate.clearThumbSizing();
    if (fromSizeControl) {
        m_refreshGate.disableThumbSizing();
        m_sizingTimer.stop();
    }
    // The thumbnails at the size the tracking ended with.
    redrawOwn();
}

void MyTimelineView::sizingTick() {
    switch (m_refreshGate.validateThumbSizing(m_geometry.thumbSize)) {
    case ThumbRefreshGate::SizingTick::StopTimer:
        m_sizingTimer.stop();
        return;
    case ThumbRefreshGate::SizingTick::ForceRefresh:
        redrawOwn();
        return;
    case ThumbRefreshGate::SizingTick::Recorded:
    case ThumbRefreshGate::SizingTick::Nothing:
        return;
    }
}

void MyTimelineView::knobTick(bool afterRelease) {
    const double x = m_scrollArea->horizontalScrollBar()->value();
    switch (m_refreshGate.redrawDuringKnobbing(x, afterRelease, m_geometry.thumbSize)) {
    case ThumbRefreshGate::Knob::EndLiveScroll:
    case ThumbRefreshGate::Knob::Layout:
        redrawOwn();
        return;
    case ThumbRefreshGate::Knob::Nothing:
        return;
    }
}

void MyTimelineView::changedTimelineViewHeight() {
    if (m_isSizingTracked) {
        // Inside a size tracking: the values of its start stay until it ends.
        const double stored = m_context.storedHeight ? m_context.storedHeight() : 128.0;
        const double room = m_context.mainStripHeight ? m_context.mainStripHeight()
                                                      : static_cast<double>(m_scrollArea->viewport()->height());
        const bool two = m_context.hasSecondTimeline && m_context.hasSecondTimeline();
        m_geometry = StripGeometry::forStoredHeight(stored > 0.0 ? stored : 128.0, room, two);
        layoutStrip();
        LiveResizeTracking::Inputs after = trackingInputs();
        after.isThumbSizing = true;
        if (const std::optional<double> x = m_tracking.trackTrackRect(after)) {
            scrollTo(*x);
        }
        return;
    }
    const bool hadLayout = m_geometry.thumbSize > 0.0f && !source().empty();
    if (hadLayout) {
        LiveResizeTracking::Inputs before = trackingInputs();
        before.isThumbSizing = true;
        m_tracking.setLiveResizeTrackingValues(before);
    }
    const double stored = m_context.storedHeight ? m_context.storedHeight() : 128.0;
    const double room = m_context.mainStripHeight ? m_context.mainStripHeight()
                                                  : static_cast<double>(m_scrollArea->viewport()->height());
    const bool two = m_context.hasSecondTimeline && m_context.hasSecondTimeline();
    m_geometry = StripGeometry::forStoredHeight(stored > 0.0 ? stored : 128.0, room, two);
    layoutStrip();
    if (hadLayout) {
        LiveResizeTracking::Inputs after = trackingInputs();
        after.isThumbSizing = true;
        if (const std::optional<double> x = m_tracking.trackTrackRect(after)) {
            scrollTo(*x);
        }
        m_tracking.clearLiveResizeTrackingValues();
    }
}

void MyTimelineView::viewportResized(const QSize& oldSize) {
    const bool hadLayout = m_geometry.thumbSize > 0.0f && !source().empty() && oldSize.width() > 0;
    if (hadLayout) {
        LiveResizeTracking::Inputs before = trackingInputs();
        before.visible.setWidth(oldSize.width());
        m_tracking.setLiveResizeTrackingValues(before);
    }
    if (oldSize.height() != m_scrollArea->viewport()->height()) {
        changedTimelineViewHeight();
    } else {
        layoutStrip();
    }
    if (hadLayout) {
        if (const std::optional<double> x = m_tracking.trackTrackRect(trackingInputs())) {
            scrollTo(*x);
        }
        m_tracking.clearLiveResizeTrackingValues();
    }
}

void MyTimelineView::layoutStrip() {
    if (m_inLayout) {
        return;
    }
    m_inLayout = true;
    const QWidget* viewport = m_scrollArea->viewport();
    const bool extra = m_context.defaults && m_context.defaults->boolForKey(QStringLiteral("extraTLsScrollArea"));
    const float stripWidth = m_geometry.updateWidth(viewport->width(), static_cast<int64_t>(source().size()), extra);
    const int w = std::max(viewport->width(), static_cast<int>(std::ceil(stripWidth)));
    const int h = viewport->height();
    if (size() != QSize(w, h)) {
        setFixedSize(w, h);
    }
    m_inLayout = false;
    scrolled();
}

void MyTimelineView::scrolled() {
    if (m_livePreview.isEnabled()) {
        applyLivePreview(m_livePreview.pointerMoved(true, livePreviewPointer(), m_geometry));
    }
    updateScene();
    updateThumbs();
    updateLabels();
    update();
    m_thumbsCheck.start();
}

void MyTimelineView::updateScene() {
    StripScene& s = m_scene;
    s.source = &source();
    s.geometry = m_geometry;
    s.height = height();
    s.visible = visibleRect();
    s.thumbCacheIndex = m_timeline.thumbCacheIndex();
    MediaFolder* selected = m_context.selectedFolder ? m_context.selectedFolder() : nullptr;
    const std::vector<MediaFolder*> members = selected ? selected->folders() : std::vector<MediaFolder*>();
    s.drawerSelection = !members.empty() && members.front() ? members.front()->folderSortGeneral() : -1;
    s.picSelection = m_timeline.picSelection();
    s.multiSelection = &m_timeline.multiSelectionNEW();
    s.selectionTarget = m_timeline.currentSelectionTarget();
    s.isDark = isDark();
    s.hasStaticAlert = m_context.hasStaticAlert;
    platform::UserDefaults* d = m_context.defaults;
    s.monoFolderColors = d ? d->boolForKey(QStringLiteral("useMonoFolderColors")) : true;
    s.displayLabels = d ? d->boolForKey(QStringLiteral("displayTimelineLabels")) : true;
    s.displayGaps = d && d->boolForKey(QStringLiteral("displayTimelineGaps"));
    s.displayDstMarkers = d ? d->boolForKey(QStringLiteral("displayTimelineDstMarkers")) : true;
    s.isImporting = m_context.isImporting && m_context.isImporting();
    const MyTimeline* dateView = m_context.dateViewTimeline ? m_context.dateViewTimeline() : nullptr;
    s.dateView = !dateView                 ? StripItemLook::DateView::Closed
                 : dateView == &m_timeline ? StripItemLook::DateView::OpenHere
                                           : StripItemLook::DateView::OpenElsewhere;
    s.isFullSourceEmpty = m_context.isFullSourceEmpty ? m_context.isFullSourceEmpty() : source().empty();
    const bool overlay = style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) != 0;
    s.overlayScrollers = overlay;
    s.rows = m_geometry.rows(s.height, s.displayLabels, overlay);
    const std::vector<MyTimeline*> shown = m_timeline.controller().visibleTimelines();
    // With two strips both are tinted: the one that holds the application's selection strongly, the other grey.
    s.isHighlighted = shown.size() > 1;
    s.hasActiveHighlighting = &m_timeline.controller().timeline_previewOrigin() == &m_timeline;
    const std::vector<MySinglePic*>& full = m_timeline.controller().source_full();
    s.dateDisplayMode = full.empty() ? 1
                                     : DateDisplayMode::full(static_cast<int64_t>(full.size()),
                                                             mediaItem::dates(*full.front()).spDateTimeModified_sort(),
                                                             mediaItem::dates(*full.back()).spDateTimeModified_sort(),
                                                             platform::Date::now(), m_calendar);
    s.calendar = &m_calendar;
    m_colors = std::make_unique<TimelineColors>(
        m_context.folderColors ? m_context.folderColors() : std::vector<QColor>{TimelineColors::white(0.5)},
        s.monoFolderColors, selected);
    s.colors = m_colors.get();
    s.scale = devicePixelRatioF();
    s.accentColor = palette().color(QPalette::Highlight);
    s.lineColorEmptyTl = s.isDark ? TimelineColors::white(1.0, 0.25) : TimelineColors::white(0.0, 0.25);
    s.labelColor = palette().color(QPalette::WindowText);
    s.secondaryLabelColor = palette().color(QPalette::PlaceholderText);
}

void MyTimelineView::setInvisible(bool invisible) {
    if (invisible == m_scene.isInvisible) {
        return;
    }
    m_scene.isInvisible = invisible;
    if (invisible) {
        m_layers->removeAllThumbsLayers();
        return;
    }
    updateScene();
    updateThumbs();
    update();
}

void MyTimelineView::updateThumbs() {
    if (m_scene.isInvisible) {
        return;
    }
    const bool quick = m_quickScroll.shouldQuickScroll();
    switch (m_refreshGate.layout(height(), m_geometry.thumbSize, quick)) {
    case ThumbRefreshGate::Pass::DropAllLayers:
        // The thumbnail size is still changing: the layers no longer fit and are not rendered anew yet.
        m_layers->removeAllThumbsLayers();
        return;
    case ThumbRefreshGate::Pass::Keep:
        // A scroll of the strip's own is under way: the layers go once, nothing is rendered until it rests.
        if (quick && m_quickScroll.takeClean()) {
            m_layers->removeAllThumbsLayers();
        }
        return;
    case ThumbRefreshGate::Pass::Refresh:
        break;
    }
    m_refreshGate.refreshed();
    if (source().empty()) {
        m_layers->removeAllThumbsLayers();
        return;
    }
    const auto count = static_cast<int64_t>(source().size());
    const StripGeometry::Range range = TimelineThumbLayers::layerRange(visibleThumbsRange(2), count);
    m_layers->updateThumbs(
        source(), range,
        [this](MySinglePic& pic, int64_t index) {
            const StripPainter::CellPlacement place = StripPainter::placeCell(m_scene, pic, index);
            StripItemLook::Inputs in;
            in.isImporting = m_scene.isImporting;
            in.dateView = m_scene.dateView;
            const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
            in.isFolderMode = folder && folder->sfEditMode() == EditMode::Folder;
            in.inDrawerSelection =
                m_scene.drawerSelection >= 0 && mediaItem::spCategory(pic) == m_scene.drawerSelection;
            in.isMain = &pic == m_scene.picSelection;
            in.multiSelectionCount = static_cast<int64_t>(m_scene.multiSelection->size());
            in.inMultiSelection = m_scene.multiSelection->count(&pic) != 0;
            const StripItemLook look = StripItemLook::of(in);
            if (look.hidden) {
                return TimelineThumbLayers::Look{QRectF(), 0.0, look.recordSelectionType};
            }
            return TimelineThumbLayers::Look{place.layerRect, look.alpha, look.recordSelectionType};
        },
        devicePixelRatioF());
}

void MyTimelineView::updateLabels() {
    m_scene.labels.clear();
    const std::vector<MySinglePic*>& items = source();
    if (!m_scene.displayLabels || items.empty()) {
        return;
    }
    const QRectF v = visibleRect();
    const double leftMargin =
        std::clamp(m_geometry.borderMarginHorizontal - v.x(), double(m_geometry.borderMarginHorizontalMinimum),
                   double(m_geometry.borderMarginHorizontal));
    const auto count = static_cast<int64_t>(items.size());
    const StripGeometry::Range range =
        m_geometry.visibleThumbsRange(v.x(), v.width(), count, 2, std::trunc(leftMargin));
    const int64_t base = std::max<int64_t>(0, range.location - kLabelLookBack);
    TimelineLabelPlanner::Inputs in;
    // A previewed order is labelled with the dates it previews.
    const bool previewed = m_timeline.tempSource().has_value();
    for (int64_t i = base; i < range.end(); ++i) {
        const MySinglePic& pic = *items[static_cast<size_t>(i)];
        // Each date in the zone it is shown and written in (a folder's time-zone correction names it).
        in.items.push_back({previewed ? mediaItem::dates(pic).tempTimeDuringLiveModCompleted()
                                      : mediaItem::dates(pic).spDateTimeModified_sort(),
                            previewed ? i : mediaItem::indexInSource_filtered(pic), folderIgnoresMetadata(pic),
                            mediaItem::targetTimeZone(pic)});
    }
    in.first = range.location - base;
    in.end = range.end() - base;
    in.mode = m_scene.dateDisplayMode;
    in.now = m_context.now();
    in.twoDayNames = platform::localized(QStringLiteral("tzc_ui_preferredLocale")) != QLatin1String("EN");
    in.thumbSize = m_geometry.thumbSize;
    in.spacing = m_geometry.theThumbMargin;
    in.borderMargin = m_geometry.borderMarginHorizontal + static_cast<double>(base) * m_geometry.pitch();
    in.leftMargin = leftMargin;
    in.visibleX = v.x();
    in.stripWidth = width();
    in.locale = locale();
    const QFontMetricsF metrics(StripPainter::labelFont(m_geometry.thumbSize));
    in.textWidth = [metrics](const QString& text, bool) { return metrics.horizontalAdvance(text); };
    m_scene.labels = TimelineLabelPlanner(m_formatters.get(), m_calendar).plan(in);
    for (TimelineLabelPlanner::Label& label : m_scene.labels) {
        label.index += base;
    }
}

void MyTimelineView::addDateTimeLayers() {
    updateLabels();
    update();
}

void MyTimelineView::removeAllThumbsLayers() {
    m_layers->removeAllThumbsLayers();
    redrawAll();
}

void MyTimelineView::backingPropertiesChanged() {
    m_painter.clearCaches();
    m_layers->removeAllThumbsLayers();
    layoutStrip();
    redrawAll();
    refreshFocusRing();
}

void MyTimelineView::setCustomFocusRingDimmed(bool dimmed) {
    if (m_isCustomFocusRingDimmed != dimmed) {
        m_isCustomFocusRingDimmed = dimmed;
        m_scrollArea->update();
        refreshFocusRing();
    }
}

strip_focus_ring::Ring MyTimelineView::focusRing() const {
    const MyTimelinesController& controller = m_timeline.controller();
    strip_focus_ring::Inputs in;
    in.scrollFrame = QRectF(m_scrollArea->geometry());
    in.timelinesCount = static_cast<int>(controller.visibleTimelines().size());
    in.isMainTimeline = &m_timeline == &controller.theTimelineView_1();
    in.externalDraggingFeedback = m_dnd->isPotentialFileDropTarget();
    in.dimmed = m_isCustomFocusRingDimmed;
    in.dark = isDark();
    in.backingScale = devicePixelRatioF();
    in.monoFolderColors =
        m_context.defaults ? m_context.defaults->boolForKey(QStringLiteral("useMonoFolderColors")) : true;
    // Files from outside are marked in the keyboard focus colour.
    in.keyboardColor = TimelineColors::customKeyboardFocusIndicatorColor(palette().color(QPalette::Highlight), in.dark);
    in.externalColor = in.keyboardColor;
    // The keyboard ring stands only while two timelines show.
    if (!in.externalDraggingFeedback && !(m_hasCustomFocusRing && in.timelinesCount >= 2)) {
        return {};
    }
    return strip_focus_ring::ring(in);
}

void MyTimelineView::refreshFocusRing() {
    if (!m_scrollArea || !m_dnd) {
        return;   // still being made
    }
    if (m_hasCustomFocusRing && !m_timeline.controller().isSplit()) {
        m_hasCustomFocusRing = false;
    }
    QWidget* parent = m_scrollArea->parentWidget();
    const strip_focus_ring::Ring ring = focusRing();
    if (!ring.drawn || !parent || m_scrollArea->isHidden()) {
        if (m_focusRingOverlay) {
            m_focusRingOverlay->hide();
        }
        return;
    }
    if (!m_focusRingOverlay) {
        m_focusRingOverlay = new FocusRingOverlay(parent, *this);
    } else if (m_focusRingOverlay->parentWidget() != parent) {
        m_focusRingOverlay->setParent(parent);
    }
    m_focusRingOverlay->setGeometry(ring.frame.toAlignedRect());
    m_focusRingOverlay->raise();
    m_focusRingOverlay->show();
    m_focusRingOverlay->update();
}

void MyTimelineView::updateUnderCursorLivePreview() {
    if (m_livePreview.isEnabled()) {
        checkLivePreview();
    }
}

void MyTimelineView::disableArrowsLiveMove() {
    if (m_dnd->liveMove().isEnabled()) {
        // As if the keys went up.
        m_dnd->modifiersChanged(Qt::NoModifier);
    }
}

void MyTimelineView::restartLiveMoveAnim() { m_dnd->restartLiveMoveHighlight(); }

bool MyTimelineView::isLiveMoveHighlighted() const { return m_dnd->isLiveMoveHighlighted(); }

void MyTimelineView::stepByArrow(bool right) {
    navigateByKey(right ? StripKeyNavigation::Key::Right : StripKeyNavigation::Key::Left, {}, false);
}

void MyTimelineView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The background band stays put while the strip scrolls under it.
    StripPainter::paintBackground(painter, visibleRect(), m_scene);
    m_painter.paint(painter, event->rect(), m_scene);
    if (m_dragSelection.isRectangle()) {
        // The rubber band: grey at 30 %, a one-point border white on dark and grey on light.
        const QRectF band = StripGeometry::flipped(m_dragSelection.rectangle(), height());
        painter.setPen(QPen(isDark() ? QColor(Qt::white) : QColor::fromRgbF(0.5, 0.5, 0.5), 1.0));
        painter.setBrush(QColor::fromRgbF(0.5, 0.5, 0.5, 0.3));
        painter.drawRect(band.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // Drop indicators, the dragged pictures and the previewed order; the highlight for files from outside.
    m_dnd->paint(painter);
}

MyTimelineView* MyTimelineView::mirroredPartner() const {
    // In the mirrored selections mode the other strip shows this one's selection: it redraws with it.
    MyTimelinesController& controller = m_timeline.controller();
    if (!selectionsMode::isMirrored(controller.selectionsMode()) ||
        &controller.timeline_previewOrigin() != &m_timeline) {
        return nullptr;
    }
    MyTimeline* other = controller.theOtherTimeline(m_timeline);
    return other ? dynamic_cast<MyTimelineView*>(other->view()) : nullptr;
}

void MyTimelineView::refreshPic(MySinglePic* pic) {
    if (!isVisible() && !m_scrollArea->isVisible()) {
        return;   // a hidden strip draws nothing
    }
    if (!pic) {
        redrawAll();
        return;
    }
    if (MyTimelineView* partner = mirroredPartner(); partner && partner != this) {
        partner->refreshOwnPic(pic);
    }
    refreshOwnPic(pic);
}

void MyTimelineView::refreshOwnPic(MySinglePic* pic) {
    const int64_t index = shownIndexOf(pic);
    const auto count = static_cast<int64_t>(source().size());
    if (index < 0 || index >= count || source()[static_cast<size_t>(index)] != pic) {
        return;
    }
    updateScene();
    const double p = m_geometry.pitch();
    const double x = m_geometry.imageXAtIndex(index) - m_geometry.theThumbMargin;
    update(QRect(static_cast<int>(std::floor(x)), 0, static_cast<int>(std::ceil(p + m_geometry.theThumbMargin)),
                 height()));
}

void MyTimelineView::updateDateFormatters() {
    m_calendar.setZone(platform::TimeZone::system());
    redrawOwn();
}

void MyTimelineView::redrawAll() {
    if (MyTimelineView* partner = mirroredPartner(); partner && partner != this) {
        partner->redrawOwn();
    }
    redrawOwn();
}

void MyTimelineView::redrawOwn() {
    updateScene();
    updateThumbs();
    updateLabels();
    update();
}

bool MyTimelineView::scrollIfNecessary() {
    MySinglePic* target = m_timeline.currentSelectionTarget();
    MySinglePic* pic = target ? target : m_timeline.picSelection();
    if (!pic || source().empty()) {
        redrawAll();
        return false;
    }
    int64_t oldIndex = target ? m_timeline.theSelectionTargetOldIndex() : m_timeline.thePicSelectionOldIndex();
    if (oldIndex < 0) {
        oldIndex = target ? m_timeline.thePicSelectionOldIndex() : m_timeline.theSelectionTargetOldIndex();
    }
    strip_scrolling::FollowInput in = followInputFor(mediaItem::indexInSource_filtered(*pic));
    in.oldIndex = oldIndex;
    in.altKeyNavigation = m_context.defaults && m_context.defaults->boolForKey(QStringLiteral("useAltKeyNav_TL"));
    const strip_scrolling::FollowPlan plan = strip_scrolling::followSelection(in);
    const int before = m_scrollArea->horizontalScrollBar()->value();
    if (plan.kind != strip_scrolling::FollowPlan::Kind::None) {
        scrollProgrammatically(plan.x);
    }
    redrawAll();
    return m_scrollArea->horizontalScrollBar()->value() != before;
}

strip_scrolling::FollowInput MyTimelineView::followInputFor(int64_t index) const {
    const QRectF v = visibleRect();
    strip_scrolling::FollowInput in;
    in.index = index;
    in.thumbSize = m_geometry.thumbSize;
    in.spacing = m_geometry.theThumbMargin;
    in.border = m_geometry.borderMarginHorizontal;
    in.visibleX = v.x();
    in.visibleWidth = v.width();
    in.stripWidth = width();
    return in;
}

void MyTimelineView::redrawAfterFocussingPossiblePicSelection() {
    MySinglePic* target = m_timeline.currentSelectionTarget();
    MySinglePic* pic = target ? target : m_timeline.picSelection();
    const auto count = static_cast<int64_t>(source().size());
    const int64_t index = pic ? mediaItem::indexInSource_filtered(*pic) : -1;
    if (index >= 0 && index < count && source()[static_cast<size_t>(index)] == pic) {
        if (const std::optional<double> x = strip_scrolling::focusSelectionX(followInputFor(index))) {
            scrollProgrammatically(*x);
        }
    }
    redrawAll();
}

double MyTimelineView::visibleWidthOfThumb(int64_t index) const {
    const QRectF image = m_geometry.imageRectAtIndex(index, 0.0f);
    const QRectF v = visibleRect();
    const double left = std::max(image.left(), v.left());
    const double right = std::min(image.right(), v.right());
    return std::max(0.0, right - left);
}

void MyTimelineView::sourceChanged() {
    layoutStrip();
    if (m_afterSource && !source().empty()) {
        QTimer::singleShot(0, this, [work = std::exchange(m_afterSource, {})] { work(); });
    }
}

void MyTimelineView::whenSourceArrives(std::function<void()> work) {
    if (source().empty()) {
        m_afterSource = std::move(work);
        return;
    }
    m_afterSource = {};
    work();
}

std::optional<TimelineView::Anchor> MyTimelineView::itemToKeepInPlace(bool isPreviewOrigin) const {
    const std::vector<MySinglePic*>& items = source();
    if (items.empty()) {
        return std::nullopt;
    }
    const QRectF v = visibleRect();
    const auto count = static_cast<int64_t>(items.size());
    if (MySinglePic* main = m_timeline.picSelection(); main && isPreviewOrigin) {
        const QRectF frame = m_geometry.thumbRectCalculatedAtIndex(shownIndexOf(main), count, 0.0f);
        if (!frame.isNull() && frame.left() >= v.left() && frame.right() <= v.right()) {
            return Anchor{main, frame.x() - v.x()};
        }
    }
    const std::optional<int64_t> centre = m_geometry.picAtXLocation(v.x() + v.width() / 2.0, count);
    if (!centre) {
        return std::nullopt;
    }
    const QRectF frame = m_geometry.thumbRectCalculatedAtIndex(*centre, count, 0.0f);
    return Anchor{items[static_cast<size_t>(*centre)], frame.x() - v.x()};
}

void MyTimelineView::focusPic(MySinglePic* pic, double x, bool) {
    if (!pic || source().empty()) {
        return;
    }
    layoutStrip();
    const QRectF frame =
        m_geometry.thumbRectCalculatedAtIndex(shownIndexOf(pic), static_cast<int64_t>(source().size()), 0.0f);
    if (frame.isNull()) {
        return;
    }
    double target = LiveResizeTracking::focusX(frame, visibleRect().width(), x);
    if (target < m_geometry.borderMarginHorizontal_orig) {
        target = 0.0;
    }
    scrollTo(target);
}

// --- Input ------------------------------------------------------------------------------------------------------------

int MyTimelineView::dateLabelTypeAt(const QPointF& point) const {
    const TimelineLabelPlanner::Label* label = StripPainter::labelAt(m_scene, point);
    if (!label || !label->isDate) {
        return 0;
    }
    return label->isFirst ? 2 : 1;
}

void MyTimelineView::press(QMouseEvent* event) {
    m_lastGlobal = event->globalPosition();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // While the live preview runs a click opens the menu of the previewed item (Meta-click goes through).
    if (m_livePreview.isEnabled() && !event->modifiers().testFlag(Qt::MetaModifier)) {
        const int64_t index = m_livePreview.index();
        const auto count = static_cast<int64_t>(source().size());
        // The release that follows belongs to no click series: it neither makes a target nor a double action.
        m_clickCount = 0;
        showMenuFor(index >= 0 && index < count ? source()[static_cast<size_t>(index)] : nullptr,
                    event->globalPosition().toPoint());
        event->accept();
        return;
    }
    // The click count of the series: a press soon after the last one, near it, continues the series.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const QPointF p = event->position();
    const bool continues =
        m_lastPress.isValid() && m_lastPress.elapsed() <= interval && (p - m_lastPressPoint).manhattanLength() <= 5.0;
    m_clickCount = continues ? m_clickCount + 1 : 1;
    // The press that brings the window forward (within a double-click interval of its activation) starts a series
    // whose double action needs one more click.
    if (m_clickCount == 1 && m_activated.isValid() && m_activated.elapsed() <= interval) {
        m_clicks.setPressFromOutside();
        m_activated.invalidate();
    }
    m_lastPress.start();
    m_lastPressPoint = p;
    setFocus(Qt::MouseFocusReason);

    updateScene();
    StripClicks::Press in;
    in.index = StripPainter::picAt(m_scene, p);
    in.modifiers = strip_view_input::modifiersOf(event->modifiers());
    in.clickCount = m_clickCount;
    in.dateLabel = dateLabelTypeAt(p);
    in.labelsShown = m_scene.displayLabels;
    const size_t multiBefore = m_timeline.multiSelectionNEW().size();
    const int64_t mainBefore = m_timeline.picSelectionCurrentIndex();
    const StripClicks::PressResult result = m_clicks.press(in);
    pressPrepared(in, result, multiBefore, mainBefore, p);
    if (result.cancelDeselectTimer) {
        m_deselectTimer.stop();
    }
    if (result.armDeselectTimer) {
        m_deselectTimer.start(interval);
    }
    if (result.deselectedMainByCommand) {
        platform::NotificationCenter::main().post(notifications::kCmdClickDeselectedMain, this);
    }
    event->accept();
}

// What a drag from this press needs: the press's kind, the run around the pressed item, and for a Command press
// the selection it toggles against.
void MyTimelineView::pressPrepared(const StripClicks::Press& in, const StripClicks::PressResult& result,
                                   size_t multiBefore, int64_t mainBefore, const QPointF& point) {
    m_pressResult = result;
    m_pressModifiers = in.modifiers;
    m_pressTaken = true;
    m_dragDecided = false;
    TimelinesHub& hub = m_timeline.controller().hub();
    const auto count = static_cast<int64_t>(source().size());
    MySinglePic* pressed = in.index >= 0 && in.index < count ? source()[static_cast<size_t>(in.index)] : nullptr;
    MediaFolder* selected = hub.selectedFolder();
    const bool singleItemMode = hub.selectedFolderMode() == EditMode::SingleItem;
    // A folder shifted as a whole (or none selected): the drag over items goes on as a plain one.
    const bool dragOL = pressed && (!selected || hub.selectedFolderMode() == EditMode::Folder);
    m_dragSelection.pressed(in.modifiers, result.isRemoveDrag, dragOL, pressed ? in.index : -1, mainBefore);
    if (!result.canBeginDrag || result.startsRectSelection || !pressed) {
        return;
    }
    if (in.clickCount == 1 && selected && selected->holdsPic(pressed)) {
        const bool limited =
            singleItemMode && in.modifiers.shift && m_timeline.multiSelectionNEW().size() > multiBefore;
        m_dragSelection.populateStartRanges(pressed, limited);
    }
    if (result.deselectedMainByCommand || (singleItemMode && in.modifiers.isCommandOnly())) {
        if (result.deselectedMainByCommand && dragOL) {
            m_dragSelection.setCmdDeselect(in.index);
        }
        m_dragSelection.takeStartSet();
        m_dragSelection.extendAt(stripPoint(point, false), [this](const QPointF& q) { return picAtStripPoint(q); });
    }
}

QPointF MyTimelineView::stripPoint(const QPointF& point, bool limited) const {
    double x = point.x();
    if (limited) {
        const QRectF v = visibleRect();
        x = std::clamp(x, v.left(), v.right());
    }
    return {x, height() - point.y()};
}

int64_t MyTimelineView::picAtStripPoint(const QPointF& point) const {
    return StripPainter::picAt(m_scene, QPointF(point.x(), height() - point.y()));
}

void MyTimelineView::mouseMoveEvent(QMouseEvent* event) {
    m_lastGlobal = event->globalPosition();
    if (m_livePreview.isEnabled() && event->buttons() == Qt::NoButton) {
        applyLivePreview(
            m_livePreview.pointerMoved(isLivePreviewWanted(event->modifiers()), livePreviewPointer(), m_geometry));
        event->accept();
        return;
    }
    if (!event->buttons().testFlag(Qt::LeftButton) || !m_pressTaken) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const QPointF p = event->position();
    if (!m_dragDecided) {
        MyTimelinesController& controller = m_timeline.controller();
        TimelinesHub& hub = controller.hub();
        StripDragSelection::DragStart in;
        in.start = m_lastPressPoint;
        in.pointer = p;
        in.clickCount = m_clickCount;
        in.clicksForDoubleAction = m_clicks.clicksForDoubleAction();
        in.pressModifiers = m_pressModifiers;
        in.modifiersNow = strip_view_input::modifiersOf(event->modifiers());
        in.otherDragRunning = controller.dragOrigin() != nullptr;
        in.blocked = hub.isAppBlocked() || hub.isFspOrVqsFspInFront();
        in.canBeginNewDrag = m_pressResult.canBeginDrag;
        in.wasDeselectOnNextClickPrevented = m_clicks.wasDeselectOnNextClickPrevented();
        in.shouldStartRectSelection = m_pressResult.startsRectSelection;
        in.isRemoveDrag = m_pressResult.isRemoveDrag;
        in.mouseDownOnPicIndex = m_timeline.mouseDownOnPicIndex();
        in.shiftDragStart = m_clicks.shiftDragStart();
        const StripDragSelection::DragDecision decision = m_dragSelection.decideDrag(in);
        if (decision.kind == StripDragSelection::Kind::None) {
            return;
        }
        m_dragDecided = true;
        switch (decision.kind) {
        case StripDragSelection::Kind::Rectangle:
            if (decision.deselectFirst) {
                m_deselectTimer.stop();
                m_timeline.deselectAll_redrawing();
            }
            m_timeline.clearOldSelectionTarget();
            m_dragSelection.beginRectangle(stripPoint(m_lastPressPoint, false));
            if (!source().empty()) {
                m_rectTimer.start();
            }
            break;
        case StripDragSelection::Kind::Extension:
            m_dragSelection.beginExtension(decision.shiftFromDoubleClick);
            break;
        case StripDragSelection::Kind::Move:
            beginMoveDrag(event);
            return;
        case StripDragSelection::Kind::None:
            return;
        }
    }
    dragMoved(p);
}

void MyTimelineView::beginMoveDrag(QMouseEvent* event) { m_dnd->begin(event->position()); }

void MyTimelineView::dragMoved(const QPointF& point) {
    if (m_dnd->isRunning()) {
        m_dnd->moved(point);
        return;
    }
    // Near an end of the visible stretch the strip scrolls towards the pointer; meanwhile the scroll's ticks extend.
    const QRectF v = visibleRect();
    m_selectionPointer = QPointF(point.x() - v.x(), point.y());
    if (m_selectionAutoScroll.pointerMoved(selectionAutoScrollStrip())) {
        if (!m_selectionScrollTimer.isActive()) {
            m_selectionScrollTimer.start();
        }
    } else {
        m_selectionScrollTimer.stop();
    }
    selectionDragAt(point);
}

DragAutoScroll::Strip MyTimelineView::selectionAutoScrollStrip() const {
    const QRectF v = visibleRect();
    return {m_selectionPointer.x(), v.x(), v.width(), static_cast<double>(width())};
}

void MyTimelineView::selectionAutoScrollTick() {
    if (!m_dragSelection.isRectangle() && !m_dragSelection.isExtension()) {
        m_selectionAutoScroll.stop();
        m_selectionScrollTimer.stop();
        return;
    }
    if (const std::optional<double> x = m_selectionAutoScroll.tick(selectionAutoScrollStrip())) {
        scrollTo(*x);
    } else {
        m_selectionScrollTimer.stop();
    }
    // The pointer stands still over a strip that moved under it.
    selectionDragAt(QPointF(m_selectionPointer.x() + visibleRect().x(), m_selectionPointer.y()), true);
}

void MyTimelineView::selectionDragAt(const QPointF& point, bool fromScroll) {
    if (m_dragSelection.isRectangle()) {
        MyTimelinesController& controller = m_timeline.controller();
        StripDragSelection::Band band;
        band.start = stripPoint(m_lastPressPoint, false);
        band.pointer = stripPoint(point, true);
        band.visible = visibleRect();
        band.boxed = controller.visibleTimelines().size() >= 2 && !m_scene.monoFolderColors;
        band.firstTimeline = m_timeline.slot() == 1;
        m_dragSelection.setRectangle(StripDragSelection::rubberBand(band));
        update();
    } else if (m_dragSelection.isExtension() && (fromScroll || !m_selectionAutoScroll.isRunning())) {
        updateScene();
        m_dragSelection.extensionStep(stripPoint(point, true), m_geometry.thumbSize,
                                      [this](const QPointF& q) { return picAtStripPoint(q); });
    }
}

void MyTimelineView::applyRectangle() {
    if (!m_dragSelection.isRectangle()) {
        m_rectTimer.stop();
        return;
    }
    updateScene();
    m_dragSelection.applyRectangle(m_dragSelection.rectangle(), m_geometry, m_scene.rows.activeMoveTop);
}

void MyTimelineView::endSelectionDrag(const QPointF& point) {
    m_rectTimer.stop();
    m_selectionScrollTimer.stop();
    m_selectionAutoScroll.stop();
    applyRectangle();
    updateScene();
    const float top = m_scene.rows.activeMoveTop + m_geometry.borderMarginVertical;
    m_dragSelection.end(stripPoint(point, true), [this, top](int64_t index) {
        return QPointF(m_geometry.imageXAtIndex(index) + m_geometry.thumbSize / 2.0, top + m_geometry.thumbSize / 2.0);
    });
    m_timeline.setMouseDownOnPicIndex(-1);
    redrawAll();
}

void MyTimelineView::mousePressEvent(QMouseEvent* event) {
    const bool focusing = m_focusingPressTime != 0 && event->timestamp() == m_focusingPressTime;
    m_focusingPressTime = 0;
    if (!focusing) {
        press(event);
        return;
    }
    m_clicks.setShouldPreventDeselectOnNextClick(true);
    press(event);
    m_clicks.setShouldPreventDeselectOnNextClick(false);
}

void MyTimelineView::mouseDoubleClickEvent(QMouseEvent* event) { press(event); }

void MyTimelineView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPointF p = event->position();
    m_pressTaken = false;
    m_dragDecided = false;
    if (m_dnd->isSwallowing()) {
        // A move drag ends with the button (a cancelled one swallows the button's release).
        m_dnd->released(p);
        event->accept();
        return;
    }
    if (m_dragSelection.isRectangle() || m_dragSelection.isExtension()) {
        // A selection drag ends with the button: no click release follows it.
        endSelectionDrag(p);
        event->accept();
        return;
    }
    updateScene();
    StripClicks::Release in;
    in.index = StripPainter::picAt(m_scene, p);
    in.modifiers = strip_view_input::modifiersOf(event->modifiers());
    in.clickCount = m_clickCount;
    in.dateLabel = dateLabelTypeAt(p);
    const StripClicks::ReleaseResult result = m_clicks.release(in);
    using Action = StripClicks::ReleaseAction;
    // A double click beside every picture may hit a Live Photo composition's bar under its pictures.
    if (result.action == Action::None && in.index < 0 && m_clickCount == m_clicks.clicksForDoubleAction() &&
        m_context.selectLivePhotoComposition) {
        if (const int64_t bar = StripPainter::livePhotoCompositionAt(m_scene, p); bar >= 0) {
            m_context.selectLivePhotoComposition(source()[static_cast<size_t>(bar)],
                                                 event->modifiers().testFlag(Qt::ShiftModifier));
            event->accept();
            return;
        }
    }
    switch (result.action) {
    case Action::SelectFolderAndItem:
    case Action::AddFolderToFolderSelection:
    case Action::ChangeDates:
        strip_view_input::perform(result.action, result.pic, m_context);
        break;
    case Action::ScrollLabelItemToFront:
        if (const TimelineLabelPlanner::Label* label = StripPainter::labelAt(m_scene, p)) {
            const QRectF frame =
                m_geometry.thumbRectCalculatedAtIndex(label->index, static_cast<int64_t>(source().size()), 0.0f);
            scrollTo(DateChapters::frontTarget(frame.x(), m_geometry.theThumbMargin, m_geometry.borderMarginHorizontal,
                                               m_scrollArea->horizontalScrollBar()->maximum()));
        }
        break;
    case Action::ChapterPrevious:
        scrollByDateChapter(false);
        break;
    case Action::ChapterNext:
        scrollByDateChapter(true);
        break;
    case Action::None:
        break;
    }
    event->accept();
}

void MyTimelineView::keyReleaseEvent(QKeyEvent* event) {
    if (const std::optional<Qt::KeyboardModifiers> mods = strip_view_input::modifiersAfter(*event)) {
        m_dnd->modifiersChanged(*mods);
        flagsChanged(*mods);
    }
    QWidget::keyReleaseEvent(event);
}

void MyTimelineView::keyPressEvent(QKeyEvent* event) {
    if (m_dnd->keyPressed(event)) {
        event->accept();
        return;
    }
    if (m_dnd->liveMoveKey(event)) {
        event->accept();
        return;
    }
    if (const std::optional<Qt::KeyboardModifiers> mods = strip_view_input::modifiersAfter(*event)) {
        m_dnd->modifiersChanged(*mods);
        flagsChanged(*mods);
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_dragSelection.isRectangle() || m_dragSelection.isExtension()) {
        // Escape or Command-"." ends a selection drag as the button would.
        if (event->key() == Qt::Key_Escape ||
            (event->key() == Qt::Key_Period && event->modifiers().testFlag(Qt::ControlModifier))) {
            endSelectionDrag(mapFromGlobal(QCursor::pos()));
            m_pressTaken = false;
        }
        event->accept();
        return;
    }
    const StripKeyNavigation::Key key = strip_view_input::navigationKeyOf(event->key());
    if (!navigateByKey(key, strip_view_input::modifiersOf(event->modifiers()), event->isAutoRepeat())) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool MyTimelineView::navigateByKey(StripKeyNavigation::Key key, InputModifiers modifiers, bool repeat) {
    const StripKeyNavigation::Result result = m_keys.keyDown(key, modifiers, repeat);
    if (result.passOn) {
        return false;
    }
    if (result.animatedScroll != 0) {
        animatedScrollWithType(result.animatedScroll);
    }
    if (result.chapter != 0) {
        scrollByDateChapter(result.chapter > 0);
    }
    strip_view_input::perform(result.request, result.pic, m_context);
    return true;
}

// --- Live preview and menus ------------------------------------------------------------------------------------------

bool MyTimelineView::isLivePreviewWanted(Qt::KeyboardModifiers modifiers) const {
    return m_context.livePreviewWanted && m_context.livePreviewWanted(modifiers);
}

StripLivePreview::Pointer MyTimelineView::livePreviewPointer() const {
    StripLivePreview::Pointer pointer;
    pointer.point = mapFromGlobal(m_lastGlobal);
    pointer.visible = visibleRect();
    pointer.count = static_cast<int64_t>(source().size());
    const std::vector<MyTimeline*> shown = m_timeline.controller().visibleTimelines();
    pointer.twoTimelines = shown.size() > 1;
    pointer.isSecondTimeline = pointer.twoTimelines && shown.back() == &m_timeline;
    return pointer;
}

void MyTimelineView::flagsChanged(Qt::KeyboardModifiers modifiers) {
    const TimelinesHub& hub = m_timeline.controller().hub();
    if (!m_livePreview.isEnabled()) {
        // Without mouse tracking the strip has not followed the pointer: it asks where it is.
        m_lastGlobal = QCursor::pos();
    }
    applyLivePreview(m_livePreview.keysChanged(isLivePreviewWanted(modifiers),
                                               !hub.isAppBlocked() && !hub.isFspOrVqsFspInFront(), livePreviewPointer(),
                                               m_geometry));
}

void MyTimelineView::takeOverLivePreview() { flagsChanged(QGuiApplication::queryKeyboardModifiers()); }

void MyTimelineView::applyLivePreview(const StripLivePreview::Answer& answer) {
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    if (answer.started) {
        setMouseTracking(true);
        m_livePreviewCheck.start();
    }
    if (answer.post) {
        center.post(notifications::kChangedPicViewAtCurrentIndex, &m_timeline,
                    QVariantMap{{QStringLiteral("index"), QVariant::fromValue<qlonglong>(*answer.post)}});
    }
    if (answer.ended) {
        m_livePreviewCheck.stop();
        setMouseTracking(false);
        center.post(notifications::kEndedPicViewAtCurrentIndex);
    }
}

// Every 0.5 s while the preview runs: keys let go outside the window end it; with two strips the one under the
// pointer takes it over.
void MyTimelineView::checkLivePreview() {
    const bool wanted = isLivePreviewWanted(QGuiApplication::queryKeyboardModifiers());
    if (wanted && m_timeline.controller().isSplit()) {
        auto* other = qobject_cast<MyTimelineView*>(QApplication::widgetAt(QCursor::pos()));
        if (other && other != this) {
            applyLivePreview(m_livePreview.disable());
            other->setFocus(Qt::OtherFocusReason);
            other->m_lastGlobal = QCursor::pos();
            other->takeOverLivePreview();
            return;
        }
    }
    applyLivePreview(m_livePreview.pointerMoved(wanted, livePreviewPointer(), m_geometry));
}

void MyTimelineView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (m_timeline.controller().hub().isFspOrVqsFspInFront()) {
        return;
    }
    MySinglePic* pic = nullptr;
    const auto count = static_cast<int64_t>(source().size());
    int64_t index = -1;
    if (m_livePreview.isEnabled()) {
        index = m_livePreview.index();
    } else {
        if (!hasFocus()) {
            setFocus(Qt::MouseFocusReason);
        }
        updateScene();
        index = StripPainter::picAt(m_scene, event->pos());
    }
    if (index >= 0 && index < count) {
        pic = source()[static_cast<size_t>(index)];
    }
    showMenuFor(pic, event->globalPos());
}

void MyTimelineView::showSelectionMenu(const QPoint& globalPos) { showMenuFor(m_timeline.picSelection(), globalPos); }

void MyTimelineView::showMenuFor(MySinglePic* pic, const QPoint& globalPos) {
    QMenu* menu = m_context.itemMenu ? m_context.itemMenu(pic, m_livePreview.isEnabled(), this) : nullptr;
    if (!menu) {
        return;
    }
    // The live preview waits while the menu is open and looks again once it has closed.
    m_livePreview.pause();
    if (m_livePreview.wasEnabled()) {
        m_livePreviewCheck.stop();
        setMouseTracking(false);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_openMenu = menu;
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            applyLivePreview(m_livePreview.resume(isLivePreviewWanted(QGuiApplication::queryKeyboardModifiers()),
                                                  livePreviewPointer(), m_geometry));
        });
    });
    connect(menu, &QObject::destroyed, this, [this, menu] {
        if (m_openMenu == menu) {
            m_openMenu = nullptr;
        }
    });
    menu->popup(globalPos);
}

void MyTimelineView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_activated.start();
    }
    if (event->type() == QEvent::PaletteChange) {
        refreshFocusRing();
    }
}

// The strip with the keyboard focus is the one whose selection the previews show.
void MyTimelineView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (m_timeline.controller().hub().isAppBlocked()) {
        return;
    }
    // Only a keyboard coming from the other timeline is a pass; focus back in the same strip (a window activated
    // again, a menu or dialog closed) is none.
    if (m_timeline.controller().setLastFirstResp(&m_timeline)) {
        tellWhenKeyboardKept();
    }
    for (MyTimeline* shown : m_timeline.controller().visibleTimelines()) {
        if (shown->view()) {
            shown->view()->redrawAll();
        }
        // The ring moves to this strip.
        auto* other = dynamic_cast<MyTimelineView*>(shown->view());
        if (other && other != this && other->m_hasCustomFocusRing) {
            other->m_hasCustomFocusRing = false;
            other->refreshFocusRing();
        }
    }
    // With two timelines the strip with the keyboard shows its ring, full while its window is the active one.
    m_hasCustomFocusRing = m_timeline.controller().isSplit();
    m_isCustomFocusRingDimmed = !(window() && window()->isActiveWindow());
    refreshFocusRing();
}

void MyTimelineView::tellWhenKeyboardKept() {
    if (!m_context.keptTheKeyboard) {
        return;
    }
    // A focus only passing through (a click moving it on at once) tells nothing.
    QTimer::singleShot(kKeyboardKeptMilliseconds, this, [this] {
        if (window() && window()->focusWidget() == this) {
            m_context.keptTheKeyboard();
        }
    });
}

// The ring stays, dimmed, until another strip takes the keyboard; a menu opened over the strip leaves it as it is.
void MyTimelineView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        setCustomFocusRingDimmed(true);
    }
}

void MyTimelineView::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (m_timeline.controller().hub().isAppBlocked() || m_timeline.controller().hasAnyDrag() || source().empty()) {
        return;
    }
    strip_scrolling::WheelInput in;
    in.precise = !event->pixelDelta().isNull();
    if (in.precise) {
        in.deltaX = event->pixelDelta().x();
        in.deltaY = event->pixelDelta().y();
    } else {
        // One notch of a plain wheel is 120 eighths of a degree: one line.
        in.deltaX = event->angleDelta().x() / 120.0;
        in.deltaY = event->angleDelta().y() / 120.0;
    }
    in.option = event->modifiers().testFlag(Qt::AltModifier);
    if (in.option && in.deltaX != 0.0 && in.deltaY == 0.0 && !in.precise) {
        // Qt turns a vertical wheel into a horizontal one while Alt is held.
        std::swap(in.deltaX, in.deltaY);
    }
    const QRectF v = visibleRect();
    in.stripWidth = width();
    in.visibleX = v.x();
    in.visibleWidth = v.width();
    if (const std::optional<strip_scrolling::WheelStep> step = strip_scrolling::wheelStep(in)) {
        QScrollBar* bar = m_scrollArea->horizontalScrollBar();
        if (step->primesQuickScroll && m_quickScroll.prime(bar->value(), bar->isSliderDown())) {
            m_quickScrollTimer.start();
        }
        scrollTo(step->x);
    }
}

std::optional<double> MyTimelineView::dragPointerX() const {
    if (const std::optional<double> x = m_dnd->hoveringPointerX()) {
        return x;
    }
    if (m_dragSelection.isRectangle() || m_dragSelection.isExtension()) {
        return m_selectionPointer.x();
    }
    return std::nullopt;
}

void MyTimelineView::scrollUpdateDuringTdv() {
    const auto count = static_cast<int64_t>(source().size());
    const int64_t index = shownIndexOf(m_timeline.picSelection());
    if (index < 0 || index >= count) {
        return;
    }
    const QRectF frame = m_geometry.thumbRectCalculatedAtIndex(index, count, 0.0f);
    const QRectF v = visibleRect();
    if (frame.isNull() || (frame.left() >= v.left() && frame.right() <= v.right())) {
        return;
    }
    scrollTo(strip_scrolling::centreOnItemX(index, m_geometry.thumbSize, m_geometry.theThumbMargin,
                                            m_geometry.borderMarginHorizontal, v.width(), width(), std::nullopt));
}

bool MyTimelineView::scrollToCenterImage(MySinglePic* pic) {
    const auto count = static_cast<int64_t>(source().size());
    const int64_t index = pic ? mediaItem::indexInSource_filtered(*pic) : -1;
    if (index < 0 || index >= count || source()[static_cast<size_t>(index)] != pic) {
        return false;
    }
    const std::optional<double> pointer = dragPointerX();
    if (!pointer) {
        const PicSet& multi = m_timeline.multiSelectionNEW();
        if (!multi.empty() && multi.count(pic) == 0) {
            m_timeline.controller().multiSelectionRemoveAll(m_timeline, true);
        }
        m_timeline.selectThumbOrTarget(pic);
    }
    const QRectF v = visibleRect();
    scrollProgrammatically(strip_scrolling::centreOnItemX(index, m_geometry.thumbSize, m_geometry.theThumbMargin,
                                                          m_geometry.borderMarginHorizontal, v.width(), width(),
                                                          pointer));
    redrawAll();
    return true;
}

void MyTimelineView::animatedScrollWithType(int type) {
    QScrollBar* bar = m_scrollArea->horizontalScrollBar();
    const double v = visibleRect().width();
    switch (type) {
    case 1:
        scrollProgrammatically(0.0);
        break;
    case 2:
        scrollProgrammatically(bar->maximum());
        break;
    case 3:
        scrollProgrammatically(bar->value() - v);
        break;
    case 4:
        scrollProgrammatically(bar->value() + v);
        break;
    default:
        break;
    }
}

void MyTimelineView::scrollByDateChapter(bool next) {
    const std::vector<MySinglePic*>& items = source();
    if (items.empty()) {
        return;
    }
    std::vector<DateChapters::Item> chapterItems;
    chapterItems.reserve(items.size());
    for (MySinglePic* pic : items) {
        chapterItems.push_back({mediaItem::dates(*pic).spDateTimeModified_sort(), folderIgnoresMetadata(*pic)});
    }
    const DateChapters chapters(chapterItems, m_scene.dateDisplayMode, m_calendar);
    const QRectF v = visibleRect();
    const StripGeometry::Range visible =
        m_geometry.trueVisibleThumbsRange(v.x(), v.width(), static_cast<int64_t>(items.size()));
    const int64_t front = std::max<int64_t>(0, visible.location);
    const int64_t to = next ? chapters.nextChapterFrom(front) : chapters.previousChapterFrom(front);
    const QRectF frame = m_geometry.thumbRectCalculatedAtIndex(to, static_cast<int64_t>(items.size()), 0.0f);
    scrollProgrammatically(DateChapters::frontTarget(frame.x(), m_geometry.theThumbMargin,
                                                     m_geometry.borderMarginHorizontal,
                                                     m_scrollArea->horizontalScrollBar()->maximum()));
}

// Files dragged in from outside go to the import.
void MyTimelineView::dragEnterEvent(QDragEnterEvent* event) { m_dnd->fileDragEntered(event); }

void MyTimelineView::dragMoveEvent(QDragMoveEvent* event) { m_dnd->fileDragMoved(event); }

void MyTimelineView::dragLeaveEvent(QDragLeaveEvent* event) { m_dnd->fileDragLeft(event); }

void MyTimelineView::dropEvent(QDropEvent* event) { m_dnd->fileDropped(event); }
