// Pairs formed after a folder's load: a camera RAW file with the JPEG of the same shot (the RAW file is the master),
// and a Live Photo's still with its movie (the still is the master).

#include "folders/MySingleFolder.h"

#include "folders/import/ImportDelayer.h"
#include "folders/import/ImportHub.h"
#include "folders/import/ImportRequest.h"
#include "folders/import/MyCompleteImportOperation.h"
#include "media/AppHub.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemRenameState.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/MainThread.h"
#include "platform/OperationQueue.h"

#include <algorithm>

namespace {

using platform::OptionalDate;
using platform::TimeZone;

bool hasFlag(const MySinglePic& pic, bool isMoveImport) {
    return isMoveImport ? pic.isPossibleBundlePicTemp().has_value() : pic.isPossibleBundlePic().has_value();
}

void clearFlag(MySinglePic& pic, bool isMoveImport) {
    isMoveImport ? pic.setIsPossibleBundlePicTemp(std::nullopt) : pic.setIsPossibleBundlePic(std::nullopt);
}

// The group's main member takes the jump marker of the member that became its dependent: the marker moves, so no two
// items carry it. Nothing without a marker.
void moveMarker(AppHub& hub, MySinglePic& from, MySinglePic& to) {
    const int64_t marker = from.marker();
    if (marker < 1 || marker > 5) {
        return;
    }
    from.setMarker(0);
    to.setMarker(marker);
    hub.setMarkersNeedUpdate(true);
}

}   // namespace

void MySingleFolder::checkForPossibleBundles(const QSet<QString>& names, bool isMoveImport, ImportHub& hub) {
    std::vector<MySinglePic*> pics = allImportRelevantFiles();
    if (std::none_of(pics.cbegin(), pics.cend(),
                     [isMoveImport](const MySinglePic* pic) { return hasFlag(*pic, isMoveImport); })) {
        return;
    }
    // Base names in order; within one base name the flagged files (RAW files, QuickTime movies) first.
    std::vector<std::pair<QString, MySinglePic*>> sorted;
    sorted.reserve(pics.size());
    for (MySinglePic* pic : pics) {
        sorted.emplace_back(pic->spBaseName(), pic);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [isMoveImport](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return hasFlag(*a.second, isMoveImport) && !hasFlag(*b.second, isMoveImport);
    });

    const bool ignoresMetadata = isEXIFIgnored();
    std::vector<MySinglePic*> rawJpgDependents;
    std::vector<MySinglePic*> livePhotoDependents;
    for (size_t i = 0; i < sorted.size(); ++i) {
        MySinglePic& item = *sorted[i].second;
        bool waitsForLateReading =
            isMoveImport && item.isPossibleBundlePicTemp().value_or(false) && dateSource::isMovie(item.spType());
        for (size_t j = i + 1; j < sorted.size() && sorted[j].first == sorted[i].first && hasFlag(item, isMoveImport);
             ++j) {
            MySinglePic& other = *sorted[j].second;
            const bool named = names.contains(item.spName()) || names.contains(other.spName());
            if (!named || item.bundleDependentImage() || other.bundleDependentImage() || other.bundleMasterImage()) {
                continue;
            }
            if (!dateSource::isMovie(item.spType())) {
                if (isRawRawToPic(item, other)) {
                    clearFlag(item, false);
                    makeImageTheDependentImageTo(other, item);
                    rawJpgDependents.push_back(&other);
                    changeDAndM(other, item);
                }
            } else if (isMovieLiveMovieToPic(item, other)) {
                clearFlag(item, false);
                makeImageTheDependentImageTo(item, other);
                livePhotoDependents.push_back(&item);
                changeDAndM(item, other);
                waitsForLateReading = false;
                if (!(ignoresMetadata && other.thumbs().isThumbSuppressed())) {
                    platform::runOnMainThread([&hub, &item] { hub.loadMissingAllValuesOnDependentMovie(item); }, false);
                }
            }
        }
        if (isMoveImport) {
            item.setIsPossibleBundlePicTemp(std::nullopt);
        }
        if (item.qTMovieLateReadingInfo()) {
            if (dateSource::isMovie(item.spType()) && (item.isPossibleBundlePic().has_value() || waitsForLateReading)) {
                // No Live Photo's movie: dated as an ordinary movie.
                updateQTMovieImport(item, hub);
                item.setQTMovieLateReadingInfo(std::nullopt);
                item.zones().validateMovieDatesOnImport();
                const int type = hub.isThumbCachePurged() ? MyCompleteImportOperation::kMovieWithoutPreview
                                                          : MyCompleteImportOperation::kMovieWithPreview;
                if (m_finishImportQueue) {
                    m_finishImportQueue->addOperation(
                        std::make_shared<MyCompleteImportOperation>(type, &item, hub)->asOperation());
                }
            } else {
                item.setQTMovieLateReadingInfo(std::nullopt);
                item.zones().validateMovieDatesOnImport();
                sendAdvanceProgressBarMessageHalf();
            }
        }
    }

    if (rawJpgDependents.empty() && livePhotoDependents.empty()) {
        return;
    }
    std::vector<MySinglePic*> dependents = rawJpgDependents;
    dependents.insert(dependents.end(), livePhotoDependents.cbegin(), livePhotoDependents.cend());
    {
        std::lock_guard lock(m_mediaMutex);
        const auto isDependent = [&dependents](MySinglePic* pic) {
            return std::find(dependents.cbegin(), dependents.cend(), pic) != dependents.cend();
        };
        std::erase_if(m_fullArray, isDependent);
        if (m_picsImportedAndTempStoredUntilAllReady) {
            std::erase_if(*m_picsImportedAndTempStoredUntilAllReady, isDependent);
        }
        m_dependentsRawAndJPG.insert(m_dependentsRawAndJPG.end(), rawJpgDependents.cbegin(), rawJpgDependents.cend());
        m_dependentsLivePhotos.insert(m_dependentsLivePhotos.end(), livePhotoDependents.cbegin(),
                                      livePhotoDependents.cend());
    }
    if (const std::shared_ptr<ImportDelayer> delayer = picsDelayedAtImportDueToCombAction()) {
        delayer->remove(dependents);
    }
    platform::runOnMainThread(
        [&hub, &rawJpgDependents, &livePhotoDependents] {
            hub.importFinishedWithRelatedDeps(rawJpgDependents, livePhotoDependents);
        },
        true);
}

bool MySingleFolder::isRawRawToPic(MySinglePic& raw, MySinglePic& pic) {
    if (pic.fileFormatType() != FileFormat::kJpeg) {
        return false;
    }
    if (!isEXIFIgnored()) {
        const QString rawCamera = raw.pivMakeModel();
        const QString jpegCamera = pic.pivMakeModel();
        // "-" stands for an unknown camera and never keeps a pair apart.
        if (rawCamera.size() >= 2 && jpegCamera.size() >= 2 && rawCamera != jpegCamera) {
            return false;
        }
        // The RAW file is dated by a date tag, or by an option over its empty DateTimeOriginal.
        const DateSource rawType = raw.spType();
        if (!(dateSource::isStillTagDated(rawType) ||
              (dateSource::isEmptyStillTag(rawType) && dateSource::namesOriginalTag(rawType)))) {
            return false;
        }
        const DateSource type = pic.spType();
        if (!(dateSource::hasStillDateTags(type) || type == DateSource::StillFileDate) ||
            raw.changeStates().hasSaveError() || pic.changeStates().hasSaveError()) {
            return false;
        }
    }
    platform::runOnMainThread([this, &pic, &raw] { moveInfosFromDependentToMaster(pic, raw); }, true);
    return true;
}

bool MySingleFolder::isMovieLiveMovieToPic(MySinglePic& movie, MySinglePic& still) {
    if (!fileFormat::isPairablePhoto(still.fileFormatType())) {
        return false;
    }
    if (!isEXIFIgnored()) {
        const QString identifier = still.UUID();
        const bool sameIdentifier = !identifier.isEmpty() && identifier == movie.UUID() &&
                                    movie.spType() != DateSource::MovieFileDate &&
                                    movie.spType() != DateSource::AviDate;
        if (!sameIdentifier) {
            if (movie.spType() != DateSource::MovieMetadata || still.spType() != DateSource::ExifOriginal) {
                return false;
            }
            const QString camera = movie.pivMakeModel();
            if (camera.isEmpty() || camera != still.pivMakeModel() || movie.changeStates().hasSaveError() ||
                still.changeStates().hasSaveError()) {
                return false;
            }
            const OptionalDate stillDate =
                TimestampCodecs::utcDateFromExifData(still.changeStates().sourceDateExifData());
            const OptionalDate movieDate =
                TimestampCodecs::dateIgnoringFromMDTATimeStamp(movie.qTMetaDateString(), TimeZone::gmt());
            if (!stillDate || !movieDate || !MediaFolder::isBundlingAllowedForUtcDates(*stillDate, *movieDate)) {
                return false;
            }
        }
    }
    platform::runOnMainThread([this, &movie, &still] { moveInfosFromDependentToMaster(movie, still); }, true);
    movie.intake().setImageAttributesFromFileAttributes();
    return true;
}

void MySingleFolder::makeImageTheDependentImageTo(MySinglePic& dependent, MySinglePic& master) {
    master.setBundleDependentImage(&dependent);
    dependent.setIsBundleDependentImage(true);
    dependent.setBundleMasterImage(&master);
    makeImage(dependent, master);
    // A location the dependent was given meanwhile becomes the master's; the dependent keeps its file's own.
    if (dependent.location().gpsLatOld() && master.location().gpsLat()) {
        master.location().setLocationBeforeChange(master.location().locationParts());
        master.location().setLocationParts(dependent.location().locationParts());
        const MySinglePic::LocationParts old = dependent.location().locationBeforeChange();
        const bool hadNone = old.latitude == MySinglePic::kNoLocationBeforeChange;
        dependent.location().setLocationParts(hadNone ? MySinglePic::LocationParts{} : old);
        dependent.location().setLocationBeforeChange({});
    }
}

void MySingleFolder::changeDAndM(MySinglePic& dependent, MySinglePic& master) {
    moveTimeZoneInfosFromDependent(dependent, master);
    if (sourceTimeZones() || targetTimeZones()) {
        master.zones().updateAllDatesAfterUpdatingTimezone();
    } else {
        master.zones().validateDateDifferencesUsingTimeZone(TimeZone::system());
        dependent.zones().validateDateDifferencesUsingTimeZone(TimeZone::system());
    }
}

void MySingleFolder::moveInfosFromDependentToMaster(MySinglePic& dependent, MySinglePic& master) {
    AppHub& hub = m_hub;
    hub.removeFixedValuesFor({&dependent, &master}, false);
    if (dependent.isMovie() && !isEXIFIgnored()) {
        dependent.transformToLivePhotoMovie();
    }
    if (dependent.isKeeper()) {
        dependent.setIsKeeper(false);
        master.isKeeper() ? setKeepers(keepers() - 1) : master.setIsKeeper(true);
    }
    if (dependent.isRejected()) {
        dependent.setIsRejected(false);
        master.isRejected() ? setRejects(rejects() - 1) : master.setIsRejected(true);
    }
    moveMarker(hub, dependent, master);
    dependent.setMovPositions({});
    dependent.setCurrentMovPosKey(QString());
    if (sfEditMode() == EditMode::SingleItem && dependent.dates().singlePicModification() != 0.0) {
        if (master.dates().singlePicModification() != 0.0) {
            dependent.dates().setSinglePicModification(master.dates().singlePicModification());
        } else {
            master.dates().setSinglePicModification(dependent.dates().singlePicModification());
            addSinglePicModeImage(master);
        }
        removeSinglePicModeImage(dependent);
    }
    if (dependent.hasImportOptionChanges() && !master.hasImportOptionChanges()) {
        m_fixedDates.fetch_sub(1);
    }
    if (dependent.hasRenameError() != 0) {
        if (master.hasRenameError() != 0) {
            removeRenameError();
        } else {
            master.setHasRenameError(dependent.hasRenameError());
            const ItemRenameState::CachedTarget target = dependent.renameState().cachedTarget();
            master.renameState().setCachedTarget(
                {adaptedTargetName(target.name, master, target.hasAddonCounter), target.hasAddonCounter});
        }
        dependent.setHasRenameError(0);
    }
    dependent.renameState().setCachedTarget({});
    if (const auto shelfTarget = dependent.WA_shelfUndoTarget()) {
        master.setWA_shelfUndoTarget(shelfTarget);
        dependent.setWA_shelfUndoTarget(nullptr);
    }
    std::lock_guard lock(m_mediaMutex);
    if (m_quickSelection && m_quickSelection->remove(&dependent)) {
        m_quickSelection->insert(&master);
    }
}
