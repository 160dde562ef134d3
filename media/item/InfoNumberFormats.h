#pragma once

#include <QtCore/QString>

// The application's three number formats of information texts (the item's information lines, the selection list's
// cells), in the default locale without group separators.
namespace info_number_formats {

// "0.0": one fraction digit.
[[nodiscard]] QString formatA(double value);
// "0.0;0;0.0": 0 to 2 fraction digits, zero as "0", negative numbers without their sign.
[[nodiscard]] QString formatB(double value);
// "+0.0;0;-0.0": 0 to 2 fraction digits, the sign always shown, zero as "0".
[[nodiscard]] QString formatC(double value);

}   // namespace info_number_formats
