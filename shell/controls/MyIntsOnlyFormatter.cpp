#include "shell/controls/MyIntsOnlyFormatter.h"

#include "shell/controls/FormatterNumbers.h"

QString MyIntsOnlyFormatter::stringForObjectValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) {
        return {};
    }
    return QString::number(qAbs(static_cast<qint64>(formatter_numbers::intValue(value))));
}

QVariant MyIntsOnlyFormatter::objectValueForString(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    return QVariant::fromValue<qint64>(qAbs(static_cast<qint64>(formatter_numbers::intValue(text))));
}

bool MyIntsOnlyFormatter::isPartialStringValid(const QString& text) {
    if (text.isEmpty()) {
        return true;
    }
    const auto value = formatter_numbers::exactInt32(removeLeadingZeores(text));
    return value && *value >= 0;
}

QString MyIntsOnlyFormatter::removeLeadingZeores(const QString& text) {
    QString result = text;
    while (result.size() >= 2 && result.startsWith(QLatin1Char('0'))) {
        result.remove(0, 1);
    }
    return result;
}

QValidator::State MyIntsOnlyFormatter::validate(QString& input, int&) const {
    return isPartialStringValid(input) ? Acceptable : Invalid;
}
