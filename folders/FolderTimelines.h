#pragma once

#include <cstdint>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// The timelines and their sources as the open-folders collection needs them. The timelines controller implements
// it; until it exists the collection uses this neutral one: no source, nothing shown.
class FolderTimelines {
public:
    virtual ~FolderTimelines() = default;

    // The full source: every item of every open folder in date order.
    [[nodiscard]] virtual int64_t fullSourceCount() const { return 0; }
    [[nodiscard]] virtual MySinglePic* lastFullSourceItem() const { return nullptr; }

    // The timelines forget one folder's items, or every folder's.
    virtual void removeFolder(MySingleFolder& folder) {}
    virtual void removeAllFolders() {}
    // Every visible timeline drops its selection and shrinks to its least width (all folders are closing).
    virtual void clearVisibleTimelines() {}
    // Both timeline views forget the selection, focus and multi-selection kept from before a filter.
    virtual void clearPreFilterStates() {}
    // The random-order source keeps only the items not moved to the Trash (closing a folder marks its items so).
    [[nodiscard]] virtual bool hasRandomSource() const { return false; }
    virtual void dropTrashedItemsFromRandomSource() {}
    // The slideshow-only alternative mode ends (the folder order changed by hand).
    virtual void endSlideshowOnlyMode() {}
    // The items of the selected compound folder take their new positions in the folder.
    virtual void updateIndexValuesForFolder(MediaFolder& folder) {}
};
