#include "filters/QuickSelections.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <set>

namespace {

const QString kNoFilter = QStringLiteral("noFilter");

}   // namespace

QuickSelections::QuickSelections(platform::UserDefaults& defaults, Hooks hooks)
    : m_defaults(defaults), m_hooks(std::move(hooks)) {
    m_pauseSourceRefresh = true;   // nothing is shown through the first, empty outline
    fullRefresh();
    m_pauseSourceRefresh = false;
}

QuickSelections::~QuickSelections() = default;

bool QuickSelections::setRestrictedSource(std::optional<RestrictedSource> source) {
    if (source && source->type == 0) {
        source.reset();
    }
    if (source == m_restricted) {
        return false;
    }
    m_restricted = std::move(source);
    return true;
}

// --- Value sets ------------------------------------------------------------------------------------------------------

void QuickSelections::addFixedValuesFor(const std::vector<MySinglePic*>& pics) {
    m_sets.add(pics);
    prepareFullRefresh();
}

void QuickSelections::removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh) {
    const std::vector<MySinglePic*> removed = m_sets.remove(pics);
    if (m_selectedPicsToFilter) {
        for (MySinglePic* pic : removed) {
            m_selectedPicsToFilter->erase(pic);
        }
    }
    if (!m_sets.hasAnyCameraOrLensOrRating()) {
        m_selectedPicsToFilter.reset();
    }
    if (refresh && !removed.empty()) {
        prepareFullRefresh();
    }
}

void QuickSelections::refreshRatingsFor(const std::vector<MySinglePic*>& pics) {
    m_sets.refreshRatings(pics);
    prepareFullRefresh();
}

void QuickSelections::picsChangedFolders(const std::vector<MySinglePic*>& pics) {
    std::vector<MySinglePic*> moved;
    for (MySinglePic* pic : pics) {
        const MediaFolder* folder = pic ? mediaItem::spSingleRealFolder(*pic) : nullptr;
        if (folder && m_sets.allAddedMedia().contains(pic) &&
            folder->isEXIFIgnored() != m_sets.mediaWithTempIgnoredInfos().contains(pic)) {
            moved.push_back(pic);
        }
    }
    if (moved.empty()) {
        return;
    }
    removeFixedValuesFor(moved, false);
    addFixedValuesFor(moved);
}

void QuickSelections::sourceRelevantChangeWasMade(const QString& filterKey, const std::vector<MySinglePic*>& affected) {
    if (filterKey == QLatin1String("filter_rating")) {
        // The rows follow the new ratings; the filter itself is applied by whoever rebuilds the source afterwards.
        const bool paused = m_pauseSourceRefresh;
        m_pauseSourceRefresh = true;
        refreshRatingsFor(affected);
        m_pauseSourceRefresh = paused;
    } else if (filterKey.startsWith(QLatin1String("filter_miscState"))) {
        prepareFullRefresh();
    }
}

void QuickSelections::didChangeUnsavedState(const std::vector<MySinglePic*>& datesChanged) {
    rememberItemsStates();
    if (!datesChanged.empty() && m_sets.refreshTimes(datesChanged)) {
        m_oldItemsForExpansion = m_itemsAtKeys;
        rebuildTimesSource();
    }
    fullRefresh();
}

// --- Selection -------------------------------------------------------------------------------------------------------

std::vector<int> QuickSelections::selectedRows() const {
    std::vector<int> rows;
    for (auto it = m_selected.constBegin(); it != m_selected.constEnd(); ++it) {
        const int row = rowForKey(it.key());
        if (row >= 0) {
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<int> QuickSelections::proposedSelection(const std::vector<int>& proposal) const {
    const std::vector<int> current = selectedRows();
    const auto cleaned = [&](std::vector<int> rows) {
        std::vector<int> kept;
        for (int row : rows) {
            if (row >= 0 && row < static_cast<int>(m_rows.size()) &&
                !m_rows[static_cast<size_t>(row)].item->isGroupItem) {
                kept.push_back(row);
            }
        }
        return kept.empty() ? current : kept;
    };
    if (proposal.empty()) {
        return m_isEmptyFilterAllowed ? proposal : std::vector<int>{0};
    }
    const bool hasNoFilter = std::find(proposal.begin(), proposal.end(), 0) != proposal.end();
    if (current == std::vector<int>{0}) {
        std::vector<int> without;
        std::copy_if(proposal.begin(), proposal.end(), std::back_inserter(without), [](int r) { return r != 0; });
        return cleaned(without.empty() ? proposal : without);
    }
    if (proposal.size() > 1 && hasNoFilter) {
        return current;
    }
    return cleaned(proposal);
}

void QuickSelections::userSelect(const std::vector<int>& proposed) {
    std::vector<int> sorted = proposed;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (!sorted.empty()) {
        m_isEmptyFilterAllowed = false;
        if (m_hooks.endAllFilteredCountdown) {
            m_hooks.endAllFilteredCountdown();
        }
    }
    const std::vector<int> accepted = proposedSelection(sorted);
    applyLockRule(accepted, false, accepted == std::vector<int>{0});
}

void QuickSelections::selectRows(const std::vector<int>& rows, bool extend) { applyLockRule(rows, extend, false); }

// Every change of the selection: a locked row that the change would drop stays selected, unless the change is a
// click on the "noFilter" row alone or a forced unlock; rows that join show their lock buttons.
void QuickSelections::applyLockRule(std::vector<int> rows, bool extend, bool clickedNoFilter) {
    m_cachedNames.clear();
    const std::vector<int> current = selectedRows();
    std::set<int> proposal(rows.begin(), rows.end());
    if (extend) {
        proposal.insert(current.begin(), current.end());
    }
    const bool forced = (clickedNoFilter && proposal == std::set<int>{0}) || m_allowForcedUnlock;
    std::set<int> changed;
    for (int r : current) {
        if (!proposal.contains(r)) {
            changed.insert(r);
        }
    }
    for (int r : proposal) {
        if (std::find(current.begin(), current.end(), r) == current.end()) {
            changed.insert(r);
        }
    }
    std::set<int> kept;
    for (int r : changed) {
        if (r < 0 || r >= static_cast<int>(m_rows.size())) {
            continue;
        }
        MyFiltersItem* item = m_rows[static_cast<size_t>(r)].item;
        if (r != 0 && proposal.contains(r)) {
            item->showLock = true;
        } else if (!forced && item->showLock && item->isLocked) {
            kept.insert(r);
        } else {
            item->showLock = false;
            item->isLocked = false;   // a row that is not selected cannot stay locked
        }
    }
    std::set<int> applied(rows.begin(), rows.end());
    if (!kept.empty()) {
        applied.insert(kept.begin(), kept.end());
        applied.erase(0);
    }
    if (extend) {
        applied.insert(current.begin(), current.end());
    }
    std::vector<QString> keys;
    for (int r : applied) {
        if (r >= 0 && r < static_cast<int>(m_rows.size())) {
            keys.push_back(m_rows[static_cast<size_t>(r)].item->key);
        }
    }
    setSelectionKeys(keys);
}

void QuickSelections::setSelectionKeys(const std::vector<QString>& keys) {
    m_selected.clear();
    for (const QString& key : keys) {
        m_selected.insert(key, true);
    }
    selectionDidChange();
}

void QuickSelections::reevaluateSelection() {
    m_selectionAtLastRefresh.reset();
    selectionDidChange();
}

// The filter set of the selected rows: rows of one type united, the types intersected; "noFilter" means none.
void QuickSelections::selectionDidChange() {
    const std::vector<int> rows = selectedRows();
    std::vector<QString> keys;
    for (int row : rows) {
        keys.push_back(m_rows[static_cast<size_t>(row)].item->key);
    }
    if (m_selectionAtLastRefresh && *m_selectionAtLastRefresh == keys) {
        return;
    }
    std::optional<PicSet> result;
    if (!rows.empty()) {
        result.emplace();
        // Per type the sets of its rows (a row without media stands for none); only the members of the smallest
        // type's sets are tried against the other types, so no row's set is copied.
        std::vector<std::pair<QuickSelectionRowType, std::vector<const QuickSelectionPics*>>> byType;
        for (int row : rows) {
            const MyFiltersItem* item = m_rows[static_cast<size_t>(row)].item;
            if (item->key == kNoFilter) {
                result.reset();
                break;
            }
            auto it = std::find_if(byType.begin(), byType.end(), [&](const auto& e) { return e.first == item->type; });
            if (it == byType.end()) {
                it = byType.insert(byType.end(), {item->type, {}});
            }
            if (item->pics) {
                it->second.push_back(item->pics.get());
            }
        }
        if (result && !byType.empty()) {
            const auto total = [](const std::vector<const QuickSelectionPics*>& sets) {
                size_t n = 0;
                for (const QuickSelectionPics* set : sets) {
                    n += set->size();
                }
                return n;
            };
            const auto smallest = std::min_element(byType.begin(), byType.end(), [&](const auto& a, const auto& b) {
                return total(a.second) < total(b.second);
            });
            result->reserve(total(smallest->second));
            for (const QuickSelectionPics* set : smallest->second) {
                set->forEachMember([&](MySinglePic* pic) {
                    const bool inAll = std::all_of(byType.begin(), byType.end(), [&](const auto& type) {
                        return &type == &*smallest ||
                               std::any_of(type.second.begin(), type.second.end(),
                                           [pic](const QuickSelectionPics* other) { return other->contains(pic); });
                    });
                    if (inAll) {
                        result->insert(pic);
                    }
                });
            }
        }
    } else if (m_isEmptyFilterAllowed) {
        result.emplace();
    }
    verifyTimeLayersType();
    // The shown source is rebuilt only when the filter set changed: a reload that keeps it costs nothing.
    const bool changed = result != m_selectedPicsToFilter;
    m_selectedPicsToFilter = std::move(result);
    if (changed && !m_pauseSourceRefresh && !m_isImportProgressOpen && m_hooks.filterSetChanged) {
        m_hooks.filterSetChanged();
    }
    if (m_hooks.countsChanged) {
        m_hooks.countsChanged();
    }
    m_selectionAtLastRefresh = keys;
    if (isKeepersOnlyActive()) {
        m_defaults.setValue(QStringLiteral("ratingFilterSelectedOption"), 1);
    } else if (isNoRejectsActive()) {
        m_defaults.setValue(QStringLiteral("ratingFilterSelectedOption"), 0);
    }
}

void QuickSelections::toggleRowLock(MyFiltersItem* item) {
    if (item && item->showLock) {
        item->isLocked = !item->isLocked;
        if (m_hooks.countsChanged) {
            m_hooks.countsChanged();
        }
    }
}

// --- Expansion -------------------------------------------------------------------------------------------------------

void QuickSelections::expand(MyFiltersItem* item) {
    if (!item || !item->children) {
        return;
    }
    item->isExpanded = true;
    flattenRows();
}

void QuickSelections::collapse(MyFiltersItem* item, bool modifierHeld) {
    (void)modifierHeld;   // the view reports only collapses the user asked for, never those with an ancestor
    if (!item || !item->children) {
        return;
    }
    const int row = rowOf(item);
    item->isExpanded = false;
    std::vector<QString> keep;
    bool dropped = false;
    const int level = row >= 0 ? m_rows[static_cast<size_t>(row)].level : 0;
    for (int selected : selectedRows()) {
        bool below = false;
        if (row >= 0 && selected > row) {
            below = true;
            for (int r = row + 1; r <= selected; ++r) {
                if (m_rows[static_cast<size_t>(r)].level <= level) {
                    below = false;
                    break;
                }
            }
        }
        MyFiltersItem* selectedItem = m_rows[static_cast<size_t>(selected)].item;
        if (below) {
            selectedItem->isLocked = false;
            selectedItem->showLock = false;
            dropped = true;
        } else {
            keep.push_back(selectedItem->key);
        }
    }
    flattenRows();
    // Nothing left selected (or nothing was: an empty filter set): the "noFilter" row comes back.
    if (keep.empty()) {
        keep.push_back(kNoFilter);
        dropped = true;
    }
    if (dropped) {
        std::vector<int> rows;
        for (const QString& key : keep) {
            rows.push_back(rowForKey(key));
        }
        m_allowForcedUnlock = true;
        selectRows(rows, false);
        m_allowForcedUnlock = false;
    }
}

// --- Reloading keeping selection, locks and expansion ----------------------------------------------------------------

void QuickSelections::rememberItemsStates() {
    for (auto it = m_selected.constBegin(); it != m_selected.constEnd(); ++it) {
        if (!m_lockedAtSelectedKeys.contains(it.key())) {
            const MyFiltersItem* item = itemForKey(it.key());
            m_lockedAtSelectedKeys.insert(it.key(), item && item->isLocked);
        }
    }
}

void QuickSelections::reloadDataKeepingSelection() {
    rememberItemsStates();
    m_selected.clear();
    flattenRows();
    if (m_hooks.rowsReloaded) {
        m_hooks.rowsReloaded();
    }
    std::vector<QString> keys;
    for (auto it = m_lockedAtSelectedKeys.constBegin(); it != m_lockedAtSelectedKeys.constEnd(); ++it) {
        if (rowForKey(it.key()) < 0) {
            continue;   // gone, or inside a collapsed group
        }
        MyFiltersItem* item = itemForKey(it.key());
        if (it.value()) {
            item->isLocked = true;
        }
        if (item->key != kNoFilter) {
            item->showLock = true;
        }
        keys.push_back(it.key());
    }
    m_lockedAtSelectedKeys.clear();
    if (!keys.empty()) {
        setSelectionKeys(keys);
        return;
    }
    const bool restoring = m_hooks.isRestoreInProgress && m_hooks.isRestoreInProgress();
    if (m_rows.size() >= 2 && !restoring) {
        m_isEmptyFilterAllowed = true;
        selectionDidChange();
        if (!(m_hooks.isFullScreenInFront && m_hooks.isFullScreenInFront()) && m_hooks.startAllFilteredCountdown) {
            m_hooks.startAllFilteredCountdown();
        }
    } else {
        setSelectionKeys({kNoFilter});
    }
}

// --- Saved state -----------------------------------------------------------------------------------------------------

QVariantMap QuickSelections::filterSelectionsState() {
    QVariantMap state;
    for (int row : selectedRows()) {
        const MyFiltersItem* item = m_rows[static_cast<size_t>(row)].item;
        state.insert(item->key, item->isLocked);
    }
    return state;
}

QVariantMap QuickSelections::filterExpandedState() const {
    QVariantMap state;
    for (auto it = m_itemsAtKeys.constBegin(); it != m_itemsAtKeys.constEnd(); ++it) {
        if ((*it)->isExpanded) {
            state.insert(it.key(), *(*it)->isExpanded);
        }
    }
    return state;
}

void QuickSelections::rebuildFilterSelectionsState(const QVariantMap& selections, const QVariantMap& expanded) {
    for (auto it = expanded.constBegin(); it != expanded.constEnd(); ++it) {
        if (MyFiltersItem* item = itemForKey(it.key()); item && item->children) {
            item->isExpanded = it.value().toBool();
        }
    }
    m_selected.clear();
    m_lockedAtSelectedKeys.clear();
    for (auto it = selections.constBegin(); it != selections.constEnd(); ++it) {
        m_lockedAtSelectedKeys.insert(it.key(), it.value().toBool());
    }
    m_selectionAtLastRefresh.reset();
    const auto hook = m_hooks.isRestoreInProgress;
    m_hooks.isRestoreInProgress = [] { return true; };   // nothing found selects row 0, without the countdown
    reloadDataKeepingSelection();
    m_hooks.isRestoreInProgress = hook;
}
