#pragma once

#include "platform/TimeZone.h"

#include <QtCore/QString>

#include <cstdint>
#include <vector>

class MySinglePic;

// What a media item needs of the folder that holds it. A single folder and a compound folder (several
// selected folders acting as one) both answer it; the item never owns its folder.
class MediaFolder {
public:
    virtual ~MediaFolder() = default;

    // The folder's current path; the empty string when none is known.
    [[nodiscard]] virtual QString sfFolderPath() const = 0;
    // The folder's display name.
    [[nodiscard]] virtual QString sfFolder() const = 0;

    [[nodiscard]] virtual bool isCompound() const = 0;
    // The member folders; a single folder answers itself alone.
    [[nodiscard]] virtual std::vector<MediaFolder*> folders() = 0;

    // The import modifier of the drop that opened the folder; 3 or more: metadata ignored (express).
    [[nodiscard]] virtual int32_t modifyImportBecauseOfCommand() const = 0;
    // The folder's opening order number.
    [[nodiscard]] virtual int64_t folderSortGeneral() const = 0;
    // Movie header times are local wall-clock times of the folder's source zone.
    [[nodiscard]] virtual bool isQuicktimeMVHDTimezoneCorrectionEnabled() const = 0;
    [[nodiscard]] virtual platform::TimeZone sourceTimeZoneForPic(const MySinglePic& pic) const = 0;

    // The running counter with which the items number themselves while the shown source is rebuilt.
    [[nodiscard]] virtual int64_t imageCounter() const = 0;
    virtual void setImageCounter(int64_t counter) = 0;
};
