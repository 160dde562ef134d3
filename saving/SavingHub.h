#pragma once

#include "platform/Date.h"
#include "saving/RenameSheetOptions.h"
#include "saving/SaveRenameProcessType.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// The application controller as the engines of saving, renaming and file operations see it: the open-folders
// collection's run snapshot, the selection and the shown source, the import silence, the blocking flag, and the
// views and controllers the engines tell about their work. The shell implements it; every member is its to answer.
//
// Threads: the getters of folders, sources and selections and the sheet's options are called from the run threads
// while the main thread waits in the run's modal loop; everything else is called on the main thread.
class SavingHub {
public:
    virtual ~SavingHub() = default;

    // --- The open-folders collection's snapshot of a run.
    // Freezes the folders of a run: the members of the selected compound folder when the run is limited to it (and,
    // for a run that renames every folder, every open folder for its rename), else every open folder in list order.
    virtual void startSaveRenameOfType(SaveRenameProcessType processType) = 0;
    [[nodiscard]] virtual std::vector<MySingleFolder*> droppedFoldersTempFix() const = 0;
    // The folders the rename part works on: the rename list when one was frozen, else the run's.
    [[nodiscard]] virtual std::vector<MySingleFolder*> droppedFoldersTempFixRename() const = 0;
    // Validates the frozen folders' warnings and releases the snapshot.
    virtual void endSaveRename() = 0;
    // The open folders with unsaved work.
    [[nodiscard]] virtual std::vector<MySingleFolder*> unsavedFolders() const = 0;
    // The folder watcher ignores these folders from the first call until the second, which stamps their last local
    // change and their items' (and partners') last check with the current time.
    virtual void willModifyFolders(const std::vector<MySingleFolder*>& folders) = 0;
    virtual void didModifyFolders(const std::vector<MySingleFolder*>& folders) = 0;

    // --- Selection and sources.
    [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
    // Every item of every open folder in source order.
    [[nodiscard]] virtual std::vector<MySinglePic*> sourceFull() const = 0;
    // The selected items of timeline 1 or 2 in source order; none when nothing is selected there.
    [[nodiscard]] virtual std::optional<std::vector<MySinglePic*>> sortedAllSelectedThumbs(int timeline) const = 0;
    // The folder belongs to the selected folder (itself, or a member of the selected compound folder).
    [[nodiscard]] virtual bool isFolderInCurrentSelection(const MediaFolder& folder) const = 0;
    // The save and rename sheet's options (its controller lives as long as the process).
    [[nodiscard]] virtual RenameSheetOptions renameSheetOptions() const = 0;

    // --- Imports and the blocked interface.
    // A save or rename run's threads are at work (from the start of its check until its phases ended or it was
    // given up): live date calculations wait for the run's own. Called on the run thread and the main thread.
    virtual void setIsSavingInProgress(bool saving) = 0;
    virtual void silenceImports() = 0;
    virtual void resumeImports() = 0;
    virtual void setIsStandardBlocked(bool blocked) = 0;

    // --- Views after a run.
    [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;
    [[nodiscard]] virtual bool isVqsSelectionModeVisible() const = 0;
    virtual void setNeedsDisplayOnTimelines() = 0;
    virtual void setNeedsDisplayOnGrids() = 0;
    // The end of the progress sheet: the folder shift controls go back to zero, the changes display and the folder
    // selection are refreshed, and the map redraws.
    virtual void resetDateControlsAfterRun() = 0;
    // After a folder was saved: its undo steps go, and the single-item controls follow.
    virtual void clearUndoRedoFromFolder(MySingleFolder& folder) = 0;
    virtual void updateSinglePicSelectionUI() = 0;
    // Switches the folder (which belongs to the current selection) between whole-folder and one-by-one mode.
    virtual void changeEditMode(MySingleFolder& folder) = 0;

    // --- What waits for a run: a quit, a folder removal, the removal of all folders.
    virtual void replyToApplicationShouldTerminate(bool terminate) = 0;
    virtual void finishFolderRemoval() = 0;
    virtual void removeAllFoldersEnded() = 0;

    // Waiting actions finished after a run without errors: the folder removal, the removal of all folders.
    virtual void finishRemoveAllFolders() = 0;
    // Whether any open folder has unsaved work (the main window's edited state).
    [[nodiscard]] bool isAnyFolderModified() const { return !unsavedFolders().empty(); }
    // An item of a folder is completed after its import (lateRefreshImportedStateFor:).
    virtual void lateRefreshImportedStateFor(MySingleFolder& folder, MySinglePic& pic) = 0;

    // A date and time in the user's date format, for the first line of an error alert.
    [[nodiscard]] virtual QString userDateText(platform::Date date) const = 0;
    // An error alert's text after it was dismissed: the log window shows it; the log file gets it.
    virtual void showErrorLog(const QString& text) = 0;

    // --- The preview-origin timeline (the one whose selection the file operations act on) and the views around it.
    // Its selected items in source order, and its main item.
    [[nodiscard]] virtual std::vector<MySinglePic*> previewOriginSelection() const = 0;
    [[nodiscard]] virtual MySinglePic* previewOriginMainItem() const = 0;
    // The number of distinct folders of the selected items when the selected folder is a compound folder, else 0.
    [[nodiscard]] int64_t affectedFoldersInMultiSelection() const;
    // Its filtered source, and (grid mode) its visible items of the selected folder.
    [[nodiscard]] virtual std::vector<MySinglePic*> filteredSource() const = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> sortedVisibleThumbsFromSelectedFolder() const = 0;
    // The selection list is active: its sorted items.
    [[nodiscard]] virtual bool isSelectionListActive() const = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> sortedActivePics() const = 0;
    // The full-screen preview is in front (or the grid's full-screen mode), and the item it shows.
    [[nodiscard]] virtual bool isFspInFront() const = 0;
    [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
    [[nodiscard]] virtual MySinglePic* fullScreenItem() const = 0;
    // The full-screen preview in front steps to its next item before the source is rebuilt without the trashed
    // one (or closes when nothing is left); false when the preview does not take the selection over.
    virtual bool stepFullScreenPreviewAfterTrashing() = 0;
    // A Trash or removal run ended (also a cancelled one): what it paused (the preview's slideshow) goes on.
    virtual void trashRunEnded() = 0;
    // Items lost their pair's other file (moved to the Trash or removed from the view): the full-screen preview shows
    // its item again, without it.
    virtual void dependentFilesLeft() = 0;
    // The map is active; whether its navigation admits the item.
    [[nodiscard]] virtual bool isMapActive() const = 0;
    [[nodiscard]] virtual bool isPicPartOfRestrictedNavSource(const MySinglePic& pic) const = 0;
    // Selecting: the main item without side effects, one item, one item keeping the multi-selection, a selection
    // target (marked in the grid, not selected).
    virtual void setPicSelectionSilent(MySinglePic& pic) = 0;
    virtual void selectThumb(MySinglePic& pic) = 0;
    virtual void selectThumbKeepingMultiSelection(MySinglePic& pic) = 0;
    virtual void setSelectionTarget(MySinglePic& pic) = 0;
    virtual void multiSelectionReplaceAll(const std::vector<MySinglePic*>& pics) = 0;
    virtual void multiSelectionRemoveAll() = 0;
    virtual void multiSelectionAddFromSet(const std::vector<MySinglePic*>& pics) = 0;
    // The mirror timeline keeps its multi-selection across a file operation.
    virtual void rememberMirrorMultiSelection() = 0;
    virtual void restoreMirrorMultiSelection() = 0;
    virtual void selectFolderWithCurrentImage() = 0;
    // The shown source is rebuilt; the folder selection and the folder name follow.
    virtual void buildNewSource() = 0;
    virtual void refreshFolderSelectionUI() = 0;
    virtual void validateFolderName() = 0;
    // The media info popover.
    [[nodiscard]] virtual bool isBivActivated() const = 0;
    virtual void hidePicInfoPopup() = 0;
    // The warnings are validated again, now or in a later pass of the event loop.
    virtual void validateAlerts() = 0;
    virtual void delayedValidateAlerts() = 0;

    // --- Trash and removal from the view.
    // The grids know that trashing is under way.
    virtual void setNeedsTrashingUpdate(bool trashing) = 0;
    // The views drop the thumbnails of trashed items.
    virtual void removeThumbLayersFor(const std::vector<MySinglePic*>& pics) = 0;
    // The items leave the view; their files stay on disk.
    virtual void removeUnverified(const std::vector<MySinglePic*>& pics) = 0;

    // --- Move to another folder.
    // The tracks list forgets the locations that folder tracks gave to the items.
    virtual void removeTrackLocationsFromPics(const std::vector<MySinglePic*>& pics) = 0;
    // Every visible timeline deselects everything.
    virtual void deselectAllTimelines() = 0;
    // The items' files, moved out of a folder that ignored their metadata, are imported anew into the target.
    virtual void reimportPics(const std::vector<MySinglePic*>& pics, MySingleFolder& from, MySingleFolder& to) = 0;
    // The second timeline is a shelf that holds any of the items.
    [[nodiscard]] virtual bool shelfHoldsAnyOf(const std::vector<MySinglePic*>& pics) const = 0;
    // The views learn that the items left a folder (finally: a shelf drops them too) and joined another.
    virtual void movedFilesOutOfFolder(MySingleFolder& folder, const std::vector<MySinglePic*>& pics, bool isFinal) = 0;
    virtual void movedFilesIntoFolder(MySingleFolder& folder, const std::vector<MySinglePic*>& pics, bool isFinal) = 0;
    // The sidebar updates its values for items that changed folders.
    virtual void picsChangedFolders(const std::vector<MySinglePic*>& pics) = 0;
    // The jump markers are rebuilt: an item that carried one changed folders.
    virtual void setMarkersNeedUpdate(bool needsUpdate) = 0;

    // --- Items that left their folder (trashed, or moved to the Trash from the full-screen preview).
    // The quick selections forget the items' values (refreshed now, or not).
    virtual void removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh) = 0;
    // The thumbnail service drops the item from its list of items without a thumbnail.
    virtual void removeImageWithoutThumb(MySinglePic& pic) = 0;
};
