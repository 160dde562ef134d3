#include "folders/ImportItemWork.h"

#include "media/item/MySinglePic.h"

#include <atomic>

namespace {

std::atomic<ImportItemWork*> g_installed{nullptr};

ImportItemWork& builtIn() {
    static ImportItemWork work;
    return work;
}

} // namespace

ImportItemWork& ImportItemWork::shared() {
    ImportItemWork* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : builtIn();
}

void ImportItemWork::install(ImportItemWork* work) { g_installed.store(work, std::memory_order_release); }

void ImportItemWork::buildThumbDuringImport(MySinglePic& pic) { completeImageValuesDuringImport(pic); }

void ImportItemWork::completeImageValuesDuringImport(MySinglePic& pic) {
    // The location the recorded GPS fields hold.
    if (!pic.gpsLat()) {
        pic.setLocationFromData();
    }
}

void ImportItemWork::readMovieMetaDataSecIsOpen(MySinglePic& pic) {}

QImage ImportItemWork::moviePreviewFrame(MySinglePic& pic) { return {}; }
