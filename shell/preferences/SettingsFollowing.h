#pragma once

#include "platform/NotificationCenter.h"
#include "platform/ValueChangeGate.h"

#include <QtCore/QString>

#include <atomic>
#include <cstdint>
#include <vector>

class MyDroppedFolders;
class MyTimelinesController;
class VQSController;

namespace platform {
class UserDefaults;
}

// The application's side of the settings: the registered defaults and the migrations at start, the value
// transformers the preferences bind through, the values read on every draw kept at hand (the palette's size, the
// Live Photo order), the switches the menus flip, and the path settings of the folder choosers. Main thread, but
// the kept values, which any thread reads.
class SettingsFollowing {
public:
    class Host {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        // A switch flipped: the menus show it.
        virtual void revalidateMenus() = 0;
        // What draws in the preferences' colours; none before the set-up made them.
        [[nodiscard]] virtual MyDroppedFolders* collection() const = 0;
        [[nodiscard]] virtual MyTimelinesController* timelines() const = 0;
        [[nodiscard]] virtual VQSController* grid() const = 0;
        // The jump markers' pictures are made again.
        virtual void setMarkersNeedUpdate(bool need) = 0;

    protected:
        ~Host() = default;
    };

    explicit SettingsFollowing(Host& host) : m_host(host) {}
    SettingsFollowing(const SettingsFollowing&) = delete;
    SettingsFollowing& operator=(const SettingsFollowing&) = delete;

    // At the application's construction, before anything else reads or changes the settings.
    void start();
    // The palette's size as the preferences left it (1 in mono mode).
    [[nodiscard]] int64_t folderColorsCount() const;
    [[nodiscard]] bool sortLPsByMov() const { return m_sortLPsByMov; }
    // "prefFixDateDate" becomes now, in whole seconds since 1970.
    void changePrefFixDateDateToNow();
    // The last folder of a folder chooser: an absolute path kept cleaned (anything else clears it), read back only
    // while it is a folder.
    void setURLForKey(const QString& path, const QString& name);
    [[nodiscard]] QString urlForKey(const QString& name) const;
    // The preferences changed ("prefsChanged"): the folders, the strips, the grids and the markers take the new
    // colours.
    void prefsChanged();
    // A switch of the menus flipped; a highlighting's also refreshes what the list and the warnings show.
    void invertSetting(const QString& name);
    void toggleHighlightingWithKey(const QString& name);

private:
    Host& m_host;
    std::vector<platform::ObserverToken> m_tokens;
    platform::ValueChangeGate m_datePickerGate;
    mutable std::atomic<int64_t> m_folderColorsCount{-1};   // -1: read again (after a palette change)
    std::atomic<bool> m_sortLPsByMov{false};
};
