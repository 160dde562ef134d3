#pragma once

#include "media/AppHub.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

// The application hub of a maintainer's run: the application's registered settings in memory (never the user's
// stored ones), so that a run reads every folder, import and save option as the application registers it, the same
// everywhere. Installed for its lifetime; the hub it replaced comes back afterwards.
class RegisteredSettingsHub : public AppHub {
public:
    RegisteredSettingsHub() {
        platform::RegisteredDefaults::registerAll(m_defaults);
        m_previous = AppHub::install(this);
    }
    ~RegisteredSettingsHub() override { AppHub::install(m_previous); }
    RegisteredSettingsHub(const RegisteredSettingsHub&) = delete;
    RegisteredSettingsHub& operator=(const RegisteredSettingsHub&) = delete;

    [[nodiscard]] platform::UserDefaults& userDefaults() const override { return m_defaults; }

private:
    AppHub* m_previous = nullptr;
    mutable platform::UserDefaults m_defaults;
};
