#include "media/AppHub.h"

#include "platform/UserDefaults.h"

#include <atomic>

namespace {

std::atomic<AppHub*> g_installed{nullptr};

AppHub& builtInHub() {
    static AppHub hub;
    return hub;
}

} // namespace

AppHub& AppHub::shared() {
    AppHub* hub = g_installed.load(std::memory_order_acquire);
    return hub ? *hub : builtInHub();
}

void AppHub::install(AppHub* hub) { g_installed.store(hub, std::memory_order_release); }

MediaFolder* AppHub::selectedFolder() const { return nullptr; }

QString AppHub::activeSearchStringImages() const { return {}; }

void AppHub::markForUnsavedStateRefresh() {}

QVariantList AppHub::specValues() const { return {}; }

platform::UserDefaults& AppHub::userDefaults() const { return platform::UserDefaults::standard(); }
