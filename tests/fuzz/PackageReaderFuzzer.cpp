// The package previewers' reading on arbitrary bytes: the first byte picks the member, the second the thumbnail's
// size.
// - even: the summary. What reads has no negative count, and a first date only with a last one.
// - odd: the picture. What decodes lies within the codec's limits and is drawn into a thumbnail of the asked size.
#include "codecs/ThumbImageCodec.h"
#include "quicklook/PackageReader.h"
#include "quicklook/PackageThumbnail.h"

#include <cstddef>
#include <cstdint>

namespace {

[[noreturn]] void packageFault() { __builtin_trap(); }

void requirePackage(bool condition) {
    if (!condition) {
        packageFault();
    }
}

void summary(const QByteArray& bytes) {
    const auto read = PackageReader::summaryFromData(bytes);
    if (!read) {
        return;
    }
    for (const qint64 count : {read->folderCount, read->slideshowFolderCount, read->unsavedChanges, read->images,
                               read->rawPlusJpgs, read->livePhotos, read->movies, read->keepers, read->rejects}) {
        requirePackage(count >= 0);
    }
    requirePackage(bool(read->fromDate) == bool(read->toDate));
}

void picture(const QByteArray& bytes, int side) {
    const QImage image = PackageReader::imageFromData(bytes);
    if (image.isNull()) {
        return;
    }
    requirePackage(image.width() <= ThumbImageCodec::kMaxDecodedSide &&
                   image.height() <= ThumbImageCodec::kMaxDecodedSide);
    const QImage thumbnail = PackageThumbnail::draw(image, image, side);
    requirePackage(thumbnail.isNull() || thumbnail.size() == QSize(side, side));
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
    if (data[0] % 2 == 0) {
        summary(bytes);
    } else {
        picture(bytes, 1 + data[1]);
    }
    return 0;
}
