#pragma once

#include "media/item/AddedLocation.h"
#include "media/item/DateSource.h"
#include "media/item/FileFormat.h"
#include "media/item/ImportedState.h"
#include "media/item/MetadataIncludedState.h"
#include "media/item/PicLocation.h"
#include "media/item/QTMovLocDataMeasure2.h"
#include "media/item/TrackLink.h"
#include "platform/Bytes.h"
#include "platform/Date.h"
#include "platform/MediaTime.h"
#include "platform/TimeZone.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>

class AppHub;
class MediaFolder;
class MySinglePic;

// What code that holds media items asks most of one, without the item's whole class (media/item/MySinglePic.h):
// each answer is the item's member of the same name, read the same way. Code that changes an item, makes one or
// needs its nested names includes the class itself; the item's parts are reached through media/item/ItemParts.h.
namespace mediaItem {

// Identity and files.
[[nodiscard]] uint32_t sessionUniqueId(const MySinglePic& item);
[[nodiscard]] QString uniqueString(const MySinglePic& item);
[[nodiscard]] QString spName(const MySinglePic& item);
[[nodiscard]] QString spNameAtImport(const MySinglePic& item);
[[nodiscard]] QString spPath(const MySinglePic& item);
[[nodiscard]] QString spDisplayName(const MySinglePic& item);
[[nodiscard]] QString spSortNameCachedErrorOrReal(const MySinglePic& item);
[[nodiscard]] DateSource spType(const MySinglePic& item);
[[nodiscard]] QString typeString(const MySinglePic& item);
[[nodiscard]] FileFormat fileFormatType(const MySinglePic& item);
[[nodiscard]] uint64_t fileSize(const MySinglePic& item);
[[nodiscard]] uint32_t tiffHeaderStartOffset(const MySinglePic& item);
[[nodiscard]] QStringList spSidecarExtensions(const MySinglePic& item);
[[nodiscard]] QStringList spSidecarPaths(const MySinglePic& item);
[[nodiscard]] QStringList spSidecarFiles(const MySinglePic& item);
[[nodiscard]] QString spXMPPath(const MySinglePic& item);
[[nodiscard]] int64_t filesCount(const MySinglePic& item);
[[nodiscard]] AppHub& appHub(const MySinglePic& item);

// Folder and time zones.
[[nodiscard]] MediaFolder* spSingleRealFolder(const MySinglePic& item);
[[nodiscard]] MediaFolder* spSingleFolder(const MySinglePic& item);
[[nodiscard]] platform::TimeZone sourceTimeZone(const MySinglePic& item);
[[nodiscard]] platform::TimeZone targetTimeZone(const MySinglePic& item);
[[nodiscard]] int64_t spCategory(const MySinglePic& item);

// Kind.
[[nodiscard]] bool isMovie(const MySinglePic& item);
[[nodiscard]] bool isRaw(const MySinglePic& item);

// Group partners.
[[nodiscard]] MySinglePic* bundleDependentImage(const MySinglePic& item);
[[nodiscard]] MySinglePic* bundleMasterImage(const MySinglePic& item);
[[nodiscard]] MySinglePic* bundleGroupedImage(const MySinglePic& item);
[[nodiscard]] MySinglePic* compoundLivePhotoPrev(const MySinglePic& item);
[[nodiscard]] MySinglePic* compoundLivePhotoNext(const MySinglePic& item);
[[nodiscard]] int64_t forceGroupInView(const MySinglePic& item);

// Rating, marks and states.
[[nodiscard]] bool isKeeper(const MySinglePic& item);
[[nodiscard]] bool isRejected(const MySinglePic& item);
[[nodiscard]] bool isNeutral(const MySinglePic& item);
[[nodiscard]] int64_t marker(const MySinglePic& item);
[[nodiscard]] int32_t hasRenameError(const MySinglePic& item);
[[nodiscard]] bool isMovedToTrash(const MySinglePic& item);
[[nodiscard]] ImportedState importedState(const MySinglePic& item);
[[nodiscard]] MetadataIncludedState metaDataIncludedState(const MySinglePic& item);
[[nodiscard]] uint64_t activeChangeType(const MySinglePic& item);
[[nodiscard]] bool hasUiRelevantChange(const MySinglePic& item);
[[nodiscard]] bool didLateLoadThisSession(const MySinglePic& item);
[[nodiscard]] bool wasLocationDataSearched(const MySinglePic& item);

// Location.
[[nodiscard]] std::optional<picLocation::Coordinate> position(const MySinglePic& item);
[[nodiscard]] picLocation::Parts locationParts(const MySinglePic& item);
[[nodiscard]] picLocation::Parts locationBeforeChange(const MySinglePic& item);
[[nodiscard]] bool hasLocation(const MySinglePic& item);
[[nodiscard]] bool hasBundleLocation(const MySinglePic& item);
[[nodiscard]] bool hasBundleLocationXtra(const MySinglePic& item);
[[nodiscard]] AddedLocation hasAddedLocation(const MySinglePic& item);
[[nodiscard]] bool isBundleLocationEditable(const MySinglePic& item);
[[nodiscard]] bool isLinkedToFolderTracks(const MySinglePic& item);
[[nodiscard]] TrackLink linkedToFolderTracksType(const MySinglePic& item);
[[nodiscard]] bool isTrackLinkingPrevented(const MySinglePic& item);
[[nodiscard]] QString locAddedByTrackKey(const MySinglePic& item);
[[nodiscard]] std::optional<picLocation::Coordinate> backupedLocationDuringLinking(const MySinglePic& item);
[[nodiscard]] double newLocationHAccuracy(const MySinglePic& item);
[[nodiscard]] double backedLocationHAccuracyDuringLinking(const MySinglePic& item);

// Image description.
[[nodiscard]] QString pivMakeModel(const MySinglePic& item);
[[nodiscard]] int32_t pivImageWidth(const MySinglePic& item);
[[nodiscard]] int32_t pivImageHeight(const MySinglePic& item);
[[nodiscard]] int32_t pivExifWidth(const MySinglePic& item);
[[nodiscard]] int32_t pivExifHeight(const MySinglePic& item);
[[nodiscard]] QVariantMap exifDict(const MySinglePic& item);
[[nodiscard]] QVariantMap exifAuxDict(const MySinglePic& item);
[[nodiscard]] QVariantMap tiffDict(const MySinglePic& item);
[[nodiscard]] QVariantMap customDict(const MySinglePic& item);

// Movies.
[[nodiscard]] double movDuration(const MySinglePic& item);
[[nodiscard]] platform::MediaTime movCurrentTime(const MySinglePic& item);
[[nodiscard]] QVariantMap movPositions(const MySinglePic& item);
[[nodiscard]] QMap<QString, QByteArray> movPositionThumbs(const MySinglePic& item);
[[nodiscard]] QString currentMovPosKey(const MySinglePic& item);
[[nodiscard]] QString chapterMovPosKey(const MySinglePic& item);
[[nodiscard]] bool didTryToLoadChapters(const MySinglePic& item);
[[nodiscard]] bool hasUnsavedMovieChapter(const MySinglePic& item);
[[nodiscard]] QString qTMetaDateString(const MySinglePic& item);
[[nodiscard]] platform::Bytes qTMetaDateData(const MySinglePic& item);
[[nodiscard]] QTMovLocDataMeasure2 needsLocRounding(const MySinglePic& item);
[[nodiscard]] platform::OptionalDate slideshowMovCreationDateJustForLPComps(const MySinglePic& item);

// Places in the views (-1 while in none).
[[nodiscard]] int64_t indexInSource_full(const MySinglePic& item);
[[nodiscard]] int64_t indexInSource_filtered(const MySinglePic& item);
[[nodiscard]] int64_t indexInFolder_filtered(const MySinglePic& item);

}   // namespace mediaItem
