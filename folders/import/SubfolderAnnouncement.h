#pragma once

#include "folders/DroppedItem.h"

#include <cstdint>
#include <vector>

class MySingleFolder;

// The subfolders a folder's import found, handed to the collection for imports of their own ("newSubfoldersAdded",
// posted with this as object): each a folder item, the folder whose import found them, and their level below the
// folder the user opened.
struct SubfolderAnnouncement {
    std::vector<DroppedItem> subfolders;
    MySingleFolder* parent = nullptr;
    int64_t depth = 0;
};
