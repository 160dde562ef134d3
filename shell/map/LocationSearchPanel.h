#pragma once

#include "map/search/LocationSearch.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;

// The location search over the map: a search field in the map's top left corner, the list of places under it
// (at most ten rows high, the places' credit below), and the search pin's name once one is shown. The field's keys:
// typing lists places, up and down move through them, Return shows the chosen one (or asks the search service),
// Escape closes the list. The logic is LocationSearch's; this only draws and forwards input.
class LocationSearchPanel : public QWidget, private geosearch::LocationSearchHub {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const GeoCoordinate&, const std::optional<GeoRegion>&, const QString&)> showPlace;
        std::function<void(const QString&)> setPinTitle;
        std::function<void()> hidePin;
    };
    // Placed over `map` (its parent); the offline places and, when given, the service.
    LocationSearchPanel(QWidget* map, Hooks hooks, std::shared_ptr<geosearch::OfflineGeocoder> offline,
                        std::shared_ptr<geosearch::GeocodingProvider> online);
    ~LocationSearchPanel() override;

    [[nodiscard]] geosearch::LocationSearch& search() { return *m_search; }
    [[nodiscard]] QLineEdit* field() const { return m_field; }
    [[nodiscard]] QListWidget* resultsList() const { return m_list; }
    [[nodiscard]] bool areResultsShown() const;
    // Escape's first step: the list closes; true when it was open.
    bool hideResults();
    // The search pin's name changed or it went.
    void showPinTitle(const QString& title);
    // Keeps the panel in the map's top left corner.
    void reposition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPlace(const GeoCoordinate& pin, const std::optional<GeoRegion>& region, const QString& title) override;
    void setSearchPinTitle(const QString& title) override;
    void hideSearchPin() override;
    void resultsChanged() override;

    Hooks m_hooks;
    std::unique_ptr<geosearch::LocationSearch> m_search;
    QLineEdit* m_field = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_credit = nullptr;
    QLabel* m_pinTitle = nullptr;
    bool m_filling = false;
};
