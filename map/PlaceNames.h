#pragma once

#include "tracks/GeoCoordinate.h"

#include <QtCore/QString>

#include <vector>

// Places the search bar finds on the map without a network: the cities that name the host's time zones, with their
// positions, from the zone table of the time-zone database ("zone1970.tab": country codes, ±DDMM[SS]±DDDMM[SS],
// "Area/City_Name"). A line that does not hold is left out; the table is read once.
class PlaceNames {
public:
    struct Place {
        QString name;   // "Buenos Aires"
        QString zone;   // "America/Argentina/Buenos_Aires"
        GeoCoordinate coordinate;
    };

    // The places of a table's text; at most kMaxPlaces, each line bounded.
    [[nodiscard]] static std::vector<Place> fromZoneTable(const QByteArray& table);
    // The host's table (empty when the database is not installed).
    [[nodiscard]] static const std::vector<Place>& host();
    // The places whose name or zone holds the text, ignoring case.
    [[nodiscard]] static std::vector<const Place*> matching(const std::vector<Place>& places, const QString& text);

    static constexpr size_t kMaxPlaces = 5000;
};
