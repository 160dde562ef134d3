#pragma once

#include "filters/FilterTemplates.h"
#include "filters/Predicate.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"
#include "timeline/source/SourceFilter.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>
#include <optional>

// The filter controller without its window: the editor's predicate (the extended filter, "isFilterActive"), the
// filter templates, the separate rating filter ("isRatingFilterActive") and the final predicate that the shown
// source is built with. didChangePredicate() is the one entry through which every filter change rebuilds the
// shown source: the editor, the templates, the quick selections and a restored state.
//
// The extended filter exists only while the user default
// "reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow" is on. Without it no predicate is ever
// computed (the quick selections alone restrict the media), "areFiltersCombined" is kept off, and a change only
// rebuilds the source.
//
// Stored values are read strictly: "lastActiveFilterPredicate" and "filterTemplates" hold predicates in their
// stored form; one that does not parse counts as absent.
class FilterSourceController : public QObject, public SourceFilter {
    Q_OBJECT
public:
    struct Hooks {
        // Rebuilds the shown source from the full source with the selection option (1 or 2), re-filtering only.
        std::function<void(int option, bool optimized)> rebuildSource;
        std::function<void()> updateSinglePicSelectionUI;
        // The sidebar switches its quick selections off.
        std::function<void()> disableQuickSelections;
        // The grid's full-screen mode is in front: rating changes wait for the delayed refresh.
        std::function<bool()> isVqsFspModeFront;
        // Rows other than "no filter" are selected in the quick-selection outline.
        std::function<bool()> hasQuickSelectionRows;
        // The zone the editor's dates are shown in (the system zone).
        std::function<platform::TimeZone()> zone;
        // Localized texts.
        std::function<QString(const QString&)> localized;
        // Some item of the full source lacks values an import skipped that can still be loaded.
        std::function<bool()> isAnyDataMissing;
        // Loads the missing values of every open folder that has some (under the progress sheet); `done` runs when
        // the loading has ended. False when it could not start.
        std::function<bool(std::function<void()> done)> loadMissingValues;
        // The application's end of a loading: imports resumed, the source rebuilt while a filter is on.
        std::function<void()> loadMissingImageValuesAtMainCompleted;
    };

    // Pop-up tags of the entries before the templates.
    static constexpr int64_t kEmptyTag = -1;
    static constexpr int64_t kUnsavedTag = -3;
    static constexpr int kRefreshDelayMs = 1000;

    FilterSourceController(platform::UserDefaults& defaults, Hooks hooks);
    ~FilterSourceController() override;

    // SourceFilter: the final predicate; every item passes while there is none.
    [[nodiscard]] bool evaluate(const MySinglePic& pic) const override;
    [[nodiscard]] QString predicateFormat() const override;

    [[nodiscard]] bool isExtendedFilterAvailable() const;
    // The same, read from the settings before the controller exists.
    [[nodiscard]] static bool isExtendedFilterAvailableIn(const platform::UserDefaults& defaults);
    [[nodiscard]] bool isFilterActive() const;
    [[nodiscard]] bool isRatingFilterActiveAndRelevant() const;
    [[nodiscard]] bool isAnyFilterActive() const;
    [[nodiscard]] bool areFiltersCombined() const;

    [[nodiscard]] const std::optional<Predicate>& filter_finalPredicate() const { return m_finalPredicate; }
    [[nodiscard]] const std::optional<Predicate>& filter_sourcePredicate() const { return m_sourcePredicate; }
    // A working state's restore begins: the extended and the rating filter go off and no predicate is left (the
    // restored state brings its own).
    void clearFiltersForRestore();
    // A restored state's filter: the extended filter stays off, its predicate (none: the empty one) goes into the
    // editor and is applied. `combined`: the state combined its filters; they combine again when the predicate
    // tests the rating.
    void restoreStoredFilter(const std::optional<Predicate>& predicate, bool combined);
    // The editor's value (its rows), always a compound with at least one row.
    [[nodiscard]] const Predicate& editorPredicate() const { return m_editor; }
    // The editor changed (a row was edited): the value is taken and the filter applied.
    void editorDidChange(const Predicate& predicate);
    void setEditorPredicate(const Predicate& predicate);

    void didChangePredicate();
    // The host's zone changed: a final predicate that tests dates takes its hour, day, week, month and year ranges
    // on the new clock (the shown source is rebuilt with it).
    void hostZoneDidChange();
    // A filter that tests cameras or the presence of a location cannot judge items whose values were skipped at
    // import: those are loaded first (the format is the editor's predicate's).
    void checkForIncompleteMetaFor(const QString& format);
    void fullCheckForIncompletedMeta();
    // After that loading: when values are still missing, the extended filter goes off.
    void loadMissingImageValuesAtMainCompleted();
    // Empties the editor; a change of the user's also applies it.
    void clearFilter(bool applyChange = true);
    void toggleGeneralFilter();
    void disableFilters();
    void combiningFiltersModeDidChange();

    // "filterRelevantChangeWasMadeLater" with the changed filter key; "filterRelevantChangesApplyNow".
    void filterRelevantChangeWasMade(const QString& key);
    void endFilterTimerNow();
    void refreshFilterAfterDelay();
    [[nodiscard]] bool isRefreshPending() const { return m_refreshTimer.isActive(); }

    // Templates.
    [[nodiscard]] const FilterTemplates& templates() const { return m_templates; }
    [[nodiscard]] std::vector<FilterTemplates::Listed> listedTemplates() const;
    // The pop-up's selected entry: kEmptyTag, kUnsavedTag or a template's key.
    [[nodiscard]] int64_t selectedTag() const { return m_selectedTag; }
    // The template's predicate into the editor (the empty one for a tag of no template); switches the filter on.
    void templateSelectionChanged(int64_t tag);
    // A template menu entry: the filter on, and the template chosen.
    void generalFilterSelectTemplate(int64_t tag);
    void generalFilterStepTemplate(bool forward);
    void validatePredicateSelection();
    // nil: the empty filter; empty: an unsaved filter; else the template's name.
    [[nodiscard]] const std::optional<QString>& currentFilterName() const { return m_currentFilterName; }
    // The name proposed when saving: the selected template's, or the last deleted one's for a new template.
    [[nodiscard]] QString proposedTemplateName() const;
    // Saves the editor's predicate: as a new template when none is selected, else under the selected one's key
    // with the new name.
    void saveTemplate(const QString& name);
    // Deletes the selected template; keeps the editor's predicate (shown as unsaved), or empties it.
    void deleteSelectedTemplate(bool clearEditor);
    [[nodiscard]] const QString& lastDeletedTemplateName() const { return m_lastDeletedTemplateName; }

Q_SIGNALS:
    // The editor should show editorPredicate() again.
    void editorPredicateChanged();
    // The templates, the selected entry or the current name changed.
    void templatesChanged();
    void finalPredicateChanged();

private:
    void applyDefaultsChange(const QString& key);
    void storeTemplates();
    [[nodiscard]] QString localized(const QString& key) const;

    platform::UserDefaults& m_defaults;
    Hooks m_hooks;
    Predicate m_editor;
    std::optional<Predicate> m_sourcePredicate;
    std::optional<Predicate> m_finalPredicate;
    FilterTemplates m_templates;
    int64_t m_selectedTag = kEmptyTag;
    std::optional<QString> m_currentFilterName;
    QString m_lastDeletedTemplateName;
    QTimer m_refreshTimer;
    bool m_ignoreFilterActiveChange = false;
    std::vector<platform::ObserverToken> m_tokens;
};
