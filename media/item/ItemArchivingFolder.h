#pragma once

#include "media/item/FileFormat.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

class MySinglePic;

// What an item's archive asks of the folder that holds the item; folder records answer it. Without it an item
// stores no group position and keeps a stored file format of 0.
class ItemArchivingFolder {
public:
    virtual ~ItemArchivingFolder() = default;
    // The dependent's position in the folder's RAW+JPEG or Live Photo dependents; none when not listed.
    [[nodiscard]] virtual std::optional<int64_t> archivedPositionOfDependent(const MySinglePic& dependent,
                                                                             bool livePhotos) const = 0;
    // The file format code (FileFormat) of a file by its name.
    [[nodiscard]] virtual FileFormat archivedFileFormatForPath(const QString& path) const = 0;
};
