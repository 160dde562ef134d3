#include "shell/window/AppActivation.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/window/MainWindow.h"

#include "folders/watch/FolderWatchController.h"
#include "fullscreen/FullScreenPreviewController.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

void AppActivation::didBecomeActive() {
    if (AppFullScreenPreview* preview = m_host.existingFullScreenPreview()) {
        preview->controller().appDidBecomeActive();
    }
    // Content changes seen while the application was in the background are verified now.
    if (FolderWatchController* watch = m_host.folderWatch()) {
        watch->verifyNextFolder();
    }
    if (m_didHandle) {
        m_didHandle = false;
        return;
    }
    handleActivationAndOrReopen();
    m_didHandle = true;
    m_isInactive = false;
    QTimer::singleShot(kSettleMs, &m_settleContext, [this] { m_didHandle = false; });
}

void AppActivation::didResignActive() {
    m_isInactive = true;
    if (AppFullScreenPreview* preview = m_host.existingFullScreenPreview()) {
        preview->controller().appDidResignActive();
    }
    if (FolderWatchController* watch = m_host.folderWatch()) {
        watch->stopVerification();
    }
}

void AppActivation::handleActivationAndOrReopen() {
    MainWindow* window = m_host.mainWindow();
    if (!m_host.isLaunched() || !window || m_host.isFspOrVqsFspInFront() || window->isVisible()) {
        return;
    }
    bool otherWindowVisible = false;
    for (QWidget* topLevel : QApplication::topLevelWidgets()) {
        otherWindowVisible =
            otherWindowVisible || (topLevel != window && topLevel->isVisible() && topLevel->isWindow());
    }
    if (!otherWindowVisible) {
        window->show();
        window->raise();
        window->activateWindow();
    } else if (!window->isMinimized()) {
        // Behind the application's other windows: it comes back without covering what the user looks at.
        window->show();
        window->lower();
    }
}

void AppActivation::watchScreens() {
    const auto watch = [this](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &m_screensContext,
                         [this] { m_host.screenParametersChanged(); });
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    QObject::connect(qApp, &QGuiApplication::screenAdded, &m_screensContext, [this, watch](QScreen* screen) {
        watch(screen);
        m_host.screenParametersChanged();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, &m_screensContext,
                     [this] { m_host.screenParametersChanged(); });
}
