#pragma once

#include "shell/state/CollectionStateStore.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class DimmProgress;
class MainWindow;
class MyAppStateTrayController;
class MyDroppedFolders;
class QWidget;

// The working states' progress over the main window's content (the dimming overlay centred where the timelines
// leave room, its text, and a cancel button that cuts the thumbnails short), and the state packages opened with the
// application: only a package inside the state tray's folder is taken; it is shown selected in the tray, which
// resumes it when it came alone. Main thread.
class StateProgress {
public:
    class Host {
    public:
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        virtual void setIsStandardBlocked(bool blocked) = 0;
        // The installed state store when it is the collection's (none otherwise).
        [[nodiscard]] virtual CollectionStateStore* collectionStateStore() const = 0;
        [[nodiscard]] virtual MyDroppedFolders& collection() const = 0;
        [[nodiscard]] virtual int64_t openFolderCount() const = 0;
        // The not-available alert; `informative` goes under its text.
        virtual void showAlert(const QString& textKey, std::function<void()> afterwards,
                               const QString& informative) = 0;
        // The end of a restore: folders an older version saved are loaded again; `then` runs once all is over.
        virtual void finishRestoredState(std::function<void()> then) = 0;
        virtual void refreshStatusBar() = 0;
        // Shows the state tray (made on first use) and answers its controller.
        virtual MyAppStateTrayController& showStateTray() = 0;

    protected:
        ~Host() = default;
    };

    explicit StateProgress(Host& host);
    ~StateProgress();
    StateProgress(const StateProgress&) = delete;
    StateProgress& operator=(const StateProgress&) = delete;

    // The overlay over the window's content (made once the window exists).
    void attach(QWidget& content);
    [[nodiscard]] DimmProgress* overlay() const { return m_overlay.get(); }
    // The region of the content the overlay centres its controls in, in the central widget's coordinates.
    [[nodiscard]] QRect positioningFrame() const;
    // The overlay while a state is saved (`saving`) or restored; endProgress takes it away.
    void showProgress(bool saving, bool package);
    void endProgress();
    void setProgressText(const QString& text);
    // The state store's blocking, alerts (each part of what went wrong on a line of its own) and progress text.
    void fillStoreHooks(CollectionStateStore::Hooks& hooks);
    // State packages opened with the application; `onlyPackages`: nothing else was opened with them.
    void openPackages(const QStringList& packagePaths, bool onlyPackages);

private:
    Host& m_host;
    std::unique_ptr<DimmProgress> m_overlay;
};
