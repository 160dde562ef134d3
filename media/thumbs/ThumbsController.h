#pragma once

#include "media/MyFullScreenSimpleCache.h"
#include "media/thumbs/DecodedThumbCache.h"
#include "media/thumbs/ThumbCache.h"
#include "media/thumbs/ThumbsHost.h"
#include "platform/AtomicValue.h"

#include <QtGui/QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class AppHub;
class MediaFolder;
class MySinglePic;
class QTimer;

namespace platform {
class Operation;
class OperationQueue;
class MainThreadCalls;
class UserDefaults;
}   // namespace platform

// The thumbnail service that every view shares: the thumbnail cache (one ThumbCacheEntry per item), the list of items
// that still need a thumbnail, and the background queue that builds them. Views never build: an item without entry
// puts itself on the list (MySinglePic's getters), views ask for a check after they scrolled or changed, and a run
// 0.1 s later queues build operations for the items nearest to what is shown, in scroll direction, and with automatic
// background building for the rest. Each finished build reports back; the next run starts when a run is used up.
//
// Entries the cache drops without being asked (memory pressure) switch background building off and, 0.5 s after
// the first such drop, put every item that lost its entry back on the list.
//
// Everything runs on the main thread except the cache's eviction handling and addImageWithoutThumb(), which may be
// called from any thread; the cache, the compression cache, the placeholder and the modes may be read from any
// thread. The application hub owns one (AppHub::thumbsController()).
class ThumbsController {
public:
    // The automatic thumbnail modes, of stills and of movies; the number is the setting's ("autoThumbMode",
    // "autoThumbModeMovies") and the menu item's tag.
    enum class AutoThumbMode : int64_t {
        AllStills = 0,   // a full decode where no thumbnail is embedded
        AllStillsEmbeddedOnly = 1,   // items never shown in a preview: embedded only
        VisibleStillsOnly = 2,
        AllMovies = 3,
        VisibleMoviesOnly = 4,
    };
    [[nodiscard]] static constexpr int64_t tagOf(AutoThumbMode mode) { return static_cast<int64_t>(mode); }
    [[nodiscard]] static constexpr bool isMovieMode(AutoThumbMode mode) {
        return mode == AutoThumbMode::AllMovies || mode == AutoThumbMode::VisibleMoviesOnly;
    }
    // The menu items that switch background building off and on; the number is the item's tag.
    enum class BackgroundBuilding : int64_t { Off = 5, On = 6 };
    [[nodiscard]] static constexpr int64_t tagOf(BackgroundBuilding item) { return static_cast<int64_t>(item); }
    // The number of decoded 252-pixel thumbnails kept.
    static constexpr int64_t kCompressionCacheLimit = 500;
    // How long checks and foreign evictions are gathered before a run or a clean-up.
    static constexpr int kRunDelayMs = 100;
    static constexpr int kEvictionCleanupDelayMs = 500;

    // The application it serves: asked for the jump markers' rebuild, and for the settings it reads and writes unless
    // its own defaults are given.
    explicit ThumbsController(AppHub& hub, platform::UserDefaults* defaults = nullptr);
    ~ThumbsController();
    ThumbsController(const ThumbsController&) = delete;
    ThumbsController& operator=(const ThumbsController&) = delete;

    // The views and the application around them; none (the default) stands for no view open. Not owned.
    void setHost(ThumbsHost* host);
    // The host set last; none while no view is open.
    [[nodiscard]] ThumbsHost* installedHost() const { return m_host; }
    // Held weakly by whoever must reach this controller later without outliving it: it locks to none once the
    // controller is gone.
    [[nodiscard]] std::weak_ptr<ThumbsController*> liveness() const { return m_alive; }
    // What a build operation does with its item: MySinglePic::buildThumb() unless replaced (benchmarks, tests).
    void setBuildAction(std::function<void(MySinglePic&)> build);

    // --- The caches and the placeholder (any thread).
    [[nodiscard]] ThumbCache& thumbCache() { return m_thumbCache; }
    // The entries' small thumbnails last decoded; an entry that leaves the thumbnail cache leaves it too.
    [[nodiscard]] DecodedThumbCache& decodedThumbs() { return m_decodedThumbs; }
    // Decoded 252-pixel thumbnails, least recently used first out.
    [[nodiscard]] std::optional<QImage> compressionCacheImage(const QString& key) const;
    void setCompressionCacheImage(const QImage& image, const QString& key);
    // The placeholder thumbnail of the cached side; told apart from real thumbnails by identity.
    [[nodiscard]] QImage unsupportedThumb() const { return m_unsupportedThumb.load(); }
    [[nodiscard]] bool isUnsupportedThumb(const QImage& image) const;
    // The setting that keeps 252-pixel thumbnails in the entries; the automatic modes.
    [[nodiscard]] bool keepsMaxiThumbs() const;
    [[nodiscard]] AutoThumbMode autoThumbMode() const { return m_autoThumbMode.load(); }
    [[nodiscard]] AutoThumbMode autoThumbModeMovies() const { return m_autoThumbModeMovies.load(); }
    [[nodiscard]] bool isFSPFront() const;
    [[nodiscard]] bool isAutoBGThumbGenerationOn() const;

    // --- Settings (main thread).
    // Applies "cachedThumbSizeMode" (0 to 3: 50, 126, 252, 500 pixels; other values leave the side as it is).
    void cachedThumbSizeModeChanged();
    void updateUnsupportedThumbImages();
    // The user's button that empties the caches; the clean-up that follows it.
    void emptyAllCaches();
    void updateAfterEmptyThumbCache();

    // --- The list of items without thumbnail.
    // Any thread; waits for the main thread. Sets the item's isThumbSuppressed.
    void addImageWithoutThumb(MySinglePic& pic);
    void addImageWithoutThumbMAIN(MySinglePic& pic);
    void removeImageWithoutThumb(MySinglePic& pic);
    // A folder closes: its items leave the list (those of its members for a compound folder).
    void clearMissingThumbsFromFolder(MediaFolder& folder);
    [[nodiscard]] bool isImageWithoutThumb(const MySinglePic& pic) const;
    [[nodiscard]] std::size_t imagesWithoutThumbCount() const;

    // --- Checks and runs.
    void checkThumbs() { checkThumbsAfterScrolling(nullptr); }
    void checkThumbsFromPreview() { checkThumbs(); }
    void checkThumbsAfterScrolling(QObject* view);
    [[nodiscard]] bool isRunPending() const;
    void runThumbs();
    [[nodiscard]] int maxCountWithAutoBG(bool autoBG) const;
    bool addOperationForImage(MySinglePic& pic);
    [[nodiscard]] bool isPicVisibleInPreviews(const MySinglePic& pic) const;
    // Main thread: one build operation ended (the item is none when it was gone).
    void ranAutoBGThumb(MySinglePic* pic);
    // Any thread: the movie half of a Live Photo pair whose still got its thumbnail is read late (on the main thread,
    // not waited for).
    void loadMissingAllValuesOnDependentMovie(MySinglePic& movie);
    // The media lists' run over their rows: the visible rows [location, location + length), rows to build whatever the
    // mode (forced), the direction; the finish controller receives the completions.
    void checkForIgnoredThumbsInLimitedSourceObjects(const std::vector<MySinglePic*>& rows, int64_t location,
                                                     int64_t length, const std::unordered_set<int64_t>& forcedRows,
                                                     bool isAltDirection,
                                                     const std::shared_ptr<ThumbsFinishController>& finishController);
    bool addOperationForImageObject(MySinglePic& pic, bool forceCreation, const std::unordered_set<int64_t>& building,
                                    const std::shared_ptr<ThumbsFinishController>& finishController);

    [[nodiscard]] int64_t runningOPs() const { return m_runningOPs; }
    [[nodiscard]] int64_t doneOPs() const { return m_doneOPs; }
    [[nodiscard]] int64_t thumbsCreatedOnlyDueToPrevsVisibility() const {
        return m_thumbsCreatedOnlyDueToPrevsVisibility;
    }
    // Operations queued and not finished (0 before the first run).
    [[nodiscard]] int queuedOperationCount() const;
    // Tests and benchmarks: waits until the queue is empty.
    void waitUntilAllOperationsAreFinished();
    // The application ends: builds that have not started are dropped, running ones are waited for, so that no build
    // outlives the folders it reads. A running build's wait for the main thread ends unserved (the main thread is
    // the one waiting); the next build starts a new queue.
    void cancelAllBuildsAndWait();

    // --- Automatic modes and background building (main thread).
    void changeAutoThumbMode(AutoThumbMode mode);
    void validateAutoThumbMenu();
    void changedAutoBGThumbGeneration(BackgroundBuilding item);
    [[nodiscard]] bool isAutoBGThumbsEnabledAndPossible() const;
    void pauseAutoBGTHumbs();
    void resumeAutoBGTHumbs();
    [[nodiscard]] bool isAutoBGThumbsPaused() const { return m_isAutoBGThumbsPaused; }
    void increaseLiveThumbBlock(bool express);
    void decreaseLiveThumbBlock(bool express);
    [[nodiscard]] bool isAutoBgThumbsAllowed() const;
    [[nodiscard]] int32_t isLiveThumbsBlocked() const { return m_isLiveThumbsBlocked; }
    // Clears a block that no import holds any more.
    void disableThumbBlocking();
    // The open media list that takes the work instead of this controller; none when no list is open.
    void setAutoThumbsController(std::shared_ptr<AutoThumbsController> controller);

    // --- The status display.
    void startSpinner();
    void endSpinner();
    void updateSpinner(bool force);
    [[nodiscard]] const ThumbsStatus& thumbsStatus() const { return m_status; }

    // --- Evictions.
    // The cache's eviction handler: any thread.
    void cacheWillEvictObject(const ThumbCacheEntry& entry);
    void evictCleanupMAIN();
    void stopAllOnFirstEvictMAIN();
    void doEvictionCleanupNOW();
    [[nodiscard]] bool isThumbCachePurged() const { return m_isThumbCachePurged; }
    void setIsThumbCachePurged(bool purged) { m_isThumbCachePurged = purged; }
    [[nodiscard]] bool isEvictionCleanupPending() const;

private:
    // Checks the menu items of the two modes in effect, unchecks the others.
    struct BuildOperation {
        std::shared_ptr<platform::Operation> operation;
        std::weak_ptr<MySinglePic> pic;
        std::shared_ptr<std::atomic<bool>> isBuilding;
    };
    [[nodiscard]] ThumbsHost& host() const;
    [[nodiscard]] platform::UserDefaults& defaults() const;
    [[nodiscard]] platform::OperationQueue& queue();
    void queueBuild(MySinglePic& pic, std::shared_ptr<ThumbsFinishController> finishController);
    // Cancels every operation and answers the items of those that were building, by the index the key gives.
    std::unordered_set<int64_t> cancelAndCollectBuilding(const std::function<int64_t(const MySinglePic&)>& index);
    void setAutoBGThumbGeneration(bool on);
    void showStatus(ThumbsStatus status);
    void pruneImagesWithoutThumb();

    AppHub& m_hub;
    platform::UserDefaults* m_defaults;
    ThumbsHost* m_host = nullptr;
    std::function<void(MySinglePic&)> m_build;
    // Queued main-thread work holds this weakly: it does nothing once the controller is gone.
    std::shared_ptr<ThumbsController*> m_alive;

    ThumbCache m_thumbCache;
    DecodedThumbCache m_decodedThumbs;
    mutable std::mutex m_compressionMutex;
    mutable MyFullScreenSimpleCache<QImage> m_thumbCompressionCache{kCompressionCacheLimit};
    platform::AtomicValue<QImage> m_unsupportedThumb;
    std::atomic<AutoThumbMode> m_autoThumbMode{AutoThumbMode::AllStills};
    std::atomic<AutoThumbMode> m_autoThumbModeMovies{AutoThumbMode::AllMovies};

    // Items without thumbnail, held without keeping them alive (main thread).
    std::unordered_map<MySinglePic*, std::weak_ptr<MySinglePic>> m_imagesWithoutThumb;

    std::unique_ptr<platform::OperationQueue> m_thumbsQueue;
    // The main-thread calls the queue's builds wait for; stopped before the main thread waits for the builds.
    std::shared_ptr<platform::MainThreadCalls> m_queueCalls;
    std::vector<BuildOperation> m_buildOperations;
    std::unique_ptr<QTimer> m_thumbTimer;
    std::unique_ptr<QTimer> m_evictionCleanupTimer;
    mutable std::mutex m_evictionMutex;
    bool m_runsEvictionCleanup = false;   // guarded by m_evictionMutex

    std::shared_ptr<AutoThumbsController> m_autoThumbsController;
    bool m_isAutoBGThumbsPaused = false;
    bool m_isThumbCachePurged = false;
    bool m_wasCachePurgedByUser = false;
    bool m_wasAutoOnOnCachePurge = false;
    int32_t m_isLiveThumbsBlocked = 0;
    int32_t m_isBlockedThroughExpress = 0;
    int64_t m_runningOPs = 0;
    int64_t m_doneOPs = 0;
    // Builds finished since the heap's free pages were last given back (releaseFreedHeap when the work ends).
    int64_t m_builtSinceHeapRelease = 0;
    int64_t m_thumbsCreatedOnlyDueToPrevsVisibility = 0;
    ThumbsStatus m_status;
};
