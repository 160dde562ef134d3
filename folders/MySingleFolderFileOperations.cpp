// Items leaving a folder for good, and the parting of pairs.

#include "folders/MySingleFolder.h"

#include "media/AppHub.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/FileMoves.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Whether this user could write the file: opened for reading and writing (a directory, such as a file package,
// by its write permission).
bool canOpenForUpdating(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    if (QFileInfo(path).isDir()) {
        return ::access(encoded.constData(), W_OK) == 0;
    }
    const int fd = ::open(encoded.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

}   // namespace

void MySingleFolder::movedFilesOutOfFolderAndDeletingThem(const std::vector<MySinglePic*>& pics) {
    AppHub& hub = m_hub;
    hub.removeFixedValuesFor(pics, true);
    std::optional<QSet<MySinglePic*>> selection = quickSelection();
    for (MySinglePic* pic : pics) {
        if (!ownsPic(pic)) {
            continue;   // another folder's item is never taken out of this one's lists
        }
        if (pic->thumbs().isThumbSuppressed()) {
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
    AppHub& hub = m_hub;
    MySinglePic* master = pic.bundleMasterImage();
    if (!master) {
        if (MySinglePic* dependent = pic.bundleDependentImage()) {
            if (dependent->thumbs().isThumbSuppressed()) {
                hub.thumbsController().removeImageWithoutThumb(*dependent);
            }
            removeFromDependents(dependent, !dateSource::isMovie(dependent->spType()) ? DependentKind::RawAndJpg
                                                                                      : DependentKind::LivePhoto);
        }
        return;
    }
    if (pic.thumbs().isThumbSuppressed()) {
        hub.thumbsController().removeImageWithoutThumb(pic);
    }
    // The movie that stood for its still in date sorting: the still is to keep the date the pair showed.
    platform::OptionalDate shownDate;
    if (&master->dates().sortPic() == &pic && sfEditMode() == EditMode::SingleItem) {
        shownDate = pic.dates().spDateTimeModified();
    }
    if (!dateSource::isMovie(pic.spType())) {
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
    if (const platform::OptionalDate now = master->dates().spDateTimeModified(); shownDate && now) {
        master->dates().updateSinglePicModificationBy(shownDate->timeIntervalSince(*now));
    }
    master->zones().setMajorDateDifferenceType(
        master->zones().majorDateDifferenceType().without(MajorDateDifference::GroupDivergence));
    master->zones().validateDateDifferences();
    // The badge that showed the pair's kind goes from every view.
    for (const auto& record : master->thumbs().thumbLayerCaches()) {
        if (record && record->cacheSubLayerType()) {
            record->cacheSubLayerType()->removeFromSuperlayer();
            record->setCacheSubLayerType(nullptr);
        }
    }
}

QStringList MySingleFolder::verifyTrashRightsFor(const MySinglePic& pic) {
    QStringList paths = pic.bundleMasterImage() ? QStringList() : pic.spSidecarPaths();
    paths.append(pic.spPath());
    QStringList refused;
    for (const QString& path : std::as_const(paths)) {
        if (platform::FileMoves::existsNoFollow(path) && !canOpenForUpdating(path)) {
            refused.append(path);
        }
    }
    return refused;
}
