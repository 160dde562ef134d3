#pragma once

#include "media/SplitType.h"

#include <cstdint>
#include <vector>

class MySinglePic;

// How the full-screen preview opens, decided without a display: the origin it zooms out of and the item it starts
// with.
namespace fsp_opening {

// The origin: the main navigation's selected segment (1 timelines, 2 map, 3 grid, 4 list; 0 none), except that in a
// split an active list gives 4 and an active map 2.
[[nodiscard]] int64_t originFor(int64_t navigationTag, SplitType splitType, bool listActive, bool mapActive);

struct StartInputs {
    bool fromFront = false;   // the opening starts with the first item
    bool hasMainSelection = false;   // the timeline has a main item
    bool isEmptyFspAllowed = false;   // a restored preview may open on nothing
    int64_t origin = 0;
    MySinglePic* listFirstSelectable = nullptr;   // the list's first selectable item (origin 4)
    std::vector<MySinglePic*> sortedMultiSelection;
    MySinglePic* firstFiltered = nullptr;   // the first item of the timeline's filtered source
    MySinglePic* selectionTarget = nullptr;   // the timeline's selection target (an item of another folder)
    bool isAnyPrevOpening = false;   // a preview is open or opening already
    MySinglePic* gridSelectionTarget = nullptr;   // the target of the grid bound to the timeline (origin 3)
};

struct Start {
    bool stop = false;   // nothing to open
    MySinglePic* pic = nullptr;   // the item to make the main one; none: the main item stays
};

// The item the preview starts with, chosen only from the front or without a main item: the list's first selectable
// item (list origin), else the first of the multi-selection, else from the front the first filtered item, else the
// selection target (unless a preview is opening), else for the grid origin the grid's target, else the first
// filtered item. Nothing to open when the filtered source is empty (unless an empty preview is allowed).
[[nodiscard]] Start chooseStartItem(const StartInputs& in);

// A first item for an empty selection (a filter double-clicked in the sidebar).
struct FirstItemInputs {
    bool blocked = false;   // the application is blocked, or a full-screen preview or the
        // grid's full-screen mode is in front
    bool listVisible = false;
    bool split = false;   // the main window shows two panes
    bool listActive = false;
    MySinglePic* listFirstSelectable = nullptr;
    MySinglePic* firstVisibleOfSelectedFolder = nullptr;   // the timeline's first visible item of the shown folder
    bool mapVisible = false;
    MySinglePic* firstFiltered = nullptr;
};
struct FirstItem {
    MySinglePic* pic = nullptr;
    bool orTarget = false;   // the item may lie in another folder: it becomes the main item or the selection target
};
// The list's first selectable item while the list shows alone or is the active pane (nothing else then); else the
// timeline's first visible item of the shown folder; else, unless the map shows alone, the first filtered item as
// main item or target.
[[nodiscard]] FirstItem firstActiveThumb(const FirstItemInputs& in);

}   // namespace fsp_opening
