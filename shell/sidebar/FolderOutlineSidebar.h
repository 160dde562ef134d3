#pragma once

#include "folders/FolderSidebar.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTreeView>

class MediaFolder;
class MyDroppedFolders;
class MySingleFolder;

// The sidebar's folder outline as the open-folders collection drives it: a folder's row selected, every row
// deselected, a folder toggled in the folder selection (Ctrl+double-click or Ctrl+Return on another folder's item,
// the folder menus), and the rows read again. It installs itself in the collection for its lifetime; the outline view
// may go first (the window closes), after which nothing happens. Main thread.
class FolderOutlineSidebar : public FolderSidebar {
public:
    // What the outline needs of the application: the selected folder, a folder's row selected and scrolled to the way
    // the application scrolls the outline, and the rows rebuilt (the selection and the scroll stay).
    class Host {
    public:
        virtual ~Host() = default;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        virtual void selectFolder(MediaFolder* folder, bool scrollWhenSelected) = 0;
        virtual void refreshFolderOutline() = 0;
    };

    // `outline` shows a sidebar::FolderOutlineModel through a sidebar::FolderSelectionModel.
    FolderOutlineSidebar(Host& host, MyDroppedFolders& collection, QTreeView& outline);
    ~FolderOutlineSidebar() override;
    FolderOutlineSidebar(const FolderOutlineSidebar&) = delete;
    FolderOutlineSidebar& operator=(const FolderOutlineSidebar&) = delete;

    void selectFolder(MediaFolder* folder) override;
    void deselectAllFolderRows() override;
    [[nodiscard]] bool hasSelectedFolderRow() const override;
    // A member of the selected compound folder leaves the selection; any other folder joins it as far as the
    // selection's rules allow (folders of one kind and edit mode only).
    void addFolderToFolderSelection(MySingleFolder& folder) override;
    void refreshAfterRemovingWithout() override;
    void rebuildAllFolders() override;
    void reloadAllFoldersInfos() override;

private:
    Host& m_host;
    MyDroppedFolders& m_collection;
    QPointer<QTreeView> m_outline;
};
