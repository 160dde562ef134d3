#pragma once

#include "map/places/PlaceTable.h"
#include "map/search/GeocodingProvider.h"

#include <memory>

// The location search without a network: GeoNames' places from the application's resources (names beginning with
// the typed text, case first, then diacritics, by population), country names from ICU in the user's language, and
// the nearest place within 25 km for a position. Answers at once.
namespace geosearch {

class OfflineGeocoder : public GeocodingProvider {
public:
    // The table, and the language of country names ("en", "de"; empty: the user's).
    explicit OfflineGeocoder(std::shared_ptr<const places::PlaceTable> table, QString language = {});

    // The application's table, loaded once on first use; an empty table when the resource is missing or damaged.
    [[nodiscard]] static std::shared_ptr<const places::PlaceTable> applicationPlaces();

    // Typing: the places whose names begin with the text, best first.
    [[nodiscard]] std::vector<Suggestion> complete(const QString& text, size_t limit) const;
    [[nodiscard]] std::optional<Placemark> placemarkAt(const GeoCoordinate& c) const;
    [[nodiscard]] bool hasPlaces() const { return m_table && m_table->size() > 0; }

    void search(const QString& text, SearchDone done) override;
    void reverse(const GeoCoordinate& c, ReverseDone done) override;
    void cancel() override {}

    static constexpr double kReverseRadiusMeters = 25000.0;
    static constexpr size_t kSuggestionLimit = 20;

private:
    [[nodiscard]] Suggestion suggestionFor(size_t index) const;

    std::shared_ptr<const places::PlaceTable> m_table;
    QString m_language;
};

// A country's name in a language from ICU ("DE" in "de": "Deutschland"); the code itself when ICU knows none.
[[nodiscard]] QString countryName(const QString& code, const QString& language);

}   // namespace geosearch
