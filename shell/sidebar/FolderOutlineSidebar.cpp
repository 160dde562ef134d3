#include "shell/sidebar/FolderOutlineSidebar.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"

#include <algorithm>

namespace {

sidebar::FolderSelectionModel* folderSelectionOf(QTreeView* outline) {
    return outline ? dynamic_cast<sidebar::FolderSelectionModel*>(outline->selectionModel()) : nullptr;
}

}   // namespace

FolderOutlineSidebar::FolderOutlineSidebar(Host& host, MyDroppedFolders& collection, QTreeView& outline)
    : m_host(host), m_collection(collection), m_outline(&outline) {}

FolderOutlineSidebar::~FolderOutlineSidebar() = default;

void FolderOutlineSidebar::selectFolder(MediaFolder* folder) {
    if (m_outline) {
        m_host.selectFolder(folder, true);
    }
}

void FolderOutlineSidebar::deselectAllFolderRows() {
    if (m_outline) {
        m_outline->selectionModel()->clearSelection();
    }
}

bool FolderOutlineSidebar::hasSelectedFolderRow() const {
    const sidebar::FolderSelectionModel* selection = folderSelectionOf(m_outline);
    return selection && !selection->selectedFlatRows().empty();
}

void FolderOutlineSidebar::addFolderToFolderSelection(MySingleFolder& folder) {
    sidebar::FolderSelectionModel* selection = folderSelectionOf(m_outline);
    const auto* outline = m_outline ? dynamic_cast<const sidebar::FolderOutlineModel*>(m_outline->model()) : nullptr;
    if (!selection || !outline || !m_collection.selectionShouldChange()) {
        return;
    }
    const std::vector<MySingleFolder*> open = m_collection.droppedFolders();
    const auto at = std::find(open.begin(), open.end(), &folder);
    const int row = at == open.end() ? -1 : outline->tree().rowOfFolderIndex(static_cast<int>(at - open.begin()));
    if (row < 0) {
        return;   // a folder without a row changes nothing
    }
    bool member = false;
    if (MediaFolder* selected = m_host.selectedFolder(); selected && selected->isCompound()) {
        const std::vector<MediaFolder*> members = selected->folders();
        member = std::find(members.begin(), members.end(), &folder) != members.end();
    }
    const std::vector<int> before = selection->selectedFlatRows();
    std::vector<int> rows = before;
    if (member) {
        std::erase(rows, row);
    } else if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
        rows.push_back(row);
        std::sort(rows.begin(), rows.end());
    }
    if (rows != before) {
        selection->selectFlatRows(rows);
    }
}

void FolderOutlineSidebar::refreshAfterRemovingWithout() {
    if (m_outline) {
        m_host.refreshFolderOutline();
    }
}

void FolderOutlineSidebar::rebuildAllFolders() {
    if (m_outline) {
        m_host.refreshFolderOutline();
    }
}

void FolderOutlineSidebar::reloadAllFoldersInfos() {
    if (m_outline) {
        m_host.refreshFolderOutline();
    }
}
