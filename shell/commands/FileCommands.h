#pragma once

#include "shell/commands/CommandHost.h"

#include <cstdint>

class CommandTable;
class FolderImporter;

// File: opening folders, cancelling their imports, quitting with the quit item's choice.
class FileCommands {
public:
    class Host : public CommandHost {
    public:
        virtual void showOpenFolderPanel() = 0;
        // The installed importer; none without one.
        [[nodiscard]] virtual FolderImporter* folderImporter() const = 0;
        // Quits with the quit item's choice of keeping or discarding the working state (QuitDecision).
        virtual void requestTerminationWithQuitState(int64_t customQuitState) = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
