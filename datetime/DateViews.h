#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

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
// works on), the drop target of a drag, and the second timeline. The timelines controller implements it; until it
// exists this neutral one answers: no timeline, no selection.
class DateTimeline {
public:
    virtual ~DateTimeline() = default;

    // A date action needs a timeline to work with: the current drop target, else the preview-origin timeline.
    [[nodiscard]] virtual bool hasDragTarget() const { return false; }
    [[nodiscard]] virtual bool hasPreviewOrigin() const { return false; }
    // A keyboard move of the selection is under way (each arrow step is registered on its own).
    [[nodiscard]] virtual bool isArrowsLiveMoveInProgress() const { return false; }
    virtual void addFocusTargetIfEmpty() {}

    // The main selection (none without one), the multi-selection in source order (empty when a single item is
    // selected; otherwise two or more items including the main one) and both together without order.
    [[nodiscard]] virtual MySinglePic* picSelection() const { return nullptr; }
    [[nodiscard]] virtual std::vector<MySinglePic*> sortedSelectedThumbsArray() const { return {}; }
    [[nodiscard]] virtual std::vector<MySinglePic*> allSelectedThumbs() const { return {}; }
    // The items in the order of the shown source (date, then name, then folder position).
    [[nodiscard]] virtual std::vector<MySinglePic*> sortedThumbsArray(const std::vector<MySinglePic*>& pics) const {
        return pics;
    }
    // Which timeline a change comes from: 0 no second timeline (or a shelf), 1 main, 2 second, 3 and 4 a drag
    // from the other timeline (4 when that is the second one).
    [[nodiscard]] virtual int64_t mirrorFirstRespState() const { return 0; }

    // Selection restore after undo and redo, on the preview-origin timeline.
    virtual void clearSelection() {}
    virtual void setPicSelection(MySinglePic* pic) {}
    virtual void setSelectedThumbs(const std::vector<MySinglePic*>& pics) {}
    // The folder's items the timeline shows, in source order.
    [[nodiscard]] virtual std::vector<MySinglePic*> visibleThumbsFromFolder(MediaFolder* folder) const { return {}; }

    // Whether the shelf (the second timeline as a shelf) holds the item.
    [[nodiscard]] virtual bool shelfHolds(const MySinglePic* pic) const { return false; }
    // The second timeline (a shelf counts as none for the focus) and the focus between the two.
    enum class Which { Main, Second };
    [[nodiscard]] virtual bool hasSecondTimeline() const { return false; }
    [[nodiscard]] virtual bool isSecondTimelineShelf() const { return false; }
    // Empties the timeline's multi-selection and main selection without notifications.
    virtual void simpleClearSelection(Which timeline) {}
    virtual void focusTimeline(Which timeline) {}
};

// The views, the sidebar and the alerts the date engines refresh after a change. The application controller
// implements it over its controllers; the neutral one does nothing.
class DateViewsRefresh {
public:
    virtual ~DateViewsRefresh() = default;

    // The system alert sound: a change was refused.
    virtual void beep() {}

    // The folder rows (for changed dates only) and the shown source are rebuilt.
    virtual void refreshFolderSelectionUIOptimizeOnlyDatesChanged() {}
    virtual void buildNewSource() {}
    // The date-shift fields show the folder's shift and are enabled; the selection count text is cleared.
    virtual void clearNumberOfSelectionsString() {}
    virtual void updateTogetherChangesUIForValues(const QMap<QString, QString>& dateModifications) {}
    virtual void enableDateFields() {}
    virtual void updateChangesUI() {}
    virtual void updateSinglePicSelectionUI() {}
    // The per-item warnings of the items, then the alerts as a whole.
    virtual void validateSpecialAlertsForPics(const std::vector<MySinglePic*>& pics) {}
    virtual void validateAlerts() {}

    // The grid shows its selection mode (also as one half of a split, or not); its grids redraw.
    [[nodiscard]] virtual bool isVqsSelectionModeVisible() const { return false; }
    [[nodiscard]] virtual bool isVqsSelectionModeVisibleNonSplit() const { return false; }
    // The grid and its split partner leave the scrolling to the undo restoration while it restores a selection
    // (true), and scroll by themselves again (false).
    virtual void setGridsScrollingCaredFor(bool caredFor) {}
    // The preview-origin grid shows the restored main item.
    virtual void scrollGridMainSelectionVisible() {}
    // The split's grids change which is the main one: the grid that shows the shelf comes to the front when the
    // shelf holds the restored selection, the other one when it does not.
    virtual void swapSplitGridsForShelf(bool shelfHoldsSelection) {}
    virtual void setNeedsDisplayOnGrids() {}
    virtual void redrawTimelines() {}
    // A preview window (full screen or grid preview) is open or opening.
    [[nodiscard]] virtual bool isAnyPrevOpening() const { return false; }

    // Sidebar: the folder rows to select (replacing the selection, or added to it), the rows refreshed after an edit
    // mode changed, and the folder selection handled anew.
    virtual void selectFolderRows(const std::vector<MySingleFolder*>& folders, bool extend) {}
    // The rows already selected hold every one of these folders.
    [[nodiscard]] virtual bool areFolderRowsSelected(const std::vector<MySingleFolder*>& folders) const {
        return false;
    }
    // The selected rows share at least one folder with these.
    [[nodiscard]] virtual bool intersectsSelectedFolderRows(const std::vector<MySingleFolder*>& folders) const {
        return false;
    }
    virtual void refreshFolderSelectionUI() {}
    virtual void selectionChanged() {}

    // The map: whether it is visible, and its pins of the items after undo or redo (the selected folder's pins shown
    // again, reusing them when allowed). The folder's moved locations are recounted before.
    [[nodiscard]] virtual bool isMapVisible() const { return false; }
    virtual void refreshMapAfterUndoRedo(const std::vector<MySinglePic*>& pics, bool reusePins) {}
};
