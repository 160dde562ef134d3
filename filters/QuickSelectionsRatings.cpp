// The rating rows as a rating filter: queries, the toggle with its memory of the last rating rows and locks, the
// two templates (keepers only, no rejects), switching every quick selection off, and the short names of the active
// quick selections.

#include "filters/QuickSelections.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <set>

namespace {

const QString kKeepersRow = QStringLiteral("rating/keepers");
const QString kNeutralsRow = QStringLiteral("rating/neutrals");
const QString kRejectsRow = QStringLiteral("rating/rejects");

bool notEmpty(const std::shared_ptr<QuickSelectionPics>& set) { return set && !set->empty(); }

}   // namespace

bool QuickSelections::hasKeepers() const { return notEmpty(m_sets.ratingSet(QStringLiteral("keepers"))); }

bool QuickSelections::hasNeutrals() const { return notEmpty(m_sets.ratingSet(QStringLiteral("neutrals"))); }

bool QuickSelections::hasNonRejects() const { return hasKeepers() || hasNeutrals(); }

bool QuickSelections::areARatingFiltersAvailable() const {
    return hasKeepers() || notEmpty(m_sets.ratingSet(QStringLiteral("rejects")));
}

bool QuickSelections::isARatingFilterActive() const {
    return (rowForKey(kKeepersRow) >= 0 && rowSelected(kKeepersRow)) ||
           (rowForKey(kNeutralsRow) >= 0 && rowSelected(kNeutralsRow)) ||
           (rowForKey(kRejectsRow) >= 0 && rowSelected(kRejectsRow));
}

bool QuickSelections::hasActiveFilterSelection() const {
    const std::vector<int> rows = selectedRows();
    return !rows.empty() && rows.front() != 0;
}

bool QuickSelections::canDisableFilters() const {
    const std::vector<int> rows = selectedRows();
    return !m_rows.empty() && (rows.empty() || rows.front() != 0);
}

bool QuickSelections::isKeepersOnlyActive() const {
    const auto on = [this](const QString& key) { return rowForKey(key) >= 0 && rowSelected(key); };
    return on(kKeepersRow) && !on(kNeutralsRow) && !on(kRejectsRow);
}

bool QuickSelections::isNoRejectsActive() const {
    const auto exists = [this](const QString& key) { return rowForKey(key) >= 0; };
    const auto on = [&](const QString& key) { return exists(key) && rowSelected(key); };
    if (!exists(kKeepersRow) && !exists(kNeutralsRow)) {
        return false;
    }
    return (!exists(kKeepersRow) || on(kKeepersRow)) && (!exists(kNeutralsRow) || on(kNeutralsRow)) && !on(kRejectsRow);
}

void QuickSelections::toggleRatingFilter() {
    MyFiltersItem* group = itemForKey(QStringLiteral("rating"));
    if (!group || rowOf(group) < 0) {
        return;
    }
    expand(group);
    if (m_hooks.rowsReloaded) {
        m_hooks.rowsReloaded();
    }
    const int k = rowForKey(kKeepersRow);
    const int n = rowForKey(kNeutralsRow);
    const int r = rowForKey(kRejectsRow);
    const std::vector<int> before = selectedRows();
    std::set<int> rows(before.begin(), before.end());
    const auto itemAt = [this](int row) { return m_rows[static_cast<size_t>(row)].item; };
    uint32_t active = 0;
    if (k >= 0 && rows.contains(k)) {
        active |= 1u | (itemAt(k)->isLocked ? 8u : 0u);
    }
    if (n >= 0 && rows.contains(n)) {
        active |= 2u | (itemAt(n)->isLocked ? 16u : 0u);
    }
    if (r >= 0 && rows.contains(r)) {
        active |= 4u | (itemAt(r)->isLocked ? 32u : 0u);
    }
    bool lockK = false, lockN = false, lockR = false, isTemplate = false;
    const auto add = [&](int row) {
        if (row >= 0) {
            rows.insert(row);
        }
    };
    const auto remove = [&](int row) {
        if (row >= 0) {
            rows.erase(row);
        }
    };
    if (m_nextActiveRatingsType != 0) {
        isTemplate = true;
        add(k);
        if (m_nextActiveRatingsType & 2u) {
            add(n);
        } else {
            remove(n);
        }
        remove(r);
        m_previousActiveRatingsType = 0;
        m_nextActiveRatingsType = 0;
    } else if (active != 0) {
        remove(k);
        remove(n);
        remove(r);
        m_previousActiveRatingsType = active;
    } else {
        if (m_previousActiveRatingsType == 0) {
            selectRatingsTemplateForTag(m_defaults.integerForKey(QStringLiteral("ratingFilterSelectedOption")));
            return;
        }
        const uint32_t remembered = m_previousActiveRatingsType;
        if (remembered & 1u) {
            add(k);
        }
        if (remembered & 2u) {
            add(n);
        }
        if (remembered & 4u) {
            add(r);
        }
        lockK = (remembered & 8u) != 0;
        lockN = (remembered & 16u) != 0;
        lockR = (remembered & 32u) != 0;
        m_previousActiveRatingsType = 0;
    }
    const std::vector<int> proposal(rows.begin(), rows.end());
    const std::vector<int> accepted = proposedSelection(proposal);
    const std::set<int> finalRows(accepted.begin(), accepted.end());
    const std::pair<int, bool> requests[] = {{k, lockK}, {n, lockN}, {r, lockR}};
    for (const auto& [row, lock] : requests) {
        if (row < 0) {
            continue;
        }
        MyFiltersItem* item = itemAt(row);
        if (finalRows.contains(row)) {
            if (!item->isLocked && (isTemplate || lock)) {
                item->isLocked = true;
            }
        } else if (std::find(before.begin(), before.end(), row) != before.end() && item->isLocked) {
            item->isLocked = false;
        }
    }
    selectRows(accepted, false);
}

void QuickSelections::selectRatingsTemplateForTag(int64_t tag) {
    m_nextActiveRatingsType = tag != 0 ? 1u : 3u;
    toggleRatingFilter();
}

void QuickSelections::ratingFilterSelectTemplate(int64_t tag, bool checked) {
    if (!checked) {
        selectRatingsTemplateForTag(tag);
    }
}

void QuickSelections::ratingFilterNextTemplate() {
    if (isKeepersOnlyActive()) {
        selectRatingsTemplateForTag(0);
    } else if (isNoRejectsActive()) {
        selectRatingsTemplateForTag(1);
    } else {
        selectRatingsTemplateForTag(m_defaults.integerForKey(QStringLiteral("ratingFilterSelectedOption")) == 0 ? 1
                                                                                                                : 0);
    }
}

void QuickSelections::disableFilters() {
    m_isEmptyFilterAllowed = false;
    m_allowForcedUnlock = true;
    selectRows({0}, false);
    m_allowForcedUnlock = false;
    if (m_hooks.endAllFilteredCountdown) {
        m_hooks.endAllFilteredCountdown();
    }
}

QString QuickSelections::currentFiltersNameOfType(int type) {
    const auto it = m_cachedNames.constFind(type);
    if (it != m_cachedNames.constEnd()) {
        return *it;
    }
    const QString name = buildCurrentFiltersName();
    m_cachedNames.insert(type, name);
    return name;
}

QString QuickSelections::buildCurrentFiltersName() const {
    std::set<int> types;
    bool keepers = false, neutrals = false, rejects = false;
    for (int row : selectedRows()) {
        if (row == 0) {
            continue;
        }
        const MyFiltersItem* item = m_rows[static_cast<size_t>(row)].item;
        types.insert(static_cast<int>(item->type));
        if (item->type == QuickSelectionRowType::Rating) {
            keepers |= item->key == kKeepersRow;
            neutrals |= item->key == kNeutralsRow;
            rejects |= item->key == kRejectsRow;
        }
    }
    types.erase(0);
    if (types.empty()) {
        return QString(QLatin1String(""));
    }
    const char* ratingKey = nullptr;
    if (keepers && !neutrals && !rejects) {
        ratingKey = "sidebar_rating_1";
    } else if (!keepers && neutrals && !rejects) {
        ratingKey = "sidebar_rating_2";
    } else if (!keepers && !neutrals && rejects) {
        ratingKey = "sidebar_rating_3";
    } else if (keepers && neutrals && !rejects) {
        ratingKey = "sidebar_rating_4";
    } else if (!keepers && neutrals && rejects) {
        ratingKey = "sidebar_rating_5";
    } else if (keepers && !neutrals && rejects) {
        ratingKey = "sidebar_rating_6";
    }
    const QString rating = ratingKey ? platform::localized(QLatin1String(ratingKey)) : QString();
    const auto count = static_cast<int>(types.size());
    if (count == 1) {
        return ratingKey ? rating : platform::localized(QStringLiteral("sidebar_filter_1"));
    }
    if (!ratingKey) {
        return platform::localized(QStringLiteral("sidebar_filter_4")).arg(count);
    }
    if (count == 2) {
        return platform::localized(QStringLiteral("sidebar_filter_2")).arg(rating);
    }
    return platform::localized(QStringLiteral("sidebar_filter_3")).arg(rating).arg(count - 1);
}
