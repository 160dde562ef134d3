#pragma once

class MediaFolder;
class MySingleFolder;

// The sidebar's folder outline as the open-folders collection drives it; the application answers it from the
// outline of its main window.
class FolderSidebar {
public:
    virtual ~FolderSidebar() = default;

    // Selects the folder's row (a compound folder: its members' rows).
    virtual void selectFolder(MediaFolder* folder) = 0;
    virtual void deselectAllFolderRows() = 0;
    [[nodiscard]] virtual bool hasSelectedFolderRow() const = 0;
    // Adds the folder's row to the selected rows.
    virtual void addFolderToFolderSelection(MySingleFolder& folder) = 0;
    // Recounts the outline's totals after folders were removed, without rebuilding it.
    virtual void refreshAfterRemovingWithout() = 0;
    // Rebuilds every folder row; reloads only the rows' information (dates and counts).
    virtual void rebuildAllFolders() = 0;
    virtual void reloadAllFoldersInfos() = 0;
};
