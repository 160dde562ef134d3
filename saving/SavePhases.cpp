#include "saving/SavePhases.h"
#include "platform/ExpertChange.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemLivePhotoTimes.h"
#include "platform/FileTimes.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "saving/FolderAccess.h"
#include "saving/ProgressSheetModel.h"
#include "saving/RunItemSave.h"
#include "saving/RunUi.h"
#include "saving/SavingHub.h"
#include "platform/NotificationNames.h"

namespace {

using FilesOfType = ItemInPlaceSave::SaveFilesOfType;

std::vector<MySinglePic*> candidates(const MySingleFolder& folder, bool allItems) {
    std::vector<MySinglePic*> items;
    for (MySinglePic* pic : folder.sfPicDetails_fullArray()) {
        if (allItems || pic->changeStates().isUnsavedOrGroupHarmonized()) {
            items.push_back(pic);
        }
    }
    return items;
}

}   // namespace

std::vector<MySingleFolder*> SavePhases::foldersToSave(MySingleFolder* folder,
                                                       const std::vector<MySingleFolder*>& snapshot, bool allItems) {
    if (folder) {
        return {folder};
    }
    std::vector<MySingleFolder*> folders;
    for (MySingleFolder* listed : snapshot) {
        if ((allItems || listed->isUnsavedFolder()) && !listed->isEXIFIgnored() && listed->sfPics() > 0) {
            folders.push_back(listed);
        }
    }
    return folders;
}

void SavePhases::setStatusAndZero(const char* statusKey) const {
    RunUi& ui = m_context.ui;
    const QString status = platform::localized(QString::fromLatin1(statusKey));
    platform::runOnMainThread(
        [&ui, status] {
            ui.setSaveDatesPanelStatus(status);
            ui.setProgressValue(0.0);
        },
        true);
}

void SavePhases::progress(int64_t count, int64_t step, int64_t total) const {
    if (ProgressSheetModel::isProgressStep(count, step, total)) {
        RunUi& ui = m_context.ui;
        platform::runOnMainThread([&ui, count] { ui.setProgressValue(static_cast<double>(count)); }, true);
    }
}

void SavePhases::saveThread(MySingleFolder* folder, SaveRenameProcessType processType, bool allItems) {
    const SaveContext::Scope runContext(m_context.itemSave.context());
    setStatusAndZero("workPanelSave");
    m_syncXMPDataOnSave = m_context.defaults.integerForKey(QStringLiteral("syncXMPDataOnSave")) != 0;
    const std::vector<MySingleFolder*> folders = foldersToSave(folder, m_context.hub.droppedFoldersTempFix(), allItems);
    int64_t total = 0;
    for (const MySingleFolder* listed : folders) {
        total += allItems ? std::max<int64_t>(listed->sfPics(), 0) : listed->unsavedImagesCount();
    }
    RunUi& ui = m_context.ui;
    platform::runOnMainThread([&ui, total] { ui.setProgressMaxValue(static_cast<double>(total)); }, true);
    const int64_t step = ProgressSheetModel::piValueForCount(total);
    int64_t count = 0;
    // What every folder's saves may overwrite is kept on disk before the first of them, with one flush: a save cut
    // short can then name at the next start every file it did not come to.
    std::vector<MySinglePic*> toSave;
    for (MySingleFolder* saving : folders) {
        for (MySinglePic* pic : candidates(*saving, allItems)) {
            if (pic->indexInSource_full() >= 0) {
                toSave.push_back(pic);
            }
        }
    }
    m_context.itemSave.prepare(toSave);
    for (MySingleFolder* saving : folders) {
        saving->setFixedDates(0);
        saving->setSaveErrors(0);
        if (!FolderAccess::unlock(*saving, &m_context.errors)) {
            // A folder that cannot be written: every item that would have been saved says so; its changes stay.
            for (MySinglePic* pic : candidates(*saving, allItems)) {
                m_context.itemSave.invalidPicErrorID(*pic, SaveErrorId::Missing);
            }
            continue;
        }
        bool wroteFolder = false;
        std::vector<MySinglePic*> skipped;
        for (MySinglePic* pic : saving->sfPicDetails_fullArray()) {
            if (pic->indexInSource_full() < 0) {
                continue;
            }
            if (!allItems && !pic->changeStates().isUnsavedOrGroupHarmonized()) {
                skipped.push_back(pic);
                continue;
            }
            progress(++count, step, total);
            MySinglePic* dependent = pic->bundleDependentImage();
            bool written = false;
            if (dependent && !allItems && !pic->changeStates().isUnsavedIgnoringSaveError() &&
                !pic->changeStates().hasSaveError()) {
                // Here only because its group was harmonised: the dependent alone is written.
                written = m_context.itemSave.save(*dependent, FilesOfType::DependentAlone);
            } else {
                written = m_context.itemSave.save(*pic, FilesOfType::ItemAndDependent);
            }
            wroteFolder = wroteFolder || written;
            if (processType == SaveRenameProcessType::Save && !m_syncXMPDataOnSave) {
                pic->setIsInvalidDueToChangesAfterImport(false);
            } else if (!pic->isInvalidDueToChangesAfterImport()) {
                pic->setIsVerifiedDuringSave(true);
            }
        }
        if (wroteFolder) {
            if (processType == SaveRenameProcessType::Save) {
                forceFolderModDateUpdateFor(*saving);
            }
            platform::runOnMainThread([] { expertChange::post(ExpertChange::Saved); }, false);
        }
        platform::runOnMainThread([this, saving, &skipped] { clearDateValuesAfterSavingFolder(*saving, skipped); },
                                  true);
    }
}

void SavePhases::clearDateValuesAfterSavingFolder(MySingleFolder& folder, const std::vector<MySinglePic*>& skipped) {
    SavingHub& hub = m_context.hub;
    folder.refreshLocationMovedImages();
    folder.refreshExifDateTimeAddedImages();
    hub.clearUndoRedoFromFolder(folder);
    if (!skipped.empty()) {
        folder.updateSelectionZonesForUnchangedFiles(skipped);
    }
    std::vector<MySinglePic*> dateFailed;
    for (MySinglePic* pic : folder.sfPicDetails_fullArray()) {
        pic->setCompoundLivePhotoPrev(nullptr);
        pic->setCompoundLivePhotoNext(nullptr);
        pic->livePhotoTimes().setLivePhotoExactTimeCached(std::nullopt);
        if (pic->changeStates().hasSaveErrorTime()) {
            dateFailed.push_back(pic);
        }
    }
    folder.updateSelectionZonesForTimeErrorFiles(dateFailed);
    folder.refreshCompoundLivePhotosStates(m_context.defaults);
    folder.cleanupTimeZones();
    folder.validateTZCUnsaved();
    if (folder.sfEditMode() == EditMode::SingleItem) {
        folder.clearSinglePicModeImages();
        hub.updateSinglePicSelectionUI();
        return;
    }
    const double oldShift = folder.sfDateModificationsTimeInterval();
    const QString zero = QStringLiteral("0");
    folder.setDirection(QStringLiteral("+"), zero, zero, zero, zero);
    if (dateFailed.empty() || oldShift == 0.0) {
        return;
    }
    // The items whose date failed keep the shift as their own change, so that the next save can retry them.
    const bool inSelection = hub.isFolderInCurrentSelection(folder);
    if (inSelection) {
        hub.changeEditMode(folder);
    }
    if (folder.sfEditMode() != EditMode::SingleItem) {
        folder.setSfEditMode(EditMode::SingleItem);
    }
    for (MySinglePic* pic : dateFailed) {
        pic->dates().setSinglePicModification(oldShift);
        if (MySinglePic* dependent = pic->bundleDependentImage()) {
            dependent->dates().setSinglePicModification(oldShift);
        }
        folder.addSinglePicModeImage(*pic);
    }
    folder.sfUpdatePicsFromAndTill();
    if (inSelection) {
        hub.updateSinglePicSelectionUI();
    }
}

void SavePhases::syncXMPDataThread(MySingleFolder* folder, SaveRenameProcessType processType) {
    const SaveContext::Scope runContext(m_context.itemSave.context());
    setStatusAndZero("workPanelSyncXMP");
    std::vector<MySingleFolder*> folders;
    for (MySingleFolder* listed :
         folder ? std::vector<MySingleFolder*>{folder} : m_context.hub.droppedFoldersTempFix()) {
        if (!listed->isEXIFIgnored()) {
            folders.push_back(listed);
        }
    }
    int64_t total = 0;
    for (const MySingleFolder* listed : folders) {
        for (const MySinglePic* pic : listed->sfPicDetails_fullArray()) {
            total += pic->indexInSource_full() >= 0 ? 1 : 0;
        }
    }
    const int64_t step = ProgressSheetModel::piValueForCount(total);
    int64_t count = 0;
    for (MySingleFolder* syncing : folders) {
        const bool unlocked = FolderAccess::unlock(*syncing);
        for (MySinglePic* pic : syncing->sfPicDetails_fullArray()) {
            if (pic->indexInSource_full() < 0) {
                continue;
            }
            if (pic->isVerifiedDuringSave() && !pic->isInvalidDueToChangesAfterImport()) {
                progress(++count, step, total);
                if (unlocked && shouldSyncXmpChangesForPic(*pic)) {
                    m_context.itemSave.syncXMPDates(*pic);
                    if (MySinglePic* dependent = pic->bundleDependentImage();
                        dependent && shouldSyncXmpChangesForPic(*dependent)) {
                        m_context.itemSave.syncXMPDates(*dependent);
                    }
                }
            } else {
                progress(++count, step, total);
            }
            if (processType == SaveRenameProcessType::Save) {
                pic->setIsInvalidDueToChangesAfterImport(false);
                pic->setIsVerifiedDuringSave(false);
            }
        }
    }
}

bool SavePhases::shouldSyncXmpChangesForPic(const MySinglePic& pic) {
    if (!dateSource::hasStillDateTags(pic.spType())) {
        return false;
    }
    if (pic.dates().isCreaXmp() || pic.dates().isDigiXmp() || pic.dates().isModiXmp() ||
        pic.changeStates().hasSaveError()) {
        return false;
    }
    return !pic.isInvalidDueToChangesAfterImport();
}

void SavePhases::forceFolderModDateUpdateFor(const MySingleFolder& folder) {
    platform::FileTimes::setModificationTime(folder.sfFolderPath(), platform::Date::now());
}
