#pragma once

#include "commands/CommandId.h"
#include "media/item/FileState.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class MyTimeline;
class MySinglePic;

// The strip's right-click menus as plain data: the menu of an item (the active one for a selected item, the
// inactive one for any other), trimmed from templates by the clicked item, its folder and the selection, and the
// view-options menu of empty strip. The shell turns them into QMenus; titles stay string-table keys until then.
namespace strip_menus {

// The active menu's line that sums up the selection, and the parent of its move-to-folder submenu; both kept in every
// active menu.
inline constexpr int kSelectionSummaryTag = 18;
inline constexpr int kMoveParentTag = 200;

// Where a chosen item's command goes.
enum class Target { Hub, Timeline };

struct Item {
    int tag = 0;
    QString titleKey;   // a string-table key; empty: the validation of the command gives the title
    std::optional<CommandId> command;   // none for headers and submenus
    Target target = Target::Hub;
    bool separator = false;
    bool enabled = true;
    bool alternate = false;   // replaces the item before it while Alt is held
    int indentation = 0;
    bool addsMediaType = false;   // the title names the clicked item's kind of media
    std::optional<int64_t> count;   // the title is a format of the count
    bool countOfOne = false;   // the title is followed by " (1)"
    QString submenuName;   // "rating", "highlighting", "trackLink", "alignByCopying", "ambiguity", "move": filled
        // by the shell
    std::vector<Item> submenu;

    static Item of(int tag, QString titleKey, std::optional<CommandId> command, Target target = Target::Hub);
    static Item line();
};

struct Menu {
    QString title;
    std::vector<Item> items;
    bool delegateIsTimeline = false;   // the menu pauses the live preview while it is open

    [[nodiscard]] const Item* itemWithTag(int tag) const;
    [[nodiscard]] bool containsTag(int tag) const { return itemWithTag(tag) != nullptr; }
    [[nodiscard]] const Item* itemWithCommand(CommandId command) const;
};

// The templates the menus are made from.
[[nodiscard]] Menu activeTemplate();
[[nodiscard]] Menu inactiveTemplate();
[[nodiscard]] std::vector<Item> highlightingSubmenu();

// The view-options menu: time labels (time gaps as its Alt alternate) and the highlighting submenu.
[[nodiscard]] Menu viewOptions();

// What an item menu depends on, per selected item.
struct PicFacts {
    bool hasSinglePicModeDate = false;
    bool hasGroupLocationChange = false;   // excluding a link to tracks
    bool exifTagsAddable = false;
    bool shouldAddExifTags = false;
    bool ambiguous = false;   // the main date was ambiguous at import
    bool dependentAmbiguous = false;
    bool linkedToTracksWithLocation = false;
    FileState unchangedState = FileState::Unchanged;
    bool isPair = false;   // has a dependent item
    bool isMain = false;
};

// Where the menu was asked for: 1 the strip, 2 a map pin, 3 the grid, 4 the selection list.
struct ItemMenuInput {
    int origin = 1;
    bool active = false;   // the item is the main item or in the multi-selection
    bool inSelectedRow = false;   // the item is of the folder row the sidebar selects
    bool folderIgnored = false;   // the clicked item's folder ignores its metadata
    bool folderMode = false;   // the clicked item's folder is shifted as a whole
    bool mainFolderSingleMode = false;
    bool multiEmpty = true;
    bool mainInSameRow = false;   // a main item exists in the clicked item's row
    PicFacts clicked;
    std::vector<PicFacts> selected;   // the main item and the multi-selection
    bool mapVisible = false;
    bool gridSplitTypeZero = true;
    bool tdvVisible = false;
    bool anyTracks = false;
    bool shelfShown = false;
    bool livePreviewOn = false;
    bool changeDatesAllowed = true;   // the application's validation of the date change
    bool alignByCopyingAllowed = true;
    bool repositionPossible = false;   // the map can reposition or realign the selection
};

// The item menu. For the strip an inactive menu ends with the view options (unless the live preview runs).
[[nodiscard]] Menu itemMenu(const ItemMenuInput& in);

// The ambiguity count of the selection: each item counts 1, its dependent 1 more; it stops at 2.
[[nodiscard]] int ambiguityCount(const std::vector<PicFacts>& selected);

// The check marks of the rating submenu, tags 0 to 5: 1 on, 0 off, -1 mixed.
struct RatingFacts {
    bool keeper = false;
    bool rejected = false;
};
[[nodiscard]] std::array<int, 6> ratingStates(const std::optional<RatingFacts>& main,
                                              const std::vector<RatingFacts>& multi);

// The enabling of the strip's own commands: the two selection commands are off while the full-screen preview is in
// front or the application is blocked; the size commands stop at the height limits (82, 222).
struct CommandContext {
    bool fullScreenFront = false;
    bool appBlocked = false;
    double timelineHeight = 128.0;   // of the window mode in effect
};
[[nodiscard]] bool isCommandEnabled(std::optional<CommandId> command, const CommandContext& context);

// --- Reading the model.
// The facts of one item.
[[nodiscard]] PicFacts factsOf(const MySinglePic& pic, const MySinglePic* main);
// The facts of the menu for `pic` in the timeline (origin 1); the shell adds the application's answers.
[[nodiscard]] ItemMenuInput itemMenuInput(const MyTimeline& timeline, const MySinglePic& pic);

// --- The strip's own commands, on the item the menu was made for.
// It alone becomes the selection (its folder is selected afterwards by the caller).
void selectFromMenu(MyTimeline& timeline, MySinglePic& pic);
// It joins the selection and becomes main.
void extendFromMenu(MyTimeline& timeline, MySinglePic& pic);
// Before an active menu shows: a multi-selected item that is not main becomes main (not while blocked); true when
// the main item changed.
bool makeMainForMenu(MyTimeline& timeline, MySinglePic& pic);

}   // namespace strip_menus
