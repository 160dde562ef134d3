#include "platform/DateFormatter.h"

#include <unicode/basictz.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace platform {

struct DateFormatter::Impl {
    std::unique_ptr<icu::SimpleDateFormat> format;
};

namespace {
icu::UnicodeString toUnicode(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size()));
}
}   // namespace

DateFormatter::DateFormatter(const QString& pattern, const char* locale)
    : m_pattern(pattern), d(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale loc(locale);
    d->format = std::make_unique<icu::SimpleDateFormat>(toUnicode(pattern), loc, status);
    if (U_FAILURE(status)) {
        d->format.reset();
        return;
    }
    // An explicit Gregorian calendar, whatever the locale's own calendar is.
    status = U_ZERO_ERROR;
    auto* calendar = new icu::GregorianCalendar(loc, status);
    if (U_SUCCESS(status)) {
        d->format->adoptCalendar(calendar);
    } else {
        delete calendar;
    }
    d->format->setLenient(false);
}

DateFormatter::~DateFormatter() = default;

QString DateFormatter::format(Date date, const TimeZone& zone) const {
    if (!d->format) {
        return {};
    }
    std::lock_guard lock(m_mutex);
    d->format->setTimeZone(zone.icuZone());
    icu::UnicodeString out;
    d->format->format(date.secondsSince1970() * 1000.0, out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

OptionalDate DateFormatter::parse(const QString& text, const TimeZone& zone) const {
    if (!d->format || text.isEmpty()) {
        return std::nullopt;
    }
    std::lock_guard lock(m_mutex);
    d->format->setTimeZone(zone.icuZone());
    const icu::UnicodeString input = toUnicode(text);
    icu::ParsePosition position(0);
    const UDate parsed = d->format->parse(input, position);
    // The whole text must be consumed, as the platform's date-from-string does.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) {
        return std::nullopt;
    }
    return Date::fromSecondsSince1970(parsed / 1000.0);
}

}   // namespace platform
