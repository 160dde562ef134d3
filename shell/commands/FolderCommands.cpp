#include "shell/commands/FolderCommands.h"

#include "shell/commands/CommandTable.h"
#include "shell/window/toolbar/MainToolbarController.h"
#include "shell/window/MainWindowController.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtWidgets/QToolButton>

void FolderCommands::registerInto(CommandTable& c, Host& host) {
    c.add(CommandId::OpenFolderTimezonePicker, [&host](qint64) { host.theDataSource().openFolderTimezonePicker(); });
    // The folder of the item in focus becomes the selected folder; its row comes into view with room around it.
    c.add(CommandId::SelectFolderWithCurrentImage, [&host](qint64) {
        MySinglePic* pic = host.timelinesController().timeline_previewOrigin().targetOrPicSelection();
        host.selectFolder(pic ? mediaItem::spSingleRealFolder(*pic) : nullptr, true);
    });
    c.add(CommandId::SelectFolderWithAndCurrentVqsSelection,
          [&host](qint64) { host.selectFolderWithAndCurrentVqsSelection(); });
    c.add(CommandId::RemoveCurrentFolder, [&host](qint64 tag) { host.removeCurrentFolder(tag); });
    // Every folder closes (the state tray closing the workspace).
    c.add(CommandId::RemoveAllFolders, [&host](qint64) { host.removeAllFolders(); });
    c.add(CommandId::ReconnectSelectedFolder, [&host](qint64) { host.reconnectSelectedFolder(); });
    c.add(CommandId::ShowFolderContextMenu, [&host](qint64) { host.showFolderContextMenu(); });
    // The toolbar's edit-mode item: the selected folder's edit-mode menu under the item.
    c.add(CommandId::ShowEditModeMenu, [&host](qint64) {
        const std::vector<MySingleFolder*> selected = host.selectedFolders();
        const MainWindowController* window = host.mainWindowController();
        const MainToolbarController* toolbar = window ? window->toolbarController() : nullptr;
        QToolButton* button = toolbar ? toolbar->editModeButton() : nullptr;
        if (selected.empty() || !button) {
            return;
        }
        host.showEditModeMenu(*selected.front(), button->mapToGlobal(QPoint(0, button->height() + 4)));
    });
    c.add(CommandId::RevealFiles, [&host](qint64) { host.theDataSource().revealFiles(); });
    c.add(CommandId::RevealFolder, [&host](qint64) {
        if (MediaFolder* folder = host.selectedFolder()) {
            host.theDataSource().revealFolder(folder);
        }
    });
}
