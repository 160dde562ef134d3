#include "shell/state/CollectionStateStore.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(lcStateStore, "horavane.shell.state")

CollectionStateStore::CollectionStateStore(MyDroppedFolders& collection, platform::UserDefaults& defaults,
                                           QString supportFolder, Hooks hooks)
    : m_collection(collection), m_hooks(std::move(hooks)) {
    StateController::Peers peers;
    peers.openFolders = [this] { return m_collection.droppedFolders(); };
    peers.installFolders = [this](std::vector<std::shared_ptr<MySingleFolder>> folders) {
        m_collection.setDroppedFolders(std::move(folders));
        // The views show the restored items before the interface data puts back selections and positions.
        platform::NotificationCenter::main().post(notifications::kReloadThumbs);
    };
    peers.defaults = &defaults;
    peers.alert = m_hooks.alert;
    peers.progressText = m_hooks.progressText;
    peers.views = m_hooks.views;
    peers.currentRenameTemplateData = m_hooks.currentRenameTemplateData;
    peers.restrictRenameType = m_hooks.restrictRenameType;
    m_controller = std::make_unique<StateController>(m_collection.appHub(), std::move(supportFolder), std::move(peers));
}

void CollectionStateStore::saveAtQuit(std::function<void(bool ok)> done) {
    const bool started = m_controller->saveAtQuit([done](const StateController::Outcome& outcome) {
        if (!outcome.ok) {
            qCWarning(lcStateStore).noquote() << "the working state was not saved:" << outcome.error;
        }
        for (const QString& note : outcome.notes) {
            qCInfo(lcStateStore).noquote() << note;
        }
        done(outcome.ok);
    });
    if (!started) {
        done(false);
    }
}

bool CollectionStateStore::restoreAppState(const StatePaths& paths) {
    StateLocations::Members members;
    members.folders = paths.folders;
    members.additionalData = paths.additionalData;
    members.thumbs = paths.thumbs;
    const bool started = m_controller->restore(members, false, [this](const StateController::Outcome& outcome) {
        if (m_hooks.setBlocked) {
            m_hooks.setBlocked(false);
        }
        if (!outcome.ok) {
            qCWarning(lcStateStore).noquote() << "the working state was not restored:" << outcome.error;
        }
        for (const QString& note : outcome.notes) {
            qCWarning(lcStateStore).noquote() << note;
        }
        if (outcome.ok && m_hooks.finishRestore) {
            m_hooks.finishRestore([this] { restoreEnded(); });
        } else {
            restoreEnded();
        }
    });
    if (started) {
        m_restoring = true;
        if (m_hooks.setBlocked) {
            m_hooks.setBlocked(true);
        }
    }
    return started;
}

void CollectionStateStore::restoreEnded() {
    m_restoring = false;
    for (auto& then : std::exchange(m_afterRestore, {})) {
        then();
    }
}

void CollectionStateStore::whenRestored(std::function<void()> then) {
    if (m_restoring) {
        m_afterRestore.push_back(std::move(then));
    } else {
        then();
    }
}
