#pragma once

#include "shell/datetime/DateShiftWidgets.h"

#include "tracks/LOTController.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

// The bar under the tracks list in the sidebar: how many tracks are selected, and the selected tracks' time
// correction as direction, days, hours, minutes and seconds. A change in a control sets the corrections at once,
// as one undo step; where the selected tracks differ a field shows the difference text and keeps each track's own
// value until it is set. Enabled while the first selected track is valid, no start time is edited in the list and
// the application is not blocked.
class MyTracksStatusBarController : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<std::vector<std::shared_ptr<MyGpxTrack>>()> selectedTracks;
        std::function<int()> trackCount;   // the list's tracks (without the group row)
        std::function<bool()> isPickerSet;
        std::function<bool()> isAppBlocked;
        // Sets the corrections of the tracks from the controls and registers the step.
        std::function<void(const std::vector<std::shared_ptr<MyGpxTrack>>&, const LOTController::DateControls&)> modify;
        // The bar showed or hid its controls: the sidebar fits the list's height again.
        std::function<void()> layoutChanged;
    };

    explicit MyTracksStatusBarController(Hooks hooks, QWidget* parent = nullptr);

    // Re-reads the selection, the count text and "hideTracksStatusBar" ("selectionDidChangeInTrackTable").
    void selectionDidChangeInTrackTable();
    void refreshUIVisibilityAndHideStates();
    void refreshDayLabel();
    [[nodiscard]] bool areControlsHidden() const;
    // The sidebar's margin style (1 narrow): the gaps between the correction controls follow it.
    void adaptChangeUIMargins(int style);
    [[nodiscard]] int marginStyle() const { return m_marginStyle; }
    // While a track's start is edited in the list: the controls (disabled) show the edited track's live correction,
    // marked where it differs from what they showed; the next refresh shows the stored corrections again.
    void tempUpdateTrackUI(const MyGpxTrack& edited);

    [[nodiscard]] QLabel* selectedTracksCountLabel() const { return m_count; }
    [[nodiscard]] MyDateTimeUIPopUpButton* direction() const { return m_fields.direction; }
    [[nodiscard]] DaysTextField* days() const { return m_fields.days; }
    [[nodiscard]] MyDateTimeUIPopUpButton* hours() const { return m_fields.hours; }
    [[nodiscard]] MyDateTimeUIPopUpButton* minutes() const { return m_fields.minutes; }
    [[nodiscard]] MyDateTimeUIPopUpButton* seconds() const { return m_fields.seconds; }

private:
    void trackDateValuesModify(QWidget* sender);
    void refreshDateChangeUIEnabled(bool enabled);
    void showModifications(const LOTController::DateModifications& values);
    [[nodiscard]] LOTController::DateControls controls() const;

    Hooks m_hooks;
    QLabel* m_count;
    QWidget* m_controls;
    DateShiftFields m_fields;
    LOTController::DateModifications m_oldDateModifications;
    std::optional<QString> m_daysBackup;   // the day text before a live display
    bool m_filling = false;
    int m_marginStyle = 0;   // until it changes, the controls keep their first gaps
};
