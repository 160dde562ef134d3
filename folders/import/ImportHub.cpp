#include "folders/import/ImportHub.h"

#include "folders/import/ImportItemWork.h"
#include "folders/import/ImportSheetHandover.h"
#include "folders/import/UnattendedImportUi.h"
#include "folders/MySingleFolder.h"

ImportHub::ImportHub() : m_ui(std::make_unique<UnattendedImportUi>()), m_itemWork(std::make_unique<ImportItemWork>()) {}

ImportHub::~ImportHub() = default;

ImportUi& ImportHub::ui() { return *m_ui; }

ImportItemWork& ImportHub::itemWork() { return *m_itemWork; }

void ImportHub::showImportErrorAlert(MySingleFolder& folder) {
    // Nothing is shown, so nothing holds the folder's end back.
    folder.importCompletedSave(*this);
}

std::shared_ptr<ImportSheetHandover> ImportHub::showImportSheet(MySingleFolder& folder) {
    auto handover = std::make_shared<ImportSheetHandover>();
    handover->close();
    return handover;
}

std::shared_ptr<ImportSheetHandover> ImportHub::showMovieImportSheet(const QString& folderName) {
    auto handover = std::make_shared<ImportSheetHandover>();
    handover->close();
    return handover;
}
