#pragma once

#include "platform/Date.h"

#include <vector>

class DateEngineHost;
class DateTimeline;
class DateViewsRefresh;
class MySinglePic;

// A date-difference record: seconds to add to the item's own shift. A record of 0 changes nothing but puts the
// item into the selection that undo and redo restore.
struct DateDifferenceInfo {
    MySinglePic* thumb = nullptr;
    double dateDifference = 0.0;
};

// The single-item date changes at the hub: every single-item date operation (aligning, removing dates, resetting,
// drops, the thumb date view) hands a list of date-difference records to this class, which applies it in one undo
// step on the application's undo manager and refreshes the views. Items moved to the Trash are skipped. Main thread.
class SingleDateChanges {
public:
    SingleDateChanges(DateEngineHost& app, DateTimeline& timeline, DateViewsRefresh& views);

    // Applies every record with an undo registration on its item (no refresh, no action name: the callers name the
    // step, and the undo manager's grouping by event makes one call one step).
    void updateThumbValues(const std::vector<DateDifferenceInfo>& records, MySinglePic* selection);
    // The same without undo.
    void quickUpdateThumbValues(const std::vector<DateDifferenceInfo>& records);
    // Moves the items by one amount in one named undo group ("dragInSingleMode"), then refreshes.
    void dragMovesValuesBy(double seconds, const std::vector<MySinglePic*>& pics, MySinglePic* selection);
    void quickDragMovesValuesBy(double seconds, const std::vector<MySinglePic*>& pics, MySinglePic* selection);

    // A drop that moves the dragged items by whole seconds; refused with the alert sound when the earliest or latest
    // would leave the supported range.
    void dragChangedSinglePicModeDate(const std::vector<MySinglePic*>& selectedThumbs, double moveDateToTarget);
    // A drop between two neighbours: the items (in source order) are spread evenly between the two dates.
    void dragChangedSinglePicAltModeDates(const std::vector<MySinglePic*>& sortedSelectedThumbs,
                                          platform::Date fromDate, platform::Date toDate);
    // Every changed item of the selected folder gets its date as read back ("resetAllInSingleMode").
    void dateValuesResetSingleMode();

    // The refresh after a single-item change; only a real change announces change kind 1.
    void updateSeveralThingsAfterDragInSingleMode() { updateSeveralThingsWasRealDragInSingleMode(true); }
    void refreshAfterSingleDateChange() { updateSeveralThingsWasRealDragInSingleMode(false); }
    void updateSeveralThingsWasRealDragInSingleMode(bool wasReal);

    // Rounds to a whole second, halves away from zero.
    [[nodiscard]] static double roundedSeconds(double seconds);

private:
    DateEngineHost& m_app;
    DateTimeline& m_timeline;
    DateViewsRefresh& m_views;
};
