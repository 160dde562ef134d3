#include "shell/saving/ShellSavingHub.h"

#include "saving/StaticAlerts.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/grid/VQSController.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MapSelectionController.h"
#include "shell/window/HubModeQueries.h"

#include "folders/import/ImportBookkeeping.h"
#include "folders/import/LateLoading.h"
#include "folders/import/MediaReimport.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemImageValues.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "tracks/LOTController.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtCore/QTimer>

ShellSavingHub::ShellSavingHub(Host& host) : m_app(host) {}

void ShellSavingHub::startSaveRenameOfType(SaveRenameProcessType processType) {
    m_app.theDataSource().startSaveRename(saveRenameProcessType::renamesEveryFolder(processType));
}

std::vector<MySingleFolder*> ShellSavingHub::droppedFoldersTempFix() const {
    return m_app.theDataSource().droppedFoldersTempFix();
}

std::vector<MySingleFolder*> ShellSavingHub::droppedFoldersTempFixRename() const {
    return m_app.theDataSource().droppedFoldersTempFixRename();
}

void ShellSavingHub::endSaveRename() { m_app.theDataSource().endSaveRename(); }

std::vector<MySingleFolder*> ShellSavingHub::unsavedFolders() const { return m_app.theDataSource().unsavedFolders(); }

void ShellSavingHub::willModifyFolders(const std::vector<MySingleFolder*>& folders) {
    m_app.theDataSource().willModifyFolders(folders);
}

void ShellSavingHub::didModifyFolders(const std::vector<MySingleFolder*>& folders) {
    m_app.theDataSource().didModifyFolders(folders);
}

QString ShellSavingHub::userDateText(platform::Date date) const {
    const auto msecs = static_cast<qint64>(date.secondsSince1970() * 1000.0);
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(msecs), QLocale::ShortFormat);
}

MyTimeline& ShellSavingHub::origin() const { return m_app.timelinesController().timeline_previewOrigin(); }

MediaFolder* ShellSavingHub::selectedFolder() const { return m_app.selectedFolder(); }

std::vector<MySinglePic*> ShellSavingHub::sourceFull() const { return m_app.timelinesController().source_full(); }

std::optional<std::vector<MySinglePic*>> ShellSavingHub::sortedAllSelectedThumbs(int timeline) const {
    const MyTimelinesController& timelines = m_app.timelinesController();
    const MyTimeline* shown = timeline == 2 ? timelines.theTimelineView_2() : &timelines.theTimelineView_1();
    if (!shown || !shown->picSelection()) {
        return std::nullopt;
    }
    return shown->sortedAllSelectedThumbsArray();
}

bool ShellSavingHub::isFolderInCurrentSelection(const MediaFolder& folder) const {
    MediaFolder* selected = m_app.selectedFolder();
    if (!selected) {
        return false;
    }
    for (MediaFolder* member : selected->folders()) {
        if (member == &folder) {
            return true;
        }
    }
    return selected == &folder;
}

RenameSheetOptions ShellSavingHub::renameSheetOptions() const { return m_options ? m_options() : RenameSheetOptions{}; }

void ShellSavingHub::silenceImports() { m_app.importBookkeeping().silenceImports(); }

void ShellSavingHub::resumeImports() {
    if (m_app.importBookkeeping().areImportsSilenced()) {
        m_app.importBookkeeping().resumeImports();
    }
}

void ShellSavingHub::setIsStandardBlocked(bool blocked) { m_app.setIsStandardBlocked(blocked); }

void ShellSavingHub::showErrorLog(const QString& text) { m_app.showErrorLog(text); }

bool ShellSavingHub::isAnyPrevOpening() const { return HubModeQueries::isAnyPrevOpening(m_app.previewState()); }

void ShellSavingHub::setNeedsDisplayOnTimelines() {
    platform::NotificationCenter::main().post(notifications::kFullRefreshWithoutSelectionChange);
}

void ShellSavingHub::setNeedsDisplayOnGrids() { setNeedsDisplayOnTimelines(); }

void ShellSavingHub::setIsSavingInProgress(bool saving) { m_app.setIsSavingInProgress(saving); }

void ShellSavingHub::resetDateControlsAfterRun() {
    // Saved dates and new names move items in the source; the folder list shows the saved state.
    m_app.buildNewSource();
    platform::NotificationCenter::main().post(notifications::kReloadThumbs);
}

void ShellSavingHub::clearUndoRedoFromFolder(MySingleFolder& folder) { m_app.clearUndoRedoAfterSave(folder); }

void ShellSavingHub::replyToApplicationShouldTerminate(bool terminate) {
    m_app.replyToApplicationShouldTerminate(terminate);
}

std::vector<MySinglePic*> ShellSavingHub::previewOriginSelection() const {
    if (MySinglePic* shown = fullScreenItem()) {
        return {shown};
    }
    return origin().sortedAllSelectedThumbsArray();
}

void ShellSavingHub::finishFolderRemoval() { m_app.finishFolderRemovalAfterSave(); }

void ShellSavingHub::finishRemoveAllFolders() { m_app.verifiedFinishRemoveAllFolders(); }

void ShellSavingHub::removeAllFoldersEnded() { m_app.removeAllFoldersEnded(); }

MySinglePic* ShellSavingHub::previewOriginMainItem() const {
    MySinglePic* shown = fullScreenItem();
    return shown ? shown : origin().picSelection();
}

bool ShellSavingHub::isFspInFront() const { return HubModeQueries::isFSPFront(m_app.previewState()); }

bool ShellSavingHub::isFspOrVqsFspInFront() const { return HubModeQueries::isFspOrVqsFspInFront(m_app.previewState()); }

MySinglePic* ShellSavingHub::fullScreenItem() const {
    const AppFullScreenPreview* preview = m_app.existingFullScreenPreview();
    return preview ? preview->controller().itemActedOn() : nullptr;
}

void ShellSavingHub::trashRunEnded() {
    if (AppFullScreenPreview* preview = m_app.existingFullScreenPreview()) {
        preview->controller().resumeSlideShow();
    }
}

void ShellSavingHub::dependentFilesLeft() {
    if (AppFullScreenPreview* preview = m_app.existingFullScreenPreview()) {
        preview->controller().showShownItemAgain();
    }
}

bool ShellSavingHub::stepFullScreenPreviewAfterTrashing() {
    AppFullScreenPreview* preview = m_app.existingFullScreenPreview();
    if (!preview || !preview->controller().itemActedOn() || preview->controller().isVqsFspShowing()) {
        return false;
    }
    preview->controller().updateSelectionAfterTrashingButBeforeRebuildingSource();
    return true;
}

std::vector<MySinglePic*> ShellSavingHub::filteredSource() const { return origin().source_filtered(); }

std::vector<MySinglePic*> ShellSavingHub::sortedVisibleThumbsFromSelectedFolder() const {
    return origin().sortedVisibleThumbsFromSelectedFolder();
}

void ShellSavingHub::setPicSelectionSilent(MySinglePic& pic) { origin().setPicSelectionSilent(&pic); }

void ShellSavingHub::selectThumb(MySinglePic& pic) { origin().selectThumb(&pic); }

void ShellSavingHub::selectThumbKeepingMultiSelection(MySinglePic& pic) {
    origin().selectThumbPossiblyKeepingMultiSelection(&pic, true);
}

void ShellSavingHub::setSelectionTarget(MySinglePic& pic) { origin().setCurrentSelectionTarget(&pic); }

void ShellSavingHub::multiSelectionReplaceAll(const std::vector<MySinglePic*>& pics) {
    origin().setSelectedThumbs(pics);
}

void ShellSavingHub::multiSelectionRemoveAll() { origin().deselectAll(); }

void ShellSavingHub::multiSelectionAddFromSet(const std::vector<MySinglePic*>& pics) {
    for (MySinglePic* pic : pics) {
        origin().multiSelectionAddRaw(pic);
    }
}

void ShellSavingHub::buildNewSource() { m_app.buildNewSource(); }

void ShellSavingHub::refreshFolderSelectionUI() {
    platform::NotificationCenter::main().post(notifications::kReloadThumbs);
}

void ShellSavingHub::removeThumbLayersFor(const std::vector<MySinglePic*>& pics) {
    for (MySinglePic* pic : pics) {
        m_app.removePicLayers(*pic);
    }
}

void ShellSavingHub::removeUnverified(const std::vector<MySinglePic*>& pics) {
    // The timelines that hold the items let go of them before their folders do; one that moved on already (the
    // full-screen preview's, which stepped to its next item) keeps its selection, so the preview never finds
    // itself without an item meanwhile.
    const auto holds = [&pics](const MyTimeline& timeline) {
        return std::any_of(pics.begin(), pics.end(), [&timeline](MySinglePic* pic) {
            return timeline.picSelection() == pic || timeline.multiSelectionNEW().contains(pic);
        });
    };
    MyTimelinesController& timelines = m_app.timelinesController();
    for (MyTimeline* timeline : {&timelines.theTimelineView_1(), timelines.theTimelineView_2()}) {
        if (timeline && holds(*timeline)) {
            timeline->deselectAll();
        }
    }
    for (const auto& [folder, part] : MediaReimport::splitByRealFolder(pics)) {
        folder->movedFilesOutOfFolderAndDeletingThem(part);
        folder->updateFolderValuesOnPicMove();
    }
    m_app.buildNewSource();
}

void ShellSavingHub::reimportPics(const std::vector<MySinglePic*>& pics, MySingleFolder& from, MySingleFolder& to) {
    // Media moved out of a folder that ignored their metadata: the target reads them anew.
    m_app.mediaReimport().reimportPics(pics, from, to);
}

void ShellSavingHub::deselectAllTimelines() {
    MyTimelinesController& timelines = m_app.timelinesController();
    timelines.theTimelineView_1().deselectAll();
    if (MyTimeline* second = timelines.theTimelineView_2()) {
        second->deselectAll();
    }
}

void ShellSavingHub::rememberMirrorMultiSelection() {
    if (MyTimeline* mirror = m_app.timelinesController().timeline_mirror_nonPrevOrigin()) {
        mirror->rememberMultiSelection();
    }
}

void ShellSavingHub::restoreMirrorMultiSelection() {
    if (MyTimeline* mirror = m_app.timelinesController().timeline_mirror_nonPrevOrigin()) {
        mirror->revalidateMultiSelection();
        mirror->redrawAll();
    }
}

bool ShellSavingHub::isMapActive() const {
    const MapPlaceController* map = m_app.mapPlace();
    return map && map->isMapActive();
}

bool ShellSavingHub::isPicPartOfRestrictedNavSource(const MySinglePic& pic) const {
    const MapPlaceController* map = m_app.mapPlace();
    return map && map->selectionController().isPicPartOfRestrictedNavSource(pic);
}

void ShellSavingHub::removeTrackLocationsFromPics(const std::vector<MySinglePic*>& pics) {
    m_app.tracks().removeTrackLocationsFromPics(pics);
}

void ShellSavingHub::setMarkersNeedUpdate(bool needsUpdate) { m_app.setMarkersNeedUpdate(needsUpdate); }

void ShellSavingHub::removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh) {
    m_app.removeFixedValuesFor(pics, refresh);
}

void ShellSavingHub::removeImageWithoutThumb(MySinglePic& pic) {
    m_app.thumbsController().removeImageWithoutThumb(pic);
}

bool ShellSavingHub::isVqsSelectionModeVisible() const {
    return HubModeQueries::isVqsSelectionModeVisible(m_app.previewState());
}

void ShellSavingHub::updateSinglePicSelectionUI() { m_app.updateSinglePicSelectionUI(); }

void ShellSavingHub::changeEditMode(MySingleFolder& folder) {
    m_app.changeEditMode(folder.sfEditMode() == EditMode::SingleItem ? EditMode::Folder : EditMode::SingleItem, folder);
}

void ShellSavingHub::lateRefreshImportedStateFor(MySingleFolder& folder, MySinglePic& pic) {
    if (folder.isDisconnected()) {
        return;
    }
    if (!mediaItem::isMovie(pic) && !folder.isEXIFIgnored() &&
        !(mediaItem::wasLocationDataSearched(pic) &&
          metadataIncludedState::isIncluded(mediaItem::metaDataIncludedState(pic)))) {
        mediaItem::imageValues(pic).completeImageValuesLater();
    }
    LateLoading::refreshImportedStateFor(folder, pic, m_app.lateLoadSessionId());
}

void ShellSavingHub::selectFolderWithCurrentImage() { m_app.perform(CommandId::SelectFolderWithCurrentImage, 0); }

void ShellSavingHub::validateFolderName() { m_app.refreshFolderBar(); }

bool ShellSavingHub::isSelectionListActive() const { return m_app.previewState().listVisibleAndActive; }

std::vector<MySinglePic*> ShellSavingHub::sortedActivePics() const { return m_app.selectionListItems(); }

bool ShellSavingHub::isBivActivated() const {
    const MyPicInfoController* info = m_app.existingPicInfoController();
    return info && info->isBivActivated();
}

void ShellSavingHub::hidePicInfoPopup() {
    if (MyPicInfoController* info = m_app.existingPicInfoController()) {
        info->hidePicInfoPopup();
    }
}

void ShellSavingHub::validateAlerts() { m_app.staticAlerts().validateAlerts(); }

void ShellSavingHub::delayedValidateAlerts() { m_app.staticAlerts().delayedValidateAlerts(); }

bool ShellSavingHub::shelfHoldsAnyOf(const std::vector<MySinglePic*>& pics) const {
    const PicSet* shelf = m_app.timelinesController().source_allShelfs();
    return shelf && std::any_of(pics.begin(), pics.end(), [shelf](MySinglePic* pic) { return shelf->contains(pic); });
}

void ShellSavingHub::movedFilesOutOfFolder(MySingleFolder& folder, const std::vector<MySinglePic*>& pics,
                                           bool isFinal) {
    for (MySinglePic* pic : pics) {
        if (isFinal) {
            m_app.timelinesController().removePicFromSubTLs(*pic);
        }
        m_app.removePicLayers(*pic);
    }
    folder.sfUpdatePicsFromAndTill();
}

void ShellSavingHub::movedFilesIntoFolder(MySingleFolder& folder, const std::vector<MySinglePic*>& pics, bool) {
    if (m_app.userDefaults().boolForKey(QStringLiteral("createFileGroupsOnMovingFilesToo"))) {
        QSet<QString> names;
        for (const MySinglePic* pic : pics) {
            names.insert(mediaItem::spName(*pic));
        }
        folder.checkForPossibleBundles(names, false, m_app.importBookkeeping());
    }
    folder.sfUpdatePicsFromAndTill();
}

void ShellSavingHub::picsChangedFolders(const std::vector<MySinglePic*>& pics) {
    if (MySidebarController* sidebar = m_app.sidebarController()) {
        sidebar->picsChangedFolders(pics);
    }
}
