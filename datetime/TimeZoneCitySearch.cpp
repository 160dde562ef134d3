#include "datetime/TimeZoneCitySearch.h"

#include "platform/TextFolding.h"

#include <algorithm>

namespace {
const QString kOpen = QStringLiteral(" (");
}

QString TimeZoneCitySearch::fold(const QString& text, bool diacritics) {
    return platform::foldedForSearch(text, diacritics);
}

std::vector<TimeZoneCity> TimeZoneCitySearch::buildCityTable(const tzmenus::ZoneResources& resources,
                                                             const QStringList& knownZones,
                                                             const QMap<QString, QString>& displayPaths,
                                                             bool preferEnglish) {
    const QSet<QString> known(knownZones.begin(), knownZones.end());
    std::vector<TimeZoneCity> out;
    for (auto it = resources.all.begin(); it != resources.all.end(); ++it) {
        QString zone = it.value().first;
        if (!known.contains(zone)) {
            if (zone == QStringLiteral("Asia/Kolkata") && known.contains(QStringLiteral("Asia/Calcutta"))) {
                zone = QStringLiteral("Asia/Calcutta");
            } else {
                continue;
            }
        }
        const int split = it.key().indexOf(u'_');
        if (split <= 0) {
            continue;
        }
        bool ok = false;
        const int64_t number = it.key().left(split).toLongLong(&ok);
        if (!ok) {
            continue;
        }
        const QString key = it.key().mid(split + 1);
        const QString mainName = it.value().second;
        const auto namesOf = [&](const QMap<QString, QString>& table) {
            const QString value = table.value(key);
            return value == mainName ? QStringList{} : value.split(u'|', Qt::SkipEmptyParts);
        };
        const QStringList preferred = namesOf(preferEnglish ? resources.namesEn : resources.namesDe);
        const QStringList other = namesOf(preferEnglish ? resources.namesDe : resources.namesEn);
        TimeZoneCity city;
        city.uniqueId = number;
        city.identifier = zone;
        city.timezone = displayPaths.value(zone, zone);
        for (const QString& name : preferred) {
            if (!city.names.contains(name)) {
                city.names.append(name);
            }
        }
        if (!mainName.isEmpty() && !city.names.contains(mainName)) {
            city.names.append(mainName);
        }
        for (const QString& name : other) {
            if (!city.names.contains(name)) {
                city.names.append(name);
            }
        }
        for (const QString& name : city.names) {
            city.caseFolded.append(fold(name, false));
            city.fullyFolded.append(fold(name, true));
        }
        out.push_back(std::move(city));
    }
    // One city per number.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.uniqueId < b.uniqueId; });
    out.erase(
        std::unique(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.uniqueId == b.uniqueId; }),
        out.end());
    return out;
}

void TimeZoneCitySearch::updateDataSourceFor(const QString& text) {
    std::vector<int> first;
    std::vector<int> second;
    const int open = text.indexOf(kOpen);
    if (text == m_lastSearch && open >= 0 && open + 2 < text.size()) {
        const QString cityPart = text.left(open);
        QString zonePart = text.mid(open + 2);
        if (zonePart.size() >= 2 && zonePart.endsWith(u')')) {
            zonePart.chop(1);
        }
        const QString zoneFolded = fold(zonePart, true);
        const QString caseName = fold(cityPart + kOpen, false);
        const QString fullName = fold(cityPart + kOpen, true);
        for (int i = 0; i < static_cast<int>(m_cities.size()); ++i) {
            const TimeZoneCity& city = m_cities[i];
            if (!fold(city.timezone, true).startsWith(zoneFolded)) {
                continue;
            }
            if (city.caseFolded.contains(caseName)) {
                first.push_back(i);
            } else if (city.fullyFolded.contains(fullName)) {
                second.push_back(i);
            }
        }
    } else if (text.isEmpty()) {
        m_results.reset();
        return;
    } else {
        const QString caseText = fold(text, false);
        const QString fullText = fold(text, true);
        for (int i = 0; i < static_cast<int>(m_cities.size()); ++i) {
            const TimeZoneCity& city = m_cities[i];
            const auto begins = [](const QStringList& names, const QString& prefix) {
                return std::any_of(names.begin(), names.end(), [&](const QString& n) { return n.startsWith(prefix); });
            };
            if (begins(city.caseFolded, caseText)) {
                first.push_back(i);
            } else if (begins(city.fullyFolded, fullText)) {
                second.push_back(i);
            }
        }
    }
    // The table is kept in number order, so each group already is.
    first.insert(first.end(), second.begin(), second.end());
    m_results = std::move(first);
}

int TimeZoneCitySearch::rowCount() const {
    return m_results && !m_results->empty() ? static_cast<int>(m_results->size()) : 1;
}

TimeZoneCitySearch::Row TimeZoneCitySearch::row(int index) const {
    if (!m_results) {
        return {{}, {}, QStringLiteral("tzc_ui_textSearchDefault")};
    }
    if (m_results->empty()) {
        return {{}, {}, QStringLiteral("tzc_ui_textSearchNoResult")};
    }
    if (index < 0 || index >= static_cast<int>(m_results->size())) {
        return {};
    }
    const TimeZoneCity& city = m_cities[(*m_results)[index]];
    const int open = m_lastSearch.indexOf(kOpen);
    const QString typed = open >= 0 ? m_lastSearch.left(open) : m_lastSearch;
    const QString caseTyped = fold(typed, false);
    const QString fullTyped = fold(typed, true);
    int chosen = -1;
    for (int i = 0; i < city.names.size() && chosen < 0; ++i) {
        if (city.caseFolded[i].startsWith(caseTyped)) {
            chosen = i;
        }
    }
    for (int i = 0; i < city.names.size() && chosen < 0; ++i) {
        if (city.fullyFolded[i].startsWith(fullTyped)) {
            chosen = i;
        }
    }
    if (chosen < 0) {
        return {};
    }
    QString name = city.names[chosen];
    if (name.endsWith(kOpen)) {
        name.chop(2);
    }
    return {name, QStringLiteral(" (") + city.timezone + QStringLiteral(")"), {}};
}

QString TimeZoneCitySearch::completedString(const QString& text) {
    updateDataSourceFor(text);
    if (m_results && !m_results->empty()) {
        return row(0).text();
    }
    return m_lastSearch;
}

TimeZoneCitySearch::FieldState TimeZoneCitySearch::textDidChange(const QString& text) {
    QString field = text;
    if (field.size() > m_lastSearch.size()) {
        m_lastSearch = field;
    } else {
        if (field.size() == m_lastSearch.size() && !field.isEmpty()) {
            field.chop(1);
        }
        if (!(field.isEmpty() && m_lastSearch.isEmpty())) {
            m_lastSearch = field;
        }
    }
    const int n = static_cast<int>(field.size());
    const QString completion = completedString(m_lastSearch);
    FieldState state{completion, -1};
    if (completion.size() > n) {
        // The typed part keeps the user's letters; the completed tail is selected.
        state.text = field + completion.mid(n);
        state.selectionStart = n;
    } else if (completion.isEmpty()) {
        state.text = field;
    }
    return state;
}

void TimeZoneCitySearch::reset() {
    m_results.reset();
    m_lastSearch.clear();
}

std::optional<QString> TimeZoneCitySearch::zoneFromResultString(const QString& text) const {
    const int open = text.lastIndexOf(u'(');
    const int close = text.lastIndexOf(u')');
    if (open < 0 || close <= open) {
        return std::nullopt;
    }
    const QString path = text.mid(open + 1, close - open - 1);
    for (const TimeZoneCity& city : m_cities) {
        if (city.timezone == path) {
            return city.identifier;
        }
    }
    return std::nullopt;
}
