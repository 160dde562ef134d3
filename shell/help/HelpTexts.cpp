#include "shell/help/HelpTexts.h"

#include <array>

namespace HelpTexts {
namespace {

constexpr int64_t kComposedTag = 5;
constexpr int64_t kAlertTag = 1000;

// The earliest dates of file fields: 1970 for file-system dates, 1904 for movie header dates.
constexpr double k1970 = 0;
constexpr double k1904 = -2082844800;

struct DatedWarning {
    const char* key;
    double date;   // seconds since 1970
    int arguments;   // how often the format takes the date
};
constexpr std::array<DatedWarning, 4> kDatedWarnings = {{
    {"filesytemDate<1970Warning", k1970, 2},
    {"mvhdDate<1904Warning", k1904, 2},
    {"preSaveSummary_error_03_pre1970", k1970, 1},
    {"preSaveSummary_error_02_pre1904", k1904, 1},
}};

}   // namespace

QString keyForTag(int64_t tag) { return QStringLiteral("helptext_%1").arg(tag); }

QStringList tag5ArgumentKeys(int64_t folderType, int64_t folderMode) {
    // The order of the three type texts for each folder type, and of the two mode texts for each mode.
    static constexpr std::array<std::array<int, 3>, 3> kTypes = {{{1, 3, 2}, {2, 3, 1}, {3, 1, 2}}};
    static constexpr std::array<std::array<int, 2>, 2> kModes = {{{1, 2}, {2, 1}}};
    const auto type = [folderType](size_t i) {
        return folderType >= 0 && folderType < 3 ? QStringLiteral("helptext_5_type_%1").arg(kTypes[folderType][i])
                                                 : QString();
    };
    const auto mode = [folderMode](size_t i) {
        return folderMode >= 0 && folderMode < 2 ? QStringLiteral("helptext_5_mode_%1").arg(kModes[folderMode][i])
                                                 : QString();
    };
    return {type(0), mode(0), type(1), type(2), mode(1)};
}

std::optional<QString> textForTag(int64_t tag, const QString& tooltip, int64_t folderType, int64_t folderMode,
                                  const std::optional<QString>& alertText,
                                  const std::function<QString(const QString&)>& lookUp) {
    if (tag <= 0) {
        return tooltip;
    }
    if (tag == kAlertTag) {
        return alertText;
    }
    if (tag == kComposedTag) {
        QStringList texts;
        for (const QString& key : tag5ArgumentKeys(folderType, folderMode)) {
            texts << (key.isEmpty() ? QString() : lookUp(key));
        }
        // All five at once, so that a "%1" inside one of the texts stays as it is.
        return lookUp(keyForTag(tag)).arg(texts[0], texts[1], texts[2], texts[3], texts[4]);
    }
    return lookUp(keyForTag(tag));
}

Placement placement(int64_t tag, const QRectF& s, const QRectF& c, const QRectF& w, bool englishLocale) {
    QRectF r(c.x(), s.y(), w.width(), s.height());
    if (tag == 7 || tag == 16) {
        r.adjust(-12, 0, 12, 0);
    } else {
        r.adjust(17, 0, -17, 0);
    }
    const auto widened = [](QRectF rect, double left) { return rect.adjusted(-left, 0, 0, 0); };
    switch (tag) {
    case 1:
    case 6:
        return {widened(r, 30), std::nullopt, Edge::MinX};
    case 3:
        return {r.adjusted(0, 0, englishLocale ? -235 : -260, 0), std::nullopt, Edge::MinX};
    case 13:
    case kAlertTag:
        return {s, kTextWidth, Edge::MinX};
    case 17:
        return {s, kWideTextWidth, Edge::MinX};
    case 18:
        return {widened(s, 30), std::nullopt, Edge::MinX};
    case 26:
        return {r.adjusted(320, 0, 0, 0), std::nullopt, Edge::MaxX};
    default:
        return {r, kTextWidth, Edge::MinX};
    }
}

QString completedHelpStringForKey(const QString& key, const std::function<QString(double)>& shortDate,
                                  const std::function<QString(const QString&)>& lookUp) {
    for (const DatedWarning& warning : kDatedWarnings) {
        if (key == QLatin1String(warning.key)) {
            const QString date = shortDate(warning.date);
            return warning.arguments == 2 ? lookUp(key).arg(date, date) : lookUp(key).arg(date);
        }
    }
    return {};
}

}   // namespace HelpTexts
