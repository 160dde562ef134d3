#include "shell/AppController.h"

#include "shell/MainWindow.h"

namespace {
AppController* g_shared = nullptr;
} // namespace

AppController::AppController(QObject* parent) : QObject(parent) { g_shared = this; }

AppController::~AppController() {
    if (g_shared == this) {
        g_shared = nullptr;
    }
}

AppController* AppController::shared() { return g_shared; }

void AppController::applicationDidFinishLaunching() {
    m_mainWindow = std::make_unique<MainWindow>();
    m_mainWindow->show();
}
