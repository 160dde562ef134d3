#include "shell/commands/WindowCommands.h"

#include "shell/commands/CommandTable.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "platform/Localized.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

void WindowCommands::registerInto(CommandTable& c, Host& host) {
    c.add(CommandId::ToggleMainNavi, [&host](qint64 tag) {
        host.mainWindowController()->navigator().toggleMainNavi(tag, MainNavigator::Source::MenuItem);
    });
    c.add(CommandId::ToggleSplits, [&host](qint64 tag) { host.mainWindowController()->navigator().toggleSplits(tag); });
    c.add(CommandId::SwapMultiView, [&host](qint64) { host.swapMultiView(true); });
    c.add(CommandId::RotateSplit, [&host](qint64) { host.rotateSplit(); });
    c.add(CommandId::ToggleSidebar,
          [&host](qint64) { host.mainWindowController()->splitController().toggleSidebar(); });
    c.add(CommandId::ChangePopoverCurrentSize,
          [&host](qint64 tag) { host.mainWindowController()->changePopoverCurrentSize(tag); });
    c.add(CommandId::ToggleFullScreen, [&host](qint64) {
        // Held back while the sidebar animates; the window's own full-screen handling follows.
        MainWindow* window = host.mainWindow();
        if (host.activeSidebarAnimType() != SplitLayout::AnimKind::None || !window) {
            return;
        }
        host.setMainWindowFullScreen(!window->isFullScreen());
    });
    c.add(CommandId::PerformMiniaturize, [&host](qint64) {
        if (MainWindow* window = host.mainWindow()) {
            window->showMinimized();
        }
    });
    c.add(CommandId::PerformClose, [&host](qint64) {
        MainWindow* window = host.mainWindow();
        // Another window of the application is key (the map's, the filter's, the tray, the error log ...): it closes.
        if (QWidget* key = QApplication::activeWindow(); key && key != window) {
            key->close();
            return;
        }
        if (!window || host.isFullscreenChanging()) {
            return;
        }
        // In full screen the window leaves it first; the close follows when it has.
        if (window->isFullScreen()) {
            host.setIsWindowClosingSuspended(true);
            host.setMainWindowFullScreen(false);
            return;
        }
        // Closing the main window asks to quit.
        window->close();
    });
    c.add(CommandId::OrderFrontStandardAboutPanel, [&host](qint64) {
        QMessageBox::about(
            host.mainWindow(), platform::localized(QStringLiteral("menu_about")),
            platform::localized(QStringLiteral("aboutText")).arg(QCoreApplication::applicationVersion()));
    });
    c.add(CommandId::ShowPrefPanel, [&host](qint64) { host.showPrefPanel(); });
    c.add(CommandId::ShowAppStateTray, [&host](qint64) { host.showAppStateTray(); });
    c.add(CommandId::ShowErrorLog, [&host](qint64) { host.showErrorLog(); });
    c.add(CommandId::OpenHelpUrl, [&host](qint64) { host.openHelpUrl(); });
}
