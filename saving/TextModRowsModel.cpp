#include "saving/TextModRowsModel.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "saving/RenameTemplate.h"
#include "saving/TextModifications.h"

#include <QtCore/QMimeData>

#include <algorithm>

namespace {

const QString kId = QStringLiteral("id");
const QString kDefaults = QStringLiteral("defaults");
const QString kKey = QStringLiteral("key");
const QString kName = QStringLiteral("name");
const QString kRows = QStringLiteral("rows");

}   // namespace

TextModRowsModel::TextModRowsModel(TextModifications& modifications, QObject* parent)
    : QAbstractTableModel(parent), m_modifications(modifications) {}

int TextModRowsModel::load(int tag) {
    beginResetModel();
    m_tag = tag;
    m_rows = m_modifications.settingsForTag(tag);
    endResetModel();
    // The pop-up's item: the template the setting names, a list of its own, or none stored.
    m_templateTag = kNoTemplate;
    for (const TemplateEntry& entry : templateEntries()) {
        const QVariantList rows = [&] {
            for (const QVariant& source : m_modifications.allSources()) {
                if (source.toMap().value(kKey).toString().toInt() == entry.tag) {
                    return source.toMap().value(kRows).toList();
                }
            }
            return QVariantList();
        }();
        if (rows == m_rows) {
            m_templateTag = entry.tag;
            return m_templateTag;
        }
    }
    if (m_rows != TextModifications::defaultSource()) {
        m_templateTag = kChangedSettings;
    }
    return m_templateTag;
}

void TextModRowsModel::store() {
    const std::optional<QString> matched = m_modifications.saveSettings(m_rows, m_tag);
    m_templateTag =
        matched ? matched->toInt()
                : (m_rows == TextModifications::defaultSource() && m_templateTag == kNoTemplate ? kNoTemplate
                                                                                                : kChangedSettings);
    Q_EMIT stored();
}

void TextModRowsModel::addRow(int kind) {
    const QVariantList kinds = TextModifications::uiRows();
    if (kind < 0 || kind >= kinds.size()) {
        return;
    }
    QVariantMap row = kinds[kind].toMap();
    QVariantMap settings = row.value(kDefaults).toMap();
    settings.insert(QStringLiteral("isEnabled"), true);
    row.insert(kDefaults, settings);
    beginInsertRows({}, static_cast<int>(m_rows.size()), static_cast<int>(m_rows.size()));
    m_rows.append(row);
    endInsertRows();
    store();
}

void TextModRowsModel::removeRow(int row) {
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    store();
}

void TextModRowsModel::setSetting(int row, const QString& key, const QVariant& value) {
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    QVariantMap record = m_rows[row].toMap();
    QVariantMap settings = record.value(kDefaults).toMap();
    if (settings.value(key) == value) {
        return;
    }
    settings.insert(key, value);
    record.insert(kDefaults, settings);
    m_rows[row] = record;
    Q_EMIT dataChanged(index(row, 0), index(row, 0));
    store();
}

bool TextModRowsModel::moveRowTo(int from, int to) {
    const int count = static_cast<int>(m_rows.size());
    if (from < 0 || from >= count || to < 0 || to > count || to == from || to == from + 1) {
        return false;
    }
    beginMoveRows({}, from, from, {}, to);
    const QVariant moving = m_rows[from];
    m_rows.insert(to, moving);
    m_rows.removeAt(from < to ? from : from + 1);
    endMoveRows();
    store();
    return true;
}

void TextModRowsModel::chooseTemplate(int templateTag) {
    m_lastDeletedName.clear();
    if (templateTag == kChangedSettings) {
        return;
    }
    beginResetModel();
    if (templateTag == kNoTemplate) {
        m_rows = TextModifications::defaultSource();
        m_modifications.storeSettingsForTag(m_tag, QVariant(qint64{-1}));
    } else {
        m_modifications.storeSettingsForTag(m_tag, QVariant(qint64{templateTag}));
        m_rows = m_modifications.settingsForTag(m_tag);
    }
    m_templateTag = templateTag;
    endResetModel();
    Q_EMIT stored();
}

std::vector<TextModRowsModel::TemplateEntry> TextModRowsModel::templateEntries() const {
    QVariantList sources = m_modifications.allSources();
    std::stable_sort(sources.begin(), sources.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value(kKey).toString() < b.toMap().value(kKey).toString();
    });
    std::vector<TemplateEntry> entries;
    QSet<QString> taken;
    QVariantList named;
    for (const QVariant& source : sources) {
        const QVariantMap map = source.toMap();
        QString base = map.value(kName).toString();
        if (base.isEmpty()) {
            base = platform::localized(QStringLiteral("renameModTemplate_unnamed"));
        }
        QString name = base;
        for (int n = 2; taken.contains(name); ++n) {
            name = base + QStringLiteral(" (%1)").arg(n);
        }
        taken.insert(name);
        named.append(QVariantMap{{kName, name}, {kKey, map.value(kKey)}});
    }
    std::stable_sort(named.begin(), named.end(), [](const QVariant& a, const QVariant& b) {
        return RenameTemplate::compareTemplatesByName(a.toMap(), b.toMap());
    });
    for (const QVariant& entry : named) {
        entries.push_back({entry.toMap().value(kName).toString(), entry.toMap().value(kKey).toString().toInt()});
    }
    return entries;
}

void TextModRowsModel::saveAsTemplate(const QString& name) {
    if (m_templateTag > 0) {
        m_modifications.replaceTemplate(QString::number(m_templateTag), name, m_rows);
        chooseTemplate(m_templateTag);
        return;
    }
    const QString key = m_modifications.addTemplate(name, m_rows);
    chooseTemplate(key.toInt());
}

QString TextModRowsModel::proposedTemplateName() const {
    return m_templateTag > 0 ? m_modifications.templateName(QString::number(m_templateTag)) : m_lastDeletedName;
}

void TextModRowsModel::deleteChosenTemplate() {
    if (m_templateTag <= 0) {
        return;
    }
    const QString key = QString::number(m_templateTag);
    m_lastDeletedName = m_modifications.templateName(key);
    m_modifications.removeTemplate(key);
    // The rows stay as settings of their own.
    m_templateTag = kChangedSettings;
    store();
}

void TextModRowsModel::deleteChosenTemplateAndClear() {
    if (m_templateTag <= 0) {
        return;
    }
    m_modifications.removeTemplate(QString::number(m_templateTag));
    chooseTemplate(kNoTemplate);
}

TextModRowsModel::Height TextModRowsModel::popoverHeight(int uiHeight, int tableHeight, int rows,
                                                         int mainWindowHeight) {
    Height result;
    result.height = (uiHeight - tableHeight) + kRowHeight * std::max(rows, 1) + 20;
    if (result.height > mainWindowHeight) {
        result.height = mainWindowHeight;
        result.scroller = true;
    }
    return result;
}

int TextModRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TextModRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TextModRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    if (role == RowRole) {
        return m_rows[index.row()];
    }
    if (role == Qt::DisplayRole && index.column() == 0) {
        return platform::localized(QStringLiteral("textMod_") + m_rows[index.row()].toMap().value(kId).toString());
    }
    return {};
}

Qt::ItemFlags TextModRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QMimeData* TextModRowsModel::mimeData(const QModelIndexList& indexes) const {
    int first = -1;
    for (const QModelIndex& index : indexes) {
        first = first < 0 ? index.row() : std::min(first, index.row());
    }
    auto* data = new QMimeData;
    data->setData(kMimeType, QByteArray::number(first));
    return data;
}

bool TextModRowsModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                       const QModelIndex& parent) const {
    // Between rows only: a drop on a row comes with that row as parent.
    return data && data->hasFormat(kMimeType) && !parent.isValid() && row >= -1;
}

bool TextModRowsModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                    const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    bool ok = false;
    const int from = data->data(kMimeType).toInt(&ok);
    if (!ok) {
        return false;
    }
    moveRowTo(from, row < 0 ? static_cast<int>(m_rows.size()) : row);
    return false;   // moved here already: the view removes nothing
}
