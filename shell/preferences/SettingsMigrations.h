#pragma once

#include <QtCore/QVariant>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {
class UserDefaults;
}

// Brings the settings of an older version up to the current settings version at launch. Each migration runs
// at a launch stage for a range of stored versions; every launch stores the current version, so a migration
// runs once. The bookmark check can be asked to run again at the next launch on its own, by a flag: setting
// the version back would run every earlier migration again over values that are already current.
class SettingsMigrations {
public:
    static constexpr int64_t kCurrentVersion = 810;
    // Set by the bookmark alert's first button: run the bookmark check again at the next launch.
    static inline const QString kBookmarkCheckPendingKey = QStringLiteral("advancedBookmarksCheckPending");
    // Archived settings whose stored format changed carry this suffix; the older key stays as it was.
    static inline const QString kArchivedSuffix = QStringLiteral("_7");

    struct Environment {
        // Reads a value of the older archive format; none when it cannot. Settings written on this platform were
        // never in that format, so by default nothing is converted.
        std::function<std::optional<QVariant>(const QVariant& oldValue)> decodeOldArchive;
        // The main screen's height in points; none without a main screen.
        std::optional<double> mainScreenHeight;
        // First launch: the bundled default settings.
        std::function<void()> setAppDefaults;
        // The rename sheet selects the menu item of its current template again.
        std::function<void()> reselectRenameTemplate;
        // Shows the bookmark alert (not waited for); `done(true)` when the user asks to check again next time.
        std::function<void(std::function<void(bool checkAgain)> done)> showBookmarkAlert;
    };

    SettingsMigrations(platform::UserDefaults& defaults, Environment environment);

    // The stored settings version (0 before the first launch).
    [[nodiscard]] int64_t storedVersion() const;

    // At the construction of the application object: the archived settings of the older format get their
    // "_7" form (versions 1 to 700).
    void atApplicationConstruction();
    // Before launching finishes: the mirrored selections mode (1 to 809), the main window frame (1 to 699) and
    // the sheet sizes (1 to 799).
    void beforeLaunchFinishes();
    // When launching has finished: first-launch defaults (0), the rename template (1 to 24), the bookmark check
    // (1 to 36, or when asked for), the older size settings (1 to 49), the fix date rounded to whole seconds
    // (1 to 500); then the current version is stored.
    void afterLaunchFinished();

    // One older archived setting: when "<key>_7" has no value and the old key holds a decodable value, that value
    // is stored as an archive under "<key>_7".
    void convertArchivedPrefsDataForKey(const QString& key);

    // Registration-time fix-ups of the controller: the timeline heights into 82 to 222 (a full-screen height of
    // 0 means "not set" and stays), and a fix date of now when none is stored.
    static void clampTimelineHeights(platform::UserDefaults& defaults);
    static constexpr double kMinTimelineHeight = 82;
    static constexpr double kMaxTimelineHeight = 222;

private:
    [[nodiscard]] bool inRange(int64_t from, int64_t to) const;
    void runBookmarkCheck();

    platform::UserDefaults& m_defaults;
    Environment m_environment;
};
