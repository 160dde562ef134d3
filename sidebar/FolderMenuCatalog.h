#pragma once

#include "media/EditMode.h"
#include "sidebar/FolderMenus.h"

#include <QtCore/QString>

#include <optional>
#include <vector>

namespace sidebar {

// The master folder menus the collection trims: the menu of the selected folder (and of the empty area) and the
// menu of a folder that is not selected. Titles are string-table keys until the menu is shown.
[[nodiscard]] MenuModel folderContextMenuMaster();
[[nodiscard]] MenuModel folderContextMenuInactiveMaster();

// The edit-mode menu: the two modes (tagged with their numbers, command `ChangeEditMode`), titles
// "editMode_menu_<tag>".
[[nodiscard]] MenuModel editModeMenuMaster();

// What the validation of the collection's folder items reads.
struct FolderItemContext {
    bool isAppBlocked = false;
    bool isFullScreenFront = false;   // the full-screen preview or the grid's full-screen mode
    bool hasMainSelectedItem = false;   // of the preview-origin timeline
    bool hasMultiSelection = false;
    bool areSelectionFilesFullyMissing = false;
    bool hasSelectedFolder = false;
    bool selectedFolderExifIgnored = false;
    bool selectedFolderDisconnected = false;
    int openFolders = 0;
    int disconnectedFolders = 0;   // open folders whose files cannot be reached (the reconnect sheet's)
    bool isForUnselectedFolder = false;   // the item acts on the folder it was made for
    bool outlineHasSelection = false;
    // The folder whose mode the edit-mode items show and change.
    struct ModeFolder {
        EditMode editMode = EditMode::Folder;
        bool isUnsavedIgnoringErrorsAndFixedDates = false;
        bool isPartlyOnShelf = false;   // in mode 2, some but not all media are on a shelf
    };
    std::optional<ModeFolder> modeFolder;
};

struct FolderItemState {
    bool enabled = false;
    std::optional<bool> checked;   // none: not a checkable item
    QString titleKey;   // empty: the title stays
    bool operator==(const FolderItemState&) const = default;
};

// The collection's validation of a folder item; none for a command the collection does not validate (the
// application's validation decides those).
[[nodiscard]] std::optional<FolderItemState> validateFolderItem(const MenuItemModel& item,
                                                                const FolderItemContext& context);

// Moving out of a folder is impossible while it is in mode 1 with a folder-wide shift (a shift that is not a number
// counts as a shift).
[[nodiscard]] bool doesUnsavedPreventMoving(EditMode editMode, double folderShiftSeconds);

// An open folder as a possible move target.
struct MoveCandidate {
    int position = 0;   // in the open-folders list
    QString path;
    QString name;   // as the sidebar shows it
    bool isLoaded = true;
    bool unsavedPreventsMoving = false;
    bool isWritable = true;   // writable and not in the trash
    bool isExcluded = false;   // a real folder of a compound selection
    bool isSource = false;
};
struct MoveSource {
    QString path;   // the folder whose file system the targets must share
    bool impossible = false;   // the selection cannot be moved at this opening
};
// One line of the move-to-folder submenu: a target folder, or the disabled explanation when there is none.
struct MoveMenuLine {
    int position = -1;   // the target's place in the open-folders list; -1 for the explanation
    QString name;   // the folder's name, drawn in the text colour; the explanation's text
    QString location;   // three blanks, the folder's parent directory and a slash, drawn in grey; empty for the
        // explanation
    [[nodiscard]] bool isTarget() const { return position >= 0; }
    // The whole title, as the item's text.
    [[nodiscard]] QString title() const { return name + location; }
    bool operator==(const MoveMenuLine&) const = default;
};
struct MoveMenuContent {
    std::vector<int> targets;   // positions, in list order
    QString emptyTitleKey;   // the disabled explanation when there is no target
    std::vector<MoveMenuLine> lines;   // what the submenu shows, in order
};
// The move-to-folder submenu: the folders that can take the selection, on the source's file system.
[[nodiscard]] MoveMenuContent moveMenuContent(const std::optional<MoveSource>& source,
                                              const std::vector<MoveCandidate>& folders);
// "   /parent/of/the/folder/": what follows a target folder's name.
[[nodiscard]] QString moveTargetLocation(const QString& folderPath);
// The move parent opens while a folder is open, a main item is selected, nothing blocks the application and no
// full-screen view is in front.
[[nodiscard]] bool isMoveParentEnabled(const FolderItemContext& context);

// The type-specific options of a folder (the submenu of item 222): RAW+JPEG pairs (header 1, options 11 and 12),
// Live Photos (header 2, option 21), movie headers (header 3, option 31); each option opens the choices of one
// setting of the selected folders.
[[nodiscard]] std::vector<MenuItemModel> typeSpecificOptions();
// Which sections apply to the selected folder: a section without relevancy goes (header and options) where its
// header is present; otherwise its options are disabled. The others are enabled.
struct TypeSpecificFacts {
    bool hasRawJpgPairs = false;
    bool hasLivePhotos = false;
    bool hasQuickTimeOptionRelevancy = false;
};
void validateTypeSpecifics(std::vector<MenuItemModel>& items, const TypeSpecificFacts& facts);

// The titles of the items that act on the selection's group partners (16 to the Trash, 19 out of the view), from the
// number of partners that are stills and movies: the keys, and the phrase that fills their "%1" (empty: no
// partner, the keys take no argument).
struct DependentItemTitles {
    QString trashKey;   // to be worded for the desktop's Trash
    QString removeKey;
    QString phrase;   // already in the user's language
};
[[nodiscard]] DependentItemTitles dependentItemTitles(int64_t stills, int64_t movies);

}   // namespace sidebar
