#include "media/thumbs/ThumbsController.h"
#include "platform/ExpertChange.h"

#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "media/images/CachedThumbSize.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "platform/HeapArenas.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationQueue.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <chrono>
#include <thread>

namespace {

const QString kAutoBGThumbGeneration = QStringLiteral("autoBGThumbGeneration");
const QString kAutoThumbMode = QStringLiteral("autoThumbMode");
const QString kAutoThumbModeMovies = QStringLiteral("autoThumbModeMovies");
const QString kCachedThumbSizeMode = QStringLiteral("cachedThumbSizeMode");
const QString kHigherResSetting = QStringLiteral("vqsFspUsesHigherResScrollingAtTheCostOfMuchRam");

// The cached sides of "cachedThumbSizeMode" 0 to 3.
constexpr int32_t kCachedSides[] = {50, 126, 252, 500};

// The picture shown for an item without thumbnail: a light frame with a crossed-out picture sign, as large as the
// cached side, more detailed on the larger sides.
QImage drawnPlaceholder(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = side / 8.0;
    const QRectF frame(inset, inset * 1.5, side - 2 * inset, side - 3 * inset);
    painter.setPen(QPen(QColor(150, 150, 150), std::max(1.0, side / 60.0)));
    painter.setBrush(QColor(225, 225, 225));
    painter.drawRoundedRect(frame, side / 25.0, side / 25.0);
    if (side >= 252) {
        // A mountain and a sun, as the detailed placeholders show.
        QPainterPath mountain;
        mountain.moveTo(frame.left(), frame.bottom());
        mountain.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.45);
        mountain.lineTo(frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.7);
        mountain.lineTo(frame.right(), frame.top() + frame.height() * 0.5);
        mountain.lineTo(frame.right(), frame.bottom());
        painter.setBrush(QColor(190, 190, 190));
        painter.drawPath(mountain);
        painter.drawEllipse(QPointF(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.28),
                            side / 18.0, side / 18.0);
    }
    painter.setPen(QPen(QColor(160, 60, 60), std::max(1.0, side / 40.0)));
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.end();
    return image;
}

}   // namespace

ThumbsController::ThumbsController(AppHub& hub, platform::UserDefaults* settings)
    : m_hub(hub), m_defaults(settings), m_build([](MySinglePic& pic) { pic.thumbs().buildThumb(); }),
      m_alive(std::make_shared<ThumbsController*>(this)) {
    m_autoThumbMode.store(static_cast<AutoThumbMode>(defaults().integerForKey(kAutoThumbMode)));
    m_autoThumbModeMovies.store(static_cast<AutoThumbMode>(defaults().integerForKey(kAutoThumbModeMovies)));
    m_thumbCache.setEvictionHandler([this](const ThumbCacheEntry& entry) { cacheWillEvictObject(entry); });
    updateUnsupportedThumbImages();
}

ThumbsController::~ThumbsController() {
    m_alive.reset();
    m_thumbCache.setEvictionHandler(nullptr);
    if (m_queueCalls) {
        m_queueCalls->stop();
    }
    m_thumbsQueue.reset();   // waits for the builds that run
}

void ThumbsController::setHost(ThumbsHost* host) { m_host = host; }

void ThumbsController::setBuildAction(std::function<void(MySinglePic&)> build) { m_build = std::move(build); }

platform::UserDefaults& ThumbsController::defaults() const { return m_defaults ? *m_defaults : m_hub.userDefaults(); }

ThumbsHost& ThumbsController::host() const {
    if (!m_host) {
        qFatal("The thumbnail service was used before its views were installed (setHost).");
    }
    return *m_host;
}

// --- Caches and placeholder -----------------------------------------------------------------------------------

std::optional<QImage> ThumbsController::compressionCacheImage(const QString& key) const {
    const std::lock_guard lock(m_compressionMutex);
    return m_thumbCompressionCache.objectForUniqueString(key);
}

void ThumbsController::setCompressionCacheImage(const QImage& image, const QString& key) {
    const std::lock_guard lock(m_compressionMutex);
    m_thumbCompressionCache.replaceObject(image, key);
}

bool ThumbsController::isUnsupportedThumb(const QImage& image) const {
    return !image.isNull() && image.cacheKey() == unsupportedThumb().cacheKey();
}

bool ThumbsController::keepsMaxiThumbs() const { return defaults().boolForKey(kHigherResSetting); }

bool ThumbsController::isFSPFront() const { return host().isFSPFront(); }

bool ThumbsController::isAutoBGThumbGenerationOn() const { return defaults().boolForKey(kAutoBGThumbGeneration); }

void ThumbsController::setAutoBGThumbGeneration(bool on) {
    defaults().setValue(kAutoBGThumbGeneration, on ? "1" : "0");
}

// --- Settings -------------------------------------------------------------------------------------------------

void ThumbsController::cachedThumbSizeModeChanged() {
    const qint64 mode = defaults().integerForKey(kCachedThumbSizeMode);
    if (mode >= 0 && mode < qint64(std::size(kCachedSides))) {
        CachedThumbSize::setSide(kCachedSides[mode]);
    }
    updateUnsupportedThumbImages();
    m_hub.setMarkersNeedUpdate(true);
}

void ThumbsController::updateUnsupportedThumbImages() {
    m_unsupportedThumb.store(drawnPlaceholder(CachedThumbSize::side()));
}

void ThumbsController::emptyAllCaches() {
    m_wasAutoOnOnCachePurge = isAutoBGThumbGenerationOn();
    m_wasCachePurgedByUser = true;
    m_thumbCache.removeAllObjects();   // each entry reaches the eviction handling
    if (!host().isAnyPrevOpening()) {
        host().removeAllThumbsLayers(false);
    } else if (host().isSelectionOrFullScreenGridVisible()) {
        host().removeAllThumbsLayers(true);
    }
}

void ThumbsController::updateAfterEmptyThumbCache() {
    host().setNeedsDisplayOnTimelines();
    if (host().isSelectionOrFullScreenGridVisible()) {
        host().setNeedsDisplayOnGrids();
    }
    if (m_wasAutoOnOnCachePurge) {
        setAutoBGThumbGeneration(true);
        m_wasAutoOnOnCachePurge = false;
    }
    host().fullRefreshWithoutSelectionChange();
    checkThumbs();
    expertChange::post(ExpertChange::CachesCleared);
}

// --- The list of items without thumbnail ----------------------------------------------------------------------

void ThumbsController::addImageWithoutThumb(MySinglePic& pic) {
    if (platform::isMainThread()) {
        addImageWithoutThumbMAIN(pic);
        return;
    }
    // The flag is set at once, so the item's getters answer as if it were on the list already. The list itself is
    // the main thread's, but waiting for it here could hang a view that waits for its render queue.
    pic.thumbs().setIsThumbSuppressed(true);
    platform::runOnMainThread(
        [alive = std::weak_ptr(m_alive), weak = pic.weak_from_this()] {
            const auto self = alive.lock();
            const auto item = weak.lock();
            if (self && item) {
                (*self)->addImageWithoutThumbMAIN(*item);
            }
        },
        false);
}

void ThumbsController::addImageWithoutThumbMAIN(MySinglePic& pic) {
    if (std::weak_ptr<MySinglePic> weak = pic.weak_from_this(); !weak.expired()) {
        m_imagesWithoutThumb[&pic] = std::move(weak);
    }
    pic.thumbs().setIsThumbSuppressed(true);
}

void ThumbsController::removeImageWithoutThumb(MySinglePic& pic) { m_imagesWithoutThumb.erase(&pic); }

void ThumbsController::clearMissingThumbsFromFolder(MediaFolder& folder) {
    const std::vector<MediaFolder*> members = folder.folders();
    const auto isMember = [&members](const MySinglePic& pic) {
        return std::find(members.begin(), members.end(), pic.spSingleRealFolder()) != members.end();
    };
    std::erase_if(m_imagesWithoutThumb, [&isMember](const auto& each) {
        const auto pic = each.second.lock();
        return !pic || isMember(*pic);
    });
    // A build holds its item, not the item's folder: the folder's builds stop before the folder goes. Those not
    // started see the cancellation; those running are waited for (one picture each).
    std::vector<std::shared_ptr<platform::Operation>> running;
    for (const BuildOperation& each : m_buildOperations) {
        const auto pic = each.pic.lock();
        if (pic && isMember(*pic) && !each.operation->isFinished()) {
            each.operation->cancel();
            running.push_back(each.operation);
        }
    }
    for (const auto& operation : running) {
        while (operation->isExecuting() && !operation->isFinished()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

bool ThumbsController::isImageWithoutThumb(const MySinglePic& pic) const {
    const auto found = m_imagesWithoutThumb.find(const_cast<MySinglePic*>(&pic));
    return found != m_imagesWithoutThumb.end() && found->second.lock().get() == &pic;
}

void ThumbsController::pruneImagesWithoutThumb() {
    std::erase_if(m_imagesWithoutThumb, [](const auto& each) { return each.second.expired(); });
}

std::size_t ThumbsController::imagesWithoutThumbCount() const {
    return static_cast<std::size_t>(std::count_if(m_imagesWithoutThumb.begin(), m_imagesWithoutThumb.end(),
                                                  [](const auto& each) { return !each.second.expired(); }));
}

// --- Checks and runs --------------------------------------------------------------------------------------------

void ThumbsController::checkThumbsAfterScrolling(QObject* view) {
    host().prepareThumbsCheck(view);
    if (m_isLiveThumbsBlocked != 0 && (!host().isGridOpen() || host().isImporting())) {
        disableThumbBlocking();
        return;
    }
    pruneImagesWithoutThumb();
    if (m_imagesWithoutThumb.empty()) {
        if (m_isLiveThumbsBlocked != 0) {
            disableThumbBlocking();
        }
        return;
    }
    if (!m_thumbTimer) {
        m_thumbTimer = std::make_unique<QTimer>();
        m_thumbTimer->setSingleShot(true);
        m_thumbTimer->setInterval(kRunDelayMs);
        QObject::connect(m_thumbTimer.get(), &QTimer::timeout, [this] { runThumbs(); });
    }
    if (!m_thumbTimer->isActive()) {
        m_thumbTimer->start();
    }
}

bool ThumbsController::isRunPending() const { return m_thumbTimer && m_thumbTimer->isActive(); }

platform::OperationQueue& ThumbsController::queue() {
    if (!m_thumbsQueue) {
        m_queueCalls = platform::MainThreadCalls::create();
        const platform::MainThreadCalls::Scope bound(m_queueCalls);
        m_thumbsQueue = std::make_unique<platform::OperationQueue>(1, QStringLiteral("thumbsQueue"));
    }
    return *m_thumbsQueue;
}

std::unordered_set<int64_t> ThumbsController::cancelAndCollectBuilding(
    const std::function<int64_t(const MySinglePic&)>& index) {
    std::unordered_set<int64_t> building;
    std::erase_if(m_buildOperations, [](const BuildOperation& each) { return each.operation->isFinished(); });
    for (const BuildOperation& each : m_buildOperations) {
        if (each.isBuilding->load()) {
            if (const auto pic = each.pic.lock()) {
                building.insert(index(*pic));
            }
        }
    }
    queue().cancelAllOperations();   // operations that have not started end without work
    return building;
}

void ThumbsController::runThumbs() {
    if (m_thumbTimer) {
        m_thumbTimer->stop();
    }
    const bool autoBG = isAutoBGThumbsEnabledAndPossible();
    if (m_isLiveThumbsBlocked != 0 && !host().isGridOpen()) {
        disableThumbBlocking();
        return;
    }
    std::unordered_set<int64_t> building =
        cancelAndCollectBuilding([](const MySinglePic& pic) { return pic.indexInSource_full(); });
    m_doneOPs = 0;
    queue().setMaxConcurrentOperationCount(maxCountWithAutoBG(autoBG));
    m_thumbsCreatedOnlyDueToPrevsVisibility = 0;

    std::vector<std::vector<MySinglePic*>> lists;
    for (const ThumbRunSource& source : host().visibleRunSources()) {
        if (std::vector<MySinglePic*> list = ThumbRunOrder::orderedList(source, autoBG); !list.empty()) {
            lists.push_back(std::move(list));
        }
    }
    const int64_t filtered = host().filteredImagesCount();
    const std::vector<MySinglePic*> previewItems =
        host().isMapOpenOnMain() ? host().picsInPreview() : std::vector<MySinglePic*>();
    const std::vector<MySinglePic*> items =
        ThumbRunOrder::combinedList(lists, autoBG, filtered, previewItems,
                                    autoBG && filtered != 0 ? host().sourceFull() : std::vector<MySinglePic*>());

    const int64_t counted =
        ThumbRunOrder::countRun(items, building, [this](MySinglePic& pic) { return addOperationForImage(pic); });
    if (autoBG) {
        if (queuedOperationCount() > 0 && counted > m_thumbsCreatedOnlyDueToPrevsVisibility) {
            startSpinner();
        }
        if (counted != 0) {
            m_runningOPs = counted;
            return;
        }
    }
    endSpinner();
    m_runningOPs = counted;
}

int ThumbsController::maxCountWithAutoBG(bool autoBG) const {
    return ThumbRunOrder::maxCountWithAutoBG(autoBG, platform::OperationQueue::activeProcessorCount());
}

bool ThumbsController::addOperationForImage(MySinglePic& pic) {
    if (!pic.thumbs().isThumbSuppressed() || pic.thumbs().didBuildThumbFail() || pic.isMovedToTrash()) {
        return false;
    }
    if (const MediaFolder* folder = pic.spSingleRealFolder(); folder && folder->isDisconnected()) {
        return false;
    }
    if (pic.isMovie()) {
        if (autoThumbModeMovies() == AutoThumbMode::VisibleMoviesOnly) {
            if (!isPicVisibleInPreviews(pic)) {
                return false;
            }
            ++m_thumbsCreatedOnlyDueToPrevsVisibility;
        }
    } else if (const AutoThumbMode mode = autoThumbMode();
               mode == AutoThumbMode::AllStillsEmbeddedOnly || mode == AutoThumbMode::VisibleStillsOnly) {
        if (isPicVisibleInPreviews(pic)) {
            ++m_thumbsCreatedOnlyDueToPrevsVisibility;
            pic.thumbs().setWasVisisbleInPreviewsWithoutThumb(true);
        } else if (mode == AutoThumbMode::VisibleStillsOnly || pic.thumbs().didEXIFThumbFail()) {
            return false;
        }
    }
    if (pic.weak_from_this().expired()) {
        return false;   // nothing owns the item in a way a background build could hold on to
    }
    queueBuild(pic, nullptr);
    return true;
}

void ThumbsController::queueBuild(MySinglePic& pic, std::shared_ptr<ThumbsFinishController> finishController) {
    BuildOperation record;
    record.pic = pic.weak_from_this();
    record.isBuilding = std::make_shared<std::atomic<bool>>(false);
    auto didRun = std::make_shared<std::atomic<bool>>(false);
    record.operation = std::make_shared<platform::Operation>(
        [weak = record.pic, isBuilding = record.isBuilding, didRun, build = m_build](const platform::Operation& op) {
            if (op.isCancelled()) {
                return;
            }
            isBuilding->store(true);
            if (const std::shared_ptr<MySinglePic> pic = weak.lock()) {
                build(*pic);
            }
            didRun->store(true);
        });
    // Reported once the operation counts as finished, so the controller sees the queue as it is after it.
    const bool hasFinishController = finishController != nullptr;
    record.operation->setCompletion([didRun, weak = record.pic, alive = std::weak_ptr(m_alive), hasFinishController,
                                     finish = std::weak_ptr(finishController)] {
        if (!didRun->load()) {
            return;
        }
        platform::runOnMainThread(
            [weak, alive, hasFinishController, finish] {
                const std::shared_ptr<MySinglePic> pic = weak.lock();
                if (hasFinishController) {
                    if (const auto controller = finish.lock()) {
                        controller->ranAutoBGThumb(pic.get());
                    }
                } else if (const auto self = alive.lock()) {
                    (*self)->ranAutoBGThumb(pic.get());
                }
            },
            false);
    });
    m_buildOperations.push_back(record);
    queue().addOperation(record.operation);
}

int ThumbsController::queuedOperationCount() const {
    return static_cast<int>(std::count_if(m_buildOperations.begin(), m_buildOperations.end(),
                                          [](const BuildOperation& each) { return !each.operation->isFinished(); }));
}

void ThumbsController::cancelAllBuildsAndWait() {
    if (m_thumbTimer) {
        m_thumbTimer->stop();
    }
    if (m_thumbsQueue) {
        m_thumbsQueue->cancelAllOperations();
        // A build waiting for the main thread (its folder's access) would wait for ever for the thread that waits
        // for it.
        m_queueCalls->stop();
        m_thumbsQueue.reset();
    }
}

void ThumbsController::waitUntilAllOperationsAreFinished() {
    if (m_thumbsQueue) {
        m_thumbsQueue->waitUntilAllOperationsAreFinished();
    }
}

bool ThumbsController::isPicVisibleInPreviews(const MySinglePic& pic) const {
    return host().isPicVisibleInPreviews(pic);
}

void ThumbsController::ranAutoBGThumb(MySinglePic*) {
    if (!isAutoBGThumbGenerationOn() && !host().isGridOpen()) {
        return;
    }
    ++m_doneOPs;
    ++m_builtSinceHeapRelease;
    const bool queueIsEmpty = queuedOperationCount() == 0;
    pruneImagesWithoutThumb();
    // Every thumbnail is there after a long run of builds: what the decoders freed goes back to the system, not
    // held by the idle application. (Not after a few: a walk of the heap is not worth it.)
    constexpr int64_t kBuildsWorthAHeapRelease = 100;
    if (queueIsEmpty && m_imagesWithoutThumb.empty() && m_builtSinceHeapRelease >= kBuildsWorthAHeapRelease) {
        m_builtSinceHeapRelease = 0;
        platform::releaseFreedHeap();
    }
    if (queueIsEmpty && m_runningOPs == 0) {
        if (m_isAutoBGThumbsPaused && !m_imagesWithoutThumb.empty()) {
            updateSpinner(false);
        } else {
            endSpinner();
        }
    } else {
        updateSpinner(false);
    }
    if (!m_imagesWithoutThumb.empty() && (m_doneOPs >= m_runningOPs || queueIsEmpty)) {
        checkThumbs();
    }
}

void ThumbsController::loadMissingAllValuesOnDependentMovie(MySinglePic& movie) {
    platform::runOnMainThread(
        [alive = std::weak_ptr(m_alive), weak = movie.weak_from_this()] {
            const auto self = alive.lock();
            const auto pic = weak.lock();
            if (self && pic) {
                (*self)->host().loadMissingAllValuesOnDependentMovie(*pic);
            }
        },
        false);
}

void ThumbsController::checkForIgnoredThumbsInLimitedSourceObjects(
    const std::vector<MySinglePic*>& rows, int64_t location, int64_t length,
    const std::unordered_set<int64_t>& forcedRows, bool isAltDirection,
    const std::shared_ptr<ThumbsFinishController>& finishController) {
    if (m_thumbTimer) {
        m_thumbTimer->stop();
    }
    if (rows.empty()) {
        return;
    }
    const bool autoBG = isAutoBGThumbGenerationOn();
    const std::unordered_set<int64_t> building =
        cancelAndCollectBuilding([](const MySinglePic& pic) { return pic.indexInSource_filtered(); });
    m_doneOPs = 0;
    queue().setMaxConcurrentOperationCount(maxCountWithAutoBG(autoBG));
    m_runningOPs = ThumbRunOrder::countListRun(
        static_cast<int64_t>(rows.size()), location, length, autoBG, isAltDirection, [&](int64_t row) {
            MySinglePic* pic = rows[static_cast<std::size_t>(row)];
            return pic && addOperationForImageObject(*pic, forcedRows.contains(row), building, finishController);
        });
}

bool ThumbsController::addOperationForImageObject(MySinglePic& pic, bool forceCreation,
                                                  const std::unordered_set<int64_t>& building,
                                                  const std::shared_ptr<ThumbsFinishController>& finishController) {
    if (building.contains(pic.indexInSource_filtered())) {
        return true;
    }
    if (!pic.thumbs().isThumbSuppressed() || pic.thumbs().didBuildThumbFail()) {
        return false;
    }
    if (const MediaFolder* folder = pic.spSingleRealFolder(); folder && folder->isDisconnected()) {
        return false;
    }
    if (!pic.isMovie()) {
        if (forceCreation) {
            pic.thumbs().setWasVisisbleInPreviewsWithoutThumb(true);
        } else if (autoThumbMode() == AutoThumbMode::VisibleStillsOnly ||
                   (autoThumbMode() == AutoThumbMode::AllStillsEmbeddedOnly && pic.thumbs().didEXIFThumbFail())) {
            return false;
        }
    } else if (!forceCreation && autoThumbModeMovies() == AutoThumbMode::VisibleMoviesOnly) {
        return false;
    }
    if (pic.weak_from_this().expired()) {
        return false;
    }
    queueBuild(pic, finishController);
    return true;
}

// --- Automatic modes and background building ----------------------------------------------------------------------

void ThumbsController::changeAutoThumbMode(AutoThumbMode mode) {
    if (mode == autoThumbMode() || mode == autoThumbModeMovies()) {
        return;   // the item is checked already
    }
    if (!isMovieMode(mode)) {
        m_autoThumbMode.store(mode);
        defaults().setValue(kAutoThumbMode, QString::number(tagOf(mode)));
    } else {
        m_autoThumbModeMovies.store(mode);
        defaults().setValue(kAutoThumbModeMovies, QString::number(tagOf(mode)));
    }
    if (m_autoThumbsController) {
        m_autoThumbsController->clearOldCheckThumbsForceIndexSet();
        m_autoThumbsController->checkThumbs();
    } else {
        checkThumbs();
    }
}

void ThumbsController::validateAutoThumbMenu() {
    const int64_t stills = defaults().integerForKey(kAutoThumbMode);
    const int64_t movies = defaults().integerForKey(kAutoThumbModeMovies);
    m_autoThumbMode.store(stills == tagOf(AutoThumbMode::VisibleStillsOnly) ? AutoThumbMode::VisibleStillsOnly
                                                                            : AutoThumbMode::AllStills);
    m_autoThumbModeMovies.store(movies == tagOf(AutoThumbMode::VisibleMoviesOnly) ? AutoThumbMode::VisibleMoviesOnly
                                                                                  : AutoThumbMode::AllMovies);
    if (tagOf(autoThumbMode()) != stills) {
        defaults().setValue(kAutoThumbMode, QString::number(tagOf(autoThumbMode())));
    }
    if (tagOf(autoThumbModeMovies()) != movies) {
        defaults().setValue(kAutoThumbModeMovies, QString::number(tagOf(autoThumbModeMovies())));
    }
}

void ThumbsController::changedAutoBGThumbGeneration(BackgroundBuilding item) {
    const bool on = isAutoBGThumbGenerationOn();
    if ((item == BackgroundBuilding::On) == on) {
        return;   // the item is checked already
    }
    if (item == BackgroundBuilding::Off) {
        endSpinner();
        setAutoBGThumbGeneration(false);
    } else {
        if (m_isLiveThumbsBlocked == 1 && host().isFullScreenGridFront()) {
            decreaseLiveThumbBlock(false);
        }
        m_isThumbCachePurged = false;
        startSpinner();
        setAutoBGThumbGeneration(true);
        for (MySinglePic* pic : host().backgroundBuildingSources()) {
            if (pic && !pic->thumbs().isThumbSuppressed() && !pic->thumbs().didBuildThumbFail() &&
                !m_thumbCache.contains(pic->sessionUniqueId())) {
                addImageWithoutThumbMAIN(*pic);
            }
        }
    }
    if (m_autoThumbsController) {
        m_autoThumbsController->checkThumbs();
    } else {
        checkThumbs();
    }
}

bool ThumbsController::isAutoBGThumbsEnabledAndPossible() const {
    if (!isAutoBGThumbGenerationOn() || m_isAutoBGThumbsPaused) {
        return false;
    }
    if (host().isAnyPrevOpening()) {
        return !host().isSelectionOrFullScreenGridVisible() || !host().isGridLiveScrolling();
    }
    return !host().isTimelineLiveScrolling();
}

void ThumbsController::pauseAutoBGTHumbs() {
    if (m_thumbsQueue) {
        m_thumbsQueue->cancelAllOperations();
    }
    m_isAutoBGThumbsPaused = true;
    updateSpinner(false);
}

void ThumbsController::resumeAutoBGTHumbs() {
    m_isAutoBGThumbsPaused = false;
    updateSpinner(false);
    host().resumeVerification();
}

void ThumbsController::increaseLiveThumbBlock(bool express) {
    ++m_isLiveThumbsBlocked;
    if (express) {
        ++m_isBlockedThroughExpress;
    }
    if (!isAutoBgThumbsAllowed()) {
        pauseAutoBGTHumbs();
    }
}

void ThumbsController::decreaseLiveThumbBlock(bool express) {
    m_isLiveThumbsBlocked = std::max(0, m_isLiveThumbsBlocked - 1);
    if (express) {
        m_isBlockedThroughExpress = std::max(0, m_isBlockedThroughExpress - 1);
    }
    if (m_isLiveThumbsBlocked != 0 && !isAutoBgThumbsAllowed()) {
        return;
    }
    if (m_isBlockedThroughExpress == 0) {
        resumeAutoBGTHumbs();
        checkThumbs();
    }
}

bool ThumbsController::isAutoBgThumbsAllowed() const {
    return m_isLiveThumbsBlocked == 1 && host().isAnyPrevOpening() && isAutoBGThumbGenerationOn();
}

void ThumbsController::disableThumbBlocking() {
    if (host().isImportInProgress() || m_isLiveThumbsBlocked == 0 || host().hasSilencedImportFolders() ||
        host().isStandardBlocked()) {
        return;
    }
    if (host().isFSPFront()) {
        m_isLiveThumbsBlocked = 1;
        return;
    }
    m_isLiveThumbsBlocked = 0;
    decreaseLiveThumbBlock(false);
}

void ThumbsController::setAutoThumbsController(std::shared_ptr<AutoThumbsController> controller) {
    m_autoThumbsController = std::move(controller);
}

// --- Status display ------------------------------------------------------------------------------------------------

void ThumbsController::showStatus(ThumbsStatus status) {
    if (status == m_status) {
        return;
    }
    m_status = std::move(status);
    host().showThumbsStatus(m_status);
}

void ThumbsController::startSpinner() { updateSpinner(!m_status.labelVisible); }

void ThumbsController::updateSpinner(bool force) {
    ThumbsStatus status = m_status;
    const bool tracks = host().isTrackParsing();
    if (!force && !status.labelVisible) {
        status.indicatorVisible = tracks;
        status.indicatorAnimating = tracks;
        showStatus(std::move(status));
        return;
    }
    const auto count = static_cast<int64_t>(imagesWithoutThumbCount());
    if (count <= 0 && !tracks) {
        status.labelText = QStringLiteral("0");
        showStatus(std::move(status));
        endSpinner();
        return;
    }
    status.labelText =
        m_isAutoBGThumbsPaused ? platform::localized(QStringLiteral("autoBGThumbs_paused")) : QLocale().toString(count);
    status.indicatorAnimating = !m_isAutoBGThumbsPaused;
    if (!status.labelVisible) {
        status.labelVisible = count > 0;
    }
    status.indicatorVisible = true;
    showStatus(std::move(status));
}

void ThumbsController::endSpinner() {
    if (isAutoBGThumbGenerationOn() && !isAutoBGThumbsEnabledAndPossible() && m_status.labelVisible &&
        m_status.labelText != QLatin1String("0")) {
        return;
    }
    ThumbsStatus status = m_status;
    const bool tracks = host().isTrackParsing();
    status.labelVisible = false;
    status.indicatorVisible = tracks;
    status.indicatorAnimating = tracks;
    showStatus(std::move(status));
}

// --- Evictions ---------------------------------------------------------------------------------------------------------

void ThumbsController::cacheWillEvictObject(const ThumbCacheEntry& entry) {
    m_decodedThumbs.forget(entry);
    const std::shared_ptr<MySinglePic> pic = entry.selfInHash.lock();
    if (!pic || pic->thumbs().isLegalCacheEviction()) {
        return;   // the item is gone, or it replaces or removes its own entry
    }
    {
        const std::lock_guard lock(m_evictionMutex);
        if (m_runsEvictionCleanup) {
            return;
        }
        m_runsEvictionCleanup = true;
    }
    platform::runOnMainThread(
        [alive = std::weak_ptr(m_alive)] {
            if (const auto self = alive.lock()) {
                (*self)->evictCleanupMAIN();
            }
        },
        false);
}

void ThumbsController::evictCleanupMAIN() {
    if (isEvictionCleanupPending()) {
        return;
    }
    stopAllOnFirstEvictMAIN();
    if (!m_evictionCleanupTimer) {
        m_evictionCleanupTimer = std::make_unique<QTimer>();
        m_evictionCleanupTimer->setSingleShot(true);
        m_evictionCleanupTimer->setInterval(kEvictionCleanupDelayMs);
        QObject::connect(m_evictionCleanupTimer.get(), &QTimer::timeout, [this] { doEvictionCleanupNOW(); });
    }
    m_evictionCleanupTimer->start();
}

bool ThumbsController::isEvictionCleanupPending() const {
    return m_evictionCleanupTimer && m_evictionCleanupTimer->isActive();
}

void ThumbsController::stopAllOnFirstEvictMAIN() {
    if (!isAutoBGThumbGenerationOn()) {
        return;
    }
    setAutoBGThumbGeneration(false);
    m_isAutoBGThumbsPaused = false;
    endSpinner();
}

void ThumbsController::doEvictionCleanupNOW() {
    {
        const std::lock_guard lock(m_evictionMutex);
        m_runsEvictionCleanup = false;
    }
    if (m_evictionCleanupTimer) {
        m_evictionCleanupTimer->stop();
    }
    for (MySinglePic* pic : host().sourceFull()) {
        if (pic && !pic->thumbs().isThumbSuppressed() && !pic->thumbs().didBuildThumbFail() &&
            !m_thumbCache.contains(pic->sessionUniqueId())) {
            m_isThumbCachePurged = true;
            addImageWithoutThumbMAIN(*pic);
            if (!pic->movPositionThumbs().isEmpty()) {
                pic->setMovPositionThumbs({});
            }
        }
    }
    if (m_wasCachePurgedByUser) {
        m_wasCachePurgedByUser = false;
        updateAfterEmptyThumbCache();
        return;
    }
    host().setNeedsDisplayOnTimelines();
    host().fullRefreshWithoutSelectionChange();
    checkThumbs();
}
