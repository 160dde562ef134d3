#include "timeline/view/StripCalendar.h"

#include <unicode/basictz.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>

StripCalendar::StripCalendar(const platform::TimeZone& zone, const char* locale) : m_zone(zone), m_calendarZone(zone) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = locale ? icu::Locale(locale) : icu::Locale::getDefault();
    m_calendar.reset(new icu::GregorianCalendar(zone.icuZone().clone(), where, status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        m_calendar.reset(new icu::GregorianCalendar(zone.icuZone().clone(), icu::Locale::getRoot(), status));
    }
}

StripCalendar::~StripCalendar() = default;

void StripCalendar::setZone(const platform::TimeZone& zone) {
    m_zone = zone;
    useZone(zone);
}

void StripCalendar::useZone(const platform::TimeZone& zone) const {
    if (!(zone == m_calendarZone)) {
        m_calendar->setTimeZone(zone.icuZone());
        m_calendarZone = zone;
    }
}

StripCalendar::Components StripCalendar::components(platform::Date date) const { return components(date, m_zone); }

StripCalendar::Components StripCalendar::components(platform::Date date, const platform::TimeZone& zone) const {
    useZone(zone);
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(date.secondsSince1970() * 1000.0, status);
    const auto get = [this, &status](UCalendarDateFields field) { return m_calendar->get(field, status); };
    Components c;
    c.era = get(UCAL_ERA);
    c.year = get(UCAL_YEAR);
    c.month = get(UCAL_MONTH) + 1;
    c.day = get(UCAL_DATE);
    c.weekOfYear = get(UCAL_WEEK_OF_YEAR);
    c.yearForWeek = get(UCAL_YEAR_WOY);
    c.hour = get(UCAL_HOUR_OF_DAY);
    c.minute = get(UCAL_MINUTE);
    return c;
}

platform::Date StripCalendar::startOfDay(platform::Date date) const {
    useZone(m_zone);
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(date.secondsSince1970() * 1000.0, status);
    m_calendar->set(UCAL_HOUR_OF_DAY, 0);
    m_calendar->set(UCAL_MINUTE, 0);
    m_calendar->set(UCAL_SECOND, 0);
    m_calendar->set(UCAL_MILLISECOND, 0);
    const UDate start = m_calendar->getTime(status);
    return U_SUCCESS(status) ? platform::Date::fromSecondsSince1970(start / 1000.0) : date;
}
