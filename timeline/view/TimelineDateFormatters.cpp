#include "timeline/view/TimelineDateFormatters.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>

QString TimelineDateFormatters::bestPattern(const QString& skeleton, const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where(locale);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status) || !generator) {
        return skeleton;
    }
    QString compact = skeleton;
    compact.remove(QLatin1Char(' '));
    const icu::UnicodeString pattern = generator->getBestPattern(
        icu::UnicodeString(reinterpret_cast<const UChar*>(compact.utf16()), static_cast<int32_t>(compact.size())),
        status);
    if (U_FAILURE(status)) {
        return skeleton;
    }
    QString result(reinterpret_cast<const QChar*>(pattern.getBuffer()), pattern.length());
    // Newer locale data puts a narrow or a no-break space before the AM/PM marker; the labels move the marker to its
    // own line at a plain space.
    result.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
    return result;
}

QString TimelineDateFormatters::stringWithNewLinedA(const QString& pattern) {
    if (pattern.size() < 2) {
        return pattern;
    }
    QString f = pattern;
    if (f.startsWith(QLatin1Char('a'))) {
        return f.at(1) == QLatin1Char(' ') ? f.replace(QStringLiteral("a "), QStringLiteral("a\n"))
                                            : f.replace(QStringLiteral("a"), QStringLiteral("a\n"));
    }
    if (f.endsWith(QStringLiteral(" a"))) {
        return f.replace(QStringLiteral(" a"), QStringLiteral("\na"));
    }
    return f.replace(QStringLiteral("a"), QStringLiteral("\na"));
}

TimelineDateFormatters::TimelineDateFormatters(const char* locale)
    : m_locale(locale ? locale : icu::Locale::getDefault().getName()) {
    const char* where = m_locale.c_str();
    QString seconds = bestPattern(QStringLiteral("jjmmss a"), where);
    for (const char* cut : {"H", "h", " a", "a ", "a"}) {
        seconds.remove(QLatin1String(cut));
    }
    m_patterns = {bestPattern(QStringLiteral("dMMMyy"), where), bestPattern(QStringLiteral("EEEdMMM"), where),
                  bestPattern(QStringLiteral("EEEd"), where),   QStringLiteral("EEEE"),
                  bestPattern(QStringLiteral("jjmm a"), where), seconds};
    m_shortPatterns = {bestPattern(QStringLiteral("dMyy"), where), bestPattern(QStringLiteral("EEEEEdM"), where),
                       bestPattern(QStringLiteral("EEEEEd"), where), QStringLiteral("EEE")};
    if (const QString twoLines = stringWithNewLinedA(m_patterns.at(4)); twoLines != m_patterns.at(4)) {
        m_shortPatterns.append(twoLines);
    }
    for (const QString& p : m_patterns) {
        m_long.push_back(std::make_unique<platform::DateFormatter>(p, where));
    }
    for (const QString& p : m_shortPatterns) {
        m_short.push_back(std::make_unique<platform::DateFormatter>(p, where));
    }
}

const platform::DateFormatter* TimelineDateFormatters::shortDateFormatterForMode(int mode) const {
    return mode >= 1 && static_cast<size_t>(mode) <= m_short.size() ? m_short[static_cast<size_t>(mode - 1)].get()
                                                                     : nullptr;
}

const platform::DateFormatter* TimelineDateFormatters::shortTimeFormatterForMode(int mode) const {
    return m_short.size() > 4 && mode <= 4 ? m_short[4].get() : nullptr;
}
