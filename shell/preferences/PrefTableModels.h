#pragma once

#include "shell/preferences/PrefTables.h"

#include <QtCore/QAbstractTableModel>

#include "shell/preferences/PrefHub.h"

// Table models of the three preference lists over their display-free lists. Rows are reloaded whole after an
// edit (the lists are short).
class PrefColorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static inline const QString kDragType = QStringLiteral("application/x-horavane-pref-row");

    PrefColorModel(PrefColorList& list, PrefHub& hub, QObject* parent = nullptr);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    [[nodiscard]] QStringList mimeTypes() const override { return {kDragType}; }
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                       const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    void reload();

Q_SIGNALS:
    void rowMoved(int newRow);

private:
    PrefColorList& m_list;
    PrefHub& m_hub;
};

class PrefCameraModel : public QAbstractTableModel {
    Q_OBJECT
public:
    PrefCameraModel(PrefCameraList& list, QObject* parent = nullptr);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The tag column takes 0, 1 or 2 (the preview kind's position in its menu).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void reload();
    // The three preview kinds of the current mode, in menu order.
    [[nodiscard]] QStringList tagTitles() const;

private:
    PrefCameraList& m_list;
    std::vector<PrefCameraList::Entry> m_entries;
};

class PrefBookmarkModel : public QAbstractTableModel {
    Q_OBJECT
public:
    PrefBookmarkModel(PrefHub& hub, QObject* parent = nullptr);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    void reload();

private:
    PrefHub& m_hub;
    std::vector<PrefHub::BookmarkRow> m_rows;
};
