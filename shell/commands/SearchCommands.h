#pragma once

#include "shell/sidebar/SearchSender.h"

class CommandTable;

// The sidebar's search bar from the menus: opening and closing it, the next and the previous match.
class SearchCommands {
public:
    class Host {
    public:
        virtual void openSearch() = 0;
        // False when the search bar was not open.
        virtual bool closeSearch() = 0;
        virtual void searchNext(SearchSender sender) = 0;
        virtual void searchPrevious(SearchSender sender) = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
