#pragma once

#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"
#include "tools/ToolAppHub.h"

// The settings a maintainer's run reads: the application's registered settings in memory (never the user's stored
// ones), so that a run reads every folder, import and save option as the application registers it, the same
// everywhere.
struct RegisteredSettings {
    RegisteredSettings() { platform::RegisteredDefaults::registerAll(defaults); }
    platform::UserDefaults defaults;
};

// The hub of such a run. The run gives it to the folders and items it makes.
class RegisteredSettingsHub : private RegisteredSettings, public ToolAppHub {
public:
    RegisteredSettingsHub() : ToolAppHub(RegisteredSettings::defaults) {}
    RegisteredSettingsHub(const RegisteredSettingsHub&) = delete;
    RegisteredSettingsHub& operator=(const RegisteredSettingsHub&) = delete;
};
