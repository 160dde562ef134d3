#include "shell/lists/SelectionListColumnChooser.h"

#include "lists/ListColumns.h"
#include "lists/MySelectionListController.h"

#include "platform/Localized.h"

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

SelectionListColumnChooser::SelectionListColumnChooser(MySelectionListController& controller, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_controller(controller), m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("selectionListColumnChooser"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_list);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setDragDropOverwriteMode(false);
    m_list->setUniformItemSizes(true);
    // A row moved between others: the table column moves with it (the chooser then lists the new order).
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                if (m_reloading) {
                    return;
                }
                if (const auto to = chooserDropTarget(start, row, m_controller.columns().count())) {
                    m_controller.moveColumn(start, *to);
                }
                QTimer::singleShot(0, this, [this] { reload(); });
            });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_reloading) {
            return;
        }
        m_controller.toggleColumnVisibility(m_list->row(item), item->checkState() == Qt::Checked);
    });
    int widest = 0;
    const QFontMetrics metrics(font());
    for (const list_columns::ColumnTraits& traits : list_columns::allColumnTraits()) {
        widest = std::max(widest, metrics.horizontalAdvance(platform::localized(list_columns::titleKeyOf(traits.col))));
    }
    const int chrome = 8 + 2 * m_list->frameWidth();
    resize(std::max(120, widest) + 80, 23 * list_columns::kColumnCount + chrome + 3);
    reload();
}

void SelectionListColumnChooser::reload() {
    m_reloading = true;
    m_list->clear();
    const ListColumnModel& cols = m_controller.columns();
    for (int position = 0; position < cols.count(); ++position) {
        const list_columns::Col col = cols.at(position).col;
        auto* item = new QListWidgetItem(platform::localized(list_columns::titleKeyOf(col)), m_list);
        item->setSizeHint(QSize(item->sizeHint().width(), 23));
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
        if (!list_columns::isAlwaysShown(col)) {
            flags |= Qt::ItemIsUserCheckable;
        }
        item->setFlags(flags);
        item->setCheckState(cols.at(position).hidden ? Qt::Unchecked : Qt::Checked);
    }
    m_reloading = false;
}
