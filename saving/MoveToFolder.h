#pragma once

#include "saving/RunPhaseContext.h"
#include "saving/RunUi.h"

#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// Moving the selected media items into another open folder: their files go on disk together with their partner and
// sidecar files, the items go over to the target folder's record with their time-zone assignments, and the target
// folder's settings decide whether dates are recomputed or the items imported anew.
//
// The move is confirmed by an alert (unless suppressed), refuses a file name that already exists in the target
// folder (or that two selected items share), then runs on a thread, one source folder after another, behind the
// progress panel. Every file move refuses an existing target, checked by the kernel in the move itself; across file
// systems the file is copied, written to disk and only then removed from the source. A companion whose name is taken
// in the target moves the whole item under a numbered name. Problems are action errors of the items, shown in one
// alert at the end; a skipped item stays where it was. Imports are silenced from the entry to every way out.
class MoveToFolder {
public:
    using Context = FileOperationContext;
    using Threading = RunThreading;

    // One source folder's move: the items that left `from` for `to`.
    struct Result {
        MySingleFolder* from = nullptr;
        MySingleFolder* to = nullptr;
        std::vector<MySinglePic*> moved;
    };

    explicit MoveToFolder(Context context, Threading threading = Threading::Detached);
    ~MoveToFolder();
    MoveToFolder(const MoveToFolder&) = delete;
    MoveToFolder& operator=(const MoveToFolder&) = delete;

    // moveSelectionToFolder: the entry (main thread).
    void moveSelectionToFolder(MySingleFolder& target);
    // The confirmation alert: state 0 plain, 1 the folders' QuickTime zone settings differ; `affected` is the number
    // of member folders the selection touches.
    [[nodiscard]] ConfirmationAlert moveAlertForTargetFolder(const MySingleFolder& target, int state,
                                                             int64_t affected) const;
    void verifyMoveAlertDidEnd(int returnCode, bool suppress, MySingleFolder& target);
    // The confirmed move: the naming check, the panel, the thread, the end.
    void verifiedMoveSelectionToFolder(MySingleFolder& target);
    // Whether a selected item's file name exists in the target folder or is shared by two selected items; shows the
    // conflict alert when it does.
    bool hasNamingConflictWhenMovingToFolder(const MySingleFolder& target);
    // The items per member folder of the selected folder, in the members' order; empty sets left out.
    [[nodiscard]] std::vector<std::vector<MySinglePic*>> picsToMoveSortedBySubfolder(
        const std::vector<MySinglePic*>& pics) const;

    // The thread's work and the ends on the main thread.
    void moveSelectionToFolderThread(MySingleFolder& target, const std::vector<std::vector<MySinglePic*>>& sets);
    [[nodiscard]] std::optional<Result> movePics(std::vector<MySinglePic*> pics, MySingleFolder& from,
                                                 MySingleFolder& to);
    void endMoveSheet(const std::vector<Result>& results);
    void endMoveSheetSubObjects(const Result& result);

private:
    [[nodiscard]] MediaFolder* sourceFolder() const;
    void endWithoutMove();
    // One item's files into the folder; false when the item stays.
    bool moveOnePic(MySinglePic& pic, MySingleFolder& to);
    void startThread(std::function<void()> work);
    void joinThread();

    Context m_context;
    Threading m_threading;
    std::thread m_thread;
    int64_t m_currentPicTempVar = 0;
    bool m_skipRefreshDueToMove = false;
    bool m_movedAny = false;
};
