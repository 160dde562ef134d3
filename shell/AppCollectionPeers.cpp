#include "shell/AppCollectionPeers.h"

#include "shell/datetime/AppDateEngines.h"
#include "shell/datetime/SystemZoneFollowing.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/grid/GridPlace.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/saving/SavingController.h"
#include "shell/sidebar/FolderOutlineSidebar.h"
#include "shell/state/AppStateTray.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/status/StatusTexts.h"

#include "commands/CommandId.h"
#include "datetime/UndoRestoration.h"
#include "folders/FolderGrids.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/watch/FolderWatchController.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "saving/SaveRenameRun.h"
#include "saving/StaticAlerts.h"
#include "state/MyAppStateTrayController.h"
#include "timeline/controller/MyTimelinesController.h"

// --- The hub ---------------------------------------------------------------------------------------------------------

void AppController::AppCollectionHub::deleteFolder(MySingleFolder& folder) {
    m_app.m_gridFolders->removeFolderFromGrids(folder);
    m_app.m_timelinesController->removeFolder(folder);
    clearUndoRedoFromFolder(folder);
    removeFolderFromStaticAlerts(folder);
}

void AppController::AppCollectionHub::clearUndoRedoFromFolder(MySingleFolder& folder) {
    m_app.m_dateEngines->undoRestoration().clearUndoRedoFromFolder(folder);
}

void AppController::AppCollectionHub::removeFolderFromStaticAlerts(MySingleFolder& folder) {
    m_app.m_staticAlerts->removeFolderFromStaticAlerts(folder);
}

void AppController::AppCollectionHub::clearAllFromAllFolders() {
    m_app.m_dateEngines->undoRestoration().clearAllFromAllFolders();
    m_app.m_staticAlerts->clear();
}

void AppController::AppCollectionHub::delayedValidateAlerts() { m_app.m_staticAlerts->delayedValidateAlerts(); }

void AppController::AppCollectionHub::validateAlerts() { m_app.m_staticAlerts->validateAlerts(); }

void AppController::AppCollectionHub::validateStaticAlertsForFolder(MySingleFolder& folder) {
    m_app.m_staticAlerts->validateStaticAlertsForFolder(folder);
}

void AppController::AppCollectionHub::resumeImports() { m_app.m_importBookkeeping->resumeImports(); }

bool AppController::AppCollectionHub::isThumbDateViewActive() const {
    const ThumbDateView* view = m_app.m_thumbDateView.get();
    return view && (view->isVisible() || view->isOpening());
}

void AppController::AppCollectionHub::tdvAbortDateChange() {
    if (ThumbDateView* view = m_app.m_thumbDateView.get()) {
        view->tdvAbortDateChange();
    }
}

bool AppController::AppCollectionHub::isMediaInfoPopoverOpen() const {
    return m_app.m_picInfoController && m_app.m_picInfoController->isBivVisible();
}

void AppController::AppCollectionHub::closeMediaInfoPopover() {
    if (MyPicInfoController* info = m_app.m_picInfoController.get()) {
        info->closePicInfoPopup();
    }
}

bool AppController::AppCollectionHub::isStateChangingInProgress() const {
    return m_app.stateTray() && m_app.stateTray()->controller().isStateChangingInProgress();
}

void AppController::AppCollectionHub::showTempStatus(const QString& text) { m_app.m_statusTexts->showTempStatus(text); }

QString AppController::AppCollectionHub::userDateText(platform::Date date) const {
    return m_app.userDateFormatter()->stringFromDate(date);
}

bool AppController::AppCollectionHub::isSavingLimitedToCompound() const {
    return m_app.m_savingController && m_app.m_savingController->run().isSavingLimitedToCompound();
}

MySinglePic* AppController::AppCollectionHub::revealTargetPic() const {
    if (HubModeQueries::isVqsFspModeFront(m_app.previewState())) {
        if (const AppFullScreenPreview* preview = m_app.existingFullScreenPreview()) {
            if (MySinglePic* targeted = preview->controller().itemActedOn()) {
                return targeted;
            }
        }
    }
    return m_app.m_timelinesController->timeline_previewOrigin().picSelection();
}

// --- The timelines ---------------------------------------------------------------------------------------------------

int64_t AppController::AppCollectionTimelines::fullSourceCount() const {
    return m_app.m_timelinesController->fullSourceCount();
}

MySinglePic* AppController::AppCollectionTimelines::lastFullSourceItem() const {
    return m_app.m_timelinesController->lastFullSourceItem();
}

void AppController::AppCollectionTimelines::removeFolder(MySingleFolder& folder) {
    m_app.m_timelinesController->removeFolder(folder);
}

void AppController::AppCollectionTimelines::removeAllFolders() { m_app.m_timelinesController->removeAllFolders(); }

void AppController::AppCollectionTimelines::clearVisibleTimelines() {
    m_app.m_timelinesController->clearVisibleTimelines();
}

void AppController::AppCollectionTimelines::clearPreFilterStates() {
    m_app.m_timelinesController->clearPreFilterStates();
}

bool AppController::AppCollectionTimelines::hasRandomSource() const {
    return m_app.m_timelinesController->hasRandomSource();
}

void AppController::AppCollectionTimelines::dropTrashedItemsFromRandomSource() {
    m_app.m_timelinesController->dropTrashedItemsFromRandomSource();
}

void AppController::AppCollectionTimelines::endSlideshowOnlyMode() {
    m_app.perform(CommandId::ChangeSlideshowOnlyMode, 0);
}

// --- The outline -----------------------------------------------------------------------------------------------------

void AppController::AppCollectionSidebar::selectFolder(MediaFolder* folder) {
    if (m_app.m_outlineSidebar) {
        m_app.m_outlineSidebar->selectFolder(folder);
    }
}

void AppController::AppCollectionSidebar::deselectAllFolderRows() {
    if (m_app.m_outlineSidebar) {
        m_app.m_outlineSidebar->deselectAllFolderRows();
    }
}

bool AppController::AppCollectionSidebar::hasSelectedFolderRow() const {
    return m_app.m_outlineSidebar && m_app.m_outlineSidebar->hasSelectedFolderRow();
}

void AppController::AppCollectionSidebar::addFolderToFolderSelection(MySingleFolder& folder) {
    if (m_app.m_outlineSidebar) {
        m_app.m_outlineSidebar->addFolderToFolderSelection(folder);
    }
}

void AppController::AppCollectionSidebar::refreshAfterRemovingWithout() {
    if (m_app.m_outlineSidebar) {
        m_app.m_outlineSidebar->refreshAfterRemovingWithout();
    }
}

void AppController::AppCollectionSidebar::rebuildAllFolders() {
    if (m_app.m_outlineSidebar) {
        m_app.m_outlineSidebar->rebuildAllFolders();
    }
}

void AppController::AppCollectionSidebar::reloadAllFoldersInfos() {
    if (m_app.m_outlineSidebar) {
        m_app.m_outlineSidebar->reloadAllFoldersInfos();
    }
}

// --- The watching ----------------------------------------------------------------------------------------------------

FolderWatching& AppController::AppCollectionWatching::watcher() const { return *m_app.m_folderWatch; }

int32_t AppController::AppCollectionWatching::watchDirectory(MySingleFolder& folder) {
    return watcher().watchDirectory(folder);
}

void AppController::AppCollectionWatching::stopWatching(MySingleFolder& folder) { watcher().stopWatching(folder); }

void AppController::AppCollectionWatching::processDeletionOfFolder(MySingleFolder& folder) {
    watcher().processDeletionOfFolder(folder);
}

void AppController::AppCollectionWatching::processRenamingOfFolder(MySingleFolder& folder) {
    watcher().processRenamingOfFolder(folder);
}

void AppController::AppCollectionWatching::forceRevalidateFolder(MySingleFolder& folder) {
    watcher().forceRevalidateFolder(folder);
}

void AppController::AppCollectionWatching::willModifyFolders(const std::vector<MySingleFolder*>& folders) {
    watcher().willModifyFolders(folders);
}

void AppController::AppCollectionWatching::didModifyFolders(const std::vector<MySingleFolder*>& folders) {
    watcher().didModifyFolders(folders);
}

void AppController::AppCollectionWatching::willModifyFolderExtraVerified(MySingleFolder& folder) {
    watcher().willModifyFolderExtraVerified(folder);
}

// --- The folders' access ---------------------------------------------------------------------------------------------

FolderUnlockEvents& AppController::folderUnlockEvents() const { return *m_folderUnlockEvents; }

void AppController::AppFolderUnlockEvents::handleFirstUnlockError(MySingleFolder& folder) {
    if (m_app.m_folderWatch) {
        m_app.m_folderWatch->handleFirstUnlockError(folder);
    }
}

void AppController::AppFolderUnlockEvents::repairUnlockError(MySingleFolder& folder, const QString& path) {
    if (m_app.m_folderWatch) {
        m_app.m_folderWatch->repairUnlockError(folder, path);
    }
}

std::optional<QString> AppController::AppFolderUnlockEvents::grantedFolderCovering(const QString& path) const {
    return m_app.m_folderWatch ? m_app.m_folderWatch->grantedFolderCovering(path) : std::nullopt;
}

void AppController::AppCollectionWatching::didModifyFolderExtraVerified(MySingleFolder& folder) {
    watcher().didModifyFolderExtraVerified(folder);
}
