#include "saving/PrefFilenameFormatter.h"

#include "saving/FileNameRule.h"

#include <QtCore/QChar>

namespace {

bool isAlphanumeric(QChar::Category category) {
    switch (category) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

bool isPunctuationOrSymbol(QChar::Category category) {
    switch (category) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

}   // namespace

bool PrefFilenameFormatter::isPartialStringValid(const QString& text) {
    if (text.isEmpty()) {
        return true;
    }
    if (text.contains(u':') || text.contains(u'/') || text.contains(u'\\') || !FileNameRule::isAllowedInName(text)) {
        return false;
    }
    bool onlyAlphanumeric = true;
    bool hasMark = false;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        onlyAlphanumeric = onlyAlphanumeric && isAlphanumeric(category);
        hasMark = hasMark || c == U' ' || isPunctuationOrSymbol(category);
    }
    return onlyAlphanumeric || hasMark;
}
