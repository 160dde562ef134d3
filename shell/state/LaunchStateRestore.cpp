#include "shell/state/LaunchStateRestore.h"

#include "shell/state/InterruptedRunRescue.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "state/StagedFile.h"
#include "state/StateLocations.h"
#include "state/StateTrayListing.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>

#include <array>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcLaunchState, "horavane.shell.launch")

// The quit-time files of a working state by version, newest first: folders, additional data, thumbnails.
constexpr std::array<std::array<const char*, 3>, 3> kQuitTimeFiles = {{
    {"savedFolders_v6", "savedAdditionalData_v6", "savedThumbs_v6"},
    {"savedFolders_v5", "savedAdditionalData_v5", "savedThumbs_v5"},
    {"savedFolders", "savedAdditionalData", "savedThumbs"},
}};

}   // namespace

void LaunchStateRestore::complete() {
    WorkingStateStore* store = m_host.stateStore();
    bool restored = false;
    if (m_statePaths) {
        if (store) {
            m_host.setIsRestoreInProgress(true);
            restored = store->restoreAppState(*m_statePaths);
            m_host.setIsRestoreInProgress(false);
        } else {
            qCInfo(lcLaunchState) << "a working state waits in" << m_statePaths->folders
                                  << "but no state store is installed";
            m_host.showAlert(QStringLiteral("notAvailable_restoreState"), {});
        }
    }
    // The tray comes back when it was open at the last quit (or a rescued state waits in it), after the restore
    // (whose folders that cannot be found were offered for reconnection first).
    const bool reopenTray = m_host.userDefaults().boolForKey(QStringLiteral("wasStateTrayOpen"));
    if (!restored && reopenTray) {
        this->reopenTray();
    }
    if (restored && store && reopenTray) {
        store->whenRestored([this] { this->reopenTray(); });
    }
    if (!m_foldersToOpen.isEmpty()) {
        // Folders named on the command line join the restored ones once the restore has ended.
        const QStringList folders = std::exchange(m_foldersToOpen, {});
        if (restored && store) {
            store->whenRestored([this, folders] { m_host.openFolders(folders); });
        } else {
            m_host.openFolders(folders);
        }
    }
}

void LaunchStateRestore::reopenTray() {
    m_host.showAppStateTray();
    if (std::exchange(m_rescued, false)) {
        m_host.showAlert(QStringLiteral("trayAlert_undeleted_message"),
                         platform::localized(QStringLiteral("trayAlert_undeleted_informative"))
                             .arg(StateTrayListing::displayName(InterruptedRunRescue::kStatesToVerifyName)));
    }
}

void LaunchStateRestore::lookForStateToRestore(const QString& supportFolder) {
    m_statePaths.reset();
    if (supportFolder.isEmpty()) {
        return;
    }
    const QDir support(supportFolder);
    for (const auto& names : kQuitTimeFiles) {
        if (!QFileInfo::exists(support.filePath(QLatin1String(names[0])))) {
            continue;
        }
        WorkingStateStore::StatePaths paths;
        paths.folders = support.filePath(QLatin1String(names[0]));
        if (QFileInfo::exists(support.filePath(QLatin1String(names[1])))) {
            paths.additionalData = support.filePath(QLatin1String(names[1]));
        }
        if (QFileInfo::exists(support.filePath(QLatin1String(names[2])))) {
            paths.thumbs = support.filePath(QLatin1String(names[2]));
        }
        m_statePaths = paths;
        return;
    }
}

void LaunchStateRestore::sweepInterruptedRuns(const QString& supportFolder) {
    // What a save or a store killed part-way left while it assembled its files: hidden temporary files beside the
    // quit-time files, hidden half-built packages (and members) in the tray.
    if (!supportFolder.isEmpty()) {
        const int swept = StagedFile::sweepLeftovers(supportFolder, false) +
                          StagedFile::sweepLeftovers(StateLocations::trayRoot(supportFolder), true);
        if (swept > 0) {
            qCInfo(lcLaunchState) << "removed" << swept << "temporary files and folders of interrupted saves";
        }
    }
    // The package is named by the local time of the system's zone.
    const InterruptedRunRescue::Outcome outcome =
        InterruptedRunRescue::run(supportFolder, QDateTime::currentDateTime());
    if (outcome.rescued) {
        m_rescued = true;
        platform::UserDefaults& defaults = m_host.userDefaults();
        defaults.setValue(QStringLiteral("wasFullScreenOnQuit"), false);
        defaults.setValue(QStringLiteral("wasStateTrayOpen"), true);
        defaults.setValue(QStringLiteral("stateTraySubfolderPath"), InterruptedRunRescue::kStatesToVerifyName);
        qCInfo(lcLaunchState) << "rescued the state of an interrupted run into" << outcome.packagePath;
    }
    if (outcome.temporaryFolderLeft && !outcome.failedPaths.isEmpty()) {
        const QStringList paths = outcome.failedPaths;
        QTimer::singleShot(1000, &m_alertContext, [this, paths] {
            m_host.showAlert(paths.size() == 1 ? QStringLiteral("alert_deletingImpossible_single_message")
                                               : QStringLiteral("alert_deletingImpossible_multi_message"),
                             {});
            qCWarning(lcLaunchState) << "could not delete" << paths;
        });
    }
}
