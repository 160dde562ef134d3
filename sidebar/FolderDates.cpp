#include "sidebar/FolderDates.h"

#include "platform/Localized.h"

#include <QtCore/QLocale>

#include <unicode/calendar.h>
#include <unicode/dtitvfmt.h>
#include <unicode/dtitvinf.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sidebar {
namespace {

std::unique_ptr<icu::Calendar> calendarIn(const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone.clone(), icu::Locale::getDefault(), status);
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

UDate startOfDay(icu::Calendar& calendar, platform::Date at) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(at.secondsSince1970() * 1000.0, status);
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
    return calendar.getTime(status);
}

// Whole units of `big` from a to b, then whole units of `small` of the rest.
std::pair<int, int> difference(icu::Calendar& calendar, UDate a, UDate b, UCalendarDateFields big,
                               UCalendarDateFields small) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(a, status);
    const int bigCount = calendar.fieldDifference(b, big, status);
    const int smallCount = calendar.fieldDifference(b, small, status);
    return {bigCount, smallCount};
}

QString halfText(double value) { return QLocale().toString(value, 'f', 1); }

// The seven wordings of a fractional amount of years or months.
AgeText fractional(double y, long rounded, const QString& prefix, const QString& unitSingular,
                   const QString& unitPlural, const QString& suffix) {
    const QString unit = platform::localized(rounded == 1 ? unitSingular : unitPlural);
    const double whole = std::floor(y);
    const double f = y - whole;
    const auto w = static_cast<qint32>(whole);
    auto key = [&](int n) { return prefix + QString::number(n) + suffix; };
    if (f < 0.01)
        return {key(1), {QString::number(w), unit}};
    if (f > 0.99)
        return {key(2), {QString::number(w + 1), unit}};
    if (f > 0.49 && f < 0.51)
        return {key(3), {halfText(whole + 0.5)}};
    if (f < 0.25)
        return {key(4), {QString::number(w), unit}};
    if (f < 0.5)
        return {key(5), {halfText(whole + 0.5)}};
    if (f < 0.75)
        return {key(6), {halfText(whole + 0.5)}};
    return {key(7), {QString::number(w + 1), unit}};
}

}   // namespace

AgeText folderAge(platform::Date from, platform::Date now, const icu::TimeZone& zone) {
    auto calendar = calendarIn(zone);
    if (!calendar)
        return {QStringLiteral("sidebar_relativeTime_days_3"), {}};
    const UDate start = startOfDay(*calendar, from);
    const UDate today = startOfDay(*calendar, now);
    const bool future = start > today;
    const UDate a = future ? today : start;
    const UDate b = future ? start : today;
    const QString suffix = future ? QStringLiteral("+") : QString();

    const auto [years, yearDays] = difference(*calendar, a, b, UCAL_YEAR, UCAL_DATE);
    const double y = years + yearDays / 365.0;
    const long roundedYears = std::lround(y);
    if (roundedYears != 0)
        return fractional(y, roundedYears, QStringLiteral("sidebar_relativeTime_years_"),
                          QStringLiteral("sidebar_relativeTime_year"), QStringLiteral("sidebar_relativeTime_years"),
                          suffix);

    const auto [months, monthDays] = difference(*calendar, a, b, UCAL_MONTH, UCAL_DATE);
    const double m = months + monthDays / 30.0;
    const long roundedMonths = std::lround(m);
    if (roundedMonths != 0)
        return fractional(m, roundedMonths, QStringLiteral("sidebar_relativeTime_months_"),
                          QStringLiteral("sidebar_relativeTime_month"), QStringLiteral("sidebar_relativeTime_months"),
                          suffix);

    const auto [days, hours] = difference(*calendar, a, b, UCAL_DATE, UCAL_HOUR_OF_DAY);
    (void)hours;
    if (days == 0)
        return {QStringLiteral("sidebar_relativeTime_days_3"), {}};
    if (days == 1)
        return {QStringLiteral("sidebar_relativeTime_days_1") + suffix, {}};
    return {QStringLiteral("sidebar_relativeTime_days_2") + suffix, {QString::number(days)}};
}

QString folderAgeString(platform::Date from, platform::Date now, const icu::TimeZone& zone) {
    const AgeText age = folderAge(from, now, zone);
    QString text = platform::localized(age.key);
    for (const QString& arg : age.args)
        text = text.arg(arg);
    return text;
}

QString folderDateLine(int folderDisplayType, platform::OptionalDate from, platform::OptionalDate till,
                       platform::Date now, const icu::TimeZone& zone) {
    if (folderDisplayType == 0 || !from || !till)
        return {};
    if (folderDisplayType == 5)
        return folderAgeString(*from, now, zone);

    auto calendar = calendarIn(zone);
    if (!calendar)
        return {};
    const UDate a = from->secondsSince1970() * 1000.0;
    const UDate b = till->secondsSince1970() * 1000.0;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(a, status);
    const int fromDay = calendar->get(UCAL_DATE, status);
    calendar->setTime(b, status);
    const int tillDay = calendar->get(UCAL_DATE, status);
    const bool sameDay = std::fabs(b - a) < 86400000.0 && fromDay == tillDay;

    // Medium date, with short times when every medium lies within one day.
    const icu::UnicodeString skeleton(sameDay ? u"yMMMdjm" : u"yMMMd");
    std::unique_ptr<icu::DateIntervalFormat> format(
        icu::DateIntervalFormat::createInstance(skeleton, icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !format)
        return {};
    format->setTimeZone(zone);
    icu::DateInterval interval(std::min(a, b), std::max(a, b));
    icu::UnicodeString out;
    icu::FieldPosition pos;
    format->format(&interval, out, pos, status);
    if (U_FAILURE(status))
        return {};
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

qint64 msecsUntilNextMidnight(platform::Date now, const icu::TimeZone& zone) {
    auto calendar = calendarIn(zone);
    if (!calendar)
        return 3600 * 1000;
    const UDate today = startOfDay(*calendar, now);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(today, status);
    calendar->add(UCAL_DATE, 1, status);
    const UDate next = calendar->getTime(status);
    const double wait = next - now.secondsSince1970() * 1000.0;
    return std::max<qint64>(1000, static_cast<qint64>(std::ceil(wait)));
}

}   // namespace sidebar
