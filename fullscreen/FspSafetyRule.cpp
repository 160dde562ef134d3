#include "fullscreen/FspSafetyRule.h"

#include <algorithm>

namespace FspSafetyRule {

double KeyClock::keyTime(uint64_t timestampMilliseconds, double receivedAt) {
    if (timestampMilliseconds == 0) {
        return receivedAt;
    }
    const double stamped = static_cast<double>(timestampMilliseconds) / 1000.0;
    const double offset = receivedAt - stamped;
    m_offset = m_offset ? std::min(*m_offset, offset) : offset;
    return stamped + *m_offset;
}

bool isTrashingBlocked(const Inputs& in, bool& menuUsed) {
    menuUsed = in.indexWhenMenuOpened >= 0 && in.indexWhenMenuOpened == in.mainIndex;
    if (menuUsed || in.navEnd == 0.0) {
        return false;
    }
    return in.navEnd > in.keyTime;
}

}   // namespace FspSafetyRule
