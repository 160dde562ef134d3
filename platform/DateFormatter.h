#pragma once

#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QString>

#include <memory>
#include <mutex>

namespace platform {

// Formats and parses dates with a Unicode date pattern on ICU (locale "en_US_POSIX" unless given,
// Gregorian calendar). Each call names its zone. Safe to share between threads: ICU formatters are not,
// so every call holds the formatter's own lock while it sets the zone and converts.
//
// Parsing is ICU's strict (non-lenient) parse. The fixed-width stamps of media files have their own
// strict field parser in the media code; this class is for display and for free-form patterns.
class DateFormatter {
public:
    explicit DateFormatter(const QString& pattern, const char* locale = "en_US_POSIX");
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    [[nodiscard]] QString pattern() const { return m_pattern; }
    [[nodiscard]] QString format(Date date, const TimeZone& zone) const;
    [[nodiscard]] OptionalDate parse(const QString& text, const TimeZone& zone) const;

private:
    struct Impl;
    QString m_pattern;
    mutable std::mutex m_mutex;
    std::unique_ptr<Impl> d;
};

}   // namespace platform
