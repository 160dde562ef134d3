#include "map/search/LocationSearch.h"

#include "map/placing/LocationPlacing.h"
#include "platform/Localized.h"

#include <algorithm>

namespace geosearch {

LocationSearch::LocationSearch(LocationSearchHub& hub, std::shared_ptr<OfflineGeocoder> offline,
                               std::shared_ptr<GeocodingProvider> online)
    : m_hub(hub), m_offline(std::move(offline)), m_online(std::move(online)), m_alive(std::make_shared<bool>(true)) {}

LocationSearch::~LocationSearch() {
    *m_alive = false;
    if (m_online) {
        m_online->cancel();
    }
}

void LocationSearch::setOnlineProvider(std::shared_ptr<GeocodingProvider> online) {
    if (m_online) {
        m_online->cancel();
    }
    ++m_generation;
    m_searching = false;
    m_onlineQuery.clear();
    m_online = std::move(online);
}

std::vector<LocationSearch::Row> LocationSearch::rowsFromSuggestions(const std::vector<Suggestion>& suggestions) {
    std::vector<Row> rows;
    const QString nearby = platform::localized(QStringLiteral("map_nearbySearch"));
    for (const Suggestion& s : suggestions) {
        if (s.subtitle == nearby) {
            continue;
        }
        if (!rows.empty() && s.title == suggestions.front().title) {
            continue;
        }
        rows.push_back({s.title, s.subtitle, s});
    }
    return rows;
}

int LocationSearch::listHeight(int rowCount, int rowHeight) {
    const int n = rowCount <= 0 ? 1 : std::min(rowCount, kMaxVisibleRows);
    return n * (rowHeight + 1) + 15;
}

QString LocationSearch::emptyText() const {
    return m_errorString.isEmpty() ? platform::localized(QStringLiteral("map_search_noResults")) : m_errorString;
}

void LocationSearch::dropPendingSearch() {
    if (m_searching) {
        ++m_generation;
        m_searching = false;
        if (m_online) {
            m_online->cancel();
        }
    }
}

void LocationSearch::setRows(std::vector<Row> rows) {
    m_rows = std::move(rows);
    m_selected = m_rows.empty() ? -1 : 0;
    m_shown = true;
    m_hub.resultsChanged();
}

void LocationSearch::textChanged(const QString& text) {
    m_jumpToResultWhenDone = false;
    // The service's answer belongs to the text before.
    dropPendingSearch();
    m_errorString.clear();
    m_rowsFromService = false;
    m_queryFragment = text;
    m_onlineQuery.clear();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_rows.clear();
        m_selected = -1;
        hideResults();
        m_hub.resultsChanged();
        return;
    }
    if (mapplacing::seemsCoordinates(trimmed)) {
        setRows({{trimmed, platform::localized(QStringLiteral("map_showOnMap")), std::nullopt}});
        return;
    }
    setRows(m_offline ? rowsFromSuggestions(m_offline->complete(trimmed, OfflineGeocoder::kSuggestionLimit))
                      : std::vector<Row>{});
}

void LocationSearch::returnPressed(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    if (text != m_queryFragment) {
        textChanged(text);
    } else if (!m_shown && !m_rows.empty() && !m_searching) {
        // The list comes back with its rows; a second Return shows the chosen one.
        m_shown = true;
        m_hub.resultsChanged();
        return;
    }
    if (mapplacing::seemsCoordinates(trimmed)) {
        jumpToFirstResult(trimmed);
        return;
    }
    if (m_online && trimmed != m_onlineQuery) {
        m_jumpToResultWhenDone = true;
        if (m_searching) {
            return;   // the first row is shown when the answer comes
        }
        m_searching = true;
        const uint64_t generation = ++m_generation;
        const std::weak_ptr<bool> alive = m_alive;
        m_hub.resultsChanged();
        m_online->search(trimmed, [this, alive, generation, trimmed](std::vector<Suggestion> results, QString error) {
            if (alive.expired() || generation != m_generation) {
                return;
            }
            m_searching = false;
            m_onlineQuery = trimmed;
            if (!results.empty()) {
                m_rowsFromService = true;
                setRows(rowsFromSuggestions(results));
            } else {
                // Nothing from the service: the offline rows stay, the reason shows when there are none.
                m_errorString = error;
                m_shown = true;
                m_hub.resultsChanged();
            }
            if (m_jumpToResultWhenDone) {
                m_jumpToResultWhenDone = false;
                finalSearch(m_selected < 0 ? 0 : m_selected);
            }
        });
        return;
    }
    finalSearch(m_selected < 0 ? 0 : m_selected);
}

bool LocationSearch::selectNextRow() {
    if (!m_shown || m_rows.empty() || m_searching) {
        return false;
    }
    m_selected = m_selected < 0 || m_selected + 1 >= static_cast<int>(m_rows.size()) ? 0 : m_selected + 1;
    m_hub.resultsChanged();
    return true;
}

bool LocationSearch::selectPrevRow() {
    if (!m_shown || m_rows.empty() || m_searching) {
        return false;
    }
    m_selected = m_selected <= 0 ? static_cast<int>(m_rows.size()) - 1 : m_selected - 1;
    m_hub.resultsChanged();
    return true;
}

void LocationSearch::selectRow(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_selected = row;
    }
}

void LocationSearch::finalSearch(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return;
    }
    const Row& chosen = m_rows[static_cast<size_t>(row)];
    if (!chosen.place) {
        jumpToFirstResult(m_queryFragment.trimmed());
        return;
    }
    const Suggestion place = *chosen.place;
    ++m_generation;   // a pending name of an earlier coordinate pin is dropped
    m_hub.hideSearchPin();
    m_hub.showPlace(place.coordinate, place.region, place.title);
    hideResults();
}

void LocationSearch::jumpToFirstResult(const QString& text) {
    const std::optional<GeoCoordinate> c = mapplacing::coordinateFromString(text);
    if (c && c->isValid()) {
        showCoordinate(*c, text);
    }
}

void LocationSearch::showCoordinate(const GeoCoordinate& c, const QString& fieldText) {
    const uint64_t generation = ++m_generation;
    m_hub.hideSearchPin();
    m_hub.showPlace(c, std::nullopt, fieldText);
    hideResults();
    const std::weak_ptr<bool> alive = m_alive;
    std::shared_ptr<OfflineGeocoder> offline = m_offline;
    const auto named = [this, alive, generation, fieldText, c, offline](std::optional<Placemark> placemark,
                                                                        bool tryOffline) {
        if (alive.expired() || generation != m_generation) {
            return;
        }
        if (!placemark && tryOffline && offline) {
            placemark = offline->placemarkAt(c);
        }
        m_hub.setSearchPinTitle(placemark ? placemarkTitle(*placemark, fieldText) : fieldText);
    };
    if (m_online) {
        m_online->reverse(
            c, [named](std::optional<Placemark> placemark, const QString&) { named(std::move(placemark), true); });
    } else if (m_offline) {
        named(m_offline->placemarkAt(c), false);
    } else {
        named(std::nullopt, false);
    }
}

bool LocationSearch::hideResults() {
    // A search still asked goes with its list: its answer would open the list again and move the map.
    m_jumpToResultWhenDone = false;
    dropPendingSearch();
    if (!m_shown) {
        return false;
    }
    m_shown = false;
    m_hub.resultsChanged();
    return true;
}

void LocationSearch::hideSearchResult() {
    ++m_generation;
    m_searching = false;
    m_jumpToResultWhenDone = false;
    if (m_online) {
        m_online->cancel();
    }
    m_hub.hideSearchPin();
}

}   // namespace geosearch
