#pragma once

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

// Sizing of the segmented date-time field, without a display: the text area and the stepper beside it, the margin
// that grows with the smaller control size, and the width hysteresis (the field widens at once for a wider text,
// ignores a text narrower by less than 5 points than the widest since the last full refresh, and otherwise takes
// the text's own size without forgetting that widest width).
class HoraVaneDatePickerLayout {
public:
    static constexpr double kStepperDistance = 25.0;

    struct Frames {
        QRectF textArea;
        QRectF stepper;
    };

    // Frames inside a field whose frame has the given size (its origin is ignored).
    [[nodiscard]] static Frames framesForSize(QSizeF size);

    [[nodiscard]] int mySize() const { return m_mySize; }
    void setMySize(int size);
    [[nodiscard]] double textYMargin() const { return m_textYMargin; }
    [[nodiscard]] double textHeight() const { return m_mySize == 0 ? 17.0 : 14.0; }
    [[nodiscard]] double minWidth() const { return m_minWidth; }
    void fullRefresh() { m_minWidth = 0.0; }

    // After the text changed: its width; true when the field wants the size newTargetSize().
    bool updateForTextWidth(double textWidth, double frameHeight);
    [[nodiscard]] QSizeF newTargetSize() const { return m_newTargetSize; }

    // The field's new frame size for sizeToFit (the text area's size plus stepper and margin); clears the wish.
    [[nodiscard]] QSizeF takeFittingSize();

private:
    int m_mySize = 0;
    double m_textYMargin = 6.0;
    double m_minWidth = 0.0;
    QSizeF m_newTargetSize;
};
