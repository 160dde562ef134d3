#include "grid/GridListModel.h"

#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"

GridListModel::GridListModel(QObject* parent) : QAbstractListModel(parent) {}

void GridListModel::setSource(const std::vector<MySinglePic*>& source) {
    bool same = source.size() == m_rows.size();
    for (size_t i = 0; same && i < source.size(); ++i) {
        same = source[i] == m_rows[i].raw && !m_rows[i].pic.expired();
    }
    if (same) {
        if (!m_rows.empty()) {
            Q_EMIT dataChanged(index(0), index(static_cast<int>(m_rows.size()) - 1));
        }
        return;
    }
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(source.size());
    for (MySinglePic* pic : source) {
        if (pic) {
            m_rows.push_back({pic, mediaItem::weak_from_this(*pic), mediaItem::spSingleRealFolder(*pic)});
        }
    }
    endResetModel();
}

void GridListModel::removeFolder(const MediaFolder* folder) {
    if (!folder) {
        return;
    }
    // From the end, one contiguous run at a time, so the rows' numbers stay right for every removal.
    for (auto last = static_cast<int>(m_rows.size()) - 1; last >= 0;) {
        if (m_rows[static_cast<size_t>(last)].folder != folder) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && m_rows[static_cast<size_t>(first - 1)].folder == folder) {
            --first;
        }
        beginRemoveRows(QModelIndex(), first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
}

MySinglePic* GridListModel::picAt(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) {
        return nullptr;
    }
    const Row& r = m_rows[static_cast<size_t>(row)];
    return r.pic.expired() ? nullptr : r.raw;
}

int GridListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant GridListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    MySinglePic* pic = picAt(index.row());
    if (!pic) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return mediaItem::spName(*pic);
    case kPicRole:
        return QVariant::fromValue(static_cast<void*>(pic));
    default:
        return {};
    }
}

Qt::ItemFlags GridListModel::flags(const QModelIndex& index) const {
    // Enabled but never selectable or draggable: the selection is the timeline's, the drags are the grid's own.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
