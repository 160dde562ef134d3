#include "saving/RunItemSave.h"

#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "media/writing/ExifToolDriver.h"

void RunItemSave::calculateNewDates(MySinglePic& pic, const SaveOptions& options) {
    pic.calculateNewDatesWithCachedPrefSettings(&options);
}

bool RunItemSave::save(MySinglePic& pic, int64_t filesOfType) {
    const bool saved = pic.validatePicWithSavingChanges(true, filesOfType);
    m_written.add(pic);
    return saved;
}

bool RunItemSave::verify(MySinglePic& pic) { return pic.validatePicWithSavingChanges(false); }

void RunItemSave::syncXMPDates(MySinglePic& pic) {
    pic.syncXMPDates();
    m_written.add(pic);
}

void RunItemSave::invalidPicErrorID(MySinglePic& pic, int64_t errorId) { pic.invalidPicErrorID(errorId, true); }

void RunItemSave::finish() {
    AppHub::shared().xtController().cleanup();
    for (MySinglePic* pic : m_written.sync()) {
        pic->invalidPicErrorID(SaveErrorId::CannotWrite, true);
    }
}

RunItemSave::DriverErrors RunItemSave::driverErrors() const {
    const XtController& driver = AppHub::shared().xtController();
    return {driver.errorCollectorCount(), driver.errorsSummaryString()};
}

void RunItemSave::clearDriverErrors() { AppHub::shared().xtController().setErrorCollector({}); }
