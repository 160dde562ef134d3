#pragma once

#include "datetime/DateShiftControls.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

class QHBoxLayout;
class QLabel;
class QTimer;
class QToolButton;

// The day field of the date-shift controls: digits of a whole number only; typing is applied once, 0.2 s after the
// last key release (DaysTextFieldModel). Serves the folder bar and the tracks bar alike: the owner connects
// daysApplied().
class DaysTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit DaysTextField(QWidget* parent = nullptr);
    [[nodiscard]] DaysTextFieldModel& model() { return m_model; }
    // The program's text: cancels a pending typed update; an empty text shows the placeholder.
    void setStringValue(const QString& text);
    void setStepper(class DaysStepper* stepper);
    void enableStepperIfPossible();
    // The grey number shown while the field is empty; the field's width follows it as it follows the text.
    void setPlaceholderText(const QString& text);
    // As wide as the widest number of the shown digit count (at most six digits; the placeholder when empty).
    void fitWidthToText();

Q_SIGNALS:
    void daysApplied(qint64 days);

protected:
    bool event(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    DaysTextFieldModel m_model;
    QTimer* m_timer;
    class DaysStepper* m_stepper = nullptr;
};

// The stepper beside the day field: steps from the number the field shows, 0 to 10,000,000.
class DaysStepper : public QWidget {
    Q_OBJECT
public:
    explicit DaysStepper(DaysTextField& field, QWidget* parent = nullptr);

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

// The hour, minute and second pop-ups (and the direction): one item per value with the value as data. While
// disabled, a temporary value can be marked (shouldBeWAHighlighted) and is drawn in translucent orange; enabling
// the pop-up clears the mark. setTemporaryTitle() shows a title (the temporary display of a drag) without changing
// the selected value.
class MyDateTimeUIPopUpButton : public QComboBox {
    Q_OBJECT
public:
    // Items with the values from..to ("%i"), or the given titles with their indexes as values.
    MyDateTimeUIPopUpButton(int from, int to, QWidget* parent = nullptr);
    explicit MyDateTimeUIPopUpButton(const QStringList& titles, QWidget* parent = nullptr);

    void selectTag(int tag);
    [[nodiscard]] std::optional<int> selectedTag() const;
    // No item selected: the members of a compound folder differ; the pop-up shows `diffText`.
    void showDifference(const QString& diffText);
    // A temporary title in the changed (orange) or unchanged style; an empty title ends it.
    void setTemporaryTitle(const QString& title, bool changed);
    [[nodiscard]] QString shownTitle() const;
    [[nodiscard]] bool shownChanged() const { return m_tempChanged; }
    void setShouldBeWAHighlighted(bool on);
    [[nodiscard]] bool shouldBeWAHighlighted() const { return m_waHighlighted; }

    // As wide as its widest value and a small arrow, never narrower: the bar's pop-ups fit the sidebar and none cuts
    // "0" to "(".
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_diffText;
    QString m_tempTitle;
    bool m_tempChanged = false;
    bool m_waHighlighted = false;
};

// A push button as wide as its title needs (the bar's save button), not the style's least button width.
class CompactPushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
};

// One row of date-shift controls: the direction, the days with their stepper and label, hours : minutes : seconds.
// The folders' bar and the tracks' bar both show it.
struct DateShiftFields {
    MyDateTimeUIPopUpButton* direction = nullptr;
    DaysTextField* days = nullptr;
    DaysStepper* daysStepper = nullptr;
    QLabel* daysLabel = nullptr;
    MyDateTimeUIPopUpButton* hours = nullptr;
    MyDateTimeUIPopUpButton* minutes = nullptr;
    MyDateTimeUIPopUpButton* seconds = nullptr;

    // Makes the controls as children of `owner`, appends them to `row`, and names them after `objectPrefix`
    // ("date" gives "dateDirection", "dateDays", "dateHours", "dateMinutes", "dateSeconds").
    static DateShiftFields addTo(QHBoxLayout& row, QWidget* owner, const QString& objectPrefix,
                                 const QString& daysText);
};
