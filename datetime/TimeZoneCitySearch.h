#pragma once

#include "datetime/TimeZoneMenus.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// One city of the time-zone search: its names (the preferred language's first, then the main name, then the other
// language's), each ending in " (" as stored; the display path of its zone; its number, which orders results.
struct TimeZoneCity {
    QStringList names;
    QString timezone;   // display path ("Europe / Berlin")
    QString identifier;   // "Europe/Berlin"
    int64_t uniqueId = 0;
    // The names folded for matching: case only, and case and diacritics.
    QStringList caseFolded;
    QStringList fullyFolded;
};

// The city search of the time-zone sheet, without widgets. Matching compares the beginning of names: first the
// cities that match ignoring case, then those that match only when diacritics are ignored too, each group in the
// cities' number order. "City (Zone" picks the cities of exactly that name whose zone begins with the typed part.
class TimeZoneCitySearch {
public:
    // The table from the resources: entries whose zone is not known are left out ("Asia/Kolkata" is taken as
    // "Asia/Calcutta" where only that is known). Runs on any thread.
    [[nodiscard]] static std::vector<TimeZoneCity> buildCityTable(const tzmenus::ZoneResources& resources,
                                                                  const QStringList& knownZones,
                                                                  const QMap<QString, QString>& displayPaths,
                                                                  bool preferEnglish);
    [[nodiscard]] static QString fold(const QString& text, bool diacritics);

    void setCities(std::vector<TimeZoneCity> cities) {
        m_cities = std::move(cities);
        m_ready = true;
    }
    [[nodiscard]] bool isReady() const { return m_ready; }
    [[nodiscard]] const std::vector<TimeZoneCity>& cities() const { return m_cities; }

    // Runs the search for a text; the results are kept for rows(). None for an empty text.
    void updateDataSourceFor(const QString& text);
    [[nodiscard]] const std::optional<std::vector<int>>& results() const { return m_results; }

    struct Row {
        QString name;   // the city's shown name (without " (")
        QString zone;   // " (zone)", drawn lighter
        QString placeholderKey;   // "tzc_ui_textSearchDefault" or "tzc_ui_textSearchNoResult" for the single row
        [[nodiscard]] QString text() const { return name + zone; }
    };
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] Row row(int index) const;

    // The user changed the field's text to `text` (typing or deleting): what the field shows and where the selected
    // completion begins (-1 for none).
    struct FieldState {
        QString text;
        int selectionStart = -1;
    };
    FieldState textDidChange(const QString& text);
    [[nodiscard]] QString lastSearchString() const { return m_lastSearch; }
    void reset();

    // The zone identifier named inside the parentheses of a result text; none when there is none.
    [[nodiscard]] std::optional<QString> zoneFromResultString(const QString& text) const;

private:
    [[nodiscard]] QString completedString(const QString& text);

    std::vector<TimeZoneCity> m_cities;
    bool m_ready = false;
    std::optional<std::vector<int>> m_results;
    QString m_lastSearch;
};
