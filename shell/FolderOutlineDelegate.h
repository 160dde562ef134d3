#pragma once

#include <QtWidgets/QStyledItemDelegate>

// The outline's folder rows: the folder icon, the name and, on two-line rows, the date range or age below it in a
// smaller grey type. Group titles and the count column are drawn the ordinary way.
class FolderOutlineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where a row draws its folder icon (a click there opens the folder's edit-mode menu).
    [[nodiscard]] static QRect iconRect(const QRect& rowRect, bool twoLines);
};
