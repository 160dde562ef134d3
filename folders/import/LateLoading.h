#pragma once

#include "platform/LifetimeGuard.h"

#include <QtCore/QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// Late loading of values an import left out (image values, movie metadata, editable location data), under a
// progress sheet, on a thread of its own: the application controller's loadMissing... actions without the interface.
//
// One load at a time. A load silences the imports from the request to its end and resumes them on every way out,
// also when the request is refused (a load already running) or finds no folder to load: an empty list never
// reaches the progress sheet. The abort flag is set on the main thread and read by the worker between items.
// Folders that cannot be reached are skipped. Main thread, except the worker's body.
//
// The worker shows its progress through the main thread and waits for it there, so that a cancel takes effect at
// the item the sheet shows. Ending the loading is a message to the worker (stop waiting, stop loading) and a plain
// join: no event loop runs in the destructor, and main-thread work queued by the worker does nothing once it ended.
class LateLoading {
public:
    // What the loading needs of the rest of the application.
    class Hub {
    public:
        virtual ~Hub() = default;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        // A state restore is under way: the sheet has no cancel button.
        [[nodiscard]] virtual bool isRestoreInProgress() const = 0;
        virtual void beep() = 0;
        virtual void silenceImports() = 0;
        virtual void resumeImports() = 0;
        // The selected folder (a compound one's members are loaded), and every open folder.
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual std::vector<MySingleFolder*> openFolders() const = 0;
        virtual void setIsStandardBlocked(bool blocked) = 0;
        virtual void increaseLiveThumbBlock() = 0;
        virtual void decreaseLiveThumbBlock() = 0;
        // The progress sheet: shown with or without cancel; its text and main bar; the secondary bar (folders) with
        // its maximum, or none; ended.
        virtual void showProgressSheet(bool cancellable) = 0;
        virtual void setProgressText(const QString& text) = 0;
        virtual void setProgress(int64_t value, int64_t maximum) = 0;
        virtual void setSecondaryProgress(int64_t value, int64_t maximum) = 0;
        virtual void endProgressSheet() = 0;
        // A movie's late values (metadata, Live Photo still time and type).
        virtual void lateloadInfosForMov(MySinglePic& movie) = 0;
        // The views show what the load changed: the timelines, or the grids while a preview is opening.
        virtual void redrawAfterLateLoad() = 0;
    };

    explicit LateLoading(Hub& hub);
    ~LateLoading();
    LateLoading(const LateLoading&) = delete;
    LateLoading& operator=(const LateLoading&) = delete;

    // The menu action: the selected folder's (or, with onlySelected NO, every folder with media whose values can
    // still be loaded). `done` runs on the main thread after the sheet ended. False when nothing was started.
    bool loadMissingImageValuesCheckOnlySelected(bool onlySelected, std::function<void()> done = {});
    // The load of the folders under the progress sheet; false when refused (the application is blocked, a load
    // runs, or there is no folder).
    bool loadMissingAllValues(const std::vector<MySingleFolder*>& folders, std::function<void()> done = {});
    // The sheet's cancel button: the worker stops after the item it is loading.
    void abortLoadingMissingAllValues();

    [[nodiscard]] bool isLateLoadRunning() const { return m_isLateLoadRunning; }
    [[nodiscard]] int64_t lateLoadSessionId() const { return m_lateLoadSessionId; }
    // Joins a worker that has ended or is ending (its sheet ended, or the loading is going); no event loop runs.
    void waitUntilDone();

    // One item's late values in its (reachable) folder, for the session; the imported state follows. While a state
    // is restored, the items of a folder saved by an older version are first checked for what only a new import
    // can take (restoreOnlyStep).
    static void loadMissingValuesOfItem(MySinglePic& pic, MySingleFolder& folder, int64_t session, Hub& hub,
                                        bool restoring = false);
    // The item's imported state after a late load (refreshImportedStateFor:).
    static void refreshImportedStateFor(MySingleFolder& folder, MySinglePic& pic, int64_t session);

private:
    // What the worker and the main thread share to hand work over: the main thread marks each served call, the
    // destructor marks the end. Shared, so that work still queued on the main thread may outlive the loading.
    struct Handover {
        std::mutex mutex;
        std::condition_variable served;
        uint64_t lastServed = 0;
        bool stopping = false;
    };

    void run(std::vector<MySingleFolder*> folders, bool restoring);
    // The restore's own work on an item; true when the item needs nothing more.
    static bool restoreOnlyStep(MySinglePic& pic, MySingleFolder& folder, int64_t session);
    // On the worker: the work runs on the main thread, and the worker waits until it ran; false (and nothing more to
    // wait for) when the loading is ending.
    bool runOnMainThreadAndWait(std::function<void()> work);
    void loadImageValuesOperationIsDone();
    // Every open folder's Live Photo links and cached still times, made again after a load.
    void relinkLivePhotos();
    void updateProgressUIForFolder(const std::vector<MySingleFolder*>& folders, size_t index, int64_t maximum);

    Hub& m_hub;
    bool m_isLateLoadRunning = false;
    bool m_silenced = false;
    int64_t m_lateLoadSessionId = 0;
    std::atomic<bool> m_isLoadMissingAllValuesAborted{false};
    std::function<void()> m_done;
    std::shared_ptr<Handover> m_handover = std::make_shared<Handover>();
    uint64_t m_lastPosted = 0;   // worker only
    std::thread m_worker;
    platform::LifetimeGuard m_guard;
};
