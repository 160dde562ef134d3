#include "shell/AppController.h"

#include "shell/MainWindow.h"

#include "media/writing/SaveOptions.h"
#include "media/readers/TimestampCodecs.h"

namespace {
AppController* g_shared = nullptr;
} // namespace

AppController::AppController(QObject* parent) : QObject(parent) {
    g_shared = this;
    AppHub::install(this);
    SaveOptions::registerDefaults(userDefaults());
}

AppController::~AppController() {
    if (g_shared == this) {
        g_shared = nullptr;
        AppHub::install(nullptr);
    }
}

AppController* AppController::shared() { return g_shared; }

void AppController::applicationDidFinishLaunching() {
    // The date codecs' tables are built before any background work can ask for them.
    TimestampCodecs::preheatFormatterCaches();
    m_mainWindow = std::make_unique<MainWindow>();
    m_mainWindow->show();
}
