#include "timeline/view/TimelineDateFormatters.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>

namespace {

std::unique_ptr<icu::DateTimePatternGenerator> generatorFor(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(locale), status));
    return U_FAILURE(status) ? nullptr : std::move(generator);
}

// The generator's pattern for a skeleton; the skeleton itself without a generator or when it finds none.
QString bestPatternOf(const QString& skeleton, icu::DateTimePatternGenerator* generator) {
    if (!generator) {
        return skeleton;
    }
    UErrorCode status = U_ZERO_ERROR;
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

}   // namespace

QString TimelineDateFormatters::bestPattern(const QString& skeleton, const char* locale) {
    return bestPatternOf(skeleton, generatorFor(locale).get());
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
    // One generator for every pattern: making one loads the locale's data.
    const std::unique_ptr<icu::DateTimePatternGenerator> generator = generatorFor(where);
    const auto bestPattern = [&generator](const QString& skeleton) { return bestPatternOf(skeleton, generator.get()); };
    QString seconds = bestPattern(QStringLiteral("jjmmss a"));
    for (const char* cut : {"H", "h", " a", "a ", "a"}) {
        seconds.remove(QLatin1String(cut));
    }
    m_patterns = {bestPattern(QStringLiteral("dMMMyy")), bestPattern(QStringLiteral("EEEdMMM")),
                  bestPattern(QStringLiteral("EEEd")),   QStringLiteral("EEEE"),
                  bestPattern(QStringLiteral("jjmm a")), seconds};
    m_shortPatterns = {bestPattern(QStringLiteral("dMyy")), bestPattern(QStringLiteral("EEEEEdM")),
                       bestPattern(QStringLiteral("EEEEEd")), QStringLiteral("EEE")};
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
