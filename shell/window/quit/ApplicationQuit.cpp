#include "shell/window/quit/ApplicationQuit.h"

#include "shell/datetime/ThumbDateView.h"
#include "shell/sheets/SheetManager.h"
#include "shell/sidebar/FolderClosing.h"
#include "shell/state/InterruptedRunRescue.h"
#include "shell/state/WorkingStateStore.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "folders/import/ImportBookkeeping.h"
#include "platform/SupportFolder.h"
#include "platform/UserDefaults.h"
#include "state/MyAppStateTrayController.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcQuit, "horavane.shell.quit")

}   // namespace

void ApplicationQuit::request() {
    if (m_isTerminating || m_pending) {
        return;
    }
    // A closing preview ends first: what is kept for the next launch is the window it leaves behind. The quit
    // state asked for stays set for the request that the end of the closing makes.
    if (m_host.handQuitToClosingPreview()) {
        return;
    }
    // A "later" may be answered before the request returns (a chain with nothing to ask, a synchronous store).
    m_pending = true;
    const QuitDecision::Reply answer = shouldTerminate();
    if (!m_pending) {
        return;   // answered already
    }
    switch (answer) {
    case QuitDecision::Reply::Now:
        reply(true);
        break;
    case QuitDecision::Reply::Later:
        break;
    case QuitDecision::Reply::Cancel:
        m_pending = false;
        break;
    }
}

void ApplicationQuit::requestWithQuitState(int64_t customQuitState) {
    m_customQuitState = customQuitState;
    request();
}

QuitDecision::Reply ApplicationQuit::shouldTerminate() {
    QuitDecision::Request request;
    request.forceQuitAllowed = m_forceQuitAllowed;
    request.customQuitState = std::exchange(m_customQuitState, QuitDecision::kFollowSetting);
    request.isStandardBlocked = m_host.isStandardBlocked();
    request.savingStateIsDefault = m_host.userDefaults().boolForKey(QStringLiteral("savingStateIsDefaultOption"));
    request.hasStateSavingFailed = m_hasStateSavingFailed;
    request.openFoldersCount = m_host.openFolderCount();
    const QuitDecision::Decision decision = QuitDecision::shouldTerminate(request);
    m_saveStateThisQuit = decision.saveStateThisQuit;
    if (decision.beep) {
        m_host.beep();
        if (MainWindow* window = m_host.mainWindow()) {
            window->activateWindow();
        }
        return decision.reply;
    }
    if (decision.startStateSave) {
        WorkingStateStore* store = m_host.stateStore();
        if (!store) {
            // Nothing can keep the state: the user is told, and the quit takes the normal path afterwards.
            m_hasStateSavingFailed = true;
            m_host.showAlert(QStringLiteral("notAvailable_saveState"), [this] { continueNormalPath(); });
            return QuitDecision::Reply::Later;
        }
        m_host.setIsStandardBlocked(true);
        store->saveAtQuit([this](bool ok) {
            m_host.setIsStandardBlocked(false);
            if (ok) {
                m_forceQuitAllowed = true;
                reply(true);
            } else {
                m_hasStateSavingFailed = true;
                continueNormalPath();
            }
        });
        return decision.reply;
    }
    return decision.normalPath ? alongNormalPath() : decision.reply;
}

QuitDecision::Reply ApplicationQuit::alongNormalPath() {
    // Nothing new is imported while the questions are up; every cancelling answer resumes the imports.
    m_host.importBookkeeping().silenceImports();
    m_silencedImports = true;
    if (ThumbDateView* dateView = m_host.thumbDateView(); dateView && dateView->isVisible()) {
        dateView->tdvAbortDateChange();
    }
    // A loaded tray state: unchanged, it keeps everything (quit now); changed, the tray asks and answers the quit.
    if (MyAppStateTrayController* tray = m_host.stateTray()) {
        const int64_t trayState = tray->appClearState();
        if (trayState == 1) {
            return QuitDecision::Reply::Now;
        }
        if (trayState > 1 && !tray->shouldProceed(StateTrayChanges::Context::Quitting)) {
            return QuitDecision::Reply::Later;
        }
    }
    m_host.folderClosing().askBeforeQuitting([this](bool quit) { reply(quit); });
    return QuitDecision::Reply::Later;
}

void ApplicationQuit::continueNormalPath() {
    m_pending = false;
    m_customQuitState = QuitDecision::kFollowSetting;
    request();
}

void ApplicationQuit::reply(bool quit) {
    const bool wasPending = std::exchange(m_pending, false);
    if (quit) {
        terminateNow();
        return;
    }
    // A cancelled quit gives back the imports it held.
    ImportBookkeeping& imports = m_host.importBookkeeping();
    if (wasPending && std::exchange(m_silencedImports, false) && imports.areImportsSilenced()) {
        imports.resumeImports();
    }
}

void ApplicationQuit::terminateNow() {
    if (m_isTerminating) {
        return;
    }
    m_isTerminating = true;
    if (SheetManager* sheets = m_host.sheetManager()) {
        sheets->endAllSheets();
    }
    applicationWillTerminate();
    if (MainWindow* window = m_host.mainWindow()) {
        window->setAllowClose(true);
        window->close();
    }
    QCoreApplication::quit();
}

void ApplicationQuit::applicationWillTerminate() {
    platform::UserDefaults& defaults = m_host.userDefaults();
    if (MainWindowController* windowController = m_host.mainWindowController()) {
        const MainNavigator& navigator = windowController->navigator();
        const HubModeQueries::PreviewState state = m_host.previewState();
        defaults.setValue(QStringLiteral("stateAtQuitType"),
                          QVariant::fromValue<qint64>(QuitDecision::stateAtQuitType(
                              navigator.selectedSegmentTag(), HubModeQueries::isFSPFront(state),
                              HubModeQueries::isVqsFspModeFront(state))));
        defaults.setValue(QStringLiteral("splitAtQuitType"),
                          QVariant::fromValue<qint64>(splitType::number(navigator.lastSplitType())));
        // A full screen the preview's slideshow or quick full screen made ends with it: without the working state
        // the next launch has no preview to go back to, so it starts in the window.
        defaults.setValue(QStringLiteral("wasFullScreenOnQuit"),
                          m_host.isFullscreen() && (m_saveStateThisQuit || !m_host.isFullScreenOfThePreview()));
        windowController->saveFrame();
    }
    // The tray is reopened at the next launch when it was open at quit (shown, or hidden for a moment while another
    // window had the keyboard), whether the state was kept or not: the desktops this runs on have no setting that
    // closes an application's windows for good at quit, so its windows come back as they were.
    defaults.setValue(QStringLiteral("wasStateTrayOpen"), m_host.isStateTrayOpen());
    const QString tempFolder = QDir(platform::supportFolderPath()).filePath(InterruptedRunRescue::kTempStateFolderName);
    if (QFileInfo(tempFolder).isDir() && !QDir(tempFolder).removeRecursively()) {
        qCWarning(lcQuit) << "could not delete the temporary state folder" << tempFolder;
    }
    defaults.sync();
}
