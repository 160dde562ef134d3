#pragma once

#include "platform/NotificationCenter.h"
#include "shell/state/MyStateErrorController.h"
#include "state/MyAppStateTrayController.h"
#include "state/StateTraySkimGate.h"
#include "state/StateTraySkimming.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <vector>

class MainWindow;
class MyDroppedFolders;
class MyTrayWindow;
class StateController;

namespace platform {
class UserDefaults;
}

// The state tray inside the application: the tray controller with the application as its peer (the state
// store writes and restores packages, the collection closes the folders) and its window, made when first
// shown. Main thread.
class AppStateTray : public QObject {
    Q_OBJECT
public:
    // What the tray needs of the application.
    class Host {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        // The open folders, which a restored state replaces and the tray's paths are revealed in.
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        // The window the tray and its alerts belong to; none before it is made.
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        // The interface waits while a state is written or restored.
        [[nodiscard]] virtual bool isStandardBlocked() const = 0;
        virtual void setIsStandardBlocked(bool blocked) = 0;
        // The states of the open folders; none while the installed store is not the collection's.
        [[nodiscard]] virtual StateController* stateController() const = 0;
        // The overlay while a state is written (`saving`) or restored, and its end.
        virtual void showStateProgress(bool saving, bool package) = 0;
        virtual void endStateProgress() = 0;
        // A state was written and the interface is free again (the map takes back a radius selection the save ended).
        virtual void stateSaveEnded() = 0;
        // Every open folder closes ("removeAllFolders:").
        virtual void closeAllFolders() = 0;
        // The pending quit goes on or is cancelled.
        virtual void replyToApplicationShouldTerminate(bool quit) = 0;
        // A restored state's folders are brought up to date (older folders loaded again, the re-import offered),
        // then `then` runs.
        virtual void finishRestoredState(std::function<void()> then) = 0;

    protected:
        ~Host() = default;
    };

    explicit AppStateTray(Host& hub);
    ~AppStateTray() override;

    // Shows the window (made on first use) with the shown folder read again.
    void show();
    [[nodiscard]] bool isVisible() const;
    [[nodiscard]] MyAppStateTrayController& controller() { return *m_tray; }
    [[nodiscard]] MyTrayWindow* window() const;
    // The tray shows (not minimised) over the shown window: it covers part of it.
    [[nodiscard]] bool isShownOver(const QWidget& window) const;
    // The tray's running save or restore is cancelled.
    void cancelOperation();
    // The sheet of the folders a restored state could not find, opened for `kind` when any is missing; none
    // otherwise.
    MyStateErrorController* showStateErrorSheetIfNeeded(MyStateErrorController::Kind kind);
    [[nodiscard]] MyStateErrorController* stateErrorSheet() const;
    // The application was blocked or unblocked: the tray's buttons follow.
    void appBlockedChanged() { changed(); }

private:
    void changed();
    void alert(const QString& messageKey, const QString& informativeKey);
    void askChanges(const StateTrayChanges::Alert& alert, std::function<void(int button)> answered);
    void showExpertModeHint(const std::function<void(bool suppress)>& done);
    void skim(int row, double position, QPoint pointer, bool inTopBand);
    // The row's own picture comes back and its thumbnails are closed.
    void endSkimming();
    // The sheet's Cancel after a tray restore: the restored folders are closed again.
    void abortTrayRestore();

    Host& m_hub;
    std::unique_ptr<MyAppStateTrayController> m_tray;
    QPointer<MyTrayWindow> m_window;
    QPointer<MyStateErrorController> m_errorSheet;   // a child of the main window, which may close it first
    std::vector<platform::ObserverToken> m_tokens;
    std::optional<StateTraySkimming> m_skimming;   // the thumbnails of the package under the pointer
    StateTraySkimGate m_skimGate;
    QElapsedTimer m_skimClock;
    QString m_skimmedPath;
    QString m_skimmingImpossiblePath;   // a package without thumbnails is not tried again
};
