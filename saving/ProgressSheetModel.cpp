#include "saving/ProgressSheetModel.h"

#include "platform/ProgressStep.h"

#include <QtCore/QLocale>

#include <algorithm>

int64_t ProgressSheetModel::piValueForCount(int64_t count) { return platform::progressStepForCount(count); }

bool ProgressSheetModel::isProgressStep(int64_t count, int64_t step, int64_t total) {
    return count == total || (step > 0 && count % step == 0);
}

void ProgressSheetModel::setUp(bool withCancel) {
    m_liveFormat.clear();
    m_hasCancel = withCancel;
    m_status.clear();
    disableSecondary();
}

void ProgressSheetModel::setUp(bool withCancel, const QString& liveFormat, int64_t count) {
    setUp(withCancel);
    m_value = 0.0;
    m_maxValue = count == 0 ? 1.0 : static_cast<double>(count);
    m_liveFormat = liveFormat;
    updateLiveString();
}

void ProgressSheetModel::setValue(double value) {
    m_value = value;
    updateLiveString();
}

void ProgressSheetModel::enableSecondary(bool swap) {
    if (m_secondaryVisible) {
        return;
    }
    m_secondaryVisible = true;
    const int upper = std::max(m_mainBarY, m_secondBarY) + kSecondBarLift;
    const int lower = std::min(m_mainBarY, m_secondBarY) + kSecondBarLift;
    m_mainBarY = swap ? lower : upper;
    m_secondBarY = swap ? upper : lower;
}

void ProgressSheetModel::disableSecondary() {
    if (!m_secondaryVisible) {
        return;
    }
    m_secondaryVisible = false;
    m_mainBarY -= kSecondBarLift;
    m_secondBarY -= kSecondBarLift;
}

void ProgressSheetModel::updateLiveString() {
    if (m_liveFormat.isEmpty()) {
        return;
    }
    if (m_maxValue == 1.0) {
        m_status = m_liveFormat;
        return;
    }
    const QLocale locale;
    m_status = m_liveFormat.arg(locale.toString(m_value, 'f', 0), locale.toString(m_maxValue, 'f', 0));
}
