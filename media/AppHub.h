#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantList>

class MediaFolder;

namespace platform {
class UserDefaults;
}

// The application controller as the media code sees it: the few central objects and services that
// items and folders ask for. The shell's controller installs itself; until then (and in tests that
// install nothing) a built-in hub answers neutral values.
//
// Media items ask from the import, save and render threads as well as from the main thread, so every
// implementation must be callable from any thread.
class AppHub {
public:
    AppHub() = default;
    virtual ~AppHub() = default;
    AppHub(const AppHub&) = delete;
    AppHub& operator=(const AppHub&) = delete;

    // The installed hub, else the built-in one.
    static AppHub& shared();
    // Installs a hub that outlives every caller; nullptr restores the built-in one.
    static void install(AppHub* hub);

    // The folder selected in the sidebar (a single or a compound folder), or none.
    [[nodiscard]] virtual MediaFolder* selectedFolder() const;
    // The search bar's text for media; a null string while no search is active.
    [[nodiscard]] virtual QString activeSearchStringImages() const;
    // The sidebar refreshes its unsaved-state display at its next idle pass.
    virtual void markForUnsavedStateRefresh();
    // Camera-specific preview records, each a map {"cam", "extension", "tag"}.
    [[nodiscard]] virtual QVariantList specValues() const;
    // The settings the media code reads.
    [[nodiscard]] virtual platform::UserDefaults& userDefaults() const;
};
