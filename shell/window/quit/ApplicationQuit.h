#pragma once

#include "shell/window/HubModeQueries.h"
#include "shell/window/quit/QuitDecision.h"

#include <cstdint>
#include <functional>

class FolderClosing;
class ImportBookkeeping;
class MainWindow;
class MainWindowController;
class MyAppStateTrayController;
class QString;
class SheetManager;
class ThumbDateView;
class WorkingStateStore;

namespace platform {
class UserDefaults;
}

// The application's quit: the quit rules decide (QuitDecision); the working state is kept through the state store,
// or the normal path asks (the tray's changed state, then the questions about the open folders). A "later" answer
// is answered when the save, the tray or the questions end. At the end the navigation, the window's frame and the
// tray's openness are kept for the next launch and the window closes. Main thread.
class ApplicationQuit {
public:
    class Host {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        [[nodiscard]] virtual bool isStandardBlocked() const = 0;
        virtual void setIsStandardBlocked(bool blocked) = 0;
        [[nodiscard]] virtual int64_t openFolderCount() const = 0;
        // None before launch has made the window.
        [[nodiscard]] virtual MainWindowController* mainWindowController() const = 0;
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        [[nodiscard]] virtual SheetManager* sheetManager() const = 0;
        // None when nothing can keep the working state.
        [[nodiscard]] virtual WorkingStateStore* stateStore() const = 0;
        // An information alert on the window; `afterwards` runs when it is closed (at once without a window).
        virtual void showAlert(const QString& textKey, std::function<void()> afterwards) = 0;
        [[nodiscard]] virtual ImportBookkeeping& importBookkeeping() const = 0;
        // None before its first use.
        [[nodiscard]] virtual ThumbDateView* thumbDateView() const = 0;
        // The state tray's controller once the tray is made; none before.
        [[nodiscard]] virtual MyAppStateTrayController* stateTray() const = 0;
        // The tray is open: shown, or hidden for a moment while another window has the keyboard.
        [[nodiscard]] virtual bool isStateTrayOpen() const = 0;
        [[nodiscard]] virtual FolderClosing& folderClosing() = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        [[nodiscard]] virtual bool isFullscreen() const = 0;
        // The window is in full screen only because the preview's slideshow or its quick full screen took it there.
        [[nodiscard]] virtual bool isFullScreenOfThePreview() const = 0;
        virtual void beep() = 0;
        // The full-screen preview is shrinking back into the window: it takes the quit over (the application
        // terminates once the closing has ended) and the answer is true; false when no closing runs.
        virtual bool handQuitToClosingPreview() = 0;

    protected:
        ~Host() = default;
    };

    explicit ApplicationQuit(Host& host) : m_host(host) {}
    ApplicationQuit(const ApplicationQuit&) = delete;
    ApplicationQuit& operator=(const ApplicationQuit&) = delete;

    // A quit request (the quit commands set the state beforehand; the window's close button does not).
    void request();
    // The quit items: quit with their choice of keeping or discarding the working state.
    void requestWithQuitState(int64_t customQuitState);
    // Answers a request that was answered "later" (the state save, an alert, the tray, a save): true quits.
    void reply(bool quit);
    // What is kept for the next launch; the temporary state folder goes.
    void applicationWillTerminate();
    [[nodiscard]] bool isTerminating() const { return m_isTerminating; }

private:
    [[nodiscard]] QuitDecision::Reply shouldTerminate();
    // A quit that keeps no state: the imports are held, the thumb date view is cancelled, then the tray's check and
    // the questions about ratings, movie chapters and unsaved changes.
    [[nodiscard]] QuitDecision::Reply alongNormalPath();
    void continueNormalPath();
    void terminateNow();

    Host& m_host;
    int64_t m_customQuitState = QuitDecision::kFollowSetting;
    bool m_hasStateSavingFailed = false;
    bool m_forceQuitAllowed = false;
    bool m_pending = false;
    bool m_saveStateThisQuit = false;
    bool m_silencedImports = false;   // the pending quit holds the imports
    bool m_isTerminating = false;
};
