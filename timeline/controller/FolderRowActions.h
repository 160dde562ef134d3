#pragma once

class MediaFolder;
class MyTimeline;

// What the sidebar's folder rows do to the timeline the previews follow, and whether a full-screen toggle may run
// while a popover is open. The application controller calls these with its state; none of them touches a widget.
class FolderRowActions {
public:
    // The folder's first shown item becomes the timeline's main item (a multi-selection without it is given up)
    // and is brought into view. False when the timeline shows none of the folder's items.
    static bool focusFirstItem(MyTimeline& timeline, const MediaFolder* folder);

    // A double click on a folder row: nothing with Shift held or for a folder without media; else its first item is
    // focused. True when the keyboard focus is to move to the timeline afterwards.
    static bool doubleClickedRow(MyTimeline& timeline, const MediaFolder* folder, bool hasMedia, bool shiftHeld);

    // A triple click: in single-item edit mode every shown item of the selected folder joins the multi-selection
    // (more than one). A folder shifted as a whole switches to single-item mode first with Option held and no
    // unsaved work (`switchToSingleMode` is asked to do it); otherwise nothing happens.
    enum class TripleClick { Nothing, SelectKeepers, SelectedAll };
    struct TripleClickState {
        bool shiftHeld = false;
        bool optionHeld = false;
        bool singleItemMode = false;
        bool hasUnsavedWork = false;
    };
    template <typename SwitchToSingleMode>
    static TripleClick tripleClickedRow(MyTimeline& timeline, const MediaFolder* selectedFolder,
                                        const TripleClickState& state, SwitchToSingleMode&& switchToSingleMode) {
        if (state.shiftHeld) {
            return TripleClick::SelectKeepers;
        }
        if (!state.singleItemMode) {
            if (!state.optionHeld || state.hasUnsavedWork) {
                return TripleClick::Nothing;
            }
            switchToSingleMode();
        }
        selectAllShown(timeline, selectedFolder);
        return TripleClick::SelectedAll;
    }

    // Whether the main window may toggle full screen now. With the thumb date view, or the media information
    // popover over a selection, open in the main window, the popover must close first: the answer is no and
    // `wasPopoverShown` is set so that it reopens after the transition.
    struct ToggleState {
        bool isMainWindowKey = true;
        bool isTdvVisible = false;
        bool isBivActivated = false;
        bool isBivGuest = false;
        bool hasMainSelection = false;
    };
    struct ToggleAnswer {
        bool possible = true;
        bool wasPopoverShown = false;
    };
    [[nodiscard]] static ToggleAnswer isTogglePossible(const ToggleState& state);

private:
    static void selectAllShown(MyTimeline& timeline, const MediaFolder* folder);
};
