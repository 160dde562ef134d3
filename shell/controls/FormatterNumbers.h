#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <optional>

// The number readings the text-field formatters share.
namespace formatter_numbers {

// The value's 32-bit integer value as the platform reads it: leading blanks, an optional sign and the digits
// that follow; 0 when there are none; clamped to the 32-bit range.
[[nodiscard]] int32_t intValue(const QVariant& value);

// The number the text spells exactly as "%i" would print it ("12", "-3"); none for anything else
// ("012", "+3", " 3", "3a", "-", values beyond 32 bits).
[[nodiscard]] std::optional<int32_t> exactInt32(const QString& text);

}   // namespace formatter_numbers
