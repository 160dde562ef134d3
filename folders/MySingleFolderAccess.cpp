// Reaching a folder: the access check, the first failure handled once, the adoption of a directory that took the
// folder's path, and the repair when the folder can be reached again.

#include "folders/watch/FolderUnlockEvents.h"
#include "folders/MySingleFolder.h"
#include "media/AppHub.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "platform/FileNames.h"
#include "platform/MainThread.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcAccess, "horavane.folders.access")

bool isReadableDirectory(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir() &&
           ::access(platform::encodeFileName(path).constData(), R_OK | X_OK) == 0;
}

}   // namespace

std::optional<QString> MySingleFolder::unlockedSecUrlOptimized(bool quiet) const {
    // The folder changes its own state when it is reached or lost; the caller may hold it as const.
    auto& self = const_cast<MySingleFolder&>(*this);
    enum class Outcome { Reached, Repaired, Failed, FirstFailure };
    Outcome outcome = Outcome::Failed;
    QString path;
    {
        std::lock_guard lock(m_unlockMutex);
        const std::optional<FolderReference> reference = sfFolderReference();
        path = reference ? reference->resolvedPath() : QString();
        if (isReadableDirectory(path)) {
            outcome = m_didProcessUnlockError.exchange(false) ? Outcome::Repaired : Outcome::Reached;
        } else if (m_didProcessUnlockError.load()) {
            return std::nullopt;   // reported once already
        } else {
            // Another directory at the folder's last path is taken over when the user granted a folder covering it.
            const QString last = sfLastKnownFolderPath();
            if (isReadableDirectory(last) && m_hub.folderUnlockEvents().grantedFolderCovering(last)) {
                if (std::optional<FolderReference> renewed = FolderReference::forPath(last)) {
                    self.setSfFolderReference(std::move(renewed));
                    path = last;
                    outcome = Outcome::Reached;
                }
            }
            if (outcome != Outcome::Reached) {
                m_didProcessUnlockError.store(true);
                outcome = sfPics() >= 0 ? Outcome::FirstFailure : Outcome::Failed;
                path.clear();
            }
        }
    }
    // The lock is released: the main thread may open this folder itself while it runs the steps below.
    const platform::LifetimeGuard::Watcher alive = m_lifetime.watcher();
    switch (outcome) {
    case Outcome::Reached:
        return path;
    case Outcome::Failed:
        return std::nullopt;
    case Outcome::FirstFailure:
        qCInfo(lcAccess) << "cannot reach the folder" << sfLastKnownFolderPath();
        if (!quiet) {
            platform::runOnMainThread(
                [&self] {
                    self.setIsDisconnected(true);
                    self.setIsReconnectionHandled(false);
                },
                true);
        } else {
            self.setIsDisconnected(true);
        }
        platform::runOnMainThreadLater([alive, &self] {
            alive.runIfAlive([&self] { self.m_hub.folderUnlockEvents().handleFirstUnlockError(self); });
        });
        return std::nullopt;
    case Outcome::Repaired:
        qCInfo(lcAccess) << "the folder can be reached again at" << path;
        const auto repairNow = [&self] {
            self.setIsDisconnected(false);
            for (MySinglePic* pic : self.sfPicDetails_fullArray()) {
                mediaItem::thumbs(*pic).setLastPreviewWasError(false);
                if (MySinglePic* dependent = mediaItem::bundleDependentImage(*pic)) {
                    mediaItem::thumbs(*dependent).setLastPreviewWasError(false);
                }
            }
        };
        if (!quiet) {
            platform::runOnMainThread(repairNow, true);
        } else {
            self.setIsDisconnected(false);
        }
        platform::runOnMainThreadLater([alive, &self, path] {
            alive.runIfAlive([&self, &path] {
                // The reconnection is handled once meanwhile.
                self.m_hub.folderUnlockEvents().repairUnlockError(self, path);
                self.setIsReconnectionHandled(false);
                self.updateFolder();
            });
        });
        return path;
    }
    return std::nullopt;
}
