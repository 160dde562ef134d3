#include "timeline/view/LivePhotoPairing.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/item/ItemLivePhotoTimes.h"

#include <optional>

namespace {

// The time an exact Live Photo time is measured from: the movie's creation stamp (or the still's original date)
// under the simpler rule, else the item's own original date with its sub-seconds.
std::optional<double> baseTime(MySinglePic& pic) {
    if (mediaItem::livePhotoTimes(pic).usesSimplerLPExactTime()) {
        MySinglePic* dependent = mediaItem::bundleDependentImage(pic);
        if (!dependent) {
            return std::nullopt;
        }
        const platform::OptionalDate movie = mediaItem::slideshowMovCreationDateJustForLPComps(*dependent);
        const platform::OptionalDate date = movie ? movie : mediaItem::dates(*dependent).spDateTimeOriginal();
        return date ? std::optional<double>(date->secondsSince1970()) : std::nullopt;
    }
    const platform::OptionalDate original = mediaItem::dates(pic).spDateTimeOriginal();
    return original ? std::optional<double>(original->secondsSince1970() + mediaItem::livePhotoTimes(pic).subSeconds())
                    : std::nullopt;
}

bool isAt(const std::vector<MySinglePic*>& source, int64_t index, const MySinglePic* pic) {
    return index >= 0 && static_cast<uint64_t>(index) < source.size() && source[static_cast<size_t>(index)] == pic;
}

}   // namespace

bool LivePhotoPairing::datesDriftApart(MySinglePic& pic, MySinglePic& partner) {
    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    if (folder && folder->isEXIFIgnored()) {
        return false;
    }
    if (folder && folder->sfEditMode() == EditMode::SingleItem &&
        mediaItem::dates(pic).singlePicModification() != mediaItem::dates(partner).singlePicModification()) {
        return true;
    }
    if (mediaItem::zones(pic).isUnsavedDueToTZC() || mediaItem::zones(partner).isUnsavedDueToTZC()) {
        const platform::OptionalDate own = mediaItem::livePhotoTimes(pic).livePhotoExactTime();
        const platform::OptionalDate other = mediaItem::livePhotoTimes(partner).livePhotoExactTime();
        const std::optional<double> ownBase = baseTime(pic);
        const std::optional<double> otherBase = baseTime(partner);
        if (own && other && ownBase && otherBase &&
            own->secondsSince1970() - *ownBase != other->secondsSince1970() - *otherBase) {
            return true;
        }
    }
    return false;
}

int LivePhotoPairing::compoundLivePhotoStatePrevFor(MySinglePic& pic, const std::vector<MySinglePic*>& source) {
    MySinglePic* partner = mediaItem::compoundLivePhotoPrev(pic);
    if (!partner) {
        return -1;
    }
    if (datesDriftApart(pic, *partner)) {
        return 2;
    }
    const int64_t index = mediaItem::indexInSource_filtered(pic);
    if (index != mediaItem::indexInSource_filtered(*partner) + 1) {
        return 1;
    }
    if (index == 0) {
        return 0;
    }
    return isAt(source, index - 1, partner) ? 0 : 1;
}

int LivePhotoPairing::compoundLivePhotoStateNextFor(MySinglePic& pic, const std::vector<MySinglePic*>& source) {
    MySinglePic* partner = mediaItem::compoundLivePhotoNext(pic);
    if (!partner) {
        return -1;
    }
    if (datesDriftApart(*partner, pic)) {
        return 2;
    }
    const int64_t index = mediaItem::indexInSource_filtered(pic);
    if (index != mediaItem::indexInSource_filtered(*partner) - 1) {
        return 1;
    }
    if (index + 1 >= static_cast<int64_t>(source.size())) {
        return 0;
    }
    return isAt(source, index + 1, partner) ? 0 : 1;
}
