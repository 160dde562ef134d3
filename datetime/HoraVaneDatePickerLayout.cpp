#include "datetime/HoraVaneDatePickerLayout.h"

#include <cmath>

HoraVaneDatePickerLayout::Frames HoraVaneDatePickerLayout::framesForSize(QSizeF size) {
    const double w = size.width();
    const double h = size.height();
    return {QRectF(0, 0, w - kStepperDistance, h), QRectF(w - kStepperDistance, 0, kStepperDistance, h)};
}

void HoraVaneDatePickerLayout::setMySize(int size) {
    if (size == m_mySize) {
        return;
    }
    m_textYMargin += m_mySize == 0 ? 2.0 : -2.0;
    m_mySize = size;
    fullRefresh();
}

bool HoraVaneDatePickerLayout::updateForTextWidth(double textWidth, double frameHeight) {
    const double width = std::ceil(textWidth + 10.0);
    const double height = textHeight();
    if (width > m_minWidth) {
        m_minWidth = width;
        m_newTargetSize = QSizeF(width, height);
        return true;
    }
    if (frameHeight == m_textYMargin + height && width > m_minWidth - 5.0) {
        return false;
    }
    m_newTargetSize = QSizeF(width, height);
    return true;
}

QSizeF HoraVaneDatePickerLayout::takeFittingSize() {
    const QSizeF text = m_newTargetSize;
    m_newTargetSize = QSizeF();
    return {kStepperDistance + text.width(), m_textYMargin + text.height()};
}
