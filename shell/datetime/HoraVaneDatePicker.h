#pragma once

#include "datetime/HoraVaneDatePickerLayout.h"
#include "datetime/HoraVaneDatePickerModel.h"

#include <QtWidgets/QWidget>

class QTimer;
class QToolButton;

// The application's segmented date-time field: the text of a date pattern with one highlighted element and a small
// stepper beside it. Thin over HoraVaneDatePickerModel (editing, typing, undo) and HoraVaneDatePickerLayout
// (sizing). Mode 0 is the standard field (frame and focus ring), mode 1 the style of the thumb date view.
class HoraVaneDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit HoraVaneDatePicker(int mode = 0, QWidget* parent = nullptr);
    ~HoraVaneDatePicker() override;

    [[nodiscard]] HoraVaneDatePickerModel& model() { return m_model; }
    [[nodiscard]] const HoraVaneDatePickerModel& model() const { return m_model; }
    [[nodiscard]] platform::OptionalDate dateValue() const { return m_model.dateValue(); }
    void setDateValue(platform::Date date);
    void setDateFormat(const QString& pattern);
    // Ends a typing whose announcement was held back; owners call it before reading dateValue().
    void pickerUseWillEnd() { m_model.pickerUseWillEnd(); }
    void setMySize(int size);
    void setTextColor(const QColor& color);
    // Grows or shrinks to the text when the layout wants it.
    void sizeToFit();
    // The character of the shown text under a point of the widget; -1 outside the text.
    [[nodiscard]] int characterIndexAt(QPointF point) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The value was announced (dateValue() changed).
    void dateAction();
    // Return or Enter, or the focus left the field, with an accept receiver connected.
    void accepted();
    // The text needs another size; the owner resizes around the field and calls sizeToFit().
    void wouldPreferLargerSize();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;

private:
    void textChanged();
    [[nodiscard]] QFont textFont() const;
    [[nodiscard]] QRectF textRect() const;

    HoraVaneDatePickerModel m_model;
    HoraVaneDatePickerLayout m_layout;
    QTimer* m_typingTimer;
    QToolButton* m_up;
    QToolButton* m_down;
    QColor m_textColor;
    int m_mode;
    int m_lastClickedIndex = -1;
};
