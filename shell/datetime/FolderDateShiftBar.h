#pragma once

#include "datetime/DateShiftControls.h"
#include "shell/datetime/DateShiftWidgets.h"

#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QHBoxLayout;

// The bar under the folder outline with the editing controls of the selected folder. Face 2 (folder mode): direction,
// days with stepper and unit label, hours, minutes, seconds and the save button. Face 1 (single mode): the count of
// changed items, the buttons to the previous and next changed item, and the save button. A line above either face
// tells how many folders are selected. Holds no date logic: FolderShiftBarController fills and reads it.
class FolderDateShiftBar : public QWidget {
    Q_OBJECT
public:
    explicit FolderDateShiftBar(QWidget* parent = nullptr);

    // The face without editing controls closes the bar (40 high).
    void setUIType(shiftbar::Face face);
    [[nodiscard]] shiftbar::Face uiType() const { return m_type; }
    void setSelectedFoldersCountText(const QString& text);
    void updateAllEnabled(bool enabled);
    // The sidebar's margin style (1 narrow).
    void adaptChangeUIMargins(int style);
    [[nodiscard]] int marginStyle() const { return m_marginStyle; }
    // Where the folder-mode save button ends (x in the bar) with every control of its face at its own width, also
    // while the button is hidden.
    [[nodiscard]] int naturalSaveTogetherRight() const;
    // Too little room: the folder-mode save button hides until there is enough again.
    void setSaveTogetherCrowded(bool crowded);
    bool eventFilter(QObject* watched, QEvent* event) override;

    [[nodiscard]] MyDateTimeUIPopUpButton* direction() const { return m_fields.direction; }
    [[nodiscard]] DaysTextField* days() const { return m_fields.days; }
    [[nodiscard]] DaysStepper* daysStepper() const { return m_fields.daysStepper; }
    [[nodiscard]] QLabel* daysLabel() const { return m_fields.daysLabel; }
    [[nodiscard]] MyDateTimeUIPopUpButton* hours() const { return m_fields.hours; }
    [[nodiscard]] MyDateTimeUIPopUpButton* minutes() const { return m_fields.minutes; }
    [[nodiscard]] MyDateTimeUIPopUpButton* seconds() const { return m_fields.seconds; }
    [[nodiscard]] QPushButton* saveTogetherButton() const { return m_saveTogether; }
    // The hint beside the folder-mode save button while the alternative save is on.
    [[nodiscard]] QLabel* saveOptionText() const { return m_saveOptionText; }
    [[nodiscard]] QLabel* changesCountLabel() const { return m_changesCount; }
    [[nodiscard]] QLabel* changesTextLabel() const { return m_changesText; }
    [[nodiscard]] QToolButton* prevChangeButton() const { return m_prev; }
    [[nodiscard]] QToolButton* nextChangeButton() const { return m_next; }
    [[nodiscard]] QPushButton* saveSeparateButton() const { return m_saveSeparate; }
    [[nodiscard]] QLabel* selectedFoldersCountLabel() const { return m_countLine; }

Q_SIGNALS:
    // The folder-mode face was laid out, resized or shown.
    void togetherFaceLaidOut();

private:
    void updateHeight();

    shiftbar::Face m_type = shiftbar::Face::WithoutControls;
    int m_marginStyle = 0;
    QLabel* m_countLine;
    QWidget* m_together;
    QHBoxLayout* m_togetherLayout;
    QWidget* m_separate;
    DateShiftFields m_fields;
    QPushButton* m_saveTogether;
    QLabel* m_saveOptionText;
    QLabel* m_changesCount;
    QLabel* m_changesText;
    QToolButton* m_prev;
    QToolButton* m_next;
    QPushButton* m_saveSeparate;
};
