// The TIFF/EXIF walk on arbitrary bytes: the first byte picks the container, the rest is the file.
#include "media/readers/MySingleFolderDataReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    // JPEG (segment walk first), RAW and TIFF (header search), PNG (eXIf chunk, else the search), HEIC (Exif
    // item, else the search) and CR3 (CMT boxes, else the search).
    struct Container {
        FileFormat format;
        bool isCr3;
    };
    using enum FileFormat;
    static constexpr Container kContainers[] = {{kJpeg, false}, {kRaw, false},  {kTiff, false},
                                                {kPng, false},  {kHeif, false}, {kRaw, true}};
    const Container container = kContainers[data[0] % 6];
    const uint32_t start = data[0] >= 0x80 ? 6 : 0;
    const platform::ByteView bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const auto file = platform::PositionedReader::fromMemory(bytes);
    (void)MySingleFolderDataReader::savereadDates(file, container.format, start, container.isCr3);
    return 0;
}
