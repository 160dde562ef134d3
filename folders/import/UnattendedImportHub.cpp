#include "folders/import/UnattendedImportHub.h"

#include "folders/import/ImportSheetHandover.h"
#include "folders/MySingleFolder.h"

void UnattendedImportHub::showImportErrorAlert(MySingleFolder& folder) {
    // Nothing is shown, so nothing holds the folder's end back.
    folder.importCompletedSave(*this);
}

std::shared_ptr<ImportSheetHandover> UnattendedImportHub::showImportSheet(MySingleFolder&) {
    auto handover = std::make_shared<ImportSheetHandover>();
    handover->close();
    return handover;
}

std::shared_ptr<ImportSheetHandover> UnattendedImportHub::showMovieImportSheet(const QString&) {
    auto handover = std::make_shared<ImportSheetHandover>();
    handover->close();
    return handover;
}
