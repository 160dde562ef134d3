#pragma once

#include "shell/commands/CommandHost.h"
#include "shell/window/navigation/SplitLayout.h"

#include <cstdint>

class CommandTable;

// Window: the main views and splits, the sidebar, the popover size, full screen, minimising, closing the key window;
// the preferences, the state tray, the error log, the user guide and About.
class WindowCommands {
public:
    class Host : public CommandHost {
    public:
        virtual void swapMultiView(bool keepFocus) = 0;
        virtual void rotateSplit() = 0;
        // The sidebar's running animation.
        [[nodiscard]] virtual SplitLayout::AnimKind activeSidebarAnimType() const = 0;
        virtual void setMainWindowFullScreen(bool on) = 0;
        [[nodiscard]] virtual bool isFullscreenChanging() const = 0;
        // Set, the main window closes once it has left full screen.
        virtual void setIsWindowClosingSuspended(bool suspended) = 0;
        virtual void showPrefPanel() = 0;
        virtual void showAppStateTray() = 0;
        virtual void showErrorLog() = 0;
        // The user guide's window, made on first use and brought to the front.
        virtual void openHelpUrl() = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
