#pragma once

#include "tracks/GeoCoordinate.h"

#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

// Places for the location search: suggestions for a text, and the place at a position. Providers answer on the
// main thread; an answer may come at once (the offline places) or later (a service).
namespace geosearch {

struct Suggestion {
    QString title;
    QString subtitle;
    GeoCoordinate coordinate;
    std::optional<GeoRegion> region;   // the area to show; none: the place at the current zoom
};

// A place found at a position: every part may be missing.
struct Placemark {
    QString name;
    QString locality;
    QString administrativeArea;
    QString country;
};
// The search pin's title: the parts present joined by ", " (a part equal to the one before it is left out); the
// fallback (the search field's text) when none is.
[[nodiscard]] QString placemarkTitle(const Placemark& placemark, const QString& fallback);

class GeocodingProvider {
public:
    using SearchDone = std::function<void(std::vector<Suggestion> results, QString error)>;
    using ReverseDone = std::function<void(std::optional<Placemark> placemark, QString error)>;

    virtual ~GeocodingProvider() = default;
    // Suggestions for a confirmed text (Return).
    virtual void search(const QString& text, SearchDone done) = 0;
    // The place at a position.
    virtual void reverse(const GeoCoordinate& c, ReverseDone done) = 0;
    // The answers not yet given are never given.
    virtual void cancel() = 0;
};

}   // namespace geosearch
