#pragma once

#include "platform/Date.h"

#include <functional>
#include <optional>

// What the application does when the system's time zone changes: file dates that carry no zone are read
// again in the new zone, the formatters follow, and the user is told when dates moved. The work itself is
// done by the hooks the controller installs; this class holds the order and the rules.
class TimeZoneChangeHandler {
public:
    struct Hooks {
        // The change waits while imports are held (they call resumeAfterImports() when they go on).
        std::function<bool()> areImportsSilenced;
        // The thumb date view's running change is abandoned.
        std::function<void()> abortThumbDateChange;
        // The process forgets its cached system zone; formatters and date layers are rebuilt;
        // "userDateFormatterUpdated" is posted.
        std::function<void()> rebuildForNewZone;
        // Every open folder's media read their dates in the new zone; the number of media whose dates changed.
        std::function<int64_t()> updateEveryFileDate;
        // The filters' date ranges follow the new zone (now that the dates have), static alerts are marked changed
        // and the views refresh after the date change.
        std::function<void()> refreshAfterDateChange;
        // The modal alert that dates changed.
        std::function<void()> showMajorChangesAlert;
        // "expertRelevantChangeWasMade" with 3 (time zone), and the folder name is validated again.
        std::function<void()> announceChange;
        std::function<platform::Date()> now;
    };

    // Two changes closer together than this show one alert: a zone switch often arrives as two notices.
    static constexpr double kAlertQuietSeconds = 1.0;

    explicit TimeZoneChangeHandler(Hooks hooks) : m_hooks(std::move(hooks)) {}

    void systemTimeZoneDidChange();
    // Imports resumed: a change that waited for them is handled now.
    void resumeAfterImports();

    [[nodiscard]] bool isTimezoneRefreshPaused() const { return m_isTimezoneRefreshPaused; }
    [[nodiscard]] std::optional<platform::Date> lastTZC() const { return m_lastTZC; }

private:
    Hooks m_hooks;
    bool m_isTimezoneRefreshPaused = false;
    std::optional<platform::Date> m_lastTZC;
};
