#include "shell/sidebar/QuickSelectionsView.h"

#include "filters/QuickSelections.h"

#include "platform/Localized.h"

#include <QtCore/QLocale>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <set>

namespace {

const QString kNoFilterKey = QStringLiteral("noFilter");

// The highlight colours of counts that the filter reduces: minor (the restricted source) and major (the filter).
QColor minorHighlight(bool dark) { return dark ? QColor(255, 204, 0) : QColor(255, 149, 0); }
QColor majorHighlight(bool dark) { return dark ? QColor(255, 149, 0) : QColor(191, 112, 0); }

const std::vector<FiltersItemPtr>* siblingsOf(const QuickSelections& qs, const MyFiltersItem* parent) {
    if (!parent) {
        return &qs.theData();
    }
    return parent->children ? &*parent->children : nullptr;
}

}   // namespace

// --- Model -----------------------------------------------------------------------------------------------------------

QuickSelectionsModel::QuickSelectionsModel(QuickSelections& selections, QObject* parent)
    : QAbstractItemModel(parent), m_qs(selections) {
    reset();
}

void QuickSelectionsModel::reset() {
    beginResetModel();
    m_parents.clear();
    std::function<void(const std::vector<FiltersItemPtr>&, const MyFiltersItem*)> walk =
        [&](const std::vector<FiltersItemPtr>& items, const MyFiltersItem* parent) {
            for (const FiltersItemPtr& item : items) {
                m_parents.insert(item.get(), parent);
                if (item->children) {
                    walk(*item->children, item.get());
                }
            }
        };
    walk(m_qs.theData(), nullptr);
    endResetModel();
}

void QuickSelectionsModel::refreshCounts() {
    // Every row's count and colour; titles stay.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        const int rows = rowCount(parent);
        if (rows == 0) {
            return;
        }
        Q_EMIT dataChanged(index(0, 0, parent), index(rows - 1, 1, parent));
        for (int r = 0; r < rows; ++r) {
            walk(index(r, 0, parent));
        }
    };
    walk({});
}

MyFiltersItem* QuickSelectionsModel::itemAt(const QModelIndex& index) {
    return index.isValid() ? static_cast<MyFiltersItem*>(index.internalPointer()) : nullptr;
}

QModelIndex QuickSelectionsModel::indexFor(const MyFiltersItem* item, int column) const {
    if (!item || !m_parents.contains(item)) {
        return {};
    }
    const std::vector<FiltersItemPtr>* siblings = siblingsOf(m_qs, m_parents.value(item));
    for (size_t i = 0; siblings && i < siblings->size(); ++i) {
        if ((*siblings)[i].get() == item) {
            return createIndex(static_cast<int>(i), column, const_cast<MyFiltersItem*>(item));
        }
    }
    return {};
}

QModelIndex QuickSelectionsModel::index(int row, int column, const QModelIndex& parent) const {
    const std::vector<FiltersItemPtr>* items = siblingsOf(m_qs, itemAt(parent));
    if (!items || row < 0 || row >= static_cast<int>(items->size()) || column < 0 || column > 1) {
        return {};
    }
    return createIndex(row, column, (*items)[static_cast<size_t>(row)].get());
}

QModelIndex QuickSelectionsModel::parent(const QModelIndex& child) const {
    const MyFiltersItem* item = itemAt(child);
    return item ? indexFor(m_parents.value(item)) : QModelIndex();
}

int QuickSelectionsModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) {
        return 0;
    }
    const std::vector<FiltersItemPtr>* items = siblingsOf(m_qs, itemAt(parent));
    return items ? static_cast<int>(items->size()) : 0;
}

int QuickSelectionsModel::columnCount(const QModelIndex&) const { return 2; }

std::pair<int64_t, QVariant> QuickSelectionsModel::countAndColour(const MyFiltersItem& item) const {
    const std::optional<RestrictedSource>& restricted = m_qs.restrictedSource();
    if (item.key == kNoFilterKey) {
        const auto all = static_cast<int64_t>(m_qs.valueSets().allAddedMedia().size());
        if (restricted && static_cast<int64_t>(restricted->pics.size()) != all) {
            return {static_cast<int64_t>(restricted->pics.size()), minorHighlight(m_dark)};
        }
        return {all, {}};
    }
    const auto count = static_cast<int64_t>(item.count());
    if (!item.pics) {
        return {count, {}};
    }
    const std::optional<PicSet>& filter = m_qs.selectedPicsToFilter();
    if (m_qs.isSelected(&item) && filter && m_qs.selectedRows().size() > 1) {
        PicSet shown;
        for (MySinglePic* pic : *item.pics) {
            if (filter->contains(pic)) {
                shown.insert(pic);
            }
        }
        const auto within =
            static_cast<int64_t>(restricted ? restricted_source::countWithin(shown, *restricted) : shown.size());
        if (static_cast<int64_t>(shown.size()) < count) {
            return {within, majorHighlight(m_dark)};
        }
        return {within, restricted && within < count ? QVariant(minorHighlight(m_dark)) : QVariant()};
    }
    if (!restricted) {
        return {count, {}};
    }
    const auto within = static_cast<int64_t>(restricted_source::countWithin(item.pics->members(), *restricted));
    return {within, within < count ? QVariant(minorHighlight(m_dark)) : QVariant()};
}

int64_t QuickSelectionsModel::largestCount() const {
    int64_t largest = static_cast<int64_t>(m_qs.valueSets().allAddedMedia().size());
    for (const QuickSelections::Row& row : m_qs.rows()) {
        largest = std::max(largest, static_cast<int64_t>(row.item->count()));
    }
    return largest;
}

QVariant QuickSelectionsModel::data(const QModelIndex& index, int role) const {
    const MyFiltersItem* item = itemAt(index);
    if (!item) {
        return {};
    }
    if (role == ItemRole) {
        return QVariant::fromValue(static_cast<void*>(const_cast<MyFiltersItem*>(item)));
    }
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
            if (item->key == kNoFilterKey && m_qs.restrictedSource()) {
                return platform::localized(
                    QStringLiteral("quickSelections_all_type_%1").arg(m_qs.restrictedSource()->type));
            }
            return item->title;   // the secondary title is drawn beside it (the delegate)
        case Qt::ToolTipRole:
            return item->title;
        case Qt::FontRole:
            if (item->isGroupItem) {
                QFont font = QApplication::font();
                font.setBold(true);
                font.setPointSizeF(font.pointSizeF() * 0.9);
                return font;
            }
            return {};
        case Qt::ForegroundRole:
            if (item->key == kNoFilterKey && m_qs.restrictedSource()) {
                return minorHighlight(m_dark);
            }
            if (item->key.startsWith(QLatin1String("alert/")) || item->key == QLatin1String("withAlert")) {
                return QColor(255, 149, 0);
            }
            return {};
        default:
            return {};
        }
    }
    if (item->isGroupItem) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return QLocale().toString(static_cast<qint64>(countAndColour(*item).first));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
    case CountColourRole: {
        const QVariant colour = countAndColour(*item).second;
        if (colour.isValid()) {
            return colour;
        }
        return role == CountColourRole ? QVariant()
                                       : QVariant(QApplication::palette().color(QPalette::PlaceholderText));
    }
    default:
        return {};
    }
}

Qt::ItemFlags QuickSelectionsModel::flags(const QModelIndex& index) const {
    const MyFiltersItem* item = itemAt(index);
    if (!item) {
        return Qt::NoItemFlags;
    }
    return item->isGroupItem ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// --- Selection -------------------------------------------------------------------------------------------------------

QuickSelectionsSelectionModel::QuickSelectionsSelectionModel(QuickSelectionsModel& model, QObject* parent)
    : QItemSelectionModel(&model, parent), m_model(model) {}

void QuickSelectionsSelectionModel::select(const QItemSelection& selection,
                                           QItemSelectionModel::SelectionFlags command) {
    const QItemSelectionModel::SelectionFlags acting = QItemSelectionModel::Clear | QItemSelectionModel::Select |
                                                       QItemSelectionModel::Deselect | QItemSelectionModel::Toggle;
    if (m_syncing || !(command & acting)) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    QuickSelections& qs = m_model.selections();
    std::set<int> rows;
    if (!(command & QItemSelectionModel::Clear)) {
        const std::vector<int> current = qs.selectedRows();
        rows.insert(current.begin(), current.end());
    }
    for (const QModelIndex& index : selection.indexes()) {
        if (index.column() != 0) {
            continue;
        }
        const int row = qs.rowOf(QuickSelectionsModel::itemAt(index));
        if (row < 0) {
            continue;
        }
        if (command & QItemSelectionModel::Toggle) {
            if (!rows.erase(row)) {
                rows.insert(row);
            }
        } else if (command & QItemSelectionModel::Deselect) {
            rows.erase(row);
        } else if (command & QItemSelectionModel::Select) {
            rows.insert(row);
        }
    }
    qs.userSelect(std::vector<int>(rows.begin(), rows.end()));
    sync();
}

void QuickSelectionsSelectionModel::sync() {
    if (m_syncing) {
        return;
    }
    m_syncing = true;
    QItemSelection shown;
    QuickSelections& qs = m_model.selections();
    for (int row : qs.selectedRows()) {
        const MyFiltersItem* item = qs.rows()[static_cast<size_t>(row)].item;
        const QModelIndex first = m_model.indexFor(item, 0);
        const QModelIndex last = m_model.indexFor(item, 1);
        if (first.isValid()) {
            shown.select(first, last);
        }
    }
    QItemSelectionModel::select(shown, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

// --- Secondary text --------------------------------------------------------------------------------------------------

void QuickSelectionsDelegate::paintSecondaryText(QPainter* painter, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index, const MyFiltersItem& item) const {
    const QRectF frame = titleCellLayout(option, index).secondaryTextFrame().translated(option.rect.topLeft());
    if (frame.width() <= 0.0) {
        return;
    }
    // Tertiary while the outline is enabled; while it is disabled, tertiary for a selected row, quaternary else.
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool selected = option.state & QStyle::State_Selected;
    QColor colour = option.palette.color(QPalette::Active, QPalette::PlaceholderText);
    if (!enabled && !selected) {
        colour.setAlphaF(colour.alphaF() * 0.5);
    }
    painter->save();
    painter->setPen(colour);
    painter->setFont(option.font);
    const QString text =
        option.fontMetrics.elidedText(item.secondaryTitle, Qt::ElideRight, static_cast<int>(frame.width()));
    painter->drawText(frame, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

// --- Lock button -----------------------------------------------------------------------------------------------------

QRect QuickSelectionsDelegate::lockRect(const QRect& cell) {
    return QRect(cell.left() + 3, cell.center().y() - 6, 12, 12);
}

MyFilterDatesCellView QuickSelectionsDelegate::titleCellLayout(const QStyleOptionViewItem& option,
                                                               const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    // The title's own field, sized to fit its text (within the style's margins), in the cell's coordinates.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const int width = std::min(opt.fontMetrics.horizontalAdvance(opt.text) + 2 * margin, text.width());
    MyFilterDatesCellView cell;
    cell.setTextFieldFrame(
        QRectF(text.x() - option.rect.x(), text.y() - option.rect.y(), std::max(0, width), text.height()));
    cell.setFrame(QRectF(option.rect));
    return cell;
}

void QuickSelectionsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const MyFiltersItem* item = QuickSelectionsModel::itemAt(index);
    if (index.column() == 0 && item && !item->secondaryTitle.isEmpty()) {
        paintSecondaryText(painter, option, index, *item);
        return;
    }
    if (index.column() != 1 || !item || !item->showLock) {
        return;
    }
    const QRect r = lockRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(item->isLocked ? 1.0 : 0.5);
    const QColor colour = item->isLocked ? option.palette.color(QPalette::Highlight).lighter(140)
                                         : option.palette.color(QPalette::HighlightedText);
    painter->setPen(QPen(colour, 1.5));
    QPainterPath shackle;
    const QRectF arc(r.left() + 2.5, r.top() + 0.5, 7, 8);
    shackle.moveTo(arc.left(), arc.center().y() + 1);
    shackle.arcTo(arc, 180, -180);
    shackle.lineTo(arc.right(), arc.center().y() + (item->isLocked ? 1 : -1));
    painter->drawPath(shackle);
    painter->setBrush(colour);
    painter->drawRoundedRect(QRectF(r.left() + 1, r.top() + 5.5, 10, 6.5), 1.5, 1.5);
    painter->restore();
}

// --- View ------------------------------------------------------------------------------------------------------------

QuickSelectionsView::QuickSelectionsView(QuickSelectionsModel& model, QWidget* parent)
    : QTreeView(parent), m_model(model) {
    setObjectName(QStringLiteral("quickSelectionsOutlineView"));
    setModel(&model);
    m_selection = new QuickSelectionsSelectionModel(model, this);
    setSelectionModel(m_selection);
    setItemDelegate(new QuickSelectionsDelegate(this));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    setIndentation(12);
    setFocusPolicy(Qt::TabFocus);   // the keyboard, not clicks, gives it the focus
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::Fixed);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!m_applying) {
            m_model.selections().expand(QuickSelectionsModel::itemAt(index));
            m_selection->sync();
        }
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!m_applying) {
            m_model.selections().collapse(QuickSelectionsModel::itemAt(index),
                                          QApplication::keyboardModifiers() != Qt::NoModifier);
            m_selection->sync();
        }
    });
    applyAppearance();
    applyRows();
}

void QuickSelectionsView::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyAppearance();
        m_model.refreshCounts();
    }
}

void QuickSelectionsView::applyAppearance() { m_model.setDark(palette().color(QPalette::Window).lightness() < 128); }

void QuickSelectionsView::applyExpansion(const QModelIndex& parent) {
    for (int r = 0; r < m_model.rowCount(parent); ++r) {
        const QModelIndex index = m_model.index(r, 0, parent);
        const MyFiltersItem* item = QuickSelectionsModel::itemAt(index);
        if (!item->children) {
            continue;
        }
        setExpanded(index, item->isExpanded.value_or(false));
        applyExpansion(index);
    }
}

void QuickSelectionsView::applyRows() {
    m_applying = true;
    setIndentation(m_model.selections().isIndented() ? 12 : 0);
    applyExpansion({});
    m_selection->sync();
    m_applying = false;
    refreshColumnWidths();
}

void QuickSelectionsView::refreshColumnWidths() {
    const QString sample =
        QLocale().toString(static_cast<qint64>(quick_selection_widths::convertToNineDigits(m_model.largestCount())));
    const int width = fontMetrics().horizontalAdvance(sample) + 22 + 14;
    if (header()->count() > 1 && header()->sectionSize(1) != width) {
        header()->resizeSection(1, width);
    }
}

void QuickSelectionsView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (!index.isValid() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();   // a click in empty space keeps the selection
        return;
    }
    if (index.isValid() && index.column() == 1) {
        MyFiltersItem* item = QuickSelectionsModel::itemAt(index);
        if (item && item->showLock &&
            QuickSelectionsDelegate::lockRect(visualRect(index)).contains(event->position().toPoint())) {
            m_model.selections().toggleRowLock(item);
            viewport()->update();
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}
