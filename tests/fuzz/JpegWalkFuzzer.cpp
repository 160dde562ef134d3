// The JPEG segment walk and the RAW preview scan (with make and model from a TIFF header at 0) on arbitrary bytes.
#include "media/readers/MySingleFolderDataReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::ByteView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto file = platform::PositionedReader::fromMemory(bytes);
    (void)MySingleFolderDataReader::savereadJPGHeader(file);
    const bool isIntel = size > 0 && data[0] == 'I';
    (void)MySingleFolderDataReader::savereadInternalJPGs(file, MySingleFolderDataReader::TiffHeaderInfo{0, isIntel});
    return 0;
}
