#include "sidebar/FolderOutlineModel.h"

#include "platform/Localized.h"
#include "platform/TimeZone.h"
#include "sidebar/FolderDates.h"

#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <unicode/basictz.h>

#include <algorithm>
#include <QtCore/QSize>

namespace sidebar {

// Internal ids: 0 for a group row, group number + 1 for the folders under it.

FolderOutlineModel::FolderOutlineModel(QObject* parent) : QAbstractItemModel(parent) {}

FolderOutlineModel::~FolderOutlineModel() = default;

void FolderOutlineModel::setTree(FolderTree tree) {
    beginResetModel();
    m_tree = std::move(tree);
    endResetModel();
}

void FolderOutlineModel::setFolderDisplayType(int type) {
    if (type == m_displayType)
        return;
    if ((type == 0) == (m_displayType == 0)) {
        m_displayType = type;   // the second line says something else; the rows keep their heights
        refreshRows();
        return;
    }
    beginResetModel();   // row heights change with the number of lines
    m_displayType = type;
    endResetModel();
}

void FolderOutlineModel::setClock(std::function<platform::Date()> now, std::unique_ptr<icu::TimeZone> zone) {
    m_now = std::move(now);
    m_zone = std::move(zone);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

const FolderRow* FolderOutlineModel::folderAt(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == 0)
        return nullptr;
    const auto& groups = m_tree.groups();
    const auto group = static_cast<size_t>(index.internalId() - 1);
    if (group >= groups.size() || index.row() < 0 || static_cast<size_t>(index.row()) >= groups[group].children.size())
        return nullptr;
    return &groups[group].children[static_cast<size_t>(index.row())];
}

QModelIndex FolderOutlineModel::indexOfFolder(int folderIdx) const {
    const auto& groups = m_tree.groups();
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t c = 0; c < groups[g].children.size(); ++c)
            if (groups[g].children[c].idx == folderIdx)
                return createIndex(static_cast<int>(c), 0, static_cast<quintptr>(g + 1));
    return {};
}

int FolderOutlineModel::flatRowOf(const QModelIndex& index) const {
    if (!index.isValid())
        return -1;
    const int group = index.internalId() == 0 ? index.row() : static_cast<int>(index.internalId() - 1);
    const int child = index.internalId() == 0 ? -1 : index.row();
    const auto& flat = m_tree.flatRows();
    for (size_t i = 0; i < flat.size(); ++i)
        if (flat[i].group == group && flat[i].child == child)
            return static_cast<int>(i);
    return -1;
}

QModelIndex FolderOutlineModel::indexOfFlatRow(int row) const {
    const auto& flat = m_tree.flatRows();
    if (row < 0 || static_cast<size_t>(row) >= flat.size())
        return {};
    const FolderTree::FlatRow& at = flat[static_cast<size_t>(row)];
    return at.child < 0 ? createIndex(at.group, 0, quintptr(0))
                        : createIndex(at.child, 0, static_cast<quintptr>(at.group + 1));
}

QModelIndex FolderOutlineModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column > 1)
        return {};
    const auto& groups = m_tree.groups();
    if (!parent.isValid()) {
        if (static_cast<size_t>(row) >= groups.size())
            return {};
        return createIndex(row, column, quintptr(0));
    }
    if (parent.internalId() != 0 || parent.column() != 0)
        return {};
    const auto group = static_cast<size_t>(parent.row());
    if (group >= groups.size() || static_cast<size_t>(row) >= groups[group].children.size())
        return {};
    return createIndex(row, column, static_cast<quintptr>(group + 1));
}

QModelIndex FolderOutlineModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int FolderOutlineModel::rowCount(const QModelIndex& parent) const {
    const auto& groups = m_tree.groups();
    if (!parent.isValid())
        return static_cast<int>(groups.size());
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    const auto group = static_cast<size_t>(parent.row());
    return group < groups.size() ? static_cast<int>(groups[group].children.size()) : 0;
}

int FolderOutlineModel::columnCount(const QModelIndex&) const { return 2; }

QVariant FolderOutlineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const FolderRow* folder = folderAt(index);
    if (!folder) {   // group row
        const auto group = static_cast<size_t>(index.row());
        if (group >= m_tree.groups().size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == 0 ? platform::localized(m_tree.groups()[group].titleKey) : QVariant();
        case IsGroupRole:
            return true;
        case KindRole:
            return m_tree.groups()[group].kind;
        case Qt::SizeHintRole:
            return QSize(-1, static_cast<int>(rowHeight(nullptr, m_displayType)));
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 1)
            return QLocale().toString(static_cast<qlonglong>(std::max<int64_t>(folder->pics, 0)));
        return folder->title;
    case Qt::ForegroundRole: {
        if (index.column() != 1)
            return {};
        // The count in a faint tone; fainter still while the folder is loading.
        QColor tone = QGuiApplication::palette().color(QPalette::Text);
        tone.setAlphaF(folder->isLoaded() ? 0.5f : 0.25f);
        return tone;
    }
    case IsUnsavedRole:
        return folder->isUnsaved;
    case SecondLineToolTipRole:
        return index.column() == 0 && !secondLine(*folder).isEmpty() ? folder->correctionsTooltip : QString();
    case Qt::ToolTipRole:
        if (index.column() == 0 && folder->isDisconnected)
            return platform::localized(QStringLiteral("disconnectedFolder_tooltip"));
        return {};
    case Qt::DecorationRole:
        return index.column() == 0 && m_icon ? QVariant(m_icon(*folder)) : QVariant();
    case IsGroupRole:
        return false;
    case FolderIndexRole:
        return folder->idx;
    case KindRole:
        return folder->type;
    case IsLoadedRole:
        return folder->isLoaded();
    case Qt::SizeHintRole:
        return QSize(-1, static_cast<int>(rowHeight(folder, m_displayType)));
    case SecondLineRole: {
        if (index.column() != 0)
            return {};
        const QString line = secondLine(*folder);
        if (line.isEmpty())
            return rowHeight(folder, m_displayType) < 42.0 ? QVariant() : QVariant(QStringLiteral("-"));
        return folder->correctionsTooltip.isEmpty() ? line : QStringLiteral("%1 *").arg(line);
    }
    default:
        return {};
    }
}

QString FolderOutlineModel::secondLine(const FolderRow& folder) const {
    if (rowHeight(&folder, m_displayType) < 42.0)
        return {};
    const platform::Date now = m_now ? m_now() : platform::Date::now();
    return m_zone
               ? folderDateLine(m_displayType, folder.from, folder.till, now, *m_zone)
               : folderDateLine(m_displayType, folder.from, folder.till, now, platform::TimeZone::system().icuZone());
}

void FolderOutlineModel::refreshRows() {
    for (int group = 0; group < rowCount(); ++group) {
        const QModelIndex parentIndex = index(group, 0);
        const int rows = rowCount(parentIndex);
        if (rows > 0)
            Q_EMIT dataChanged(index(0, 0, parentIndex), index(rows - 1, columnCount() - 1, parentIndex));
    }
}

Qt::ItemFlags FolderOutlineModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const FolderRow* folder = folderAt(index);
    if (!folder)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (folder->isLoaded())
        flags |= Qt::ItemIsSelectable;
    return flags;
}

}   // namespace sidebar
