#pragma once

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemInPlaceSave.h"
#include "platform/MainThread.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"
#include "saving/ActionErrors.h"
#include "saving/ErrorLog.h"
#include "saving/ProgressSheetModel.h"
#include "saving/RunItemSave.h"
#include "saving/RunUi.h"
#include "saving/SavingHub.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace saving_testing {

// A screen that answers at once: it keeps the progress panel's state, records every alert and answers them as told.
class FakeRunUi : public RunUi {
public:
    void setUpSaveDatesPanel(std::function<void()> cancelAction) override { panel.setUp(bool(cancelAction)); }
    void setUpFileOperationPanel(std::function<void()> cancelAction, const QString& liveFormat,
                                 int64_t count) override {
        panel.setUp(bool(cancelAction), liveFormat, count);
    }
    void setSaveDatesPanelStatus(const QString& text) override {
        panel.setStatus(text);
        statuses.push_back(text);
    }
    void setProgressValue(double value) override {
        panel.setValue(value);
        values.push_back(value);
    }
    void setProgressMaxValue(double value) override { panel.setMaxValue(value); }
    void runProgressSheet(const std::function<void()>& started) override {
        ++sheetsShown;
        m_ended = false;
        started();
        // A job on a thread of its own ends the sheet from there, through the main thread's event loop.
        if (!testing_support::waitUntil([this] { return m_ended.load(); }, 120000)) {
            ADD_FAILURE() << "the progress sheet was never ended";
        }
    }
    void endProgressSheet() override { m_ended = true; }
    void showRenameSheetOfType(RenameSheetType sheetType) override {
        sheetTypes.push_back(sheetType);
        if (onSheet) {
            onSheet(sheetType);
        }
    }
    bool runPreSaveAlert(PreSaveAlertModel& alert) override {
        ++preSaveAlerts;
        if (onPreSaveAlert) {
            onPreSaveAlert(alert);
        }
        return confirmPreSaveAlert;
    }
    void showErrorAlert(const ActionErrors::Alert& alert, std::function<void()> dismissed) override {
        errorAlerts.push_back(alert);
        dismissed();
    }
    void showConfirmation(const ConfirmationAlert& alert, std::function<void(int, bool)> answered) override {
        confirmations.push_back(alert);
        answered(confirmationAnswer, suppressAnswer);
    }

    ProgressSheetModel panel;
    std::vector<RenameSheetType> sheetTypes;
    std::function<void(RenameSheetType)> onSheet;   // the sheet's answer, at once
    std::vector<QString> statuses;
    std::vector<double> values;
    int sheetsShown = 0;
    int preSaveAlerts = 0;
    bool confirmPreSaveAlert = true;
    std::function<void(PreSaveAlertModel&)> onPreSaveAlert;
    std::vector<ActionErrors::Alert> errorAlerts;
    std::vector<ConfirmationAlert> confirmations;
    int confirmationAnswer = RunUi::kFirstButton;
    bool suppressAnswer = false;

private:
    std::atomic<bool> m_ended{false};
};

// The application controller with the folders, source and selections a test gives it.
class FakeSavingHub : public SavingHub {
public:
    std::vector<MySingleFolder*> droppedFoldersTempFix() const override { return folders; }
    std::vector<MySingleFolder*> unsavedFolders() const override {
        std::vector<MySingleFolder*> unsaved;
        for (MySingleFolder* folder : folders) {
            if (folder->isUnsavedFolder()) {
                unsaved.push_back(folder);
            }
        }
        return unsaved;
    }
    void startSaveRenameOfType(SaveRenameProcessType processType) override { ++snapshots; }
    void endSaveRename() override { ++snapshotsReleased; }
    void willModifyFolders(const std::vector<MySingleFolder*>& list) override { modified += int(list.size()); }
    void didModifyFolders(const std::vector<MySingleFolder*>& list) override { modified -= int(list.size()); }
    MediaFolder* selectedFolder() const override { return selected; }
    std::vector<MySinglePic*> sourceFull() const override {
        if (fullSource) {
            return *fullSource;
        }
        std::vector<MySinglePic*> source;
        for (MySingleFolder* folder : folders) {
            for (MySinglePic* pic : folder->sortedSfPicDetails_Full()) {
                source.push_back(pic);
            }
        }
        return source;
    }
    std::optional<std::vector<MySinglePic*>> sortedAllSelectedThumbs(int timeline) const override {
        return timeline == 1 ? selection1 : selection2;
    }
    bool isFolderInCurrentSelection(const MediaFolder& folder) const override {
        return selected && (selected == &folder || (selected->isCompound() && [&] {
                                for (MediaFolder* member : selected->folders()) {
                                    if (member == &folder) {
                                        return true;
                                    }
                                }
                                return false;
                            }()));
    }
    RenameSheetOptions renameSheetOptions() const override { return sheet; }
    void setIsSavingInProgress(bool saving) override { savingInProgress = saving; }
    void silenceImports() override { ++silenced; }
    void resumeImports() override { --silenced; }
    void setIsStandardBlocked(bool blocked) override { isBlocked = blocked; }
    bool isFspInFront() const override { return fullScreenShown != nullptr; }
    MySinglePic* fullScreenItem() const override { return fullScreenShown; }
    bool stepFullScreenPreviewAfterTrashing() override {
        ++previewSteps;
        if (!fullScreenShown) {
            return false;
        }
        main = previewStepsTo;
        return true;
    }
    void trashRunEnded() override { ++trashRunsEnded; }
    void dependentFilesLeft() override { ++dependentsLeft; }
    void changeEditMode(MySingleFolder& folder) override {
        folder.setSfEditMode(folder.sfEditMode() == EditMode::Folder ? EditMode::SingleItem : EditMode::Folder);
    }
    void replyToApplicationShouldTerminate(bool terminate) override { terminationReplies.push_back(terminate); }
    void finishFolderRemoval() override { ++folderRemovals; }
    void removeAllFoldersEnded() override { ++removeAllEnded; }
    QString userDateText(platform::Date) const override { return QStringLiteral("DATE"); }
    std::vector<MySinglePic*> previewOriginSelection() const override {
        return selection1.value_or(std::vector<MySinglePic*>{});
    }
    MySinglePic* previewOriginMainItem() const override { return main; }
    std::vector<MySinglePic*> filteredSource() const override { return source.empty() ? sourceFull() : source; }
    std::vector<MySinglePic*> sortedVisibleThumbsFromSelectedFolder() const override { return filteredSource(); }
    bool isSelectionListActive() const override { return selectionListActive; }
    std::vector<MySinglePic*> sortedActivePics() const override { return activePics; }
    void selectThumb(MySinglePic& pic) override { selectedThumbs.push_back(&pic); }
    void setSelectionTarget(MySinglePic& pic) override { targets.push_back(&pic); }
    void removeUnverified(const std::vector<MySinglePic*>& pics) override { removedFromView = pics; }
    void setMarkersNeedUpdate(bool needsUpdate) override { markersNeedUpdate = markersNeedUpdate || needsUpdate; }
    void removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool) override {
        fixedValuesRemoved.insert(fixedValuesRemoved.end(), pics.begin(), pics.end());
    }
    void removeImageWithoutThumb(MySinglePic& pic) override { leftWithoutThumbs.push_back(&pic); }
    // What no test reads: the views and the windows around the runs.
    std::vector<MySingleFolder*> droppedFoldersTempFixRename() const override { return droppedFoldersTempFix(); }
    bool isAnyPrevOpening() const override { return false; }
    bool isVqsSelectionModeVisible() const override { return false; }
    bool isFspOrVqsFspInFront() const override { return isFspInFront(); }
    bool isMapActive() const override { return false; }
    bool isPicPartOfRestrictedNavSource(const MySinglePic&) const override { return true; }
    bool isBivActivated() const override { return false; }
    bool shelfHoldsAnyOf(const std::vector<MySinglePic*>&) const override { return false; }
    void setNeedsDisplayOnTimelines() override {}
    void setNeedsDisplayOnGrids() override {}
    void resetDateControlsAfterRun() override {}
    void clearUndoRedoFromFolder(MySingleFolder&) override {}
    void updateSinglePicSelectionUI() override {}
    void finishRemoveAllFolders() override {}
    void lateRefreshImportedStateFor(MySingleFolder&, MySinglePic&) override {}
    void showErrorLog(const QString& text) override { ErrorLog::updateLogOnDiskWithErrorLog(text); }
    void setPicSelectionSilent(MySinglePic&) override {}
    void selectThumbKeepingMultiSelection(MySinglePic&) override {}
    void multiSelectionReplaceAll(const std::vector<MySinglePic*>&) override {}
    void multiSelectionRemoveAll() override {}
    void multiSelectionAddFromSet(const std::vector<MySinglePic*>&) override {}
    void rememberMirrorMultiSelection() override {}
    void restoreMirrorMultiSelection() override {}
    void selectFolderWithCurrentImage() override {}
    void buildNewSource() override {}
    void refreshFolderSelectionUI() override {}
    void validateFolderName() override {}
    void hidePicInfoPopup() override {}
    void validateAlerts() override {}
    void delayedValidateAlerts() override {}
    void removeThumbLayersFor(const std::vector<MySinglePic*>&) override {}
    void removeTrackLocationsFromPics(const std::vector<MySinglePic*>&) override {}
    void deselectAllTimelines() override {}
    void reimportPics(const std::vector<MySinglePic*>&, MySingleFolder&, MySingleFolder&) override {}
    void movedFilesOutOfFolder(MySingleFolder&, const std::vector<MySinglePic*>&, bool) override {}
    void movedFilesIntoFolder(MySingleFolder&, const std::vector<MySinglePic*>&, bool) override {}
    void picsChangedFolders(const std::vector<MySinglePic*>&) override {}

    std::vector<MySingleFolder*> folders;
    MediaFolder* selected = nullptr;
    std::optional<std::vector<MySinglePic*>> selection1;
    std::optional<std::vector<MySinglePic*>> selection2;
    std::vector<MySinglePic*> source;   // the filtered source (empty: every item in source order)
    std::optional<std::vector<MySinglePic*>>
        fullSource;   // the full source (none: the folders' items folder by folder)
    MySinglePic* main = nullptr;
    bool selectionListActive = false;
    std::vector<MySinglePic*> activePics;
    std::vector<MySinglePic*> selectedThumbs;
    std::vector<MySinglePic*> targets;
    std::vector<MySinglePic*> removedFromView;
    bool markersNeedUpdate = false;
    std::vector<MySinglePic*> fixedValuesRemoved;
    std::vector<MySinglePic*> leftWithoutThumbs;   // dropped from the thumbnail service's list
    RenameSheetOptions sheet;
    int snapshots = 0;
    int snapshotsReleased = 0;
    int modified = 0;
    int silenced = 0;
    bool savingInProgress = false;
    bool isBlocked = false;
    // The item the full-screen preview shows while it is in front.
    MySinglePic* fullScreenShown = nullptr;
    int previewSteps = 0;   // the preview chose its next item (or closed)
    MySinglePic* previewStepsTo = nullptr;
    int trashRunsEnded = 0;
    int dependentsLeft = 0;
    std::vector<bool> terminationReplies;
    int folderRemovals = 0;
    int removeAllEnded = 0;
};

// The items' save as a test wants it: every check passes and every save succeeds, except for the items named.
class FakeItemSave : public RunItemSave {
public:
    using RunItemSave::RunItemSave;
    bool save(MySinglePic& pic, ItemInPlaceSave::SaveFilesOfType filesOfType) override {
        saved.push_back(&pic);
        return !failingSaves.contains(&pic);
    }
    bool verify(MySinglePic& pic) override { return !failingChecks.contains(&pic); }
    void syncXMPDates(MySinglePic& pic) override { synced.push_back(&pic); }
    void calculateNewDates(MySinglePic& pic, const SaveOptions&) override { calculated.push_back(&pic); }
    void invalidPicErrorID(MySinglePic& pic, SaveErrorId errorId) override { invalidated.emplace_back(&pic, errorId); }
    void finish() override { ++finished; }
    DriverErrors driverErrors() const override { return {}; }
    void clearDriverErrors() override {}

    QSet<const MySinglePic*> failingSaves;
    QSet<const MySinglePic*> failingChecks;
    std::vector<MySinglePic*> saved;
    std::vector<MySinglePic*> synced;
    std::vector<MySinglePic*> calculated;
    std::vector<std::pair<MySinglePic*, SaveErrorId>> invalidated;
    int finished = 0;
};

// A temporary folder of small files, with the application's registered settings and the runs' error collection;
// XDG_DATA_HOME points into the temporary folder.
class SavingFixture {
public:
    SavingFixture() {
        platform::RegisteredDefaults::registerAll(defaults);
        QDir().mkpath(path());
    }
    QString path(const QString& name = {}) const {
        return name.isEmpty() ? m_dir.filePath(QStringLiteral("photos"))
                              : m_dir.filePath(QStringLiteral("photos/") + name);
    }
    QString tempPath(const QString& name) const { return m_dir.filePath(name); }
    QString write(const QString& name, const QByteArray& contents = "data") const {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(contents);
        return file.fileName();
    }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    QStringList files() const { return QDir(path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_dir;
    testing_support::ScopedEnv dataHome{"XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data")))};
    platform::UserDefaults defaults;
    ActionErrors errors;
};

// An item of the folder for a file written there; its place in the full source follows the order of creation.
inline MySinglePic* addFileItem(MySingleFolder& folder, const QString& name, platform::OptionalDate date,
                                int64_t indexInSource) {
    MySinglePic* pic = folder.addPic(std::make_shared<MySinglePic>(name, folder, DateSource::ExifOriginal, date));
    pic->setIndexInSource_full(indexInSource);
    pic->setIndexInFolder_full(indexInSource);
    return pic;
}

}   // namespace saving_testing
