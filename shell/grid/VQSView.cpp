#include "shell/grid/VQSView.h"

#include "grid/GridListModel.h"
#include "grid/GridRubberBand.h"
#include "grid/GridRules.h"
#include "grid/GridStartAnimation.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"
#include "timeline/drawing/DragOverlay.h"
#include "timeline/view/DraggingSession.h"
#include "timeline/drawing/StripItemLook.h"
#include "timeline/drawing/TimelineColors.h"
#include "timeline/view/DropDates.h"
#include "timeline/view/StripViewInput.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QStyleHints>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The viewport has been given a size by its layout (a pane just shown may still be 0 wide).
bool hasViewportSize(const QAbstractScrollArea& area) {
    return area.viewport()->width() > 0 && area.viewport()->height() > 0;
}

// Thumbnails are checked for building once scrolling pauses this long.
constexpr int kThumbsCheckDelayMs = 100;
// QListView lays out this many items per pass of the event loop.
constexpr int kLayoutBatchSize = 2000;
// A drag of the selection starts this far from its press (either axis).
constexpr double kDragDistance = 5.0;
// Layers reach one row beyond the visible rows on each side.
constexpr double kLayerRowReach = 1.0;
// The drop position is worked out this often while a drag runs (and at every move of the pointer).
constexpr int kDragTickMs = 20;
const QString kGapKey = QStringLiteral("dragGapOuterEdges");

// The local files and folders a drag from outside carries, in its order.
QStringList localPaths(const QMimeData* data) {
    QStringList paths;
    if (!data) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

// Paints a row's cell through its grid view; every cell is the grid's size.
class GridCellDelegate : public QStyledItemDelegate {
public:
    explicit GridCellDelegate(VQSView& view) : QStyledItemDelegate(&view), m_view(view) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        m_view.paintCell(*painter, option.rect, index.row());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSizeF(m_view.geometry().cellWidth, m_view.geometry().cellHeight).toSize();
    }

private:
    VQSView& m_view;
};

bool isFolderModePic(const MySinglePic& pic) {
    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    return folder && folder->sfEditMode() == EditMode::Folder;
}

}   // namespace

VQSView::VQSView(MyTimeline& timeline, int64_t thumbCacheIndex, Context context, QWidget* parent)
    : QListView(parent), m_timeline(&timeline), m_thumbCacheIndex(thumbCacheIndex), m_context(std::move(context)),
      m_model(new GridListModel(this)), m_one(1, nullptr) {
    setObjectName(thumbCacheIndex == 3 ? QStringLiteral("grid1") : QStringLiteral("grid2"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(kLayoutBatchSize);
    setSpacing(0);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The timeline holds the selection; drags and the rectangle are the grid's own.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionRectVisible(false);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new GridCellDelegate(*this));
    setModel(m_model);

    m_clicks = std::make_unique<StripClicks>(timeline);
    m_keys = std::make_unique<StripKeyNavigation>(timeline);
    m_liveMove = std::make_unique<KeyboardLiveMove>(timeline);
    m_deselectTimer.setSingleShot(true);
    connect(&m_deselectTimer, &QTimer::timeout, this, [this] { m_clicks->deselectTimerFired(); });
    m_layers = std::make_unique<TimelineThumbLayers>(thumbCacheIndex, [this](MySinglePic& pic) { refreshPic(&pic); });
    m_thumbsCheck.setSingleShot(true);
    m_thumbsCheck.setInterval(kThumbsCheckDelayMs);
    connect(&m_thumbsCheck, &QTimer::timeout, this, [this] {
        if (m_context.requestThumbsCheck) {
            m_context.requestThumbsCheck();
        }
    });

    platform::NotificationCenter& center = platform::NotificationCenter::main();
    // A thumbnail changed, or every grid is to be drawn again.
    for (const QLatin1StringView name :
         {notifications::kRefreshTimelineView, notifications::kRefreshVQS, notifications::kUpdatedFolderSelection}) {
        m_tokens.push_back(center.observe(name, [this](const platform::Notification&) { redrawAll(); }));
    }
    m_tokens.push_back(center.observe(MyTimelinesController::kChangedPicSelectionCurrentIndex,
                                      [this](const platform::Notification&) { redrawAll(); }));
    if (m_context.defaults) {
        m_tokens.push_back(m_context.defaults->observe(QStringLiteral("useMonoFolderColors"),
                                                       [this](const QVariant&) { redrawAll(); }));
    }
    m_geometry = GridGeometry::forThumbSize(87.0, false);
    relayout();

    // Drags of the selection run on the grid's own timers; files from outside are the only drops it accepts.
    m_steadyClock.start();
    GridAutoScroll::Clock clock = m_context.clock;
    if (!clock) {
        clock = [this] { return m_steadyClock.elapsed(); };
    }
    m_autoScroll = std::make_unique<GridAutoScroll>(std::move(clock));
    m_dragTimer.setInterval(kDragTickMs);
    connect(&m_dragTimer, &QTimer::timeout, this, [this] { dragTick(); });
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(drag_preview::Schedule::kDelayMs);
    connect(&m_previewTimer, &QTimer::timeout, this, [this] { publishPreview(); });
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

VQSView::~VQSView() {
    if (m_moving) {
        endMove();
    }
    endLiveMove();
    if (m_hovering && m_hovering != this) {
        m_hovering->m_dragOver = nullptr;
    }
    setPresenting(false);
    m_tokens.clear();
    m_layers.reset();
}

const std::vector<MySinglePic*>& VQSView::source() const { return m_timeline->source_filtered(); }

bool VQSView::isDark() const { return palette().color(QPalette::Base).lightnessF() < 0.5; }

bool VQSView::inSelectedFolder(const MySinglePic* pic) const {
    MediaFolder* selected = m_context.selectedFolder ? m_context.selectedFolder() : nullptr;
    return pic && selected && selected->holdsPic(pic);
}

int64_t VQSView::columns() const { return m_geometry.columns(viewport()->width()); }

QPointF VQSView::toContent(const QPointF& p) const { return {p.x() + horizontalOffset(), p.y() + verticalOffset()}; }

void VQSView::setTheTimelineView(MyTimeline& timeline) {
    if (&timeline == m_timeline) {
        return;
    }
    endLiveMove();
    const bool presenting = m_presenting;
    setPresenting(false);
    m_layers->removeAllThumbsLayers();
    m_timeline = &timeline;
    m_clicks = std::make_unique<StripClicks>(timeline);
    m_keys = std::make_unique<StripKeyNavigation>(timeline);
    m_liveMove = std::make_unique<KeyboardLiveMove>(timeline);
    setPresenting(presenting);
    sourceChanged();
}

void VQSView::setPresenting(bool on) {
    if (on == m_presenting) {
        return;
    }
    m_presenting = on;
    if (on) {
        m_timeline->setGridView(this);
        m_timeline->setShouldSendMultiSelectionChangeNotifications(true);
        sourceChanged();
    } else if (m_timeline->gridView() == this) {
        m_timeline->setGridView(nullptr);
        m_timeline->setShouldSendMultiSelectionChangeNotifications(false);
    }
    if (!on) {
        m_layers->removeAllThumbsLayers();
    }
}

void VQSView::setThumbSize(double baseSize) {
    const GridGeometry next = GridGeometry::forThumbSize(baseSize, labelsShown());
    if (next.cellWidth == m_geometry.cellWidth && next.cellHeight == m_geometry.cellHeight) {
        return;
    }
    // The item in the middle of the view stays there.
    MySinglePic* anchor = nullptr;
    double anchorY = 0.0;
    const QRectF v = trueVisibleRect();
    if (const auto hit = m_geometry.itemAt(QPointF(v.center().x(), v.center().y()), m_model->count(), columns())) {
        anchor = m_model->picAt(static_cast<int>(*hit));
        anchorY = m_geometry.cellFrame(*hit, columns()).top() - v.y();
    }
    m_geometry = next;
    relayout();
    if (anchor) {
        const int64_t index = mediaItem::indexInSource_filtered(*anchor);
        scrollToY(m_geometry.cellFrame(index, columns()).top() - anchorY);
    }
}

void VQSView::setLabelsShown(bool shown) {
    if (shown == labelsShown()) {
        return;
    }
    m_geometry = GridGeometry::forThumbSize(m_geometry.cell.baseSize, shown);
    relayout();
}

void VQSView::relayout() {
    setGridSize(QSizeF(m_geometry.cellWidth, m_geometry.cellHeight).toSize());
    verticalScrollBar()->setSingleStep(static_cast<int>(m_geometry.cellHeight / 4.0));
    m_painter.clearCaches();
    m_missingRowHeightValidation = false;
    doItemsLayout();
    redrawAll();
}

void VQSView::updateScene() {
    StripScene& s = m_scene;
    s.source = &m_one;
    s.geometry = m_geometry.cell;
    s.height = m_geometry.cellHeight;
    // The image's bottom edge, counted upwards from the cell's bottom: half the spacing.
    const auto raise = static_cast<float>(m_geometry.cell.theThumbMargin / 2.0);
    s.rows = StripGeometry::Rows{raise, raise};
    s.visible = QRectF(0, 0, m_geometry.cellWidth, m_geometry.cellHeight);
    s.thumbCacheIndex = m_thumbCacheIndex;
    MediaFolder* selected = m_context.selectedFolder ? m_context.selectedFolder() : nullptr;
    const std::vector<MediaFolder*> members = selected ? selected->folders() : std::vector<MediaFolder*>();
    s.drawerSelection = !members.empty() && members.front() ? members.front()->folderSortGeneral() : -1;
    s.picSelection = m_timeline->picSelection();
    s.multiSelection = &m_timeline->multiSelectionNEW();
    s.selectionTarget = m_timeline->currentSelectionTarget();
    s.isDark = isDark();
    s.hasStaticAlert = m_context.hasStaticAlert;
    platform::UserDefaults* d = m_context.defaults;
    s.monoFolderColors = d ? d->boolForKey(QStringLiteral("useMonoFolderColors")) : true;
    s.displayLabels = false;
    s.displayGaps = false;
    s.displayDstMarkers = false;
    s.isImporting = m_context.isImporting && m_context.isImporting();
    const MyTimeline* dateView = m_context.dateViewTimeline ? m_context.dateViewTimeline() : nullptr;
    s.dateView = !dateView                ? StripItemLook::DateView::Closed
                 : dateView == m_timeline ? StripItemLook::DateView::OpenHere
                                          : StripItemLook::DateView::OpenElsewhere;
    s.isFullSourceEmpty = false;
    s.overlayScrollers = true;
    s.isHighlighted = false;
    s.hasActiveHighlighting = false;
    m_colors = std::make_unique<TimelineColors>(
        m_context.folderColors ? m_context.folderColors() : std::vector<QColor>{TimelineColors::white(0.5)},
        s.monoFolderColors, selected);
    s.colors = m_colors.get();
    s.scale = devicePixelRatioF();
    s.accentColor = palette().color(QPalette::Highlight);
}

void VQSView::paintCell(QPainter& painter, const QRect& rect, int row) {
    MySinglePic* pic = m_model->picAt(row);
    if (!pic) {
        return;
    }
    m_one[0] = pic;
    painter.save();
    painter.translate(rect.topLeft());
    if (m_startAnim && m_startAnim->state() == QAbstractAnimation::Running && m_startAnimPic.lock().get() == pic) {
        const GridStartAnimation::Frame frame =
            GridStartAnimation::at(QRectF(0, 0, rect.width(), rect.height()), m_startAnimProgress);
        painter.translate(frame.rect.topLeft());
        painter.scale(frame.rect.width() / rect.width(), frame.rect.height() / rect.height());
        painter.setOpacity(painter.opacity() * frame.opacity);
    }
    m_painter.paint(painter, QRectF(0, 0, rect.width(), rect.height()), m_scene);
    painter.restore();
}

bool VQSView::playStartAnim() {
    const bool pending = std::exchange(m_startAnimPending, false);
    MySinglePic* pic = m_timeline->picSelection();
    if (!pending || m_startAnimPrevented || !pic || frameForPic(pic).isEmpty()) {
        return false;
    }
    if (!m_startAnim) {
        m_startAnim = new QVariantAnimation(this);
        m_startAnim->setDuration(GridStartAnimation::kDurationMs);
        m_startAnim->setStartValue(0.0);
        m_startAnim->setEndValue(1.0);
        connect(m_startAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_startAnimProgress = value.toDouble();
            viewport()->update();
        });
        connect(m_startAnim, &QVariantAnimation::finished, this, [this] {
            m_startAnimPic.reset();
            viewport()->update();
        });
    }
    m_startAnim->stop();
    m_startAnimPic = mediaItem::weak_from_this(*pic);
    m_startAnimProgress = 0.0;
    m_startAnim->start();
    return true;
}

MySinglePic* VQSView::startAnimItem() const {
    return m_startAnim && m_startAnim->state() == QAbstractAnimation::Running ? m_startAnimPic.lock().get() : nullptr;
}

void VQSView::updateThumbs() {
    const int64_t count = m_model->count();
    if (count == 0 || !m_presenting) {
        m_layers->removeAllThumbsLayers();
        return;
    }
    const int64_t cols = columns();
    const double reach = m_geometry.cellHeight * kLayerRowReach;
    const QRectF v = trueVisibleRect();
    const GridGeometry::Range range = m_geometry.visibleRange(v.y() - reach, v.height() + 2.0 * reach, count, cols);
    if (range.location < 0) {
        m_layers->removeAllThumbsLayers();
        return;
    }
    m_layers->updateThumbs(
        source(), range,
        [this, cols](MySinglePic& pic, int64_t index) {
            const StripPainter::CellPlacement place = StripPainter::placeCell(m_scene, pic, 0);
            StripItemLook::Inputs in;
            in.isImporting = m_scene.isImporting;
            in.dateView = m_scene.dateView;
            in.inDrawerSelection =
                m_scene.drawerSelection >= 0 && mediaItem::spCategory(pic) == m_scene.drawerSelection;
            in.isFolderMode = isFolderModePic(pic);
            in.isMain = &pic == m_scene.picSelection;
            in.multiSelectionCount = static_cast<int64_t>(m_scene.multiSelection->size());
            in.inMultiSelection = m_scene.multiSelection->count(&pic) != 0;
            const StripItemLook look = StripItemLook::of(in);
            if (look.hidden) {
                return TimelineThumbLayers::Look{QRectF(), 0.0, look.recordSelectionType};
            }
            const QRectF cell = m_geometry.cellFrame(index, cols);
            const double alpha =
                m_dimsNonKeepers && !mediaItem::isKeeper(pic) ? look.alpha * kNonKeeperAlpha : look.alpha;
            return TimelineThumbLayers::Look{place.layerRect.translated(cell.topLeft()), alpha,
                                             look.recordSelectionType};
        },
        devicePixelRatioF());
}

void VQSView::updateLabels() {
    m_labels.clear();
    const int64_t count = m_model->count();
    if (!labelsShown() || count == 0) {
        return;
    }
    const int64_t cols = columns();
    const QRectF v = trueVisibleRect();
    GridLabelPlanner::Inputs in;
    in.columns = cols;
    in.count = count;
    in.firstRow = static_cast<int64_t>(std::floor(std::max(0.0, v.y()) / m_geometry.cellHeight));
    in.lastRow = static_cast<int64_t>(std::floor(v.bottom() / m_geometry.cellHeight));
    const std::vector<MySinglePic*>& items = source();
    // Each date in the zone it is shown and written in (a folder's time-zone correction names it).
    const auto itemAt = [&items](int64_t i) -> const MySinglePic* {
        if (i < 0 || static_cast<size_t>(i) >= items.size()) {
            return nullptr;
        }
        const MySinglePic* pic = items[static_cast<size_t>(i)];
        const MediaFolder* folder = mediaItem::spSingleFolder(*pic);
        return folder && folder->isEXIFIgnored() ? nullptr : pic;
    };
    in.dayOf = [&](int64_t i) -> std::optional<int64_t> {
        const MySinglePic* pic = itemAt(i);
        const platform::OptionalDate date = pic ? mediaItem::dates(*pic).spDateTimeModified_sort() : std::nullopt;
        if (!date) {
            return std::nullopt;
        }
        const StripCalendar::Components c = m_calendar.components(*date, mediaItem::targetTimeZone(*pic));
        return (static_cast<int64_t>(c.era) * 10000 + c.year) * 10000 + c.month * 100 + c.day;
    };
    in.textOf = [&](int64_t i) {
        const MySinglePic* pic = itemAt(i);
        const platform::OptionalDate date = pic ? mediaItem::dates(*pic).spDateTimeModified_sort() : std::nullopt;
        return date ? m_formatters.get().dateFormatter(0).format(*date, mediaItem::targetTimeZone(*pic)) : QString();
    };
    m_labels = GridLabelPlanner::plan(in);
}

void VQSView::updateDateFormatters() {
    m_calendar.setZone(platform::TimeZone::system());
    redrawAll();
}

void VQSView::addDateTimeLayers() {
    removeAllDateLayers();
    updateDateLayers();
}

void VQSView::setDimsNonKeepers(bool dims) {
    if (dims != m_dimsNonKeepers) {
        m_dimsNonKeepers = dims;
        redrawAll();
    }
}

void VQSView::redrawAll() {
    if (!m_presenting) {
        return;   // a closed grid draws nothing; it catches up when it presents its timeline again
    }
    updateScene();
    updateThumbs();
    updateLabels();
    viewport()->update();
}

void VQSView::refreshPic(MySinglePic* pic) {
    if (!m_presenting) {
        return;
    }
    if (!pic) {
        redrawAll();
        return;
    }
    const int64_t index = mediaItem::indexInSource_filtered(*pic);
    if (index < 0 || index >= m_model->count() || m_model->picAt(static_cast<int>(index)) != pic) {
        return;
    }
    updateScene();
    // The cell with the room its shadow and halo reach into.
    const QRectF cell = m_geometry.cellFrame(index, columns()).translated(-horizontalOffset(), -verticalOffset());
    const double reach = m_geometry.cell.theThumbMargin;
    viewport()->update(cell.adjusted(-reach, -reach, reach, reach).toAlignedRect());
}

void VQSView::notifyJustRelatedGrid(const std::vector<MySinglePic*>& pics) {
    if (pics.empty()) {
        redrawAll();
        return;
    }
    for (MySinglePic* pic : pics) {
        refreshPic(pic);
    }
}

void VQSView::sourceChanged() {
    m_model->setSource(source());
    if (m_missingRowHeightValidation) {
        doItemsLayout();
        m_missingRowHeightValidation = false;
    }
    redrawAll();
    m_thumbsCheck.start();
}

bool VQSView::scrollIfNecessary() {
    if (m_isScrollingCaredFor) {
        redrawAll();   // another party scrolls once the selection has settled
        return false;
    }
    return showMainItem();
}

bool VQSView::showMainItem() {
    MySinglePic* target = m_timeline->currentSelectionTarget();
    MySinglePic* pic = target ? target : m_timeline->picSelection();
    if (!pic || !isVisible()) {
        redrawAll();
        return false;
    }
    const int64_t index = mediaItem::indexInSource_filtered(*pic);
    if (index < 0 || index >= m_model->count()) {
        redrawAll();
        return false;
    }
    const double before = currentScrollPos();
    if (const auto y = m_geometry.scrollTargetToShow(index, columns(), verticalOffset(), viewport()->height())) {
        scrollToY(*y);
    }
    redrawAll();
    return currentScrollPos() != before;
}

double VQSView::visibleWidthOfThumb(int64_t index) const {
    const QRectF frame = m_geometry.thumbFrame(index, columns());
    const QRectF shown = frame.intersected(trueVisibleRect());
    return shown.height() >= frame.height() ? shown.width() : 0.0;
}

QRectF VQSView::frameForPic(MySinglePic* pic) const {
    if (!pic) {
        return {};
    }
    const int64_t index = mediaItem::indexInSource_filtered(*pic);
    if (index < 0 || index >= m_model->count() || m_model->picAt(static_cast<int>(index)) != pic) {
        return {};
    }
    return m_geometry.thumbFrame(index, columns());
}

MySinglePic* VQSView::picAtLocalPoint(QPointF point, bool snappingToGrid) const {
    const QPointF p = toContent(point);
    const int64_t count = m_model->count();
    std::optional<int64_t> index = m_geometry.itemAt(p, count, columns());
    if (!index && snappingToGrid && count > 0) {
        const int64_t cols = columns();
        const auto column = std::clamp<int64_t>(static_cast<int64_t>(p.x() / m_geometry.cellWidth), 0, cols - 1);
        const auto row = std::max<int64_t>(0, static_cast<int64_t>(p.y() / m_geometry.cellHeight));
        index = std::min(count - 1, row * cols + column);
    }
    return index ? m_model->picAt(static_cast<int>(*index)) : nullptr;
}

QRectF VQSView::trueVisibleRect() const {
    return {static_cast<double>(horizontalOffset()), static_cast<double>(verticalOffset()),
            static_cast<double>(viewport()->width()), static_cast<double>(viewport()->height())};
}

GridGeometry::Range VQSView::visibleThumbsRange(bool trueVisible) const {
    const QRectF v = trueVisibleRect();
    const int64_t count = m_model->count();
    const int64_t cols = columns();
    if (!trueVisible) {
        return m_geometry.visibleRange(v.y(), v.height(), count, cols);
    }
    // Only whole rows.
    const double top = std::ceil(v.y() / m_geometry.cellHeight) * m_geometry.cellHeight;
    const double bottom = std::floor(v.bottom() / m_geometry.cellHeight) * m_geometry.cellHeight;
    if (bottom <= top) {
        return {GridGeometry::Range::kNotFound, 0};
    }
    return m_geometry.visibleRange(top, bottom - top, count, cols);
}

double VQSView::currentScrollPos() const { return std::round(static_cast<double>(verticalOffset())); }

void VQSView::scrollToY(double y) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(static_cast<int>(std::clamp(std::round(y), 0.0, static_cast<double>(bar->maximum()))));
}

void VQSView::scrollMainVisible() { (void)showMainItem(); }

void VQSView::scrollMainVisibleLaidOut() {
    executeDelayedItemsLayout();
    updateGeometries();
    (void)showMainItem();
}

std::optional<TimelineView::Anchor> VQSView::itemToKeepInPlace(bool) const {
    const QRectF visible = trueVisibleRect();
    MySinglePic* main = m_timeline->targetOrPicSelection();
    if (const QRectF frame = frameForPic(main); !frame.isEmpty() && visible.contains(frame)) {
        return Anchor{main, frame.top() - visible.top()};
    }
    const GridGeometry::Range rows = visibleThumbsRange(true);
    if (rows.length <= 0 || rows.location < 0 || rows.location >= m_model->count()) {
        return std::nullopt;
    }
    MySinglePic* first = m_model->picAt(static_cast<int>(rows.location));
    const QRectF frame = frameForPic(first);
    return frame.isEmpty() ? std::nullopt : std::optional<Anchor>(Anchor{first, frame.top() - visible.top()});
}

void VQSView::focusPic(MySinglePic* pic, double y, bool) {
    const QRectF frame = frameForPic(pic);
    if (frame.isEmpty()) {
        redrawAll();
        return;
    }
    scrollToY(y >= 0.0 ? frame.top() - y : frame.top());
    redrawAll();
}

void VQSView::centerMain() {
    MySinglePic* pic = m_timeline->targetOrPicSelection();
    if (!pic) {
        return;
    }
    const int64_t index = mediaItem::indexInSource_filtered(*pic);
    if (index < 0 || index >= m_model->count()) {
        return;
    }
    scrollToY(m_geometry.centredScrollY(index, m_model->count(), columns(), viewport()->height()));
    redrawAll();
}

void VQSView::centerPicIfNotFullyVisible(MySinglePic* pic) {
    const QRectF frame = frameForPic(pic);
    if (frame.isEmpty() || trueVisibleRect().contains(frame)) {
        return;
    }
    const auto target = [&] {
        return m_geometry.centredScrollY(mediaItem::indexInSource_filtered(*pic), m_model->count(), columns(),
                                         viewport()->height());
    };
    // A grid just shown may not have its scroll range yet.
    if (target() > verticalScrollBar()->maximum()) {
        executeDelayedItemsLayout();
    }
    if (target() > verticalScrollBar()->maximum()) {
        doItemsLayout();
    }
    scrollToY(target());
    redrawAll();
}

MySinglePic* VQSView::currentSelectionTarget() const { return m_timeline->currentSelectionTarget(); }

void VQSView::setCurrentSelectionTarget(MySinglePic* pic) {
    m_timeline->setCurrentSelectionTarget(pic);
    refreshPic(pic);
}

void VQSView::clearOldSelectionTarget(MySinglePic* pic) {
    if (pic && m_timeline->currentSelectionTarget() == pic) {
        m_timeline->clearOldSelectionTarget();
    }
    refreshPic(pic);
}

void VQSView::setHiddenPicSelection(MySinglePic* pic) {
    m_hiddenMain = pic ? mediaItem::weak_from_this(*pic) : std::weak_ptr<MySinglePic>();
}

void VQSView::setHiddenMultiSelection(const PicSet* pics) {
    m_hiddenMulti.clear();
    if (pics) {
        for (MySinglePic* pic : *pics) {
            if (pic) {
                m_hiddenMulti.push_back(mediaItem::weak_from_this(*pic));
            }
        }
    }
}

MySinglePic* VQSView::hiddenPicSelection() const {
    const std::shared_ptr<MySinglePic> pic = m_hiddenMain.lock();
    return pic.get();
}

PicSet VQSView::hiddenMultiSelection() const {
    PicSet pics;
    for (const std::weak_ptr<MySinglePic>& weak : m_hiddenMulti) {
        if (const std::shared_ptr<MySinglePic> pic = weak.lock()) {
            pics.insert(pic.get());
        }
    }
    return pics;
}

void VQSView::forgetFolder(const MediaFolder* folder) {
    if (!folder) {
        return;
    }
    const auto ofFolder = [folder](const MySinglePic* pic) {
        return pic && (mediaItem::spSingleRealFolder(*pic) == folder || mediaItem::spSingleFolder(*pic) == folder);
    };
    if (ofFolder(hiddenPicSelection())) {
        m_hiddenMain.reset();
    }
    std::erase_if(m_hiddenMulti, [&](const std::weak_ptr<MySinglePic>& weak) {
        const std::shared_ptr<MySinglePic> pic = weak.lock();
        return !pic || ofFolder(pic.get());
    });
    if (ofFolder(m_timeline->currentSelectionTarget())) {
        m_timeline->clearOldSelectionTarget();
    }
    if (m_rubberBandActive) {
        std::erase_if(m_bandStartSelection, ofFolder);
        if (ofFolder(m_bandStartMain)) {
            m_bandStartMain = nullptr;
        }
    }
    m_model->removeFolder(folder);
    redrawAll();
}

void VQSView::setTimelineDragTargetIndex(int64_t index, int64_t type, int64_t direction) {
    m_dropIndex = index;
    m_dropType = index < 0 ? -1 : GridRules::shownDropType(type);
    m_dropDirection = direction;
    // Before the item (1 and 2) the marker stands at its left, otherwise (3 to 5) at its right.
    m_dropMarkerAfter = type >= 3;
    viewport()->update();
}

void VQSView::removeAllThumbsLayers() {
    m_layers->removeAllThumbsLayers();
    redrawAll();
}

void VQSView::setCustomFocusRingDimmed(bool dimmed) {
    if (m_isCustomFocusRingDimmed != dimmed) {
        m_isCustomFocusRingDimmed = dimmed;
        viewport()->update();
    }
}

void VQSView::setFocusRingGivenAway(bool givenAway) {
    if (m_focusRingGivenAway != givenAway) {
        m_focusRingGivenAway = givenAway;
        viewport()->update();
    }
}

bool VQSView::showsFocusRing() const {
    const bool dimmedRing = m_isCustomFocusRingDimmed && window()->focusWidget() == this;
    return (hasFocus() || dimmedRing) && !m_fileHover && !m_focusRingGivenAway;
}

void VQSView::clearHighlighting() {
    hideExternalDraggingFeedback();
    if (m_dropIndex >= 0) {
        setTimelineDragTargetIndex(-1, -1, -1);
    }
}

void VQSView::fixScrollPosition(bool fix) {
    if (fix) {
        const std::optional<Anchor> anchor = itemToKeepInPlace(false);
        m_scrollFix =
            anchor && anchor->pic
                ? std::optional<ScrollFix>(ScrollFix{mediaItem::weak_from_this(*anchor->pic), anchor->x, true})
                : std::nullopt;
        return;
    }
    if (!m_scrollFix || !m_scrollFix->held) {
        return;
    }
    m_scrollFix->held = false;
    // The change that fixed the position has asked for layouts the event loop has not run yet: the item is put back
    // once they ran, and then the position is free. A grid shown again whose viewport has no size yet (a pane the
    // layout has not widened) takes its item back when the viewport gets its size.
    QTimer::singleShot(0, this, [this] {
        if (!m_scrollFix || m_scrollFix->held) {
            return;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!m_scrollFix || m_scrollFix->held || (isVisible() && !hasViewportSize(*this))) {
            return;
        }
        applyScrollFix();
        m_scrollFix.reset();
    });
}

void VQSView::applyScrollFix() {
    MySinglePic* pic = m_scrollFix ? m_scrollFix->pic.lock().get() : nullptr;
    if (!pic || !isVisible() || !hasViewportSize(*this)) {
        return;
    }
    executeDelayedItemsLayout();
    updateGeometries();
    focusPic(pic, m_scrollFix->y, false);
}

void VQSView::removeAllDateLayers() {
    m_labels.clear();
    viewport()->update();
}

void VQSView::updateDateLayers() {
    updateLabels();
    viewport()->update();
}

// --- Drawing ----------------------------------------------------------------------------------------------------------

void VQSView::paintEvent(QPaintEvent* event) {
    updateScene();
    QListView::paintEvent(event);
    QPainter painter(viewport());
    const double dy = -verticalOffset();
    const int64_t cols = columns();
    // Row labels in the band above their rows.
    if (labelsShown() && !m_labels.empty()) {
        QFont font = painter.font();
        font.setPointSizeF(11.0);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        const double x = m_geometry.cell.theThumbMargin / 2.0;
        for (const GridLabelPlanner::Label& label : m_labels) {
            const QRectF band(x, static_cast<double>(label.row) * m_geometry.cellHeight + dy,
                              viewport()->width() - 2.0 * x, m_geometry.labelBand);
            painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, label.text);
        }
    }
    // A timeline drag's drop marker: a bar before the item (between it and its left neighbour), or after it.
    if (m_dropIndex >= 0 && m_dropIndex < m_model->count() && m_dropType > 0) {
        const QRectF cell = m_geometry.cellFrame(m_dropIndex, cols).translated(0, dy);
        const QRectF thumb = m_geometry.thumbFrame(m_dropIndex, cols).translated(0, dy);
        const bool after = m_dropMarkerAfter;
        const double x = after ? cell.right() - 1.5 : cell.left() + 1.5;
        painter.fillRect(QRectF(x - 1.5, thumb.top(), 3.0, thumb.height()), palette().color(QPalette::Highlight));
    }
    paintDrag(painter);
    // The rectangle being drawn.
    if (m_rubberBandActive) {
        const QRectF band = QRectF(m_bandStart, m_bandEnd).normalized().translated(-horizontalOffset(), dy);
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlphaF(0.15);
        painter.fillRect(band, fill);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.0));
        painter.drawRect(band.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // Acceptable files from outside hover over the grid.
    if (m_fileHover) {
        QColor accent = palette().color(QPalette::Highlight);
        accent.setAlphaF(0.5f);
        painter.setPen(QPen(accent, 3.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    // The focus ring of the grid with the keyboard focus; dimmed while its window is not the key window.
    const bool dimmedRing = m_isCustomFocusRingDimmed && window()->focusWidget() == this;
    if (showsFocusRing()) {
        QColor ring = palette().color(QPalette::Highlight);
        ring.setAlphaF(0.6);
        if (dimmedRing && !hasFocus()) {
            ring = isDark() ? QColor::fromRgbF(1.0, 1.0, 1.0, 0.065) : QColor::fromRgbF(0.0, 0.0, 0.0, 0.25);
        }
        painter.setPen(QPen(ring, 2.0));
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
    }
}

void VQSView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    if (m_scrollFix) {
        applyScrollFix();
        // Released while the viewport had no size: put back now, and the position is free.
        if (!m_scrollFix->held && isVisible() && hasViewportSize(*this)) {
            m_scrollFix.reset();
        }
    }
    redrawAll();
}

void VQSView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    updateThumbs();
    updateLabels();
    if (labelsShown()) {
        viewport()->update();
    }
    m_thumbsCheck.start();
}

// --- Input ------------------------------------------------------------------------------------------------------------

void VQSView::press(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const QPointF p = event->position();
    const bool continues =
        m_lastPress.isValid() && m_lastPress.elapsed() <= interval && (p - m_lastPressPoint).manhattanLength() <= 5.0;
    m_clickCount = continues ? m_clickCount + 1 : 1;
    if (m_clickCount == 1 && m_activated.isValid() && m_activated.elapsed() <= interval) {
        m_clicks->setPressFromOutside();
        m_activated.invalidate();
    }
    m_lastPress.start();
    m_lastPressPoint = p;
    setFocus(Qt::MouseFocusReason);

    const std::optional<int64_t> hit = m_geometry.itemAt(toContent(p), m_model->count(), columns());
    StripClicks::Press in;
    in.index = hit.value_or(-1);
    in.modifiers = strip_view_input::modifiersOf(event->modifiers());
    in.clickCount = m_clickCount;
    in.labelsShown = false;
    const StripClicks::PressResult result = m_clicks->press(in);
    if (result.cancelDeselectTimer) {
        m_deselectTimer.stop();
    }
    if (result.armDeselectTimer) {
        m_deselectTimer.start(interval);
    }
    if (result.deselectedMainByCommand) {
        platform::NotificationCenter::main().post(notifications::kCmdClickDeselectedMain, this);
    }
    MySinglePic* pressed = hit ? m_model->picAt(static_cast<int>(*hit)) : nullptr;
    const std::optional<PicSet> selected = m_timeline->allSelectedThumbs();
    m_moveCandidate = pressed && m_clickCount == 1 && in.modifiers.none() && result.canBeginDrag &&
                      !result.startsRectSelection && inSelectedFolder(pressed) && selected &&
                      selected->count(pressed) != 0;
    m_movePress = p;
    if (result.startsRectSelection || !hit) {
        m_rubberBandActive = true;
        m_bandPosted.reset();
        m_bandStart = toContent(p);
        m_bandEnd = m_bandStart;
        m_bandModifiers = in.modifiers;
        m_bandStartSelection = m_timeline->allSelectedThumbs().value_or(PicSet());
        m_bandStartMain = m_timeline->picSelection();
    }
    redrawAll();
    event->accept();
}

void VQSView::mousePressEvent(QMouseEvent* event) {
    const bool focusing = m_focusingPressTime != 0 && event->timestamp() == m_focusingPressTime && m_clicks;
    m_focusingPressTime = 0;
    if (!focusing) {
        press(event);
        return;
    }
    m_clicks->setShouldPreventDeselectOnNextClick(true);
    press(event);
    m_clicks->setShouldPreventDeselectOnNextClick(false);
}

void VQSView::mouseDoubleClickEvent(QMouseEvent* event) { press(event); }

void VQSView::mouseMoveEvent(QMouseEvent* event) {
    if (m_rubberBandActive && event->buttons().testFlag(Qt::LeftButton)) {
        updateRubberBand(event->position(), false);
    }
    if (m_moveCandidate && !m_moving && event->buttons().testFlag(Qt::LeftButton)) {
        const QPointF d = event->position() - m_movePress;
        if (std::abs(d.x()) >= kDragDistance || std::abs(d.y()) >= kDragDistance) {
            m_global = viewport()->mapToGlobal(event->position());
            m_dragModifiers = strip_view_input::modifiersOf(event->modifiers());
            beginMove();
        }
    }
    if (m_moving) {
        m_global = viewport()->mapToGlobal(event->position());
        m_dragModifiers = strip_view_input::modifiersOf(event->modifiers());
        dragTick();
    }
    event->accept();
}

void VQSView::beginMove() {
    MySinglePic* main = m_timeline->picSelection();
    if (!main) {
        m_moveCandidate = false;
        return;
    }
    MyTimelinesController& controller = m_timeline->controller();
    m_moving = true;
    m_moveMain = main;
    m_moveDragged = m_timeline->allSelectedThumbs().value_or(PicSet{main});
    m_altOverridden = false;
    m_shelfedAltDragDelay = 0;
    m_published = 0;
    m_endAnnounced = false;
    m_position = {};
    m_schedule.reset();
    m_preview = {};
    m_autoScroll->stop();
    const std::vector<MySinglePic*> list = controller.hub().selectedFolderMode() == EditMode::Folder
                                               ? m_timeline->sortedVisibleThumbsFromSelectedFolder()
                                               : m_timeline->sortedAllSelectedThumbsArray();
    m_presented = timeline_drop::presentedItems(list, main, std::max<int64_t>(1, visibleThumbsRange(false).length));
    drag_preview::clearTempDate(main);
    controller.dragStartedFrom(*m_timeline, MyTimelinesController::Gesture::Move);
    platform::NotificationCenter::main().post(notifications::kThumbDragWillStart, main);
    // With two timelines the other one hides its own selection until the drag ends.
    controller.redrawDraggedPics(m_presented, *m_timeline);
    beginPresentation();
    m_dragTimer.start();
    dragTick();
}

void VQSView::beginPresentation() {
    m_session = m_timeline->controller().hub().newDraggingSession();
    if (!m_session) {
        return;
    }
    DraggingSession::Start start;
    start.type = DraggingSession::Type::Grid;
    start.pointer = m_global;
    start.selectionCount = drag_overlay::draggedCount(*m_moveMain, m_timeline->multiSelectionNEW().size());
    // The grid's drag pictures are the thumbnails alone, without a padding under them to correct for.
    start.gridRowBottomPadding = 0.0;
    const QColor accent = palette().color(QPalette::Highlight);
    const QPointF offset(horizontalOffset(), verticalOffset());
    // The shown thumbnails start where they are; the main item is shown, it was pressed.
    for (MySinglePic* pic : m_presented) {
        const QRectF frame = frameForPic(pic).translated(-offset);
        if (frame.isEmpty() || !frame.intersects(QRectF(viewport()->rect()))) {
            continue;
        }
        start.items.push_back({QRectF(viewport()->mapToGlobal(frame.topLeft()), frame.size()),
                               drag_overlay::dragImage(*pic, m_thumbCacheIndex, frame.size(), pic == m_moveMain, accent,
                                                       devicePixelRatioF())});
    }
    m_session->begin(std::move(start));
}

double VQSView::outerGap() const {
    const int index = m_context.defaults ? drop_dates::outerEdgeGapIndex(m_context.defaults->value(kGapKey)) : 0;
    return drop_dates::outerEdgeGap(index);
}

void VQSView::updateDragStatusText() {
    m_timeline->controller().hub().updateStatusTextDuringDrag(
        m_position.usesExtendedDrawArea ? drop_dates::outerEdgeGapText(outerGap()) : QString());
}

VQSView* VQSView::gridAt(const QPointF& global) {
    const auto holds = [&global](const VQSView* grid) {
        const QWidget* port = grid->viewport();
        return grid->isVisible() && port->rect().contains(port->mapFromGlobal(global).toPoint());
    };
    if (holds(this)) {
        return this;
    }
    for (MyTimeline* shown : m_timeline->controller().visibleTimelines()) {
        auto* grid = dynamic_cast<VQSView*>(shown->gridView());
        if (grid && grid != this && holds(grid)) {
            return grid;
        }
    }
    return nullptr;
}

// The pointer went over the other grid, or off the grids: each grid paints the drag while it hovers it.
void VQSView::setDragOver(VQSView* grid) {
    if (grid == m_dragOver) {
        return;
    }
    if (m_dragOver) {
        m_dragOver->m_hovering = nullptr;
        m_dragOver->setTimelineDragTargetIndex(-1, -1, -1);
        m_dragOver->viewport()->update();
    }
    m_dragOver = grid;
    m_shelfedAltDragDelay = 0;
    m_schedule.reset();   // another list: the next position is a new one
    if (grid) {
        m_lastGrid = grid;
        grid->m_hovering = this;
        grid->viewport()->update();
        // The grid a move drag enters takes the keyboard and becomes the one the previews follow.
        if (m_moving) {
            grid->setFocus(Qt::OtherFocusReason);
            m_timeline->controller().setLastFirstResp(&grid->theTimelineView());
        }
    }
}

VQSView* VQSView::scrolledGrid() const {
    if (m_dragOver) {
        return m_dragOver;
    }
    return m_lastGrid && m_lastGrid->isVisible() ? m_lastGrid.data() : nullptr;
}

VQSView* VQSView::keysDrag() {
    if (m_moving) {
        return this;
    }
    return m_hovering && m_hovering->m_moving ? m_hovering : nullptr;
}

QPointF VQSView::dragPointerIn(const VQSView& grid) const { return grid.viewport()->mapFromGlobal(m_global); }

void VQSView::dragTick() {
    if (!m_moving) {
        m_dragTimer.stop();
        return;
    }
    const GridDropTarget::Result before = m_position;
    VQSView* const wasOver = m_dragOver;
    setDragOver(gridAt(m_global));
    // Near the top or bottom edge the grid under the pointer (off the grids the last one) scrolls first.
    VQSView* scrolled = scrolledGrid();
    double scrollY = 0.0;
    if (scrolled) {
        QScrollBar* bar = scrolled->verticalScrollBar();
        const double y = m_autoScroll->tick(dragPointerIn(*scrolled).y(), scrolled->viewport()->height(), bar->value(),
                                            bar->maximum());
        if (y != bar->value()) {
            scrolled->scrollToY(y);
        }
        scrollY = bar->value();
    } else {
        m_autoScroll->stop();
    }
    MyTimelinesController& controller = m_timeline->controller();
    if (VQSView* target = m_dragOver) {
        // Over the other timeline's grid a drop only moves the items to or from the shelf when that one shows
        // nothing, or with exactly Option and Command held while a shelf is shown; otherwise it places them in time.
        m_selectionMoveType = timeline_drop::selectionMoveType(target != this, target->source().empty(),
                                                               m_dragModifiers, controller.isShelfed());
        GridDropTarget::Input in;
        in.point = target->toContent(dragPointerIn(*target));
        in.visible = target->trueVisibleRect();
        in.geometry = target->m_geometry;
        in.columns = target->columns();
        in.source = &target->source();
        in.selectedFolder = m_context.selectedFolder ? m_context.selectedFolder() : nullptr;
        in.selectedFolderMode = controller.hub().selectedFolderMode();
        in.dragged = &m_moveDragged;
        in.modifiers = m_dragModifiers;
        in.altDragOverridden = m_altOverridden;
        in.secondIsShelf = controller.isShelfed();
        in.selectionMoveType = m_selectionMoveType;
        m_position = GridDropTarget::compute(in, m_shelfedAltDragDelay);
    } else {
        // Off the grids: no drop position.
        m_selectionMoveType = 0;
        m_position = {};
    }
    if (m_position.clearsAltOverride) {
        m_altOverridden = false;
    }
    if (m_position.usesExtendedDrawArea != before.usesExtendedDrawArea) {
        updateDragStatusText();
    }
    if (m_dragOver &&
        (m_dragOver != wasOver || m_position.committed != before.committed || m_position.type != before.type)) {
        const timeline_drop::Committed& c = m_position.committed;
        if (c.isDrop() && c.index >= 0) {
            m_dragOver->setTimelineDragTargetIndex(c.index, c.type, 0);
        } else {
            m_dragOver->setTimelineDragTargetIndex(-1, -1, -1);
        }
    }
    if (m_schedule.update(m_position.committed, scrollY)) {
        m_previewTimer.start();
    }
    if (m_session) {
        // Off the grids over the map the pictures give way to the main item's pin, standing where the track snap
        // would place the items.
        TimelinesHub& hub = controller.hub();
        const std::optional<TimelinesHub::MapDragPin> pin =
            m_dragOver || !m_moveMain ? std::nullopt : hub.mapDragPinAt(m_global.x(), m_global.y(), *m_moveMain);
        if (pin) {
            m_session->setActiveImage(pin->foot, pin->tip);
            m_session->setIsActive(true, pin->head);
            m_session->refreshPosition(m_global + hub.snapCorrectionForMouseLocation(m_global.x(), m_global.y()));
        } else {
            m_session->setIsActive(false);
            m_session->refreshPosition(m_global);
        }
        // A move to or from the shelf shows the copy cursor; a drop on a grid places the items in time.
        m_session->setDragOperation(!m_dragOver ? 0 : m_selectionMoveType == 1 ? 1 : 8);
    }
    viewport()->update();
    if (m_dragOver && m_dragOver != this) {
        m_dragOver->viewport()->update();
    }
}

void VQSView::publishPreview() {
    if (!m_moving) {
        return;
    }
    MyTimelinesController& controller = m_timeline->controller();
    TimelinesHub& hub = controller.hub();
    const timeline_drop::Committed position = m_position.committed;
    m_schedule.published(position);
    VQSView* target = m_dragOver;
    if (!position.isDrop() || !target) {
        m_preview = drag_preview::withoutDrop(m_moveMain, false);
    } else {
        drag_preview::DropInput in;
        in.source = &target->source();
        in.fullSource = &controller.source_full();
        in.drop = position;
        in.main = m_moveMain;
        in.multiSelection = m_timeline->sortedSelectedThumbsArray();
        in.folderItems = m_timeline->sortedVisibleThumbsFromSelectedFolder();
        in.selectedFolderMode = hub.selectedFolderMode();
        in.outerGap = outerGap();
        in.visiblePreviewsCount = hub.visiblePreviewsCount();
        in.listOrMapOpen = hub.isListOrMapOpen();
        m_preview = drag_preview::forDrop(in);
    }
    ++m_published;
    platform::NotificationCenter::main().post(notifications::kThumbDragUpdated, &m_preview);
    viewport()->update();
    if (target && target != this) {
        target->viewport()->update();
    }
}

bool VQSView::moveKeyPressed(QKeyEvent* event) {
    m_dragModifiers = strip_view_input::modifiersOf(event->modifiers());
    VQSView& grid = m_dragOver ? *m_dragOver : *this;
    switch (event->key()) {
    case Qt::Key_Escape:
        endMove();   // the drag is given up
        return true;
    case Qt::Key_Period:
        if (event->modifiers().testFlag(Qt::ControlModifier)) {
            endMove();
        }
        return true;
    case Qt::Key_Space:
        // No force click on Linux: Space toggles spreading the items between two neighbours.
        m_altOverridden = !m_altOverridden;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Before the first or after the last item Up and Down step the outer-edge gap.
        if (m_position.usesExtendedDrawArea && m_context.defaults) {
            const int index = drop_dates::outerEdgeGapIndex(m_context.defaults->value(kGapKey));
            m_context.defaults->setValue(kGapKey, drop_dates::steppedGapIndex(index, event->key() == Qt::Key_Up));
            updateDragStatusText();
            publishPreview();
        }
        break;
    // The paging keys scroll the grid the drag is over.
    case Qt::Key_Home:
        grid.scrollToY(0);
        break;
    case Qt::Key_End:
        grid.scrollToY(grid.verticalScrollBar()->maximum());
        break;
    case Qt::Key_PageUp:
        grid.scrollToY(grid.verticalScrollBar()->value() - grid.viewport()->height());
        break;
    case Qt::Key_PageDown:
        grid.scrollToY(grid.verticalScrollBar()->value() + grid.viewport()->height());
        break;
    default:
        break;
    }
    dragTick();
    return true;
}

void VQSView::dropSelection() {
    MyTimelinesController& controller = m_timeline->controller();
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    announceDragEnd();
    QPointer<VQSView> target = m_dragOver;
    // Let go over the map: the dates stay, the items take the location under the pointer.
    if (!target && controller.hub().dropSelectionOnMap(m_global.x(), m_global.y())) {
        m_droppedOnMap = true;
        endMove(false);
        return;
    }
    MyTimelinesController::MoveDrop drop;
    drop.target = target ? &target->theTimelineView() : nullptr;
    drop.main = m_moveMain;
    drop.drop = m_position.committed;
    drop.selectionMoveType = m_selectionMoveType;
    drop.outerGap = outerGap();
    const bool fromOther = target && target != this;
    if (controller.dropMovedSelection(*m_timeline, drop, [this](bool dropped) { endMove(dropped); }) && target) {
        if (fromOther) {
            target->setFocus(Qt::OtherFocusReason);
        }
        target->scrollIfNecessary();
    }
    center.post(notifications::kSelectionListIgnoreNextRefresh);
}

void VQSView::announceDragEnd() {
    if (m_endAnnounced) {
        return;
    }
    m_endAnnounced = true;
    platform::NotificationCenter::main().post(notifications::kThumbDragWillEnd,
                                              QVariantMap{{QStringLiteral("dropped"), false}});
}

void VQSView::endMove(bool dropped) {
    const bool wasMoving = m_moving;
    m_moving = false;
    m_moveCandidate = false;
    m_dragTimer.stop();
    m_previewTimer.stop();
    m_autoScroll->stop();
    for (MySinglePic* pic : m_preview.items) {
        drag_preview::clearTempDate(pic);
    }
    m_preview = {};
    const bool showedGap = m_position.usesExtendedDrawArea;
    m_position = {};
    if (showedGap) {
        updateDragStatusText();
    }
    m_schedule.reset();
    m_presented.clear();
    m_moveMain = nullptr;
    m_moveDragged.clear();
    if (m_session) {
        m_session->endDraggingSession();
        m_session = nullptr;
    }
    setTimelineDragTargetIndex(-1, -1, -1);
    setDragOver(nullptr);
    m_lastGrid = nullptr;
    m_selectionMoveType = 0;
    if (wasMoving) {
        // Given up (Escape, Ctrl+"."): the bar, the list and the map drop the order the drag previewed.
        announceDragEnd();
        m_endAnnounced = false;
        if (!dropped) {
            platform::NotificationCenter::main().post(notifications::kThumbDragDidEndWithoutChange);
        }
        if (!m_droppedOnMap) {
            m_timeline->controller().hub().selectionDragEndedOffMap();
        }
        m_droppedOnMap = false;
        m_timeline->controller().dragEnded();
    }
    redrawAll();
}

void VQSView::paintDrag(QPainter& painter) const {
    const VQSView* session = m_hovering;
    if (!session || !session->m_moving) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor accent = palette().color(QPalette::Highlight);
    const QPointF pointer = session->dragPointerIn(*this);
    // The dragged pictures themselves follow the pointer over the whole window (`DraggingSession`).
    const double side = drag_overlay::draggedPictureSide(m_geometry.cell.thumbSize);
    // Before the first or after the last item: the outer-edge gap, which Up and Down step.
    if (session->m_position.usesExtendedDrawArea) {
        const QString text = drop_dates::outerEdgeGapText(session->outerGap()) + QStringLiteral(" \u2191\u2193");
        painter.setPen(isDark() ? QColor(255, 159, 10) : QColor::fromRgbF(0.71f, 0.36f, 0.05f));
        painter.drawText(QRectF(pointer.x() - 150.0, pointer.y() + side / 2.0 + 4.0, 300.0, 20.0),
                         Qt::AlignHCenter | Qt::AlignTop, text);
    }
    // The previewed order: the moved items among their new neighbours, in a row along the top of the grid.
    const double mini = std::clamp(m_geometry.cell.thumbSize * 0.4, 16.0, 40.0);
    drag_overlay::paintPreviewRow(painter, viewport()->width() / 2.0, 4.0, mini, session->m_preview, m_thumbCacheIndex,
                                  accent);
    painter.restore();
}

void VQSView::updateRubberBand(const QPointF& viewportPoint, bool final) {
    // Past the top or bottom edge the grid scrolls with the pointer.
    if (!final) {
        if (viewportPoint.y() < 0) {
            scrollToY(verticalOffset() + viewportPoint.y());
        } else if (viewportPoint.y() > viewport()->height()) {
            scrollToY(verticalOffset() + viewportPoint.y() - viewport()->height());
        }
    }
    m_bandEnd = toContent(viewportPoint);
    const QRectF band = QRectF(m_bandStart, m_bandEnd).normalized();
    std::vector<MySinglePic*> covered;
    for (int64_t index : m_geometry.itemsInRect(band, m_model->count(), columns())) {
        MySinglePic* pic = m_model->picAt(static_cast<int>(index));
        if (inSelectedFolder(pic)) {
            covered.push_back(pic);
        }
    }
    const GridRubberBand::Mode mode = GridRubberBand::modeFor(m_bandModifiers);
    PicSet selection = GridRubberBand::selectionFor(mode, m_bandStartSelection, covered);
    MySinglePic* main = GridRubberBand::mainFor(selection, m_bandStartMain, covered);
    if (selection.size() >= 2) {
        m_timeline->setPicSelectionSilent(main);
        m_timeline->multiSelectionReplaceAllVerified(selection);
    } else {
        m_timeline->multiSelectionReplaceAllVerified({});
        if (main || mode == GridRubberBand::Mode::Replace) {
            m_timeline->setPicSelectionSilent(main);
        }
    }
    if (final) {
        // One notice for the whole rectangle.
        m_bandPosted.reset();
        m_timeline->setPicSelection(m_timeline->picSelection());
    } else {
        postBandPreview(std::move(selection), covered, viewportPoint);
    }
    m_timeline->redrawAll();
    redrawAll();
}

// While the rectangle is drawn its selection reaches the timeline silently; the views beside the grid that follow
// it live (the list) are told what it selects, with the covered item at its moving corner.
void VQSView::postBandPreview(PicSet selection, const std::vector<MySinglePic*>& covered, QPointF viewportPoint) {
    GridRubberBand::Preview preview;
    preview.selection = std::move(selection);
    if (!covered.empty()) {
        const QPointF pointer = toContent(viewportPoint);
        const auto distance = [&](MySinglePic* pic) {
            const QPointF d = frameForPic(pic).center() - pointer;
            return d.x() * d.x() + d.y() * d.y();
        };
        preview.nearPointer = distance(covered.front()) < distance(covered.back()) ? covered.front() : covered.back();
    }
    if (m_bandPosted == preview) {
        return;
    }
    m_bandPosted = preview;
    platform::NotificationCenter::main().post(notifications::kGridRectSelectionChanged, &*m_bandPosted);
}

void VQSView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPointF p = event->position();
    if (m_moving) {
        m_global = viewport()->mapToGlobal(p);
        m_dragModifiers = strip_view_input::modifiersOf(event->modifiers());
        dragTick();
        dropSelection();
        event->accept();
        return;
    }
    m_moveCandidate = false;
    if (m_rubberBandActive) {
        m_rubberBandActive = false;
        if ((toContent(p) - m_bandStart).manhattanLength() > 3.0) {
            updateRubberBand(p, true);
            event->accept();
            return;
        }
        viewport()->update();
    }
    const std::optional<int64_t> hit = m_geometry.itemAt(toContent(p), m_model->count(), columns());
    StripClicks::Release in;
    in.index = hit.value_or(-1);
    in.modifiers = strip_view_input::modifiersOf(event->modifiers());
    in.clickCount = m_clickCount;
    const StripClicks::ReleaseResult result = m_clicks->release(in);
    using Action = StripClicks::ReleaseAction;
    switch (result.action) {
    case Action::SelectFolderAndItem:
    case Action::AddFolderToFolderSelection:
    case Action::ChangeDates:
        strip_view_input::perform(result.action, result.pic, m_context);
        break;
    default:
        break;
    }
    redrawAll();
    event->accept();
}

void VQSView::keyPressEvent(QKeyEvent* event) {
    using GK = GridKeyMap::Key;
    GK gridKey = GK::Other;
    switch (event->key()) {
    case Qt::Key_Left:
        gridKey = GK::Left;
        break;
    case Qt::Key_Right:
        gridKey = GK::Right;
        break;
    case Qt::Key_Up:
        gridKey = GK::Up;
        break;
    case Qt::Key_Down:
        gridKey = GK::Down;
        break;
    case Qt::Key_Escape:
        gridKey = GK::Escape;
        break;
    default:
        break;
    }
    if (VQSView* drag = keysDrag(); drag && drag->moveKeyPressed(event)) {
        event->accept();
        return;
    }
    if (gridKey == GK::Escape) {
        GridKeyMap::EscapeState state = m_context.escapeState ? m_context.escapeState() : GridKeyMap::EscapeState();
        state.hasSelectionTarget = m_timeline->currentSelectionTarget() != nullptr;
        const GridKeyMap::EscapeAction action = GridKeyMap::escapeAction(state);
        if (action == GridKeyMap::EscapeAction::ClearSelectionTarget) {
            clearOldSelectionTarget(m_timeline->currentSelectionTarget());
        } else if (m_context.escape) {
            m_context.escape(action);
        }
        event->accept();
        return;
    }
    if (const std::optional<Qt::KeyboardModifiers> mods = strip_view_input::modifiersAfter(*event)) {
        liveMoveModifiersChanged(*mods);
    }
    const int64_t count = m_model->count();
    const bool armed = m_context.isLiveMoveArmed ? m_context.isLiveMoveArmed() : m_liveMove->isEnabled();
    if (gridKey != GK::Other && armed) {
        if (const auto move = GridKeyMap::liveMoveFor(gridKey, columns(), count)) {
            if (m_context.liveMove) {
                m_context.liveMove(move->right, move->step);
            } else {
                m_liveMove->step(move->right, event->modifiers().testFlag(Qt::ControlModifier), move->step);
            }
            event->accept();
            return;
        }
    }
    if (gridKey == GK::Up || gridKey == GK::Down) {
        MySinglePic* from = m_timeline->targetOrPicSelection();
        const int64_t fromIndex = from ? mediaItem::indexInSource_filtered(*from) : -1;
        if (fromIndex < 0) {
            m_keys->selectFirstOrLastBy(gridKey == GK::Down);
        } else if (const auto to = GridKeyMap::verticalTarget(gridKey, fromIndex, columns(), count)) {
            MySinglePic* pic = m_model->picAt(static_cast<int>(*to));
            MySinglePic* main = m_timeline->picSelection();
            if (event->modifiers().testFlag(Qt::ShiftModifier) && main && inSelectedFolder(pic)) {
                m_timeline->multiSelectAllFrom(nullptr, main, pic, true);
            } else {
                m_timeline->selectThumbOrTarget(pic);
            }
            m_timeline->controller().postSelectionChanged();
        }
        scrollIfNecessary();
        event->accept();
        return;
    }
    using Key = StripKeyNavigation::Key;
    Key key = strip_view_input::navigationKeyOf(event->key());
    if (key == Key::Up || key == Key::Down) {
        key = Key::Other;   // rows are the grid's own (above)
    }
    if (key == Key::Other) {
        QListView::keyPressEvent(event);
        return;
    }
    if (!navigateByKey(key, strip_view_input::modifiersOf(event->modifiers()), event->isAutoRepeat())) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool VQSView::navigateByKey(StripKeyNavigation::Key key, InputModifiers modifiers, bool repeat) {
    const StripKeyNavigation::Result result = m_keys->keyDown(key, modifiers, repeat);
    if (result.passOn) {
        return false;
    }
    QScrollBar* bar = verticalScrollBar();
    switch (result.animatedScroll) {
    case 1:
        scrollToY(0);
        break;
    case 2:
        scrollToY(bar->maximum());
        break;
    case 3:
        scrollToY(bar->value() - viewport()->height());
        break;
    case 4:
        scrollToY(bar->value() + viewport()->height());
        break;
    default:
        scrollIfNecessary();
        break;
    }
    strip_view_input::perform(result.request, result.pic, m_context);
    return true;
}

void VQSView::stepByArrow(bool right, Qt::KeyboardModifiers modifiers) {
    navigateByKey(right ? StripKeyNavigation::Key::Right : StripKeyNavigation::Key::Left,
                  strip_view_input::modifiersOf(modifiers), false);
}

void VQSView::contextMenuEvent(QContextMenuEvent* event) {
    MySinglePic* pic = picAtLocalPoint(event->pos(), false);
    if (!pic) {
        event->accept();
        return;
    }
    // The menu acts on the selection: an item outside it becomes the selection first.
    const std::optional<PicSet> selected = m_timeline->allSelectedThumbs();
    if (!selected || selected->count(pic) == 0) {
        m_timeline->selectThumbOrTarget(pic);
        m_timeline->controller().postSelectionChanged();
    }
    if (m_timeline->picSelection() != pic) {
        event->accept();
        return;   // an item of another folder: only the target
    }
    if (QMenu* menu = mainItemMenu(this)) {
        menu->exec(event->globalPos());
        delete menu;
    }
    event->accept();
}

QMenu* VQSView::mainItemMenu(QWidget* parent) {
    QMenu* menu = selectionMenu(parent);
    if (menu && m_context.extendItemMenu) {
        m_context.extendItemMenu(*menu, *m_timeline->picSelection());
    }
    return menu;
}

QMenu* VQSView::selectionMenu(QWidget* parent) {
    if (!m_timeline->picSelection()) {
        return nullptr;
    }
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("gridItemMenu"));
    const bool several = m_timeline->multiSelectionNEW().size() >= 2;
    const QPointer<VQSView> self(this);
    const auto add = [&](const char* one, const char* many, MyTimeline::Rating rating) {
        QAction* action = menu->addAction(platform::localized(QLatin1String(several ? many : one)));
        connect(action, &QAction::triggered, menu, [self, rating] {
            if (self) {
                self->m_timeline->setRatingSelection(rating);
            }
        });
    };
    add("menu_rateKeeper", "menu_rateKeeperSelection", MyTimeline::Rating::Keeper);
    add("menu_rateNeutral", "menu_rateNeutralSelection", MyTimeline::Rating::Neutral);
    add("menu_rateRejected", "menu_rateRejectedSelection", MyTimeline::Rating::Rejected);
    return menu;
}

void VQSView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    if (!m_timeline->controller().hub().isAppBlocked()) {
        // Only a keyboard coming from the other timeline is a pass.
        const bool passes = m_timeline->controller().setLastFirstResp(m_timeline);
        if (m_context.becameFirstResponder) {
            m_context.becameFirstResponder(this);
        }
        if (passes && m_context.keptTheKeyboard) {
            // A focus only passing through (a click moving it on at once) tells nothing.
            QTimer::singleShot(kKeyboardKeptMilliseconds, this, [this] {
                if (window() && window()->focusWidget() == this) {
                    m_context.keptTheKeyboard();
                }
            });
        }
    }
    viewport()->update();
}

void VQSView::focusOutEvent(QFocusEvent* event) {
    endLiveMove();
    QListView::focusOutEvent(event);
    viewport()->update();
}

void VQSView::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_activated.start();
    }
}

// --- Keys held during a drag, files from outside ----------------------------------------------------------------------

void VQSView::liveMoveModifiersChanged(Qt::KeyboardModifiers mods) {
    if (!strip_view_input::holdsLiveMoveKeys(mods)) {
        endLiveMove();
    } else if (!m_liveMove->isEnabled() && !m_moving && !m_rubberBandActive) {
        m_liveMove->arm();
    }
}

void VQSView::endLiveMove() {
    if (m_liveMove && m_liveMove->isEnabled()) {
        m_liveMove->end();
        viewport()->update();
    }
}

void VQSView::keyReleaseEvent(QKeyEvent* event) {
    if (const std::optional<Qt::KeyboardModifiers> mods = strip_view_input::modifiersAfter(*event)) {
        liveMoveModifiersChanged(*mods);
    }
    if (VQSView* drag = keysDrag()) {
        // Letting Option go ends "between" at the next tick.
        drag->m_dragModifiers = strip_view_input::modifiersOf(event->modifiers());
        if (event->key() == Qt::Key_Alt) {
            drag->m_dragModifiers.option = false;
        }
        drag->dragTick();
        event->accept();
        return;
    }
    QListView::keyReleaseEvent(event);
}

void VQSView::showExternalDraggingFeedback() {
    m_fileHover = true;
    viewport()->update();
}

void VQSView::hideExternalDraggingFeedback() {
    m_fileHover = false;
    viewport()->update();
}

void VQSView::dragEnterEvent(QDragEnterEvent* event) {
    hideExternalDraggingFeedback();
    const QStringList paths = localPaths(event->mimeData());
    const bool taken = !m_moving && !paths.isEmpty() && m_context.acceptsFileDrop && m_context.acceptsFileDrop(paths);
    if (taken) {
        showExternalDraggingFeedback();
    }
    strip_view_input::answerFileDrag(*event, taken);
}

void VQSView::dragMoveEvent(QDragMoveEvent* event) { strip_view_input::answerFileDrag(*event, m_fileHover); }

void VQSView::dragLeaveEvent(QDragLeaveEvent*) {
    if (m_fileHover) {
        hideExternalDraggingFeedback();
    }
}

void VQSView::dropEvent(QDropEvent* event) {
    const bool wasHovering = m_fileHover;
    hideExternalDraggingFeedback();
    const QStringList paths = localPaths(event->mimeData());
    const bool opened = wasHovering && !paths.isEmpty() && m_context.openDroppedPaths &&
                        m_context.openDroppedPaths(paths, m_timeline->isShelf());
    if (!strip_view_input::answerFileDrag(*event, opened)) {
        return;
    }
    platform::NotificationCenter::main().post(notifications::kSelectionListIgnoreNextRefresh);
    if (QWidget* top = window()) {
        top->activateWindow();
    }
    setFocus(Qt::OtherFocusReason);
}

// --- The thumb date view and jump markers ------------------------------------------------------------------------------

QRectF VQSView::selectedThumbRectCalculated() const {
    const QRectF frame = frameForPic(m_timeline->picSelection());
    if (frame.isEmpty()) {
        return {};
    }
    return frame.translated(-horizontalOffset(), -verticalOffset());
}

void VQSView::revealPopover() {
    MySinglePic* main = m_timeline->picSelection();
    const int64_t index = main ? mediaItem::indexInSource_filtered(*main) : -1;
    if (index < 0 || index >= m_model->count()) {
        return;
    }
    if (const auto y = m_geometry.scrollTargetToShow(index, columns(), verticalOffset(), viewport()->height())) {
        scrollToY(*y);
    }
    redrawAll();
}

bool VQSView::jumpToMarkedPhotoWithTag(int64_t tag) {
    if (tag < 1 || tag > 5) {
        return false;
    }
    const std::vector<MySinglePic*>& items = source();
    const auto found = std::find_if(items.cbegin(), items.cend(),
                                    [tag](const MySinglePic* pic) { return mediaItem::marker(*pic) == tag; });
    if (found == items.cend()) {
        return false;
    }
    MySinglePic* pic = *found;
    // During a drag over this grid the dragged selection stays: the marked item's row comes under the pointer, so
    // that the drop lands beside it.
    if (VQSView* drag = keysDrag()) {
        const QRectF frame = frameForPic(pic);
        scrollToY(frame.center().y() - drag->dragPointerIn(*this).y());
        drag->dragTick();
        return true;
    }
    if (inSelectedFolder(pic) || !m_context.selectFolderOf) {
        m_timeline->selectThumbOrTarget(pic);
        m_timeline->controller().postSelectionChanged();
    } else {
        m_context.selectFolderOf(pic, true);
    }
    centerMain();
    return true;
}
