#pragma once

#include "filters/MyFiltersItem.h"
#include "filters/QuickSelectionValueSets.h"
#include "filters/RestrictedSource.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class UserDefaults;
}

// The sidebar's quick selections without a display: the value sets of the open media, the outline's rows built
// from them (category groups, the camera-with-lens tree, dates, unsaved changes), the outline's selection with its
// rules (the "noFilter" row, locks, group rows, empty selections), the filter set it yields, the rating filter with
// its memory and templates, the short names of the active selections, and the saved outline state. The view shows
// rows() and routes every selection and expansion change through here. Main thread.
class QuickSelections {
public:
    // What the quick selections ask of the application; every member may be left empty.
    struct Hooks {
        // The display name of a camera's make and model ("Nikon Corporation NIKON D850" → "Nikon D850").
        std::function<QString(const QString&)> displayName;
        // The text without the words it shares at its start with the prefix.
        std::function<QString(const QString& text, const QString& prefix)> cleanedFromDuplicatePrefix;
        // The media with warnings, by warning type.
        std::function<std::map<int, PicSet>()> staticAlerts;
        // The filter set changed: the shown source is to be rebuilt.
        std::function<void()> filterSetChanged;
        // The rows were rebuilt (reload the view) / the counts and titles changed (redraw them).
        std::function<void()> rowsReloaded;
        std::function<void()> countsChanged;
        // A working state is being restored; the full-screen view is in front.
        std::function<bool()> isRestoreInProgress;
        std::function<bool()> isFullScreenInFront;
        // The three-second countdown after which every filter goes, and its end.
        std::function<void()> startAllFilteredCountdown;
        std::function<void()> endAllFilteredCountdown;
    };

    // One shown row: the item, its depth (0 for top-level rows) and its parent (none at the top).
    struct Row {
        MyFiltersItem* item = nullptr;
        int level = 0;
        MyFiltersItem* parent = nullptr;
    };

    // Which date units the selected date rows fix: none (not fixed), a value shared by all, or -1 where they differ.
    struct TimeLayers {
        std::optional<int> year, month, day;
        bool operator==(const TimeLayers&) const = default;
    };

    QuickSelections(platform::UserDefaults& defaults, Hooks hooks);
    ~QuickSelections();
    QuickSelections(const QuickSelections&) = delete;
    QuickSelections& operator=(const QuickSelections&) = delete;

    // --- Value sets (registration refreshes the outline).
    [[nodiscard]] QuickSelectionValueSets& valueSets() { return m_sets; }
    [[nodiscard]] const QuickSelectionValueSets& valueSets() const { return m_sets; }
    void addFixedValuesFor(const std::vector<MySinglePic*>& pics);
    void removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh);
    void refreshRatingsFor(const std::vector<MySinglePic*>& pics);
    // Items moved to other folders: those that came into a folder ignoring the files' metadata, or left one for a
    // folder that reads it, are filed again (losing or gaining their camera, lens, setting and date values).
    void picsChangedFolders(const std::vector<MySinglePic*>& pics);
    // A value a quick selection depends on changed ("filter_rating" with the changed items, "filter_miscState" ...).
    void sourceRelevantChangeWasMade(const QString& filterKey, const std::vector<MySinglePic*>& affected);
    // Unsaved states changed; with dates, these items' dates changed (the date rows follow when they moved).
    void didChangeUnsavedState(const std::vector<MySinglePic*>& datesChanged);
    // The host's zone or the locale changed: every date row is rebuilt in this zone.
    void rebuildDates(const platform::TimeZone& zone);

    // --- Outline building.
    void prepareFullRefresh();
    void fullRefresh();
    [[nodiscard]] const std::vector<FiltersItemPtr>& theData() const { return m_theData; }
    [[nodiscard]] MyFiltersItem* itemForKey(const QString& key) const;
    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }
    [[nodiscard]] int rowForKey(const QString& key) const;   // -1 when the key has no shown row
    [[nodiscard]] int rowOf(const MyFiltersItem* item) const;
    [[nodiscard]] bool isIndented() const { return m_theData.size() > 1; }
    [[nodiscard]] const TimeLayers& timeLayersType() const { return m_timeLayers; }

    // --- Expanding and collapsing (the view reports the user's; `byUser` false for a collapse with an ancestor).
    void expand(MyFiltersItem* item);
    void collapse(MyFiltersItem* item, bool modifierHeld = false);

    // --- Selection. Rows are indexes into rows().
    [[nodiscard]] std::vector<int> selectedRows() const;
    [[nodiscard]] bool isSelected(const MyFiltersItem* item) const { return m_selected.contains(item->key); }
    // A change the user proposes (a click, keys): the proposal rules, then the lock rule.
    void userSelect(const std::vector<int>& proposed);
    // A change by code: the lock rule only.
    void selectRows(const std::vector<int>& rows, bool extend);
    // The lock button of a selected row.
    void toggleRowLock(MyFiltersItem* item);
    [[nodiscard]] std::vector<int> proposedSelection(const std::vector<int>& proposal) const;

    // The filter set: none (no restriction) or the only media that may be shown (possibly none).
    [[nodiscard]] const std::optional<PicSet>& selectedPicsToFilter() const { return m_selectedPicsToFilter; }
    [[nodiscard]] bool isEmptyFilterAllowed() const { return m_isEmptyFilterAllowed; }
    void setPauseSourceRefresh(bool paused) { m_pauseSourceRefresh = paused; }
    void setImportProgressOpen(bool open) { m_isImportProgressOpen = open; }
    // The selection evaluated again, as after a change (the end of an import asks for it).
    void reevaluateSelection();

    // --- Rating filter and names.
    [[nodiscard]] bool hasKeepers() const;
    [[nodiscard]] bool hasNeutrals() const;
    [[nodiscard]] bool hasNonRejects() const;
    [[nodiscard]] bool areARatingFiltersAvailable() const;
    [[nodiscard]] bool isARatingFilterActive() const;
    [[nodiscard]] bool hasActiveFilterSelection() const;
    // The quick selections can be switched off: the outline has rows and the "noFilter" row is not selected (also
    // while nothing is selected and nothing is shown).
    [[nodiscard]] bool canDisableFilters() const;
    [[nodiscard]] bool isKeepersOnlyActive() const;
    [[nodiscard]] bool isNoRejectsActive() const;
    void toggleRatingFilter();
    void selectRatingsTemplateForTag(int64_t tag);
    // The menu's template entries: `checked` the entry's current state (choosing the checked one does nothing).
    void ratingFilterSelectTemplate(int64_t tag, bool checked);
    void ratingFilterNextTemplate();
    void disableFilters();
    [[nodiscard]] QString currentFiltersNameOfType(int type);
    [[nodiscard]] uint32_t previousActiveRatingsType() const { return m_previousActiveRatingsType; }

    // --- The restricted source: what the views show when they do not show every open medium; the counts and the
    // first row speak of it. True when it changed (the counts are to be redrawn).
    bool setRestrictedSource(std::optional<RestrictedSource> source);
    [[nodiscard]] const std::optional<RestrictedSource>& restrictedSource() const { return m_restricted; }

    // --- Saved state: selected row key → lock, row key → expansion.
    [[nodiscard]] QVariantMap filterSelectionsState();
    [[nodiscard]] QVariantMap filterExpandedState() const;
    void rebuildFilterSelectionsState(const QVariantMap& selections, const QVariantMap& expanded);

private:
    // Building.
    FiltersItemPtr makeRow(const QString& key, const QString& title, QuickSelectionRowType type, const QString& symbol,
                           std::shared_ptr<const QuickSelectionPics> pics);
    [[nodiscard]] bool isExpandedForKey(const QString& key, bool fallback = true) const;
    void buildAlerts();
    void buildRatings();
    void buildCamerasAndLenses();
    void addCamerasAndLensesFrom(const QuickSelectionValueNode* node, const QuickSelectionValueTree* top,
                                 std::vector<FiltersItemPtr>& into, const QString& category, int level);
    void buildTypes();
    void buildSettings();
    void rebuildTimesSource();
    void refreshUnsavedChanges();
    void flattenRows();
    void rememberItemsStates();
    void reloadDataKeepingSelection();
    void verifyTimeLayersType();

    // Selection.
    void applyLockRule(std::vector<int> rows, bool extend, bool clickedNoFilter);
    void setSelectionKeys(const std::vector<QString>& keys);
    void selectionDidChange();
    [[nodiscard]] QString buildCurrentFiltersName() const;
    [[nodiscard]] bool rowSelected(const QString& key) const { return m_selected.contains(key); }

    platform::UserDefaults& m_defaults;
    Hooks m_hooks;
    QuickSelectionValueSets m_sets;

    std::vector<FiltersItemPtr> m_alertsSource, m_ratingsSource, m_camerasSource, m_lensesSource,
        m_camerasWithLensesSource, m_typesSource, m_camSettingsSource, m_timesSource, m_unsavedSource;
    std::shared_ptr<QuickSelectionPics> m_unsavedDateTime = std::make_shared<QuickSelectionPics>();
    std::shared_ptr<QuickSelectionPics> m_unsavedLoc = std::make_shared<QuickSelectionPics>();
    std::map<int, PicSet> m_alerts;
    std::vector<FiltersItemPtr> m_theData;
    QHash<QString, FiltersItemPtr> m_itemsAtKeys;
    std::optional<QHash<QString, FiltersItemPtr>> m_oldItemsForExpansion;
    std::vector<Row> m_rows;
    QHash<QString, int> m_rowOfKey;
    QString m_lastLevel1;
    int64_t m_lastFiltersCount = 0;
    TimeLayers m_timeLayers;

    QHash<QString, bool> m_selected;   // selected row keys (value unused)
    std::optional<PicSet> m_selectedPicsToFilter;
    std::optional<std::vector<QString>> m_selectionAtLastRefresh;
    bool m_isEmptyFilterAllowed = false;
    bool m_allowForcedUnlock = false;
    bool m_pauseSourceRefresh = false;
    bool m_isImportProgressOpen = false;
    bool m_inSelectionChange = false;
    QHash<QString, bool> m_lockedAtSelectedKeys;
    uint32_t m_previousActiveRatingsType = 0;
    uint32_t m_nextActiveRatingsType = 0;
    QHash<int, QString> m_cachedNames;
    std::optional<RestrictedSource> m_restricted;
};

namespace quick_selection_widths {

// The widest count written with nines only: 9 for 0 to 9, 99 for 10 to 99 ...; 0 for a negative count.
[[nodiscard]] int64_t convertToNineDigits(int64_t count);

}   // namespace quick_selection_widths
