#include "folders/watch/FolderWatchController.h"

#include "folders/import/ImportHub.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/FolderWriteBrackets.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "platform/MainThread.h"
#include "platform/OperationQueue.h"
#include "platform/NotificationNames.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

using notifications::kDeletedFolders;
using notifications::kFilterRelevantChangeWasMade;
using notifications::kFullRefreshWithoutSelectionChange;
using notifications::kNeedsReverificationOfFolder;
using notifications::kPreviewErrorForPicNotMarkedAsUnfound;
using notifications::kPreviewForPicMarkedAsUnfound;
using notifications::kProcessedDeletionOfFolder;
using notifications::kProcessedRenamingOfFolder;

// Folders of older versions than this are not verified during a state restore.
constexpr int64_t kFirstVerifiedStateVersion = 73;

int milliseconds(double seconds) { return static_cast<int>(std::lround(seconds * 1000.0)); }

}   // namespace

FolderWatchController::FolderWatchController(MyDroppedFolders& collection, FolderWatchHost& host)
    : FolderWatchController(collection, host, Timing{}) {}

FolderWatchController::FolderWatchController(MyDroppedFolders& collection, FolderWatchHost& host, Timing timing)
    : m_collection(collection), m_host(host), m_timing(timing), m_watcher(*this) {
    m_timing.verificationDelay = std::max(m_timing.verificationDelay, kLocalChangeQuietTime);
    m_verificationTimer.setSingleShot(true);
    QObject::connect(&m_verificationTimer, &QTimer::timeout, [this] { verifyNextFolder(); });
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    // A preview that failed for an item not marked missing, whose file is gone, or one that worked for an item
    // marked missing: its folder is checked.
    m_observers.push_back(
        center.observe(kPreviewErrorForPicNotMarkedAsUnfound, [this](const platform::Notification& n) {
            const auto* pic = static_cast<const MySinglePic*>(n.object);
            if (pic && !QFileInfo::exists(pic->spPath())) {
                didChangeContentAtFolder(singleFolderOf(pic->spSingleRealFolder()));
            }
        }));
    m_observers.push_back(center.observe(kPreviewForPicMarkedAsUnfound, [this](const platform::Notification& n) {
        if (const auto* pic = static_cast<const MySinglePic*>(n.object)) {
            didChangeContentAtFolder(singleFolderOf(pic->spSingleRealFolder()));
        }
    }));
    m_observers.push_back(center.observe(kDeletedFolders, [this](const platform::Notification& n) {
        if (const auto* closed = static_cast<const std::vector<MySingleFolder*>*>(n.object)) {
            for (const MySingleFolder* folder : *closed) {
                forgetClosedFolder(folder);
            }
        }
    }));
}

FolderWatchController::~FolderWatchController() {
    m_guard.end();
    m_observers.clear();
    m_verificationTimer.stop();
    m_queue.reset();   // waits for a verification that runs
}

// --- Watches ---------------------------------------------------------------------------------------------------

int32_t FolderWatchController::watchDirectory(MySingleFolder& folder) {
    return m_watcher.watchDirectory(folder.unlockedSecUrl().value_or(folder.sfFolderPath()));
}

void FolderWatchController::stopWatching(MySingleFolder& folder) {
    m_watcher.stopWatching(folder.folderFileDescriptor());
    forgetClosedFolder(&folder);
}

void FolderWatchController::forgetClosedFolder(const MySingleFolder* folder) {
    m_foldersWithUncheckedContentChanges.erase(folder);
    m_outsideChangeStamps.erase(folder);
    FolderWriteBrackets::forget(folder);
    if (folder != m_folderBeingVerified) {
        return;
    }
    // The folder's items go with it: nothing of it may still be checked.
    if (m_queue) {
        m_queue->cancelAllOperations();
        m_queue->waitUntilAllOperationsAreFinished();
    }
    m_folderBeingVerified = nullptr;
    m_verifiyingPics.clear();
    m_verifiedPicsWithChanges.clear();
    m_operationInFlight = false;
    if (!m_foldersWithUncheckedContentChanges.empty()) {
        const platform::LifetimeGuard::Watcher alive = m_guard.watcher();
        platform::runOnMainThreadLater([this, alive] { alive.runIfAlive([this] { verifyNextFolder(); }); });
    }
}

MySingleFolder* FolderWatchController::folderForDescriptor(int32_t descriptor) const {
    if (descriptor < 0) {
        return nullptr;
    }
    for (MySingleFolder* folder : m_collection.droppedFolders()) {
        if (folder->folderFileDescriptor() == descriptor) {
            return folder;
        }
    }
    return nullptr;
}

// --- The cases ---------------------------------------------------------------------------------------------------

void FolderWatchController::didRenameFolderDesc(int32_t descriptor) {
    const platform::LifetimeGuard::Watcher alive = m_guard.watcher();
    QTimer::singleShot(milliseconds(m_timing.renameDelay), [this, alive, descriptor] {
        alive.runIfAlive([this, descriptor] { didRenameFolderDescDelayed(descriptor); });
    });
}

void FolderWatchController::didRenameFolderDescDelayed(int32_t descriptor) {
    MySingleFolder* folder = folderForDescriptor(descriptor);
    if (!folder) {
        return;
    }
    // The watch holds the directory itself: its reference follows it to where it is now.
    const QString now = m_watcher.currentPath(descriptor);
    if (!now.isEmpty() && now != folder->sfFolderPath()) {
        folder->setSfFolderPath(now);
    }
    if (!folder->unlockedSecUrl()) {
        return;
    }
    folder->updateFolder();
    processRenamingOfFolder(*folder);
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    center.post(kProcessedRenamingOfFolder, folder);
    center.post(kFilterRelevantChangeWasMade,
                QVariantMap{{QStringLiteral("object"), QStringLiteral("spSingleFolder.sfFolder")}});
}

void FolderWatchController::processRenamingOfFolder(MySingleFolder& folder) {
    m_collection.updateFolderWidthUILimit();
    m_collection.refreshFolderSelectionUI();
    if (m_host.isSlideshowOnlyAltMode()) {
        m_host.changeSlideshowOnlyMode();
    }
}

void FolderWatchController::didDeleteFolderDesc(int32_t descriptor) {
    // Still reachable: the event is stale. Otherwise the folder's first failure to be reached marks it
    // disconnected at once and hands it back here (handleFirstUnlockError) in a later pass.
    if (MySingleFolder* folder = folderForDescriptor(descriptor)) {
        (void)folder->unlockedSecUrl();
    }
}

void FolderWatchController::handleFirstUnlockError(MySingleFolder& folder) {
    if (m_collection.openFolder(&folder) == &folder) {
        processDeletionOfFolder(folder);
    }
}

void FolderWatchController::repairUnlockError(MySingleFolder& folder, const QString& path) {
    if (m_collection.openFolder(&folder) == &folder) {
        m_collection.repairFolder(folder, path);
    }
}

std::optional<QString> FolderWatchController::grantedFolderCovering(const QString& path) const {
    return m_collection.importHub().advancedBookmarkForFolderPath(path);
}

void FolderWatchController::processDeletionOfFolder(MySingleFolder& folder) {
    folder.setIsDisconnected(true);
    folder.setIsReconnectionHandled(false);
    for (MySinglePic* pic : folder.sfPicDetails_fullArray()) {
        for (MySinglePic* item : {pic, pic->bundleDependentImage()}) {
            if (item) {
                item->verification().setFileUnchangedState(FileState::Missing);
                item->verification().setLastCheckedAt(std::nullopt);
            }
        }
    }
    m_collection.refreshFolderSelectionUI();
    m_host.setNeedsDisplayOnTimelines();
    m_host.revalidateStaticAlerts();
    m_foldersWithUncheckedContentChanges.erase(&folder);
    if (!m_host.isRestoreErrorSheetObserving()) {
        forceRevalidateFolder(folder);
    } else if (m_host.isRestoreInProgress() == 0) {
        platform::NotificationCenter::main().post(kProcessedDeletionOfFolder, &folder);
    }
}

void FolderWatchController::forceRevalidateFolder(MySingleFolder& folder) {
    if (m_host.isRestoreInProgress() != 0 && folder.lastConnectedState() < kFirstVerifiedStateVersion) {
        return;
    }
    const platform::OptionalDate saved = folder.lastLocalChange();
    folder.setLastLocalChange(std::nullopt);
    if (folder.metasLoadedStateAll() != 0) {
        m_host.loadMissingAllValues({&folder}, [] {});
    }
    if (doesNeedVerificationAfterContentChangeAt(&folder)) {
        verifyNextFolder();
    } else {
        folder.setLastLocalChange(saved);
    }
}

void FolderWatchController::didChangeContentAtFolderDesc(int32_t descriptor) {
    didChangeContentAtFolder(folderForDescriptor(descriptor));
}

void FolderWatchController::didChangeContentAtFolder(MySingleFolder* folder) {
    if (doesNeedVerificationAfterContentChangeAt(folder) && m_host.isApplicationActive()) {
        m_verificationTimer.start(milliseconds(m_timing.verificationDelay));
    }
}

bool FolderWatchController::doesNeedVerificationAfterContentChangeAt(MySingleFolder* folder) {
    if (!folder) {
        return false;
    }
    const platform::Date now = platform::Date::now();
    if (const platform::OptionalDate last = folder->lastLocalChange();
        last && now.timeIntervalSince(*last) < kLocalChangeQuietTime) {
        // Quiet after the application's own change, and while an outside change waits for its verification. An
        // outside change whose verification has already begun does not silence the next one, which that
        // verification may have missed.
        const auto outside = m_outsideChangeStamps.find(folder);
        const bool lastWasOutside = outside != m_outsideChangeStamps.end() && outside->second == *last;
        if (!lastWasOutside || isWaitingForVerification(folder)) {
            return false;
        }
    }
    if (FolderWriteBrackets::isOwnChange(folder, now)) {
        return false;   // the application writes into it, or has just done so
    }
    folder->setLastLocalChange(now);
    m_outsideChangeStamps[folder] = now;
    if (m_host.isRestoreErrorSheetObserving()) {
        platform::NotificationCenter::main().post(kNeedsReverificationOfFolder, folder);
        return false;
    }
    m_foldersWithUncheckedContentChanges.insert(folder);
    return true;
}

void FolderWatchController::willModifyFolderExtraVerified(MySingleFolder& folder) {
    if (!isWaitingForVerification(&folder)) {
        FolderWatching::willModifyFolderExtraVerified(folder);
    }
}

// --- Verification ------------------------------------------------------------------------------------------------

void FolderWatchController::verifyNextFolder() {
    m_verificationTimer.stop();
    if (m_folderBeingVerified) {
        return;   // one folder at a time: the one being verified goes on with the next at its end
    }
    while (!m_foldersWithUncheckedContentChanges.empty()) {
        const MySingleFolder* waiting = *m_foldersWithUncheckedContentChanges.begin();
        m_foldersWithUncheckedContentChanges.erase(m_foldersWithUncheckedContentChanges.begin());
        MySingleFolder* folder = m_collection.openFolder(waiting);
        if (!folder) {
            continue;
        }
        const std::vector<MySinglePic*> pics = folder->sfPicDetails_fullArray();
        if (pics.empty()) {
            continue;
        }
        folder->rememberModDateTimeIsOpen(false);
        m_folderBeingVerified = folder;
        m_verifiedPicsWithChanges.clear();
        m_verifiyingPics.clear();
        for (MySinglePic* pic : pics) {
            m_verifiyingPics.push_back(pic->weak_from_this());
        }
        verifyNextPic();
        return;
    }
}

void FolderWatchController::verifyNextPic() {
    if (m_verifiyingPics.empty() || m_operationInFlight || m_host.isAutoBGThumbsPaused()) {
        return;
    }
    if (!m_queue) {
        m_queue = std::make_unique<platform::OperationQueue>(1, QStringLiteral("fileVerificationQueue"));
    }
    m_operationInFlight = true;
    const std::weak_ptr<MySinglePic> pic = m_verifiyingPics.front();
    const platform::LifetimeGuard::Watcher alive = m_guard.watcher();
    m_queue->addOperation([this, pic, alive](const platform::Operation& operation) {
        VerifiedState result;
        result.pic = pic;
        if (const std::shared_ptr<MySinglePic> held = pic.lock(); held && !operation.isCancelled()) {
            result = verify(*held);
        }
        platform::runOnMainThread(
            [this, alive, result] { alive.runIfAlive([this, &result] { verifiedPicWithState(result); }); }, false);
    });
}

FolderWatchController::VerifiedState FolderWatchController::verify(MySinglePic& pic) {
    VerifiedState result;
    result.pic = pic.weak_from_this();
    auto* folder = singleFolderOf(pic.spSingleRealFolder());
    // Quietly: the main thread may be waiting for this queue.
    if (!folder || !folder->unlockedSecUrlOptimized(true)) {
        result.state = FileState::Missing;
        return result;
    }
    result.state = folder->unchangedFileStateIfModifiedFor(pic);
    if (MySinglePic* dependent = pic.bundleDependentImage()) {
        result.dependent = dependent->weak_from_this();
        result.dependentState = folder->unchangedFileStateIfModifiedFor(*dependent);
    }
    return result;
}

void FolderWatchController::verifiedPicWithState(const VerifiedState& result) {
    if (!m_operationInFlight) {
        return;   // verification was stopped or its folder closed meanwhile
    }
    m_operationInFlight = false;
    const std::shared_ptr<MySinglePic> pic = result.pic.lock();
    const auto at = std::find_if(m_verifiyingPics.begin(), m_verifiyingPics.end(), [&result](const auto& waiting) {
        return !waiting.owner_before(result.pic) && !result.pic.owner_before(waiting);
    });
    if (at != m_verifiyingPics.end()) {
        m_verifiyingPics.erase(at);
    }
    if (result.state || result.dependentState) {
        m_verifiedPicsWithChanges.push_back(result);
    }
    if (!m_verifiyingPics.empty()) {
        verifyNextPic();
        return;
    }
    m_folderBeingVerified = nullptr;
    if (!m_verifiedPicsWithChanges.empty()) {
        processVerifiedPicsWithChanges();
        m_verifiedPicsWithChanges.clear();
    }
    if (!m_queue) {
        return;
    }
    if (m_foldersWithUncheckedContentChanges.empty()) {
        endQueue();
    } else {
        verifyNextFolder();
    }
}

void FolderWatchController::processVerifiedPicsWithChanges() {
    bool missingChanged = false;
    for (const VerifiedState& result : m_verifiedPicsWithChanges) {
        const std::shared_ptr<MySinglePic> pic = result.pic.lock();
        if (pic && result.state) {
            const auto old = pic->verification().fileUnchangedState();
            pic->verification().setFileUnchangedState(*result.state);
            if (old == FileState::Missing || *result.state == FileState::Missing) {
                m_host.dropPreviewCaches(*pic);
                pic->setForcedPreviewMode(ForcedPreview::None);
                missingChanged = true;
            }
            if (old == FileState::Missing && pic->thumbs().didBuildThumbFail()) {
                pic->thumbs().setDidBuildThumbFail(false);
                m_host.addImageWithoutThumb(*pic);
            }
        }
        if (const std::shared_ptr<MySinglePic> dependent = result.dependent.lock();
            dependent && result.dependentState) {
            dependent->verification().setFileUnchangedState(*result.dependentState);
        }
    }
    m_host.setNeedsDisplayOnTimelines();
    m_host.setNeedsDisplayOnGridsIfSelectionModeVisible();
    m_host.revalidateStaticAlerts();
    if (missingChanged) {
        platform::NotificationCenter::main().post(kFullRefreshWithoutSelectionChange);
    }
}

void FolderWatchController::stopVerification() {
    if (m_queue) {
        m_queue->cancelAllOperations();
    }
    endQueue();
    m_verifiyingPics.clear();
    m_operationInFlight = false;
    m_folderBeingVerified = nullptr;
}

void FolderWatchController::resumeVerification() {
    if (!m_verifiyingPics.empty()) {
        verifyNextPic();
    } else if (!m_foldersWithUncheckedContentChanges.empty()) {
        verifyNextFolder();
    }
}

void FolderWatchController::endQueue() { m_queue.reset(); }
