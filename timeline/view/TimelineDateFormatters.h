#pragma once

#include "platform/DateFormatter.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The two lists of date formats the strip's labels (and the grid's row labels) use, built from ICU skeletons for a
// locale: dateFormatters (index = date display mode - 1; index 4 doubles as the time format) and dateFormattersShort
// (short fallbacks of 0 to 3, and at 4 the time format with its AM/PM marker on its own line, when that differs).
class TimelineDateFormatters {
public:
    // locale: an ICU locale name ("en_US", "de_DE"); none for the host's.
    explicit TimelineDateFormatters(const char* locale = nullptr);

    [[nodiscard]] const QStringList& patterns() const { return m_patterns; }
    [[nodiscard]] const QStringList& shortPatterns() const { return m_shortPatterns; }
    [[nodiscard]] const platform::DateFormatter& dateFormatter(int index) const {
        return *m_long.at(static_cast<size_t>(index));
    }
    // The short date format of a mode (1 to 6) and the short time format; none where the list is too short.
    [[nodiscard]] const platform::DateFormatter* shortDateFormatterForMode(int mode) const;
    [[nodiscard]] const platform::DateFormatter* shortTimeFormatterForMode(int mode) const;
    [[nodiscard]] const std::string& locale() const { return m_locale; }

    // The AM/PM marker of a pattern on a line of its own: "h:mm a" -> "h:mm\na", "a h:mm" -> "a\nh:mm".
    static QString stringWithNewLinedA(const QString& pattern);
    // The locale's pattern for a skeleton (its spaces dropped, as the skeleton syntax has none).
    static QString bestPattern(const QString& skeleton, const char* locale);

private:
    std::string m_locale;
    QStringList m_patterns;
    QStringList m_shortPatterns;
    std::vector<std::unique_ptr<platform::DateFormatter>> m_long;
    std::vector<std::unique_ptr<platform::DateFormatter>> m_short;
};

// A view's formatters for the host's locale, built when first asked for: a view that shows no dates (an empty strip
// at start-up) builds none.
class LazyTimelineDateFormatters {
public:
    [[nodiscard]] const TimelineDateFormatters& get() const {
        if (!m_built) {
            m_built.emplace();
        }
        return *m_built;
    }

private:
    mutable std::optional<TimelineDateFormatters> m_built;
};
