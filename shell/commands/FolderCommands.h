#pragma once

#include "shell/commands/CommandHost.h"

#include <QtCore/QtGlobal>

#include <vector>

class CommandTable;
class MediaFolder;
class MyDroppedFolders;
class MySingleFolder;
class QPoint;

// Folders: the selected folder (by the item in focus, removed, its menus, its files shown in the file manager, its
// time zone).
class FolderCommands {
public:
    class Host : public CommandHost {
    public:
        // The open folders (theDataSource).
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        [[nodiscard]] virtual std::vector<MySingleFolder*> selectedFolders() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        virtual void selectFolder(MediaFolder* folder, bool scrollWhenSelected) = 0;
        virtual void selectFolderWithAndCurrentVqsSelection() = 0;
        virtual void removeCurrentFolder(qint64 tag) = 0;
        virtual void removeAllFolders() = 0;
        virtual void reconnectSelectedFolder() = 0;
        virtual void showFolderContextMenu() = 0;
        virtual void showEditModeMenu(MySingleFolder& folder, const QPoint& globalPos) = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
