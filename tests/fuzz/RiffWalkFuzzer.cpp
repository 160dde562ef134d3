#include "media/readers/MySingleFolderDataReader.h"

#include <cstddef>
#include <cstdint>

// Both RIFF walks over the same bytes: each must return on any input without crashing, hanging or
// reading outside the source.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = platform::PositionedReader::fromMemory(
        platform::ByteView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    (void)MySingleFolderDataReader::riffHeaderDataForWebPFile(file);
    (void)MySingleFolderDataReader::riffHeaderDataForMovieFile(file);
    return 0;
}
