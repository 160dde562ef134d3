#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>

// Full decodes of camera RAW files by LibRaw, for the views that want more than the embedded preview. LibRaw runs in
// a child program (horavane-rawdecode) with a time limit, so the application never loads it and a file that sends
// it into an endless loop costs only that child. Without the program, or for a file it cannot read, the answer is
// a null image and the caller keeps to the embedded preview.
namespace raw_decoder {

// Whether the decoding program is there.
[[nodiscard]] bool isAvailable();

// The file's picture, turned as the camera was held, at most maxPixelSize pixels on its longer side (<= 0: the
// whole picture). Demosaiced at half size when that is still large enough. Blocks until the picture is there;
// safe on any thread; gives up (null image) as soon as `cancelled` answers true.
[[nodiscard]] QImage decode(const QString& path, int maxPixelSize, const std::function<bool()>& cancelled = {});

} // namespace raw_decoder
