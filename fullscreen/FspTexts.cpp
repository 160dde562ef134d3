#include "fullscreen/FspTexts.h"

#include <algorithm>
#include <cmath>

namespace FspTexts {

QString stringFromQTTimeInterval(double seconds) {
    const auto n = static_cast<int64_t>(std::round(seconds));
    const int64_t hours = n / 3600;
    const int64_t minutes = n / 60 - 60 * hours;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(n % 60, 2, 10, QLatin1Char('0'));
}

int64_t clampedSlideDuration(int64_t seconds) { return std::clamp<int64_t>(seconds, 1, 90); }

}   // namespace FspTexts
