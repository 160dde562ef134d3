#include "state/StateTraySkimGate.h"

#include <cmath>

StateTraySkimGate::Step StateTraySkimGate::moved(QPointF pointer, bool inTopBand, bool skimming, int64_t now) {
    if (isPrevented(now)) {
        return Step::Ignore;
    }
    if (inTopBand) {
        ended(skimming);
        return Step::End;
    }
    if (skimming) {
        return Step::Skim;
    }
    if (!m_armed) {
        m_armed = true;
        m_start = pointer;
        return Step::Wait;
    }
    if (m_delayStart && std::abs(pointer.x() - m_start.x()) < kTravel &&
        std::abs(pointer.y() - m_start.y()) < kTravel) {
        return Step::Wait;
    }
    m_delayStart = false;
    m_armed = false;
    return Step::Skim;
}

void StateTraySkimGate::ended(bool wasSkimming) {
    m_armed = false;
    if (wasSkimming) {
        m_delayStart = false;
    }
}

void StateTraySkimGate::exited() {
    m_armed = false;
    m_delayStart = false;
}
