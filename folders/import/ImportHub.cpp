#include "folders/import/ImportHub.h"

#include "folders/import/ImportSheetHandover.h"
#include "folders/import/UnattendedImportUi.h"
#include "folders/MySingleFolder.h"

#include <atomic>

namespace {

std::atomic<ImportHub*> g_installed{nullptr};

ImportHub& builtIn() {
    static ImportHub hub;
    return hub;
}

} // namespace

ImportHub::ImportHub() : m_ui(std::make_unique<UnattendedImportUi>()) {}

ImportHub::~ImportHub() = default;

ImportHub& ImportHub::shared() {
    ImportHub* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : builtIn();
}

void ImportHub::install(ImportHub* hub) { g_installed.store(hub, std::memory_order_release); }

ImportUi& ImportHub::ui() { return *m_ui; }

void ImportHub::showImportErrorAlert(MySingleFolder& folder) {
    // Nothing is shown, so nothing holds the folder's end back.
    folder.importCompletedSave();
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
