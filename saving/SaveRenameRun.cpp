#include "saving/SaveRenameRun.h"

#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/FileState.h"
#include "media/item/ImportedState.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/writing/SaveOptions.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "saving/ActionErrors.h"
#include "saving/ErrorAlert.h"
#include "saving/FolderAccess.h"
#include "saving/PreSaveAlertModel.h"
#include "saving/ProgressSheetModel.h"
#include "saving/InterruptedSaveNotice.h"
#include "saving/RunItemSave.h"
#include "saving/RunUi.h"
#include "saving/SavingHub.h"

#include <QtCore/QLocale>

namespace {

const QString kRenameAtSave = QStringLiteral("renameAtSave");
// The setting's numbers: after the save, rename the saved folders, or every open folder; other numbers rename none.
constexpr int kRenameAtSaveSavedFolders = 1;
constexpr int kRenameAtSaveEveryFolder = 2;
// The pre-process thread updates the bar at every this many items (and at the last).
constexpr int64_t kPreProcessStep = 100;

QString count(int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); }

}   // namespace

SaveRenameRun::SaveRenameRun(Context context, Threading threading)
    : m_context(context), m_threading(threading),
      m_savePhases({context.ui, context.hub, context.errors, context.defaults, context.itemSave}),
      m_renamePhase({context.ui, context.hub, context.errors, context.defaults, context.itemSave}) {}

SaveRenameRun::~SaveRenameRun() { joinThread(); }

MediaFolder* SaveRenameRun::selectedFolder() const { return m_context.hub.selectedFolder(); }

bool SaveRenameRun::isUnsavedFolder(MediaFolder* folder) {
    if (auto* single = singleFolderOf(folder)) {
        return single->isUnsavedFolder();
    }
    if (auto* compound = compoundFolderOf(folder)) {
        return compound->isUnsavedFolder();
    }
    return false;
}

bool SaveRenameRun::isCurrentFolderModified() const { return isUnsavedFolder(selectedFolder()); }

// --- Entry actions ------------------------------------------------------------------------------------------------

void SaveRenameRun::dateValuesSave(Sender sender) {
    m_context.hub.silenceImports();
    if (sender != Sender::Express && sender != Sender::Hub) {
        m_isSavingPhotosWithoutDateChanges = false;
    }
    showRenameSheetOfType(m_isSavingPhotosWithoutDateChanges ? RenameSheetType::SaveCurrentEvenWithoutDateChanges
                                                             : RenameSheetType::SaveCurrent);
}

void SaveRenameRun::dateValuesSaveAll(Sender sender) {
    m_context.hub.silenceImports();
    if (sender != Sender::Express && sender != Sender::Hub) {
        m_isSavingPhotosWithoutDateChanges = false;
    }
    showRenameSheetOfType(m_isSavingPhotosWithoutDateChanges ? RenameSheetType::SaveAllEvenWithoutDateChanges
                                                             : RenameSheetType::SaveAll);
}

void SaveRenameRun::dateValuesSaveEvenWithoutDateChanges() {
    m_isSavingPhotosWithoutDateChanges = true;
    dateValuesSave(Sender::Hub);
}

void SaveRenameRun::dateValuesSaveAllEvenWithoutDateChanges() {
    m_isSavingPhotosWithoutDateChanges = true;
    dateValuesSaveAll(Sender::Hub);
}

void SaveRenameRun::renameCurrent(Sender sender) {
    m_context.hub.silenceImports();
    if (sender != Sender::Save && isCurrentFolderModified()) {
        confirmSaveBeforeRename(1);
        return;
    }
    showRenameSheetOfType(RenameSheetType::RenameCurrent);
}

void SaveRenameRun::renameAll(Sender sender) {
    m_context.hub.silenceImports();
    if (sender != Sender::Save && m_context.hub.isAnyFolderModified()) {
        confirmSaveBeforeRename(2);
        return;
    }
    showRenameSheetOfType(RenameSheetType::RenameAll);
}

void SaveRenameRun::confirmSaveBeforeRename(int which) {
    ConfirmationAlert alert;
    const auto text = [](const char* key) { return platform::localized(QString::fromLatin1(key)); };
    if (which == 2) {
        const int64_t unsaved = static_cast<int64_t>(m_context.hub.unsavedFolders().size());
        alert.buttons.append(text("confirmSaveBeforeRenameDefaultButtonAll"));
        alert.message = unsaved == 1 ? text("confirmSaveBeforeRenameMessageTextAll_single")
                                     : text("confirmSaveBeforeRenameMessageTextAll_multi").arg(count(unsaved));
    } else {
        alert.buttons.append(text("confirmSaveBeforeRenameDefaultButtonCurrent"));
        auto* compound = compoundFolderOf(selectedFolder());
        if (!compound) {
            alert.message = text("confirmSaveBeforeRenameMessageTextCurrent");
        } else {
            const int64_t unsaved = compound->unsavedSubfolders();
            alert.message = unsaved == 1
                                ? text("confirmSaveBeforeRenameMessageTextCurrent_compoundSingle")
                                : text("confirmSaveBeforeRenameMessageTextCurrent_compoundMulti").arg(count(unsaved));
        }
    }
    alert.informative = text("confirmSaveBeforeRenameInformativeText");
    alert.buttons.append(text("confirmSaveBeforeRenameOtherButton"));
    SavingHub& hub = m_context.hub;
    hub.setIsStandardBlocked(true);
    m_context.ui.showConfirmation(alert, [this, which, &hub](int returnCode, bool) {
        hub.setIsStandardBlocked(false);
        if (returnCode != RunUi::kFirstButton) {
            hub.resumeImports();
            return;
        }
        // The rename becomes a save that renames afterwards; the entry silences the imports once more.
        hub.resumeImports();
        if (which == 1) {
            m_context.defaults.setValue(kRenameAtSave, kRenameAtSaveSavedFolders);
            m_context.defaults.setValue(QStringLiteral("renameAtSave_prefersCompoundAltOption"),
                                        selectedFolder() && selectedFolder()->isCompound());
            dateValuesSave(Sender::Other);
        } else {
            m_context.defaults.setValue(kRenameAtSave, kRenameAtSaveEveryFolder);
            dateValuesSaveAll(Sender::Other);
        }
    });
}

// --- Sheet glue ---------------------------------------------------------------------------------------------------

void SaveRenameRun::showRenameSheetOfType(RenameSheetType sheetType) {
    m_context.hub.setIsStandardBlocked(true);
    m_context.ui.showRenameSheetOfType(sheetType);
}

void SaveRenameRun::closeRenameSheet(RenameSheetType renameSheetType) {
    switch (renameSheetType) {
    case RenameSheetType::RenameCurrent:
        proceedWithRenameCurrent();
        break;
    case RenameSheetType::RenameAll:
        proceedWithRenameAll();
        break;
    case RenameSheetType::SaveCurrent:
        proceedWithDateValuesSave();
        break;
    case RenameSheetType::SaveAll:
        proceedWithDateValuesSaveAll();
        break;
    default:
        break;   // a sheet's stored type is never one of the others
    }
}

void SaveRenameRun::abortRenameSheet(Sender sender) {
    m_context.hub.setIsStandardBlocked(false);
    if (sender == Sender::Hub) {
        return;
    }
    giveUpWaitingAction();
}

void SaveRenameRun::proceedWithRenameCurrent() {
    processPics(true,
                isCurrentFolderModified() ? SaveRenameProcessType::SaveThenRename : SaveRenameProcessType::Rename);
}

void SaveRenameRun::proceedWithRenameAll() {
    processPics(false, m_context.hub.isAnyFolderModified() ? SaveRenameProcessType::SaveThenRenameAll
                                                           : SaveRenameProcessType::Rename);
}

SaveRenameProcessType SaveRenameRun::processTypeOfSave() const {
    switch (m_context.defaults.integerForKey(kRenameAtSave)) {
    case kRenameAtSaveSavedFolders:
        return SaveRenameProcessType::SaveThenRename;
    case kRenameAtSaveEveryFolder:
        return SaveRenameProcessType::SaveThenRenameAll;
    default:
        return SaveRenameProcessType::Save;
    }
}

void SaveRenameRun::proceedWithDateValuesSave() { processPics(true, processTypeOfSave()); }

void SaveRenameRun::proceedWithDateValuesSaveAll() { processPics(false, processTypeOfSave()); }

// --- The run ------------------------------------------------------------------------------------------------------

void SaveRenameRun::startThread(std::function<void()> work) {
    joinThread();
    if (m_threading == Threading::OnCaller) {
        work();
        return;
    }
    m_thread = std::thread(std::move(work));
}

void SaveRenameRun::joinThread() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void SaveRenameRun::processPics(bool currentFolderOnly, SaveRenameProcessType processType) {
    SavingHub& hub = m_context.hub;
    RunUi& ui = m_context.ui;
    // What a save that died part-way (another instance's, say) left half written goes back before anything is saved.
    InterruptedSaveNotice::rollBackAndTell(ui);
    Arguments arguments{processType, nullptr};
    MediaFolder* selected = selectedFolder();
    if (currentFolderOnly && selected && selected->isCompound()) {
        m_isSavingLimitedToCompound = true;
    } else {
        m_isSavingLimitedToCompound = false;
        if (currentFolderOnly) {
            arguments.folder = singleFolderOf(selected);
        }
    }
    hub.startSaveRenameOfType(processType);
    m_context.itemSave.setSavingPhotosWithoutDateChanges(m_isSavingPhotosWithoutDateChanges);

    m_paused = false;
    ui.setUpSaveDatesPanel({});
    ui.runProgressSheet([this, arguments] { startThread([this, arguments] { preProcessThread(arguments); }); });
    joinThread();
    if (m_paused) {
        PreSaveAlertModel alert(m_context.itemSave.preSaveErrors(), processType);
        if (!ui.runPreSaveAlert(alert)) {
            // Aborted: nothing is written.
            alert.abortPicker();
            hub.setIsSavingInProgress(false);
            m_context.itemSave.setPreSaveErrors({});
            hub.setIsStandardBlocked(false);
            hub.endSaveRename();
            giveUpWaitingAction();
            return;
        }
        alert.confirmPicker();
        ui.setUpSaveDatesPanel({});
        ui.runProgressSheet(
            [this, arguments] { startThread([this, arguments] { continueProcessThread(arguments); }); });
        joinThread();
    }
    endOfRun();
}

void SaveRenameRun::addErrors(const QSet<QString>& keys, const MySinglePic& pic, PreSaveErrors& errors) {
    for (const QString& key : keys) {
        errors[key].insert(&pic);
    }
}

void SaveRenameRun::preProcessThread(Arguments arguments) {
    const SaveContext::Scope runContext(m_context.itemSave.context());
    SavingHub& hub = m_context.hub;
    RunUi& ui = m_context.ui;
    hub.setIsSavingInProgress(true);
    const SaveRenameProcessType type = arguments.processType;
    MySingleFolder* folder = arguments.folder;
    platform::runOnMainThread(
        [&ui] {
            ui.setSaveDatesPanelStatus(platform::localized(QStringLiteral("workPanelPreSave")));
            ui.setProgressValue(0.0);
        },
        true);
    const bool allItems = m_isSavingPhotosWithoutDateChanges;
    const std::vector<MySingleFolder*> snapshot = hub.droppedFoldersTempFix();

    std::optional<QSet<const MySinglePic*>> restricted;
    const RenameRestriction restriction = hub.renameSheetOptions().restrictRenameType;
    if (type == SaveRenameProcessType::Rename && renameRestriction::isTimelineSelection(restriction)) {
        if (const auto selection = hub.sortedAllSelectedThumbs(renameRestriction::timeline(restriction))) {
            restricted = QSet<const MySinglePic*>(selection->begin(), selection->end());
        }
    }

    // The folders and the item total.
    std::vector<MySingleFolder*> folders;
    int64_t total = 0;
    const auto unsavedCount = [](const MySingleFolder& listed) {
        int64_t unsaved = 0;
        for (const MySinglePic* pic : listed.sfPicDetails_fullArray()) {
            unsaved += mediaItem::changeStates(*pic).isUnsavedOrGroupHarmonized() ? 1 : 0;
        }
        return unsaved;
    };
    const bool subtractsSaved = type == SaveRenameProcessType::Save && !allItems;
    if ((type == SaveRenameProcessType::Rename && !folder) || saveRenameProcessType::renamesEveryFolder(type)) {
        for (MySingleFolder* listed : snapshot) {
            if (listed->sfPics() > 0) {
                folders.push_back(listed);
                total += listed->sfPics();
            }
        }
    } else if (!folder) {
        for (MySingleFolder* listed : SavePhases::foldersToSave(nullptr, snapshot, allItems)) {
            folders.push_back(listed);
            total += subtractsSaved ? unsavedCount(*listed) : listed->sfPics();
        }
    } else {
        folders.push_back(folder);
        total = subtractsSaved ? unsavedCount(*folder) : std::max<int64_t>(folder->sfPics(), 0);
    }
    if (restricted) {
        total = restricted->size();
    }
    platform::runOnMainThread([&ui, total] { ui.setProgressMaxValue(static_cast<double>(total)); }, true);
    std::optional<SaveOptions> options;
    if (saveRenameProcessType::saves(type)) {
        options = SaveOptions::cachedSaveOptions(m_context.defaults, SaveOptions::nowDateWithoutSubSeconds(), allItems);
    }

    PreSaveErrors errors;
    int64_t counted = 0;
    for (MySingleFolder* checking : folders) {
        (void)FolderAccess::unlock(*checking);
        checking->setLastLocalChange(platform::Date::now());
        bool valueChecks = false;
        if (saveRenameProcessType::saves(type)) {
            valueChecks = folder != nullptr || ((allItems || checking->isUnsavedFolder()) &&
                                                !checking->isEXIFIgnored() && checking->sfPics() > 0);
        }
        for (MySinglePic* pic : checking->sfPicDetails_fullArray()) {
            if ((subtractsSaved && !mediaItem::changeStates(*pic).isUnsavedOrGroupHarmonized()) ||
                (restricted && !restricted->contains(pic))) {
                continue;
            }
            ++counted;
            if (counted % kPreProcessStep == 0 || counted == total) {
                platform::runOnMainThread([&ui, counted] { ui.setProgressValue(static_cast<double>(counted)); }, true);
            }
            if (mediaItem::indexInSource_full(*pic) < 0) {
                continue;
            }
            MySinglePic* dependent = mediaItem::bundleDependentImage(*pic);
            mediaItem::verification(*pic).setFileUnchangedState(
                mediaItem::verification(*pic).updatedUnchangedFileState());
            if (dependent) {
                mediaItem::verification(*dependent)
                    .setFileUnchangedState(mediaItem::verification(*dependent).updatedUnchangedFileState());
            }
            const bool toComplete = mediaItem::importedState(*pic) == ImportedState::ToRecheck ||
                                    (dependent && mediaItem::importedState(*dependent) == ImportedState::ToRecheck);
            if (toComplete && mediaItem::verification(*pic).bundleUnchangedState() == FileState::Unchanged) {
                for (MySinglePic* member : {pic, dependent}) {
                    if (member && mediaItem::importedState(*member) == ImportedState::ToRecheck) {
                        hub.lateRefreshImportedStateFor(*checking, *member);
                    }
                }
            }
            addErrors(mediaItem::verification(*pic).checkFileUnchangedStateForSaveRenameErrors(), *pic, errors);
            if (!valueChecks || !options) {
                continue;
            }
            if (!allItems && !mediaItem::changeStates(*pic).isUnsavedOrGroupHarmonized()) {
                continue;
            }
            // Rule B: the item's own changes are checked, and its partner's (filed under the item).
            const bool ownChanges = allItems || mediaItem::changeStates(*pic).isUnsavedIgnoringSaveError();
            m_context.itemSave.calculateNewDates(*pic, *options);
            if (ownChanges) {
                addErrors(mediaItem::newDates(*pic).checkCalculatedValuesForSaveErrors(), *pic, errors);
            }
            if (dependent) {
                addErrors(mediaItem::newDates(*dependent).checkCalculatedValuesForSaveErrors(), *pic, errors);
            }
        }
    }
    if (errors.isEmpty()) {
        continueProcessThread(arguments);
        return;
    }
    platform::runOnMainThread([this, errors] { pauseSaveProgressSheetToShowAlertFor(errors); }, true);
}

void SaveRenameRun::pauseSaveProgressSheetToShowAlertFor(PreSaveErrors errors) {
    m_context.itemSave.setPreSaveErrors(std::move(errors));
    m_paused = true;
    m_context.ui.endProgressSheet();
}

void SaveRenameRun::continueProcessThread(Arguments arguments) {
    const SaveContext::Scope runContext(m_context.itemSave.context());
    SavingHub& hub = m_context.hub;
    hub.setIsSavingInProgress(true);
    const SaveRenameProcessType type = arguments.processType;
    MySingleFolder* folder = arguments.folder;
    const bool allItems = m_isSavingPhotosWithoutDateChanges;
    std::vector<MySingleFolder*> bracketed;
    if (saveRenameProcessType::renames(type)) {
        bracketed = !folder || saveRenameProcessType::renamesEveryFolder(type) ? hub.droppedFoldersTempFixRename()
                                                                               : std::vector<MySingleFolder*>{folder};
    } else {
        bracketed = SavePhases::foldersToSave(folder, hub.droppedFoldersTempFix(), allItems);
    }
    platform::runOnMainThread([&hub, &bracketed] { hub.willModifyFolders(bracketed); }, true);
    if (saveRenameProcessType::saves(type)) {
        m_savePhases.saveThread(folder, type, allItems);
        if (m_savePhases.syncXMPDataOnSave()) {
            m_savePhases.syncXMPDataThread(folder, type);
        }
        m_context.itemSave.finish();
        for (MySingleFolder* touched : bracketed) {
            touched->setTempHasChangedDirection(false);
            touched->setHasDSTJumperType(DstCrossing::NotComputed);
        }
    }
    if (saveRenameProcessType::renames(type)) {
        m_renamePhase.renameThread(folder, type);
    }
    hub.setIsSavingInProgress(false);
    if (!hub.isAnyPrevOpening() || hub.isVqsSelectionModeVisible()) {
        platform::runOnMainThread([this] { refreshViewsOnMain(); }, true);
    }
    platform::runOnMainThread(
        [this, &hub, &bracketed] {
            hub.didModifyFolders(bracketed);
            endSheet();
        },
        true);
}

void SaveRenameRun::endSheet() {
    RunUi& ui = m_context.ui;
    ui.endProgressSheet();
    m_context.hub.setIsStandardBlocked(false);
    m_context.hub.resetDateControlsAfterRun();
    ui.setProgressValue(0.0);
    ui.setProgressMaxValue(1.0);
}

void SaveRenameRun::refreshViewsOnMain() {
    SavingHub& hub = m_context.hub;
    if (!hub.isAnyPrevOpening()) {
        hub.setNeedsDisplayOnTimelines();
    } else if (hub.isVqsSelectionModeVisible()) {
        hub.setNeedsDisplayOnGrids();
    }
}

void SaveRenameRun::endOfRun() {
    m_context.itemSave.setPreSaveErrors({});
    SavingHub& hub = m_context.hub;
    const bool shown = ErrorAlert::showActionErrorAlert(m_context.ui, hub, m_context.errors, &m_context.itemSave,
                                                        m_context.errors.actionErrorsToShow(), [this, &hub] {
                                                            hub.endSaveRename();
                                                            giveUpWaitingAction();
                                                        });
    if (!shown) {
        hub.endSaveRename();
        hub.resumeImports();
        settleWaitingActionAfterSuccess();
    }
}

void SaveRenameRun::giveUpWaitingAction() {
    SavingHub& hub = m_context.hub;
    if (m_isQuitInProgress) {
        m_isQuitInProgress = false;
        hub.replyToApplicationShouldTerminate(false);
    } else if (m_isFolderRemoveInProgress) {
        m_isFolderRemoveInProgress = false;
    } else if (m_isFolderRemoveAllInProgress) {
        m_isFolderRemoveAllInProgress = false;
        hub.resumeImports();
        hub.removeAllFoldersEnded();
        return;
    }
    hub.resumeImports();
}

void SaveRenameRun::settleWaitingActionAfterSuccess() {
    // What waited for the save goes on: "save, then quit" quits, "save, then close" closes.
    SavingHub& hub = m_context.hub;
    if (m_isQuitInProgress) {
        m_isQuitInProgress = false;
        hub.replyToApplicationShouldTerminate(true);
    } else if (m_isFolderRemoveInProgress) {
        m_isFolderRemoveInProgress = false;
        hub.finishFolderRemoval();
    } else if (m_isFolderRemoveAllInProgress) {
        m_isFolderRemoveAllInProgress = false;
        hub.finishRemoveAllFolders();
    }
}
