#pragma once

#include "saving/SavingHub.h"

#include <functional>

class AppController;
class MyTimeline;

// The application controller as the save, rename and trash runs see it: the open-folders collection's run snapshot,
// the timelines' source and selections, import silence, the blocked interface, and the views to refresh.
class ShellSavingHub : public SavingHub {
public:
    explicit ShellSavingHub(AppController& app);

    // The sheet's options come from the sheet's controller.
    void setRenameSheetOptions(std::function<RenameSheetOptions()> options) { m_options = std::move(options); }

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

    [[nodiscard]] bool isAnyPrevOpening() const override;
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
    // With the map in front a trash run steps to an item the map's arrow keys could reach.
    [[nodiscard]] bool isMapActive() const override;
    [[nodiscard]] bool isPicPartOfRestrictedNavSource(const MySinglePic& pic) const override;
    // Items moved to another folder lose the positions their old folder's tracks gave them.
    void removeTrackLocationsFromPics(const std::vector<MySinglePic*>& pics) override;

private:
    [[nodiscard]] MyTimeline& origin() const;

    AppController& m_app;
    std::function<RenameSheetOptions()> m_options;
};
