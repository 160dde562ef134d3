#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MySinglePic;

// The status texts that tell which items the full-screen preview shows (the filters in force, a multi-selection,
// the list's items) and the countdown while the filters hide every item: "3", "2", "1" a second apart, then the
// filters switch off and the first item shows. Without a display: the texts go to the preview's status boxes
// through the hooks, the seconds through a one-shot scheduler. Main thread only.
class FspFilterStatus {
public:
    // What the texts depend on, read when a text is made.
    struct Facts {
        bool filterOn = false;   // a filter is on or the sidebar's quick selections narrow the items
        QString filtersName;   // the name of the filters in force
        int64_t multiSelectionCount = 0;
        int64_t multiSelectionMediaType = 0;   // mediaTypeFor of the multi-selection
        bool limitedFromList = false;   // the preview shows only the selection list's items
        bool gridSelectionModeFront = false;
        bool previewInFront = false;   // the preview or the grid inside it
        bool anyVisible = true;   // some item of the preview is left to show
        bool sidebarCollapsed = false;
        QString openFoldersMediaWord;   // "Photos", "Movies" ... of the open folders
    };
    struct Hooks {
        std::function<Facts()> facts;
        std::function<void(const QString&)> showText;
        // The countdown's text: smaller, in its own style.
        std::function<void(const QString&)> showCountdownText;
        std::function<void()> removeStatusLayers;
        // The countdown ran out: the filters switch off, then the preview shows its first item when it has none.
        std::function<void()> disableFilters;
        std::function<void()> showFirstItemIfNone;
        std::function<void(double seconds, std::function<void()> work)> after;
    };
    static constexpr int64_t kCountdownSeconds = 3;

    explicit FspFilterStatus(Hooks hooks);
    ~FspFilterStatus();
    FspFilterStatus(const FspFilterStatus&) = delete;
    FspFilterStatus& operator=(const FspFilterStatus&) = delete;

    // --- Texts.
    // The filters' name (or "no filter"), with the selection or the list's items named on a second line.
    [[nodiscard]] static QString filterStatusString(const Facts& facts);
    // "All Photos", with the filters' name on a second line while one is on.
    [[nodiscard]] static QString allFilterStateString(const Facts& facts);
    // "selection" and the multi-selection's count and media word on a second line.
    [[nodiscard]] static QString selectionStatusString(const Facts& facts);
    // 0 none, 1 stills only, 2 movies only, 3 both.
    [[nodiscard]] static int64_t mediaTypeFor(const std::vector<MySinglePic*>& pics);

    // --- Showing them.
    // Before an item leaves the preview: a text equal to it is not shown again afterwards.
    void rememberCurrentFilterStatusString();
    void forgetRememberedFilterStatusString() { m_oldFilterStatusString.clear(); }
    // The filters' text; with nothing left to show (and the sidebar out of the way) the countdown starts instead.
    void showFilterStatus();
    // At the end of the opening: the filters' text, else the multi-selection's; answers whether a text was shown.
    bool showSelectionAndOrFilterStatus();
    void showAllFilterState();
    // The sidebar went out of the way: with nothing to show the countdown may start now.
    void sidebarDidHide();

    // --- The countdown.
    // Starts it at `seconds` (or goes on with a running one).
    void startCountdown(int64_t seconds = kCountdownSeconds);
    // Shows the seconds left and schedules the next second; at 0 the filters switch off.
    void fixAllAreFiltered();
    // Stops the countdown and removes its text.
    void endAllAreFiltered();
    // The preview starts closing: a running countdown stops where it is.
    void holdCountdownForClosing();
    // The closing has ended: a countdown held for it goes on (at 0 the filters switch off, though nothing shows any
    // more); without one no count is left.
    void closingEnded();
    [[nodiscard]] int64_t secondsLeft() const { return m_allFilteredToGo; }
    [[nodiscard]] bool isCountdownRunning() const { return m_isTimerRunning; }

private:
    void fixAllAreFilteredTimered();

    Hooks m_hooks;
    QString m_oldFilterStatusString;
    int64_t m_allFilteredToGo = 0;
    bool m_isTimerRunning = false;
    bool m_isSwitchingFiltersOff = false;
    bool m_isHeldForClosing = false;
    // A stopped timer's late tick does nothing: each start takes a new generation.
    uint64_t m_timerGeneration = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
