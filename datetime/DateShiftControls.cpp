#include "datetime/DateShiftControls.h"

#include <algorithm>

void DaysTextFieldModel::cancelPending() {
    if (m_pending && m_hooks.stopTimer) {
        m_hooks.stopTimer();
    }
    m_pending = false;
}

void DaysTextFieldModel::setStringValue(const QString& text) {
    cancelPending();
    m_text = text;
}

void DaysTextFieldModel::keyReleased(const QString& text) {
    m_text = text;
    cancelPending();
    m_pending = true;
    if (m_hooks.startTimer) {
        m_hooks.startTimer(kTypingDelayMsecs);
    }
}

void DaysTextFieldModel::timerFired() {
    if (!m_pending) {
        return;
    }
    m_pending = false;
    if (m_text.isEmpty()) {
        m_text = QStringLiteral("0");
        if (m_hooks.showText) {
            m_hooks.showText(m_text);
        }
    }
    if (m_hooks.apply) {
        m_hooks.apply(m_text.toLongLong());
    }
}

void DaysTextFieldModel::step(int by) {
    if (!isStepperEnabled()) {
        return;
    }
    cancelPending();
    const int64_t value = std::clamp<int64_t>(m_text.toLongLong() + by, 0, kStepperMaximum);
    m_text = QString::number(value);
    if (m_hooks.showText) {
        m_hooks.showText(m_text);
    }
    if (m_hooks.apply) {
        m_hooks.apply(value);
    }
}

namespace shiftbar {

int containerHeight(Face face, bool countLineHasText) {
    switch (face) {
    case Face::SingleMode:
        return countLineHasText ? 70 : 56;
    case Face::FolderMode:
        return countLineHasText ? 90 : 76;
    case Face::WithoutControls:
        break;
    }
    return kClosedHeight;
}

Margins marginsForStyle(int style) {
    if (style == 1) {
        return {1, 7, 3, 3, -4};
    }
    return {};
}

}   // namespace shiftbar
