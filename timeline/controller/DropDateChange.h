#pragma once

#include "platform/Date.h"

#include <vector>

class MediaFolder;
class MySinglePic;

// What a drop on a timeline (or a keyboard move step) asks the date correction to do. Made by the drop engine,
// carried out by the hub with undo.
struct DropDateChange {
    enum class Kind {
        None,
        MoveItems,   // single-item mode: every item moves by `seconds` ("dragChangedSinglePicModeDate")
        Spread,   // the items (in source order) are spread evenly between `from` and `to`
        // ("dragChangedSinglePicAltModeDates")
        FolderShift,   // the selected folder's whole shift becomes `seconds`
        FolderShiftBy,   // every folder of `folders` (a compound folder's members) shifts by `seconds` more
    };
    Kind kind = Kind::None;
    std::vector<MySinglePic*> items;
    double seconds = 0.0;
    platform::Date from;
    platform::Date to;
    std::vector<MediaFolder*> folders;
};
