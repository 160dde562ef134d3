#pragma once

#include "commands/CommandId.h"
#include "media/EditMode.h"
#include "saving/SavingHub.h"
#include "shell/window/HubModeQueries.h"

#include <functional>

class AppFullScreenPreview;
class ImportBookkeeping;
class LOTController;
class MapPlaceController;
class MediaReimport;
class MyDroppedFolders;
class MyPicInfoController;
class MySidebarController;
class MyTimeline;
class MyTimelinesController;
class StaticAlerts;
class ThumbsController;
class VQSController;
namespace platform {
class UndoManager;
class UserDefaults;
}   // namespace platform

// The application controller as the save, rename and trash runs see it: the open-folders collection's run snapshot,
// the timelines' source and selections, import silence, the blocked interface, and the views to refresh.
class ShellSavingHub : public SavingHub {
public:
    // The views, engines and waiting actions of the application the runs reach.
    class Host {
    public:
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual ImportBookkeeping& importBookkeeping() const = 0;
        [[nodiscard]] virtual platform::UndoManager& undoManager() const = 0;
        // A saved folder's undo steps go: its own, and in single-media mode its items'.
        virtual void clearUndoRedoAfterSave(MySingleFolder& folder) = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        // None until first shown.
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        // None before the window is made.
        [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
        [[nodiscard]] virtual LOTController& tracks() const = 0;
        [[nodiscard]] virtual MediaReimport& mediaReimport() = 0;
        virtual void setIsStandardBlocked(bool blocked) = 0;
        virtual void setIsSavingInProgress(bool saving) = 0;
        virtual void showErrorLog(const QString& text) = 0;
        virtual void buildNewSource() = 0;
        // The thumbnail layers of the views let go of the item.
        virtual void removePicLayers(MySinglePic& pic) = 0;
        virtual void replyToApplicationShouldTerminate(bool terminate) = 0;
        virtual void finishFolderRemovalAfterSave() = 0;
        virtual void verifiedFinishRemoveAllFolders() = 0;
        virtual void removeAllFoldersEnded() = 0;
        // The jump markers are built again at the next chance.
        virtual void setMarkersNeedUpdate(bool needsUpdate) = 0;
        virtual void removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh) = 0;
        [[nodiscard]] virtual ThumbsController& thumbsController() const = 0;
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        virtual void perform(CommandId command, qint64 tag) = 0;
        // The single-item date controls follow the selection.
        virtual void updateSinglePicSelectionUI() = 0;
        // The folder's edit mode (1 whole folder, 2 one by one): the outline shows it, and for the selected folder
        // the selections follow.
        virtual void changeEditMode(EditMode mode, MySingleFolder& folder) = 0;
        // The folder shift bar shows the selected folder's name and shift anew.
        virtual void refreshFolderBar() = 0;
        // The selection list's items in its order; none while it is not open.
        [[nodiscard]] virtual std::vector<MySinglePic*> selectionListItems() const = 0;
        // None until first shown.
        [[nodiscard]] virtual MyPicInfoController* existingPicInfoController() const = 0;
        // None while no grid was made.
        [[nodiscard]] virtual VQSController* vqsController() const = 0;
        // None before the window is made.
        [[nodiscard]] virtual MySidebarController* sidebarController() const = 0;
        // The number of the last late loading of missing values; the items it refreshed carry it.
        [[nodiscard]] virtual int64_t lateLoadSessionId() = 0;
        // The register of the items with a warning; the runs' ends validate it.
        [[nodiscard]] virtual StaticAlerts& staticAlerts() const = 0;

    protected:
        ~Host() = default;
    };

    explicit ShellSavingHub(Host& host);

    // The sheet's options come from the sheet's controller.
    void setRenameSheetOptions(std::function<RenameSheetOptions()> options) { m_options = std::move(options); }

    // The open-folders collection's snapshot of a run and its folder watcher's brackets.
    void startSaveRenameOfType(SaveRenameProcessType processType) override;
    [[nodiscard]] std::vector<MySingleFolder*> droppedFoldersTempFix() const override;
    [[nodiscard]] std::vector<MySingleFolder*> droppedFoldersTempFixRename() const override;
    void endSaveRename() override;
    [[nodiscard]] std::vector<MySingleFolder*> unsavedFolders() const override;
    void willModifyFolders(const std::vector<MySingleFolder*>& folders) override;
    void didModifyFolders(const std::vector<MySingleFolder*>& folders) override;

    [[nodiscard]] MediaFolder* selectedFolder() const override;
    [[nodiscard]] bool isFspInFront() const override;
    [[nodiscard]] bool isFspOrVqsFspInFront() const override;
    // While the full-screen preview is in front the runs act on the one item it shows (or its grid targets).
    [[nodiscard]] MySinglePic* fullScreenItem() const override;
    bool stepFullScreenPreviewAfterTrashing() override;
    void trashRunEnded() override;
    void dependentFilesLeft() override;
    [[nodiscard]] std::vector<MySinglePic*> sourceFull() const override;
    [[nodiscard]] std::optional<std::vector<MySinglePic*>> sortedAllSelectedThumbs(int timeline) const override;
    [[nodiscard]] bool isFolderInCurrentSelection(const MediaFolder& folder) const override;
    [[nodiscard]] RenameSheetOptions renameSheetOptions() const override;

    void setIsSavingInProgress(bool saving) override;
    void silenceImports() override;
    void resumeImports() override;
    void setIsStandardBlocked(bool blocked) override;
    // A dismissed error alert's text opens the log window on it (the log file gets it there).
    void showErrorLog(const QString& text) override;
    [[nodiscard]] QString userDateText(platform::Date date) const override;

    [[nodiscard]] bool isAnyPrevOpening() const override;
    [[nodiscard]] bool isVqsSelectionModeVisible() const override;
    void updateSinglePicSelectionUI() override;
    void changeEditMode(MySingleFolder& folder) override;
    // A folder that can be reached completes the item's values and its imported state for the last late loading.
    void lateRefreshImportedStateFor(MySingleFolder& folder, MySinglePic& pic) override;
    void setNeedsDisplayOnTimelines() override;
    void setNeedsDisplayOnGrids() override;
    void resetDateControlsAfterRun() override;
    void clearUndoRedoFromFolder(MySingleFolder& folder) override;
    void replyToApplicationShouldTerminate(bool terminate) override;
    void finishFolderRemoval() override;
    void finishRemoveAllFolders() override;
    void removeAllFoldersEnded() override;

    [[nodiscard]] std::vector<MySinglePic*> previewOriginSelection() const override;
    [[nodiscard]] MySinglePic* previewOriginMainItem() const override;
    [[nodiscard]] std::vector<MySinglePic*> filteredSource() const override;
    [[nodiscard]] std::vector<MySinglePic*> sortedVisibleThumbsFromSelectedFolder() const override;
    void setPicSelectionSilent(MySinglePic& pic) override;
    void selectThumb(MySinglePic& pic) override;
    void selectThumbKeepingMultiSelection(MySinglePic& pic) override;
    void setSelectionTarget(MySinglePic& pic) override;
    void multiSelectionReplaceAll(const std::vector<MySinglePic*>& pics) override;
    void multiSelectionRemoveAll() override;
    void multiSelectionAddFromSet(const std::vector<MySinglePic*>& pics) override;
    void buildNewSource() override;
    void setMarkersNeedUpdate(bool needsUpdate) override;
    void removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh) override;
    void removeImageWithoutThumb(MySinglePic& pic) override;
    void refreshFolderSelectionUI() override;
    void removeThumbLayersFor(const std::vector<MySinglePic*>& pics) override;
    void removeUnverified(const std::vector<MySinglePic*>& pics) override;
    void reimportPics(const std::vector<MySinglePic*>& pics, MySingleFolder& from, MySingleFolder& to) override;
    void deselectAllTimelines() override;
    void rememberMirrorMultiSelection() override;
    void restoreMirrorMultiSelection() override;
    void selectFolderWithCurrentImage() override;
    void validateFolderName() override;
    // The selection list is open and in front: the runs act on its items in its order.
    [[nodiscard]] bool isSelectionListActive() const override;
    [[nodiscard]] std::vector<MySinglePic*> sortedActivePics() const override;
    [[nodiscard]] bool isBivActivated() const override;
    void hidePicInfoPopup() override;
    void validateAlerts() override;
    void delayedValidateAlerts() override;
    // Moving to another folder: the shelf, the thumbnail layers, the folders' date ranges and pairs, the sidebar.
    [[nodiscard]] bool shelfHoldsAnyOf(const std::vector<MySinglePic*>& pics) const override;
    void movedFilesOutOfFolder(MySingleFolder& folder, const std::vector<MySinglePic*>& pics, bool isFinal) override;
    void movedFilesIntoFolder(MySingleFolder& folder, const std::vector<MySinglePic*>& pics, bool isFinal) override;
    void picsChangedFolders(const std::vector<MySinglePic*>& pics) override;
    // With the map in front a trash run steps to an item the map's arrow keys could reach.
    [[nodiscard]] bool isMapActive() const override;
    [[nodiscard]] bool isPicPartOfRestrictedNavSource(const MySinglePic& pic) const override;
    // Items moved to another folder lose the positions their old folder's tracks gave them.
    void removeTrackLocationsFromPics(const std::vector<MySinglePic*>& pics) override;

private:
    [[nodiscard]] MyTimeline& origin() const;

    Host& m_app;
    std::function<RenameSheetOptions()> m_options;
};
