#include "map/PlaceNames.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

namespace {

// "+DDMM" / "+DDMMSS" latitude or "+DDDMM" / "+DDDMMSS" longitude.
double degrees(const QString& text, int degreeDigits) {
    const double sign = text.startsWith(QLatin1Char('-')) ? -1.0 : 1.0;
    const QString digits = text.mid(1);
    const double d = digits.left(degreeDigits).toDouble();
    const double m = digits.mid(degreeDigits, 2).toDouble();
    const double s = digits.size() > degreeDigits + 2 ? digits.mid(degreeDigits + 2, 2).toDouble() : 0.0;
    return sign * (d + m / 60.0 + s / 3600.0);
}

} // namespace

std::vector<PlaceNames::Place> PlaceNames::fromZoneTable(const QByteArray& table) {
    static const QRegularExpression kLine(QStringLiteral(
        R"(^[A-Z]{2}(?:,[A-Z]{2})*\t([+-]\d{4}(?:\d{2})?)([+-]\d{5}(?:\d{2})?)\t([A-Za-z0-9_+\-]+(?:/[A-Za-z0-9_+\-]+)+)(?:\t.*)?$)"));
    std::vector<Place> places;
    for (const QByteArray& raw : table.split('\n')) {
        if (places.size() >= kMaxPlaces) {
            break;
        }
        if (raw.size() > 512 || raw.startsWith('#')) {
            continue;
        }
        const QRegularExpressionMatch match = kLine.match(QString::fromUtf8(raw).trimmed());
        if (!match.hasMatch()) {
            continue;
        }
        const QString zone = match.captured(3);
        Place place{zone.section(QLatin1Char('/'), -1).replace(QLatin1Char('_'), QLatin1Char(' ')), zone,
                    {degrees(match.captured(1), 2), degrees(match.captured(2), 3)}};
        if (place.coordinate.isValid()) {
            places.push_back(std::move(place));
        }
    }
    return places;
}

const std::vector<PlaceNames::Place>& PlaceNames::host() {
    static const std::vector<Place> kPlaces = [] {
        QFile file(QStringLiteral("/usr/share/zoneinfo/zone1970.tab"));
        constexpr qint64 kMaxTableSize = 1 << 20;
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTableSize) {
            return std::vector<Place>();
        }
        return fromZoneTable(file.read(kMaxTableSize));
    }();
    return kPlaces;
}

std::vector<const PlaceNames::Place*> PlaceNames::matching(const std::vector<Place>& places, const QString& text) {
    std::vector<const Place*> found;
    if (text.isEmpty()) {
        return found;
    }
    for (const Place& place : places) {
        if (place.name.contains(text, Qt::CaseInsensitive) || place.zone.contains(text, Qt::CaseInsensitive)) {
            found.push_back(&place);
        }
    }
    return found;
}
