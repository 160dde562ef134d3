#pragma once

#include "filters/MyFilterDatesCellView.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QHash>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>

class QuickSelections;
struct MyFiltersItem;

// The quick-selection outline's rows as a Qt tree: column 0 the titles, column 1 the counts with the lock buttons.
// Rows are the quick selections' own; a reset follows every rebuild.
class QuickSelectionsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { ItemRole = Qt::UserRole + 1, CountColourRole };
    explicit QuickSelectionsModel(QuickSelections& selections, QObject* parent = nullptr);

    void reset();
    void refreshCounts();
    [[nodiscard]] QModelIndex indexFor(const MyFiltersItem* item, int column = 0) const;
    [[nodiscard]] static MyFiltersItem* itemAt(const QModelIndex& index);
    [[nodiscard]] QuickSelections& selections() const { return m_qs; }
    // The widest count shown (for the count column's width).
    [[nodiscard]] int64_t largestCount() const;
    void setDark(bool dark) { m_dark = dark; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    [[nodiscard]] std::pair<int64_t, QVariant> countAndColour(const MyFiltersItem& item) const;

    QuickSelections& m_qs;
    QHash<const MyFiltersItem*, const MyFiltersItem*> m_parents;
    bool m_dark = false;
};

// Every selection change of the outline, by click, keys or code, goes through the quick selections' rules; the view
// then shows the selection they keep.
class QuickSelectionsSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    explicit QuickSelectionsSelectionModel(QuickSelectionsModel& model, QObject* parent = nullptr);

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    // Shows the quick selections' selection.
    void sync();

private:
    QuickSelectionsModel& m_model;
    bool m_syncing = false;
};

// Draws the lock button of a selected row beside its count: opaque when engaged, faint when not; and a title's
// secondary text (a day's weekday) after the title, placed by the cell layout.
class QuickSelectionsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] static QRect lockRect(const QRect& cell);
    // The title cell's layout for this row: the title's own field sized to its text, the secondary text after it.
    [[nodiscard]] MyFilterDatesCellView titleCellLayout(const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const;

private:
    void paintSecondaryText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                            const MyFiltersItem& item) const;
};

// The sidebar's quick-selection outline. A click in empty space keeps the selection; a click on a lock button
// engages or releases it; expanding and collapsing reach the quick selections. The counts' highlight colours follow
// the outline's own appearance (dark or light).
class QuickSelectionsView : public QTreeView {
    Q_OBJECT
public:
    QuickSelectionsView(QuickSelectionsModel& model, QWidget* parent = nullptr);

    // After a rebuild: the rows' expansion and the selection as the quick selections hold them, the count column's
    // width for the largest count.
    void applyRows();
    void refreshColumnWidths();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyExpansion(const QModelIndex& parent);
    // The model takes the appearance of the outline's palette.
    void applyAppearance();

    QuickSelectionsModel& m_model;
    QuickSelectionsSelectionModel* m_selection = nullptr;
    bool m_applying = false;
};
