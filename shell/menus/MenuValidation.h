#pragma once

#include "commands/CommandId.h"
#include "shell/info/InfoPopoverStates.h"
#include "shell/window/navigation/SplitLayout.h"
#include "shell/menus/AppMenuValidator.h"
#include "shell/menus/MenuItemValidation.h"
#include "shell/menus/ViewMenuCommands.h"
#include "shell/window/HubModeQueries.h"
#include "sidebar/FolderMenuCatalog.h"

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AppFullScreenPreview;
class FolderImporter;
class MainWindow;
class MainWindowController;
class MapPlaceController;
class MediaFolder;
class MySinglePic;
class MyTimelinesController;
class OpenFoldersInfo;
class SelectionListPlace;
class ThumbDateView;
class VQSController;

namespace platform {
class UndoManager;
class UserDefaults;
}   // namespace platform

// Whether a menu item (of the menu bar, a context menu, a toolbar item) is enabled, ticked and how it is titled: the
// window's, the thumb date view's, the full-screen preview's and the map's own items first, then the navigation, the
// folder items, undo and redo, the View menu, and every other item by the facts it reads of the application
// (AppMenuValidator). A command this build does not carry stays off. Main thread.
class MenuValidation {
public:
    class Host {
    public:
        // The window and its views; each may be none (before launch, before its first use).
        [[nodiscard]] virtual MainWindowController* mainWindowController() const = 0;
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        [[nodiscard]] virtual ThumbDateView* thumbDateView() const = 0;
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
        [[nodiscard]] virtual SelectionListPlace* selectionListPlace() const = 0;
        // The main grid's controller; none before the grid is made.
        [[nodiscard]] virtual VQSController* grid() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual platform::UndoManager& undoManager() const = 0;
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        // This build carries the command (it has its handler).
        [[nodiscard]] virtual bool hasCommand(CommandId command) const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        [[nodiscard]] virtual bool isStandardBlocked() const = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        [[nodiscard]] virtual bool doesSplitHorizontal() const = 0;
        // The sidebar's animation running: full screen waits for it.
        [[nodiscard]] virtual SplitLayout::AnimKind activeSidebarAnimType() const = 0;
        [[nodiscard]] virtual QString currentSearchString() const = 0;
        // The map shows (on the main window or in its own window); it is open on the main window.
        [[nodiscard]] virtual bool isMapShown() const = 0;
        [[nodiscard]] virtual bool isMapVisible() const = 0;
        [[nodiscard]] virtual bool isListActive() const = 0;
        // The tracks list's time picker is set.
        [[nodiscard]] virtual bool isTracksPickerSet() const = 0;
        [[nodiscard]] virtual FolderImporter* folderImporter() const = 0;
        [[nodiscard]] virtual bool sortLPsByMov() const = 0;
        [[nodiscard]] virtual int64_t tempHiddenPicInfosAtIndex() const = 0;
        [[nodiscard]] virtual info_popover::States popoverStates() const = 0;
        // The media information popover shows.
        [[nodiscard]] virtual bool isBivVisible() const = 0;
        // The open folders as the window's lists show them; none before the collection is made.
        [[nodiscard]] virtual OpenFoldersInfo* openFolders() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        // The facts the folder menus' items read of the selected folder.
        [[nodiscard]] virtual sidebar::FolderItemContext folderItemContext() const = 0;
        // The jump markers' slots for the current item (empty before the collection is made); a slot's photo can
        // be selected.
        [[nodiscard]] virtual std::vector<int64_t> markerSlotStates(const MySinglePic* current) const = 0;
        [[nodiscard]] virtual bool isMarkedPhotoSelectable(int64_t n) const = 0;
        [[nodiscard]] virtual bool isTrashingInProgress() const = 0;
        // A row of the folder outline is selected.
        [[nodiscard]] virtual bool hasSelectedFolderRow() const = 0;
        // A quick selection narrows the media, so switching the quick selections off would change something.
        [[nodiscard]] virtual bool canDisableQuickSelections() const = 0;
        // The filter window is the key window.
        [[nodiscard]] virtual bool isFilterWindowKey() const = 0;

    protected:
        ~Host() = default;
    };

    explicit MenuValidation(Host& host);
    ~MenuValidation();
    MenuValidation(const MenuValidation&) = delete;
    MenuValidation& operator=(const MenuValidation&) = delete;

    [[nodiscard]] MenuItemValidation validate(const MenuItemInfo& item) const;
    // `validate` runs the items of one menu against one reading of the application's state.
    void inOnePass(const std::function<void()>& validate) const;
    // The facts the item rules read; the clipboard is read only for the paste items (or when no action is named).
    [[nodiscard]] MenuValidationContext context(const QString& forAction = {}) const;
    // The main window is not the key window, or its keys go elsewhere than the preview origin's strip (while a
    // preview is open: elsewhere than a grid, the active list or map, unless a full-screen view is in front).
    [[nodiscard]] bool isWindowOrKeyBlocked() const;
    // What the View menu's display settings read and write, and the views they follow.
    [[nodiscard]] view_menu::Settings viewMenuSettings() const;
    [[nodiscard]] view_menu::Views viewMenuViews() const;
    // The key of the information-size menu's first item, which names what the size applies to.
    [[nodiscard]] QString infoSizeMenuTitleKey() const;

private:
    // A sheet or modal alert is up, or the thumb date view edits: the menus' blocked rules hold for both.
    [[nodiscard]] bool isBlocked() const;
    // Select All and Invert Selection: the selected folder changes item by item and has media, nothing blocks, the
    // main window is active without a full-screen preview, and the keys go to a strip, a grid, the map or the list.
    [[nodiscard]] bool isSelectAllThumbsPossible(const MenuValidationContext& gathered) const;

    Host& m_host;
    mutable std::unique_ptr<MenuValidationContext> m_passContext;   // set while a pass lives
    mutable bool m_inPass = false;
};
