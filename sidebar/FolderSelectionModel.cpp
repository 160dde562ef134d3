#include "sidebar/FolderSelectionModel.h"

#include "sidebar/FolderOutlineModel.h"

#include <QtCore/QSignalBlocker>

#include <algorithm>

namespace sidebar {

FolderSelectionModel::FolderSelectionModel(FolderOutlineModel& model, QObject* parent)
    : QItemSelectionModel(&model, parent), m_outline(model) {}

std::vector<int> FolderSelectionModel::selectedFlatRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectedIndexes()) {
        if (index.column() == 0) {
            rows.push_back(m_outline.flatRowOf(index));
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove(rows.begin(), rows.end(), -1), rows.end());
    return rows;
}

QItemSelection FolderSelectionModel::selectionOfRows(const std::vector<int>& rows) const {
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = m_outline.indexOfFlatRow(row);
        if (index.isValid()) {
            selection.select(index, index.siblingAtColumn(m_outline.columnCount(index.parent()) - 1));
        }
    }
    return selection;
}

void FolderSelectionModel::selectFlatRows(const std::vector<int>& rows) {
    m_replacing = true;
    select(selectionOfRows(rows), ClearAndSelect | Rows);
    m_replacing = false;
}

void FolderSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) {
    if (m_inSelect) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    if (command & (Select | Toggle)) {
        // A folder still loading cannot be selected: proposed alone it leaves the selection as it is (the view
        // would otherwise drop it and clear everything).
        std::vector<int> proposedFolders;
        for (const QItemSelectionRange& range : selection) {   // indexes() would leave out what cannot be selected
            for (int r = range.top(); r <= range.bottom(); ++r) {
                const int row = m_outline.flatRowOf(m_outline.index(r, 0, range.parent()));
                if (m_outline.tree().folderAtRow(row)) {
                    proposedFolders.push_back(row);
                }
            }
        }
        if (proposedFolders.size() == 1 && !m_outline.tree().folderAtRow(proposedFolders.front())->isLoaded()) {
            return;
        }
    }
    m_inSelect = true;
    const QItemSelection before = this->selection();
    const std::vector<int> current = selectedFlatRows();
    {
        // The proposal is made on the model itself, unseen, then narrowed.
        const QSignalBlocker quiet(this);
        QItemSelectionModel::select(selection, command);
    }
    const std::vector<int> proposed = selectedFlatRows();
    const FolderTree& tree = m_outline.tree();
    // A replacement is checked on its own; anything else against the folders selected now.
    const FolderRow* reference = current.empty() || m_replacing ? nullptr : tree.folderAtRow(current.front());
    const SelectionDecision decision = allowedSelection(tree, proposed, reference);
    const std::vector<int>& wanted = decision.keepCurrent ? current : decision.rows;
    if (wanted != proposed) {
        const QSignalBlocker quiet(this);
        QItemSelectionModel::select(selectionOfRows(wanted), ClearAndSelect | Rows);
    }
    m_inSelect = false;
    const QItemSelection after = this->selection();
    if (after != before) {
        QItemSelection added = after;
        added.merge(before, Deselect);
        QItemSelection removed = before;
        removed.merge(after, Deselect);
        Q_EMIT selectionChanged(added, removed);
    }
    if (m_refusal && !proposed.empty()) {
        m_refusal(decision.refused);
    }
}

}   // namespace sidebar
