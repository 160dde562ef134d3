#pragma once

#include <memory>

class MySinglePic;
class ItemChangeStates;
class ItemDates;
class ItemDisplayStrings;
class ItemFileRefresh;
class ItemImageValues;
class ItemInPlaceSave;
class ItemIntake;
class ItemLivePhotoTimes;
class ItemMovie;
class ItemNewDates;
class ItemRecheck;
class ItemRecord;
class ItemRenameState;
class ItemThumbs;
class ItemVerification;
class ItemXmpWriting;
class ItemZones;

// The parts of a media item, reached without the item's whole class (media/item/MySinglePic.h): each is the
// item's accessor of the same name. The caller includes the part's own header to use it.
namespace mediaItem {

[[nodiscard]] ItemDates& dates(MySinglePic& item);
[[nodiscard]] const ItemDates& dates(const MySinglePic& item);
[[nodiscard]] ItemZones& zones(MySinglePic& item);
[[nodiscard]] const ItemZones& zones(const MySinglePic& item);
[[nodiscard]] ItemChangeStates& changeStates(MySinglePic& item);
[[nodiscard]] const ItemChangeStates& changeStates(const MySinglePic& item);
[[nodiscard]] ItemVerification& verification(MySinglePic& item);
[[nodiscard]] const ItemVerification& verification(const MySinglePic& item);
[[nodiscard]] ItemIntake intake(MySinglePic& item);
[[nodiscard]] const ItemIntake intake(const MySinglePic& item);
[[nodiscard]] ItemRecord& record(MySinglePic& item);
[[nodiscard]] const ItemRecord& record(const MySinglePic& item);
[[nodiscard]] ItemRecheck recheck(MySinglePic& item);
[[nodiscard]] const ItemRecheck recheck(const MySinglePic& item);
[[nodiscard]] ItemThumbs& thumbs(MySinglePic& item);
[[nodiscard]] const ItemThumbs& thumbs(const MySinglePic& item);
[[nodiscard]] ItemDisplayStrings& displayStrings(MySinglePic& item);
[[nodiscard]] const ItemDisplayStrings& displayStrings(const MySinglePic& item);
[[nodiscard]] ItemImageValues imageValues(MySinglePic& item);
[[nodiscard]] ItemRenameState& renameState(MySinglePic& item);
[[nodiscard]] const ItemRenameState& renameState(const MySinglePic& item);
[[nodiscard]] ItemLivePhotoTimes& livePhotoTimes(MySinglePic& item);
[[nodiscard]] const ItemLivePhotoTimes& livePhotoTimes(const MySinglePic& item);
[[nodiscard]] ItemNewDates newDates(MySinglePic& item);
[[nodiscard]] const ItemNewDates newDates(const MySinglePic& item);
[[nodiscard]] ItemXmpWriting xmpWriting(MySinglePic& item);
[[nodiscard]] const ItemXmpWriting xmpWriting(const MySinglePic& item);
[[nodiscard]] ItemFileRefresh fileRefresh(MySinglePic& item);
[[nodiscard]] const ItemFileRefresh fileRefresh(const MySinglePic& item);
[[nodiscard]] ItemInPlaceSave inPlaceSave(MySinglePic& item);
[[nodiscard]] const ItemInPlaceSave inPlaceSave(const MySinglePic& item);
[[nodiscard]] ItemMovie movie(MySinglePic& item);
[[nodiscard]] const ItemMovie movie(const MySinglePic& item);

// The item's weak pointer to itself (std::enable_shared_from_this), for work that must not keep it alive.
[[nodiscard]] std::weak_ptr<MySinglePic> weak_from_this(MySinglePic& item);
[[nodiscard]] std::weak_ptr<const MySinglePic> weak_from_this(const MySinglePic& item);

}   // namespace mediaItem
