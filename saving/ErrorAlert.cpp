#include "saving/ErrorAlert.h"

#include "platform/Date.h"
#include "saving/ActionErrors.h"
#include "saving/RunItemSave.h"
#include "saving/RunUi.h"
#include "saving/SavingHub.h"

bool ErrorAlert::showActionErrorAlert(RunUi& ui, SavingHub& hub, ActionErrors& errors, RunItemSave* driver,
                                      int64_t givenCount, std::function<void()> dismissed) {
    const RunItemSave::DriverErrors driverErrors = driver ? driver->driverErrors() : RunItemSave::DriverErrors{};
    const ActionErrors::Lists lists = errors.takeAll();
    const QStringList reasons = errors.takeReasons();
    const std::optional<ActionErrors::Alert> alert =
        ActionErrors::alertFor(ActionErrors::sections(lists), givenCount, driverErrors.count, driverErrors.summary,
                               hub.userDateText(platform::Date::now()), reasons);
    if (!alert) {
        return false;
    }
    if (driver && driverErrors.count > 0) {
        driver->clearDriverErrors();
    }
    hub.setIsStandardBlocked(true);
    const QString text = alert->fullText;
    ui.showErrorAlert(*alert, [&hub, text, dismissed = std::move(dismissed)] {
        hub.setIsStandardBlocked(false);
        hub.showErrorLog(text);
        if (dismissed) {
            dismissed();
        }
    });
    return true;
}
