#pragma once

#include "shell/commands/CommandHost.h"

#include <utility>

class AppDateEngines;
class CommandTable;
class FolderShiftBarController;
class MediaFolder;
class QPoint;
class ThumbDateView;
namespace platform {
class UndoManager;
}

// Edit: the selection, the single-media bar's stepping, the folder-wide reset, the date view, undo and redo.
class EditCommands {
public:
    class Host : public CommandHost {
    public:
        // The folder whose row is selected in the sidebar; none without one.
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        // The single-media bar's controller; none before the window is made.
        [[nodiscard]] virtual FolderShiftBarController* folderShiftBar() const = 0;
        [[nodiscard]] virtual AppDateEngines& dateEngines() const = 0;
        [[nodiscard]] virtual platform::UndoManager* uManager() const = 0;
        // The date view, made on first use, and where it opens (the point and whether below it).
        virtual ThumbDateView& madeThumbDateView() = 0;
        virtual std::pair<QPoint, bool> thumbDateViewAnchor() = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
