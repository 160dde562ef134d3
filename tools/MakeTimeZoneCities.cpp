// Writes the time-zone city and place-name tables the application reads (one JSON file): for every canonical
// location zone of ICU, its exemplar city in English and German. Run by the build; the output is compiled into the
// date library as a resource.
//
//   TZC_data_ALL      "<number>_<zone>" -> {"timezone": zone, "name": "<English city> ("}
//   TZC_data_EN / _DE zone -> "<city> (" (names separated by "|")
//   TZC_localized_EN / _DE  zone -> place name

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <unicode/locid.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>

#include <cstdio>
#include <memory>

namespace {
QString fromUnicode(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}
}   // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.json\n", argv[0]);
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> zones(
        icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
    std::unique_ptr<icu::TimeZoneNames> english(icu::TimeZoneNames::createInstance(icu::Locale("en"), status));
    std::unique_ptr<icu::TimeZoneNames> german(icu::TimeZoneNames::createInstance(icu::Locale("de"), status));
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "ICU: %s\n", u_errorName(status));
        return 1;
    }
    QJsonObject all;
    QJsonObject en;
    QJsonObject de;
    QJsonObject placesEn;
    QJsonObject placesDe;
    int number = 1;
    while (const icu::UnicodeString* id = zones->snext(status)) {
        icu::UnicodeString cityEn;
        icu::UnicodeString cityDe;
        english->getExemplarLocationName(*id, cityEn);
        german->getExemplarLocationName(*id, cityDe);
        const QString zone = fromUnicode(*id);
        const QString mainName = fromUnicode(cityEn);
        if (mainName.isEmpty()) {
            continue;
        }
        all.insert(
            QStringLiteral("%1_%2").arg(number++).arg(zone),
            QJsonObject{{QStringLiteral("timezone"), zone}, {QStringLiteral("name"), mainName + QStringLiteral(" (")}});
        en.insert(zone, mainName + QStringLiteral(" ("));
        placesEn.insert(zone, mainName);
        if (!cityDe.isEmpty()) {
            de.insert(zone, fromUnicode(cityDe) + QStringLiteral(" ("));
            placesDe.insert(zone, fromUnicode(cityDe));
        }
    }
    const QJsonObject root{{QStringLiteral("TZC_data_ALL"), all},
                           {QStringLiteral("TZC_data_EN"), en},
                           {QStringLiteral("TZC_data_DE"), de},
                           {QStringLiteral("TZC_localized_EN"), placesEn},
                           {QStringLiteral("TZC_localized_DE"), placesDe}};
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    out.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    return 0;
}
