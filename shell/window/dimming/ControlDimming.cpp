#include "shell/window/dimming/ControlDimming.h"

ControlDimming::Change ControlDimming::verify(bool shouldDim) {
    if (shouldDim == m_dimmed) {
        return Change::None;
    }
    m_dimmed = shouldDim;
    if (shouldDim) {
        m_original.emplace();
        return Change::Dim;
    }
    return Change::Undim;
}

double ControlDimming::dimmedOpacity(const QString& control, double current) {
    if (m_original) {
        m_original->emplace(control, current);
    }
    return kDimmedOpacity;
}

double ControlDimming::restoredOpacity(const QString& control) const {
    if (m_original) {
        if (const auto found = m_original->find(control); found != m_original->end()) {
            return found->second;
        }
    }
    return kFullOpacity;
}

void ControlDimming::undimmed() { m_original.reset(); }
