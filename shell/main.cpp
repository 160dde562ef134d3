#include "platform/MainThread.h"
#include "platform/TimeZone.h"
#include "shell/AppController.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

int main(int argc, char** argv) {
    // Every date is an absolute instant; every formatter that shows local time names its zone.
    platform::TimeZone::setProcessDefaultToGMT();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("horaVane"));
    QApplication::setOrganizationName(QStringLiteral("horaVane"));
    platform::markMainThread();

    AppController controller;
    QTimer::singleShot(0, &controller, [&controller] { controller.applicationDidFinishLaunching(); });

    // Used by the start-up test: launch completely, then quit through the normal path.
    if (QApplication::arguments().contains(QStringLiteral("--quit-after-launch"))) {
        QTimer::singleShot(0, &app, [] { QTimer::singleShot(0, qApp, &QApplication::quit); });
    }
    return QApplication::exec();
}
