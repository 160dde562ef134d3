#include "shell/MainWindow.h"

#include "platform/Localized.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(platform::localized(QStringLiteral("appName")));
    resize(1200, 800);
}
