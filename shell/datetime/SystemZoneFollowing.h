#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ImportBookkeeping;
class MainWindow;
class MyDroppedFolders;
class MySidebarController;
class MySingleFolder;
class MyTimelinesController;
class SheetManager;
class SingleDateChanges;
class SystemTimeZoneWatcher;
class ThumbDateView;
class TimeZoneChangeHandler;
class UserDateFormatter;

// The application follows the system's time zone: its sources are watched, and looked at again whenever the
// application comes to the front (no process is told when TZ changes). On a change the sidebar's date rows and an
// open time-zone sheet follow at once; the rest waits while imports are held: then the items read their dates without
// an offset again in the new zone, the date formatters follow, the views refresh and the user is told when dates
// moved (TimeZoneChangeHandler). Main thread.
class SystemZoneFollowing {
public:
    class Host {
    public:
        [[nodiscard]] virtual MyDroppedFolders& collection() const = 0;
        [[nodiscard]] virtual ImportBookkeeping& importBookkeeping() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual SingleDateChanges& singleChanges() const = 0;
        // None before its first use.
        [[nodiscard]] virtual ThumbDateView* thumbDateView() const = 0;
        // None before launch has made the window's parts.
        [[nodiscard]] virtual MySidebarController* sidebarController() const = 0;
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        [[nodiscard]] virtual SheetManager* sheetManager() const = 0;
        // The folder outline's rows again (they show the folders' first and last dates).
        virtual void rebuildAllFolders() = 0;
        // The filters' date ranges (days, weeks ... on the host's clock) taken in the new zone, and the shown source
        // filtered again: asked once the items' dates have followed the zone, so that both are of the same zone.
        virtual void refreshDateFilters() = 0;

    protected:
        ~Host() = default;
    };

    explicit SystemZoneFollowing(Host& host);
    ~SystemZoneFollowing();
    SystemZoneFollowing(const SystemZoneFollowing&) = delete;
    SystemZoneFollowing& operator=(const SystemZoneFollowing&) = delete;

    // With the window: the date formatter is made and the zone watched.
    void start();
    // The system's zone changed (the watcher's notice).
    void systemTimeZoneDidChange();
    // The held part of a change, once the imports let it through (nothing before start()).
    void handleChangeAfterImports();
    // The application came to the front or went to the back.
    void applicationActiveChanged(bool active);
    [[nodiscard]] bool isRefreshPaused() const;
    void setRefreshPaused(bool paused);
    // The user's date formatter; none before start().
    [[nodiscard]] UserDateFormatter* formatter() const { return m_formatter.get(); }

private:
    // The system's zone changed: every item of the folders (those that read their metadata) reads its local dates
    // again in its source zone; the unsaved-by-zone flags and the folders' first and last dates follow. Dates
    // recorded without an offset stand for other instants now; those with one keep theirs. The number of items whose
    // date (or whose partner's) moved.
    static int64_t updateEveryFileDate(const std::vector<MySingleFolder*>& folders);
    void rebuildForNewZone();
    void showMajorChangesAlert();

    Host& m_host;
    std::unique_ptr<UserDateFormatter> m_formatter;
    std::unique_ptr<TimeZoneChangeHandler> m_handler;
    std::unique_ptr<SystemTimeZoneWatcher> m_watcher;
};
