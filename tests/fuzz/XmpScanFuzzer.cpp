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
    using enum FileFormat;
    struct Source {
        FileFormat format;
        uint32_t start;
        Reader::XmpStart how = Reader::XmpStart::FromContainer;
    };
    constexpr Source kSources[] = {{kUnsupported, 0},
                                   {kJpeg, 0},
                                   {kPng, 0},
                                   {kWebP, 12},
                                   {kTiff, 0},
                                   {kRaw, 8},
                                   {kRaw, 0, Reader::XmpStart::KnownPacket}};
    for (const Source& s : kSources) {
        (void)Reader::savereadXMPDates(file, s.format, s.start, s.how);
    }
    (void)Reader::metadataFromXMP(file);
    (void)Reader::xmpStartOffsetFromSidecarFile(file);
    (void)XmpSidecarParser::parsedSidecarData(file);
    return 0;
}
