#include "shell/preferences/PrefTableModels.h"

#include "platform/Localized.h"
#include "shell/preferences/CameraNames.h"
#include "shell/preferences/PrefHub.h"

#include <QtCore/QMimeData>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

using platform::localized;

// --- Colours.

PrefColorModel::PrefColorModel(PrefColorList& list, PrefHub& hub, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_hub(hub) {}

int PrefColorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_list.colors().size());
}

int PrefColorModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant PrefColorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto column = static_cast<PrefColorList::Column>(index.column());
    const QColor color = m_list.colors()[static_cast<size_t>(index.row())];
    if (column == PrefColorList::Column::Color) {
        return role == Qt::DecorationRole || role == Qt::BackgroundRole ? QVariant(color) : QVariant();
    }
    if (role == Qt::DisplayRole) {
        return m_list.title(index.row(), column);
    }
    if (role == Qt::ForegroundRole) {
        // The title shows the colour on the current background, the other title on the opposite one.
        const bool dark = m_hub.isDarkMode();
        if (!m_list.isEditable()) {
            const bool white = (column == PrefColorList::Column::Title) == dark;
            return QColor(white ? Qt::white : Qt::black);
        }
        const bool onDark = (column == PrefColorList::Column::Title) == dark;
        return onDark ? color.lighter(150) : color;
    }
    if (role == Qt::BackgroundRole && column == PrefColorList::Column::TitleAlt) {
        return QColor::fromRgbF(m_hub.isDarkMode() ? 0.9f : 0.2f, m_hub.isDarkMode() ? 0.9f : 0.2f,
                                m_hub.isDarkMode() ? 0.9f : 0.2f);
    }
    return {};
}

Qt::ItemFlags PrefColorModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!m_list.isEditable()) {
        return f & ~Qt::ItemIsEnabled;
    }
    if (index.isValid()) {
        f |= Qt::ItemIsDragEnabled;
    } else {
        f |= Qt::ItemIsDropEnabled;   // drops go between rows, never onto one
    }
    return f;
}

QMimeData* PrefColorModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty()) {
        return nullptr;
    }
    auto* data = new QMimeData;
    data->setData(kDragType, QByteArray::number(indexes.first().row()));
    return data;
}

bool PrefColorModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                     const QModelIndex& parent) const {
    return data && data->hasFormat(kDragType) && !parent.isValid() && row >= 0 && m_list.isEditable();
}

bool PrefColorModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                  const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    bool ok = false;
    const int from = data->data(kDragType).toInt(&ok);
    if (!ok || from < 0 || from >= rowCount()) {
        return false;
    }
    beginResetModel();
    const int moved = m_list.moveColor(from, row);
    endResetModel();
    Q_EMIT rowMoved(moved);
    return false;   // the move is done: the view removes nothing
}

void PrefColorModel::reload() {
    beginResetModel();
    endResetModel();
}

// --- Camera values.

PrefCameraModel::PrefCameraModel(PrefCameraList& list, QObject* parent) : QAbstractTableModel(parent), m_list(list) {
    reload();
}

int PrefCameraModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QStringList PrefCameraModel::tagTitles() const {
    const QString prefix = m_list.mode() == 0 ? QStringLiteral("camSpecific_previewBar_%1")
                                              : QStringLiteral("camSpecific_slideshowRaws_%1");
    return {localized(prefix.arg(1)), localized(prefix.arg(2)), localized(prefix.arg(3))};
}

QVariant PrefCameraModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const PrefCameraList::Entry& entry = m_entries[static_cast<size_t>(index.row())];
    if (role == Qt::EditRole && index.column() == 2) {
        return entry.tag.toInt();
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case 0:
        return CameraNames::displayOptimizedModelMake(entry.cam);
    case 1:
        return entry.extension;
    default:
        return tagTitles().value(entry.tag.toInt());
    }
}

QVariant PrefCameraModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const char* const kKeys[] = {"prefCamColumn_cam", "prefCamColumn_extension", "prefCamColumn_tag"};
    return section >= 0 && section < 3 ? localized(QLatin1String(kKeys[section])) : QVariant();
}

Qt::ItemFlags PrefCameraModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    return index.column() == 2 ? f | Qt::ItemIsEditable : f;
}

bool PrefCameraModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    bool ok = false;
    const int tag = value.toInt(&ok);
    if (role != Qt::EditRole || index.column() != 2 || !ok || tag < 0 || tag > 2) {
        return false;
    }
    m_list.changeTag(index.row(), tag);
    m_entries = m_list.entries();
    Q_EMIT dataChanged(index, index);
    return true;
}

void PrefCameraModel::reload() {
    beginResetModel();
    m_entries = m_list.entries();
    endResetModel();
}

// --- Granted folders.

PrefBookmarkModel::PrefBookmarkModel(PrefHub& hub, QObject* parent) : QAbstractTableModel(parent), m_hub(hub) {
    reload();
}

int PrefBookmarkModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant PrefBookmarkModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const PrefHub::BookmarkRow& row = m_rows[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        return row.displayPath;
    }
    if (role == Qt::ForegroundRole && !row.resolves) {
        return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    }
    return {};
}

void PrefBookmarkModel::reload() {
    beginResetModel();
    m_rows = m_hub.advancedBookmarks();
    endResetModel();
}
