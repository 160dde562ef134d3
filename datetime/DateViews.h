#pragma once

#include <cstdint>
#include <vector>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

namespace platform {
class UndoManager;
class UserDefaults;
}   // namespace platform

// The application as the date engines see it: the folder selected in the sidebar, the application's undo manager and
// settings, and what follows a change of items' dates made outside their folder's own shift. The shell implements it
// over its hub; the engines receive it at construction.
class DateEngineHost {
public:
    // The folder selected in the sidebar (a single or a compound folder), or none.
    [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
    // The application's single undo manager.
    [[nodiscard]] virtual platform::UndoManager* uManager() const = 0;
    [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
    // Items whose dates changed: each re-checks its daylight-saving ambiguity at export (with its group partner) and
    // is placed again on its linked track; the sidebar refreshes their places in its date tree.
    virtual void validateDSTAmbiguityAtExportForBundle(MySinglePic& pic) = 0;
    virtual void requestTrackLocationRefresh(MySinglePic& pic) = 0;
    virtual void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics) = 0;
    // Undo bookkeeping of a folder step: the folder it touched, and the selection kept as it is after it.
    virtual void setUndoRedoLastAffectedObject(MediaFolder* folder) = 0;
    virtual void setPreventSelectionChangeAfterUndoRedo(bool prevent) = 0;

protected:
    ~DateEngineHost() = default;
};

// The timelines as the date engines see them: the preview-origin timeline (the one whose selection a date action
// works on) and the second timeline. The timelines controller implements it.
class DateTimeline {
public:
    virtual ~DateTimeline() = default;

    // A date action needs a timeline to work with: the preview-origin timeline.
    [[nodiscard]] virtual bool hasPreviewOrigin() const = 0;
    // A keyboard move of the selection is under way (each arrow step is registered on its own).
    [[nodiscard]] virtual bool isArrowsLiveMoveInProgress() const = 0;

    // The main selection (none without one), the multi-selection in source order (empty when a single item is
    // selected; otherwise two or more items including the main one) and both together without order.
    [[nodiscard]] virtual MySinglePic* picSelection() const = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> sortedSelectedThumbsArray() const = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> allSelectedThumbs() const = 0;
    // The items in the order of the shown source (date, then name, then folder position).
    [[nodiscard]] virtual std::vector<MySinglePic*> sortedThumbsArray(const std::vector<MySinglePic*>& pics) const = 0;
    // Which timeline a change comes from: 0 no second timeline (or a shelf), 1 main, 2 second, 3 and 4 a drag
    // from the other timeline (4 when that is the second one).
    [[nodiscard]] virtual int64_t mirrorFirstRespState() const = 0;

    // Selection restore after undo and redo, on the preview-origin timeline.
    virtual void clearSelection() = 0;
    virtual void setPicSelection(MySinglePic* pic) = 0;
    virtual void setSelectedThumbs(const std::vector<MySinglePic*>& pics) = 0;
    // The folder's items the timeline shows, in source order.
    [[nodiscard]] virtual std::vector<MySinglePic*> visibleThumbsFromFolder(MediaFolder* folder) const = 0;

    // Whether the shelf (the second timeline as a shelf) holds the item.
    [[nodiscard]] virtual bool shelfHolds(const MySinglePic* pic) const = 0;
    // The second timeline (a shelf counts as none for the focus) and the focus between the two.
    enum class Which { Main, Second };
    [[nodiscard]] virtual bool hasSecondTimeline() const = 0;
    [[nodiscard]] virtual bool isSecondTimelineShelf() const = 0;
    // Empties the timeline's multi-selection and main selection without notifications.
    virtual void simpleClearSelection(Which timeline) = 0;
    virtual void focusTimeline(Which timeline) = 0;
};

// The views, the sidebar and the alerts the date engines refresh after a change. The application implements it over
// its controllers.
class DateViewsRefresh {
public:
    virtual ~DateViewsRefresh() = default;

    // The system alert sound: a change was refused.
    virtual void beep() = 0;

    // The folder rows (for changed dates only) and the shown source are rebuilt.
    virtual void refreshFolderSelectionUIOptimizeOnlyDatesChanged() = 0;
    virtual void buildNewSource() = 0;
    // The date-shift bar reads the selected folder again: its shift fields (enabled), the changes display and the
    // selection count text.
    virtual void updateChangesUI() = 0;
    // The main item's place in its folder and the filter status after the single item's dates changed.
    virtual void updateSinglePicSelectionUI() = 0;
    // The per-item warnings and the alerts as a whole are validated again.
    virtual void validateAlerts() = 0;

    // The grid shows its selection mode (also as one half of a split, or not); its grids redraw.
    [[nodiscard]] virtual bool isVqsSelectionModeVisible() const = 0;
    [[nodiscard]] virtual bool isVqsSelectionModeVisibleNonSplit() const = 0;
    // The grid and its split partner leave the scrolling to the undo restoration while it restores a selection
    // (true), and scroll by themselves again (false).
    virtual void setGridsScrollingCaredFor(bool caredFor) = 0;
    // The preview-origin grid shows the restored main item.
    virtual void scrollGridMainSelectionVisible() = 0;
    // The split's grids change which is the main one: the grid that shows the shelf comes to the front when the
    // shelf holds the restored selection, the other one when it does not.
    virtual void swapSplitGridsForShelf(bool shelfHoldsSelection) = 0;
    virtual void setNeedsDisplayOnGrids() = 0;
    virtual void redrawTimelines() = 0;
    // A preview window (full screen or grid preview) is open or opening.
    [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;

    // Sidebar: the folder rows to select (replacing the selection, or added to it), the rows refreshed after an edit
    // mode changed, and the folder selection handled anew.
    virtual void selectFolderRows(const std::vector<MySingleFolder*>& folders, bool extend) = 0;
    // The rows already selected hold every one of these folders.
    [[nodiscard]] virtual bool areFolderRowsSelected(const std::vector<MySingleFolder*>& folders) const = 0;
    // The selected rows share at least one folder with these.
    [[nodiscard]] virtual bool intersectsSelectedFolderRows(const std::vector<MySingleFolder*>& folders) const = 0;
    virtual void refreshFolderSelectionUI() = 0;
    virtual void selectionChanged() = 0;

    // The map: whether it is visible, and its pins of the items after undo or redo (the selected folder's pins shown
    // again, reusing them when allowed). The folder's moved locations are recounted before.
    [[nodiscard]] virtual bool isMapVisible() const = 0;
    virtual void refreshMapAfterUndoRedo(const std::vector<MySinglePic*>& pics, bool reusePins) = 0;
};
