#pragma once

#include "state/StateLocations.h"
#include "state/StateRestorer.h"
#include "state/StateSaver.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class MySingleFolder;
class StateViews;
namespace platform {
class UserDefaults;
}

// Saving and restoring the working state on behalf of the application controller: the quit-time save, the save of
// a package into the tray, the restore of the quit-time state at launch and of a package. Lives on the main
// thread; each save or restore runs on a thread of its own, which never waits for the main thread: it hands its
// outcome over with one call that does not wait, and the callbacks run on the main thread. One save or restore at
// a time.
class AppHub;

class StateController {
public:
    // What the controller needs of the rest of the application; main thread.
    struct Peers {
        std::function<std::vector<MySingleFolder*>()> openFolders;   // the open folders in list order
        // Takes the restored folders as the open folders.
        std::function<void(std::vector<std::shared_ptr<MySingleFolder>>)> installFolders;
        StateViews* views = nullptr;
        platform::UserDefaults* defaults = nullptr;   // "includeThumbsInStateFiles", ...; none: registered values
        // Tells the user something about the state (a localized key and details such as folder names).
        std::function<void(const QString& key, const QStringList& details)> alert;
        // The text of the restore's progress while the files are verified and a state before version 5 is
        // converted (main thread).
        std::function<void(const QString& text)> progressText;
        bool verifyFiles = true;   // a restore verifies the files of changed folders again
        // What the rename sheet has chosen, kept with a package's settings: the archived template (empty when
        // none) and the restriction of the renaming to a timeline's selection (0 without a sheet).
        std::function<QByteArray()> currentRenameTemplateData;
        std::function<int64_t()> restrictRenameType;
    };

    struct Outcome {
        bool ok = false;
        QString error;   // why not
        QStringList notes;   // damage worked around, folders left out
    };
    using Done = std::function<void(const Outcome&)>;

    // The restored folders are made for the hub.
    StateController(AppHub& hub, QString supportFolder, Peers peers);
    // Waits for a save or restore still running (the thread never waits for the main thread).
    ~StateController();
    StateController(const StateController&) = delete;
    StateController& operator=(const StateController&) = delete;

    [[nodiscard]] const QString& supportFolder() const { return m_supportFolder; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    // The cancel button of the progress overlay: cuts the writing or reading of thumbnails short.
    void cancelThumbs() { m_cancelled.store(true); }
    // Whether a save writes thumbnails (a package or the quit-time state), so that there is something to cut short.
    [[nodiscard]] bool includeThumbs(bool package) const;

    // The quit-time save into the support folder. A state without folders to keep writes nothing and succeeds.
    bool saveAtQuit(Done done);
    // A package at the path (which must not exist yet): the window data, the tray's summary and preview image
    // with the state's members.
    bool saveToPackage(const QString& packagePath, Done done);

    // Restores a package from the tray: its window data go into the settings and to the views first, then its
    // members are restored as below (a package without folders fails). The package stays where it is.
    bool restorePackage(const QString& packagePath, Done done);

    // Restores a state's members: the folders become the open folders, then the views get the interface data.
    // A state saved before version 5 is converted on the restoring thread before its folders are handed over.
    // A quit-time state (fromPackage false) leaves the support folder afterwards: into the temporary state folder
    // and then removed when every folder was restored; moved into the tray's folder of states to verify when a
    // folder could not be restored, so that nothing of it is lost before the user decided.
    bool restore(const StateLocations::Members& members, bool fromPackage, Done done);

    // The additional data of the current state: the views' part and the state's own keys.
    [[nodiscard]] QVariantMap additionalData(int popoverType) const;
    // The quit-time files after a launch restore: moved into the temporary state folder and removed; answers the
    // paths that could be neither moved nor removed.
    static QStringList removeStateFiles(const QString& supportFolder, const StateLocations::Members& members);
    // The quit-time files moved into a new package in the tray's folder of states to verify; its path, or empty.
    static QString keepStateFilesForVerification(const QString& supportFolder, const StateLocations::Members& members);

private:
    void run(std::function<void()> work);
    // The restore behind restore() and restorePackage(), whichever holds the controller now.
    // `leftOutBefore`: what the caller could not take of the state already (a package's window layout).
    void startRestore(const StateLocations::Members& members, bool fromPackage, Done done,
                      const QStringList& leftOutBefore = {});
    // Saves on the worker and hands the outcome to the main thread.
    void runSave(StateSaver::Request request, Done done);
    void finish(const Done& done, const Outcome& outcome);

    AppHub& m_hub;
    QString m_supportFolder;
    Peers m_peers;
    std::atomic<bool> m_cancelled{false};
    bool m_busy = false;
    std::thread m_worker;
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
};
