#pragma once

#include "platform/NotificationCenter.h"
#include "state/MyAppStateTrayController.h"
#include "state/StateTraySkimming.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <vector>

class AppController;
class MyStateErrorController;
class MyTrayWindow;

// The state tray inside the application: the tray controller with the application as its peer (the state
// store writes and restores packages, the collection closes the folders) and its window, made when first
// shown. Main thread.
class AppStateTray : public QObject {
    Q_OBJECT
public:
    explicit AppStateTray(AppController& hub);
    ~AppStateTray() override;

    // Shows the window (made on first use) with the shown folder read again.
    void show();
    [[nodiscard]] bool isVisible() const;
    [[nodiscard]] MyAppStateTrayController& controller() { return *m_tray; }
    [[nodiscard]] MyTrayWindow* window() const;
    // The sheet of the folders a restored state could not find, when any is missing; none otherwise.
    MyStateErrorController* showStateErrorSheetIfNeeded();
    [[nodiscard]] MyStateErrorController* stateErrorSheet() const;

private:
    void changed();
    void alert(const QString& messageKey, const QString& informativeKey);
    void askChanges(const StateTrayChanges::Alert& alert, std::function<void(int button)> answered);
    void showExpertModeHint(const std::function<void(bool suppress)>& done);
    void skim(int row, double position);

    AppController& m_hub;
    std::unique_ptr<MyAppStateTrayController> m_tray;
    QPointer<MyTrayWindow> m_window;
    QPointer<MyStateErrorController> m_errorSheet;   // a child of the main window, which may close it first
    std::vector<platform::ObserverToken> m_tokens;
    std::optional<StateTraySkimming> m_skimming;   // the thumbnails of the row under the pointer
    int m_skimmedRow = -1;
    int m_skimmingImpossibleRow = -1;             // a row without thumbnails is not tried again
};
