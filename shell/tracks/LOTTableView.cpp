#include "shell/tracks/LOTTableView.h"

#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>

#include <cmath>

namespace {

constexpr Qt::KeyboardModifiers kTableExtendingModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

}   // namespace

LOTTableView::~LOTTableView() { Q_EMIT goingAway(); }

LOTTableView::LOTTableView(QWidget* parent) : QTableView(parent), m_lateSelectTimer(new QTimer(this)) {
    m_lateSelectTimer->setSingleShot(true);
    connect(m_lateSelectTimer, &QTimer::timeout, this, [this] {
        const int row = m_lateSelectRow;
        m_lateSelectRow = -1;
        selectIfPossibleSingleRow(row);
    });
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

bool LOTTableView::ignoresMouse() const { return !isEnabled() || (m_rules.isAppBlocked && m_rules.isAppBlocked()); }

bool LOTTableView::isLateSelectPending() const { return m_lateSelectTimer->isActive(); }

void LOTTableView::stopLateSelect() {
    m_lateSelectTimer->stop();
    m_lateSelectRow = -1;
}

bool LOTTableView::selectIfPossibleSingleRow(int row) {
    if (!model() || row < 0 || row >= model()->rowCount() ||
        (m_rules.shouldSelectRow && !m_rules.shouldSelectRow(row))) {
        return false;
    }
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

QList<int> LOTTableView::selectedRowNumbers() const {
    QList<int> rows;
    if (!selectionModel()) {
        return rows;
    }
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void LOTTableView::ordinaryPress(QMouseEvent* event) {
    m_tracking = event->position().toPoint();
    QTableView::mousePressEvent(event);
}

void LOTTableView::mousePressEvent(QMouseEvent* event) {
    if (ignoresMouse()) {
        event->accept();
        return;
    }
    stopLateSelect();
    m_doubleClick = false;
    m_tracking.reset();
    if (event->button() != Qt::LeftButton) {
        // A right press only names the row the menu is for; the selection stays.
        m_clickedRow = rowAt(event->position().toPoint().y());
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & kTableExtendingModifiers;
    // Ctrl+Alt alone counts as a plain click.
    if (mods != Qt::NoModifier && mods != (Qt::ControlModifier | Qt::AltModifier)) {
        ordinaryPress(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    if (row < 0) {
        event->accept();   // a click into empty space keeps the selection
        return;
    }
    m_pressPosition = at;
    if (selectionModel()->isRowSelected(row, QModelIndex())) {
        m_lateSelectRow = row;
        m_lateSelectTimer->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        event->accept();
        return;
    }
    if (!selectIfPossibleSingleRow(row)) {
        event->accept();
        return;
    }
    event->accept();
}

void LOTTableView::mouseMoveEvent(QMouseEvent* event) {
    if (ignoresMouse()) {
        return;
    }
    if (m_tracking) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    if (!m_pressPosition || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPoint delta = event->position().toPoint() - *m_pressPosition;
    if (std::abs(delta.x()) < kDragThreshold && std::abs(delta.y()) < kDragThreshold) {
        return;
    }
    // The ordinary tracking takes over from the press (a drag selection from its row).
    stopLateSelect();
    const QPoint from = *m_pressPosition;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), mapToGlobal(QPointF(from)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    ordinaryPress(&press);
    QTableView::mouseMoveEvent(event);
}

void LOTTableView::mouseReleaseEvent(QMouseEvent* event) {
    m_pressPosition.reset();
    const bool tracked = m_tracking.has_value();
    m_tracking.reset();
    if (!isEnabled()) {
        return;
    }
    if (m_doubleClick && event->button() == Qt::LeftButton) {
        m_doubleClick = false;
        const int row = rowAt(event->position().toPoint().y());
        if (row >= 0 && selectionModel()->isRowSelected(row, QModelIndex())) {
            Q_EMIT doubleClickedRow(row);
        } else if (row == 0 && model() && model()->rowCount() >= 2) {
            // A double click on the group row selects every track.
            selectIfPossibleSingleRow(1);
            selectAll();
        }
    }
    if (tracked) {
        QTableView::mouseReleaseEvent(event);
    }
}

void LOTTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (ignoresMouse() || event->button() != Qt::LeftButton) {
        return;
    }
    // The second press of a double click: the late reduce is off, the release reports it.
    stopLateSelect();
    m_doubleClick = true;
    event->accept();
}

void LOTTableView::contextMenuEvent(QContextMenuEvent* event) {
    const int row = rowAt(event->pos().y());
    m_clickedRow = row;
    const bool groupRow = row == 0 && m_rules.isGroupRow && m_rules.isGroupRow(0);
    if (!isEnabled() || groupRow || (row < 0 && selectionModel()->selectedRows().isEmpty())) {
        event->accept();
        return;
    }
    Q_EMIT contextMenuAsked(event->globalPos(), row);
    event->accept();
}
