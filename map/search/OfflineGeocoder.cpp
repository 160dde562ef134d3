#include "map/search/OfflineGeocoder.h"

#include "map/MapGeometry.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <mutex>

Q_LOGGING_CATEGORY(lcOfflinePlaces, "horavane.map.places")

namespace geosearch {

QString placemarkTitle(const Placemark& placemark, const QString& fallback) {
    QStringList parts;
    for (const QString& part : {placemark.name, placemark.locality, placemark.administrativeArea, placemark.country}) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty() && (parts.isEmpty() || parts.last() != trimmed)) {
            parts.append(trimmed);
        }
    }
    return parts.isEmpty() ? fallback : parts.join(QStringLiteral(", "));
}

QString countryName(const QString& code, const QString& language) {
    if (code.size() != 2) {
        return code;
    }
    const std::string lang = (language.isEmpty() ? QLocale().name() : language).toStdString();
    const icu::Locale display(lang.c_str());
    const icu::Locale country("", code.toUpper().toLatin1().constData());
    icu::UnicodeString name;
    country.getDisplayCountry(display, name);
    if (name.isEmpty()) {
        return code;
    }
    return QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
}

OfflineGeocoder::OfflineGeocoder(std::shared_ptr<const places::PlaceTable> table, QString language)
    : m_table(std::move(table)), m_language(std::move(language)) {}

std::shared_ptr<const places::PlaceTable> OfflineGeocoder::applicationPlaces() {
    static std::mutex mutex;
    static std::shared_ptr<const places::PlaceTable> table;
    const std::lock_guard lock(mutex);
    if (!table) {
        QFile file(QStringLiteral(":/map/places.bin"));
        QString error;
        std::optional<places::PlaceTable> read;
        if (file.open(QIODevice::ReadOnly)) {
            read = places::PlaceTable::fromBytes(file.readAll(), &error);
        } else {
            error = file.errorString();
        }
        if (!read) {
            qCWarning(lcOfflinePlaces) << "no offline places:" << error;
            read = places::PlaceTable::fromBytes(places::PlaceTable::build({}));
        }
        table = std::make_shared<const places::PlaceTable>(std::move(*read));
    }
    return table;
}

Suggestion OfflineGeocoder::suggestionFor(size_t index) const {
    Suggestion s;
    s.title = m_table->name(index);
    s.subtitle = countryName(m_table->countryCode(index), m_language);
    s.coordinate = m_table->coordinate(index);
    // A town's area grows with its people: from 3 km for a village to 60 km for a metropolis.
    const double span = std::clamp(std::sqrt(static_cast<double>(m_table->population(index))) * 40.0, 3000.0, 60000.0);
    s.region = mapgeo::regionMakeWithDistance(s.coordinate, span, span);
    return s;
}

std::vector<Suggestion> OfflineGeocoder::complete(const QString& text, size_t limit) const {
    std::vector<Suggestion> out;
    if (!m_table) {
        return out;
    }
    for (const size_t i : m_table->search(text, limit)) {
        out.push_back(suggestionFor(i));
    }
    return out;
}

std::optional<Placemark> OfflineGeocoder::placemarkAt(const GeoCoordinate& c) const {
    if (!m_table) {
        return std::nullopt;
    }
    const std::optional<size_t> i = m_table->nearest(c, kReverseRadiusMeters);
    if (!i) {
        return std::nullopt;
    }
    Placemark p;
    p.name = m_table->name(*i);
    p.country = countryName(m_table->countryCode(*i), m_language);
    return p;
}

void OfflineGeocoder::search(const QString& text, SearchDone done) {
    done(complete(text, kSuggestionLimit), QString());
}

void OfflineGeocoder::reverse(const GeoCoordinate& c, ReverseDone done) {
    std::optional<Placemark> p = placemarkAt(c);
    done(std::move(p), QString());
}

}   // namespace geosearch
