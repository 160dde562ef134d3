#pragma once

#include "platform/NotificationCenter.h"

#include <QtWidgets/QWidget>

class QComboBox;
class QPushButton;
class QSpinBox;

// The fields of a date sequence, as the import options sheet and the first-date sheet show them: the first date (a
// date picker of the kind "preventCustomDatePicker" asks for, the application's own date-time field or the system's
// QDateTimeEdit, with the button that sets it to now) and the step with its unit. Each field writes its setting at
// once: "prefFixDateDate", "prefFixDateStepValue", "prefFixDateStepperKind". While their sheet is up, a change of
// the picker kind exchanges the picker in place, keeping the date, its enabled state and the focus.
class DateSequenceFields : public QWidget {
    Q_OBJECT
public:
    explicit DateSequenceFields(QWidget* parent = nullptr);
    ~DateSequenceFields() override;

    // The picker shown now (either kind); it changes when the kind does.
    [[nodiscard]] QWidget* datePicker() const { return m_datePicker; }
    [[nodiscard]] QWidget* dateRow() const { return m_dateRow; }
    [[nodiscard]] QPushButton* nowButton() const { return m_nowButton; }
    [[nodiscard]] QSpinBox* stepValue() const { return m_stepValue; }
    [[nodiscard]] QComboBox* stepKind() const { return m_stepKind; }

    // The first date can be chosen, or not (the picker is greyed).
    void setDateEnabled(bool enabled);
    // Sizes the picker to its text and puts the now button after it; the date row takes the width the import
    // sheets give it (importsheet::sheetWidth), which it answers.
    int fitDateRow();
    // Ends a typing in the picker whose date was not announced yet, so that the setting holds what the picker shows;
    // an owner calls it before its choices are read.
    void endTyping();
    // Follows "preventCustomDatePicker" now (the notification does so while the fields are shown).
    void changeDatePickerType();

Q_SIGNALS:
    // The picker wants another size, or a picker of the other kind took its place: the owner lays the row out again.
    void datePickerResized();

private:
    void makeDatePicker();

    QWidget* m_dateRow = nullptr;
    QWidget* m_datePicker = nullptr;
    QPushButton* m_nowButton = nullptr;
    QSpinBox* m_stepValue = nullptr;
    QComboBox* m_stepKind = nullptr;
    platform::ObserverToken m_pickerTypeChanged;
};
