#pragma once

#include <QtCore/QRectF>

// The layout of an outline cell that shows a secondary text after its own text (the weekday after a day's number in
// the quick selections): the secondary text starts 6 points after the own text's right edge, runs to the cell's
// right edge, and shares the own text's line. The view that draws the cell sizes the own text to fit first and then
// asks for the secondary text's frame. Frames are in the cell's own coordinates, as the drawing code hands them.
class MyFilterDatesCellView {
public:
    static constexpr double kSecondaryTextGap = 6.0;

    // The cell's frame changed: the secondary text follows.
    void setFrame(const QRectF& frame);
    // The own text field, sized to its text.
    void setTextFieldFrame(const QRectF& frame);
    // x after the own text plus the gap, width to the cell's right edge (never negative), y and height of the own text.
    void resizeSecondaryText();

    [[nodiscard]] const QRectF& frame() const { return m_frame; }
    [[nodiscard]] const QRectF& textFieldFrame() const { return m_textField; }
    [[nodiscard]] const QRectF& secondaryTextFrame() const { return m_secondaryText; }

private:
    QRectF m_frame;
    QRectF m_textField;
    QRectF m_secondaryText;
};
