#include "shell/datetime/UserDateFormatter.h"

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <cmath>

namespace {

QString fromUnicode(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

bool letterMatches(QChar c, int element) {
    switch (element) {
    case UserDateFormatter::Era:
        return c == QLatin1Char('G');
    case UserDateFormatter::Year:
        return c == QLatin1Char('y');
    case UserDateFormatter::Month:
        return c == QLatin1Char('M') || c == QLatin1Char('L');
    case UserDateFormatter::Day:
        return c == QLatin1Char('d');
    case UserDateFormatter::Hour:
        return c == QLatin1Char('H') || c == QLatin1Char('K') || c == QLatin1Char('h') || c == QLatin1Char('k');
    case UserDateFormatter::Minute:
        return c == QLatin1Char('m');
    case UserDateFormatter::Second:
        return c == QLatin1Char('s');
    case UserDateFormatter::AmPm:
        return c == QLatin1Char('a');
    default:
        return false;
    }
}

QString icuPattern(icu::DateFormat* format) {
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format);
    if (!simple) {
        return {};
    }
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return fromUnicode(pattern);
}

QString bestPattern(const icu::Locale& locale, const char* skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        return {};
    }
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    return U_SUCCESS(status) ? fromUnicode(pattern) : QString();
}

// Replaces each unquoted run of the element's letters by what `replace` makes of the run.
QString rewriteRuns(const QString& pattern, int element, const std::function<QString(const QString& run)>& replace) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result += c;
            ++i;
            continue;
        }
        if (quoted || !letterMatches(c, element)) {
            result += c;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < pattern.size() && pattern[end] == c) {
            ++end;
        }
        result += replace(pattern.mid(i, end - i));
        i = end;
    }
    return result;
}

bool hasElements(const QString& pattern, std::initializer_list<int> elements) {
    for (int element : elements) {
        if (UserDateFormatter::elementsInDateTimeString(pattern, element).location < 0) {
            return false;
        }
    }
    return true;
}

// The sample instants: 2010-01-17 08:49:55 and 20:49:55 UTC, twelve hours apart, so both halves of a 12-hour
// clock are measured.
constexpr double kWidthSampleA = 1263718195;
constexpr double kWidthSampleB = 1263761395;

}   // namespace

UserDateFormatter::ElementRange UserDateFormatter::elementsInDateTimeString(const QString& pattern, int element) {
    ElementRange range;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && letterMatches(c, element)) {
            if (range.location < 0) {
                range.location = i;
            }
            ++range.length;
        }
    }
    return range;
}

UserDateFormatter::Patterns UserDateFormatter::patternsForLocale(const QString& localeName) {
    const icu::Locale locale(localeName.toLatin1().constData());
    std::unique_ptr<icu::DateFormat> dateFormat(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    std::unique_ptr<icu::DateFormat> timeFormat(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
    QString d = dateFormat ? icuPattern(dateFormat.get()) : QString();
    QString t = timeFormat ? icuPattern(timeFormat.get()) : QString();
    if (!hasElements(d, {Year, Month, Day})) {
        d = bestPattern(locale, "yyyyMMdd");
    }
    if (!hasElements(t, {Hour, Minute, Second})) {
        t = bestPattern(locale, "hhmmss");
    }

    // The date: two-digit day, a two-digit month or a three-letter month name, a four-digit year unless the
    // locale writes two digits even in its full numeric dates.
    const bool keepTwoDigitYear = elementsInDateTimeString(bestPattern(locale, "ddMMyyyy"), Year).length == 2;
    d = rewriteRuns(d, Day, [](const QString& run) { return run.size() == 1 ? QStringLiteral("dd") : run; });
    d = rewriteRuns(d, Month, [](const QString& run) {
        return run.size() == 3 || run.size() == 4 ? QStringLiteral("MMM") : QStringLiteral("MM");
    });
    d = rewriteRuns(d, Year, [keepTwoDigitYear](const QString& run) {
        if (run.size() == 2 && keepTwoDigitYear) {
            return run;
        }
        return run.size() == 4 ? run : QStringLiteral("yyyy");
    });

    // The time: two-digit fields, and an AM/PM marker for a 12-hour clock that lacks one.
    t = rewriteRuns(t, Second, [](const QString& run) { return run.size() == 1 ? QStringLiteral("ss") : run; });
    t = rewriteRuns(t, Minute, [](const QString& run) { return run.size() == 1 ? QStringLiteral("mm") : run; });
    bool twelveHour = false;
    t = rewriteRuns(t, Hour, [&twelveHour](const QString& run) {
        if (run.size() != 1) {
            return run;
        }
        twelveHour = run == QLatin1String("h") || run == QLatin1String("K");
        return run + run;
    });
    if (twelveHour && elementsInDateTimeString(t, AmPm).location < 0) {
        t += QStringLiteral(" a");
    }
    return {d, t};
}

QString UserDateFormatter::localeNameFromEnvironment(const std::function<QByteArray(const char*)>& getenv) {
    QByteArray value;
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        value = getenv(name);
        if (!value.isEmpty()) {
            break;
        }
    }
    QString name = QString::fromLatin1(value);
    name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX")) {
        return QStringLiteral("en_US");
    }
    return name;
}

QString UserDateFormatter::localeNameFromEnvironment() {
    return localeNameFromEnvironment([](const char* name) { return qgetenv(name); });
}

UserDateFormatter::UserDateFormatter(QString localeName) { update(std::move(localeName)); }

void UserDateFormatter::update(QString localeName) {
    std::lock_guard lock(m_mutex);
    rebuildLocked(localeName.isEmpty() ? localeNameFromEnvironment() : localeName);
}

void UserDateFormatter::rebuildLocked(const QString& localeName) {
    m_localeName = localeName;
    m_zone = platform::TimeZone::system();
    m_patterns = patternsForLocale(localeName);
    const QByteArray locale = localeName.toLatin1();
    m_full = std::make_unique<platform::DateFormatter>(m_patterns.full(), locale.constData());
    m_short = std::make_unique<platform::DateFormatter>(m_patterns.date, locale.constData());
    m_widths = measure();
}

QString UserDateFormatter::localeName() const {
    std::lock_guard lock(m_mutex);
    return m_localeName;
}

UserDateFormatter::Patterns UserDateFormatter::patterns() const {
    std::lock_guard lock(m_mutex);
    return m_patterns;
}

platform::TimeZone UserDateFormatter::zone() const {
    std::lock_guard lock(m_mutex);
    return m_zone;
}

QString UserDateFormatter::stringFromDate(platform::Date date) const { return stringFromDate(date, zone()); }

QString UserDateFormatter::shortStringFromDate(platform::Date date) const { return shortStringFromDate(date, zone()); }

QString UserDateFormatter::nullDateStringFromDate(platform::Date date) const {
    return nullDateStringFromDate(date, zone());
}

QString UserDateFormatter::stringFromDate(platform::Date date, const platform::TimeZone& zone) const {
    std::lock_guard lock(m_mutex);
    return m_full->format(date, zone);
}

QString UserDateFormatter::shortStringFromDate(platform::Date date, const platform::TimeZone& zone) const {
    std::lock_guard lock(m_mutex);
    return m_short->format(date, zone);
}

QString UserDateFormatter::nullDateStringFromDate(platform::Date date, const platform::TimeZone& zone) const {
    QString text = stringFromDate(date, zone);
    for (QChar& c : text) {
        if (c.isDigit()) {
            c = QLatin1Char('0');
        }
    }
    return text;
}

UserDateFormatter::ElementRange UserDateFormatter::diffNewRangeForDates(platform::Date oldDate,
                                                                        platform::Date newDate) const {
    const QString oldFull = stringFromDate(oldDate);
    const QString newFull = stringFromDate(newDate);
    if (oldFull == newFull) {
        return {};
    }
    const qsizetype oldSplit = shortStringFromDate(oldDate).size();
    const qsizetype newSplit = shortStringFromDate(newDate).size();
    const bool sameDate = oldFull.left(oldSplit) == newFull.left(newSplit);
    const bool sameTime = oldFull.mid(oldSplit) == newFull.mid(newSplit);
    // " - " separates the parts.
    constexpr qsizetype kSeparatorLength = 3;
    if (sameDate) {
        return {newSplit + kSeparatorLength, newFull.size() - newSplit - kSeparatorLength};
    }
    if (sameTime) {
        return {0, newSplit};
    }
    return {0, newFull.size()};
}

UserDateFormatter::Widths UserDateFormatter::widths() const {
    std::lock_guard lock(m_mutex);
    return m_widths;
}

double UserDateFormatter::dateStringWidthForSize(int sizeType) const {
    const Widths w = widths();
    switch (sizeType) {
    case 1:
        return w.mainTable;
    case 2:
        return w.previewLarge;
    default:
        return w.mainTableLarger;
    }
}

UserDateFormatter::Widths UserDateFormatter::measure() const {
    // Widths need fonts; without a GUI application (tools, early start-up) they stay 0 until the next rebuild.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return {};
    }
    const auto widthAt = [](const QString& text, double points) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPointSizeF(points);
        return QFontMetricsF(font).horizontalAdvance(text);
    };
    const QString a = m_full->format(platform::Date::fromSecondsSince1970(kWidthSampleA), m_zone);
    const QString b = m_full->format(platform::Date::fromSecondsSince1970(kWidthSampleB), m_zone);
    const double widthA = widthAt(a, 12);
    const double widthB = widthAt(b, 12);
    const QString& widest = widthA > widthB ? a : b;
    Widths w;
    w.mainTable = std::round(std::max(widthA, widthB));
    w.previewHuge = std::round(widthAt(widest, 11));
    w.previewLarge = std::round(widthAt(widest, 10));
    w.mainTableLarger = std::round(widthAt(widest, 14));
    return w;
}
