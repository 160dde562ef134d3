#pragma once

class MediaFolder;
class MySingleFolder;

// The sidebar's folder outline as the open-folders collection drives it. The sidebar implements it; until it
// exists the collection uses this neutral one, which shows nothing.
class FolderSidebar {
public:
    virtual ~FolderSidebar() = default;

    // Selects the folder's row (a compound folder: its members' rows).
    virtual void selectFolder(MediaFolder* folder) {}
    virtual void deselectAllFolderRows() {}
    [[nodiscard]] virtual bool hasSelectedFolderRow() const { return false; }
    // Adds the folder's row to the selected rows.
    virtual void addFolderToFolderSelection(MySingleFolder& folder) {}
    // Recounts the outline's totals after folders were removed, without rebuilding it.
    virtual void refreshAfterRemovingWithout() {}
    // Rebuilds every folder row; reloads only the rows' information (dates and counts).
    virtual void rebuildAllFolders() {}
    virtual void reloadAllFoldersInfos() {}
};
