#pragma once

#include "shell/commands/CommandHost.h"

class FilterWindowHost;
class CommandTable;
class FilterSourceController;
class QuickSelections;

// The filters: the extended filter on and off, cleared, its templates chosen and stepped, its window; the quick
// selections' filter switched off.
class FilterCommands {
public:
    class Host : public CommandHost {
    public:
        // The filter controller; none before the sidebar exists.
        [[nodiscard]] virtual FilterSourceController* filterSourceController() const = 0;
        // The sidebar's quick selections; none before the sidebar exists.
        [[nodiscard]] virtual QuickSelections* sidebarQuickSelections() const = 0;
        // What the filter window needs of the application.
        [[nodiscard]] virtual FilterWindowHost& filterWindowHost() = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
