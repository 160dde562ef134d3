#pragma once

#include <QtWidgets/QStyledItemDelegate>

#include <functional>

// The outline's folder rows: a mark before the icon while the folder has unsaved changes, the folder icon, the name
// and, on two-line rows, the date range or age below it in a smaller grey type. Tool tips: the disconnected folder's
// on its icon, the corrections behind a date line's " *" on that line. The folder search's text is marked black on
// yellow in the names. Group titles and the count column are drawn the ordinary way.
class FolderOutlineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Where a row draws its folder icon (a click there opens the folder's edit-mode menu), its unsaved mark and its
    // second line.
    [[nodiscard]] static QRect iconRect(const QRect& rowRect, bool twoLines);
    [[nodiscard]] static QRect unsavedMarkRect(const QRect& rowRect, bool twoLines);
    [[nodiscard]] static QRect secondLineRect(const QRect& rowRect);
    // The text the folder search marks (empty: none).
    void setSearchText(std::function<QString()> searchText) { m_searchText = std::move(searchText); }

private:
    std::function<QString()> m_searchText;
};
