// The item's questions and parts for code that does not include its class: each forwards to the member.
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"

#include "media/item/ItemFileRefresh.h"
#include "media/item/ItemImageValues.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemMovie.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemXmpWriting.h"
#include "media/item/MySinglePic.h"

namespace mediaItem {

// Identity and files.
uint32_t sessionUniqueId(const MySinglePic& item) { return item.sessionUniqueId(); }
QString uniqueString(const MySinglePic& item) { return item.uniqueString(); }
QString spName(const MySinglePic& item) { return item.spName(); }
QString spNameAtImport(const MySinglePic& item) { return item.spNameAtImport(); }
QString spPath(const MySinglePic& item) { return item.spPath(); }
QString spDisplayName(const MySinglePic& item) { return item.spDisplayName(); }
QString spSortNameCachedErrorOrReal(const MySinglePic& item) { return item.spSortNameCachedErrorOrReal(); }
DateSource spType(const MySinglePic& item) { return item.spType(); }
QString typeString(const MySinglePic& item) { return item.typeString(); }
FileFormat fileFormatType(const MySinglePic& item) { return item.fileFormatType(); }
uint64_t fileSize(const MySinglePic& item) { return item.fileSize(); }
uint32_t tiffHeaderStartOffset(const MySinglePic& item) { return item.tiffHeaderStartOffset(); }
QStringList spSidecarExtensions(const MySinglePic& item) { return item.spSidecarExtensions(); }
QStringList spSidecarPaths(const MySinglePic& item) { return item.spSidecarPaths(); }
QStringList spSidecarFiles(const MySinglePic& item) { return item.spSidecarFiles(); }
QString spXMPPath(const MySinglePic& item) { return item.spXMPPath(); }
int64_t filesCount(const MySinglePic& item) { return item.filesCount(); }
AppHub& appHub(const MySinglePic& item) { return item.appHub(); }

// Folder and time zones.
MediaFolder* spSingleRealFolder(const MySinglePic& item) { return item.spSingleRealFolder(); }
MediaFolder* spSingleFolder(const MySinglePic& item) { return item.spSingleFolder(); }
platform::TimeZone sourceTimeZone(const MySinglePic& item) { return item.sourceTimeZone(); }
platform::TimeZone targetTimeZone(const MySinglePic& item) { return item.targetTimeZone(); }
int64_t spCategory(const MySinglePic& item) { return item.spCategory(); }

// Kind.
bool isMovie(const MySinglePic& item) { return item.isMovie(); }
bool isRaw(const MySinglePic& item) { return item.isRaw(); }

// Group partners.
MySinglePic* bundleDependentImage(const MySinglePic& item) { return item.bundleDependentImage(); }
MySinglePic* bundleMasterImage(const MySinglePic& item) { return item.bundleMasterImage(); }
MySinglePic* bundleGroupedImage(const MySinglePic& item) { return item.bundleGroupedImage(); }
MySinglePic* compoundLivePhotoPrev(const MySinglePic& item) { return item.compoundLivePhotoPrev(); }
MySinglePic* compoundLivePhotoNext(const MySinglePic& item) { return item.compoundLivePhotoNext(); }
int64_t forceGroupInView(const MySinglePic& item) { return item.forceGroupInView(); }

// Rating, marks and states.
bool isKeeper(const MySinglePic& item) { return item.isKeeper(); }
bool isRejected(const MySinglePic& item) { return item.isRejected(); }
bool isNeutral(const MySinglePic& item) { return item.isNeutral(); }
int64_t marker(const MySinglePic& item) { return item.marker(); }
int32_t hasRenameError(const MySinglePic& item) { return item.hasRenameError(); }
bool isMovedToTrash(const MySinglePic& item) { return item.isMovedToTrash(); }
ImportedState importedState(const MySinglePic& item) { return item.importedState(); }
MetadataIncludedState metaDataIncludedState(const MySinglePic& item) { return item.metaDataIncludedState(); }
uint64_t activeChangeType(const MySinglePic& item) { return item.activeChangeType(); }
bool hasUiRelevantChange(const MySinglePic& item) { return item.hasUiRelevantChange(); }
bool didLateLoadThisSession(const MySinglePic& item) { return item.didLateLoadThisSession(); }
bool wasLocationDataSearched(const MySinglePic& item) { return item.wasLocationDataSearched(); }

// Location.
std::optional<picLocation::Coordinate> position(const MySinglePic& item) { return item.location().position(); }
picLocation::Parts locationParts(const MySinglePic& item) { return item.location().locationParts(); }
picLocation::Parts locationBeforeChange(const MySinglePic& item) { return item.location().locationBeforeChange(); }
bool hasLocation(const MySinglePic& item) { return item.location().hasLocation(); }
bool hasBundleLocation(const MySinglePic& item) { return item.location().hasBundleLocation(); }
bool hasBundleLocationXtra(const MySinglePic& item) { return item.location().hasBundleLocationXtra(); }
AddedLocation hasAddedLocation(const MySinglePic& item) { return item.location().hasAddedLocation(); }
bool isBundleLocationEditable(const MySinglePic& item) { return item.location().isBundleLocationEditable(); }
bool isLinkedToFolderTracks(const MySinglePic& item) { return item.isLinkedToFolderTracks(); }
TrackLink linkedToFolderTracksType(const MySinglePic& item) { return item.linkedToFolderTracksType(); }
bool isTrackLinkingPrevented(const MySinglePic& item) { return item.isTrackLinkingPrevented(); }
QString locAddedByTrackKey(const MySinglePic& item) { return item.locAddedByTrackKey(); }
std::optional<picLocation::Coordinate> backupedLocationDuringLinking(const MySinglePic& item) {
    return item.location().backupedLocationDuringLinking();
}
double newLocationHAccuracy(const MySinglePic& item) { return item.location().newLocationHAccuracy(); }
double backedLocationHAccuracyDuringLinking(const MySinglePic& item) {
    return item.location().backedLocationHAccuracyDuringLinking();
}

// Image description.
QString pivMakeModel(const MySinglePic& item) { return item.pivMakeModel(); }
int32_t pivImageWidth(const MySinglePic& item) { return item.pivImageWidth(); }
int32_t pivImageHeight(const MySinglePic& item) { return item.pivImageHeight(); }
int32_t pivExifWidth(const MySinglePic& item) { return item.pivExifWidth(); }
int32_t pivExifHeight(const MySinglePic& item) { return item.pivExifHeight(); }
QVariantMap exifDict(const MySinglePic& item) { return item.exifDict(); }
QVariantMap exifAuxDict(const MySinglePic& item) { return item.exifAuxDict(); }
QVariantMap tiffDict(const MySinglePic& item) { return item.tiffDict(); }
QVariantMap customDict(const MySinglePic& item) { return item.customDict(); }

// Movies.
double movDuration(const MySinglePic& item) { return item.movDuration(); }
platform::MediaTime movCurrentTime(const MySinglePic& item) { return item.movCurrentTime(); }
QVariantMap movPositions(const MySinglePic& item) { return item.movPositions(); }
QMap<QString, QByteArray> movPositionThumbs(const MySinglePic& item) { return item.movPositionThumbs(); }
QString currentMovPosKey(const MySinglePic& item) { return item.currentMovPosKey(); }
QString chapterMovPosKey(const MySinglePic& item) { return item.chapterMovPosKey(); }
bool didTryToLoadChapters(const MySinglePic& item) { return item.didTryToLoadChapters(); }
bool hasUnsavedMovieChapter(const MySinglePic& item) { return item.hasUnsavedMovieChapter(); }
QString qTMetaDateString(const MySinglePic& item) { return item.qTMetaDateString(); }
platform::Bytes qTMetaDateData(const MySinglePic& item) { return item.qTMetaDateData(); }
QTMovLocDataMeasure2 needsLocRounding(const MySinglePic& item) { return item.needsLocRounding(); }
platform::OptionalDate slideshowMovCreationDateJustForLPComps(const MySinglePic& item) {
    return item.slideshowMovCreationDateJustForLPComps();
}

// Places in the views (-1 while in none).
int64_t indexInSource_full(const MySinglePic& item) { return item.indexInSource_full(); }
int64_t indexInSource_filtered(const MySinglePic& item) { return item.indexInSource_filtered(); }
int64_t indexInFolder_filtered(const MySinglePic& item) { return item.indexInFolder_filtered(); }
// Parts.
ItemDates& dates(MySinglePic& item) { return item.dates(); }
const ItemDates& dates(const MySinglePic& item) { return item.dates(); }
ItemZones& zones(MySinglePic& item) { return item.zones(); }
const ItemZones& zones(const MySinglePic& item) { return item.zones(); }
ItemChangeStates& changeStates(MySinglePic& item) { return item.changeStates(); }
const ItemChangeStates& changeStates(const MySinglePic& item) { return item.changeStates(); }
ItemVerification& verification(MySinglePic& item) { return item.verification(); }
const ItemVerification& verification(const MySinglePic& item) { return item.verification(); }
ItemIntake intake(MySinglePic& item) { return item.intake(); }
const ItemIntake intake(const MySinglePic& item) { return item.intake(); }
ItemRecord& record(MySinglePic& item) { return item.record(); }
const ItemRecord& record(const MySinglePic& item) { return item.record(); }
ItemRecheck recheck(MySinglePic& item) { return item.recheck(); }
const ItemRecheck recheck(const MySinglePic& item) { return item.recheck(); }
ItemThumbs& thumbs(MySinglePic& item) { return item.thumbs(); }
const ItemThumbs& thumbs(const MySinglePic& item) { return item.thumbs(); }
ItemDisplayStrings& displayStrings(MySinglePic& item) { return item.displayStrings(); }
const ItemDisplayStrings& displayStrings(const MySinglePic& item) { return item.displayStrings(); }
ItemImageValues imageValues(MySinglePic& item) { return item.imageValues(); }
ItemRenameState& renameState(MySinglePic& item) { return item.renameState(); }
const ItemRenameState& renameState(const MySinglePic& item) { return item.renameState(); }
ItemLivePhotoTimes& livePhotoTimes(MySinglePic& item) { return item.livePhotoTimes(); }
const ItemLivePhotoTimes& livePhotoTimes(const MySinglePic& item) { return item.livePhotoTimes(); }
ItemNewDates newDates(MySinglePic& item) { return item.newDates(); }
const ItemNewDates newDates(const MySinglePic& item) { return item.newDates(); }
ItemXmpWriting xmpWriting(MySinglePic& item) { return item.xmpWriting(); }
const ItemXmpWriting xmpWriting(const MySinglePic& item) { return item.xmpWriting(); }
ItemFileRefresh fileRefresh(MySinglePic& item) { return item.fileRefresh(); }
const ItemFileRefresh fileRefresh(const MySinglePic& item) { return item.fileRefresh(); }
ItemInPlaceSave inPlaceSave(MySinglePic& item) { return item.inPlaceSave(); }
const ItemInPlaceSave inPlaceSave(const MySinglePic& item) { return item.inPlaceSave(); }
ItemMovie movie(MySinglePic& item) { return item.movie(); }
const ItemMovie movie(const MySinglePic& item) { return item.movie(); }

std::weak_ptr<MySinglePic> weak_from_this(MySinglePic& item) { return item.weak_from_this(); }
std::weak_ptr<const MySinglePic> weak_from_this(const MySinglePic& item) { return item.weak_from_this(); }

}   // namespace mediaItem
