#pragma once

#include "shell/commands/CommandHost.h"

class CommandTable;
class QuickSelectCommands;
class QuickSelections;

// Quick selections: selecting by criteria and by a radius around the main item, custom selections saved and loaded,
// inverting the selection, the rating filter (on and off, its templates), the quick selections' filter switched off,
// and loading the values the quick-selection menu waits for.
class QuickSelectionCommands {
public:
    class Host : public CommandHost {
    public:
        // The selection by criteria over the preview-origin timeline, made on first use.
        [[nodiscard]] virtual QuickSelectCommands& quickSelectCommands() = 0;
        // The sidebar's quick selections; none before the sidebar exists.
        [[nodiscard]] virtual QuickSelections* sidebarQuickSelections() const = 0;
        // The media around the main item within the radius of a location entry's tag, through the map.
        virtual void quickSelectByLocationRadius(qint64 tag) = 0;
        // The values the imports left out, loaded for the selected folder.
        virtual void loadMissingImageValues() = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
