#pragma once

#include "folders/watch/FolderUnlockEvents.h"
#include "folders/watch/FolderWatching.h"
#include "folders/watch/MyFolderWatcher.h"
#include "media/item/FileState.h"
#include "platform/LifetimeGuard.h"
#include "platform/NotificationCenter.h"

#include <QtCore/QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class MyDroppedFolders;
class MySingleFolder;
class MySinglePic;

namespace platform {
class OperationQueue;
}

// What the folder watching needs of the rest of the application. The shell implements it.
class FolderWatchHost {
public:
    virtual ~FolderWatchHost() = default;
    // The application is in front; while it is not, a content change only queues its folder.
    [[nodiscard]] virtual bool isApplicationActive() const = 0;
    // Background thumbnails are paused: no item is verified meanwhile.
    [[nodiscard]] virtual bool isAutoBGThumbsPaused() const = 0;
    // A state restore is under way (its phase; 0: none), and its error sheet observes the folders.
    [[nodiscard]] virtual int64_t isRestoreInProgress() const = 0;
    [[nodiscard]] virtual bool isRestoreErrorSheetObserving() const = 0;
    // The slideshow-only mode rebuilds the shown source after a folder was renamed.
    [[nodiscard]] virtual bool isSlideshowOnlyAltMode() const = 0;
    virtual void changeSlideshowOnlyMode() = 0;
    // Loads the folders' missing metadata under a progress sheet and calls `done` afterwards.
    virtual void loadMissingAllValues(const std::vector<MySingleFolder*>& folders, std::function<void()> done) = 0;
    // An item entered or left the missing state: the previews drop what they cached for it; an item back again
    // whose thumbnail had failed is queued for a thumbnail.
    virtual void dropPreviewCaches(MySinglePic& pic) = 0;
    virtual void addImageWithoutThumb(MySinglePic& pic) = 0;
    // The views after states changed.
    virtual void setNeedsDisplayOnTimelines() = 0;
    virtual void setNeedsDisplayOnGridsIfSelectionModeVisible() = 0;
    virtual void revalidateStaticAlerts() = 0;
};

// The open folders' watching and re-verification. The kernel's events (MyFolderWatcher) become three cases: a
// folder renamed or moved on disk follows its directory (0.1 s later; "processedRenamingOfFolder"), a deleted
// folder is marked disconnected with all its items missing, and a content change, 1.0 s after the last event,
// re-verifies the folder's items one at a time on a serial background queue with the unchanged-file verification;
// the states that differ come back to the main thread, are stored and refresh the views.
//
// The application's own writes are not taken for outside changes: a folder inside a bracket (FolderWriteBrackets,
// opened by willModifyFolders and by each item's save) or less than 1.0 s after its last own change is not
// verified, and items checked at or after the folder's last own change are skipped without reading their files.
//
// Posts "processedRenamingOfFolder", "processedDeletionOfFolder" and "needsReverificationOfFolder" (object: the
// folder), "filterRelevantChangeWasMade" ("object": "spSingleFolder.sfFolder") and
// "fullRefreshWithoutSelectionChange". Observes "previewErrorForPicNotMarkedAsUnfound" and
// "previewForPicMarkedAsUnfound" (object: the item). Main thread only, except the verification operations.
class FolderWatchController : public FolderWatching, public FolderUnlockEvents, private MyFolderWatcher::Controller {
public:
    // Delays, in seconds: the rename's handling after its event, and the verification's start after the last
    // content change. The quiet time after an own change is FolderWriteBrackets::kQuietInterval. The verification
    // never starts sooner than kLocalChangeQuietTime after the change that queued it: events within that time are
    // ignored, so a change made after an earlier start would go unseen.
    struct Timing {
        double renameDelay = 0.1;
        double verificationDelay = 1.0;
    };
    static constexpr double kLocalChangeQuietTime = 1.0;

    // The collection's watcher: whoever makes the collection passes it this controller (through its Peers); the
    // controller ends before the collection.
    FolderWatchController(MyDroppedFolders& collection, FolderWatchHost& host);
    FolderWatchController(MyDroppedFolders& collection, FolderWatchHost& host, Timing timing);
    ~FolderWatchController() override;
    FolderWatchController(const FolderWatchController&) = delete;
    FolderWatchController& operator=(const FolderWatchController&) = delete;

    [[nodiscard]] MyFolderWatcher& kernelWatcher() { return m_watcher; }

    // --- FolderWatching.
    int32_t watchDirectory(MySingleFolder& folder) override;
    void stopWatching(MySingleFolder& folder) override;
    void processDeletionOfFolder(MySingleFolder& folder) override;
    void processRenamingOfFolder(MySingleFolder& folder) override;
    void forceRevalidateFolder(MySingleFolder& folder) override;
    void willModifyFolderExtraVerified(MySingleFolder& folder) override;

    // --- FolderUnlockEvents (the application's hub hands them here while the controller lives): a folder lost is
    // processed as deleted, one found again is repaired by the collection.
    void handleFirstUnlockError(MySingleFolder& folder) override;
    void repairUnlockError(MySingleFolder& folder, const QString& path) override;
    // The import's granted folders answer.
    [[nodiscard]] std::optional<QString> grantedFolderCovering(const QString& path) const override;

    // --- The cases, by folder.
    [[nodiscard]] MySingleFolder* folderForDescriptor(int32_t descriptor) const;
    void didChangeContentAtFolder(MySingleFolder* folder);
    // Whether a content change of the folder needs a verification; when it does the folder waits for it.
    bool doesNeedVerificationAfterContentChangeAt(MySingleFolder* folder);

    // --- Verification.
    void verifyNextFolder();
    // The application resigned active: what is queued is cancelled and the folder's unchecked items dropped.
    void stopVerification();
    // Background thumbnails resumed (or the application became active): verification goes on.
    void resumeVerification();
    [[nodiscard]] bool isVerifying() const { return m_queue != nullptr; }
    [[nodiscard]] bool isWaitingForVerification(const MySingleFolder* folder) const {
        return m_foldersWithUncheckedContentChanges.count(folder) != 0;
    }
    [[nodiscard]] bool isVerificationTimerActive() const { return m_verificationTimer.isActive(); }

    // One verification's result: the item's new state and its dependent's (-1: nothing to report).
    struct VerifiedState {
        std::weak_ptr<MySinglePic> pic;
        std::optional<FileState> state;   // none: unchanged
        std::weak_ptr<MySinglePic> dependent;
        std::optional<FileState> dependentState;
    };

private:
    // MyFolderWatcher::Controller.
    void didRenameFolderDesc(int32_t descriptor) override;
    void didDeleteFolderDesc(int32_t descriptor) override;
    void didChangeContentAtFolderDesc(int32_t descriptor) override;

    void didRenameFolderDescDelayed(int32_t descriptor);
    void forgetClosedFolder(const MySingleFolder* folder);
    void verifyNextPic();
    void verifiedPicWithState(const VerifiedState& result);
    void processVerifiedPicsWithChanges();
    [[nodiscard]] static VerifiedState verify(MySinglePic& pic);
    void endQueue();

    MyDroppedFolders& m_collection;
    FolderWatchHost& m_host;
    Timing m_timing;
    MyFolderWatcher m_watcher;
    std::set<const MySingleFolder*> m_foldersWithUncheckedContentChanges;
    // The lastLocalChange each folder got from an outside change (not from an own write).
    std::map<const MySingleFolder*, platform::Date> m_outsideChangeStamps;
    MySingleFolder* m_folderBeingVerified = nullptr;
    std::vector<std::weak_ptr<MySinglePic>> m_verifiyingPics;   // in folder order; the first is checked next
    std::vector<VerifiedState> m_verifiedPicsWithChanges;
    std::unique_ptr<platform::OperationQueue> m_queue;
    bool m_operationInFlight = false;
    QTimer m_verificationTimer;
    std::vector<platform::ObserverToken> m_observers;
    platform::LifetimeGuard m_guard;
};
