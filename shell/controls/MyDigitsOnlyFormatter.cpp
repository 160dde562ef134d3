#include "shell/controls/MyDigitsOnlyFormatter.h"

#include "shell/controls/FormatterNumbers.h"

QString MyDigitsOnlyFormatter::stringForObjectValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) {
        return {};
    }
    return QString::number(formatter_numbers::intValue(value));
}

QVariant MyDigitsOnlyFormatter::objectValueForString(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    return QVariant::fromValue<qint64>(formatter_numbers::intValue(text));
}

bool MyDigitsOnlyFormatter::isPartialStringValid(const QString& text) const {
    if (text.isEmpty()) {
        return true;
    }
    const auto value = formatter_numbers::exactInt32(text);
    return value && *value >= 0 && *value <= m_maxValue;
}

QValidator::State MyDigitsOnlyFormatter::validate(QString& input, int&) const {
    return isPartialStringValid(input) ? Acceptable : Invalid;
}
