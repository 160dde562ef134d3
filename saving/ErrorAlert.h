#pragma once

#include <cstdint>
#include <functional>

class ActionErrors;
class RunItemSave;
class RunUi;
class SavingHub;

// The one alert at the end of a file operation that shows every failure collected since the last one (the hub's
// showActionErrorAlert:limitToFolder: and its end): the lists of the action errors and the ExifTool driver's, a
// dated summary line, shown on the screen and, when dismissed, appended to the error log. Showing empties the
// lists. Main thread.
class ErrorAlert {
public:
    // Shows the alert when anything was collected and answers true; `dismissed` runs after the user closed it and
    // its text went to the log. Nothing to show: false, and `dismissed` is not called.
    static bool showActionErrorAlert(RunUi& ui, SavingHub& hub, ActionErrors& errors, RunItemSave* driver,
                                     int64_t givenCount, std::function<void()> dismissed);
};
