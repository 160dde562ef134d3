#include "shell/lists/SelectionListTableView.h"

#include "shell/lists/SelectionListColumnChooser.h"
#include "shell/lists/SelectionListModel.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/sheets/ThumbTableSheet.h"

#include "lists/ListFormats.h"

#include "media/item/ItemThumbs.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/thumbs/ThumbsController.h"
#include "media/thumbs/ThumbsHost.h"
#include "timeline/view/StripViewInput.h"

#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QShowEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtGui/QStyleHints>
#include <QtGui/QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

using list_columns::Col;

// Ctrl stands for Command, Meta for Control, Alt for Option.
ListModifiers listModifiersOf(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::MetaModifier), m.testFlag(Qt::AltModifier),
            m.testFlag(Qt::ControlModifier)};
}

// The thumbnails the service built for the list's requests. Each one counts with the service first (its run's
// count, its spinner, its list of items without thumbnail), the list shown or not; then the list shows it.
class SelectionListThumbs : public ThumbsFinishController {
public:
    SelectionListThumbs(SelectionListTableView* view, MySelectionListController& controller, ThumbsController& thumbs)
        : m_view(view), m_controller(controller), m_thumbs(thumbs) {}
    void ranAutoBGThumb(MySinglePic* pic) override {
        m_thumbs.ranAutoBGThumb(pic);
        if (m_view) {
            m_controller.ranAutoBGThumb(pic);
            m_view->checkThumbs();
        }
    }

private:
    QPointer<SelectionListTableView> m_view;
    MySelectionListController& m_controller;
    ThumbsController& m_thumbs;
};

}   // namespace

SelectionListTableView::SelectionListTableView(MySelectionListController& controller, ThumbsController& thumbs,
                                               QWidget* parent)
    : MyImportEnabledTableView(parent), m_controller(controller), m_thumbs(thumbs),
      m_model(new SelectionListModel(controller, thumbs, this)), m_keys(*this), m_mouse(*this) {
    setObjectName(QStringLiteral("selectionListTable"));
    setModel(m_model);
    setItemDelegate(new SelectionListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // While the list's scroll lock holds, the rows keep the locked position whatever asks them to move.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (const std::optional<double> locked = m_controller.lockedScrollPosition(contentHeight())) {
            if (value != static_cast<int>(*locked)) {
                verticalScrollBar()->setValue(static_cast<int>(*locked));
            }
        }
    });
    // The user's own scrolling wins over a centring still put off.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] {
        m_pendingCentre = -1;
        m_settleRow = -1;
    });
    verticalHeader()->hide();
    setMinimumWidth(list_formats::kListMinimumWidth);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    header->setMinimumSectionSize(20);
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (!m_applyingColumns) {
            m_controller.moveColumn(from, to);
        }
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int width) {
        if (!m_applyingColumns) {
            m_controller.setColumnWidth(m_controller.columns().positionOf(static_cast<Col>(logical)), width);
            if (static_cast<Col>(logical) == Col::Thumb) {
                m_controller.setSizeValue(width);
            }
        }
    });
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        m_controller.headerClicked(static_cast<Col>(logical));
        columnsChanged();
    });
    connect(header, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        fillColumnsMenu(menu);
        menu.exec(horizontalHeader()->mapToGlobal(at));
    });
    m_singleRowTimer.setSingleShot(true);
    connect(&m_singleRowTimer, &QTimer::timeout, this, [this] { m_mouse.firePendingSingleRow(); });
    m_thumbTimer.setSingleShot(true);
    m_thumbTimer.setInterval(100);
    connect(&m_thumbTimer, &QTimer::timeout, this, [this] { runThumbs(); });
    m_autoScrollTimer.setInterval(20);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, [this] {
        const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() + (p.y() < 0 ? -verticalHeader()->defaultSectionSize() / 2
                                                : verticalHeader()->defaultSectionSize() / 2));
        m_mouse.mouseDragged(rowAtY(p.y()), listModifiersOf(m_dragModifiers));
    });
    m_livePreviewCheck.setInterval(ListLivePreview::kCheckIntervalMs);
    connect(&m_livePreviewCheck, &QTimer::timeout, this,
            [this] { updateLivePreview(QGuiApplication::queryKeyboardModifiers()); });
    m_thumbsFinish = std::make_shared<SelectionListThumbs>(this, controller, m_thumbs);
    columnsChanged();
    rowHeightChanged();
}

SelectionListTableView::~SelectionListTableView() = default;

void SelectionListTableView::showExternalDraggingFeedback() {
    m_autoScrollTimer.stop();
    MyImportEnabledTableView::showExternalDraggingFeedback();
    if (m_actions.fileDragFeedback) {
        m_actions.fileDragFeedback(true);
    }
}

void SelectionListTableView::hideExternalDraggingFeedback() {
    MyImportEnabledTableView::hideExternalDraggingFeedback();
    if (m_actions.fileDragFeedback) {
        m_actions.fileDragFeedback(false);
    }
}

// --- What the controller asks ------------------------------------------------------------------------------------

void SelectionListTableView::reloadData() {
    m_model->reset();
    if (m_controller.shouldShowGroupsAsTwoRows()) {
        for (int row = 0; row < m_controller.rowCount(); ++row) {
            const int height = m_controller.heightOfRow(row);
            if (height != m_controller.defaultRowHeight()) {
                setRowHeight(row, height);
            }
        }
    }
    countSuppressedThumbs();
    checkThumbs();
}

void SelectionListTableView::reloadColumn(Col col, const std::vector<int>& rows) { m_model->reloadColumn(col, rows); }

std::vector<int> SelectionListTableView::selectedRows() const {
    const std::set<int> rows = selectedRowSet();
    return {rows.begin(), rows.end()};
}

std::set<int> SelectionListTableView::selectedRowSet() const {
    std::set<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.insert(index.row());
    }
    return rows;
}

void SelectionListTableView::selectRows(const std::vector<int>& rows) { setSelectedRows({rows.begin(), rows.end()}); }

void SelectionListTableView::setSelectedRows(const std::set<int>& rows) {
    // Other rows selected ask for their own place: a centring put off for an earlier request no longer holds.
    if (rows != selectedRowSet()) {
        m_pendingCentre = -1;
        m_settleRow = -1;
    }
    selectQuietly(rows);
}

void SelectionListTableView::selectQuietly(const std::set<int>& rows) {
    QItemSelection selection;
    const int last = m_model->columnCount() - 1;
    // Runs of neighbouring rows as one range each.
    for (auto it = rows.begin(); it != rows.end();) {
        const int first = *it;
        int end = first;
        while (++it != rows.end() && *it == end + 1) {
            end = *it;
        }
        if (first >= 0 && end < m_model->rowCount()) {
            selection.select(m_model->index(first, 0), m_model->index(end, last));
        }
    }
    m_selecting = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_selecting = false;
}

void SelectionListTableView::setAllowsMultipleSelection(bool allows) {
    m_allowsMultipleSelection = allows;
    setSelectionMode(allows ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

double SelectionListTableView::verticalScrollPosition() const { return verticalScrollBar()->value(); }

double SelectionListTableView::contentHeight() const {
    return static_cast<double>(verticalScrollBar()->maximum() + viewport()->height());
}

void SelectionListTableView::scrollRowToCenter(int row) {
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    askAfterSettling(row, Settle::Centre);
    // Only vertically: the columns the user scrolled to stay in view.
    QScrollBar* bar = verticalScrollBar();
    const double y = MySelectionListController::centredScrollPosition(rowSpan(row), viewport()->height(), 0.0,
                                                                      verticalHeader()->length());
    // Rows just reloaded in a table just shown may not have their scroll range yet: the row is centred once they do.
    m_pendingCentre = y > bar->maximum() ? row : -1;
    bar->setValue(std::clamp(static_cast<int>(y), bar->minimum(), bar->maximum()));
}

void SelectionListTableView::rowStaysInView(int row) {
    m_pendingCentre = -1;
    askAfterSettling(row, Settle::CentreIfHidden);
}

void SelectionListTableView::askAfterSettling(int row, Settle how) {
    if (m_settling) {
        m_settleRow = row;
        m_settle = how;
    }
}

void SelectionListTableView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (event->spontaneous() || m_settling) {
        return;
    }
    m_settling = true;
    m_settleRow = -1;
    QTimer::singleShot(0, this, [this] { settleAfterShow(); });
}

void SelectionListTableView::settleAfterShow() {
    // The change that showed the table has ended: the layouts it asked for give every view its final size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_settling = false;
    const int row = std::exchange(m_settleRow, -1);
    if (!isVisible() || row < 0 || row >= m_model->rowCount()) {
        return;
    }
    switch (m_settle) {
    case Settle::Centre:
        scrollRowToCenter(row);
        break;
    case Settle::CentreIfHidden:
        if (!rowSpan(row).within(visibleSpan())) {
            scrollRowToCenter(row);
        }
        break;
    case Settle::IntoView:
        scrollRowToVisible(row);
        break;
    }
}

void SelectionListTableView::updateGeometries() {
    QTableView::updateGeometries();
    if (const int row = m_pendingCentre; row >= 0 && row < m_model->rowCount()) {
        scrollRowToCenter(row);
    }
}

ListSpan SelectionListTableView::rowSpan(int row) const {
    return {static_cast<double>(rowViewportPosition(row) + verticalScrollBar()->value()),
            static_cast<double>(rowHeight(row))};
}

ListSpan SelectionListTableView::visibleSpan() const {
    return {static_cast<double>(verticalScrollBar()->value()), static_cast<double>(viewport()->height())};
}

int SelectionListTableView::rowAtContentY(double y) const {
    return rowAt(static_cast<int>(std::floor(y)) - verticalScrollBar()->value());
}

void SelectionListTableView::columnsChanged() {
    m_applyingColumns = true;
    QHeaderView* header = horizontalHeader();
    const ListColumnModel& cols = m_controller.columns();
    for (int position = 0; position < cols.count(); ++position) {
        const int logical = static_cast<int>(cols.at(position).col);
        if (header->visualIndex(logical) != position) {
            header->moveSection(header->visualIndex(logical), position);
        }
        setColumnHidden(logical, cols.at(position).hidden);
        header->resizeSection(logical, static_cast<int>(cols.at(position).width));
    }
    const std::vector<ListSortDescriptor>& sort = m_controller.sortDescriptors();
    header->setSortIndicatorShown(!sort.empty());
    if (!sort.empty()) {
        for (const list_columns::ColumnTraits& traits : list_columns::allColumnTraits()) {
            if (sort.front().key == QLatin1String(traits.sortKey)) {
                header->setSortIndicator(static_cast<int>(traits.col),
                                         sort.front().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
            }
        }
    }
    m_applyingColumns = false;
}

void SelectionListTableView::rowHeightChanged() {
    m_applyingColumns = true;
    horizontalHeader()->resizeSection(static_cast<int>(Col::Thumb), m_controller.sizeValue());
    m_applyingColumns = false;
    verticalHeader()->setDefaultSectionSize(m_controller.defaultRowHeight());
    // The rows reload at their new height with the selection they had.
    const std::set<int> selected = selectedRowSet();
    const QModelIndex current = currentIndex();
    reloadData();
    if (!selected.empty()) {
        selectQuietly(selected);
    }
    if (current.isValid() && current.row() < m_model->rowCount()) {
        selectionModel()->setCurrentIndex(m_model->index(current.row(), current.column()),
                                          QItemSelectionModel::NoUpdate);
    }
    // The scroll range follows the new height at once, so that a centring asked for next needs no second pass.
    updateGeometries();
    // A table just shown places the row it owes once the views around it have their sizes.
    if (m_settling && m_settleRow >= 0) {
        return;
    }
    if (const int main = m_controller.mainIdx(); main >= 0) {
        scrollRowToCenter(main);
    }
}

// --- The machines' view of the table -----------------------------------------------------------------------------

int SelectionListTableView::rowCount() const { return m_controller.rowCount(); }

bool SelectionListTableView::isRowSelectable(int row) const { return m_controller.isRowSelectable(row); }

bool SelectionListTableView::hasDeactivatedRow() const { return m_controller.hasDeactivatedRow() != 0; }

int SelectionListTableView::mainRow() const { return m_controller.mainIdx(); }

void SelectionListTableView::prepareNewMain(int row) {
    if (row >= 0 && !isRowSelectable(row)) {
        return;
    }
    m_controller.setLastActivatedRow(row);
}

void SelectionListTableView::synchronize() {
    m_controller.synchronizeTableToSelection();
    const int row = m_controller.lastActivatedRow();
    if (row >= 0) {
        selectionModel()->setCurrentIndex(m_model->index(row, static_cast<int>(Col::Name)),
                                          QItemSelectionModel::NoUpdate);
        m_model->reloadColumn(Col::Idx, {row});
    }
}

void SelectionListTableView::scrollRowToVisible(int row) {
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    m_pendingCentre = -1;
    askAfterSettling(row, Settle::IntoView);
    const int y = rowViewportPosition(row);
    const int height = rowHeight(row);
    QScrollBar* bar = verticalScrollBar();
    if (y < 0) {
        bar->setValue(bar->value() + y);
    } else if (y + height > viewport()->height()) {
        bar->setValue(bar->value() + y + height - viewport()->height());
    }
}

void SelectionListTableView::selectFirstOrLastBy(bool down) { m_controller.selectFirstOrLastBy(down); }

int SelectionListTableView::nextSelectable(bool down, int from) const {
    return m_controller.nextSelectableIdx(down, from);
}

int SelectionListTableView::rowAtY(int y) const {
    if (y < 0) {
        return ListMouseSelection::kAbove;
    }
    const int row = QTableView::rowAt(y);
    if (row < 0 && m_model->rowCount() > 0) {
        return ListMouseSelection::kBelow;
    }
    return row;
}

// --- Events ------------------------------------------------------------------------------------------------------

void SelectionListTableView::keyPressEvent(QKeyEvent* event) {
    if (m_actions.isAppBlocked && m_actions.isAppBlocked()) {
        return;
    }
    ListKeySelection::Key key = ListKeySelection::Key::Other;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        key = ListKeySelection::Key::Up;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        key = ListKeySelection::Key::Down;
        break;
    default:
        break;
    }
    if (const std::optional<Qt::KeyboardModifiers> mods = strip_view_input::modifiersAfter(*event)) {
        updateLivePreview(*mods);
        event->ignore();
        return;
    }
    m_controller.setIsRepeatingKeys(event->isAutoRepeat() && !event->modifiers().testFlag(Qt::ControlModifier));
    if (key != ListKeySelection::Key::Other) {
        m_keys.keyDown(key, listModifiersOf(event->modifiers()), event->isAutoRepeat());
        return;
    }
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        // The table's own paging moves the current row; that row becomes the selection.
        QTableView::keyPressEvent(event);
        prepareNewMain(currentIndex().row());
        synchronize();
        return;
    }
    case Qt::Key_A:
        if (event->modifiers() == Qt::ControlModifier) {
            const std::vector<MySinglePic*>& pics = m_controller.sortedActivePics();
            std::set<int> rows;
            for (MySinglePic* pic : pics) {
                rows.insert(m_controller.rowIndexOf(pic));
            }
            setSelectedRows(rows);
            synchronize();
            return;
        }
        break;
    default:
        break;
    }
    event->ignore();
}

void SelectionListTableView::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        m_controller.setIsRepeatingKeys(false);
    }
    if (const std::optional<Qt::KeyboardModifiers> mods = strip_view_input::modifiersAfter(*event)) {
        updateLivePreview(*mods);
    }
    QTableView::keyReleaseEvent(event);
    // The key is up: the previews bar ends the fast redraw it used while the key repeated.
    if (!event->isAutoRepeat()) {
        platform::NotificationCenter::main().post(notifications::kPrevFastRedrawTurnedOff);
    }
}

void SelectionListTableView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();   // a right press opens the menu; the selection stays the application's
        return;
    }
    m_singleRowTimer.stop();
    if (m_actions.isAppBlocked && m_actions.isAppBlocked()) {
        return;
    }
    const QPoint p = event->position().toPoint();
    const int row = QTableView::rowAt(p.y());
    // While the live preview runs a click opens the menu of the row's item (Meta-click goes through).
    if (m_livePreview.isEnabled() && !event->modifiers().testFlag(Qt::MetaModifier)) {
        showRowMenu(row, event->globalPosition().toPoint());
        return;
    }
    const bool indexColumn = columnAt(p.x()) == static_cast<int>(Col::Idx);
    // The press that gives the table the focus never throws a multi-selection away.
    const std::set<int> selected = selectedRowSet();
    const bool activating =
        !hasFocus() && (row < 0 || !isRowSelectable(row) || (selected.size() >= 2 && selected.contains(row)));
    setFocus(Qt::MouseFocusReason);
    m_dragModifiers = event->modifiers();
    m_mouse.mouseDown(row, indexColumn, 1, listModifiersOf(event->modifiers()), activating);
}

void SelectionListTableView::mouseMoveEvent(QMouseEvent* event) {
    if (m_livePreview.isEnabled() && event->buttons() == Qt::NoButton) {
        updateLivePreview(event->modifiers());
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    m_dragModifiers = event->modifiers();
    // Beyond the rows' area the list scrolls toward the pointer while the button is held.
    if (viewport()->rect().contains(QPoint(20, p.y()))) {
        m_autoScrollTimer.stop();
    } else if (!m_autoScrollTimer.isActive()) {
        m_autoScrollTimer.start();
    }
    m_controller.setIsInDragSelection(true);
    m_mouse.mouseDragged(rowAtY(p.y()), listModifiersOf(event->modifiers()));
}

void SelectionListTableView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    m_autoScrollTimer.stop();
    m_controller.setIsInDragSelection(false);
    m_mouse.mouseUp(QTableView::rowAt(event->position().toPoint().y()), 1);
    if (m_mouse.pendingSingleRow() >= 0) {
        m_singleRowTimer.start(QApplication::styleHints()->mouseDoubleClickInterval());
    }
}

void SelectionListTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_singleRowTimer.stop();
    const QPoint p = event->position().toPoint();
    const int row = QTableView::rowAt(p.y());
    m_mouse.mouseDown(row, columnAt(p.x()) == static_cast<int>(Col::Idx), 2, listModifiersOf(event->modifiers()));
    if (m_mouse.mouseUp(row, 2)) {
        doubleClicked(row, columnAt(p.x()));
    }
}

void SelectionListTableView::doubleClicked(int row, int column) {
    const ListRowRecord* record = m_controller.rowAt(row);
    if (!record || column < 0 || column >= list_columns::kColumnCount) {
        return;   // no row, or outside every column
    }
    const bool deactivated = record->isDeactivated;
    if (!deactivated && !selectedRowSet().contains(row)) {
        return;
    }
    switch (static_cast<Col>(column)) {
    case Col::Location:
        if (!deactivated && m_actions.openMap) {
            m_actions.openMap();
        }
        break;
    case Col::Thumb:
        if (!deactivated && m_actions.openFullScreen) {
            m_controller.setLastActivatedRow(row);
            m_controller.synchronizeTableToSelection();
            m_actions.openFullScreen();
        }
        break;
    case Col::MediaType:
        if (mediaItem::bundleDependentImage(*record->pic)) {
            m_controller.toggleShouldShowGroupsAsTwoRows();
        }
        break;
    case Col::MediaSize:
        m_controller.toggleShouldShowMediaSizeAlternative();
        break;
    case Col::Name:
        m_controller.toggleShouldHideFileExtensions();
        break;
    case Col::New:
    case Col::Old:
        if (m_actions.openDates) {
            m_actions.openDates(record->pic);
        }
        break;
    default:
        break;
    }
}

void SelectionListTableView::contextMenuEvent(QContextMenuEvent* event) {
    if (m_actions.isAppBlocked && m_actions.isAppBlocked()) {
        return;
    }
    const int row = QTableView::rowAt(event->pos().y());
    if (!m_livePreview.isEnabled() && showPositionsMenu(row, columnAt(event->pos().x()), event->globalPos())) {
        return;
    }
    showRowMenu(row, event->globalPos());
}

void SelectionListTableView::showRowMenu(int row, const QPoint& globalPos) {
    const bool live = m_livePreview.isEnabled();
    const bool itemRow = row >= 0 && row < m_controller.rowCount() && m_controller.isRowSelectable(row);
    if (live && !itemRow) {
        return;
    }
    QMenu menu;
    // On an active row: the item's commands first, then the list's own entries under their section title.
    std::unique_ptr<QMenu> itemMenu;
    if (itemRow && m_actions.itemMenu) {
        itemMenu.reset(m_actions.itemMenu(m_controller.rowAt(row)->pic, live, this));
        if (itemMenu && !itemMenu->actions().isEmpty()) {
            menu.addActions(itemMenu->actions());
            if (!live) {
                menu.addSection(platform::localized(QStringLiteral("selectionList_menuSection")));
            }
        }
    }
    if (!live) {
        if (m_actions.fillContextMenu) {
            m_actions.fillContextMenu(menu);
        }
        QMenu* columns = menu.addMenu(platform::localized(QStringLiteral("selectionList_menu_columns")));
        fillColumnsMenu(*columns);
    }
    if (menu.actions().isEmpty()) {
        return;
    }
    // The live preview waits while the menu is open and looks again once it has closed.
    applyLivePreview(m_livePreview.pause());
    if (m_livePreview.wasEnabled()) {
        m_livePreviewCheck.stop();
    }
    menu.exec(globalPos);
    QTimer::singleShot(0, this, [this] {
        applyLivePreview(m_livePreview.resume(
            m_actions.livePreviewWanted && m_actions.livePreviewWanted(QGuiApplication::queryKeyboardModifiers()),
            livePreviewPlace()));
    });
}

void SelectionListTableView::wheelEvent(QWheelEvent* event) {
    // With the live preview's keys held a wheel with Shift scrolls the rows as one without it would.
    if (m_livePreview.isEnabled() && event->modifiers().testFlag(Qt::ShiftModifier) && event->pixelDelta().isNull()) {
        QWheelEvent plain(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                          event->buttons(), event->modifiers() & ~Qt::ShiftModifier, event->phase(), event->inverted(),
                          event->source());
        QTableView::wheelEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QTableView::wheelEvent(event);
}

// --- Live preview ------------------------------------------------------------------------------------------------

int64_t SelectionListTableView::livePreviewPlace() const {
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(p)) {
        return -1;
    }
    const int row = QTableView::rowAt(p.y());
    if (row < 0 || row >= m_controller.rowCount() || !m_controller.isRowSelectable(row)) {
        return -1;
    }
    return mediaItem::indexInSource_filtered(*(m_controller.rowAt(row)->pic));
}

void SelectionListTableView::updateLivePreview(Qt::KeyboardModifiers modifiers) {
    const bool wanted = m_actions.livePreviewWanted && m_actions.livePreviewWanted(modifiers);
    const bool allowed = !(m_actions.isAppBlocked && m_actions.isAppBlocked()) &&
                         (!m_actions.livePreviewAllowed || m_actions.livePreviewAllowed());
    applyLivePreview(m_livePreview.update(wanted, allowed, wanted && allowed ? livePreviewPlace() : -1));
}

void SelectionListTableView::applyLivePreview(const ListLivePreview::Answer& answer) {
    if (answer.started) {
        m_trackedBeforeLivePreview = viewport()->hasMouseTracking();
        viewport()->setMouseTracking(true);
        m_livePreviewCheck.start();
    }
    if (answer.post && m_actions.livePreviewAt) {
        m_actions.livePreviewAt(*answer.post);
    }
    if (answer.ended) {
        m_livePreviewCheck.stop();
        viewport()->setMouseTracking(m_trackedBeforeLivePreview);
        if (m_actions.livePreviewEnded) {
            m_actions.livePreviewEnded();
        }
    }
}

bool SelectionListTableView::showPositionsMenu(int row, int column, const QPoint& globalPos) {
    if (column != static_cast<int>(Col::Thumb) || !m_actions.positionsMenu || row < 0 ||
        row >= m_controller.rowCount() || !selectedRowSet().contains(row)) {
        return false;
    }
    MySinglePic* pic = m_controller.rowAt(row)->pic;
    if (!pic || mediaItem::movPositions(*pic).isEmpty()) {
        return false;
    }
    if (m_controller.mainIdx() != row) {
        m_controller.setLastActivatedRow(row);
        m_controller.synchronizeTableToSelection();
    }
    QMenu* menu = m_actions.positionsMenu(pic, this);
    if (!menu) {
        return false;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu opens with the current position under the pointer.
    QAction* current = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->property(PreviewsBarView::kMenuTagProperty).toLongLong() == PreviewsBarView::kOpensAtTag) {
            current = action;
            break;
        }
    }
    menu->popup(globalPos, current);
    return true;
}

void SelectionListTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (m_model->rowCount() > 0) {
        return;
    }
    // An empty list still looks like one: grey lines a row apart under the header, short of either side.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText).lighter(150));
    const int right = viewport()->width() - list_formats::kEmptyListLineInset;
    for (const int y : list_formats::emptyListLines(viewport()->height(), m_controller.defaultRowHeight())) {
        painter.drawLine(list_formats::kEmptyListLineInset, y, right, y);
    }
}

void SelectionListTableView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (m_livePreview.isEnabled()) {
        updateLivePreview(QGuiApplication::queryKeyboardModifiers());   // another row under the pointer
    }
    if (dy != 0 && m_actions.rowsScrolled) {
        m_actions.rowsScrolled();
    }
    checkThumbs();
}

QRect SelectionListTableView::activeThumbRect() {
    const int row = m_controller.mainIdx();
    if (!m_controller.isShown(Col::Thumb) || row < 0 || row >= m_controller.rowCount()) {
        return {};
    }
    const QRect cell = visualRect(m_model->index(row, static_cast<int>(Col::Thumb)));
    if (!cell.isValid()) {
        return {};
    }
    const MySinglePic& pic = *m_controller.rowAt(row)->pic;
    QSizeF size(mediaItem::pivImageWidth(pic), mediaItem::pivImageHeight(pic));
    if (size.width() < 2 || size.height() < 2) {
        size = QSizeF(mediaItem::thumbs(pic).spThumbSize());
    }
    const QRectF fitted = list_formats::thumbRectInCell(QRectF(cell), size);
    return QRect(viewport()->mapToGlobal(fitted.topLeft().toPoint()), fitted.size().toSize());
}

// --- Menus -------------------------------------------------------------------------------------------------------

void SelectionListTableView::fillColumnsMenu(QMenu& menu) {
    const ListColumnModel& cols = m_controller.columns();
    for (int position = 0; position < cols.count(); ++position) {
        const Col col = cols.at(position).col;
        QAction* action = menu.addAction(platform::localized(list_columns::titleKeyOf(col)));
        action->setCheckable(true);
        action->setChecked(!cols.at(position).hidden);
        action->setEnabled(cols.at(position).hidden || !list_columns::isAlwaysShown(col));
        connect(action, &QAction::toggled, this, [this, col](bool on) {
            m_controller.toggleColumnVisibility(m_controller.columns().positionOf(col), on);
        });
    }
    menu.addSeparator();
    const auto option = [&](const char* key, bool on, void (MySelectionListController::*toggle)()) {
        QAction* action = menu.addAction(platform::localized(QLatin1String(key)));
        action->setCheckable(true);
        action->setChecked(on);
        connect(action, &QAction::triggered, this, [this, toggle] { (m_controller.*toggle)(); });
    };
    option("selectionList_menu_showAllFiles", m_controller.showSourceType(),
           &MySelectionListController::toggleShowsAllFilesFromSelectedFolders);
    option("selectionList_menu_groupsAsTwoRows", m_controller.shouldShowGroupsAsTwoRows(),
           &MySelectionListController::toggleShouldShowGroupsAsTwoRows);
    option("selectionList_menu_mediaSizeAlternative", m_controller.shouldShowMediaSizeAlternative(),
           &MySelectionListController::toggleShouldShowMediaSizeAlternative);
    option("selectionList_menu_hideExtensions", m_controller.shouldHideFileExtensions(),
           &MySelectionListController::toggleShouldHideFileExtensions);
    menu.addSeparator();
    QAction* chooser = menu.addAction(platform::localized(QStringLiteral("selectionList_menu_chooseColumns")));
    connect(chooser, &QAction::triggered, this, [this] { showColumnChooser(); });
}

void SelectionListTableView::showColumnChooser() {
    auto* chooser = new SelectionListColumnChooser(m_controller, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint at = horizontalHeader()->mapToGlobal(QPoint(0, horizontalHeader()->height()));
    chooser->move(at);
    chooser->show();
}

// --- Thumbnails ----------------------------------------------------------------------------------------------------

void SelectionListTableView::countSuppressedThumbs() {
    bool missing = false;
    for (const ListRowRecord* row : m_controller.listSource()) {
        if (mediaItem::thumbs(*row->pic).isThumbSuppressed()) {
            missing = true;
            break;
        }
    }
    m_rowThumbs.setIgnoredThumbsCount(missing ? 1 : 0);
}

void SelectionListTableView::checkThumbs() {
    countSuppressedThumbs();
    if (m_rowThumbs.wantsRun() && m_controller.isShown(Col::Thumb) && !m_thumbTimer.isActive()) {
        m_thumbTimer.start();
    }
}

void SelectionListTableView::runThumbs() {
    if (!m_controller.isVisible()) {
        return;
    }
    const std::vector<ListRowRecord*>& rows = m_controller.listSource();
    std::vector<MySinglePic*> pics;
    pics.reserve(rows.size());
    for (const ListRowRecord* row : rows) {
        pics.push_back(row->pic);
    }
    thumbtablesheet::runThumbs(m_thumbs, m_rowThumbs, *this, pics,
                               thumbtablesheet::forcedRows(false, -1, selectedRowSet()), m_thumbsFinish);
}
