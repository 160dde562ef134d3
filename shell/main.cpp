#include "platform/HeapArenas.h"
#include "platform/MainThread.h"
#include "platform/TimeZone.h"
#include "shell/AppController.h"
#include "shell/CommandLine.h"
#include "shell/packagepreview/PackagePreviewWindow.h"
#include "shell/window/toolbar/ShellIcons.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <chrono>
#include <ctime>
#include <cstdio>

namespace {

Q_LOGGING_CATEGORY(lcStartup, "horavane.startup", QtWarningMsg)

void print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// Start-up tests and the start-up benchmark: the wall-clock moment the window is shown, and the processor time of
// the process so far (every thread): on a busy machine the wall-clock time also counts the waits for a processor.
void reportWindowShown() {
    const auto shown = std::chrono::system_clock::now().time_since_epoch();
    const auto processorMicroseconds = static_cast<long long>(std::clock()) * 1'000'000 / CLOCKS_PER_SEC;
    qCInfo(lcStartup).noquote() << "window shown at"
                                << std::chrono::duration_cast<std::chrono::microseconds>(shown).count()
                                << "processor time" << processorMicroseconds;
}

}   // namespace

int main(int argc, char** argv) {
    // Answered before anything touches a window system, so they work over SSH without a display.
    const CommandLine commandLine = CommandLine::parse(argc, argv);
    switch (commandLine.action) {
    case CommandLine::Action::PrintVersion:
        print(stdout, CommandLine::versionText());
        return 0;
    case CommandLine::Action::PrintHelp:
        print(stdout, CommandLine::helpText());
        return 0;
    case CommandLine::Action::Error:
        print(stderr, commandLine.badArgument == QLatin1String("--preview")
                          ? QStringLiteral("horavane: --preview needs the state package to show\n\n")
                          : QStringLiteral("horavane: unknown option %1\n\n").arg(commandLine.badArgument));
        print(stderr, CommandLine::helpText());
        return 2;
    case CommandLine::Action::Run:
    case CommandLine::Action::Preview:
        break;
    }

    platform::limitHeapArenas();
    // Every date is an absolute instant; every formatter that shows local time names its zone.
    platform::TimeZone::setProcessDefaultToGMT();

    QApplication::setApplicationName(QStringLiteral("horaVane"));
    // No display name: the window manager would add it to every window title, the main window's name twice.
    QApplication::setOrganizationName(QStringLiteral("horaVane"));
    QApplication::setApplicationVersion(QStringLiteral(HORAVANE_VERSION));
    // The task bar and the window manager find the desktop entry (and its icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("horavane"));
    QApplication app(argc, argv);
    platform::markMainThread();

    if (commandLine.action == CommandLine::Action::Preview) {
        // A stored state's picture and summary, read-only: no controller, so nothing is restored, written or started.
        PackagePreviewWindow preview(commandLine.previewPackage);
        preview.show();
        QTimer::singleShot(0, &preview, [] { QApplication::setWindowIcon(ShellIcons::applicationIcon()); });
        if (commandLine.quitAfterLaunch) {
            QTimer::singleShot(0, &preview, [&preview] {
                reportWindowShown();
                preview.close();
            });
        }
        return QApplication::exec();
    }

    AppController controller;
    controller.setFoldersToOpenAtLaunch(commandLine.folders);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &controller,
                     [&controller](Qt::ApplicationState state) {
                         const bool active = state == Qt::ApplicationActive;
                         if (active) {
                             controller.applicationDidBecomeActive();
                         } else {
                             controller.applicationDidResignActive();
                         }
                         controller.applicationActiveChanged(active);
                     });
    if (commandLine.quitAfterLaunch) {
        // Start-up tests and the start-up benchmark: launch completely, then quit through the normal path.
        QObject::connect(&controller, &AppController::launchCompleted, &controller, [&controller] {
            reportWindowShown();
            QTimer::singleShot(0, &controller, [&controller] { controller.requestTermination(); });
        });
    }
    QTimer::singleShot(0, &controller, [&controller] { controller.applicationDidFinishLaunching(); });
    // The icon of every window, given once the main window shows: loading its sizes and handing them to the window
    // system would otherwise keep the window from appearing.
    QTimer::singleShot(0, &controller, [] { QApplication::setWindowIcon(ShellIcons::applicationIcon()); });
    return QApplication::exec();
}
