// Items leaving a folder for good, and the parting of pairs.

#include "folders/MySingleFolder.h"

#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"

#include <QtCore/QFileInfo>

void MySingleFolder::movedFilesOutOfFolderAndDeletingThem(const std::vector<MySinglePic*>& pics) {
    AppHub& hub = AppHub::shared();
    hub.removeFixedValuesFor(pics, true);
    std::optional<QSet<MySinglePic*>> selection = quickSelection();
    for (MySinglePic* pic : pics) {
        if (!ownsPic(pic)) {
            continue;   // another folder's item is never taken out of this one's lists
        }
        if (pic->isThumbSuppressed()) {
            hub.thumbsController().removeImageWithoutThumb(*pic);
        }
        markThumbAsDeleted(*pic);
        hub.multiSelectionRemove(*pic);
        if (selection) {
            selection->remove(pic);
        }
        removeFromFullArray(pic);
        deletePossibleDependentForMaster(*pic);
        hub.removePicLayers(*pic);
    }
    if (selection) {
        setQuickSelection(std::move(selection));
    }
    sfUpdatePicsFromAndTill();
}

void MySingleFolder::deletePossibleDependentForMaster(MySinglePic& pic) {
    AppHub& hub = AppHub::shared();
    MySinglePic* master = pic.bundleMasterImage();
    if (!master) {
        if (MySinglePic* dependent = pic.bundleDependentImage()) {
            if (dependent->isThumbSuppressed()) {
                hub.thumbsController().removeImageWithoutThumb(*dependent);
            }
            removeFromDependents(dependent, dependent->spType() < 14 ? DependentKind::RawAndJpg
                                                                     : DependentKind::LivePhoto);
        }
        return;
    }
    if (pic.isThumbSuppressed()) {
        hub.thumbsController().removeImageWithoutThumb(pic);
    }
    if (pic.spType() < 14) {
        removeFromDependents(&pic, DependentKind::RawAndJpg);
        master->setIsPossibleBundlePic(true);
    } else {
        removeFromDependents(&pic, DependentKind::LivePhoto);
        for (MySinglePic* neighbour : {master->compoundLivePhotoPrev(), master->compoundLivePhotoNext()}) {
            if (neighbour && neighbour->compoundLivePhotoPrev() == master) {
                neighbour->setCompoundLivePhotoPrev(nullptr);
            }
            if (neighbour && neighbour->compoundLivePhotoNext() == master) {
                neighbour->setCompoundLivePhotoNext(nullptr);
            }
        }
        master->setCompoundLivePhotoPrev(nullptr);
        master->setCompoundLivePhotoNext(nullptr);
    }
    QStringList extensions = master->spSidecarExtensions();
    extensions.removeAll(QFileInfo(pic.spName()).suffix());
    master->setSpSidecarExtensions(extensions);
    master->setBundleDependentImage(nullptr);
    pic.setBundleMasterImage(nullptr);
    master->setMajorDateDifferenceType(master->majorDateDifferenceType() &
                                       ~MySinglePic::MajorDateDifference::kGroupDivergence);
    master->validateDateDifferences();
}
