#pragma once

#include <QtCore/QString>

#include <cstdint>

// Texts and small values of the full-screen preview.
namespace FspTexts {

// "hh:mm:ss" of the seconds rounded to the nearest whole second (halves away from zero): 59.5 gives "00:01:00".
[[nodiscard]] QString stringFromQTTimeInterval(double seconds);

// A stored slide duration held to 1 ... 90 seconds.
[[nodiscard]] int64_t clampedSlideDuration(int64_t seconds);

}   // namespace FspTexts
