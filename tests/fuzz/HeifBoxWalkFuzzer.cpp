// The box walks of the ISO base media stills over arbitrary bytes: the CR3 walk (CMT boxes, XMP box) and
// the HEIC/AVIF item walk (iinf, iloc, idat). Each must return on any input without a crash, a read outside
// the input or a hang.

#include "media/readers/MySingleFolderDataReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto input = QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto file = platform::PositionedReader::fromMemory(input);
    (void)MySingleFolderDataReader::preparedCF3Offsets(file);
    (void)MySingleFolderDataReader::preparedBMFFOffsets(file);
    return 0;
}
