#pragma once

#include "saving/RunPhaseContext.h"
#include "saving/RunUi.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <variant>
#include <vector>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// Moving the selected media items, or only their group partners, to the desktop's Trash, and removing items from the
// view without touching the disk.
//
// A trash run goes folder by folder: each folder's files go to the Trash (the freedesktop.org Trash of their volume)
// directly, or, when the run spans several folders or a folder has more than 50 files, in batches of at most 50 on a
// thread behind the progress panel, whose count goes on from folder to folder. Files that stayed come back as
// undeleted (the item, or the path of a companion file) and become action errors; their items stay in the view. With
// "insteadOfTrashingMoveFilesToASubfolderNamed" holding a plain name the files move into that subfolder of their
// folder instead, never over an existing file. The run then chooses the item selected next. Imports are silenced
// from the entry to every way out. Main thread, except for the batches.
class TrashRun {
public:
    using Context = FileOperationContext;
    using Threading = RunThreading;
    // The most files handed to the Trash in one batch.
    static constexpr int64_t kBatchSize = 50;

    // An item whose file stayed, or the path of a companion file that stayed.
    using Undeleted = std::variant<MySinglePic*, QString>;

    explicit TrashRun(Context context, Threading threading = Threading::Detached);
    ~TrashRun();
    TrashRun(const TrashRun&) = delete;
    TrashRun& operator=(const TrashRun&) = delete;

    // --- Entry actions.
    // The toolbar's trash button: whole items, or with the Option (Alt) key the partners, when any selected item has
    // one (otherwise nothing).
    void movePicSelectionsOrDependentFilesToTrash(bool alternateKey);
    void movePicSelectionToTrash();
    void movePicSelectionsDependentFilesToTrash();
    // The alerts for the number of member folders the selection touches (0 or 1: one folder).
    [[nodiscard]] ConfirmationAlert trashAlertForAffectedFolders(int64_t affected) const;
    [[nodiscard]] ConfirmationAlert trashDependentsAlertForAffectedFolders(int64_t affected) const;
    void verifyTrashAlertDidEnd(int returnCode, bool suppress, bool wholeItems);
    void verifiedMovePicSelectionToTrash();
    void verifiedMovePicSelectionsDependentFilesToTrash();

    // --- The run.
    // Hands the next folder's items to the folder's trash; its report follows.
    void verifiedMovePicSelectionToTrashNextOne();
    // One folder's trash: the items' files (or only the partners'), media files first, then sidecars; what stayed.
    [[nodiscard]] std::vector<Undeleted> movePicsToTrash(const std::vector<MySinglePic*>& pics, MySingleFolder& folder);
    // workaroundTrashURLs:ofType: the files in batches of at most 50 behind the progress panel (type 1 media files,
    // 2 sidecars); the list is emptied. True when any batch failed.
    bool workaroundTrashURLs(QStringList& paths, int type);
    void picsTrashedWithUndeletedOnes(const std::vector<Undeleted>& undeleted, MySingleFolder& folder);
    void picsTrashedWithUndeletedOnesCombined(const std::vector<Undeleted>& undeleted, MySingleFolder& folder);
    // Ends a run, also a cancelled one.
    void resumeAllAfterTrashing();

    // --- Removal from the view (the disk is not touched).
    // The remove command: in the full-screen preview a movie with chapters not saved yet asks first (unless the user
    // suppressed that question), else the removal goes on at once.
    void removePicSelection();
    [[nodiscard]] static ConfirmationAlert removeWithChaptersAlert();
    // The same question for the selection outside the preview, naming how many of its movies have such chapters.
    [[nodiscard]] static ConfirmationAlert removeSelectionWithChaptersAlert(int64_t movies);
    void verifyRemovePicSelectionAlertDidEnd(int returnCode, bool suppress);
    void verifiedRemovePicSelection();
    // Only the partners of the selected items leave the view; the items stay, each now on its own.
    void removePicSelectionDependentFiles();

    // --- Rules.
    // The sizes of the batches for a number of files.
    [[nodiscard]] static std::vector<int64_t> batchSizes(int64_t count);
    // The first item after the index not moved to the Trash, else the nearest one before it; none for an empty list.
    [[nodiscard]] static MySinglePic* nextNonTrashedIn(const std::vector<MySinglePic*>& pics, int64_t index);
    // The same among the items the map's navigation admits; from index 0 nothing before is searched.
    [[nodiscard]] static MySinglePic* nextPartOfRestrictedNavSourceIn(
        const std::vector<MySinglePic*>& pics, int64_t index, const std::function<bool(const MySinglePic&)>& admits);
    // Whether an item at or after the index is still there: gone is an item of the multi-selection while it is not
    // empty, else an item moved to the Trash. An index at or past the end: false.
    [[nodiscard]] static bool hasSourceUndeletedFrom(const std::vector<MySinglePic*>& pics, int64_t index,
                                                     const QSet<const MySinglePic*>& multiSelection);
    // The stop rule of the grid: whether the next item N is selected after the main item M, or an item of another
    // folder lying between them becomes the selection target (marked, not selected).
    struct NextChoice {
        MySinglePic* select = nullptr;
        MySinglePic* target = nullptr;
    };
    [[nodiscard]] static NextChoice stopRule(const std::vector<MySinglePic*>& filtered, const MySinglePic& main,
                                             MySinglePic& next, const QSet<const MySinglePic*>& multiSelection);

    // --- Run state.
    [[nodiscard]] bool isTrashingInProgress() const { return m_isTrashingInProgress; }
    [[nodiscard]] bool forceTrashProgressSheet() const { return m_forceTrashProgressSheet; }
    [[nodiscard]] int64_t imagesToTrashAllCount() const { return m_imagesToTrashAllCount; }
    [[nodiscard]] int64_t currentPicTempVar() const { return m_currentPicTempVar; }

private:
    void startRun(bool wholeItems);
    void groupIntoFolderSets(const std::vector<MySinglePic*>& pics, bool perFolder);
    [[nodiscard]] QString subfolderInsteadOfTrash() const;
    // One file to the Trash (or the subfolder); true when it went.
    [[nodiscard]] bool recycle(const QString& path, const QString& subfolder) const;
    void showErrorsThen(std::function<void()> then);
    void chooseNextAndFinish(MySingleFolder& folder, int64_t mediaUndeleted, bool pathFailed);

    Context m_context;
    Threading m_threading;
    std::thread m_thread;
    bool m_isTrashingInProgress = false;
    bool m_isTrashingOnlyDependents = false;
    bool m_forceTrashProgressSheet = false;
    bool m_sheetShown = false;
    bool m_hadWATrashError = false;
    bool m_hasCollector = false;
    std::vector<std::vector<MySinglePic*>> m_filesToTrashSortedByFolder;
    std::vector<Undeleted> m_errorPicArrayCollector;
    QSet<MySinglePic*> m_trashSelection;
    int64_t m_imagesToTrashAllCount = 0;
    int64_t m_imagesToTrashCount = 0;
    std::atomic<int64_t> m_currentPicTempVar{0};
    int64_t m_cachedLastAffectedFolderFullMediaCount = 0;
};
