#pragma once

#include "lists/ListColumns.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class MySelectionListController;
class MySinglePic;
class ThumbsController;
struct ListRowRecord;
class UserDateFormatter;

// The selection list's rows as a table model: one column per column identifier (the header orders and hides them),
// texts and colours from the row records, the thumbnail as the cell's picture.
class SelectionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The second line of a group shown on two rows, and the row's state.
    // `StateRole`: the state cell's warning and dot values as a point (alert, dot).
    enum Role {
        SecondLineRole = Qt::UserRole + 1,
        DeactivatedRole,
        ThumbRole,
        DimmedFromRole,
        SearchMatchRole,
        StateRole
    };

    // The thumbnail service is the one that gives the items their thumbnails (its placeholder shows no picture).
    SelectionListModel(MySelectionListController& controller, ThumbsController& thumbs, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void reset();
    void reloadColumn(list_columns::Col col, const std::vector<int>& rows);
    // The search texts whose first match the name and folder cells mark (black on yellow); answers whether they
    // changed.
    bool setSearchTexts(const QString& images, const QString& folders);
    // The application's date format (a default one without).
    void setDateFormatter(const UserDateFormatter* formatter) { m_formatter = formatter; }

private:
    [[nodiscard]] QVariant text(const QModelIndex& index) const;
    [[nodiscard]] QString secondLine(const QModelIndex& index) const;
    [[nodiscard]] const UserDateFormatter& dates() const;
    // The row's old date reads as its new one (the old date then dims).
    [[nodiscard]] bool oldReadsAsNew(const ListRowRecord& row) const;

    MySelectionListController& m_controller;
    ThumbsController& m_thumbs;
    QString m_imageSearch;
    QString m_folderSearch;
    const UserDateFormatter* m_formatter = nullptr;
    // The type icons by kind, inactive row, dark look, scale and colour (made once each).
    mutable QHash<QString, QPixmap> m_typeIcons;
};

// Draws the thumbnail fitted into its cell, the state glyphs in their colours, a group's second line, the dimmed
// part of a name and the first match of a search, black on yellow.
class SelectionListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The warning sign and the dot, each in its own colour, centred; under a shadow while the row shows selected.
    static void paintState(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);
};
