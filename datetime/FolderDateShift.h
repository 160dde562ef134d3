#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class DateEngineHost;
class DateTimeline;
class DateViewsRefresh;
class MediaFolder;
class MyCompoundFolder;
class MySingleFolder;

// The folder-mode date shift at the hub: a requested total shift becomes the folder's stored shift, unless it
// would carry the folder's items outside the supported range; each change is one undo step on the application's
// undo manager under a localized action name, followed by one refresh of the views. The folder keeps the shift and
// restores it when its undo step runs; this class only decides and orders. Main thread.
class FolderDateShift {
public:
    // Who asked. A reset (the reset button or menu) names the undo step "resetAllInFolderMode"; the hub itself (the
    // fields, the compound loop, the menu that removes all dates) and drops without a sender name it
    // "undoDateChangeText". A drop back to 0 without a sender also clears a pending "-" direction.
    enum class Sender { None, Hub, Reset };

    // The result of one folder's step: nothing done (no items, no timeline), no change (equal shift or refused),
    // or the shift stored and its undo registered. Several folders refresh by the largest result.
    enum class Result : int { Nothing = 0, NoChange = 1, Changed = 2 };

    // The five date-shift fields. For a compound folder an empty optional keeps each member's own value.
    struct Fields {
        std::optional<QString> direction;   // "+" or "-"
        std::optional<double> days;
        std::optional<int> hours;
        std::optional<int> minutes;
        std::optional<int> seconds;
        // The request came from the days field with this text; unchanged text is no request.
        std::optional<QString> daysFieldText;
    };

    FolderDateShift(DateEngineHost& app, DateTimeline& timeline, DateViewsRefresh& views);

    // The fields applied to the selected folder (a compound folder member by member).
    void dateValuesModify(const Fields& fields);
    void dateCompoundValuesModify(const Fields& fields, MyCompoundFolder& compound);

    // A total shift for the selected folder, for one folder with its refresh, or for several folders in one undo
    // step; the increment form adds the increment to each folder's own shift (drops on compound folders).
    void dragChangedDates(double total, Sender sender);
    void dragChangedDates(double total, MySingleFolder* folder, Sender sender);
    void dragChangedDates(double total, const std::vector<MySingleFolder*>& folders, Sender sender);
    void dragChangedDatesWithDiff(double increment, const std::vector<MySingleFolder*>& folders, Sender sender);
    // The selected folder's (or every member's) folder-wide shift back to zero as one undo step: the direction
    // goes back to "+" and the daylight-saving check is due again. The reset button and menu pass Sender::Reset.
    void dateValuesReset(Sender sender);
    // One folder's step without refresh.
    Result dragChangedDatesForSubfolder(double total, MySingleFolder& folder, Sender sender);

    // The refresh after a folder-mode change; only a real change announces change kind 2.
    void updateSeveralThingsAfterDragInFolderMode() { updateSeveralThingsWasRealDragInFolderMode(true); }
    void refreshAfterFolderDateChange() { updateSeveralThingsWasRealDragInFolderMode(false); }
    void updateSeveralThingsWasRealDragInFolderMode(bool wasReal);

private:
    [[nodiscard]] bool hasTimeline() const;
    Result shiftFolder(double total, MySingleFolder& folder, Sender sender);
    // Several folders in one undo group, each with the total the function gives it.
    void shiftFolders(const std::vector<MySingleFolder*>& folders, Sender sender,
                      const std::function<double(const MySingleFolder&)>& totalFor);
    void refreshByResult(Result result);
    void redrawGridsIfShiftAppearedOrWent(bool appearedOrWent);

    DateEngineHost& m_app;
    DateTimeline& m_timeline;
    DateViewsRefresh& m_views;
};
