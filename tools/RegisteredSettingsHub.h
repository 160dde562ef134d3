#pragma once

#include "media/AppHub.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

// The application hub of a maintainer's run: the application's registered settings in memory (never the user's
// stored ones), so that a run reads every folder, import and save option as the application registers it, the same
// everywhere. The run gives it to the folders and items it makes.
class RegisteredSettingsHub : public AppHub {
public:
    RegisteredSettingsHub() { platform::RegisteredDefaults::registerAll(m_defaults); }
    RegisteredSettingsHub(const RegisteredSettingsHub&) = delete;
    RegisteredSettingsHub& operator=(const RegisteredSettingsHub&) = delete;

    [[nodiscard]] platform::UserDefaults& userDefaults() const override { return m_defaults; }

private:
    mutable platform::UserDefaults m_defaults;
};
