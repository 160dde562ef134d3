#include "filters/FilterSourceController.h"

#include "filters/PicPredicateSubject.h"
#include "filters/PredicateForms.h"
#include "platform/ArchivedPropertyTree.h"

namespace {

const QString kIsFilterActive = QStringLiteral("isFilterActive");
const QString kIsRatingFilterActive = QStringLiteral("isRatingFilterActive");
const QString kAreFiltersCombined = QStringLiteral("areFiltersCombined");
const QString kRatingOption = QStringLiteral("ratingFilterSelectedOption");
const QString kTemplates = QStringLiteral("filterTemplates");
const QString kLastActive = QStringLiteral("lastActiveFilterPredicate");
const QString kAvailable = QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow");

std::optional<QVariant> archivedTreeOf(const platform::UserDefaults& defaults, const QString& key) {
    const QVariant stored = defaults.value(key);
    if (!stored.isValid()) {
        return std::nullopt;
    }
    return platform::ArchivedPropertyTree::valueFromArchive(stored.toByteArray());
}

void storeArchivedTree(platform::UserDefaults& defaults, const QString& key, const QVariant& tree) {
    if (const auto data = platform::ArchivedPropertyTree::archivedData(tree)) {
        defaults.setValue(key, QVariant(*data));
    }
}

}   // namespace

FilterSourceController::FilterSourceController(platform::UserDefaults& defaults, Hooks hooks)
    : m_defaults(defaults), m_hooks(std::move(hooks)), m_editor(PredicateForms::emptyPredicate()) {
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(kRefreshDelayMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &FilterSourceController::refreshFilterAfterDelay);
    if (!isExtendedFilterAvailable() && m_defaults.boolForKey(kAreFiltersCombined)) {
        m_defaults.setValue(kAreFiltersCombined, false);
    }
    for (const QString& key : {kIsFilterActive, kAreFiltersCombined}) {
        m_tokens.push_back(m_defaults.observe(key, [this, key](const QVariant&) { applyDefaultsChange(key); }));
    }
    if (const std::optional<QVariant> stored = archivedTreeOf(m_defaults, kTemplates);
        stored && m_templates.load(*stored)) {
        storeTemplates();
    }
    // The last editor predicate, read strictly: one that does not parse counts as absent.
    if (const std::optional<QVariant> last = archivedTreeOf(m_defaults, kLastActive)) {
        if (const std::optional<Predicate> predicate = Predicate::fromTree(*last)) {
            m_editor = PredicateForms::editorValue(*predicate);
        }
    }
    if (!areFiltersCombined() && PredicateForms::doesIncludeRating(m_editor)) {
        m_editor = PredicateForms::emptyPredicate();
    }
    validatePredicateSelection();
}

FilterSourceController::~FilterSourceController() = default;

QString FilterSourceController::localized(const QString& key) const {
    return m_hooks.localized ? m_hooks.localized(key) : key;
}

bool FilterSourceController::evaluate(const MySinglePic& pic) const {
    return !m_finalPredicate || PicPredicateSubject::evaluate(*m_finalPredicate, pic);
}

QString FilterSourceController::predicateFormat() const {
    return m_finalPredicate ? m_finalPredicate->format() : QString();
}

bool FilterSourceController::isExtendedFilterAvailable() const { return isExtendedFilterAvailableIn(m_defaults); }

bool FilterSourceController::isExtendedFilterAvailableIn(const platform::UserDefaults& defaults) {
    return defaults.boolForKey(kAvailable);
}
bool FilterSourceController::isFilterActive() const { return m_defaults.boolForKey(kIsFilterActive); }
bool FilterSourceController::areFiltersCombined() const { return m_defaults.boolForKey(kAreFiltersCombined); }

bool FilterSourceController::isRatingFilterActiveAndRelevant() const {
    return m_defaults.boolForKey(kIsRatingFilterActive) && !areFiltersCombined();
}

bool FilterSourceController::isAnyFilterActive() const { return isRatingFilterActiveAndRelevant() || isFilterActive(); }

void FilterSourceController::clearFiltersForRestore() {
    if (isFilterActive()) {
        m_ignoreFilterActiveChange = true;   // the restore rebuilds the source itself
        m_defaults.setValue(kIsFilterActive, false);
        m_ignoreFilterActiveChange = false;
    }
    if (m_defaults.boolForKey(kIsRatingFilterActive)) {
        m_defaults.setValue(kIsRatingFilterActive, false);
    }
    const bool had = m_finalPredicate.has_value();
    m_sourcePredicate.reset();
    m_finalPredicate.reset();
    if (had) {
        Q_EMIT finalPredicateChanged();
    }
}

void FilterSourceController::restoreStoredFilter(const std::optional<Predicate>& predicate, bool combined) {
    if (isFilterActive()) {
        m_ignoreFilterActiveChange = true;   // applied once below
        m_defaults.setValue(kIsFilterActive, false);
        m_ignoreFilterActiveChange = false;
    }
    const Predicate value = predicate ? *predicate : PredicateForms::emptyPredicate();
    if (combined && !areFiltersCombined() && PredicateForms::doesIncludeRating(value)) {
        m_defaults.setValue(kAreFiltersCombined, true);
    }
    setEditorPredicate(value);
    didChangePredicate();
}

void FilterSourceController::setEditorPredicate(const Predicate& predicate) {
    m_editor = PredicateForms::editorValue(predicate.isCompound() ? predicate : Predicate::andOf({predicate}));
    Q_EMIT editorPredicateChanged();
}

void FilterSourceController::editorDidChange(const Predicate& predicate) {
    m_editor = PredicateForms::editorValue(predicate.isCompound() ? predicate : Predicate::andOf({predicate}));
    didChangePredicate();
}

void FilterSourceController::didChangePredicate() {
    const bool available = isExtendedFilterAvailable();
    const std::optional<Predicate> before = m_finalPredicate;
    if (available) {
        validatePredicateSelection();
        const Predicate& source = m_editor;
        const bool empty = source.format() == PredicateForms::emptyPredicate().format();
        if (!isFilterActive()) {
            m_finalPredicate.reset();
        } else {
            const platform::TimeZone zone = m_hooks.zone ? m_hooks.zone() : platform::TimeZone::system();
            m_finalPredicate = PredicateForms::combinedWithRatingFilter(
                PredicateForms::finalForm(PredicateForms::evaluationForm(source, zone)),
                isRatingFilterActiveAndRelevant(), m_defaults.integerForKey(kRatingOption));
        }
        m_sourcePredicate = empty ? std::nullopt : std::optional<Predicate>(source);
        if (!m_finalPredicate) {
            m_finalPredicate = PredicateForms::combinedWithRatingFilter(std::nullopt, isRatingFilterActiveAndRelevant(),
                                                                        m_defaults.integerForKey(kRatingOption));
        }
    } else {
        m_finalPredicate.reset();
        m_sourcePredicate.reset();
    }
    if (!(before == m_finalPredicate)) {
        Q_EMIT finalPredicateChanged();
    }
    if (m_hooks.rebuildSource) {
        m_hooks.rebuildSource(1, true);
    }
    if (m_hooks.updateSinglePicSelectionUI) {
        m_hooks.updateSinglePicSelectionUI();
    }
    if (available) {
        if (m_editor.format() == PredicateForms::emptyPredicate().format()) {
            m_defaults.removeValue(kLastActive);
        } else {
            storeArchivedTree(m_defaults, kLastActive, m_editor.toTree());
            checkForIncompleteMetaFor(m_editor.format());
        }
    }
}

void FilterSourceController::hostZoneDidChange() {
    if (m_finalPredicate && m_finalPredicate->format().contains(QLatin1String("filter_dateTimeModified"))) {
        didChangePredicate();
    }
}

void FilterSourceController::checkForIncompleteMetaFor(const QString& format) {
    const bool testsSkippedValues = format.contains(QLatin1String("pivMakeModel ")) ||
                                    format.contains(QLatin1String("filter_miscState ==[cd] 1")) ||
                                    format.contains(QLatin1String("filter_miscState !=[cd] 1"));
    if (testsSkippedValues && isFilterActive() && !isRatingFilterActiveAndRelevant()) {
        fullCheckForIncompletedMeta();
    }
}

void FilterSourceController::fullCheckForIncompletedMeta() {
    if (!m_hooks.isAnyDataMissing || !m_hooks.loadMissingValues || !m_hooks.isAnyDataMissing()) {
        return;
    }
    m_hooks.loadMissingValues([this] { loadMissingImageValuesAtMainCompleted(); });
}

void FilterSourceController::loadMissingImageValuesAtMainCompleted() {
    if (m_hooks.loadMissingImageValuesAtMainCompleted) {
        m_hooks.loadMissingImageValuesAtMainCompleted();
    }
    if (m_hooks.isAnyDataMissing && m_hooks.isAnyDataMissing()) {
        toggleGeneralFilter();
    }
}

void FilterSourceController::clearFilter(bool applyChange) {
    setEditorPredicate(PredicateForms::emptyPredicate());
    if (applyChange) {
        didChangePredicate();
    }
}

void FilterSourceController::toggleGeneralFilter() { m_defaults.setValue(kIsFilterActive, !isFilterActive()); }

void FilterSourceController::disableFilters() {
    const bool rating = m_defaults.boolForKey(kIsRatingFilterActive);
    if (rating) {
        m_defaults.setValue(kIsRatingFilterActive, false);
    }
    if (isFilterActive()) {
        toggleGeneralFilter();   // applies the change through the observation
    } else if (rating) {
        didChangePredicate();
    }
    if (m_hooks.disableQuickSelections) {
        m_hooks.disableQuickSelections();
    }
}

void FilterSourceController::combiningFiltersModeDidChange() {
    const bool noFilterWasOn = !m_defaults.boolForKey(kIsRatingFilterActive) && !isFilterActive();
    if (areFiltersCombined()) {
        m_defaults.setValue(kIsRatingFilterActive, false);
    }
    if (!areFiltersCombined() && PredicateForms::doesIncludeRating(m_editor)) {
        setEditorPredicate(PredicateForms::emptyPredicate());
    } else {
        Q_EMIT editorPredicateChanged();   // the rows are rebuilt with or without the rating row
    }
    validatePredicateSelection();
    Q_EMIT templatesChanged();
    if (!noFilterWasOn) {
        didChangePredicate();
    }
}

void FilterSourceController::applyDefaultsChange(const QString& key) {
    if (key == kIsFilterActive) {
        if (!m_ignoreFilterActiveChange) {
            didChangePredicate();
        }
        Q_EMIT templatesChanged();
    } else if (key == kAreFiltersCombined) {
        combiningFiltersModeDidChange();
    }
}

void FilterSourceController::filterRelevantChangeWasMade(const QString& key) {
    const QString format = m_finalPredicate ? m_finalPredicate->format() : QString();
    const bool isRating = key == QLatin1String("filter_rating");
    const bool isLocation = key == QLatin1String("filter_miscState_1");
    if (!format.contains(key) && !isLocation && !isRating) {
        return;
    }
    if (key == QLatin1String("filter_miscState")) {
        const bool tested = format.contains(QLatin1String("filter_miscState_0 ")) ||
                            format.contains(QLatin1String("filter_miscState_4 ")) ||
                            format.contains(QLatin1String("filter_miscState_5 ")) ||
                            format.contains(QLatin1String("filter_miscState_6 "));
        if (!tested) {
            return;
        }
    }
    if (isLocation && !format.contains(QLatin1String("filter_miscState_0 ")) &&
        !format.contains(QLatin1String("filter_miscState_1 "))) {
        return;
    }
    const bool fullScreen = !isLocation && m_hooks.isVqsFspModeFront && m_hooks.isVqsFspModeFront();
    if (isRating || fullScreen) {
        m_refreshTimer.stop();
        if (fullScreen) {
            m_refreshTimer.start();
            return;
        }
        const bool rows = m_hooks.hasQuickSelectionRows && m_hooks.hasQuickSelectionRows();
        if (m_hooks.rebuildSource) {
            m_hooks.rebuildSource(rows ? 2 : 1, true);
        }
    } else if (m_hooks.rebuildSource) {
        m_hooks.rebuildSource(1, true);
    }
    if (m_hooks.updateSinglePicSelectionUI) {
        m_hooks.updateSinglePicSelectionUI();
    }
}

void FilterSourceController::refreshFilterAfterDelay() {
    m_refreshTimer.stop();
    if (m_hooks.rebuildSource) {
        m_hooks.rebuildSource(2, true);
    }
    if (m_hooks.updateSinglePicSelectionUI) {
        m_hooks.updateSinglePicSelectionUI();
    }
}

void FilterSourceController::endFilterTimerNow() {
    if (m_refreshTimer.isActive()) {
        refreshFilterAfterDelay();
    }
}

// --- Templates -------------------------------------------------------------------------------------------------

std::vector<FilterTemplates::Listed> FilterSourceController::listedTemplates() const {
    return m_templates.listed(areFiltersCombined(), localized(QStringLiteral("renameModTemplate_unnamed")));
}

void FilterSourceController::storeTemplates() { storeArchivedTree(m_defaults, kTemplates, m_templates.stored()); }

void FilterSourceController::templateSelectionChanged(int64_t tag) {
    m_lastDeletedTemplateName.clear();
    const FilterTemplate* chosen = tag > 0 ? m_templates.find(tag) : nullptr;
    const Predicate predicate = chosen ? chosen->predicate : PredicateForms::emptyPredicate();
    if (predicate.format() == m_editor.format()) {
        return;
    }
    if (!isFilterActive()) {
        m_ignoreFilterActiveChange = true;   // the change is applied once, below
        m_defaults.setValue(kIsFilterActive, true);
        m_ignoreFilterActiveChange = false;
    }
    setEditorPredicate(predicate);
    didChangePredicate();
}

void FilterSourceController::generalFilterSelectTemplate(int64_t tag) {
    if (!isFilterActive()) {
        m_defaults.setValue(kIsFilterActive, true);
    }
    m_selectedTag = tag;
    templateSelectionChanged(tag);
    Q_EMIT templatesChanged();
}

void FilterSourceController::generalFilterStepTemplate(bool forward) {
    const std::optional<QString> key = FilterTemplates::stepped(
        listedTemplates(), m_selectedTag > 0 ? QString::number(m_selectedTag) : QString(), forward);
    if (key) {
        generalFilterSelectTemplate(key->toLongLong());
    }
}

void FilterSourceController::validatePredicateSelection() {
    const std::optional<QString> before = m_currentFilterName;
    const int64_t tagBefore = m_selectedTag;
    if (m_editor.format() == PredicateForms::emptyPredicate().format()) {
        m_selectedTag = kEmptyTag;
        m_currentFilterName.reset();
    } else if (const FilterTemplate* t = m_templates.matching(m_editor)) {
        m_selectedTag = t->key.toLongLong();
        if (!t->name.isEmpty() && isFilterActive()) {
            m_currentFilterName = t->name;
        }
    } else {
        m_selectedTag = kUnsavedTag;
        m_currentFilterName = QString();
    }
    if (before != m_currentFilterName || tagBefore != m_selectedTag) {
        Q_EMIT templatesChanged();
    }
}

QString FilterSourceController::proposedTemplateName() const {
    if (m_selectedTag < 0) {
        return m_lastDeletedTemplateName;
    }
    const FilterTemplate* t = m_templates.find(m_selectedTag);
    return t ? t->name : QString();
}

void FilterSourceController::saveTemplate(const QString& name) {
    if (m_selectedTag < 0) {
        const QString key = m_templates.addNew(name, m_editor);
        m_lastDeletedTemplateName.clear();
        m_selectedTag = key.toLongLong();
    } else {
        m_templates.replace(QString::number(m_selectedTag), name, m_editor);
    }
    storeTemplates();
    if (isFilterActive()) {
        validatePredicateSelection();
    }
    Q_EMIT templatesChanged();
    if (m_hooks.updateSinglePicSelectionUI) {
        m_hooks.updateSinglePicSelectionUI();
    }
}

void FilterSourceController::deleteSelectedTemplate(bool clearEditor) {
    if (m_selectedTag <= 0) {
        return;
    }
    const std::optional<QString> name = m_templates.remove(QString::number(m_selectedTag));
    storeTemplates();
    if (clearEditor) {
        m_selectedTag = kEmptyTag;
        templateSelectionChanged(kEmptyTag);
        validatePredicateSelection();
    } else {
        m_lastDeletedTemplateName = name.value_or(QString());
        didChangePredicate();   // the editor's predicate stays and shows as unsaved
    }
    Q_EMIT templatesChanged();
}
