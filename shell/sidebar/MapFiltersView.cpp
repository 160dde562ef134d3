#include "shell/sidebar/MapFiltersView.h"

#include "map/filter/MapFilter.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSlider>

#include <algorithm>

namespace {

// The row icons, drawn in the text colour into a square.
void drawFilterSymbol(QPainter& p, const QString& symbol, const QRectF& box, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF r = box.adjusted(1.5, 1.5, -1.5, -1.5);
    const QPointF c = r.center();
    const double w = r.width();
    if (symbol == QLatin1String("line.3.horizontal.decrease.circle")) {
        p.drawEllipse(r);
        for (int i = 0; i < 3; ++i) {
            const double half = w * (0.28 - 0.08 * i);
            const double y = c.y() + (i - 1) * w * 0.2;
            p.drawLine(QPointF(c.x() - half, y), QPointF(c.x() + half, y));
        }
    } else if (symbol == QLatin1String("number")) {
        const double a = w * 0.18;
        const double b = w * 0.36;
        p.drawLine(QPointF(c.x() - a, c.y() - b), QPointF(c.x() - a * 1.4, c.y() + b));
        p.drawLine(QPointF(c.x() + a * 1.4, c.y() - b), QPointF(c.x() + a, c.y() + b));
        p.drawLine(QPointF(c.x() - b, c.y() - a), QPointF(c.x() + b, c.y() - a));
        p.drawLine(QPointF(c.x() - b, c.y() + a), QPointF(c.x() + b, c.y() + a));
    } else if (symbol == QLatin1String("clock")) {
        p.drawEllipse(r);
        p.drawLine(c, QPointF(c.x(), c.y() - w * 0.3));
        p.drawLine(c, QPointF(c.x() + w * 0.22, c.y()));
    } else if (symbol == QLatin1String("0.circle.ar")) {
        p.drawEllipse(r);
        p.drawEllipse(c, w * 0.16, w * 0.24);
        p.drawEllipse(r.adjusted(-1.0, -1.0, 1.0, 1.0).adjusted(w * 0.08, w * 0.08, -w * 0.08, -w * 0.08));
    }
    p.restore();
}

constexpr int kSymbolSize = 16;
constexpr int kMargin = 8;

}   // namespace

// --- Model -----------------------------------------------------------------------------------------------------------

MapFiltersModel::MapFiltersModel(mapfilter::MapFilterRows& rows, Sources sources, QObject* parent)
    : QAbstractListModel(parent), m_rows(rows), m_sources(std::move(sources)) {}

int MapFiltersModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.rows().size());
}

QVariant MapFiltersModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const mapfilter::FilterRow& row = m_rows.rows()[static_cast<size_t>(index.row())];
    const bool metric = !m_sources.metric || m_sources.metric();
    switch (role) {
    case Qt::DisplayRole:
        if (row.isTopRow) {
            return m_sources.title ? m_sources.title() : QString();
        }
        return row.titleKey.isEmpty() ? QString() : platform::localized(row.titleKey);
    case Qt::ToolTipRole:
        if (row.isTopRow && m_sources.limitText) {
            const QString limit = m_sources.limitText();
            return limit.isEmpty() ? QVariant() : QVariant(limit);
        }
        return {};
    case SubTextRole:
        if (row.isTopRow) {
            return m_sources.countText ? m_sources.countText() : QString();
        }
        return m_rows.subText(index.row(), metric);
    case SymbolRole:
        return row.symbol;
    case DividerRole:
        return row.isDivider;
    case TopRowRole:
        return row.isTopRow;
    case TrackRowRole:
        return row.isActiveTrack;
    case EditRowRole:
        return index.row() == m_rows.editRow();
    case Qt::SizeHintRole: {
        const bool twoLines = row.isTopRow && m_sources.limitText && !m_sources.limitText().isEmpty();
        return QSize(100, static_cast<int>(m_rows.rowHeight(index.row(), twoLines)));
    }
    default:
        return {};
    }
}

Qt::ItemFlags MapFiltersModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (m_rows.isSelectable(index.row())) {
        f |= Qt::ItemIsSelectable;
    }
    return f;
}

// --- Delegate --------------------------------------------------------------------------------------------------------

void MapFiltersDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (index.data(MapFiltersModel::DividerRole).toBool()) {
        painter->save();
        painter->setPen(QPen(opt.palette.color(QPalette::Mid), 1.0));
        const int y = opt.rect.center().y();
        painter->drawLine(opt.rect.left() + kMargin, y, opt.rect.right() - kMargin, y);
        painter->restore();
        return;
    }
    // The selection's background, without the text the style would draw.
    opt.text.clear();
    opt.icon = QIcon();
    opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const bool selected = (opt.state & QStyle::State_Selected) != 0;
    const bool enabled = (opt.state & QStyle::State_Enabled) != 0;
    QColor text = opt.palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                    selected ? QPalette::HighlightedText : QPalette::Text);
    if (!enabled && selected) {
        text = opt.palette.color(QPalette::Active, QPalette::Text);
    }
    const QRect line(opt.rect.left(), opt.rect.top(), opt.rect.width(), std::min(opt.rect.height(), 24));
    int x = line.left() + kMargin;
    if (const QString symbol = index.data(MapFiltersModel::SymbolRole).toString(); !symbol.isEmpty()) {
        drawFilterSymbol(*painter, symbol, QRectF(x, line.center().y() - kSymbolSize / 2.0, kSymbolSize, kSymbolSize),
                         text);
        x += kSymbolSize + 6;
    }
    const QString sub = index.data(MapFiltersModel::SubTextRole).toString();
    QFont small = opt.font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    const int subWidth = sub.isEmpty() ? 0 : QFontMetrics(small).horizontalAdvance(sub) + 1;
    const QRect subRect(line.right() - kMargin - subWidth, line.top(), subWidth, line.height());
    painter->save();
    painter->setPen(text);
    if (!index.data(MapFiltersModel::TrackRowRole).toBool()) {
        const QRect titleRect(x, line.top(), std::max(0, subRect.left() - (sub.isEmpty() ? 0 : 10) - x), line.height());
        const QString title =
            opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, titleRect.width());
        painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft, title);
    }
    if (!sub.isEmpty()) {
        painter->setFont(small);
        QColor faint = text;
        faint.setAlphaF(0.7);
        painter->setPen(faint);
        painter->drawText(subRect, Qt::AlignVCenter | Qt::AlignRight, sub);
    }
    // A second line under the title row while the pin limit forces filtering.
    if (index.data(MapFiltersModel::TopRowRole).toBool() && opt.rect.height() > 30) {
        const QString limit = index.data(Qt::ToolTipRole).toString();
        painter->setFont(small);
        QColor faint = text;
        faint.setAlphaF(0.7);
        painter->setPen(faint);
        const QRect second(x, line.bottom(), opt.rect.right() - kMargin - x, opt.rect.bottom() - line.bottom());
        painter->drawText(second, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(small).elidedText(limit, Qt::ElideRight, second.width()));
    }
    painter->restore();
}

QSize MapFiltersDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize hint = index.data(Qt::SizeHintRole).toSize();
    return hint.isValid() ? QSize(option.rect.width(), hint.height()) : QStyledItemDelegate::sizeHint(option, index);
}

QWidget* MapFiltersDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    (void)option;
    const auto* model = qobject_cast<const MapFiltersModel*>(index.model());
    if (!model) {
        return nullptr;
    }
    if (index.data(MapFiltersModel::TrackRowRole).toBool()) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("mapFilterTrackOption"));
        for (int tag = 0; tag < 3; ++tag) {
            combo->addItem(platform::localized(QStringLiteral("sidebar_mapFilter_trackOption_%1").arg(tag)), tag);
        }
        combo->setCurrentIndex(static_cast<int>(model->rows().shownTrackOption()));
        combo->setFocusPolicy(Qt::NoFocus);
        connect(combo, &QComboBox::activated, this,
                [this, combo](int i) { Q_EMIT trackOptionChosen(combo->itemData(i).toInt()); });
        return combo;
    }
    const std::optional<mapfilter::MapFilterRows::SliderSetup> setup = model->rows().sliderSetup();
    if (!setup) {
        return nullptr;
    }
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QStringLiteral("mapFilterSlider"));
    slider->setRange(0, static_cast<int>(setup->maximum));
    slider->setValue(static_cast<int>(setup->value));
    slider->setFocusPolicy(Qt::NoFocus);
    connect(slider, &QSlider::valueChanged, this, [this](int value) { Q_EMIT sliderMoved(value); });
    return slider;
}

void MapFiltersDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    (void)editor;
    (void)index;
}

void MapFiltersDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
    (void)index;
    const QRect r = option.rect;
    if (qobject_cast<QComboBox*>(editor)) {
        const int width = std::max(120, r.width() / 2);
        editor->setGeometry(r.right() - kMargin - width, r.top() + 1, width, r.height() - 2);
        return;
    }
    editor->setGeometry(r.left() + kMargin + kSymbolSize + 6, r.top() + 24, r.width() - 2 * kMargin - kSymbolSize - 6,
                        r.height() - 26);
}

// --- View ------------------------------------------------------------------------------------------------------------

MapFiltersView::MapFiltersView(platform::UserDefaults& defaults, MapFiltersModel::Sources sources, QWidget* parent)
    : QTreeView(parent), m_defaults(defaults), m_rows(defaults) {
    setObjectName(QStringLiteral("mapFilterOutlineView"));
    m_model = new MapFiltersModel(m_rows, std::move(sources), this);
    m_delegate = new MapFiltersDelegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);   // the outline never takes the keyboard
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_delegate, &MapFiltersDelegate::sliderMoved, this, [this](int value) {
        m_writing = true;
        m_rows.sliderMoved(value);
        m_writing = false;
        const QModelIndex edit = m_model->index(m_rows.editRow());
        Q_EMIT m_model->dataChanged(edit, edit);
    });
    connect(m_delegate, &MapFiltersDelegate::trackOptionChosen, this, [this](int tag) {
        m_writing = true;
        m_rows.trackOptionChosen(tag);
        m_writing = false;
        scheduleReload();
    });
    const QStringList keys = {QLatin1String(mapfilter::kEnabledKey),          QLatin1String(mapfilter::kTypeKey),
                              QLatin1String(mapfilter::kUseTrackIntervalKey), QStringLiteral("useMeasurementOverride"),
                              QStringLiteral("locationFoldersFilter"),        QLatin1String(mapfilter::kPinLimitKey)};
    for (const QString& key : keys) {
        m_tokens.push_back(m_defaults.observe(key, [this](const QVariant&) {
            if (!m_writing) {
                scheduleReload();
            }
        }));
    }
    for (const QLatin1StringView name : {notifications::kPinCountDidChange, notifications::kAddedFolder,
                                         notifications::kDeletedFolders, notifications::kManualSelectionChanged}) {
        m_tokens.push_back(platform::NotificationCenter::main().observe(
            name, [this](const platform::Notification&) { refreshMapFilterMainTitle(); }));
    }
    reloadMapsFilter();
}

MapFiltersView::~MapFiltersView() = default;

QSlider* MapFiltersView::slider() const {
    return m_openEditRow >= 0 ? qobject_cast<QSlider*>(indexWidget(m_model->index(m_openEditRow))) : nullptr;
}

void MapFiltersView::scheduleReload() {
    if (m_reloadScheduled) {
        return;
    }
    m_reloadScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadScheduled = false;
        reloadMapsFilter();
    });
}

void MapFiltersView::reloadMapsFilter() {
    const bool tracks = m_model->sources().hasTracksList && m_model->sources().hasTracksList();
    m_writing = true;
    m_rows.refreshSource(tracks);
    m_writing = false;
    if (m_openEditRow >= 0) {
        closePersistentEditor(m_model->index(m_openEditRow));
    }
    if (m_openTrackRow >= 0) {
        closePersistentEditor(m_model->index(m_openTrackRow));
    }
    m_openEditRow = m_openTrackRow = -1;
    m_model->reset();
    applySelection();
}

void MapFiltersView::refreshMapFilterMainTitle() {
    if (m_model->rowCount() > 0) {
        const QModelIndex top = m_model->index(0);
        Q_EMIT m_model->dataChanged(top, top);
        doItemsLayout();   // the title row's height follows its second line
    }
}

void MapFiltersView::applySelection() {
    m_internalSelection = true;
    selectionModel()->select(m_model->index(m_rows.selectedRow()), QItemSelectionModel::ClearAndSelect);
    m_internalSelection = false;
    const int edit = m_rows.editRow();
    if (edit != m_openEditRow) {
        if (m_openEditRow >= 0) {
            closePersistentEditor(m_model->index(m_openEditRow));
        }
        m_openEditRow = -1;
        if (edit >= 0 && m_rows.sliderSetup()) {
            openPersistentEditor(m_model->index(edit));
            m_openEditRow = edit;
        }
    }
    for (size_t r = 0; r < m_rows.rows().size(); ++r) {
        if (m_rows.rows()[r].isActiveTrack && m_openTrackRow < 0) {
            openPersistentEditor(m_model->index(static_cast<int>(r)));
            m_openTrackRow = static_cast<int>(r);
        }
    }
    doItemsLayout();
    viewport()->update();
}

void MapFiltersView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTreeView::selectionChanged(selected, deselected);
    if (m_internalSelection) {
        return;
    }
    std::vector<int> proposed;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        proposed.push_back(index.row());
    }
    const int row = m_rows.allowedSelection(proposed);
    m_writing = true;
    m_rows.userSelected(row);
    m_writing = false;
    const QModelIndex first = m_model->index(0);
    const QModelIndex last = m_model->index(m_model->rowCount() - 1);
    Q_EMIT m_model->dataChanged(first, last);
    // After the event: the selection shown again as the rows keep it, the slider moved to the chosen row.
    QTimer::singleShot(0, this, [this] { applySelection(); });
}
