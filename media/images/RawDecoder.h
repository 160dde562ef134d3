#pragma once

#include "media/images/RawDecodeLimits.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>

// Full decodes of camera RAW files by LibRaw, for the views that want more than the embedded preview. LibRaw runs in
// a child program (horavane-rawdecode) bounded by wall time and by the picture's declared size, so the application
// never loads it and a file that sends it into an endless loop, or into a picture of absurd size, costs only that
// child. Without the program, or for a file it cannot read, the answer is a null image and the caller keeps to the
// embedded preview.
namespace raw_decoder {

// How long one decode may take, however its picture comes: a decoder still at work then is stuck. A whole 100 MB
// RAW file decodes whole in 10 to 20 s on a busy machine.
inline constexpr int kTimeLimitMs = 60000;

// The start of the picture the child writes: "P6", its width and height, "255", one white space, then the samples.
struct PictureHeader {
    enum class Status { Incomplete, Valid, Refused };
    Status status = Status::Incomplete;
    int width = 0;
    int height = 0;
    qsizetype headerBytes = 0;   // where the samples start
    qint64 sampleBytes = 0;   // width × height × 3
};
// Reads the header from the first bytes of the child's output: Incomplete while more may make it whole, Refused for
// anything else than that form, an empty picture, or one above kMaxPictureSamples.
[[nodiscard]] PictureHeader readPictureHeader(QByteArrayView start);

// Whether the decoding program is there.
[[nodiscard]] bool isAvailable();

// The file's picture, turned as the camera was held, at most maxPixelSize pixels on its longer side (<= 0: the
// whole picture). Demosaiced at half size when that is still large enough. Blocks until the picture is there;
// safe on any thread; gives up (null image) as soon as `cancelled` answers true, after kTimeLimitMs, or as soon as
// the picture declares or sends more than it may.
[[nodiscard]] QImage decode(const QString& path, int maxPixelSize, const std::function<bool()>& cancelled = {});

}   // namespace raw_decoder
