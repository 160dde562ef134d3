#include "folders/import/ImportItemWork.h"

#include "media/item/ItemImageValues.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemMovie.h"
#include "media/item/ItemCurrentImage.h"
#include "media/item/ItemIntake.h"
#include "media/stills/LivePhotoMovieWriter.h"

#include <optional>

void ImportItemWork::buildThumbDuringImport(MySinglePic& pic) {
    // The thumbnail service builds the thumbnails the views ask for; the import completes the values they show.
    completeImageValuesDuringImport(pic);
}

void ImportItemWork::completeImageValuesDuringImport(MySinglePic& pic) {
    // The location the recorded GPS fields hold, then size, camera and the rest from the file's image properties.
    if (!pic.location().gpsLat()) {
        pic.intake().setLocationFromData();
    }
    pic.imageValues().completeImageValuesDuringImport();
}

void ImportItemWork::readMovieMetaDataSecIsOpen(MySinglePic& pic) { pic.movie().readMovieMetaDataSecIsOpen(); }

void ImportItemWork::lateloadInfosForMov(MySinglePic& movie) {
    if (!(movie.wasLocationDataSearched() && metadataIncludedState::isIncluded(movie.metaDataIncludedState()))) {
        readMovieMetaDataSecIsOpen(movie);
    }
    // A file that cannot be read names no moment and is no phone's own Live Photo movie.
    const std::optional<LivePhotoMovieWriter::StillMoment> read = LivePhotoMovieWriter::readStillMoment(movie.spPath());
    movie.setLivePhotoStillImageTime(read ? read->time : platform::MediaTime::zero());
    if (!livePhotoMovieType::isKnown(movie.seemsRealLivePhotoType())) {
        movie.setSeemsRealLivePhotoType(read ? read->livePhotoType : LivePhotoMovieType::NoLivePhotoInfo);
    }
    if (!livePhotoMovieType::isRealLivePhoto(movie.seemsRealLivePhotoType())) {
        movie.setLivePhotoPreviewDisplayWAType(1);
    }
    if (MySinglePic* still = movie.bundleMasterImage()) {
        still->setImportedState(ImportedState::LateLoaded);
    }
}

QImage ImportItemWork::moviePreviewFrame(MySinglePic& pic) {
    return pic.currentImage().newCurrentImageWithTargetSide(0, nullptr, ItemCurrentImage::OpenState::HeldOpen, nullptr);
}
