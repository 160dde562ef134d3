#include "saving/RunItemSave.h"

#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "media/writing/ExifToolDriver.h"

void RunItemSave::calculateNewDates(MySinglePic& pic, const SaveOptions& options) {
    pic.calculateNewDatesWithCachedPrefSettings(&options);
}

bool RunItemSave::save(MySinglePic& pic, int64_t filesOfType) { return pic.validatePicWithSavingChanges(true, filesOfType); }

bool RunItemSave::verify(MySinglePic& pic) { return pic.validatePicWithSavingChanges(false); }

void RunItemSave::syncXMPDates(MySinglePic& pic) { pic.syncXMPDates(); }

void RunItemSave::invalidPicErrorID(MySinglePic& pic, int64_t errorId) { pic.invalidPicErrorID(errorId, true); }

void RunItemSave::finish() { AppHub::shared().xtController().cleanup(); }

RunItemSave::DriverErrors RunItemSave::driverErrors() const {
    const XtController& driver = AppHub::shared().xtController();
    return {driver.errorCollectorCount(), driver.errorsSummaryString()};
}

void RunItemSave::clearDriverErrors() { AppHub::shared().xtController().setErrorCollector({}); }
