#include "shell/sidebar/FolderClosing.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/map/LocationSearchPanel.h"
#include "shell/map/MapPlaceController.h"
#include "shell/sheets/AlertBox.h"
#include "shell/sheets/SheetManager.h"
#include "shell/sidebar/MySidebarController.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "folders/import/ImportBookkeeping.h"
#include "fullscreen/layers/FspMarkers.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "media/item/ItemQueries.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "saving/SaveRenameRun.h"
#include "state/MyAppStateTrayController.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <memory>

void FolderClosing::closeSelected(qint64 tag) {
    const std::vector<MySingleFolder*> open = m_host.collection().droppedFolders();
    const std::vector<MySingleFolder*> closing = m_host.selectedFolders();
    if (tag == 22 || open.size() == 1 || closing.size() == open.size()) {
        closeAllOrEmpty();
        return;
    }
    FolderRemoval::Hooks removal = hooks();
    removal.close = [this](const std::vector<MySingleFolder*>& targets) {
        m_host.collection().deleteFolders(targets, true);
    };
    removal.save = [this, closing](bool) {
        m_waitingForSave = closing;
        m_host.savingRun().setIsFolderRemoveInProgress(true);
        m_host.perform(CommandId::DateValuesSave, 0);
    };
    std::make_shared<FolderRemoval>(std::move(removal))->start(facts(closing), false);
}

void FolderClosing::closeAllStoppingPreview() {
    AppFullScreenPreview* preview = m_host.existingFullScreenPreview();
    if (preview && HubModeQueries::isFspOrVqsFspInFront(m_host.previewState())) {
        preview->controller().stopAllWithoutStateLayer();
    }
    closeAll();
}

void FolderClosing::closeAllOrEmpty() {
    const std::vector<MySingleFolder*> open = m_host.collection().droppedFolders();
    std::optional<int64_t> selectedMedia;   // -1 while a member still loads
    if (MediaFolder* selected = m_host.selectedFolder()) {
        selectedMedia = 0;
        for (MediaFolder* member : selected->folders()) {
            if (auto* single = singleFolderOf(member)) {
                selectedMedia = single->sfPics() < 0 || *selectedMedia < 0 ? -1 : *selectedMedia + single->sfPics();
            }
        }
    }
    const bool anyMedia =
        std::any_of(open.begin(), open.end(), [](const MySingleFolder* f) { return f->sfPics() > 0; });
    if (FolderRemoval::closesEmptyFoldersOnly(selectedMedia, anyMedia)) {
        m_host.importBookkeeping().silenceImports();
        m_host.collection().deleteAllEmptyRows();   // resumes the imports
        return;
    }
    closeAll();
}

void FolderClosing::closeAll() {
    // A loaded tray state with changes asks first; its answer closes the workspace itself. Unchanged, it holds all
    // that closing would lose.
    MyAppStateTrayController* tray = m_host.stateTray();
    const int64_t clearState = tray ? tray->appClearState() : 0;
    if (clearState > 1 && !m_host.collection().droppedFolders().empty() &&
        !tray->shouldProceed(StateTrayChanges::Context::ClosingWorkspace)) {
        return;
    }
    FolderRemoval::Hooks removal = hooks();
    removal.close = [this](const std::vector<MySingleFolder*>&) { m_host.collection().deleteAllRows(); };
    removal.save = [this](bool) {
        m_host.savingRun().setIsFolderRemoveAllInProgress(true);
        m_host.perform(CommandId::DateValuesSaveAll, 0);
    };
    removal.allEnded = [this] { closingAllEnded(); };
    std::make_shared<FolderRemoval>(std::move(removal))
        ->startClosingAll(facts(m_host.collection().droppedFolders()), clearState == 1);
}

void FolderClosing::verifiedFinishClosingAll() {
    // A save that left changes behind (a folder it could not reach) asks again rather than dropping them.
    const std::vector<MySingleFolder*> open = m_host.collection().droppedFolders();
    if (std::any_of(open.begin(), open.end(), [](MySingleFolder* f) { return f->isUnsavedFolder(); })) {
        closeAll();
        return;
    }
    m_host.collection().deleteAllRows();
    ImportBookkeeping& imports = m_host.importBookkeeping();
    if (imports.areImportsSilenced()) {
        imports.resumeImports();
    }
    closingAllEnded();
}

void FolderClosing::closingAllEnded() {
    if (MySidebarController* sidebar = m_host.sidebarController()) {
        sidebar->forgetVisits();
    }
    MapPlaceController* map = m_host.mapPlace();
    if (map) {
        map->forgetProjectCamera();
    }
    if (MyAppStateTrayController* tray = m_host.stateTray()) {
        tray->removeAllFoldersEnded();
    }
    // The grids forget the rows whose height a cancelled question left waiting for validation.
    for (VQSController* grid : m_host.grids()) {
        if (grid) {
            grid->rowsWithNewHeight().clear();
            if (VQSView* view = grid->theView()) {
                view->setIsMissingRowHeightValidation(false);
            }
        }
    }
    // The full-screen layers show what is left; an emptied full-screen preview announces that nothing is selected.
    const HubModeQueries::PreviewState state = m_host.previewState();
    if (AppFullScreenPreview* preview = m_host.existingFullScreenPreview();
        preview && HubModeQueries::isFspOrVqsFspInFront(state)) {
        preview->controller().markers().updateLayerHiddenStates();
        MyTimelinesController& timelines = m_host.timelinesController();
        if (HubModeQueries::isFSPFront(state) && timelines.timeline_previewOrigin().source_fsp().empty() &&
            timelines.source_full().empty()) {
            platform::NotificationCenter::main().post(notifications::kChangedPicSelectionCurrentIndex);
        }
    }
    // The map's place search starts empty for the next folders.
    if (LocationSearchPanel* search = map ? map->searchPanel() : nullptr) {
        search->field()->clear();
        search->search().textChanged(QString());
    }
}

void FolderClosing::finishAfterSave() {
    const std::vector<MySingleFolder*> open = m_host.collection().droppedFolders();
    std::vector<MySingleFolder*> closing;
    for (MySingleFolder* folder : std::exchange(m_waitingForSave, {})) {
        if (std::find(open.begin(), open.end(), folder) != open.end()) {
            closing.push_back(folder);
        }
    }
    // Only what the save left without changes closes; a folder it could not save stays open with its changes.
    std::erase_if(closing, [](MySingleFolder* f) { return f->isUnsavedFolder(); });
    if (!closing.empty()) {
        m_host.importBookkeeping().silenceImports();
        m_host.collection().deleteFolders(closing, false);   // resumes the imports
    }
}

void FolderClosing::askBeforeQuitting(std::function<void(bool quit)> answered) {
    // Ratings, movie chapters, unsaved changes: each question only when the one before showed nothing. The chain's
    // end answers the quit (at once when nothing needs asking); a save first answers it when the save ends.
    FolderRemoval::Hooks removal = hooks();
    removal.close = [answered](const std::vector<MySingleFolder*>&) { answered(true); };
    removal.cancelled = [answered] { answered(false); };
    removal.save = [this](bool) {
        m_host.savingRun().setIsQuitInProgress(true);
        m_host.perform(CommandId::DateValuesSaveAll, 0);
    };
    std::make_shared<FolderRemoval>(std::move(removal))
        ->start(facts(m_host.collection().droppedFolders()), true, FolderRemoval::Purpose::Quitting);
}

std::vector<FolderRemoval::Folder> FolderClosing::facts(const std::vector<MySingleFolder*>& closing) {
    std::vector<FolderRemoval::Folder> folders;
    for (MySingleFolder* folder : closing) {
        FolderRemoval::Folder f;
        f.folder = folder;
        f.name = folder->sfFolder();
        f.isUnsaved = folder->isUnsavedFolder();
        f.isDisconnected = folder->isDisconnected();
        for (const MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            ++f.ratings.media;
            f.ratings.keepers += mediaItem::isKeeper(*pic) ? 1 : 0;
            f.ratings.rejects += mediaItem::isRejected(*pic) ? 1 : 0;
            f.hasUnsavedChapter = f.hasUnsavedChapter || mediaItem::hasUnsavedMovieChapter(*pic);
        }
        folders.push_back(std::move(f));
    }
    return folders;
}

FolderRemoval::Hooks FolderClosing::hooks() {
    FolderRemoval::Hooks removal;
    removal.isSuppressed = [this](const QString& name) { return m_host.userDefaults().boolForKey(name); };
    removal.suppress = [this](const QString& name) { m_host.userDefaults().setValue(name, true); };
    removal.ask = [this](const FolderRemoval::Question& question, std::function<void(int, bool)> answered) {
        const auto text = [](const QString& textKey, const QString& argument) {
            const QString localized = platform::localized(textKey);
            return localized.contains(QLatin1String("%1")) ? localized.arg(argument) : localized;
        };
        QString informative;
        for (const QString& part : question.informativeKeys) {
            informative += text(part, question.informativeArgument);
        }
        QStringList titles;
        for (const QString& buttonKey : question.buttonKeys) {
            titles << platform::localized(buttonKey);
        }
        // The second button is the Escape key's; a third (destructive) one answers Ctrl+D.
        QMessageBox* box = alertbox::make(
            m_host.mainWindow(), text(question.messageKey, question.messageArgument), informative, titles,
            question.suppressionKey.isEmpty() ? QString()
                                              : platform::localized(QStringLiteral("alertSuppressionCheckbox")));
        box->setWindowTitle(platform::localized(QStringLiteral("appName")));
        if (QAbstractButton* first = alertbox::button(*box, alertbox::kFirstButton)) {
            first->setEnabled(question.firstButtonEnabled);
        }
        if (QAbstractButton* third = alertbox::button(*box, alertbox::kThirdButton)) {
            third->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
        }
        box->setObjectName(QStringLiteral("folderRemovalAlert"));
        m_host.sheetManager().beginSheet(
            box, [box, answered](int) { answered(alertbox::returnCode(*box), alertbox::isSuppressed(*box)); });
    };
    return removal;
}
