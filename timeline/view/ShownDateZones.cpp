#include "timeline/view/ShownDateZones.h"

#include "media/item/MySinglePic.h"

ShownDateZones ShownDateZones::of(const MySinglePic& pic) { return {pic.sourceTimeZone(), pic.targetTimeZone()}; }

ShownDateZones ShownDateZones::system() { return {platform::TimeZone::system(), platform::TimeZone::system()}; }
