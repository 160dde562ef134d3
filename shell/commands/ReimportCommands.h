#pragma once

#include "shell/commands/CommandHost.h"

#include <vector>

class CommandTable;
class MediaFolder;
class MediaReimport;
class MySingleFolder;
class MySinglePic;

// Re-importing media from their files and forgetting their read data: the selection's or the selected folders'.
class ReimportCommands {
public:
    class Host : public CommandHost {
    public:
        // Made on first use.
        virtual MediaReimport& mediaReimport() = 0;
        [[nodiscard]] virtual std::vector<MySinglePic*> selectedMediaOfPreviewOrigin() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual std::vector<MySingleFolder*> selectedFolders() const = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
