#pragma once

// An item of a still file for the benchmarks that show pictures: its kind and pixel size read from the file, its
// metadata counted as read, its date when given.

#include "folders/MySingleFolder.h"
#include "media/images/ImageSource.h"
#include "media/item/MySinglePic.h"

#include <QtCore/QFileInfo>

#include <memory>

namespace bench_fixtures {

inline std::shared_ptr<MySinglePic> imageItem(const QString& path, MediaFolder* folder, uint32_t id,
                                              platform::OptionalDate date = std::nullopt) {
    auto pic = std::make_shared<MySinglePic>(QFileInfo(path).fileName(), *folder, DateSource::ExifOriginal, date);
    pic->setSessionUniqueId(id);
    pic->setFileFormatType(MySingleFolder::fileFormatTypeForMediumAtPath(path));
    pic->setIsSpecDone(true);
    pic->setMetaDataIncludedState(MetadataIncludedState::Read);
    if (const auto source = ImageSource::open(path, pic->fileFormatType())) {
        pic->setPivImageWidth(source->properties().pixelSize.width());
        pic->setPivImageHeight(source->properties().pixelSize.height());
    }
    return pic;
}

}   // namespace bench_fixtures
