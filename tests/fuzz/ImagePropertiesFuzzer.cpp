// The image property walk on arbitrary bytes: the first byte picks the format hint (which decides whether a TIFF
// structure is a RAW file and whether PICT is tried), the rest is the file; then the ISO 6709 parser on the same
// bytes as text.
#include "media/images/MovieAsset.h"
#include "media/readers/ImagePropertiesReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const FileFormat hint = fileFormat::fromNumber(data[0] % 10);   // unsupported and every still format
    const platform::ByteView bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    (void)ImagePropertiesReader::read(platform::PositionedReader::fromMemory(bytes), hint);
    (void)MovieAsset::parseISO6709(QString::fromLatin1(bytes));
    return 0;
}
