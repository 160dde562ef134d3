#include "shell/tracks/TracksListController.h"
#include "platform/ExpertChange.h"

#include "folders/MySingleFolder.h"
#include "map/filter/MapFilter.h"
#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MapPaneController.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/tracks/LOTTableView.h"
#include "shell/tracks/TrackPreviewPopover.h"
#include "shell/tracks/TracksMapPanel.h"
#include "shell/tracks/TracksStatusBar.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/window/Appearance.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "tracks/LOTController.h"
#include "tracks/TrackPreviews.h"
#include "platform/NotificationNames.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>
#include "sidebar/SidebarLayoutRules.h"

#include <algorithm>
#include <cmath>

namespace {

using notifications::kSelectionDidChangeInTrackTable;
// The picker accepts a click farther than this outside it.
constexpr int kPickerClickMargin = 20;

QColor trackCellColor(const QPalette& palette, TracksListRows::Tone tone, bool selected) {
    QColor color = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (tone == TracksListRows::Tone::Tertiary) {
        color.setAlphaF(0.45);
    }
    return color;
}

std::vector<MySingleFolder*> shownFolderMembers(MediaFolder* shown) {
    std::vector<MySingleFolder*> members;
    if (!shown) {
        return members;
    }
    for (MediaFolder* member : shown->folders()) {
        if (auto* single = singleFolderOf(member)) {
            members.push_back(single);
        }
    }
    return members;
}

QSet<QString> trackKeySet(const QStringList& keys) { return QSet<QString>(keys.begin(), keys.end()); }

}   // namespace

// --- TracksTableModel --------------------------------------------------------------------------------------------

void TracksTableModel::rebuild(const TracksListRows::Inputs& inputs) {
    beginResetModel();
    m_rows.rebuild(inputs);
    endResetModel();
}

void TracksTableModel::refreshCells() {
    if (rowCount() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 1));
    }
}

int TracksTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.rowCount(); }

int TracksTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TracksTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == GroupRole) {
        return m_rows.kind(index.row()) == TracksListRows::Kind::Group;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != ToneRole && role != MarkerFontRole &&
        role != OrangeFromRole && role != OrangeLengthRole) {
        return {};
    }
    const TracksListRows::Cell cell = m_rows.cell(index.row(), index.column(), m_dateText, m_edit, m_diff);
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::ToolTipRole:
        return cell.toolTip.isEmpty() || m_toolTipsParked ? QVariant() : QVariant(cell.toolTip);
    case ToneRole:
        return static_cast<int>(cell.tone);
    case MarkerFontRole:
        return cell.markerFont;
    case OrangeFromRole:
        return static_cast<qlonglong>(cell.orangeFrom);
    case OrangeLengthRole:
        return static_cast<qlonglong>(cell.orangeLength);
    default:
        return {};
    }
}

Qt::ItemFlags TracksTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return m_rows.isSelectable(index.row()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

// --- TracksCellDelegate ------------------------------------------------------------------------------------------

void TracksCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) {
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    const QRect area = option.rect.adjusted(4, 0, -4, 0);
    painter->save();
    if (index.data(TracksTableModel::GroupRole).toBool()) {
        QFont font = option.font;
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 0.9);
        painter->setFont(font);
        painter->setPen(trackCellColor(option.palette, TracksListRows::Tone::Tertiary, false));
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
        return;
    }
    const auto tone = static_cast<TracksListRows::Tone>(index.data(TracksTableModel::ToneRole).toInt());
    const QColor color = trackCellColor(option.palette, tone, selected);
    const bool markerFont = index.data(TracksTableModel::MarkerFontRole).toBool();
    const qsizetype orangeFrom = index.data(TracksTableModel::OrangeFromRole).toLongLong();
    const qsizetype orangeLength = index.data(TracksTableModel::OrangeLengthRole).toLongLong();
    const QFont tableFont = option.font;
    const QFont monoFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Runs of one font and colour: the marker, the text before the orange part, the orange part, the rest.
    struct Run {
        QString text;
        QFont font;
        QColor color;
    };
    std::vector<Run> runs;
    qsizetype from = 0;
    if (markerFont) {
        runs.push_back({text.left(1), monoFont, color});
        from = 1;
    }
    if (orangeFrom >= from && orangeLength > 0 && orangeFrom < text.size()) {
        runs.push_back({text.mid(from, orangeFrom - from), tableFont, color});
        runs.push_back({text.mid(orangeFrom, orangeLength), tableFont, QColor(255, 149, 0)});
        from = orangeFrom + orangeLength;
    }
    runs.push_back({text.mid(from), tableFont, color});
    int x = area.left();
    const int right = area.right();
    for (const Run& run : runs) {
        if (run.text.isEmpty() || x >= right) {
            continue;
        }
        const QFontMetrics metrics(run.font);
        const QString shown = metrics.elidedText(run.text, Qt::ElideMiddle, right - x);
        painter->setFont(run.font);
        painter->setPen(run.color);
        painter->drawText(QRect(x, area.top(), right - x, area.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += metrics.horizontalAdvance(shown);
    }
    painter->restore();
}

// --- TracksListController ----------------------------------------------------------------------------------------

TracksListController::TracksListController(Host& host, LOTController& lot) : m_hub(host), m_lot(lot) {
    // Every start lists all imported tracks; the choice of only the linked ones lasts until the application quits.
    m_hub.userDefaults().setValue(QStringLiteral("lotShowAllTracks"), QVariant::fromValue<qint64>(1));
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("tracksListPage"));
    auto* layout = new QVBoxLayout(m_page);
    m_pageLayout = layout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_model = new TracksTableModel(this);
    m_model->setDateText([this](platform::Date date) {
        const UserDateFormatter* formatter = m_hub.userDateFormatter();
        return formatter ? formatter->stringFromDate(date) : QString();
    });
    m_model->setDiffRange([this](platform::Date before, platform::Date after) -> std::pair<qsizetype, qsizetype> {
        const UserDateFormatter* formatter = m_hub.userDateFormatter();
        if (!formatter) {
            return {-1, 0};
        }
        const UserDateFormatter::ElementRange range = formatter->diffNewRangeForDates(before, after);
        return {range.location, range.length};
    });
    // The room a list limited to its rows leaves, under the table and its status bar once they are made.
    layout->addStretch(0);
    // The live preview follows the pointer over the rows, the rows scrolling under it, and ends with its keys.
    m_mapSnapshotter = std::make_unique<MapViewSnapshotter>([this]() -> MapView* {
        MapPlaceController* place = m_hub.mapPlace();
        return place ? place->mapView() : nullptr;
    });
    m_previews = std::make_unique<TrackPreviews>(m_mapSnapshotter.get());
    m_previewCheck = new QTimer(this);
    m_previewCheck->setInterval(500);
    connect(m_previewCheck, &QTimer::timeout, this, [this] {
        if (isLivePreviewWanted(QGuiApplication::queryKeyboardModifiers())) {
            updateUnderCursorLivePreview();
        } else {
            disableUnderCursorLivePreview();
        }
    });
    m_page->installEventFilter(this);   // its first showing makes the table
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    m_tokens.push_back(
        center.observe(notifications::kExpertRelevantChangeWasMade, [this](const platform::Notification& n) {
            if (expertChange::of(n) == ExpertChange::Trashed) {
                refreshUI();
            }
        }));
    m_tokens.push_back(center.observe(notifications::kUpdatedFolderSelection, [this](const platform::Notification&) {
        if (isPickerSet()) {
            abortEditTrackTime();
        }
        refreshUI();
    }));
    // The setting of the picker's kind changed during an edit: the other kind takes the picker's place.
    m_tokens.push_back(center.observe(notifications::kDatePickerTypeChanged, [this](const platform::Notification&) {
        if (isPickerSet() && openPicker()) {
            setupDatePicker();
        }
    }));
    m_tokens.push_back(center.observe(kSelectionDidChangeInTrackTable, [this](const platform::Notification&) {
        if (m_page && m_statusBar) {
            m_statusBar->selectionDidChangeInTrackTable();
        }
    }));
    m_tokens.push_back(
        center.observe(notifications::kTrackLivePreviewStateChanged, [this](const platform::Notification& n) {
            m_model->setToolTipsParked(n.userInfo.value(QStringLiteral("live")).toBool());
            if (m_model->areToolTipsParked()) {
                QToolTip::hideText();
            }
        }));
    m_tokens.push_back(
        m_hub.userDefaults().observe(QStringLiteral("lotShowAllTracks"), [this](const QVariant&) { refreshUI(); }));
    refreshUI();
}

TracksListController::~TracksListController() {
    if (openPicker()) {
        qApp->removeEventFilter(this);
    }
    delete m_previewPopover;
    delete m_table;   // also when it is over the map
    delete m_panel;
    delete m_page;
}

bool TracksListController::isPickerSet() const { return m_lot.isPickerSet(); }

// The table and its status bar are made once there are tracks to list or the page first shows: until then they would
// only stand empty in a hidden page.
void TracksListController::makeTable() {
    if (m_tableMade || !m_page) {
        return;
    }
    m_tableMade = true;
    m_table = new LOTTableView(m_page);
    m_table->setObjectName(QStringLiteral("tracksTable"));
    connect(m_table, &LOTTableView::goingAway, this, [this] { m_tableGoingAway = true; });
    m_table->setModel(m_model);
    // The height follows the rows once the table took them in: connected after the table's own handlers, which run
    // first and give the rows their heights.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { fitTableHeight(); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { fitTableHeight(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { fitTableHeight(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { fitTableHeight(); });
    m_table->setItemDelegate(new TracksCellDelegate(m_table));
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_table->horizontalHeader()->setMinimumSectionSize(20);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(
        std::max(QFontMetrics(m_table->font()).height() + 8, HoraVaneDatePicker().sizeHint().height() + 2));
    m_table->setRules(
        {.shouldSelectRow = [this](int row) { return m_model->rows().isSelectable(row); },
         .isGroupRow = [this](int row) { return m_model->rows().kind(row) == TracksListRows::Kind::Group; },
         .isAppBlocked = [this] { return m_hub.isAppBlocked(); }});
    m_pageLayout->insertWidget(0, m_table, 1);

    MyTracksStatusBarController::Hooks bar;
    bar.selectedTracks = [this] { return selectedTracks(); };
    bar.trackCount = [this] { return static_cast<int>(m_model->rows().tracks().size()); };
    bar.isPickerSet = [this] { return isPickerSet(); };
    bar.isAppBlocked = [this] { return m_hub.isAppBlocked(); };
    bar.modify = [this](const std::vector<std::shared_ptr<MyGpxTrack>>& tracks, const LOTController::DateControls& c) {
        ensureVisibleTrackFromSelection(tracks);
        m_lot.trackDateValuesModify(tracks, c);
    };
    bar.layoutChanged = [this] { fitTableHeight(); };
    m_statusBar = new MyTracksStatusBarController(std::move(bar), m_page);
    m_pageLayout->insertWidget(1, m_statusBar);

    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    // The live preview follows the pointer over the rows, the rows scrolling under it, and ends with its keys.
    m_table->setMouseTracking(true);
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);   // its style changes
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_doesObserveBounds) {
            updateUnderCursorLivePreview();
        }
    });
    connect(m_table, &LOTTableView::doubleClickedRow, this, [this](int row) { doubleClickedRow(row); });
    connect(m_table, &LOTTableView::contextMenuAsked, this,
            [this](const QPoint& at, int row) { showContextMenu(at, row); });

    if (m_model->rows().hasGroupRow() && m_model->rowCount() > 0) {
        m_table->setSpan(0, 0, 1, 2);
    }
    refreshColumnWidths();
    fitTableHeight();
    if (MySidebarController* sidebar = m_hub.sidebarController()) {
        sidebar->tracksPageFilled(m_page);
    }
}

LOTTableView* TracksListController::madeTable() {
    makeTable();
    return m_table;
}

TracksListRows::Inputs TracksListController::inputs() const {
    TracksListRows::Inputs in;
    for (const auto& [key, track] : m_lot.allTracks()) {
        in.imported.push_back(track);
        in.usage.insert(key, m_lot.usageCount(key));
    }
    // Numbers stay while a start time is edited: the rows do not move under the picker.
    in.resort = !isPickerSet();
    in.showAll = m_hub.userDefaults().integerForKey(QStringLiteral("lotShowAllTracks")) != 0;
    in.hasGroupRow = !isTableOverMap();   // the group row is the sidebar's
    MediaFolder* shown = m_hub.selectedFolder();
    in.compound = shown && shown->isCompound();
    for (MySingleFolder* member : shownFolderMembers(shown)) {
        in.memberLinks.push_back(member->linkedTracksKeys());
    }
    in.visibleKey = m_lot.visibleTrackKey();
    return in;
}

void TracksListController::appBlockedChanged(bool blocked) {
    if (m_table) {
        m_table->setEnabled(!blocked && !isPickerSet());   // a time edit keeps it off until the edit ends
    }
    if (m_statusBar) {
        m_statusBar->refreshUIVisibilityAndHideStates();   // it reads the block itself
    }
}

void TracksListController::refreshUI() {
    // The window (and with it the page) may go before the controller.
    if (m_refreshing || !m_page || (m_tableMade && !m_table)) {
        return;
    }
    if (!m_lot.allTracks().empty()) {
        makeTable();
    }
    m_refreshing = true;
    const QStringList keys = selectedKeys();
    m_model->rebuild(inputs());
    if (m_model->rowCount() > 0) {
        makeTable();
    }
    if (m_table) {
        m_table->clearSpans();
        if (m_model->rows().hasGroupRow() && m_model->rowCount() > 0) {
            m_table->setSpan(0, 0, 1, 2);
        }
        selectTracksWithKeys(keys);
        refreshColumnWidths();
    }
    const bool visible = m_model->rowCount() > 0;
    if (visible != m_isUIVisible) {
        m_isUIVisible = visible;
        platform::NotificationCenter::main().post(notifications::kChangedGpxUiVisibility);
        if (MySidebarController* sidebar = m_hub.sidebarController()) {
            sidebar->setGpxVisible(visible, m_hub.isMapVisible(), false);
        }
    }
    if (openPicker()) {
        placePicker();
    }
    repositionUI();
    m_refreshing = false;
    platform::NotificationCenter::main().post(kSelectionDidChangeInTrackTable);
}

// --- Over the map ------------------------------------------------------------------------------------------------

bool TracksListController::trackUIOnMainSidebar() const {
    const MainWindowController* window = m_hub.mainWindowController();
    return !window || !window->splitController().isSidebarCollapsed();
}

bool TracksListController::isTrackUiMinimized() const {
    return m_hub.userDefaults().boolForKey(QStringLiteral("isTrackUiMinimized")) && !trackUIOnMainSidebar();
}

TracksMapPanel* TracksListController::mapPanel() const { return m_panel; }

TrackPreviewPopover* TracksListController::previewPopover() const { return m_previewPopover; }

bool TracksListController::isTableOverMap() const { return m_panel && m_table && m_table->parentWidget() == m_panel; }

void TracksListController::fitTableHeight() {
    if (!m_page || !m_table || m_tableGoingAway) {
        return;
    }
    const int rows = m_model->rowCount();
    const std::optional<double> limit =
        isTableOverMap()
            ? std::nullopt
            : sidebar::tracksListHeightLimit(m_table->verticalHeader()->defaultSectionSize(), rows,
                                             rows > 0 ? m_table->rowHeight(0) : 0.0, !m_statusBar->areControlsHidden());
    if (!limit) {
        m_table->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // The rows' room plus what the table draws around them: its header and its frame.
    const QHeaderView* header = m_table->horizontalHeader();
    const int chrome = (header->isHidden() ? 0 : header->height()) + 2 * m_table->frameWidth();
    m_table->setMaximumHeight(static_cast<int>(std::ceil(*limit)) + chrome);
}

void TracksListController::toggleMinimizeUi() {
    m_hub.userDefaults().setValue(QStringLiteral("isTrackUiMinimized"), !isTrackUiMinimized());
    refreshUI();
    const QString visible = m_lot.visibleTrackKey();
    const int row = visible.isEmpty() ? -1 : m_model->rows().rowOfKey(visible);
    if (!isTrackUiMinimized() && row >= 0 && m_table) {
        m_table->selectIfPossibleSingleRow(row);
        m_table->scrollTo(m_model->index(row, 0));
    }
}

void TracksListController::placeTable(QWidget* map) {
    if (!(map ? madeTable() : m_table.data())) {
        return;
    }
    if (map && !m_panel) {
        m_panel = new TracksMapPanel(map);
        const auto pane = [this]() -> const MapPaneController* {
            const MapPlaceController* place = m_hub.mapPlace();
            return place ? place->pane() : nullptr;
        };
        MapViewTracksPanelHost::Sources sources;
        sources.gridSplitType = [this] { return m_hub.mainWindowController()->navigationViews().splitType(); };
        sources.toolbar = [pane] { return pane() ? pane()->toolbarViewFrame() : QRectF(); };
        sources.radiusPanelHeight = [pane] { return pane() ? pane()->radiusPanelHeight() : std::nullopt; };
        sources.previewStripMinWidth = [pane] { return pane() ? pane()->previewStripMinWidth() : std::nullopt; };
        sources.isTrackFilterChosen = [this] {
            return mapfilter::isTrack(
                mapfilter::typeFromNumber(m_hub.userDefaults().integerForKey(QLatin1String(mapfilter::kTypeKey))));
        };
        m_panelHost = std::make_unique<MapViewTracksPanelHost>(*map, std::move(sources));
        connect(m_panel, &TracksMapPanel::disclosureClicked, this, [this] { toggleMinimizeUi(); });
        connect(m_panel, &TracksMapPanel::menuAsked, this, [this](const QPoint& at) { showContextMenu(at, -1); });
        connect(m_panel, &TracksMapPanel::oneRowDoubleClicked, this, [this] { focusVisibleTrack(); });
        map->installEventFilter(this);
    }
    const bool over = map != nullptr;
    if (over == isTableOverMap()) {
        return;
    }
    if (openPicker()) {
        abortEditTrackTime();
    }
    if (over) {
        m_panel->setTable(m_table);
    } else {
        m_pageLayout->insertWidget(0, m_table, 1);
        m_table->show();
        if (m_panel) {
            m_panel->setTable(nullptr);
            m_panel->hide();
        }
    }
    fitTableHeight();
    // The group row is the sidebar's: the rows are made again for their new place.
    m_model->rebuild(inputs());
    m_table->clearSpans();
    if (m_model->rows().hasGroupRow() && m_model->rowCount() > 0) {
        m_table->setSpan(0, 0, 1, 2);
    }
}

QSizeF TracksListController::refreshOneRow() {
    const TracksListRows& rows = m_model->rows();
    const std::shared_ptr<MyGpxTrack> visible = m_lot.trackForKey(m_lot.visibleTrackKey());
    if (rows.tracks().empty()) {
        m_panel->setOneRow(platform::localized(QStringLiteral("trackNoLinked")), {}, true, {}, true);
    } else if (visible && visible->isValid()) {
        const bool linked = rows.isLinked(visible->key());
        const int64_t used = rows.usageCount(visible->key());
        m_panel->setOneRow(rows.summary(*visible, m_model->dateText(), isPickerSet()),
                           TracksListRows::toolTip(*visible, false), !linked, QStringLiteral("%1").arg(used),
                           !linked || used == 0);
    } else if (visible) {
        m_panel->setOneRow(rows.stateInfoText(*visible), TracksListRows::stateToolTip(*visible), true, {}, true);
    } else {
        m_panel->setOneRow(platform::localized(QStringLiteral("trackNoActive")), {}, true, {}, true);
    }
    std::optional<double> pickerRight;
    if (QWidget* picker = openPicker()) {
        pickerRight = picker->mapTo(m_panel, QPoint(picker->width(), 0)).x();
    }
    return m_panel->layOutOneRow(pickerRight, !visible || visible->isValid()).panelSize;
}

void TracksListController::resetTrackPreviewError() {
    if (m_previews) {
        m_previews->resetError();
    }
}

void TracksListController::repositionUI() {
    MapPlaceController* place = m_hub.mapPlace();
    QWidget* map = place ? place->mapView() : nullptr;
    const bool over = map && !trackUIOnMainSidebar() && !m_lot.allTracks().empty();
    placeTable(over ? map : nullptr);
    if (!over || !isTableOverMap()) {
        return;
    }
    const bool minimised = isTrackUiMinimized();
    m_panel->setMinimised(minimised);
    const int selected = static_cast<int>(m_table->selectedRowNumbers().size());
    const int tracks = static_cast<int>(m_model->rows().tracks().size());
    m_panel->setStatusText(TracksListRows::statusText(selected, tracks));
    // Its menu acts on track rows: a list of only the info row has none to act on.
    m_panel->menuButton()->setEnabled(tracks > 0);
    QSizeF target;
    const int rowHeight = m_table->verticalHeader()->defaultSectionSize();
    if (minimised) {
        target = refreshOneRow();
    } else {
        // The table's natural size: the widest start and duration, the links column, every row.
        const QFontMetrics metrics(m_table->font());
        const int first =
            metrics.horizontalAdvance(m_model->rows().widthSample(m_model->dateText(), platform::Date::now())) + 16;
        const int width =
            first + m_table->columnWidth(1) + 2 * m_table->frameWidth() + 2 * 4 + 2 * m_panel->frameWidth();
        const int height = m_model->rowCount() * rowHeight + 2 * m_table->frameWidth() + m_panel->chromeHeight();
        target = QSizeF(width, height);
    }
    tracks_panel::PlacementInput in;
    in.current = QRectF(m_panel->geometry());
    in.targetSize = target;
    in.minimised = minimised;
    in.rowHeight = rowHeight;
    in.rowCount = m_model->rowCount();
    // Overlay scrollers take no room of their own.
    const bool overlay = m_table->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, m_table) != 0;
    in.scrollerExtent = overlay ? 0.0 : m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_table);
    const tracks_panel::Placement placed = tracks_panel::placement(in, *m_panelHost);
    if (minimised) {
        m_panel->setOneRowScroller(placed.horizontalScroller);
    } else {
        m_table->setHorizontalScrollBarPolicy(placed.horizontalScroller ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
    }
    m_panel->setGeometry(placed.frame.toAlignedRect());
    m_panel->show();
    m_panel->raise();
}

void TracksListController::refreshColumnWidths() {
    if (!m_table) {
        return;
    }
    const QFontMetrics metrics(m_table->font());
    const int links =
        static_cast<int>(std::ceil(metrics.horizontalAdvance(m_model->rows().linksWidthSample()))) + 5 + 8;
    m_table->setColumnWidth(1, links);
}

void TracksListController::refreshCellsFromModel() {
    if (!m_page || !m_table) {
        return;
    }
    QHash<QString, int64_t> usage;
    for (const auto& [key, track] : m_lot.allTracks()) {
        usage.insert(key, m_lot.usageCount(key));
    }
    m_model->rows().setUsage(std::move(usage));
    m_model->refreshCells();
}

std::vector<std::shared_ptr<MyGpxTrack>> TracksListController::selectedTracks() const {
    std::vector<std::shared_ptr<MyGpxTrack>> tracks;
    if (!m_table) {
        return tracks;   // no table made yet, nothing selected
    }
    for (int row : m_table->selectedRowNumbers()) {
        if (std::shared_ptr<MyGpxTrack> track = m_model->rows().track(row)) {
            tracks.push_back(std::move(track));
        }
    }
    return tracks;
}

QStringList TracksListController::selectedKeys() const {
    QStringList keys;
    for (const std::shared_ptr<MyGpxTrack>& track : selectedTracks()) {
        keys.append(track->key());
    }
    return keys;
}

void TracksListController::selectTracksWithKeys(const QStringList& keys) {
    QItemSelection selection;
    for (const QString& key : keys) {
        const int row = m_model->rows().rowOfKey(key);
        if (row >= 0) {
            selection.select(m_model->index(row, 0), m_model->index(row, 1));
        }
    }
    if (!m_table) {
        return;
    }
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TracksListController::selectionChanged() {
    if (!m_refreshing) {
        platform::NotificationCenter::main().post(kSelectionDidChangeInTrackTable);
        if (isTableOverMap()) {
            repositionUI();   // the status line under the table shows from two selected rows
        }
    }
}

// --- Context menu ----------------------------------------------------------------------------------------------

std::optional<QStringList> TracksListController::minimisedVisibleKeys() const {
    if (!isTableOverMap() || !isTrackUiMinimized()) {
        return std::nullopt;
    }
    const QString visible = m_lot.visibleTrackKey();
    if (visible.isEmpty() || !m_lot.trackForKey(visible)) {
        return std::nullopt;
    }
    // The one row names the visible track: it alone, or nothing when it is not among the rows.
    return m_model->rows().rowOfKey(visible) >= 0 ? QStringList{visible} : QStringList();
}

QStringList TracksListController::keysAffected(int clickedRow) const {
    if (const std::optional<QStringList> visible = minimisedVisibleKeys()) {
        return *visible;
    }
    const QList<int> selected = m_table ? m_table->selectedRowNumbers() : QList<int>();
    const bool clickedTrack = m_model->rows().isSelectable(clickedRow);
    QList<int> rows = selected;
    if (clickedTrack && !selected.contains(clickedRow)) {
        rows = {clickedRow};
    }
    QStringList keys;
    for (int row : rows) {
        if (const std::shared_ptr<MyGpxTrack> track = m_model->rows().track(row)) {
            keys.append(track->key());
        }
    }
    return keys;
}

tracks_menu::Facts TracksListController::menuFacts(int clickedRow) const {
    const TracksListRows& rows = m_model->rows();
    tracks_menu::Facts facts;
    facts.hasTracks = !rows.tracks().empty();
    const QList<int> selected = m_table ? m_table->selectedRowNumbers() : QList<int>();
    const bool clickedTrack = rows.isSelectable(clickedRow);
    std::optional<int> focus;
    const bool minimised = isTableOverMap() && isTrackUiMinimized();
    if (minimised) {
        // The one row stands for the visible track: the menu is about it, whatever the hidden table selects.
        if (const std::optional<QStringList> visible = minimisedVisibleKeys(); visible && !visible->isEmpty()) {
            focus = rows.rowOfKey(visible->front());
        }
    } else if (selected.size() == 1) {
        focus = clickedTrack ? clickedRow : selected.front();
    } else if (clickedTrack && !selected.contains(clickedRow)) {
        focus = clickedRow;
    }
    if (focus) {
        const std::shared_ptr<MyGpxTrack> track = rows.track(*focus);
        facts.focusKey = track->key();
        facts.focusIsVisible = track->key() == m_lot.visibleTrackKey();
        const std::vector<MySingleFolder*> members = shownFolderMembers(m_hub.selectedFolder());
        for (MySingleFolder* folder : m_lot.foldersAffectedByTracksKeys({track->key()})) {
            facts.focusAllIn = facts.focusAllIn && std::find(members.begin(), members.end(), folder) != members.end();
        }
    }
    facts.affected = keysAffected(clickedRow);
    for (const QString& key : facts.affected) {
        const std::shared_ptr<MyGpxTrack> track = m_lot.trackForKey(key);
        facts.activeCount += track && track->isValid() ? 1 : 0;
        facts.corrected += track && track->timeCorrection() != 0.0 ? 1 : 0;
    }
    facts.clickedOutsideSelection = !minimised && clickedTrack && !selected.isEmpty() && !selected.contains(clickedRow);
    facts.minimised = minimised;
    if (facts.minimised) {
        for (const std::shared_ptr<MyGpxTrack>& track : rows.tracks()) {
            if (track) {
                const QString text =
                    track->isValid() ? rows.summary(*track, m_model->dateText(), false) : rows.stateInfoText(*track);
                // Each row's text with the number of media its track placed, as the link submenu has them.
                facts.rowTracks.push_back({track->key(),
                                           QStringLiteral("%1  %2").arg(text).arg(rows.usageCount(track->key())),
                                           track->key() == m_lot.visibleTrackKey()});
            }
        }
    }
    MediaFolder* shown = m_hub.selectedFolder();
    facts.compound = shown && shown->isCompound();
    for (MySingleFolder* member : shownFolderMembers(shown)) {
        facts.memberLinks.push_back(member->linkedTracksKeys());
    }
    // The link submenu lists the tracks not linked to the shown folder, while only linked tracks are rows.
    if (shown && m_hub.userDefaults().integerForKey(QStringLiteral("lotShowAllTracks")) == 0) {
        std::vector<std::shared_ptr<MyGpxTrack>> all;
        for (const auto& [key, track] : m_lot.allTracks()) {
            all.push_back(track);
        }
        std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
            return a->startTime() && (!b->startTime() || *a->startTime() < *b->startTime());
        });
        for (const std::shared_ptr<MyGpxTrack>& track : all) {
            if (!rows.isLinked(track->key())) {
                const QString text =
                    track->isValid() ? rows.summary(*track, m_model->dateText(), false) : rows.stateInfoText(*track);
                facts.unlinkedTracks.push_back(
                    {track->key(), QStringLiteral("%1  %2").arg(text).arg(rows.usageCount(track->key())), false});
            }
        }
    }
    return facts;
}

sidebar::MenuModel TracksListController::contextMenuModel(int clickedRow) const {
    return tracks_menu::contextMenu(menuFacts(clickedRow));
}

void TracksListController::showContextMenu(const QPoint& globalPos, int clickedRow) {
    if (isPickerSet()) {
        acceptEditTrackTime();
    }
    const sidebar::MenuModel rowMenu = contextMenuModel(clickedRow);
    if (rowMenu.items.empty()) {
        return;
    }
    auto* menu = new QMenu(m_table);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("tracksContextMenu"));
    const bool blocked = m_hub.isAppBlocked();
    const std::function<void(QMenu*, const std::vector<sidebar::MenuItemModel>&)> fill =
        [&](QMenu* target, const std::vector<sidebar::MenuItemModel>& items) {
            for (const sidebar::MenuItemModel& item : items) {
                if (item.separator) {
                    target->addSeparator();
                    continue;
                }
                if (!item.submenu.empty()) {
                    QMenu* sub = target->addMenu(item.title);
                    sub->menuAction()->setData(item.tag);
                    fill(sub, item.submenu);
                    continue;
                }
                QAction* action = target->addAction(item.title);
                action->setData(item.tag);
                action->setEnabled(item.enabled && !blocked);
                if (item.checked) {
                    action->setCheckable(true);
                    action->setChecked(*item.checked);
                }
                if (item.alternate) {
                    // The Alt alternate replaces the item before it while Alt is held when the menu opens.
                    const bool alt = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
                    action->setVisible(alt);
                    if (alt && target->actions().size() >= 2) {
                        target->actions()[target->actions().size() - 2]->setVisible(false);
                    }
                }
                const std::optional<CommandId> command = item.command;
                const QVariant represented = item.represented;
                connect(action, &QAction::triggered, this,
                        [this, command, represented] { perform(command, represented); });
            }
        };
    fill(menu, rowMenu.items);
    menu->popup(globalPos);
}

void TracksListController::changeLinks(int type, const QStringList& keys, const QString& title) {
    MediaFolder* shown = m_hub.selectedFolder();
    if (!shown || keys.isEmpty()) {
        return;
    }
    m_lot.changeTrackLinksType(type, trackKeySet(keys), *shown, title);
    refreshUI();
}

void TracksListController::perform(std::optional<CommandId> command, const QVariant& represented) {
    // Every item names its tracks by key; keys of tracks removed meanwhile name nothing.
    QStringList keys;
    for (const QString& key : tracks_menu::keysOf(represented)) {
        if (m_lot.trackForKey(key)) {
            keys.append(key);
        }
    }
    if (keys.isEmpty() && command != CommandId::SelectAllTracks) {
        return;
    }
    // Tracks named: their table is made (selecting all of none needs none).
    if (!(keys.isEmpty() ? m_table.data() : madeTable())) {
        return;
    }
    const sidebar::MenuModel rowMenu = contextMenuModel(m_table->clickedRow());
    const auto titleOf = [&](int tag, const char* fallback) {
        const sidebar::MenuItemModel* item = rowMenu.itemWithTag(tag);
        return item ? item->title : platform::localized(QLatin1String(fallback));
    };
    if (command == CommandId::HighlightTrack || command == CommandId::SelectPicForTrack) {
        const int row = m_model->rows().rowOfKey(keys.front());
        const std::shared_ptr<MyGpxTrack> track = m_lot.trackForKey(keys.front());
        if (row >= 0) {
            // The items act as a double click on the track's row does (Alt with it shows the track's folders);
            // showing a track from the menu keeps the rows selected.
            doubleClickedRow(row, command == CommandId::HighlightTrack);
        } else {
            changeVisibleGpxTrackTo(track);
            selectPicForTrack(track);
        }
    } else if (command == CommandId::EditTrackTime) {
        editTrackTime(keys, titleOf(tracks_menu::kEditTime, "trackTimeEdit_s"), m_table->clickedRow());
    } else if (command == CommandId::RestoreTrackTime) {
        m_lot.restoreTrackTime(trackKeySet(keys), titleOf(tracks_menu::kRestoreTime, "trackTimeRestore_ss"));
        refreshUI();
    } else if (command == CommandId::AddTrackLinks) {
        changeLinks(0, keys, titleOf(tracks_menu::kLink, "trackLink_add_ss_ss"));
    } else if (command == CommandId::RemoveTrackLinks) {
        changeLinks(1, keys, titleOf(tracks_menu::kUnlink, "trackLink_remove_ss_ss"));
    } else if (command == CommandId::AddTrackLinkAndHighlight) {
        changeLinks(0, keys, platform::localized(QStringLiteral("trackLink_add_ss_ss")));
        const std::shared_ptr<MyGpxTrack> track = m_lot.trackForKey(keys.front());
        changeVisibleGpxTrackTo(track);
        selectPicForTrack(track);
    } else if (command == CommandId::RemoveTracks) {
        m_lot.removeTracks(trackKeySet(keys));
        refreshUI();
    } else if (command == CommandId::SelectAllTracks) {
        m_table->selectAll();
    }
    m_table->clearClickedRow();
}

// --- Start time edit ---------------------------------------------------------------------------------------------

void TracksListController::editTrackTime(const QStringList& keys, const QString& title, int clickedRow) {
    if (isPickerSet() || keys.isEmpty() || !madeTable()) {
        return;
    }
    const TracksListRows& rows = m_model->rows();
    const auto isValidKey = [this](const QString& key) {
        const std::shared_ptr<MyGpxTrack> track = m_lot.trackForKey(key);
        return track && track->isValid();
    };
    const auto keyOfRow = [&rows](int row) {
        const std::shared_ptr<MyGpxTrack> track = rows.isSelectable(row) ? rows.track(row) : nullptr;
        return track ? track->key() : QString();
    };
    // The edit moves the tracks the command names. The edited one, whose start the picker shows: the row the menu
    // was opened on; without one, the visible track when it is among them, else the row selected last.
    const QString visible = m_lot.visibleTrackKey();
    const QString clicked = minimisedVisibleKeys() ? QString() : keyOfRow(clickedRow);
    const QString current = keyOfRow(m_table->currentIndex().row());
    QString edited;
    if (keys.contains(clicked)) {
        edited = clicked;
    } else if (keys.contains(visible)) {
        edited = visible;
    } else if (keys.contains(current)) {
        edited = current;
    } else {
        edited = keys.front();
    }
    // A track without valid times has no start to show: the visible track when it is among them and valid, else
    // the first valid one.
    if (!isValidKey(edited)) {
        edited.clear();
        if (keys.contains(visible) && isValidKey(visible)) {
            edited = visible;
        } else {
            const auto valid = std::find_if(keys.cbegin(), keys.cend(), isValidKey);
            edited = valid != keys.cend() ? *valid : QString();
        }
    }
    selectTracksWithKeys(keys);
    const std::shared_ptr<MyGpxTrack> track = m_lot.trackForKey(edited);
    if (!track || !track->startTime() || rows.rowOfKey(edited) < 0) {
        return;
    }
    m_lot.beginEditTrackTime(edited, trackKeySet(keys));
    if (!isPickerSet()) {
        return;
    }
    m_editTitle = title;
    TracksListRows::TimeEdit edit{edited, {}};
    for (const QString& key : keys) {
        if (const std::shared_ptr<MyGpxTrack> moved = m_lot.trackForKey(key); moved && moved->isValid()) {
            edit.keys.insert(key);
        }
    }
    m_model->setTimeEdit(edit);
    m_table->scrollTo(m_model->index(rows.rowOfKey(edited), 0));
    m_table->setEnabled(false);
    m_model->refreshCells();
    setupDatePicker();
    if (!edit.keys.contains(m_lot.visibleTrackKey())) {
        showTrackOnMap(track);   // the map shows the track whose media the edit moves
    }
    if (isTableOverMap() && isTrackUiMinimized()) {
        refreshUI();   // the one row gives the picker its room
    }
    qApp->installEventFilter(this);
    platform::NotificationCenter::main().post(kSelectionDidChangeInTrackTable);
}

QWidget* TracksListController::openPicker() const {
    if (m_picker) {
        return m_picker;
    }
    return m_systemPicker;
}

void TracksListController::setupDatePicker() {
    const std::optional<TracksListRows::TimeEdit>& edit = m_model->timeEdit();
    const std::shared_ptr<MyGpxTrack> track = edit ? m_lot.trackForKey(edit->editedKey) : nullptr;
    if (!track || !track->startTime()) {
        return;
    }
    // The picker that leaves hands the focus on; its date is the track's start, the live correction included.
    bool focused = true;
    if (QWidget* old = openPicker()) {
        focused = old->hasFocus() || old->isAncestorOf(QApplication::focusWidget());
        m_picker = nullptr;
        m_systemPicker = nullptr;
        old->removeEventFilter(this);
        old->hide();
        old->deleteLater();
    }
    QWidget* shown = nullptr;
    if (m_hub.userDefaults().boolForKey(QStringLiteral("preventCustomDatePicker"))) {
        // The system's field: every element from the year to the second, in the system's zone.
        auto* picker = new QDateTimeEdit(m_table->parentWidget());
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        picker->setTimeSpec(Qt::LocalTime);
        picker->setDateTime(QDateTime::fromMSecsSinceEpoch(qRound64(track->startTime()->secondsSince1970() * 1000.0)));
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
            if (m_systemPicker) {
                pickerChangedTime(platform::Date::fromSecondsSince1970(value.toMSecsSinceEpoch() / 1000.0));
            }
        });
        m_systemPicker = picker;
        shown = picker;
    } else {
        auto* picker = new HoraVaneDatePicker(0, m_table->parentWidget());
        if (const UserDateFormatter* formatter = m_hub.userDateFormatter()) {
            picker->setDateFormat(formatter->patterns().full());
        }
        picker->setDateValue(*track->startTime());
        picker->sizeToFit();
        connect(picker, &HoraVaneDatePicker::dateAction, this, [this] {
            if (!m_picker) {
                return;
            }
            if (const platform::OptionalDate date = m_picker->dateValue()) {
                pickerChangedTime(*date);
            }
        });
        connect(
            picker, &HoraVaneDatePicker::accepted, this, [this] { acceptEditTrackTime(); }, Qt::QueuedConnection);
        connect(picker, &HoraVaneDatePicker::wouldPreferLargerSize, this, [this] {
            if (m_picker) {
                m_picker->sizeToFit();
            }
        });
        m_picker = picker;
        shown = picker;
    }
    shown->setObjectName(QStringLiteral("trackDatePicker"));
    shown->installEventFilter(this);
    placePicker();
    shown->show();
    shown->raise();
    if (focused) {
        shown->setFocus(Qt::OtherFocusReason);
    }
}

void TracksListController::pickerChangedTime(platform::Date date) {
    m_lot.changedTime(date);
    refreshCellsFromModel();
    const std::optional<TracksListRows::TimeEdit>& edit = m_model->timeEdit();
    if (const std::shared_ptr<MyGpxTrack> edited = edit ? m_lot.trackForKey(edit->editedKey) : nullptr) {
        m_statusBar->tempUpdateTrackUI(*edited);
    }
}

void TracksListController::placePicker() {
    const std::optional<TracksListRows::TimeEdit>& edit = m_model->timeEdit();
    const int row = edit ? m_model->rows().rowOfKey(edit->editedKey) : -1;
    QWidget* picker = openPicker();
    if (!picker || row < 0) {
        return;
    }
    if (isTableOverMap() && isTrackUiMinimized()) {
        // Minimised, the picker takes the one row's place after the track's number (the row shows little more
        // while the edit is open, the picker covering its end); the table under it is hidden.
        const QLabel* text = m_panel->oneRowText();
        const std::shared_ptr<MyGpxTrack> track = m_lot.trackForKey(edit->editedKey);
        const QString prefix = track ? m_model->rows().summary(*track, m_model->dateText(), true) : QString();
        const QPoint origin = text->mapTo(m_panel, QPoint(0, 0));
        const QSize size = picker->sizeHint();
        const int x = origin.x() + std::max(0, QFontMetrics(text->font()).horizontalAdvance(prefix) - 25);
        const int y = std::max(0, origin.y() + (text->height() - size.height()) / 2);
        picker->setGeometry(x, y, size.width(), size.height());
        picker->raise();
        return;
    }
    const QRect cell = m_table->visualRect(m_model->index(row, 0));
    const QString prefix = m_model->index(row, 0).data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(m_table->font());
    const int x = 4 + metrics.horizontalAdvance(prefix) + 2;
    const QPoint at = m_table->viewport()->mapTo(m_table->parentWidget(), QPoint(cell.left() + x, cell.center().y()));
    const QSize size = picker->sizeHint();
    picker->setGeometry(at.x(), at.y() - size.height() / 2, size.width(), size.height());
}

void TracksListController::acceptEditTrackTime() { endEditTrackTime(true); }

void TracksListController::abortEditTrackTime() { endEditTrackTime(false); }

void TracksListController::endEditTrackTime(bool accept) {
    QWidget* picker = openPicker();
    if (!isPickerSet() || !picker) {
        return;
    }
    qApp->removeEventFilter(this);
    const bool hadFocus = picker->hasFocus();
    if (accept) {
        // A typed value not yet announced counts.
        if (m_picker) {
            m_picker->pickerUseWillEnd();
            if (const platform::OptionalDate date = m_picker->dateValue()) {
                m_lot.changedTime(*date);
            }
        } else {
            m_lot.changedTime(
                platform::Date::fromSecondsSince1970(m_systemPicker->dateTime().toMSecsSinceEpoch() / 1000.0));
        }
    }
    m_picker = nullptr;
    m_systemPicker = nullptr;
    picker->removeEventFilter(this);
    picker->hide();
    picker->deleteLater();
    const QStringList keys = m_model->timeEdit()
                                 ? QStringList(m_model->timeEdit()->keys.begin(), m_model->timeEdit()->keys.end())
                                 : QStringList();
    m_model->setTimeEdit(std::nullopt);
    m_table->setEnabled(!m_hub.isAppBlocked());   // a sheet opened during the edit keeps it off until it closes
    m_lot.endEditTrackTime(accept, m_editTitle);
    refreshUI();
    selectTracksWithKeys(keys);
    if (hadFocus) {
        m_table->setFocus(Qt::OtherFocusReason);
    }
    platform::NotificationCenter::main().post(kSelectionDidChangeInTrackTable);
}

bool TracksListController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page && event->type() == QEvent::Show) {
        makeTable();
    }
    if (m_tableGoingAway || !m_table) {
        return QObject::eventFilter(watched, event);   // the window went first
    }
    QWidget* picker = openPicker();
    if (picker && watched == picker && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            abortEditTrackTime();
            return true;
        }
        if (m_systemPicker && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            acceptEditTrackTime();
            return true;
        }
        m_table->scrollTo(m_model->index(std::max(0, m_model->rows().rowOfKey(m_model->timeEdit()->editedKey)), 0));
        return false;
    }
    if (m_systemPicker && watched == m_systemPicker && event->type() == QEvent::FocusOut) {
        // Tab and the other keys that move the focus leave the edit open with the focus back in the field; a click
        // elsewhere accepts it. The window losing the keys changes nothing.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            QTimer::singleShot(0, m_systemPicker, [picker = m_systemPicker] {
                if (picker) {
                    picker->setFocus(Qt::OtherFocusReason);
                }
            });
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            break;
        default:
            QTimer::singleShot(0, this, [this, picker = m_systemPicker] {
                if (picker && picker == m_systemPicker) {
                    acceptEditTrackTime();
                }
            });
            break;
        }
        return false;
    }
    if (picker && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QRect around =
            QRect(picker->mapToGlobal(QPoint(0, 0)), picker->size())
                .adjusted(-kPickerClickMargin, -kPickerClickMargin, kPickerClickMargin, kPickerClickMargin);
        if (!around.contains(mouse->globalPosition().toPoint())) {
            acceptEditTrackTime();
        }
    }
    if (watched == m_table && event->type() == QEvent::StyleChange && isTableOverMap()) {
        // Another scroller style: the panel over the map is laid out again (once the style has settled).
        QTimer::singleShot(0, this, [this] {
            if (m_table && isTableOverMap()) {
                refreshUI();
            }
        });
    }
    if (watched == m_table->viewport() && event->type() == QEvent::MouseMove) {
        if (isLivePreviewWanted(static_cast<QMouseEvent*>(event)->modifiers())) {
            m_previewCheck->start();
            updateUnderCursorLivePreview();
        } else if (m_previewCheck->isActive()) {
            disableUnderCursorLivePreview();
        }
    }
    if (watched == m_table->viewport() && event->type() == QEvent::Leave && m_doesObserveBounds) {
        hideUnderCursorLivePreview();
    }
    if (m_panel && watched == m_panel->parentWidget() && event->type() == QEvent::Resize && !m_refreshing) {
        repositionUI();   // the map's size changed
    }
    return QObject::eventFilter(watched, event);
}

// --- The media menus' link submenu ----------------------------------------------------------------------------

void TracksListController::fillMediaLinkMenu(QMenu& menu) {
    MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
    std::vector<MySinglePic*> pics;
    if (const std::optional<PicSet> selected = timeline.allSelectedThumbs()) {
        pics.assign(selected->begin(), selected->end());
    }
    std::vector<tracks_menu::MediumLink> links;
    for (const MySinglePic* pic : pics) {
        links.push_back({mediaItem::hasBundleLocation(*pic), mediaItem::linkedToFolderTracksType(*pic),
                         mediaItem::isTrackLinkingPrevented(*pic)});
    }
    QSet<QString> linked;
    for (MySingleFolder* member : shownFolderMembers(m_hub.selectedFolder())) {
        if (const std::optional<QSet<QString>> keys = member->linkedTracksKeys()) {
            linked.unite(*keys);
        }
    }
    std::vector<std::weak_ptr<MySinglePic>> chosen;
    for (MySinglePic* pic : pics) {
        chosen.push_back(mediaItem::weak_from_this(*pic));
    }
    const std::weak_ptr<MySinglePic> main =
        timeline.picSelection() ? mediaItem::weak_from_this(*timeline.picSelection()) : std::weak_ptr<MySinglePic>();
    const bool blocked = m_hub.isAppBlocked();
    const std::function<void(QMenu&, const std::vector<tracks_menu::MediaLinkItem>&)> fill =
        [&](QMenu& target, const std::vector<tracks_menu::MediaLinkItem>& items) {
            for (const tracks_menu::MediaLinkItem& item : items) {
                if (!item.submenu.empty()) {
                    QMenu* sub = target.addMenu(item.title);
                    sub->menuAction()->setData(item.tag);
                    fill(*sub, item.submenu);
                    continue;
                }
                QAction* action = target.addAction(item.title);
                action->setData(item.tag);
                action->setCheckable(item.state == 1);
                action->setChecked(item.state == 1);
                if (item.state == -1) {
                    action->setText(QStringLiteral("\u2013 ") + item.title);   // mixed
                }
                action->setEnabled(item.command && !blocked);
                const int kind = item.kind;
                // The items act on the media as they were selected when the menu opened, while they are still shown.
                QPointer<TracksListController> self(this);
                connect(action, &QAction::triggered, this, [self, kind, chosen, main] {
                    std::vector<std::shared_ptr<MySinglePic>> held;
                    std::vector<MySinglePic*> live;
                    for (const std::weak_ptr<MySinglePic>& pic : chosen) {
                        if (std::shared_ptr<MySinglePic> on = pic.lock()) {
                            live.push_back(on.get());
                            held.push_back(std::move(on));
                        }
                    }
                    if (self && !live.empty()) {
                        self->m_lot.updateStateLink(kind, live, main.lock().get());
                    }
                });
            }
        };
    fill(menu, tracks_menu::mediaLinkMenu(links, static_cast<int>(linked.size())));
}

// --- The live preview's map picture ------------------------------------------------------------------------------

bool TracksListController::isLivePreviewWanted(Qt::KeyboardModifiers modifiers) const {
    return MainWindowController::shouldUCLPreviewEnableFor(
        modifiers, m_hub.userDefaults().integerForKey(QStringLiteral("UCLPType")));
}

void TracksListController::setSnapshotter(MapSnapshotter* snapshotter) {
    m_previews = std::make_unique<TrackPreviews>(snapshotter ? snapshotter : m_mapSnapshotter.get());
}

void TracksListController::updateUnderCursorLivePreview() {
    MapPlaceController* place = m_hub.mapPlace();
    if (!place || !place->isMapActive() || m_lot.allTracks().empty() || !m_table ||
        (isTableOverMap() && isTrackUiMinimized())) {
        return;
    }
    QWidget* viewport = m_table->viewport();
    const QPoint at = viewport->mapFromGlobal(QCursor::pos());
    if (!viewport->isVisible() || !viewport->rect().contains(at)) {
        hideUnderCursorLivePreview();
        return;
    }
    const int row = m_table->rowAt(at.y());
    if (row == m_activePreviewRow) {
        return;
    }
    m_activePreviewRow = row;
    const std::shared_ptr<MyGpxTrack> track = m_model->rows().isSelectable(row) ? m_model->rows().track(row) : nullptr;
    if (!track) {
        hideUnderCursorLivePreview();
        return;
    }
    if (!m_doesObserveBounds) {
        m_doesObserveBounds = true;
        platform::NotificationCenter::main().post(notifications::kTrackLivePreviewStateChanged,
                                                  QVariantMap{{QStringLiteral("live"), true}});
    }
    m_activePreviewKey = track->key();
    createTrackPreviewForTrack(track);
}

void TracksListController::disableUnderCursorLivePreview() {
    m_previewCheck->stop();
    m_previews->resetError();
    hideUnderCursorLivePreview();
}

void TracksListController::hideUnderCursorLivePreview() {
    if (m_previewPopover) {
        m_previewPopover->hide();
    }
    m_activePreviewRow = -1;
    m_activePreviewKey.clear();
    if (m_doesObserveBounds) {
        m_doesObserveBounds = false;
        platform::NotificationCenter::main().post(notifications::kTrackLivePreviewStateChanged,
                                                  QVariantMap{{QStringLiteral("live"), false}});
    }
}

void TracksListController::createTrackPreviewForTrack(const std::shared_ptr<MyGpxTrack>& track) {
    if (!track) {
        return;
    }
    showTrackPreviewPopoverForTrack(track);
    QPointer<TracksListController> self(this);
    m_previews->request(track, appearance::isDarkMode(), [self](const QString& key) {
        if (self) {
            self->showTrackPreviewPopoverForTrack(self->m_lot.trackForKey(key));
        }
    });
}

void TracksListController::showTrackPreviewPopoverForTrack(const std::shared_ptr<MyGpxTrack>& track) {
    if (!track || !m_table) {
        return;
    }
    if (track->key() != m_activePreviewKey) {
        // The pointer moved on while the picture was made: the row now under it.
        if (!m_activePreviewKey.isEmpty() && m_activePreviewKey != track->key()) {
            const std::shared_ptr<MyGpxTrack> live = m_lot.trackForKey(m_activePreviewKey);
            if (live && !m_previews->shouldRequest(*live, appearance::isDarkMode())) {
                showTrackPreviewPopoverForTrack(live);
            } else {
                createTrackPreviewForTrack(live);
            }
        }
        return;
    }
    m_table->selectIfPossibleSingleRow(m_activePreviewRow);
    if (!m_previewPopover) {
        m_previewPopover = new TrackPreviewPopover(m_table->window());
    }
    const bool dark = appearance::isDarkMode();
    const platform::Bytes data = TrackPreviews::previewData(*track, dark);
    if (!data.isEmpty()) {
        m_previewPopover->showPicture(QImage::fromData(data, "JPEG"));
    } else if (!m_previews->hadError()) {
        m_previewPopover->showBusy();
    } else {
        m_previewPopover->showError();
    }
    m_previewPopover->setDarkLook(!dark);
    const QRect row = m_table->visualRect(m_model->index(m_activePreviewRow, 0))
                          .united(m_table->visualRect(m_model->index(m_activePreviewRow, 1)));
    m_previewPopover->showBeside(QRect(m_table->viewport()->mapToGlobal(row.topLeft()), row.size()));
}

// --- The visible track ---------------------------------------------------------------------------------------

void TracksListController::doubleClickedRow(int row, bool keepsSelection) {
    const std::shared_ptr<MyGpxTrack> track = m_model->rows().track(row);
    if (!track || !madeTable()) {
        return;
    }
    m_lot.clearTempOverrideTrack();
    const QList<int> selected = m_table ? m_table->selectedRowNumbers() : QList<int>();
    if (selected.size() >= 2 && !keepsSelection) {
        if (QGuiApplication::queryKeyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)) {
            return;   // a multi-selection is not lost to a modified double click
        }
        m_table->selectIfPossibleSingleRow(row);
    }
    bool leftOut = false;
    if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) {
        // With Alt the folders of the track's media become the shown ones, as far as they go together.
        const QSet<MySingleFolder*> folders = m_lot.foldersAffectedByTracksKeys({track->key()});
        if (!folders.isEmpty() &&
            !m_hub.selectFoldersIfPossible(std::vector<MySingleFolder*>(folders.cbegin(), folders.cend()))) {
            leftOut = true;
            QTimer::singleShot(0, this, [this] { m_hub.showFoldersLeftOutMessage(); });
        }
    }
    if (!leftOut) {
        m_hub.clearTempStatus();
    }
    MapPlaceController* map = m_hub.mapPlace();
    if (map && map->locationController().isMovingPossible()) {
        // While pins can be moved the track becomes the one shown and snapped to; a main item that can take a
        // location stays selected and is placed by this track while it stays the main item.
        MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
        const auto editableMain = [&timeline] {
            const MySinglePic* main = timeline.picSelection();
            return main && mediaItem::isBundleLocationEditable(*main);
        };
        if (!map->shownTrackKey().isEmpty() && track->key() != m_lot.visibleTrackKey() && !editableMain()) {
            timeline.deselectAll_redrawing();
        }
        if (map->locationController().isMovingPossible() && editableMain()) {
            m_lot.setTempOverrideTrack(track, mediaItem::sessionUniqueId(*timeline.picSelection()));
        }
        showTrackOnMap(track);
    } else {
        selectPicForTrack(track);
    }
    if (!m_activePreviewKey.isEmpty()) {
        hideUnderCursorLivePreview();
    }
}

void TracksListController::showTrackOnMap(const std::shared_ptr<MyGpxTrack>& track) {
    changeVisibleGpxTrackTo(track);
    if (MapPlaceController* map = m_hub.mapPlace()) {
        map->showGpxOverlaysForTrack(*track);
        map->locationController().updateStateForAnnotationsNeedsCentering(false);
    }
}

void TracksListController::ensureVisibleTrackFromSelection(const std::vector<std::shared_ptr<MyGpxTrack>>& tracks) {
    // The track the change is seen on: the visible one when it is among them, else the first valid one.
    const QString visible = m_lot.visibleTrackKey();
    std::shared_ptr<MyGpxTrack> edited;
    for (const std::shared_ptr<MyGpxTrack>& track : tracks) {
        if (track->isValid() && (track->key() == visible || !edited)) {
            edited = track;
        }
    }
    if (!edited) {
        return;
    }
    if (m_table) {
        if (const int row = m_model->rows().rowOfKey(edited->key()); row >= 0) {
            m_table->scrollTo(m_model->index(row, 0));
        }
    }
    if (edited->key() == visible) {
        return;
    }
    // The main item would keep another track on the map: it lets go, and the map shows the moved track.
    MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
    if (timeline.picSelection()) {
        timeline.selectThumb(nullptr);
    }
    showTrackOnMap(edited);
}

void TracksListController::removedTrack(const QString& key) {
    if (MapPlaceController* map = m_hub.mapPlace(); map && map->shownTrackKey() == key) {
        map->updateGpxOverlay();
    }
    if (m_lot.visibleTrackKey() == key) {
        changeVisibleGpxTrackTo(nullptr);
    }
}

void TracksListController::focusVisibleTrack() {
    const std::shared_ptr<MyGpxTrack> track = m_lot.trackForKey(m_lot.visibleTrackKey());
    MapPlaceController* map = m_hub.mapPlace();
    if (track && map) {
        map->showGpxOverlaysForTrack(*track);
    }
}

void TracksListController::changeVisibleGpxTrackTo(const std::shared_ptr<MyGpxTrack>& track) {
    m_lot.setVisibleTrackKey(track ? track->key() : QString());
    m_model->rows().setVisibleKey(m_lot.visibleTrackKey());
    m_model->refreshCells();
    if (isTableOverMap()) {
        repositionUI();   // the one-row form names the visible track
    }
    if (track) {
        const int row = m_model->rows().rowOfKey(track->key());
        if (row >= 0 && m_table) {
            m_table->scrollTo(m_model->index(row, 0));
        }
    }
}

void TracksListController::selectPicForTrack(const std::shared_ptr<MyGpxTrack>& track) {
    if (!track || track->trackState() == MyGpxTrack::State::NoPoints) {
        return;
    }
    MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
    const bool linked = m_model->rows().isLinked(track->key());
    const MySinglePic* main = timeline.picSelection();
    if (!linked || (track->key() == m_lot.visibleTrackKey() && main && m_lot.gpxTrackForPic(*main) == track)) {
        // A track of no shown folder has no medium to select; the main item already on the shown track stays.
        if (!linked) {
            timeline.deselectAll_redrawing();
        }
        showTrackOnMap(track);
        return;
    }
    const std::vector<std::shared_ptr<MyGpxTrack>> overlapping = m_lot.tracksOverlapping(*track);
    MySinglePic* placed = nullptr;
    MySinglePic* free = nullptr;
    bool freeBlocked = false;
    for (MySinglePic* pic : timeline.sortedVisibleThumbsFromSelectedFolder()) {
        if (!placed && mediaItem::isLinkedToFolderTracks(*pic) && mediaItem::locAddedByTrackKey(*pic) == track->key()) {
            placed = pic;
        }
        if (!free && !freeBlocked && !mediaItem::isLinkedToFolderTracks(*pic)) {
            const platform::OptionalDate at = mediaItem::dates(*pic).spDateTimeModified_sort();
            if (at && track->includesTime(*at)) {
                const bool covered = std::any_of(overlapping.begin(), overlapping.end(), [&](const auto& other) {
                    return other->includesTime(*at) != nullptr;
                });
                if (covered) {
                    freeBlocked = true;
                } else {
                    free = pic;
                }
            }
        }
        if (placed && free) {
            break;
        }
    }
    if (MySinglePic* chosen = placed ? placed : free) {
        timeline.selectThumbRemovingMultiSelection_redrawing(chosen);
    } else {
        timeline.deselectAll_redrawing();
    }
    showTrackOnMap(track);
}
