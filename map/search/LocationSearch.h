#pragma once

#include "map/search/GeocodingProvider.h"
#include "map/search/OfflineGeocoder.h"

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The location search without widgets: the search field's text becomes rows of places under the field (typed
// coordinates one row of their own), the arrow keys move through them, Return or a double click shows one on the
// map with the search pin. Typing completes from the offline places and never reaches a network; Return asks the
// search service when one is set (its places replace the rows and the first is shown), else shows the chosen row.
// A coordinate's pin is named by the place there (the service's, else the offline nearest place), or by the
// field's text when none is known.
namespace geosearch {

// What the search asks of the map.
class LocationSearchHub {
public:
    virtual ~LocationSearchHub() = default;
    // The map (opened when hidden) shows a place: the area when given, else the coordinate in the middle at the
    // current zoom; the search pin stands at the coordinate with the title.
    virtual void showPlace(const GeoCoordinate& pin, const std::optional<GeoRegion>& region, const QString& title) = 0;
    virtual void setSearchPinTitle(const QString& title) = 0;
    virtual void hideSearchPin() = 0;
    // The rows changed, or the list opened or closed.
    virtual void resultsChanged() = 0;
};

class LocationSearch {
public:
    struct Row {
        QString title;
        QString subtitle;
        std::optional<Suggestion> place;   // none: the typed coordinates
    };

    // `offline` completes while typing; `online` (may be none) answers confirmed searches and names coordinates.
    LocationSearch(LocationSearchHub& hub, std::shared_ptr<OfflineGeocoder> offline,
                   std::shared_ptr<GeocodingProvider> online = nullptr);
    ~LocationSearch();

    void setOnlineProvider(std::shared_ptr<GeocodingProvider> online);
    [[nodiscard]] bool hasOnlineProvider() const { return m_online != nullptr; }

    // The field's text changed (typing, deleting, pasting).
    void textChanged(const QString& text);
    // Return or Enter in the field.
    void returnPressed(const QString& text);
    // The arrow keys in the field: true when they moved through the rows.
    bool selectNextRow();
    bool selectPrevRow();
    void selectRow(int row);
    // A double click on a row (or Return on it).
    void finalSearch(int row);
    // The list closes (Escape, the field lost its place), and a search still asked is dropped; true when the list
    // was open.
    bool hideResults();
    // The search pin goes (the search closes): a pending name for it is dropped.
    void hideSearchResult();

    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }
    [[nodiscard]] int selectedRow() const { return m_selected; }
    [[nodiscard]] bool areResultsShown() const { return m_shown; }
    [[nodiscard]] bool isSearching() const { return m_searching; }
    // The rows came from the search service (else from the offline places): whom the list credits.
    [[nodiscard]] bool rowsFromService() const { return m_rowsFromService; }
    // The text shown in place of rows: the last error, else the empty list's text.
    [[nodiscard]] QString emptyText() const;
    // The list's height: at most ten rows (one for an empty list) of the row height plus a line, and 15 points.
    [[nodiscard]] static int listHeight(int rowCount, int rowHeight);

    // The rows a provider's places give: the service's own "search nearby" row and later rows with the first
    // row's title are left out.
    [[nodiscard]] static std::vector<Row> rowsFromSuggestions(const std::vector<Suggestion>& suggestions);

    static constexpr int kMaxVisibleRows = 10;

private:
    // A service search still asked is cancelled and its answer, if already on its way, dropped.
    void dropPendingSearch();
    void setRows(std::vector<Row> rows);
    void jumpToFirstResult(const QString& text);
    void showCoordinate(const GeoCoordinate& c, const QString& fieldText);

    LocationSearchHub& m_hub;
    std::shared_ptr<OfflineGeocoder> m_offline;
    std::shared_ptr<GeocodingProvider> m_online;
    std::vector<Row> m_rows;
    int m_selected = -1;
    bool m_shown = false;
    bool m_searching = false;
    bool m_jumpToResultWhenDone = false;
    bool m_rowsFromService = false;
    QString m_queryFragment;   // the text the rows belong to
    QString m_onlineQuery;   // the text the service's rows belong to
    QString m_errorString;
    uint64_t m_generation = 0;   // answers of an older search or pin are dropped
    std::shared_ptr<bool> m_alive;
};

}   // namespace geosearch
