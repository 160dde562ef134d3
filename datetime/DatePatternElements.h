#pragma once

#include <QtCore/QString>

#include <vector>

// The editable elements of a date pattern: every maximal run of one of the letters G, H, K, M, a, d, h, k, m, s and
// y outside quotes. An apostrophe switches quoted text on and off; other characters are literal text.
struct DatePatternElement {
    QChar letter;
    int start = 0;   // position in the pattern
    int length = 0;   // run length ("yyyy" is 4)

    [[nodiscard]] QString pattern() const { return QString(length, letter); }
};

namespace datepattern {

// Calendar units in the platform's bit values; AM/PM is -1 and anything else 0.
inline constexpr int kUnitNone = 0;
inline constexpr int kUnitEra = 2;
inline constexpr int kUnitYear = 4;
inline constexpr int kUnitMonth = 8;
inline constexpr int kUnitDay = 16;
inline constexpr int kUnitHour = 32;
inline constexpr int kUnitMinute = 64;
inline constexpr int kUnitSecond = 128;
inline constexpr int kUnitAmPm = -1;

[[nodiscard]] std::vector<DatePatternElement> elements(const QString& pattern);
[[nodiscard]] int unitForLetter(QChar letter);
// The first element of the unit (any hour letter for the hour); -1 for unit 0 or none.
[[nodiscard]] int indexOfElementWithUnit(const std::vector<DatePatternElement>& elements, int unit);

}   // namespace datepattern
