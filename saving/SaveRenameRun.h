#pragma once

#include "media/SaveContext.h"
#include "saving/RenamePhase.h"
#include "saving/RenameSheetType.h"
#include "saving/RunPhaseContext.h"
#include "saving/SavePhases.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class ActionErrors;
class MediaFolder;
class MySingleFolder;
class MySinglePic;
class RunItemSave;
class RunUi;
class SavingHub;

namespace platform {
class UserDefaults;
}

// The save and rename run: the one road by which the application writes pending changes into media files and gives
// files new names. Four kinds of run (SaveRenameProcessType): save, rename, save then rename the same folders,
// save then rename all open folders. Every run passes the save and rename sheet, then works on one thread while
// the main thread shows the progress panel: the pre-process check of every item; a pause for the pre-save alert when
// it finds problems (the user confirms or aborts); then the save and XMP phases and the rename phase; the views are
// refreshed, the panel ends, and the failures of the run are shown in one alert and written to the error log.
// Imports are silenced from the entry action to the end of the run, and every way out resumes them; a quit or a
// folder removal that waited for the run goes on after a run without errors and is given up otherwise.
//
// The run's threads and the main thread: the pre-process thread, or after a confirmed alert the process thread,
// runs all phases; every call into the screen goes to the main thread and waits (the main thread runs the
// panel's modal loop meanwhile). With Threading::OnCaller the thread's work runs on the calling thread instead
// (tools, tests). One run at a time; the object lives as long as the application controller.
class SaveRenameRun {
public:
    struct Context {
        RunUi& ui;
        SavingHub& hub;
        ActionErrors& errors;
        platform::UserDefaults& defaults;
        RunItemSave& itemSave;
    };
    using Threading = RunThreading;
    // Who sent an entry action: a menu or button, the application controller itself, the "express" save of the
    // status bar, the save sheet (a rename that follows a save).
    enum class Sender : uint8_t { Other, Hub, Express, Save };
    // The run's argument array: the process type and, for a run on one folder, that folder.
    struct Arguments {
        SaveRenameProcessType processType = SaveRenameProcessType::Save;
        MySingleFolder* folder = nullptr;
    };

    explicit SaveRenameRun(Context context, Threading threading = Threading::Detached);
    ~SaveRenameRun();
    SaveRenameRun(const SaveRenameRun&) = delete;
    SaveRenameRun& operator=(const SaveRenameRun&) = delete;

    // --- Entry actions (main thread).
    void dateValuesSave(Sender sender = Sender::Other);
    void dateValuesSaveAll(Sender sender = Sender::Other);
    void dateValuesSaveEvenWithoutDateChanges();
    void dateValuesSaveAllEvenWithoutDateChanges();
    void renameCurrent(Sender sender = Sender::Other);
    void renameAll(Sender sender = Sender::Other);
    // The alert that offers to save before renaming (1 the current folder, 2 all folders).
    void confirmSaveBeforeRename(int which);

    // --- The sheet's answers (its controller calls them).
    // Opens the sheet of the type through the screen.
    void showRenameSheetOfType(RenameSheetType sheetType);
    // Confirm: the run of the sheet's stored type (renameSheetType::storedType).
    void closeRenameSheet(RenameSheetType renameSheetType);
    // Cancel: the waiting action is given up (not when the hub itself cancels).
    void abortRenameSheet(Sender sender = Sender::Other);
    void proceedWithRenameCurrent();
    void proceedWithRenameAll();
    void proceedWithDateValuesSave();
    void proceedWithDateValuesSaveAll();

    // The run itself (main thread): the folders, the snapshot, the panel, the threads, the alert, the end.
    void processPics(bool currentFolderOnly, SaveRenameProcessType processType);

    // --- State the rest of the application reads.
    [[nodiscard]] bool isSavingPhotosWithoutDateChangesEnabled() const { return m_isSavingPhotosWithoutDateChanges; }
    [[nodiscard]] bool isSavingLimitedToCompound() const { return m_isSavingLimitedToCompound; }
    [[nodiscard]] bool isCurrentFolderModified() const;
    // Whether a single or compound folder holds changes not yet saved; false for any other folder and for none.
    [[nodiscard]] static bool isUnsavedFolder(MediaFolder* folder);
    // A quit, a folder removal or the removal of all folders waits for the run (set by their alerts).
    void setIsQuitInProgress(bool waiting) { m_isQuitInProgress = waiting; }
    void setIsFolderRemoveInProgress(bool waiting) { m_isFolderRemoveInProgress = waiting; }
    void setIsFolderRemoveAllInProgress(bool waiting) { m_isFolderRemoveAllInProgress = waiting; }
    [[nodiscard]] bool isQuitInProgress() const { return m_isQuitInProgress; }

    // The pre-process check and the rest of the run, as the threads run them.
    void preProcessThread(Arguments arguments);
    void continueProcessThread(Arguments arguments);
    // The pre-save errors of the run: PreSaveErrorKey to the items (problems of a partner filed under its main item).
    using PreSaveErrors = SaveContext::PreSaveErrors;
    static void addErrors(const QSet<QString>& keys, const MySinglePic& pic, PreSaveErrors& errors);

    [[nodiscard]] SavePhases& savePhases() { return m_savePhases; }
    [[nodiscard]] RenamePhase& renamePhase() { return m_renamePhase; }

private:
    // The save's run: a save alone, or one that renames afterwards as the setting "renameAtSave" asks.
    [[nodiscard]] SaveRenameProcessType processTypeOfSave() const;
    void startThread(std::function<void()> work);
    void joinThread();
    void pauseSaveProgressSheetToShowAlertFor(PreSaveErrors errors);
    void endSheet();
    void refreshViewsOnMain();
    void endOfRun();
    // Gives up a waiting quit or folder removal; imports resume.
    void giveUpWaitingAction();
    void settleWaitingActionAfterSuccess();
    [[nodiscard]] MediaFolder* selectedFolder() const;

    Context m_context;
    Threading m_threading;
    SavePhases m_savePhases;
    RenamePhase m_renamePhase;
    std::thread m_thread;
    std::atomic<bool> m_paused{false};
    bool m_isSavingPhotosWithoutDateChanges = false;
    bool m_isSavingLimitedToCompound = false;
    bool m_isQuitInProgress = false;
    bool m_isFolderRemoveInProgress = false;
    bool m_isFolderRemoveAllInProgress = false;
};
