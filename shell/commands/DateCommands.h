#pragma once

#include "shell/commands/CommandHost.h"

class CommandTable;
class DateAligner;
class DateClipboard;
struct MenuItemInfo;
struct MenuItemValidation;

// Dates and locations of the selection: copying and pasting them, removing own date shifts and added locations,
// aligning the selection's dates (or its places on the map) and completing their date tags, inverting the selection.
class DateCommands {
public:
    class Host : public CommandHost {
    public:
        // Both made on first use.
        virtual DateClipboard& dateClipboard() = 0;
        virtual DateAligner& dateAligner() = 0;
        // How the menu shows the item now (its title names the undo step).
        [[nodiscard]] virtual MenuItemValidation validateMenuItem(const MenuItemInfo& item) const = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
