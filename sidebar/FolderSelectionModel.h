#pragma once

#include <QtCore/QItemSelectionModel>

#include <functional>
#include <vector>

namespace sidebar {

class FolderOutlineModel;

// The folder outline's selection: every change, by click, range drag, keys or code, is narrowed to the rows that
// may be selected together (allowedSelection()) before anyone sees it, so several selected rows always make a
// valid compound folder. A refused part is reported once per change.
class FolderSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    explicit FolderSelectionModel(FolderOutlineModel& model, QObject* parent = nullptr);

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

    // The selected folder rows as the tree's flat rows, in order.
    [[nodiscard]] std::vector<int> selectedFlatRows() const;
    // Replaces the selection by these flat rows, as far as the rules allow among them.
    void selectFlatRows(const std::vector<int>& rows);

    // Called after every change that proposed folders: `refused` when at least one was dropped for being unlike
    // the others.
    void setRefusalHandler(std::function<void(bool refused)> handler) { m_refusal = std::move(handler); }

private:
    [[nodiscard]] QItemSelection selectionOfRows(const std::vector<int>& rows) const;

    FolderOutlineModel& m_outline;
    std::function<void(bool)> m_refusal;
    bool m_inSelect = false;
    bool m_replacing = false;
};

}   // namespace sidebar
