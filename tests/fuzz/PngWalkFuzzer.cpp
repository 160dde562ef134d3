// The PNG chunk walks on arbitrary bytes, and the chunk checksum on a copy of them in a temporary file.
#include "media/readers/MySingleFolderDataReader.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::ByteView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto file = platform::PositionedReader::fromMemory(bytes);
    (void)MySingleFolderDataReader::exifStartOffsetFromPNG(file);
    (void)MySingleFolderDataReader::xmpStartOffsetFromPNG(file);

    // One file per fuzzing process, written for every input and removed after it.
    static const QString path = QStringLiteral("/tmp/PngWalkFuzzer-%1.png").arg(::getpid());
    const QByteArray native = path.toLocal8Bit();
    if (FILE* out = std::fopen(native.constData(), "wb")) {
        const bool written = std::fwrite(data, 1, size, out) == size;
        std::fclose(out);
        if (written) {
            (void)MySingleFolderDataReader::lockPNGChunkOfType(PngChunk::Exif, path);
            (void)MySingleFolderDataReader::lockPNGChunkOfType(PngChunk::Xmp, path);
        }
        std::remove(native.constData());
    }
    return 0;
}
