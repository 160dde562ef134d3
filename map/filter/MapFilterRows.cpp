#include "map/filter/MapFilterRows.h"

#include "map/filter/MapFilter.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace mapfilter {

MapFilterRows::MapFilterRows(platform::UserDefaults& defaults) : m_defaults(defaults) {}

void MapFilterRows::refreshSource(bool hasTracksList) {
    m_hasTracksList = hasTracksList;
    m_rows.clear();
    FilterRow top;
    top.symbol = QStringLiteral("line.3.horizontal.decrease.circle");
    top.isTopRow = true;
    m_rows.push_back(top);
    FilterRow divider;
    divider.isDivider = true;
    m_rows.push_back(divider);
    m_rows.push_back({QStringLiteral("sidebar_mapFilter_2"), QStringLiteral("number"), FilterType::Neighbours});
    m_rows.push_back({QStringLiteral("sidebar_mapFilter_3"), QStringLiteral("clock"), FilterType::TimeWindow});
    m_rows.push_back({QStringLiteral("sidebar_mapFilter_4"), QStringLiteral("clock"), FilterType::TimeChain});
    m_rows.push_back(divider);
    m_rows.push_back({QStringLiteral("sidebar_mapFilter_5"), QStringLiteral("0.circle.ar"), FilterType::Accuracy});
    if (hasTracksList) {
        m_rows.push_back(divider);
        FilterRow track;
        track.titleKey = QStringLiteral("sidebar_mapFilter_6");
        track.isActiveTrack = true;
        m_rows.push_back(track);
    }
    selectActiveFilteredRow();
    m_editRow = m_selected == 0 ? -1 : m_selected;
}

void MapFilterRows::setEnabled(bool on) {
    if (m_defaults.boolForKey(QLatin1String(kEnabledKey)) != on) {
        m_defaults.setValue(QLatin1String(kEnabledKey), on);
    }
}

void MapFilterRows::setType(FilterType type) {
    if (m_defaults.integerForKey(QLatin1String(kTypeKey)) != typeNumber(type)) {
        m_defaults.setValue(QLatin1String(kTypeKey), QVariant::fromValue<qint64>(typeNumber(type)));
    }
}

FilterType MapFilterRows::storedType() const {
    return typeFromNumber(m_defaults.integerForKey(QLatin1String(kTypeKey)));
}

void MapFilterRows::selectActiveFilteredRow() {
    const bool on = m_defaults.boolForKey(QLatin1String(kEnabledKey));
    const FilterType type = storedType();
    m_selected = 0;
    if (!on && isTrack(type) && m_hasTracksList) {
        setEnabled(true);
    } else if (on && !isTrack(type)) {
        for (size_t r = 0; r < m_rows.size(); ++r) {
            if (m_rows[r].type == type) {
                m_selected = static_cast<int>(r);
                break;
            }
        }
    } else if (on && isTrack(type) && !m_hasTracksList) {
        setEnabled(false);
    }
}

bool MapFilterRows::isSelectable(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return false;
    }
    const FilterRow& r = m_rows[static_cast<size_t>(row)];
    return !r.isDivider && !r.isActiveTrack;
}

int MapFilterRows::allowedSelection(const std::vector<int>& proposed) const {
    if (proposed.empty()) {
        return 0;
    }
    return isSelectable(proposed.front()) ? proposed.front() : m_selected;
}

void MapFilterRows::userSelected(int row) {
    if (!isSelectable(row)) {
        return;
    }
    m_selected = row;
    if (row != 0) {
        setEnabled(true);
        if (const std::optional<FilterType> type = m_rows[static_cast<size_t>(row)].type) {
            setType(*type);
        }
    } else if (m_defaults.boolForKey(QLatin1String(kEnabledKey))) {
        if (m_defaults.integerForKey(QLatin1String(kUseTrackIntervalKey)) != 0) {
            setType(FilterType::Track);
        } else {
            setEnabled(false);
        }
    }
    m_editRow = row == 0 ? -1 : row;
}

void MapFilterRows::trackOptionChosen(int64_t tag) {
    const bool on = m_defaults.boolForKey(QLatin1String(kEnabledKey));
    if (tag != 0 && !on) {
        setType(FilterType::Track);
        setEnabled(true);
    } else if (tag == 0 && on && isTrack(storedType())) {
        setEnabled(false);
    }
    if (m_defaults.integerForKey(QLatin1String(kUseTrackIntervalKey)) != tag) {
        m_defaults.setValue(QLatin1String(kUseTrackIntervalKey), QVariant::fromValue<qint64>(tag));
    }
}

int64_t MapFilterRows::shownTrackOption() const {
    const int64_t stored = m_defaults.integerForKey(QLatin1String(kUseTrackIntervalKey));
    return stored >= 3 || stored < 0 ? 0 : stored;
}

std::optional<MapFilterRows::SliderSetup> MapFilterRows::sliderSetup() const {
    const FilterType type = storedType();
    const std::optional<int64_t> maximum = sliderMaximum(type);
    if (!maximum) {
        return std::nullopt;
    }
    return SliderSetup{*maximum, std::clamp<int64_t>(m_defaults.integerForKey(valueKey(type)), 0, *maximum)};
}

void MapFilterRows::sliderMoved(double value) {
    m_defaults.setValue(QLatin1String(kModifierKey), value);
    const FilterType type = storedType();
    const std::optional<int64_t> maximum = sliderMaximum(type);
    if (!maximum || !std::isfinite(value)) {
        return;
    }
    const auto v = std::clamp<int64_t>(static_cast<int64_t>(value), 0, *maximum);
    if (m_defaults.integerForKey(valueKey(type)) != v) {
        m_defaults.setValue(valueKey(type), QVariant::fromValue<qint64>(v));
    }
}

QString MapFilterRows::description(FilterType type, int64_t value, bool metric) const {
    const int64_t v = value < 0 ? m_defaults.integerForKey(valueKey(type)) : value;
    return valueText(type, v, metric).localized();
}

QString MapFilterRows::subText(int row, bool metric) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || row != m_selected) {
        return {};
    }
    const std::optional<FilterType> type = m_rows[static_cast<size_t>(row)].type;
    return type ? description(*type, -1, metric) : QString();
}

double MapFilterRows::rowHeight(int row, bool doubleTopRow) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return 24.0;
    }
    const FilterRow& r = m_rows[static_cast<size_t>(row)];
    if (r.isDivider) {
        return 12.0;
    }
    if (r.isTopRow && doubleTopRow) {
        return 44.0;
    }
    return row == m_editRow ? 48.0 : 24.0;
}

}   // namespace mapfilter
