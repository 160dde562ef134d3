#pragma once

#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <cstdint>

namespace platform {
class UserDefaults;
}

// The settings part of a package's window and interface data ("savedWindowsData"): what is captured when a
// package is written, and how a restored package's values go back into the settings (the frame itself and the
// views' part go through StateViews). Values from a package are checked before they are stored: a value of
// another kind is not taken (the setting stays as it is), sizes must be finite and not negative, and the timeline
// heights are kept between 82 and 222 like every other way of setting them.
class WindowDataSettings {
public:
    // "uiDataStateFileVersion" of what this version writes.
    static constexpr int64_t kVersion = 5;
    static constexpr double kMinTimelineHeight = 82.0;
    static constexpr double kMaxTimelineHeight = 222.0;

    // The 46 settings a package keeps, in the order they are handled.
    [[nodiscard]] static const QStringList& settingKeys();
    // Ids of the numbered settings ("extendedSettings") that a restore applies, with their settings: 48 to 59.
    [[nodiscard]] static QString extendedSettingKey(int id);

    // The version, every one of the 46 settings that has a value, and under "extendedSettings" the numbered
    // settings 1 to 116 that have one (by the decimal text of their number) with the rename sheet's restriction
    // as number 118.
    // `renameTemplateData` is the archived rename template chosen in the rename sheet; it travels only when a
    // stored template is chosen (empty otherwise).
    [[nodiscard]] static QVariantMap capture(const platform::UserDefaults& defaults, int64_t restrictRenameType = 0,
                                             const QByteArray& renameTemplateData = {});

    // Stores a package's values in the settings. Versions before 5 are converted (timeline heights of version 3
    // and older, the divider positions derived from the saved frame before version 5, marker sizes); with the
    // setting "stateTrayIgnoreWindowData" only the map filter settings are taken (all of them when the package had
    // the map filter on, else only "locationFoldersFilter" and "mapFilter_enabled").
    static void apply(const QVariantMap& data, platform::UserDefaults& defaults);
};
