#pragma once

#include "shell/window/HubModeQueries.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>

class AppFullScreenPreview;
class LogController;
class MainWindow;
class MyPrefWindow;
class PrefHub;
class QMessageBox;
class QWidget;
class SheetManager;
class UserGuideWindow;

namespace platform {
class UserDefaults;
}

// The application's windows beside the main window: the preferences, the error log and the user guide, each made on
// first use and kept, and the alert that says a feature is not available, a sheet of the main window. The log and
// the guide do not open behind the full-screen preview of the full-screen window. Main thread.
class AuxiliaryWindows {
public:
    class Host {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        // The sheets of the main window (none before launching).
        [[nodiscard]] virtual SheetManager* sheetManager() const = 0;
        // What the preferences change in the application.
        [[nodiscard]] virtual PrefHub& prefHub() = 0;
        // A floating window takes the level of the present mode.
        virtual void updateWindowLevelFor(QWidget* window) = 0;
        // The floating windows that would cover the window close.
        virtual void checkForCoveredByPanels(QWidget* window) = 0;
        [[nodiscard]] virtual bool isFullscreen() const = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        // The interface waits while a question of the application is up.
        virtual void setIsStandardBlocked(bool blocked) = 0;

    protected:
        ~Host() = default;
    };

    explicit AuxiliaryWindows(Host& host);
    ~AuxiliaryWindows();
    AuxiliaryWindows(const AuxiliaryWindows&) = delete;
    AuxiliaryWindows& operator=(const AuxiliaryWindows&) = delete;

    // The preferences: made and shown, or brought back; the floating windows over them close.
    void showPreferences();
    [[nodiscard]] MyPrefWindow* preferences() const { return m_preferences.get(); }
    // The preferences' offer to empty the caches after the thumbnail size changed (kept by a saved state).
    [[nodiscard]] bool isEmptyCachesOptionVisible() const;
    void setEmptyCachesOptionVisible(bool visible);
    // The error log, showing `text` when given (else its text as it stands).
    void showErrorLog(const QString& text);
    [[nodiscard]] LogController* errorLog() const;
    // The user guide (Help ▸ horaVane Help).
    void showUserGuide();
    [[nodiscard]] UserGuideWindow* userGuide() const;
    // The not-available alert as a sheet of the shown main window, replacing one still up; `afterwards` runs once it
    // is dismissed (in the next pass when no main window shows). `informative` goes under the text.
    void showAlert(const QString& textKey, std::function<void()> afterwards, const QString& informative);
    // The question after a launch that found the folders' granted access lost: `done(true)` asks again for it.
    void askAboutLostBookmarks(std::function<void(bool again)> done);
    // The alert while it is up (for tests).
    [[nodiscard]] QMessageBox* openAlert() const { return m_openAlert; }
    // The preferences go, then the error log (none when the main window took it along).
    void end();

private:
    // The grid's full-screen mode inside the preview, then the preview itself close.
    void closeFullScreenPreviewInFront();

    Host& m_host;
    QObject m_context;   // the alert's later answer goes with these windows
    std::unique_ptr<MyPrefWindow> m_preferences;   // made on first use, kept until the end
    QPointer<LogController> m_errorLog;   // made on first use, a child of the main window (if any)
    QPointer<UserGuideWindow> m_userGuide;   // the same
    QPointer<QMessageBox> m_openAlert;
};
