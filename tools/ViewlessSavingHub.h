#pragma once

#include "saving/SavingHub.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include <optional>
#include <vector>

// The save and rename engines in a program without views: the folders and the source it is given, and nothing
// selected, shown, refreshed or waiting; an error's text goes to standard error.
class ViewlessSavingHub : public SavingHub {
public:
    std::vector<MySingleFolder*> folders;
    std::vector<MySinglePic*> source;

    // --- The folders and the source.
    void startSaveRenameOfType(SaveRenameProcessType) override {}
    std::vector<MySingleFolder*> droppedFoldersTempFix() const override { return folders; }
    std::vector<MySingleFolder*> droppedFoldersTempFixRename() const override { return folders; }
    void endSaveRename() override {}
    std::vector<MySingleFolder*> unsavedFolders() const override { return {}; }
    void willModifyFolders(const std::vector<MySingleFolder*>&) override {}
    void didModifyFolders(const std::vector<MySingleFolder*>&) override {}
    MediaFolder* selectedFolder() const override { return nullptr; }
    std::vector<MySinglePic*> sourceFull() const override { return source; }
    std::optional<std::vector<MySinglePic*>> sortedAllSelectedThumbs(int) const override { return std::nullopt; }
    bool isFolderInCurrentSelection(const MediaFolder&) const override { return false; }
    RenameSheetOptions renameSheetOptions() const override { return {}; }
    std::vector<MySinglePic*> previewOriginSelection() const override { return {}; }
    MySinglePic* previewOriginMainItem() const override { return nullptr; }
    std::vector<MySinglePic*> filteredSource() const override { return source; }
    std::vector<MySinglePic*> sortedVisibleThumbsFromSelectedFolder() const override { return source; }
    std::vector<MySinglePic*> sortedActivePics() const override { return {}; }
    QString userDateText(platform::Date date) const override {
        const auto msecs = static_cast<qint64>(date.secondsSince1970() * 1000.0);
        return QLocale().toString(QDateTime::fromMSecsSinceEpoch(msecs), QLocale::ShortFormat);
    }
    void showErrorLog(const QString& text) override { qWarning("%s", qPrintable(text)); }

    // --- No views, windows, imports or waiting actions.
    void setIsSavingInProgress(bool) override {}
    void silenceImports() override {}
    void resumeImports() override {}
    void setIsStandardBlocked(bool) override {}
    bool isAnyPrevOpening() const override { return false; }
    bool isVqsSelectionModeVisible() const override { return false; }
    void setNeedsDisplayOnTimelines() override {}
    void setNeedsDisplayOnGrids() override {}
    void resetDateControlsAfterRun() override {}
    void clearUndoRedoFromFolder(MySingleFolder&) override {}
    void updateSinglePicSelectionUI() override {}
    void changeEditMode(MySingleFolder&) override {}
    void replyToApplicationShouldTerminate(bool) override {}
    void finishFolderRemoval() override {}
    void removeAllFoldersEnded() override {}
    void finishRemoveAllFolders() override {}
    void lateRefreshImportedStateFor(MySingleFolder&, MySinglePic&) override {}
    bool isSelectionListActive() const override { return false; }
    bool isFspInFront() const override { return false; }
    bool isFspOrVqsFspInFront() const override { return false; }
    MySinglePic* fullScreenItem() const override { return nullptr; }
    bool stepFullScreenPreviewAfterTrashing() override { return false; }
    void trashRunEnded() override {}
    void dependentFilesLeft() override {}
    bool isMapActive() const override { return false; }
    bool isPicPartOfRestrictedNavSource(const MySinglePic&) const override { return true; }
    void setPicSelectionSilent(MySinglePic&) override {}
    void selectThumb(MySinglePic&) override {}
    void selectThumbKeepingMultiSelection(MySinglePic&) override {}
    void setSelectionTarget(MySinglePic&) override {}
    void multiSelectionReplaceAll(const std::vector<MySinglePic*>&) override {}
    void multiSelectionRemoveAll() override {}
    void multiSelectionAddFromSet(const std::vector<MySinglePic*>&) override {}
    void rememberMirrorMultiSelection() override {}
    void restoreMirrorMultiSelection() override {}
    void selectFolderWithCurrentImage() override {}
    void buildNewSource() override {}
    void refreshFolderSelectionUI() override {}
    void validateFolderName() override {}
    bool isBivActivated() const override { return false; }
    void hidePicInfoPopup() override {}
    void validateAlerts() override {}
    void delayedValidateAlerts() override {}
    void setNeedsTrashingUpdate(bool) override {}
    void removeThumbLayersFor(const std::vector<MySinglePic*>&) override {}
    void removeUnverified(const std::vector<MySinglePic*>&) override {}
    void removeTrackLocationsFromPics(const std::vector<MySinglePic*>&) override {}
    void deselectAllTimelines() override {}
    void reimportPics(const std::vector<MySinglePic*>&, MySingleFolder&, MySingleFolder&) override {}
    bool shelfHoldsAnyOf(const std::vector<MySinglePic*>&) const override { return false; }
    void movedFilesOutOfFolder(MySingleFolder&, const std::vector<MySinglePic*>&, bool) override {}
    void movedFilesIntoFolder(MySingleFolder&, const std::vector<MySinglePic*>&, bool) override {}
    void picsChangedFolders(const std::vector<MySinglePic*>&) override {}
    void setMarkersNeedUpdate(bool) override {}
    void removeFixedValuesFor(const std::vector<MySinglePic*>&, bool) override {}
    void removeImageWithoutThumb(MySinglePic&) override {}
};
