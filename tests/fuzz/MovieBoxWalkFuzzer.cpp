// The QuickTime/MPEG-4 movie walk over arbitrary bytes: it must return on any input without a crash, a
// read outside the input or a hang, with and without the check that the first box is ftyp.

#include "media/readers/MySingleFolderDataReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto input = QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto file = platform::PositionedReader::fromMemory(input);
    (void)MySingleFolderDataReader::quicktimeHeaderDataForMovieFile(file, true);
    (void)MySingleFolderDataReader::quicktimeHeaderDataForMovieFile(file, false);
    return 0;
}
