#pragma once

#include <cstdint>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// The timelines and their sources as the open-folders collection needs them; the application answers it from the
// timelines controller and its source options.
class FolderTimelines {
public:
    virtual ~FolderTimelines() = default;

    // The full source: every item of every open folder in date order.
    [[nodiscard]] virtual int64_t fullSourceCount() const = 0;
    [[nodiscard]] virtual MySinglePic* lastFullSourceItem() const = 0;

    // The timelines forget one folder's items, or every folder's.
    virtual void removeFolder(MySingleFolder& folder) = 0;
    virtual void removeAllFolders() = 0;
    // Every visible timeline drops its selection and shrinks to its least width (all folders are closing).
    virtual void clearVisibleTimelines() = 0;
    // Both timeline views forget the selection, focus and multi-selection kept from before a filter.
    virtual void clearPreFilterStates() = 0;
    // The random-order source keeps only the items not moved to the Trash (closing a folder marks its items so).
    [[nodiscard]] virtual bool hasRandomSource() const = 0;
    virtual void dropTrashedItemsFromRandomSource() = 0;
    // The slideshow-only alternative mode ends (the folder order changed by hand).
    virtual void endSlideshowOnlyMode() = 0;
    // The items of the selected compound folder take their new positions in the folder.
    virtual void updateIndexValuesForFolder(MediaFolder& folder) = 0;
};
