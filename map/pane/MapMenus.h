#pragma once

#include "commands/CommandId.h"
#include "platform/MapPreviewState.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

// The map's menus as plain data: the context menu of the map and of its preview strip (the items that give the
// selection the location under the pointer, the camera, folder-filter and arrow-key submenus), the smaller menu of a
// selection dropped on the map, the overlapping pins' entries and the sections a pin's context menu gains; and the
// rules by which their items read the settings. The shell turns them into QMenus as they open; titles stay
// string-table keys until then.
namespace mapmenus {

struct Item {
    int tag = 0;
    QString titleKey;   // a string-table key ("*" becomes the word for the pointer's place)
    std::optional<CommandId> command;   // none for headers and submenus
    bool separator = false;
    bool hidden = false;
    bool carriesPoint = false;   // the item acts at the pointer's screen position
    std::vector<Item> submenu;

    static Item of(int tag, QString titleKey, std::optional<CommandId> command);
    static Item line();
};

struct Menu {
    std::vector<Item> items;
    [[nodiscard]] const Item* itemWithTag(int tag) const;
    [[nodiscard]] Item* itemWithTag(int tag);
};

// Tags of the context menu's items.
inline constexpr int kMoveToPointerTag = 10;   // MoveToPointerPosition
inline constexpr int kMoveAllToPointerTag = 11;   // MoveAllToPointerPosition
inline constexpr int kAddToPointerTag = 12;   // AddToPointerPosition
inline constexpr int kPreviewsBarTag = 20;   // shown for the strip or the button while the bar is hidden
inline constexpr int kPreviewStateTag = 21;
inline constexpr int kOwnWindowTag = 22;   // the map in its own window, or back in the main window
inline constexpr int kSnapToTrackTag = 30;   // while pins can be moved and a track shows
inline constexpr int kCameraTag = 4;
inline constexpr int kSettingsTag = 5;
inline constexpr int kFolderFilterTag = 1;   // inside the settings submenu
inline constexpr int kCursorKeysTag = 2;   // inside the settings submenu
inline constexpr int kWithoutLocationOffTag = 20;   // in the folder-filter submenu
inline constexpr int kWithoutLocationOnTag = 21;
inline constexpr int kMovieBookmarksTag = 400;   // the positions of the movie the preview strip shows

// --- The location items (tags 10, 11, 12)

// What an item of the selection offers: its location may change, and it has one.
struct LocationFacts {
    bool editable = false;
    bool located = false;
};
struct LocationItem {
    int tag = 0;
    bool shown = false;
    QString titleKey;
    bool carriesPoint = false;   // without it the item validates disabled
};
// The three items by the main item (none: no main item) and the other selected items in order.
[[nodiscard]] std::vector<LocationItem> locationItems(const std::optional<LocationFacts>& main,
                                                      const std::vector<LocationFacts>& others);

// --- The context menu

struct ContextInput {
    bool forStripOrButton = false;   // a click on the preview strip, or the folder-filter button
    bool movingPossible = false;   // pins may be moved
    bool trackVisible = false;   // the tracks list shows a track
    bool mapOpenOnMain = true;
    bool inOwnWindow = false;
    bool previewsBarVisible = true;
    std::optional<LocationFacts> main;
    std::vector<LocationFacts> others;
};
// The menu adjusted to the moment: the location items (hidden for the strip or the button and while pins cannot be
// moved), the previews items, the item that moves the map into its own window or back, the snap submenu, the camera
// and settings submenus.
[[nodiscard]] Menu contextMenu(const ContextInput& in);

// The menu of a selection let go over the map: the shown location items in the order 12, 10, 11. With fewer than two
// no menu opens and the drop places the selection directly.
[[nodiscard]] std::vector<Item> dropMenuItems(const Menu& context);

// A title's "*" replaced by the word for the place: the search pin's, else the click position's.
[[nodiscard]] QString titleWithPlace(const QString& title, const QString& placeWord);

// --- How items read the settings

struct ItemCheck {
    bool enabled = true;
    int state = 0;   // 1 on, 0 off, -1 mixed
    std::optional<QString> titleKey;   // a new title
};
// The folder-filter items (the map's folder filter and the folder range of its selection): with a compound folder
// selected only tag 0 is enabled, on and titled for the selected folders; the stored value shows mixed.
[[nodiscard]] ItemCheck folderFilterItem(int64_t tag, int64_t stored, bool compound);

// The preview strip's place: none with the map in the main window beside the visible previews bar, else the stored
// one (a stored 0 is none; a number that names no place reads as the top left).
[[nodiscard]] MapPreviewState mapPreviewState(bool mapOpenOnMain, bool previewsBarVisible, int64_t stored);
// An item choosing the strip's place (its tag a state): checked for the stored choice, which it changes only while
// the map shows beside the hidden previews bar (with the bar the strip stays away whatever is chosen).
[[nodiscard]] ItemCheck previewStateItem(int64_t tag, bool mapShown, bool previewsBarVisible, int64_t stored);

// --- Overlapping pins

struct OverlapPin {
    uint64_t id = 0;
    int64_t indexFull = 0;   // the item's place in the whole source (the entries' order)
    int64_t indexFiltered = -1;   // its place in the filtered source (the live preview's index)
    QString name;
    bool rated = false;   // keeper or rejected
    bool marked = false;   // a jump marker
    bool mainGroup = false;   // the pin of the main item's group partner: never an entry
};
// The head image every entry of one submenu uses: 0 plain, 1 some rated, 2 some marked, 3 both.
[[nodiscard]] int headImageType(const std::vector<OverlapPin>& pins);
struct OverlapEntry {
    std::vector<OverlapPin> pins;   // in source order, the group partner left out
    int headImageType = 0;
    uint64_t highlighted = 0;   // drawn in bold
};
// None for an empty list.
[[nodiscard]] std::optional<OverlapEntry> overlapEntry(std::vector<OverlapPin> pins, uint64_t highlighted);

// A pin's context menu over several pins: the hits (the main item's and its partner's left out) that are not
// selected, those of them that may be added (in the main item's folder, not while that folder is shifted as a whole,
// never without a main item) and those selected.
struct ContextHit {
    OverlapPin pin;
    bool isMainOrPartner = false;
    bool multiSelected = false;
    bool inMainFolder = false;
};
struct ContextSections {
    std::vector<OverlapPin> unselected;
    std::vector<OverlapPin> addable;
    std::vector<OverlapPin> selected;
};
// Nothing with fewer than two hits.
[[nodiscard]] ContextSections contextSections(const std::vector<ContextHit>& hits, bool validMain,
                                              bool mainFolderWhole);

}   // namespace mapmenus
