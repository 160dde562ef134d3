#pragma once

#include "shell/commands/CommandHost.h"

class CommandTable;
class QuickSelectCommands;
class QuickSelections;

// Quick selections: selecting by criteria, custom selections saved and loaded, inverting the selection, and the
// rating filter (on and off, its templates) and the quick selections' filter switched off.
class QuickSelectionCommands {
public:
    class Host : public CommandHost {
    public:
        // The selection by criteria over the preview-origin timeline, made on first use.
        [[nodiscard]] virtual QuickSelectCommands& quickSelectCommands() = 0;
        // The sidebar's quick selections; none before the sidebar exists.
        [[nodiscard]] virtual QuickSelections* sidebarQuickSelections() const = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
