#pragma once

#include <QtCore/QObject>

class AppFullScreenPreview;
class FolderWatchController;
class MainWindow;

// The application coming to the front and going to the back: the full-screen preview and the folder watching follow
// (changes seen in the background are verified on return); an activation after launch brings the main window back
// when it is hidden, unless a preview is open in full screen. An activation that arrives twice at once is handled
// once: the flag is set at construction and for a short moment after each handled activation. Main thread.
class AppActivation {
public:
    class Host {
    public:
        // None before their first use.
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        [[nodiscard]] virtual FolderWatchController* folderWatch() const = 0;
        // None before launch has made the window.
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        [[nodiscard]] virtual bool isLaunched() const = 0;
        [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
        // A screen changed its frame, came or went.
        virtual void screenParametersChanged() = 0;

    protected:
        ~Host() = default;
    };

    // How long a handled activation keeps the flag set.
    static constexpr int kSettleMs = 10;

    explicit AppActivation(Host& host) : m_host(host) {}
    AppActivation(const AppActivation&) = delete;
    AppActivation& operator=(const AppActivation&) = delete;

    void didBecomeActive();
    void didResignActive();
    // The main window comes back when it is hidden: in front when no other window of the application shows, else
    // behind them.
    void handleActivationAndOrReopen();
    // The screens are watched from now on (once launching has finished).
    void watchScreens();
    [[nodiscard]] bool isInactive() const { return m_isInactive; }
    [[nodiscard]] bool didHandleActivationAndOrReopen() const { return m_didHandle; }

private:
    Host& m_host;
    QObject m_settleContext;   // the settling moment's timer ends with the object
    QObject m_screensContext;   // the screens' connections end with the object
    bool m_didHandle = true;
    bool m_isInactive = false;
};
