#pragma once

#include "shell/state/WorkingStateStore.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <optional>

namespace platform {
class UserDefaults;
}

// The working state at launch. Before the window shows: what saves and stores killed part-way left is swept, the
// state of an interrupted run is rescued into the tray, and the quit-time state files are looked for. Once launching
// has finished: that state is restored through the state store, the tray comes back when it was open at the last
// quit or a rescued state waits in it (the user is then told where it is; folders of the restored state that cannot
// be found open the state-error sheet), and the folders named on the command line open, after the restored ones.
// Main thread.
class LaunchStateRestore {
public:
    class Host {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        // None while nothing can restore a state.
        [[nodiscard]] virtual WorkingStateStore* stateStore() const = 0;
        // An information alert on the window; `informative` goes under its text.
        virtual void showAlert(const QString& textKey, const QString& informative) = 0;
        // A restore runs: the views keep what it sets.
        virtual void setIsRestoreInProgress(bool inProgress) = 0;
        virtual void showAppStateTray() = 0;
        virtual void openFolders(const QStringList& paths) = 0;

    protected:
        ~Host() = default;
    };

    explicit LaunchStateRestore(Host& host) : m_host(host) {}
    LaunchStateRestore(const LaunchStateRestore&) = delete;
    LaunchStateRestore& operator=(const LaunchStateRestore&) = delete;

    // Folders named on the command line: opened once launching (and a restore) has finished.
    void setFoldersToOpen(const QStringList& folders) { m_foldersToOpen = folders; }
    // Before the window shows, first: the leftovers of interrupted saves and stores in `supportFolder` (which holds
    // the quit-time files and the tray) and the state of an interrupted run.
    void sweepInterruptedRuns(const QString& supportFolder);
    // Then: the quit-time files (none without a support folder).
    void lookForStateToRestore(const QString& supportFolder);
    // Once launching has finished.
    void complete();

private:
    // The tray as it comes back at launch; once a rescued state waits in it, the user is told where.
    void reopenTray();

    Host& m_host;
    bool m_rescued = false;   // the state of an interrupted run was put into the tray at this launch
    QObject m_alertContext;   // a later alert ends with the object
    QStringList m_foldersToOpen;
    std::optional<WorkingStateStore::StatePaths> m_statePaths;
};
