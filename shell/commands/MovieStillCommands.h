#pragma once

#include "shell/commands/CommandHost.h"

class CommandTable;
class MoviePositionMenus;
class MovieStillExportController;
class MySinglePic;
class SavingController;

// A movie's chapters: their text written to a file, their covers exported as stills (one movie or the selection's).
class MovieStillCommands {
public:
    class Host : public CommandHost {
    public:
        // The item the full-screen preview shows while it is in front, else the preview origin's main item.
        [[nodiscard]] virtual MySinglePic* currentSelectionOrFspTarget() const = 0;
        // Both made on first use; the export needs the runs' controller.
        virtual MoviePositionMenus& moviePositionMenus() = 0;
        virtual MovieStillExportController& movieStillExportController() = 0;
        [[nodiscard]] virtual SavingController* savingController() const = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
