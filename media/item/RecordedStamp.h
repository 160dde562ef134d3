#pragma once

#include "platform/Bytes.h"

// A recorded EXIF or TIFF stamp with the offset time it is read with, read in one step; null where not recorded.
struct RecordedStamp {
    platform::Bytes date;
    platform::Bytes offsetTime;
};
