#pragma once

#include "media/AppHub.h"
#include "media/writing/ExifToolDriver.h"

class ActionErrors;

namespace platform {
class UserDefaults;
}

// An application hub for programs that run the engines without the application controller (maintainers' tools,
// tests): the items' error ids go into the given action errors, the settings are the given ones, and one ExifTool
// driver serves every run. Installed for its lifetime, after which the previous hub is back; it must not outlive
// what it was given.
class SaveRunHub : public AppHub {
public:
    SaveRunHub(platform::UserDefaults& defaults, ActionErrors& errors);
    ~SaveRunHub() override;
    SaveRunHub(const SaveRunHub&) = delete;
    SaveRunHub& operator=(const SaveRunHub&) = delete;

    [[nodiscard]] platform::UserDefaults& userDefaults() const override { return m_defaults; }
    [[nodiscard]] XtController& xtController() const override { return m_xtController; }
    void addErrorID(int64_t errorId, MySinglePic& pic) override;
    [[nodiscard]] MediaFolder* selectedFolder() const override { return m_selectedFolder; }
    void setSelectedFolder(MediaFolder* folder) { m_selectedFolder = folder; }

private:
    platform::UserDefaults& m_defaults;
    ActionErrors& m_errors;
    AppHub* m_previous = nullptr;
    MediaFolder* m_selectedFolder = nullptr;
    mutable XtController m_xtController;
};
