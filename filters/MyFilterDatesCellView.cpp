#include "filters/MyFilterDatesCellView.h"

#include <algorithm>

void MyFilterDatesCellView::setFrame(const QRectF& frame) {
    m_frame = frame;
    resizeSecondaryText();
}

void MyFilterDatesCellView::setTextFieldFrame(const QRectF& frame) { m_textField = frame; }

void MyFilterDatesCellView::resizeSecondaryText() {
    const double x = m_textField.x() + m_textField.width() + kSecondaryTextGap;
    // The bounds' right edge: the frame's width, as the bounds start at the cell's own origin.
    const double width = std::max(0.0, m_frame.width() - x);
    m_secondaryText = QRectF(x, m_textField.y(), width, m_textField.height());
}
