#include "shell/sidebar/FolderOutlineView.h"

#include "sidebar/FolderOutlineClicks.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"

#include <QtCore/QDateTime>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>

namespace {

bool hasSelectionModifier(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) != 0;
}

}   // namespace

FolderOutlineView::FolderOutlineView(QWidget* parent) : QTreeView(parent) {
    setFocusPolicy(Qt::TabFocus);   // a click never takes the focus from the timelines
    m_lateSelect.setSingleShot(true);
    connect(&m_lateSelect, &QTimer::timeout, this, [this] { lateSelectRow(); });
}

int FolderOutlineView::flatRowAt(const QPoint& at) const {
    const auto* outline = qobject_cast<const sidebar::FolderOutlineModel*>(model());
    const QModelIndex index = indexAt(at);
    return outline && index.isValid() ? outline->flatRowOf(index.siblingAtColumn(0)) : -1;
}

void FolderOutlineView::mousePressEvent(QMouseEvent* event) {
    m_lateSelect.stop();
    m_pressAt.reset();
    m_platformPressed = false;
    const QPoint at = event->position().toPoint();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_lastDoubleClickAt >= 0 &&
        now - m_lastDoubleClickAt <= QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
        (at - m_lastDoubleClickPos).manhattanLength() < QGuiApplication::styleHints()->startDragDistance()) {
        // The third click of a triple click.
        m_lastDoubleClickAt = -1;
        const QModelIndex index = indexAt(at);
        if (index.isValid() && selectionModel()->isRowSelected(index.row(), index.parent()) &&
            m_hooks.tripleClickedRow) {
            m_hooks.tripleClickedRow(flatRowAt(at));
        }
        return;
    }
    const QModelIndex index = indexAt(at);
    sidebar::OutlinePressFacts facts;
    facts.enabled = isEnabled();
    facts.blocked = m_hooks.isBlocked && m_hooks.isBlocked();
    facts.selectionModifier = hasSelectionModifier(event->modifiers());
    facts.clickCount = 1;
    facts.flatRow = flatRowAt(at);
    facts.isGroupRow = index.isValid() && !index.parent().isValid();
    facts.isSelected = index.isValid() && selectionModel()->isRowSelected(index.row(), index.parent());
    switch (sidebar::outlinePress(facts)) {
    case sidebar::OutlinePress::Ignore:
        return;
    case sidebar::OutlinePress::LateSelect:
        m_pressAt = at;
        m_lateRow = index.siblingAtColumn(0);
        m_lateSelect.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        return;
    case sidebar::OutlinePress::Platform:
        m_platformPressed = true;
        QTreeView::mousePressEvent(event);
        return;
    }
}

void FolderOutlineView::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressAt && (event->buttons() & Qt::LeftButton)) {
        const QPointF delta = event->position() - QPointF(*m_pressAt);
        if (!sidebar::isOutlineDrag(delta.x(), delta.y())) {
            return;
        }
        // The drag starts a range from the pressed row: the view now tracks it as if it had seen the press.
        m_lateSelect.stop();
        const QPoint from = *m_pressAt;
        m_pressAt.reset();
        selectionModel()->select(m_lateRow, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), mapToGlobal(QPointF(from)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        m_platformPressed = true;
        QTreeView::mousePressEvent(&press);
    }
    if (m_platformPressed) {
        QTreeView::mouseMoveEvent(event);
    }
}

void FolderOutlineView::mouseReleaseEvent(QMouseEvent* event) {
    m_pressAt.reset();
    if (m_platformPressed) {
        m_platformPressed = false;
        QTreeView::mouseReleaseEvent(event);
    }
}

void FolderOutlineView::mouseDoubleClickEvent(QMouseEvent* event) {
    m_lateSelect.stop();
    m_pressAt.reset();
    m_platformPressed = false;
    if (!isEnabled() || (m_hooks.isBlocked && m_hooks.isBlocked())) {
        return;
    }
    const QPoint at = event->position().toPoint();
    m_lastDoubleClickAt = QDateTime::currentMSecsSinceEpoch();
    m_lastDoubleClickPos = at;
    const QModelIndex index = indexAt(at);
    if (index.isValid() && selectionModel()->isRowSelected(index.row(), index.parent())) {
        if (m_hooks.doubleClickedRow) {
            m_hooks.doubleClickedRow(flatRowAt(at));
        }
        return;
    }
    auto* outline = qobject_cast<sidebar::FolderOutlineModel*>(model());
    auto* selection = qobject_cast<sidebar::FolderSelectionModel*>(selectionModel());
    if (outline && selection) {
        selection->selectFlatRows(sidebar::rowsUpToNextGroup(outline->tree(), flatRowAt(at)));
    }
}

void FolderOutlineView::lateSelectRow() {
    if (m_lateRow.isValid() && (model()->flags(m_lateRow) & Qt::ItemIsSelectable)) {
        selectionModel()->setCurrentIndex(m_lateRow, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}
