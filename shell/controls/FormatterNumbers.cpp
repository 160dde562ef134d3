#include "shell/controls/FormatterNumbers.h"

#include <limits>

namespace formatter_numbers {

namespace {
int32_t clampToInt32(qint64 number) {
    constexpr qint64 kMin = std::numeric_limits<int32_t>::min();
    constexpr qint64 kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(number < kMin ? kMin : (number > kMax ? kMax : number));
}
}   // namespace

int32_t intValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) {
        const qint64 number = value.toLongLong();
        return clampToInt32(number);
    }
    const QString text = value.toString();
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace()) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }
    qint64 magnitude = 0;
    for (; at < text.size() && text[at].isDigit() && text[at].unicode() < 128; ++at) {
        magnitude = qMin<qint64>(magnitude * 10 + (text[at].unicode() - '0'), qint64(1) << 32);
    }
    const qint64 number = negative ? -magnitude : magnitude;
    return clampToInt32(number);
}

std::optional<int32_t> exactInt32(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || QString::number(value) != text) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

}   // namespace formatter_numbers
