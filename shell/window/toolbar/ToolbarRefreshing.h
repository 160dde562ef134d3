#pragma once

#include "shell/menus/MenuItemValidation.h"

class MainMenus;
class MainWindowController;
class MapPlaceController;
class MyPicInfoController;
class MyTimelinesController;

// The menus and the toolbar follow the application's state: the menu items validated again, the toolbar's item
// buttons enabled as the blocking, the selection and the open folders allow, the map's selection control and its
// sub-toolbar, and the information button checked while the information shows. Main thread.
class ToolbarRefreshing {
public:
    class Host {
    public:
        // Each may be none: before the window, the menus or the map are made.
        [[nodiscard]] virtual MainMenus* menus() const = 0;
        [[nodiscard]] virtual MainWindowController* mainWindowController() const = 0;
        [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
        [[nodiscard]] virtual MyPicInfoController* existingPicInfoController() const = 0;
        [[nodiscard]] virtual MyTimelinesController* timelinesController() const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        [[nodiscard]] virtual int64_t openFolderCount() const = 0;
        [[nodiscard]] virtual MenuItemValidation validateMenuItem(const MenuItemInfo& item) const = 0;

    protected:
        ~Host() = default;
    };

    explicit ToolbarRefreshing(Host& host) : m_host(host) {}

    // The menus, then the toolbar.
    void revalidateMenus();
    void refreshToolbarItems();
    // The information button: enabled as its menu validation says, checked while the information is on.
    void refreshInfoItem();

private:
    Host& m_host;
};
