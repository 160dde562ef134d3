#include "platform/TimeZone.h"

#include <unicode/basictz.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>
#include <unicode/ucal.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

constexpr double kMillis = 1000.0;

QString toQString(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

icu::UnicodeString toUnicode(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size()));
}

std::shared_ptr<const icu::BasicTimeZone> adoptBasic(icu::TimeZone* zone) {
    if (auto* basic = dynamic_cast<icu::BasicTimeZone*>(zone)) {
        return std::shared_ptr<const icu::BasicTimeZone>(basic);
    }
    delete zone;
    return nullptr;
}

QString gmtOffsetName(int seconds) {
    if (seconds == 0) {
        return QStringLiteral("GMT");
    }
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("GMT%1%2%3")
        .arg(QChar(seconds < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::mutex& systemZoneMutex() {
    static std::mutex m;
    return m;
}

std::optional<TimeZone>& cachedSystemZone() {
    static std::optional<TimeZone> zone;
    return zone;
}

}   // namespace

TimeZone TimeZone::gmt() {
    static const TimeZone zone = forSecondsFromGMT(0);
    return zone;
}

std::optional<TimeZone> TimeZone::named(const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    icu::TimeZone* zone = icu::TimeZone::createTimeZone(toUnicode(name));
    // ICU answers a copy of its "Etc/Unknown" zone for a name it does not know.
    icu::UnicodeString id;
    zone->getID(id);
    if (id == icu::UnicodeString(u"Etc/Unknown") && name != QLatin1String("Etc/Unknown")) {
        delete zone;
        return std::nullopt;
    }
    if (auto basic = adoptBasic(zone)) {
        return TimeZone(std::move(basic));
    }
    return std::nullopt;
}

TimeZone TimeZone::forSecondsFromGMT(int seconds) {
    const QString name = gmtOffsetName(seconds);
    return TimeZone(std::make_shared<icu::SimpleTimeZone>(seconds * 1000, toUnicode(name)));
}

TimeZone TimeZone::system() {
    std::lock_guard lock(systemZoneMutex());
    auto& cached = cachedSystemZone();
    if (!cached) {
        // detectHostTimeZone() reads TZ and the host's configuration, never ICU's process default.
        auto zone = adoptBasic(icu::TimeZone::detectHostTimeZone());
        cached = zone ? TimeZone(std::move(zone)) : gmt();
    }
    return *cached;
}

QString TimeZone::hostZoneName() {
    const auto zone = adoptBasic(icu::TimeZone::detectHostTimeZone());
    return zone ? TimeZone(zone).name() : gmt().name();
}

void TimeZone::resetSystem() {
    std::lock_guard lock(systemZoneMutex());
    cachedSystemZone().reset();
}

void TimeZone::setProcessDefaultToGMT() {
    icu::TimeZone::adoptDefault(new icu::SimpleTimeZone(0, icu::UnicodeString(u"GMT")));
}

TimeZone TimeZone::processDefault() {
    auto zone = adoptBasic(icu::TimeZone::createDefault());
    return zone ? TimeZone(std::move(zone)) : gmt();
}

QString TimeZone::name() const {
    icu::UnicodeString id;
    m_zone->getID(id);
    return toQString(id);
}

int TimeZone::secondsFromGMT(Date at) const {
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    m_zone->getOffset(at.secondsSince1970() * kMillis, false, raw, dst, status);
    return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

bool TimeZone::isDaylightSavingTime(Date at) const { return daylightSavingTimeOffset(at) != 0.0; }

double TimeZone::daylightSavingTimeOffset(Date at) const {
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    m_zone->getOffset(at.secondsSince1970() * kMillis, false, raw, dst, status);
    return U_SUCCESS(status) ? dst / kMillis : 0.0;
}

std::optional<Date> TimeZone::nextDaylightSavingTimeTransition(Date after) const {
    icu::TimeZoneTransition transition;
    if (!m_zone->getNextTransition(after.secondsSince1970() * kMillis, false, transition)) {
        return std::nullopt;
    }
    return Date::fromSecondsSince1970(transition.getTime() / kMillis);
}

QString TimeZone::abbreviation(Date at) const {
    // ICU's short specific names ("CEST") exist only for some locales and zones; fall back to "GMT+2".
    const bool daylight = isDaylightSavingTime(at);
    icu::UnicodeString result;
    m_zone->getDisplayName(daylight, icu::TimeZone::SHORT, icu::Locale("en_US"), result);
    if (result.isBogus() || result.isEmpty()) {
        m_zone->getDisplayName(daylight, icu::TimeZone::SHORT_GMT, icu::Locale("en_US"), result);
    }
    return toQString(result);
}

QString TimeZone::localizedName(bool daylight, const char* locale) const {
    icu::UnicodeString result;
    m_zone->getDisplayName(daylight, icu::TimeZone::LONG, icu::Locale(locale), result);
    return toQString(result);
}

CivilDateTime TimeZone::localFromDate(Date at) const {
    const double seconds = std::floor(at.secondsSince1970());
    const int64_t local = static_cast<int64_t>(seconds) + secondsFromGMT(Date::fromSecondsSince1970(seconds));
    return civil::civilFromSeconds(local);
}

Date TimeZone::dateFromLocal(const CivilDateTime& local) const { return datesFromLocal(local).second; }

std::pair<Date, Date> TimeZone::datesFromLocal(const CivilDateTime& local) const {
    const double wall = static_cast<double>(civil::secondsFromCivil(local)) * kMillis;
    auto instant = [&](UTimeZoneLocalOption duplicated) {
        int32_t raw = 0;
        int32_t dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        // A skipped time uses the offset before the transition (FORMER); see the class comment.
        m_zone->getOffsetFromLocal(wall, UCAL_TZ_LOCAL_FORMER, duplicated, raw, dst, status);
        if (U_FAILURE(status)) {
            raw = dst = 0;
        }
        return Date::fromSecondsSince1970((wall - raw - dst) / kMillis);
    };
    return {instant(UCAL_TZ_LOCAL_FORMER), instant(UCAL_TZ_LOCAL_LATTER)};
}

bool TimeZone::operator==(const TimeZone& other) const { return m_zone == other.m_zone || *m_zone == *other.m_zone; }

}   // namespace platform
