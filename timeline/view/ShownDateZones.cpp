#include "timeline/view/ShownDateZones.h"

#include "media/item/ItemQueries.h"

ShownDateZones ShownDateZones::of(const MySinglePic& pic) {
    return {mediaItem::sourceTimeZone(pic), mediaItem::targetTimeZone(pic)};
}

ShownDateZones ShownDateZones::system() { return {platform::TimeZone::system(), platform::TimeZone::system()}; }
