// The XMP packet scans (date and location names, every container's packet start) and the sidecar XML
// reader on arbitrary bytes: each must return without crashing, hanging or reading out of bounds.

#include "media/readers/MySingleFolderDataReader.h"
#include "media/readers/XmpSidecarParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Reader = MySingleFolderDataReader;
    const auto file = platform::PositionedReader::fromMemory(
        platform::ByteView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // Format codes: sidecar, JPEG, PNG, WebP (the chunk at 12), TIFF (header at 0), RAW with a header a
    // little later, and a known packet start.
    struct Source {
        int64_t format;
        uint32_t start;
    };
    constexpr Source kSources[] = {{0, 0}, {1, 0}, {8, 0}, {5, 12}, {4, 0}, {3, 8}, {10, 0}};
    for (const Source& s : kSources) {
        (void)Reader::savereadXMPDates(file, s.format, s.start);
    }
    (void)Reader::metadataFromXMP(file);
    (void)Reader::xmpStartOffsetFromSidecarFile(file);
    (void)XmpSidecarParser::parsedSidecarData(file);
    return 0;
}
