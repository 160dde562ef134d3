#include "folders/import/ImportItemWork.h"

#include "media/item/MySinglePic.h"

void ImportItemWork::buildThumbDuringImport(MySinglePic& pic) {
    // The thumbnail service builds the thumbnails the views ask for; the import completes the values they show.
    completeImageValuesDuringImport(pic);
}

void ImportItemWork::completeImageValuesDuringImport(MySinglePic& pic) {
    // The location the recorded GPS fields hold, then size, camera and the rest from the file's image properties.
    if (!pic.gpsLat()) {
        pic.setLocationFromData();
    }
    pic.completeImageValuesDuringImport();
}

void ImportItemWork::readMovieMetaDataSecIsOpen(MySinglePic& pic) { pic.readMovieMetaDataSecIsOpen(); }

QImage ImportItemWork::moviePreviewFrame(MySinglePic& pic) {
    return pic.newCurrentImageWithTargetSide(0, nullptr, MySinglePic::OpenState::kHeldOpen, nullptr);
}
